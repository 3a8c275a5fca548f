#pragma once
// The text screens on which the operator looks at an artwork before it goes into the database: its
// dimensions, its pad (flash) apertures and its line apertures. Sizes are corrected by picking them
// with the mouse (a D-code the aperture table did not know came in with the size 255), the shape of
// a pad aperture too, and the changed list is written back into the artwork file in place. The Gerber
// input and the database builder carry these screens alike, each on the artwork its own menu names.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "artwork/artwork_apertures.h"
#include "artwork/artwork_disk_files.h"
#include "artwork/artwork_file.h"

namespace aw {

class Shell;
struct UnitValues;

class ApertureListScreens final {
public:
    static constexpr int16_t kReturnZone = 1000;
    static constexpr int16_t kUpdateZone = 1001;
    static constexpr int kFirstCellRow = 6;
    static constexpr int kCellsPerColumn = 16;
    static constexpr int kCellColumns = 4;
    static constexpr int kCellWidth = 20;
    static constexpr int kMaxShown = kCellsPerColumn * kCellColumns;  // later entries are kept, not shown
    static constexpr int kQuestionRow = 22;
    static constexpr int kButtonRow = 23;

    // The cell of entry i (from 1): 16 cells a column, 20 characters wide, from row 6. The hole screens
    // lay out their lists on the same cells.
    static int CellColumn(int i) { return 1 + ((i - 1) / kCellsPerColumn) * kCellWidth; }
    static int CellRow(int i) { return kFirstCellRow + (i - 1) % kCellsPerColumn; }
    // Zone `zone` over `length` characters of entry i's cell from `offset`, as a field or a plain zone.
    static void CellZone(Shell& sh, int16_t zone, int i, int offset, int length, bool field);

    // `artwork()` names the artwork of the program's menu; `units` is the program's unit of measure,
    // in which sizes are shown highlighted and typed.
    ApertureListScreens(Shell& shell, ArtworkApertureTables& tables, const UnitValues& units,
                        std::function<ArtworkName()> artwork);

    // Each ends on the graphics screen with its menus redrawn. False when the artwork could not be
    // read or its list not written: the message line tells why.
    bool PadApertureScreen();
    bool LineApertureScreen();
    bool ArtworkDimensionsScreen();

    // Reads the artwork and prints the title and size lines on the text screen. False, with the
    // graphics screen left as it was and the reason on its message line, when it cannot be read.
    bool ArtworkHeaderScreen(std::string_view title);

    const ArtworkHeader& header() const { return header_; }

    // Writes one list of the tables back into the artwork file in place, the record numbers on the
    // message line; false, with the reason there, when the file cannot be opened or no longer has
    // the lists it was read with.
    static bool ListRewrite(Shell& sh, const std::string& path, const ArtworkHeader& header, ArtworkList list,
                            const ArtworkApertureTables& tables);

private:
    enum class Kind { Pads, Lines };

    bool listScreen(Kind kind);
    void listHeadings();
    int shownEntries(Kind kind) const;
    void printCell(Kind kind, int i, bool marked);
    void printSizes(Kind kind, int i);
    void defineZone(int i, bool field);
    // The question at row 22 and the typed answer; the row is blanked afterwards.
    std::string ask(std::string_view question);
    // The size (and for pads the shape) of entry i, as the operator types them.
    void editPad(int i);
    void editLine(int i);
    // The typed size in mils; false, with a beep, for a size outside 1..255.
    bool typedSize(const std::string& answer, float& mils);
    bool rewrite(ArtworkList list);
    void backToGraphics();

    float size(Kind kind, int i) const;
    std::string rangeText() const;

    Shell& sh_;
    ArtworkApertureTables& tables_;
    bool inches_;
    float input_factor_;
    std::function<ArtworkName()> artwork_;
    ArtworkHeader header_;
};

// The texts of one cell: the D-code (4 characters, "D12 ", marked "D12*"), the size in inches
// (4 characters, ".062") and in millimetres (5 characters, " 1.57"), and the count (6 characters).
std::string ApertureDcodeText(int16_t dcode, bool marked);
// The text right-aligned in `width` characters; stars where it does not fit.
std::string RightAligned(std::string text, std::size_t width);
// A line typed on the text screen, echoed at the cursor (Enter ends it, backspace takes back).
std::string ReadScreenLine(Shell& sh);
std::string ApertureInchText(float mils);
std::string ApertureMillimetreText(float mils);
std::string ApertureCountText(int32_t count);

}  // namespace aw
