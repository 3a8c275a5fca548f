#pragma once
// The pad list of one library symbol on the text screen: the display units asked first, then its
// entries ten to a page, two rows each. The library program shows it from its browser, the
// utilities from their symbol list; the printed library listing asks the same unit question.
#include <cstdint>
#include <string>
#include <string_view>

namespace aw {

class Shell;

// How the list shows lengths: coordinates and sizes each in inches (1) or millimetres (0).
struct PadListUnits {
    int16_t coordinateInch = 1;
    int16_t sizeInch = 1;
};

// The words of one entry as DbSymbols.GetEntry and DbSymbols.EntryShape give them.
struct PadListEntry {
    int16_t x = 0, y = 0;
    int16_t cm = 0, cl = 0, ml = 0, sl = 0, sm = 0, hole = 0, holeCategory = 0;
    int16_t shape = 0;
};

inline constexpr std::string_view kPadListColumnHead =
    "Entry    X         Y       P.CM    P.CL    P.ML    P.SL    P.SM    HOLE   H.cat";

// A number as PRINT USING shows it in a field of `integerDigits` and `decimals` places ("##.###");
// a number too wide for the field is shown whole behind "%".
std::string UsingFormat(double value, int integerDigits, int decimals);
// The two rows of entry k, as the list and the printed listing show them.
std::string PadListFirstRow(int k, const PadListEntry& e, const PadListUnits& units);
std::string PadListShapeRow(int16_t shape);
// Entry k of the symbol, or false when it has none.
bool PadListRead(Shell& sh, int16_t symbol, int k, PadListEntry& e);

// The unit question. `title` is the white heading line; the units chosen are left in `units`.
// Returns 0 on Continue, 1 on Cancel.
int16_t PadListModeScreen(Shell& sh, std::string_view title, PadListUnits& units);
inline std::string PadListModeTitle(std::string_view name) {
    return "LOCAL LIBRARY SYMBOL  " + std::string(name) + " - define display mode: ";
}

// The whole list: 0 when it was shown (to its end or until Cancel), 1 when the operator cancelled
// at the unit question.
int16_t SymbolPadList(Shell& sh, int16_t symbol, std::string_view name);

}  // namespace aw
