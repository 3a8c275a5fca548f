#pragma once
// Aperture table files (NAME.APT in the current directory): for each size in mils 1..255 the D-codes
// that draw a line of that width, flash a round pad of that diameter and a square pad of that side.
// Records of four numbers (size, line, round, square), one a line, separated by commas; a record of
// size 999 ends the table. The loader puts a table into the kernel's ApertureTable and keeps the
// aperture table name file up to date; the D-code lookup turns a size into the text the screens show.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "setup/aperture_table_name.h"

namespace aw {

class DosDrive;
class FieldReader;
class Shell;

inline constexpr int kApertureSizes = 256;  // sizes 0..255; 0 is no size
inline constexpr int16_t kApertureEndSize = 999;

// The line, round and square D-codes of one size; 0 = none.
using ApertureRow = std::array<int16_t, 3>;
using ApertureRows = std::array<ApertureRow, kApertureSizes>;

enum class DcodeKind : int16_t { Line = 0, Round = 1, Square = 2 };

struct ApertureFileRead {
    bool complete = false;  // the end record was read
    int errorNumber = 0;    // 62 the file ended first, 13 a field that is no number, 6 one too large
    int records = 0;        // table rows handed over
};

// Reads records up to the end record and hands each of size 1..255 to `row`; other sizes are
// skipped, a later record of a size replaces an earlier one, nothing after the end record is read.
ApertureFileRead readApertureRecords(FieldReader& fields,
                                     const std::function<void(int size, const ApertureRow&)>& row);

// The file's bytes: a line "size,line,round,square" for every size 1..255 that has a D-code, in
// ascending order, then "999,0,0,0".
std::string formatApertureTable(const ApertureRows& rows);
// Writes name + ".APT" in the current directory, whole or not at all. Throws RunError (64 for a name
// that is not a DOS base name).
void writeApertureTableFile(const DosDrive& drive, std::string_view name, const ApertureRows& rows);
// The kernel table's D-code columns.
ApertureRows ApertureTableFromKernel(Shell& sh);

// "D", the digits, "*", padded with blanks and cut to 5 characters; "None " for 0.
std::string dcodeText(int dcode);
// The D-code text of a size from the kernel table; a size outside 1..255 has none.
std::string DcodeLookup(Shell& sh, int size, DcodeKind kind);
inline std::string DcodeLine(Shell& sh, int size) {
    return DcodeLookup(sh, size, DcodeKind::Line);
}
inline std::string DcodeRound(Shell& sh, int size) {
    return DcodeLookup(sh, size, DcodeKind::Round);
}
inline std::string DcodeSquare(Shell& sh, int size) {
    return DcodeLookup(sh, size, DcodeKind::Square);
}

// How a program carries the loader.
struct ApertureLoaderForm {
    int firstClearedSize;       // the load clears sizes from here to 255, all four columns
    std::string_view noneName;  // the name shown when there is no current table
    bool writesNameFile;        // a successful load writes the aperture table name file
    bool clearsOnFailure;       // a failed load clears sizes 1..255 again
    ApertureNameFileForm nameFileForm = ApertureNameFileForm::FirstField;
};
inline constexpr ApertureLoaderForm kSetupProgramLoader{0, "undefined", true, false};
inline constexpr ApertureLoaderForm kBoardParametersLoader{0, "undef.", true, false};
inline constexpr ApertureLoaderForm kMainMenuLoader{1, "undef.  ", false, true};
inline constexpr ApertureLoaderForm kGerberInputLoader{0, "undef.", false, true,
                                                       ApertureNameFileForm::WholeLine};

// The current aperture table name of a program and the loads into the kernel. Every operation
// returns the program's status: 0 success, 1 failure. Nothing is shown: a failure shows itself as
// the form's name for none.
class ApertureTableLoader final {
public:
    ApertureTableLoader(Shell& sh, std::string systemDirectory, const ApertureLoaderForm& form)
        : sh_(sh), systemDirectory_(std::move(systemDirectory)), form_(form), current_(form.noneName) {}

    // The name file's name becomes current.
    int16_t ApertureNameRead();
    // Loads name + ".APT" from the current directory. A file that cannot be opened or fails before its
    // end record leaves the kernel table as it was (the forms that clear on failure then clear it).
    int16_t ApertureTableLoad(std::string_view name);
    // The current name into the name file; the form's name for none is never written.
    int16_t ApertureNameWrite();

    const std::string& currentName() const { return current_; }
    void setCurrentName(std::string name) { current_ = std::move(name); }
    bool defined() const { return current_ != form_.noneName; }

private:
    void clearTable(int firstSize);
    int16_t failed();

    Shell& sh_;
    std::string systemDirectory_;
    ApertureLoaderForm form_;
    std::string current_;
};

}  // namespace aw
