#pragma once
// The setup file GSETUP.PRM in the system directory: the system defaults of the whole suite from one
// run to the next. One line: the 200 integers of the ParameterBlock, each in the number style of the
// programs (" 5 ", "-5 ") followed by ",", then the six DirectoryStrings and the three DriverStrings
// written bare, separated by ",", ended by CR LF.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace aw {

class DosDrive;
class FieldReader;
class Shell;

// Positions of the ParameterBlock that the programs set or use; every other position is carried
// through unchanged.
namespace setup_position {
inline constexpr int kGrid1 = 1;              // 1..4: grid values Gr1..Gr4 (grid-table entries 1..4)
inline constexpr int kSelectedGrid = 5;       // 1..4 (grid-table entry 0)
inline constexpr int kFurtherGrid1 = 6;       // 6..9: grid-table entries 10..13
inline constexpr int kSelectedGridCopy = 10;  // position 5 as it was when the defaults were built
inline constexpr int kZoomCode = 11;          // LayoutZoom, byte 10
inline constexpr int kTraceWidthBox = 12;     // DefaultTraceWidthBox, byte 13: boxes B..Q as 0..15
inline constexpr int kGridVisible = 13;       // GridVisible, byte 29
inline constexpr int kDeviceParam3 = 14;      // 14, 15, 16, 17: bytes 3, 2, 4, 5
inline constexpr int kDeviceParam2 = 15;
inline constexpr int kDeviceParam4 = 16;
inline constexpr int kDeviceParam5 = 17;
inline constexpr int kBackupInterval = 20;          // minutes, 0 off (word 216)
inline constexpr int kPrinterPageLength = 21;       // byte 973
inline constexpr int kSetupParam23 = 23;            // byte 7
inline constexpr int kMenuCursorAttribute = 24;     // byte 196, bit 7 blinking
inline constexpr int kRasterColour = 25;            // byte 48
inline constexpr int kBackgroundColour = 26;        // byte 42
inline constexpr int kHelpTextColour = 27;          // byte 43
inline constexpr int kDeviceRatio = 28;             // ratio x 256 (bytes 0 low, 1 high)
inline constexpr int kUnitOfMeasure = 29;           // byte 21: 1 inch, 0 millimetre
inline constexpr int kFirstTraceWidth = 30;         // 30..45: boxes B..Q, width in the low byte
inline constexpr int kOutlineWidth = 48;            // byte 168
inline constexpr int kSilkWidth = 49;               // byte 169
inline constexpr int kFirstLayoutTextSize = 51;     // 51..57: height code x 256 + width code
inline constexpr int kFirstSchematicTextSize = 61;  // 61..67
inline constexpr int kFirstTextLineWidth = 71;      // 71..77: bytes 170..176, width in the low byte
inline constexpr int kPadSizeMask = 80;             // byte 833
inline constexpr int kPadSizeLayer = 81;            // byte 834
inline constexpr int kPadSizeInner = 82;            // byte 835
inline constexpr int kPadHole = 83;                 // byte 837
inline constexpr int kPadShapeBits = 84;            // byte 839: bit set = square
inline constexpr int kFirstLayerShown = 100;        // 100..115: layers 0..15, first layer set
inline constexpr int kFirstLayerColour = 120;       // 120..135
inline constexpr int kFirstSecondSetShown = 140;    // 140..155: second layer set
inline constexpr int kFirstSecondSetColour = 160;   // 160..175
}  // namespace setup_position

// P(1) .. P(200).
class ParameterBlock final {
public:
    static constexpr int kSize = 200;

    int16_t& P(int position) { return values_.at(static_cast<std::size_t>(position - 1)); }
    int16_t P(int position) const { return values_.at(static_cast<std::size_t>(position - 1)); }
    bool operator==(const ParameterBlock&) const = default;

private:
    std::array<int16_t, kSize> values_{};
};

// Directory prefixes, each ending with "\", in file order.
struct DirectoryStrings {
    std::string schematicLibrary = "\\CADLIB\\";  // D1: used by the utilities for schematic symbols
    std::string layoutLibrary = "\\CADLIB\\";     // D2: .LAY symbols and .SHP shapes (slot 7)
    std::string deviceLibrary = "\\CADDEV\\";     // D3: .DEV files (slot 9)
    std::string jobFiles = "\\CADJOB\\";          // D4: .FLA, .GBR and .ART files (slot 8)
    std::string backup = "\\CADBCK\\";            // D5 (slot 10)
    std::string parameter = "\\CADPRM\\";         // D6 (slot 11)

    static constexpr std::array<std::string DirectoryStrings::*, 6> kFileOrder{
        &DirectoryStrings::schematicLibrary, &DirectoryStrings::layoutLibrary,
        &DirectoryStrings::deviceLibrary,    &DirectoryStrings::jobFiles,
        &DirectoryStrings::backup,           &DirectoryStrings::parameter};
    bool operator==(const DirectoryStrings&) const = default;
};

// The texts of string slots 6, 3 and 2, in file order.
struct DriverStrings {
    std::string printer;      // PrinterDriverSlot, slot 6
    std::string slot3;        // DriverSlot3, slot 3
    std::string interaction;  // InteractionDriverSlot, slot 2: base name of the driver module

    static constexpr std::array<std::string DriverStrings::*, 3> kFileOrder{
        &DriverStrings::printer, &DriverStrings::slot3, &DriverStrings::interaction};
    bool operator==(const DriverStrings&) const = default;
};

struct SetupFileContents {
    ParameterBlock parameters;
    DirectoryStrings directories;
    DriverStrings drivers;
    bool operator==(const SetupFileContents&) const = default;
};

inline constexpr std::string_view kSetupFileName = "GSETUP.PRM";
// Where a defective setup file is kept before defaults take its place.
inline constexpr std::string_view kDefectiveSetupCopyName = "GSETUP.BAD";
inline constexpr std::string_view kSetupUnavailableText = "GSETUP.PRM file not available or defective";
inline constexpr std::string_view kStrikeAnyKeyText = "Strike any key to continue";

// The file's bytes. Throws RunError 5 when a string would not read back as it is (a comma, a line
// end, a leading blank): such a file would shift every later field.
std::string formatSetupFile(const SetupFileContents& values);
// Whether a directory or driver string can be written into the file and read back unchanged.
bool isSetupString(std::string_view text);

// The fields in file order. On a failure `values` keeps what was read before it and 0 or the defaults
// of SetupFileContents after it; `failedField` (1..209) and `errorNumber` (62 past the end, 13 not a
// number, 6 too large, 57 a line too long) tell where and why.
struct SetupParse {
    SetupFileContents values;
    bool complete = false;
    int failedField = 0;
    int errorNumber = 0;
};
SetupParse parseSetupFile(FieldReader& fields);

enum class SetupFileState { Read, Missing, Defective };

struct SetupFileRead {
    SetupFileState state = SetupFileState::Missing;
    SetupParse parse;
};
// Reads system directory + "GSETUP.PRM". Missing: the file cannot be opened (errorNumber tells why).
SetupFileRead readSetupFile(const DosDrive& drive, std::string_view systemDirectory);

// Writes the whole file or, on any failure, nothing (the old file stays). Throws RunError.
void writeSetupFile(const DosDrive& drive, std::string_view systemDirectory, const SetupFileContents& values);

// A copy of the setup file as it is, beside it under kDefectiveSetupCopyName. Returns the copy's
// DOS path, or an empty string when it could not be made.
std::string keepDefectiveSetupCopy(const DosDrive& drive, std::string_view systemDirectory);

// The program routines. Each shows what the operator must know on the text screen.

// Writes the file; on a failure shows the error number and the program location, "Strike any key to
// continue", waits for a key and returns false. The values are unchanged, nothing is retried.
bool SetupFileWriter(Shell& sh, std::string_view systemDirectory, const SetupFileContents& values);

enum class SetupLoadOutcome { Loaded, Missing, Defective };
struct SetupLoad {
    SetupLoadOutcome outcome = SetupLoadOutcome::Missing;
    std::string keptCopy;  // the DOS path of the copy of a defective file, when it was kept
    int openError = 0;     // Missing: why the file could not be opened
};
// The setup program's load: the file into `values`, or, when it is missing or defective, the
// defaults (SetupDefaults) over what was read; a defective file is first kept as a copy. The caller
// goes on at the interaction device selection when the outcome is not Loaded, after
// SetupDefectiveNotice for a defective file.
SetupLoad SetupFileLoad(Shell& sh, std::string_view systemDirectory, SetupFileContents& values);
// Tells the operator that the setup file could not be read, where the copy of a defective one is
// kept and that the defaults take its place; waits for a key.
void SetupDefectiveNotice(Shell& sh, const SetupLoad& load);

// The reader of the main menu and the utilities: the file into `values`. When it cannot be read,
// shows "GSETUP.PRM file not available or defective" and "Strike any key to continue" (after a beep
// when `beep`), waits for a key and returns false; the caller goes its own way.
bool SetupFileReader(Shell& sh, std::string_view systemDirectory, SetupFileContents& values,
                     bool beep = false);
// The screen of that failure alone.
void SetupUnavailableMessage(Shell& sh, bool beep);

}  // namespace aw
