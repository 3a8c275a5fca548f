/*
 * Small helpers that setup screens are built from. Typed lengths pass through typedMils, which
 * scales them to mils, and then milsInRange, which tests the limits and rounds; millimetreValue
 * and inchValue turn mils back into fixed-width text. For picks, SetupZoneItem places the items
 * and SetupZoneWait polls the kernel until an event names one.
 */
#include "setup/setup_screens.h"

#include <cmath>

#include "artwork/aperture_list_screens.h"
#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/text_screen.h"
#include "setup/aperture_table_file.h"
#include "shell/shell.h"
#include "utilities/text_zones.h"

namespace aw {

void putText(TextScreen& screen, int row, int column, int fg, int bg, std::string_view text) {
    screen.locate(row, column);
    screen.setColour(fg, bg);
    screen.print(text);
}

std::string lastCharacters(std::string_view text, std::size_t width) {
    // The blanks in front keep substr in range for any length: with width 5, "12" becomes three
    // blanks and 12, while "1234567" is cut to 34567.
    std::string padded = std::string(width, ' ') + std::string(text);
    return padded.substr(padded.size() - width);
}

std::string millimetreValue(double mils, int decimals, std::size_t width) {
    return lastCharacters(FixedDecimalFormatter(static_cast<float>(mils * 0.0254), decimals), width);
}

std::string inchValue(double mils, int decimals, std::size_t width) {
    return lastCharacters(FixedDecimalFormatter(static_cast<float>(mils / 1000.0), decimals), width);
}

void SetupZoneItem(Shell& sh, int16_t zone, std::string_view text, int column, int row) {
    MenuItemZones item(sh);
    item.ItemText = std::string(text);
    item.Zone = zone;
    item.Column = static_cast<int16_t>(column);
    item.Row = static_cast<int16_t>(row);
    item.MenuItemZone();
}

int16_t SetupZoneWait(Shell& sh) {
    for (;;) {
        sh.kernel().Input.Poll(1);
        if (sh.result().event != 0) return sh.result().item;
    }
}

std::string SetupLineInput(Shell& sh, int row, int column, std::string_view prompt) {
    TextScreen& screen = sh.context().screen;
    putText(screen, row, column, screen.foreground(), screen.background(), prompt);
    return ReadScreenLine(sh);
}

LengthUnit CurrentLengthUnit(Shell& sh) {
    return LengthUnit{sh.kernel().Param.Get(param_byte::kUnitOfMeasure) != 0};
}

std::optional<double> typedMils(std::string_view line, double factor) {
    double value = 0;
    if (!parseBasicNumber(line, value)) return std::nullopt;
    // In single precision, as the screens always reckoned: .255 inch is 255 mils, not a hair above.
    return static_cast<double>(static_cast<float>(value) * static_cast<float>(factor));
}

std::optional<int16_t> milsInRange(std::optional<double> mils, double first, double last) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!mils || !(*mils >= first && *mils <= last)) return std::nullopt;
    // A typed 2.54 mm times 39.37 is about 99.9998 mils and becomes 100. The limits passed in must
    // fit int16_t, as the cast does not check.
    return static_cast<int16_t>(std::lround(*mils));
}

bool ApertureTableSelect(Shell& sh, ApertureTableLoader& loader) {
    FileBrowser browser(sh);
    browser.Title = "Select Current Aperture Table file:";
    browser.DirectoryPrefix = "";
    browser.Pattern = "*.APT";
    browser.Verb = "Select ";
    // A cancelled browse returns before the loader is touched, so the current table and its name
    // stay.
    if (browser.Browse() != 0) return false;
    const std::string name = CutAtBlank(browser.PickedName);
    loader.setCurrentName(name);
    loader.ApertureTableLoad(name);
    return true;
}

}  // namespace aw
