#pragma once
// What the text screens of the setup programs share: coloured texts at a place, the pickable items,
// the wait for a picked zone, a line typed after a prompt, and lengths in mils shown and typed in
// the unit of measure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aw {

class ApertureTableLoader;
class Shell;
class TextScreen;

inline constexpr char kInchMark = '"';
inline constexpr double kMilsPerMillimetre = 39.37;
inline constexpr double kMilsPerInch = 1000.0;

// The text in fg on bg at (row, column).
void putText(TextScreen& screen, int row, int column, int fg, int bg, std::string_view text);
// The last `width` characters of `width` blanks followed by the text: right-aligned, cut on the left.
std::string lastCharacters(std::string_view text, std::size_t width);
// Mils as millimetres or inches with `decimals` places, right-aligned in `width` characters.
std::string millimetreValue(double mils, int decimals, std::size_t width);
std::string inchValue(double mils, int decimals, std::size_t width);

// A pickable item of a setup screen: the zone over its text, the text, and the zone made current
// (the menu cursor stands on the last one placed).
void SetupZoneItem(Shell& sh, int16_t zone, std::string_view text, int column, int row);
// Waits until a zone is picked and answers its number.
int16_t SetupZoneWait(Shell& sh);
// Prints the prompt at (row, column) and reads a line typed after it.
std::string SetupLineInput(Shell& sh, int row, int column, std::string_view prompt);

// The unit of measure of a screen, read when it opens (byte 21: 1 inch, 0 millimetre).
struct LengthUnit {
    bool inch = true;
    double factor() const { return inch ? kMilsPerInch : kMilsPerMillimetre; }
    // Backgrounds: the current unit's texts on green, the other unit's on black.
    int millimetreBackground() const { return inch ? 0 : 2; }
    int inchBackground() const { return inch ? 2 : 0; }
};
LengthUnit CurrentLengthUnit(Shell& sh);

// A typed line as mils: the number times the unit's factor, or nothing for a line that holds no
// number. The range test comes before any rounding, so .025 mm (0.98 mils) is no width of 1 mil.
std::optional<double> typedMils(std::string_view line, double factor);
// A value in mils that lies in first..last, rounded to the nearest whole mil; nothing otherwise.
std::optional<int16_t> milsInRange(std::optional<double> mils, double first, double last);

// The file browser over the aperture tables of the current directory; a confirmed pick becomes the
// current table at once (the kernel's table and the aperture table name file). False when cancelled.
bool ApertureTableSelect(Shell& sh, ApertureTableLoader& loader);

}  // namespace aw
