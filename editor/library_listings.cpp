// The printed listings of AWSYMLIB: the library's symbols with their entries, and the placed
// components with their devices and symbols.
#include "platform/clock.h"
#include "editor/awsymlib.h"
#include "editor/library_popups.h"
#include "editor/symbol_pad_list.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "view/view_control.h"

namespace aw {

namespace m = library_menu;

namespace {

constexpr int kLinesPerInch = 6;
// Eleven inches at six lines to the inch.
constexpr int kDefaultPageLines = 66;
// Also the start value of LibraryListing::line, so that the first count in componentListing goes
// to 61 and opens page 1.
constexpr int kComponentPageLimit = 60;
constexpr std::string_view kUndefined = "undef.  ";


// The printer's set-up before the first page: the page length in lines, six lines to the inch.
std::string PrinterPageSetup(int lines) {
    // ESC C sets the page length in lines. ESC 3 sets the line spacing in 1/216 inch, and 36/216
    // is one sixth of an inch.
    return std::string("\x1B") + "C" + static_cast<char>(lines) + "\x1B" + "3" + static_cast<char>(36);
}

}  // namespace

// 11 inches give 66 lines and 21 give 126. 22 would give 132, above 127, and falls back to 66, as
// do 0 and negative lengths.
int PrinterPageLines(int16_t pageLengthInches) {
    const int lines = kLinesPerInch * pageLengthInches;
    // The length goes to the printer as one character: a length it cannot take is the usual page.
    return lines >= 1 && lines <= 127 ? lines : kDefaultPageLines;
}

// One print job on LPT1. The constructor already prints, so it belongs inside the caller's try
// block; finish() ejects the last page and closes the port. The title is kept as a view and must
// outlive the object, which the literals passed here do.
class LibraryListing final {
public:
    LibraryListing(Shell& sh, std::string_view title, std::string job)
        : title_(title), job_(std::move(job)), out_(sh.context().drive, "LPT1") {
        lines_ = PrinterPageLines(sh.kernel().Param.Get(param_byte::kPrinterPageLength));
        out_.print(PrinterPageSetup(lines_));
    }

    int pageLines() const { return lines_; }
    // Lines used on the current page. print() does not advance it: the caller adds what it has
    // printed and decides when to call newPage().
    int line = kComponentPageLimit;

    void newPage() {
        // The form feed ends the page before, so the first page has none; finish() sends the one
        // for the last page.
        if (page_ > 0) out_.print("\f");
        ++page_;
        out_.printLine(" " + std::string(title_) + " FILE:" + job_ + "  " + ClockNow().date +
                       "  Page:" + basicIntegerText(page_));
        out_.printLine();
        // The heading and the blank line under it.
        line = 2;
    }
    void print(std::string_view text = {}) { out_.printLine(text); }
    void finish() {
        out_.print("\f");
        out_.close();
    }

private:
    std::string_view title_;
    std::string job_;
    SequentialOutput out_;
    int lines_ = kDefaultPageLines;
    int page_ = 0;
};

// Asks for the display mode, then walks the library symbol by symbol and prints two rows for each
// entry. Any key code found between entries ends the listing early.
AwSymlib::Next AwSymlib::symbolListing() {
    // A function key pressed earlier would otherwise cancel the listing after its first entry.
    sh_.functionKeyCode() = 0;
    PadListUnits units;
    const int16_t choice =
        PadListModeScreen(sh_, "LIST OF LOCAL LIBRARY SYMBOLS - define display mode: ", units);
    sh_.GraphicsModeScreen();
    k_.Menu.Refresh();
    k_.Gfx.ClearView();
    if (choice != 0) return Next::MainMenu;
    try {
        message("<F10> to cancel");
        LibraryListing listing(sh_, "LIBRARY SYMBOLS", design_.jobName);
        listing.newPage();
        for (int16_t position = 0;;) {
            k_.DbSymbols.Next(position);
            if (sh_.result().status != 0) break;
            // R(13) is the place to continue from. It is saved together with the handle and the
            // name before PadListRead makes calls of its own.
            position = sh_.words().R(13);
            const int16_t symbol = sh_.words().R(10);
            const std::string name = k_.Xfer.Get().substr(0, 8);
            if (listing.line > listing.pageLines() - 15) listing.newPage();
            listing.print("LOCAL LIBRARY SYMBOL  " + name);
            listing.print(kPadListColumnHead);
            listing.print();
            listing.line += 2;
            // Entries count from 1, and no count is asked for: the first one PadListRead cannot
            // deliver ends the symbol.
            for (int e = 1;; ++e) {
                PadListEntry entry;
                if (!PadListRead(sh_, symbol, e, entry)) {
                    listing.print();
                    listing.print();
                    listing.line += 2;
                    break;
                }
                if (listing.line > listing.pageLines() - 10) listing.newPage();
                listing.print(PadListFirstRow(e, entry, units));
                listing.print(PadListShapeRow(entry.shape));
                listing.line += 2;
                if (sh_.functionKeyCode() != 0) {
                    // A cancelled listing still ejects its page and closes the port.
                    listing.finish();
                    return Next::MainMenu;
                }
            }
        }
        warningBeep(sh_);
        listing.finish();
    } catch (const RunError&) {
        // Reached from the set-up string as well as from any later line. The listing object has
        // already been destroyed when the box appears.
        MessagePopup(sh_, "Printer not ready ", m::kMain);
    }
    return Next::MainMenu;
}

AwSymlib::Next AwSymlib::componentListing() {
    try {
        message("<F10> to cancel");
        LibraryListing listing(sh_, "LIST OF COMPONENTS", design_.jobName);
        for (int16_t position = 0;;) {
            // Counts before the next component is read, so even a design without components gets a
            // page with its heading. As line restarts at 3 for the first component, a page holds
            // 58 of them, 3 to 60.
            if (++listing.line > kComponentPageLimit) {
                listing.newPage();
                listing.print();
                listing.print();
                listing.line = 3;
            }
            k_.DbComponents.Next(position);
            if (sh_.result().status != 0) break;
            position = sh_.words().R(13);
            const std::string component = NameField8(k_.Xfer.Get());
            // Both handles are taken before the Info calls below replace the result words.
            const int16_t symbol = sh_.words().R(1);
            const int16_t device = sh_.words().R(2);
            // The stand-by text is eight characters wide like NameField8, so the columns stay in
            // line when a symbol or device is not found.
            std::string symbolText(kUndefined);
            std::string deviceText(kUndefined);
            k_.DbSymbols.Info(symbol);
            if (sh_.result().status == 0) symbolText = NameField8(k_.Xfer.Get());
            k_.DbDevices.Info(device);
            if (sh_.result().status == 0) deviceText = NameField8(k_.Xfer.Get());
            listing.print("      Component-   " + component + "   Device - " + deviceText +
                          "       Symbol - " + symbolText);
        }
        warningBeep(sh_);
        listing.finish();
    } catch (const RunError&) {
        MessagePopup(sh_, "Printer not ready ", m::kMain);
    }
    return Next::MainMenu;
}

}  // namespace aw
