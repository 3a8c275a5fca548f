/*
 * Shows a symbol's entries on the text screen, ten to a page, after asking for the display units.
 * The mode screen fills a PadListUnits, which the row formatter then uses to scale and label each
 * length. Entries are read from the kernel one at a time by a number that runs on across pages,
 * and the first failed read marks the end. The formatting functions touch no screen or kernel, so
 * they can serve other output as well.
 */
#include "editor/symbol_pad_list.h"

#include <cmath>
#include <cstdio>

#include "artwork/screen_buttons.h"
#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr int16_t kContinueZone = 1;
constexpr int16_t kCancelZone = 2;
constexpr int16_t kCoordinateMmZone = 100;
constexpr int16_t kCoordinateInchZone = 101;
constexpr int16_t kSizeMmZone = 200;
constexpr int16_t kSizeInchZone = 201;
// Ten pairs of rows from row 4 fill rows 4 to 23, just above the buttons on row 24; a larger page
// would run into them.
constexpr int kEntriesPerPage = 10;
constexpr int kFirstEntryRow = 4;
constexpr int kButtonRow = 24;

// Internal units per inch, and per millimetre-shown unit.
constexpr double kUnitsPerInch = 1000;
constexpr double kMmFactor = 0.0393701;

// Units to divide by for the shown value: 100 units give 0.100 inch, or 100 / 39.3701 = 2.540 mm.
double divisor(int16_t inch) {
    return inch ? kUnitsPerInch : kUnitsPerInch * kMmFactor;
}
// Both texts are two characters wide, so the columns line up in either unit.
std::string unitText(int16_t inch) {
    return inch ? "\" " : "mm";
}

// Both texts are eight characters wide, so a changed mode fully overwrites the one shown before.
std::string modeButton(int16_t inch) {
    return inch ? " <inch> " : " < mm > ";
}

void showCurrentMode(Shell& sh, const PadListUnits& u) {
    TextScreen& screen = sh.context().screen;
    screen.locate(20, 10);
    screen.setColour(15, 4);
    screen.print(" Current mode: ");
    screen.setColour(15, 1);
    screen.print("   Coordinates: ");
    screen.setColour(7, 0);
    screen.print(modeButton(u.coordinateInch));
    screen.setColour(15, 1);
    screen.print("   Sizes: ");
    screen.setColour(7, 0);
    screen.print(modeButton(u.sizeInch));
    screen.setColour(10, 1);
}

}  // namespace

// The width given to snprintf is only a minimum, so a longer result means overflow. With 2 and 3
// places the field is 6 wide: 12.5 gives "12.500", 123.456 gives "%123.456". A minus sign takes up
// a place too.
std::string UsingFormat(double value, int integerDigits, int decimals) {
    char text[64];
    const int width = integerDigits + 1 + decimals;
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    std::string s = text;
    // A value below one keeps its zero only where the field has room for it, as PRINT USING does.
    if (static_cast<int>(s.size()) > width) return "%" + s;
    return s;
}

std::string PadListFirstRow(int k, const PadListEntry& e, const PadListUnits& u) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d ", k);
    std::string row = number;
    const double cd = divisor(u.coordinateInch);
    const double sd = divisor(u.sizeInch);
    for (int16_t v : {e.x, e.y}) row += UsingFormat(v / cd, 4, 3) + unitText(u.coordinateInch);
    row += "  ";
    // This order follows the column head, not the order of the kernel's words. Two integer digits
    // can be too few in millimetres: 5000 units come out as "%127.000" and push the rest of the
    // row one place right.
    for (int16_t v : {e.cm, e.cl, e.ml, e.sl, e.sm, e.hole})
        row += UsingFormat(v / sd, 2, 3) + unitText(u.sizeInch);
    row += " " + std::to_string(e.holeCategory);
    return row;
}

std::string PadListShapeRow(int16_t shape) {
    std::string row = "                 Shape:    ";
    row += " ";
    // Bits 1 to 5 are tested and bit 0 is passed over: shape 6 has bits 1 and 2 set, giving
    // square, square and three times round.
    for (int group = 1; group <= 5; ++group) row += (shape >> group) & 1 ? "square  " : "round   ";
    return row;
}

bool PadListRead(Shell& sh, int16_t symbol, int k, PadListEntry& e) {
    KernelClient& kc = sh.kernel();
    kc.DbSymbols.GetEntry(symbol, static_cast<int16_t>(k));
    if (sh.result().status != 0) return false;
    RegisteredWords& w = sh.words();
    // The words must be copied before EntryShape is called, because it answers in R(6), which
    // holds e.sm until then.
    e.x = w.R(1);
    e.y = w.R(2);
    e.cl = w.R(3);
    e.cm = w.R(4);
    e.sl = w.R(5);
    e.sm = w.R(6);
    e.hole = w.R(7);
    e.holeCategory = w.R(8);
    e.ml = w.R(9);
    kc.DbSymbols.EntryShape(symbol);
    // A failed shape call still counts as an entry read; shape 0 lists it as round throughout.
    e.shape = sh.result().status == 0 ? w.R(6) : int16_t{0};
    return true;
}

int16_t PadListModeScreen(Shell& sh, std::string_view title, PadListUnits& u) {
    TextScreen& screen = sh.context().screen;
    KernelClient& k = sh.kernel();
    sh.TextModeScreen();
    screen.setColour(15, 1);
    screen.locate(1, 1);
    screen.print(title);
    u.coordinateInch = 1;
    // Coordinates start in inches whatever the setting; only the sizes follow the unit parameter,
    // where any nonzero value means inches.
    u.sizeInch = k.Param.Get(param_byte::kUnitOfMeasure) != 0 ? 1 : 0;
    ScreenButtons buttons(sh, ButtonForm::Library);
    buttons.ZoneListClear();
    screen.setColour(10, 1);
    screen.locate(5, 5);
    screen.print("Pad/Entry coordinates displayed in: ");
    screen.locate(10, 5);
    screen.print("Pad sizes displayed in: ");
    struct Button {
        int16_t zone, row, column;
        const char* text;
    };
    for (const Button& b :
         {Button{kCoordinateInchZone, 5, 50, " <inch> "}, Button{kCoordinateMmZone, 5, 60, " < mm > "},
          Button{kSizeInchZone, 10, 50, " <inch> "}, Button{kSizeMmZone, 10, 60, " < mm > "},
          Button{kCancelZone, 15, 50, " Cancel   "}, Button{kContinueZone, 15, 20, " Continue "}}) {
        buttons.Zone = b.zone;
        buttons.Row = b.row;
        buttons.Column = b.column;
        buttons.ButtonShow(b.text);
    }
    for (;;) {
        // Drawn again after each unit pick, so the line shows what Continue would accept.
        showCurrentMode(sh, u);
        int16_t zone = 0;
        // Only the six buttons answer: a pick beside them (zone 0) sets no unit.
        for (;;) {
            k.Input.Poll(1);
            if (sh.result().event != 1) continue;
            zone = sh.result().item;
            if (zone == kContinueZone || zone == kCancelZone || zone == kCoordinateMmZone ||
                zone == kCoordinateInchZone || zone == kSizeMmZone || zone == kSizeInchZone)
                break;
        }
        sh.context().speaker.sound(50, 1);
        if (zone == kContinueZone) return 0;
        if (zone == kCancelZone) return 1;
        // The zone numbers carry the flag: 101 - 100 = 1 selects inches, 200 - 200 = 0
        // millimetres. Renumbering the zones would break this.
        if (zone < 200)
            u.coordinateInch = static_cast<int16_t>(zone - 100);
        else
            u.sizeInch = static_cast<int16_t>(zone - 200);
    }
}

int16_t SymbolPadList(Shell& sh, int16_t symbol, std::string_view name) {
    PadListUnits units;
    if (PadListModeScreen(sh, PadListModeTitle(name), units) != 0) return 1;
    TextScreen& screen = sh.context().screen;
    sh.TextModeScreen();
    screen.setColour(15, 1);
    screen.locate(1, 1);
    screen.print("LOCAL LIBRARY SYMBOL  " + std::string(name));
    screen.locate(2, 1);
    screen.print(kPadListColumnHead);
    screen.setColour(10, 1);
    ScreenButtons buttons(sh, ButtonForm::Library);
    buttons.ContinueColumn = 2;
    buttons.ContinueRow = kButtonRow;
    // Blanks the row first, so that nothing of the Continue and Cancel pair stays beside the
    // single button.
    auto lastButton = [&] {
        screen.locate(kButtonRow, 1);
        screen.print(std::string(79, ' '));
        buttons.ContinueButton();
    };
    int k = 0;
    for (;;) {
        bool lastRead = true;
        for (int i = 0; i < kEntriesPerPage; ++i) {
            const int row = kFirstEntryRow + 2 * i;
            screen.locate(row, 1);
            // 159 blanks cover both rows of the pair on an 80-column screen, except the very last
            // cell.
            screen.print(std::string(159, ' '));
            ++k;
            PadListEntry e;
            lastRead = PadListRead(sh, symbol, k, e);
            // Goes on rather than leaving the loop, so that the rows below are blanked too and
            // keep no entries of the previous page.
            if (!lastRead) continue;
            screen.locate(row, 1);
            screen.print(PadListFirstRow(k, e, units));
            screen.locate(row + 1, 1);
            screen.print(PadListShapeRow(e.shape));
        }
        // Holds the outcome of the tenth read. With 14 entries the second page fails from entry 15
        // on and the list ends there; with exactly 10 the first page looks full, and a blank
        // second page follows.
        if (!lastRead) {
            lastButton();
            return 0;
        }
        screen.locate(kButtonRow, 1);
        buttons.ContinueCancelButtons();
        if (buttons.PickZone == ScreenButtons::kCancelZone) {
            lastButton();
            return 0;
        }
    }
}

}  // namespace aw
