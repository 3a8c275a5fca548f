/*
 * Runs the screens on which an aperture table is chosen, checked against the layout, edited,
 * printed and saved. startUp loads a table and runs the diagnostics, then mainScreen loops over
 * the menu until leave chains to the caller. The kernel's aperture table is the shared state:
 * columns 0 to 2 hold the line, round and square D-codes, column 3 the usage bits, and the screens
 * read it afresh for each row. The caller's name decides whether only the editor runs and whether
 * the check result is stored for the plot program.
 */
#include "apertures/awdcodes.h"

#include <array>
#include <cmath>

#include "apertures/statistics_screens.h"
#include "artwork/aperture_list_screens.h"
#include "browser/file_browser.h"
#include "browser/handover_items.h"
#include "browser/item_entries.h"
#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "setup/base_name.h"
#include "setup/field_reader.h"

namespace aw {

namespace {

constexpr int kLargestSize = kApertureSizes - 1;

// The table frame in the code page's box-drawing characters: the top line, the five heading lines,
// the empty data row and the closing line.
constexpr std::array<const char*, 8> kFrame{
    "\xD5\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xB8"
    "",
    "\xB3"
    " APERTURE   \xBA"
    "D-CODE:     Used             \xBA"
    "D-CODE:  Used      \xBA"
    "D-CODE:  Used \xB3"
    "",
    "\xB3"
    "   SIZE:    \xBA"
    "LINE        for:             \xBA"
    "ROUND    for:      \xBA"
    "SQUARE   for: \xB3"
    "",
    "\xB3"
    "  inch/mm   \xBA"
    "       \xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xB6"
    "PAD    \xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xB6"
    "PAD    \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xB4"
    "",
    "\xB3"
    "            \xBA"
    "       \xB3"
    "Trace\xB3"
    "Text\xB3"
    "Board\xB3"
    "Silk\xBA"
    "FLASH  \xB3"
    "Comps\xB3"
    "Vias \xBA"
    "FLASH  \xB3"
    "Comps \xB3"
    "",
    "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD"
    "\xCD\xD8\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xD8"
    "\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xB5"
    "",
    "\xB3"
    "            \xBA"
    "       \xB3"
    "     \xB3"
    "    \xB3"
    "     \xB3"
    "    \xBA"
    "       \xB3"
    "     \xB3"
    "     \xBA"
    "       \xB3"
    "      \xB3"
    "",
    "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD"
    "\xCD\xCF\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF"
    "\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xBE"
    "",
};
constexpr int kFrameTop = 0;
constexpr int kFrameEmptyRow = 6;
constexpr int kFrameClose = 7;

// The button zones lie above the highest cell zone, 255 + 2 * 300 = 855, so that EditorCellOf
// cannot take a button for a cell. The check screen and the editor share this Return zone.
constexpr int16_t kReturnZone = 1000;
constexpr int16_t kCheckScrollDown = 1001;
constexpr int16_t kCheckScrollUp = 1002;
constexpr int16_t kCheckPrint = 1003;

// The four statistics zones must stay consecutive: mainScreen tests them as a range and subtracts
// kBoardStatistics to get chart 0 to 3.
enum MainZone : int16_t {
    kCheck = 1,
    kPadHoles = 2,
    kViaPads = 3,
    kSelectTable = 4,
    kUpdateTable = 5,
    kAirgap = 6,
    kBoardStatistics = 7,
    kTraceChart = 8,
    kConductorChart = 9,
    kGroundplaneChart = 10,
    kMainReturn = 100,
};

// The marks of a data row: usage bit, screen column, D-code column of its group.
struct MarkPlace {
    uint16_t bit;
    int column;
    int group;
};
// The group picks the D-code that decides a mark's colour, so it has to agree with the column
// kUsageColumnMap gives for the same bit. The screen columns follow the cells drawn by kFrame.
constexpr std::array<MarkPlace, 7> kMarks{{{usage_bit::kTrace, 24, 0},
                                           {usage_bit::kText, 30, 0},
                                           {usage_bit::kOutline, 35, 0},
                                           {usage_bit::kSilk, 41, 0},
                                           {usage_bit::kRoundPad, 54, 1},
                                           {usage_bit::kViaPad, 60, 1},
                                           {usage_bit::kSquarePad, 74, 2}}};
constexpr std::array<int, 3> kCellColumns{16, 46, 66};

struct Row {
    ApertureRow dcodes{};
    uint16_t usage = 0;
};

// Makes four kernel reads, as each Get answers for one column in the same result().x. The usage
// word goes through uint16_t so that its upper bits are not read as a sign.
Row readRow(Shell& sh, int size) {
    Row r;
    for (int column = 0; column < 4; ++column) {
        sh.kernel().ApertureTable.Get(size, column);
        if (column < 3)
            r.dcodes[static_cast<std::size_t>(column)] = sh.result().x;
        else
            r.usage = static_cast<uint16_t>(sh.result().x);
    }
    return r;
}

// The colours stay set afterwards, so a print that follows goes on in them at the cursor. Callers
// therefore return to 10 on 1 when they are done.
void put(TextScreen& screen, int row, int column, int fg, int bg, std::string_view text) {
    screen.locate(row, column);
    screen.setColour(fg, bg);
    screen.print(text);
}

// Cuts or fills to exactly the width. The report relies on it: a mark may be empty, "S" or three
// characters long, and the frame bars after it must still line up.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    s.resize(width, ' ');
    return s;
}

}  // namespace

void AwDcodes::run() {
    sh_.InitCommon();
    sh_.TextModeScreen();
    startUp();
    try {
        mainScreen();
    } catch (const RunError& e) {
        // The general error trap: what failed and where, and the end of the program.
        TextScreen& screen = sh_.context().screen;
        screen.setColour(10, 1);
        screen.clear();
        screen.locate(1, 1);
        screen.print(std::to_string(e.number()) + " " + std::to_string(e.location()));
        sh_.end();
    }
}

// Sets up units, names and table, then either runs the editor alone or prepares the main screen.
// The order matters: the table and a zeroed usage column come first, then the airgap, then the
// diagnostics that need both, and last the stored check.
void AwDcodes::startUp() {
    KernelClient& k = sh_.kernel();
    unit_ = k.Param.Get(param_byte::kUnitOfMeasure);
    // The factor is the size of one mil in the user's unit, so a typed value divided by it gives
    // mils: .025 inch / .001 and .635 mm / .0254 are both 25.
    unitFactor_ = unit_ == 1 ? 0.001f : 0.0254f;
    unitText_ = unit_ == 1 ? "\" " : " mm ";
    design_ = DesignNameLookup(sh_).jobName;
    k.Slot.Read(string_slot::kSystemDirSlot);
    systemDirectory_ = k.Xfer.Get(128);
    k.Item.Fetch(kernel_item::kReturnModuleItem);
    // The status is copied at once because later kernel calls answer in the same result.
    const bool present = sh_.result().status == 0;
    // The caller's name comes blank-padded to 8: it is compared and chained to without the blanks.
    caller_ = ReturnAddressTake(sh_);
    while (!caller_.empty() && caller_.back() == ' ') caller_.pop_back();
    // Without a return item, or when started from AWCONFIG, only the editor is offered: no
    // database diagnostics are run and the main screen is not shown.
    updateOnly_ = !present || caller_ == "AWCONFIG";

    bool loaded = false;
    if (auto name = readApertureTableName(sh_.context().drive, systemDirectory_)) {
        diagnosticsNote(true);
        // The diagnostics only add bits to column 3 and readTable leaves that column alone, so old
        // usage has to be wiped here.
        for (int size = 1; size <= kLargestSize; ++size) k.ApertureTable.Set(size, 3, 0);
        loaded = readTable(*name);
        if (loaded) {
            tableName_ = *name;
            nameSave(tableName_);
        }
    }
    // Reached when no table name is stored or the stored table could not be read. If the user
    // cancels the browser too, the D-codes are emptied, so a size in use then shows as undefined
    // rather than with codes from somewhere else.
    if (!loaded) {
        if (chooseTable()) {
            diagnosticsNote(true);
            for (int size = 1; size <= kLargestSize; ++size) k.ApertureTable.Set(size, 3, 0);
        } else {
            tableName_ = std::string(kNoTable);
            for (int size = 0; size <= kLargestSize; ++size)
                for (int column = 0; column < 3; ++column) k.ApertureTable.Set(size, column, 0);
        }
    }
    if (updateOnly_) {
        design_ = "SETUP";
        editor();
        // This path counts on leave not returning; the code below would otherwise run the
        // diagnostics for a start that wants none.
        leave();
    }
    diagnosticsNote(true);
    // The airgap has to be read before RunAll, which uses it, and before checkStore, which deletes
    // and rewrites the item it comes from.
    readAirgap();
    diagnostics_.RunAll(doubledAirgap_);
    diagnosticsNote(false);
    if (caller_ == kPlotCaller) checkStore();
}

// Opens the browser again after a file that cannot be read, so false means that the user
// cancelled. The name is kept and saved only once the table has been read in full.
bool AwDcodes::chooseTable() {
    for (;;) {
        FileBrowser browser(sh_);
        browser.Title = "Select Current Aperture Table file:";
        browser.DirectoryPrefix = "";
        browser.Pattern = "*.APT";
        browser.Verb = "Select ";
        if (browser.Browse() != 0) return false;
        const std::string name = CutAtBlank(browser.PickedName);
        if (!readTable(name)) continue;
        tableName_ = name;
        nameSave(tableName_);
        return true;
    }
}

// Loads a table file into D-code columns 0 to 2 and tells the user about a failure itself, waiting
// for a key; the caller only sees true or false. Column 3 is not touched, so the usage found by
// the diagnostics stays valid for the new table.
bool AwDcodes::readTable(const std::string& name) {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    SequentialInput in;
    try {
        // A name that is no plain base name is thrown as a RunError so that it ends in the same
        // "not found" message as a missing file, without an attempt to open it.
        if (!isDosBaseName(name)) throw RunError(kBadFileName, "bad file name");
        in.open(sh_.context().drive, name + ".APT");
    } catch (const RunError&) {
        screen.setColour(10, 1);
        screen.clear();
        put(screen, 12, 1, 10, 1, "Aperture Table File: ");
        put(screen, 12, 22, 15, 4, " " + name + ".APT ");
        screen.setColour(10, 1);
        screen.print(" not found");
        screen.newLine();
        screen.print("Strike any key to continue");
        sh_.context().keyboard.read();
        return false;
    }
    // Cleared only after the file has opened, so a missing file leaves the table in use as it was.
    // Sizes for which the file has no record end up without a D-code.
    for (int size = 0; size <= kLargestSize; ++size)
        for (int column = 0; column < 3; ++column) k.ApertureTable.Set(size, column, 0);
    FieldReader fields = FieldReader::overFile(in);
    ApertureFileRead read;
    int error = 0;
    try {
        read = readApertureRecords(fields, [&](int size, const ApertureRow& row) {
            for (int column = 0; column < 3; ++column)
                k.ApertureTable.Set(size, column, row[static_cast<std::size_t>(column)]);
        });
        // A file that ends early without an error number of its own is reported as input past end,
        // so that error is 0 only for a complete table.
        error = read.complete ? 0 : (read.errorNumber != 0 ? read.errorNumber : kInputPastEnd);
    } catch (const RunError& e) {
        error = e.number();
    }
    in.close();
    if (error == 0) return true;
    screen.setColour(10, 1);
    screen.clear();
    put(screen, 12, 1, 10, 1, "Error: ");
    screen.setColour(15, 4);
    screen.print(" " + std::to_string(error) + "/0 ");
    screen.setColour(10, 1);
    screen.print(" reading file: " + name + ".APT");
    screen.newLine();
    screen.print("Strike any key to continue");
    sh_.context().keyboard.read();
    return false;
}

// A failed write is shown but not passed on: the table stays in use for this run. The message
// waits for Enter and then blanks its line, so the screen below it needs no redraw.
void AwDcodes::nameSave(const std::string& name) {
    try {
        writeApertureTableName(sh_.context().drive, systemDirectory_, name);
    } catch (const RunError& e) {
        // Told, so that the next start does not silently take the old table.
        TextScreen& screen = sh_.context().screen;
        sh_.context().speaker.beep();
        put(screen, 23, 1, 15, 4,
            " Err: " + std::to_string(e.number()) + " writing file: " + systemDirectory_ +
                std::string(kApertureNameFileName) + ". <Enter> to cont. ");
        screen.setColour(10, 1);
        ReadScreenLine(sh_);
        put(screen, 23, 1, 10, 1, std::string(79, ' '));
    }
}

// checkStore writes a 1 in w2 ahead of the airgap in w3. Without an entry, or with w2 at 0, the
// airgap is 0, which makes AddAirgapBits set no airgap marks.
void AwDcodes::readAirgap() {
    doubledAirgap_ = 0;
    const auto entry = itemEntry(sh_, kernel_item::kApertureCheckItem, 1);
    if (entry && entry->w2 != 0) doubledAirgap_ = entry->w3;
}

// Replaces the whole item: it is deleted and stored anew so that the appended entry is the first
// one, which is where readAirgap looks. The two masks are cast to int16_t only to fit the entry;
// their bits stay the same.
void AwDcodes::checkStore() {
    KernelClient& k = sh_.kernel();
    const ApertureCheck check = CheckApertures(UsageFromKernel(sh_), ApertureTableFromKernel(sh_));
    k.Item.Delete(kernel_item::kApertureCheckItem);
    k.Item.Store(kernel_item::kApertureCheckItem, tableName_);
    k.Item.AppendEntry(kernel_item::kApertureCheckItem, -1, 0, 1, doubledAirgap_,
                       static_cast<int16_t>(check.needed), static_cast<int16_t>(check.missing));
}

void AwDcodes::leave() {
    // The postprocessing program gets the result of this start's diagnostics and table.
    if (caller_ == kPlotCaller) checkStore();
    sh_.chain(caller_);
}

// The blank text is 31 characters long, the exact length of the note, and has to change with it.
void AwDcodes::diagnosticsNote(bool on) {
    TextScreen& screen = sh_.context().screen;
    if (on)
        put(screen, 24, 20, 15, 4, " WAIT - processing diagnostics ");
    else
        put(screen, 24, 20, 10, 1, std::string(31, ' '));
    screen.setColour(10, 1);
}

// The outer loop redraws the whole menu after a screen that has covered it; the inner loop waits
// for a zone. The flag again says which of the two goes on next.
void AwDcodes::mainScreen() {
    TextScreen& screen = sh_.context().screen;
    const bool layout = caller_ == kLayoutCaller;
    for (;;) {
        screen.setColour(10, 1);
        screen.clear();
        put(screen, 1, 1, 15, 3, sh_.VersionLine);
        put(screen, 3, 1, 15, 1, "                     LIST OF POSTPROCESSING PARAMETERS");
        sh_.kernel().Zone.Define(0, 208);
        static constexpr ZoneItem kItems[] = {
            {kCheck, 5, 20, "Database check against selected Aperture Table file"},
            {kPadHoles, 6, 20, "Hole diameters"},
            {kViaPads, 8, 20, "Via holes specification"},
            {kSelectTable, 10, 20, "Select new Aperture Table file"},
            {kUpdateTable, 11, 20, "Update selected Aperture Table file"},
            {kAirgap, 13, 20, "Define airgap value"},
            {kBoardStatistics, 15, 20, "Board statistics"},
            {kTraceChart, 16, 20, "Trace segments spread on layers"},
            {kConductorChart, 17, 20, "Conductor segments spread on layers"},
            {kGroundplaneChart, 18, 20, "Groundplane segments spread on layers"},
            {kMainReturn, 20, 20, "Return"}};
        // The layout program's screen has no statistics and "Return" where they would start.
        static constexpr ZoneItem kLayoutItems[] = {kItems[0],
                                                    kItems[1],
                                                    kItems[2],
                                                    kItems[3],
                                                    kItems[4],
                                                    kItems[5],
                                                    {kMainReturn, 15, 20, "Return"}};
        if (layout)
            PlaceZoneItems(sh_, kLayoutItems);
        else
            PlaceZoneItems(sh_, kItems);
        put(screen, 22, 1, 10, 1, "Selected Aperture Table file: ");
        screen.setColour(7, 0);
        screen.print(" " + padded(tableName_, 8) + " ");
        airgapLine();

        bool again = false;
        while (!again) {
            sh_.kernel().Input.Poll(1);
            if (sh_.result().event == 0) continue;
            sh_.context().speaker.sound(50, 1);
            const int16_t zone = sh_.result().item;
            // For the layout caller zones 7 to 10 are not on the screen, so a pick that still
            // reports one is ignored.
            if (layout && zone >= kBoardStatistics && zone <= kGroundplaneChart) continue;
            again = true;
            switch (zone) {
                case kCheck:
                    databaseCheckScreen();
                    break;
                case kPadHoles:
                    padHoleScreen();
                    break;
                case kViaPads:
                    viaPadScreen();
                    break;
                case kSelectTable:
                    // The usage column does not depend on the table, so a new table needs only a
                    // fresh check and not another run of the diagnostics.
                    if (chooseTable() && caller_ == kPlotCaller) checkStore();
                    break;
                case kUpdateTable:
                    editor();
                    if (caller_ == kPlotCaller) checkStore();
                    break;
                case kAirgap:
                    airgapInput();
                    // airgapInput repaints the one line it changes, so the menu stays and only the
                    // wait goes on.
                    again = false;
                    break;
                case kBoardStatistics:
                case kTraceChart:
                case kConductorChart:
                case kGroundplaneChart:
                    StatisticsScreen(sh_, design_, zone - kBoardStatistics);
                    break;
                case kMainReturn:
                    leave();
                default:
                    again = false;
            }
        }
    }
}

void AwDcodes::airgapLine() {
    TextScreen& screen = sh_.context().screen;
    put(screen, 22, 45, 10, 1, "Defined Airgap: ");
    screen.setColour(7, 0);
    screen.print(" " + AirgapInchText(doubledAirgap_) + "/" + AirgapMillimetreText(doubledAirgap_) + " ");
    screen.setColour(10, 1);
}

// Asks for the airgap in the user's unit and keeps it doubled, in mils. An empty answer leaves the
// old value; a text that fails the check beeps and is asked again.
void AwDcodes::airgapInput() {
    TextScreen& screen = sh_.context().screen;
    const std::string range = unit_ == 1 ? "Airgap value (from 0 to .050" : "Airgap value (from 0 to 1.27";
    for (;;) {
        put(screen, 23, 1, 10, 1, std::string(79, ' '));
        put(screen, 23, 1, 15, 1, "Type in " + range + unitText_ + ") - ");
        screen.setColour(10, 1);
        const std::string typed = ReadScreenLine(sh_);
        put(screen, 23, 1, 10, 1, std::string(79, ' '));
        if (typed.empty()) return;
        const std::optional<double> value = TypedNumber(typed);
        const double mils = value ? *value / unitFactor_ : -1.0;
        // A text that is no number is asked again, as a number out of range is.
        if (!value || mils < 0 || mils > 50.0001) {
            sh_.context().speaker.beep();
            continue;
        }
        // Rounded to whole mils before doubling, so the stored value is even: 12.4 mils become 12
        // and are stored as 24.
        doubledAirgap_ = static_cast<int16_t>(2 * std::lround(mils));
        airgapLine();
        diagnosticsNote(true);
        // Only the airgap step is repeated, since bits 0 to 7 do not depend on the airgap and the
        // step clears the old upper marks itself.
        diagnostics_.AirgapBits(doubledAirgap_);
        // Stored whoever the caller is, because the next start reads the airgap back from this
        // item.
        checkStore();
        diagnosticsNote(false);
        return;
    }
}

// ---- the check screens ----

void AwDcodes::header(std::string_view title, std::string_view name) {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    put(screen, 1, 1, 15, 1, "Design: ");
    screen.setColour(7, 0);
    screen.print(" " + design_ + " ");
    screen.setColour(15, 1);
    screen.print("   " + std::string(title));
    // An empty name leaves out the coloured field, as the pad and via screens want it.
    if (!name.empty()) {
        screen.setColour(7, 0);
        screen.print(" " + std::string(name) + " ");
    }
    screen.setColour(10, 1);
}

void AwDcodes::airgapRow() {
    TextScreen& screen = sh_.context().screen;
    put(screen, 2, 1, 10, 1, "Defined Airgap: ");
    screen.setColour(15, 4);
    screen.print(" " + AirgapInchText(doubledAirgap_) + "/" + AirgapMillimetreText(doubledAirgap_) + " ");
    screen.setColour(10, 1);
    screen.print("  All sizes expressed in: <inch>/<mm>");
}

void AwDcodes::legend(int row) {
    TextScreen& screen = sh_.context().screen;
    put(screen, row, 3, 15, 0, " ");
    put(screen, row, 4, 15, 4, "S");
    put(screen, row, 5, 15, 0, " - missing D-code for standard plot.   ");
    put(screen, row, 44, 15, 4, "A");
    put(screen, row, 45, 15, 0, " - missing D-code for airgap plot. ");
    screen.setColour(10, 1);
}

void AwDcodes::frameLine(int row, int which) {
    TextScreen& screen = sh_.context().screen;
    put(screen, row, 1, 10, 1, kFrame[static_cast<std::size_t>(which)]);
}

// Takes six screen rows. Called with row 3 it fills rows 3 to 8, which is why the data rows of
// both table screens begin at 9.
void AwDcodes::frameHeading(int row) {
    for (int i = 0; i < 6; ++i) frameLine(row + i, i);
}

// Draws the empty frame row first and then writes over it. With zones set, for the editor, a
// missing D-code is a blank cell that can be picked; without zones a missing code that is needed
// reads "undef".
void AwDcodes::sizeRow(int row, int size, bool zones) {
    TextScreen& screen = sh_.context().screen;
    frameLine(row, kFrameEmptyRow);
    const Row r = readRow(sh_, size);
    put(screen, row, 2, 15, 0, ApertureSizeText(size));
    for (int column = 0; column < 3; ++column) {
        const int dcode = r.dcodes[static_cast<std::size_t>(column)];
        const int at = kCellColumns[static_cast<std::size_t>(column)];
        const std::string text = zones ? (dcode != 0 ? DcodeCellText(dcode, 0, column) : std::string(5, ' '))
                                       : DcodeCellText(dcode, r.usage, column);
        put(screen, row, at, 15, dcode != 0 || zones ? 2 : 4, text);
        if (zones) {
            // Packs size and column into one number that EditorCellOf takes apart again: size 60
            // in the square column is 660. The step of 300 keeps the three ranges apart, as sizes
            // end at 255.
            const auto zone = static_cast<int16_t>(size + 300 * column);
            sh_.kernel().Zone.Define(zone, 5, at, row, at, row);
        }
    }
    if (r.usage != 0) {
        for (const MarkPlace& m : kMarks) {
            const std::string mark = UsageMark(r.usage, m.bit);
            if (mark.empty()) continue;
            // A mark is coloured by whether its group has a D-code at all, so a need without an
            // aperture stands out in the colours the legend uses.
            const bool defined = r.dcodes[static_cast<std::size_t>(m.group)] != 0;
            put(screen, row, m.column, defined ? 10 : 15, defined ? 1 : 4, mark);
        }
    }
    screen.setColour(10, 1);
}

// Returns whatever zone the kernel reports, even one that the screen did not define, so callers
// need a default case.
int AwDcodes::poll58() {
    for (;;) {
        sh_.kernel().Input.Poll(1);
        if (sh_.result().event == 0) continue;
        sh_.context().speaker.sound(58, 1);
        return sh_.result().item;
    }
}

// Shows up to twelve used sizes at a time, in rows 9 to 20. start is the size just before the
// first candidate: with start 0 and sizes 10 and 60 in use, the two fill rows 9 and 10 and the
// other rows stay empty.
void AwDcodes::databaseCheckScreen() {
    int start = 0;
    for (;;) {
        header("Database check against Aperture Table file: ", tableName_);
        airgapRow();
        legend(24);
        frameHeading(3);
        sh_.kernel().Zone.Define(0, 208);
        static constexpr ZoneItem kButtons[] = {{kReturnZone, 23, 5, "Return"},
                                                {kCheckScrollDown, 23, 15, "Scroll down"},
                                                {kCheckScrollUp, 23, 30, "Scroll up"},
                                                {kCheckPrint, 23, 43, "Print used"}};
        PlaceZoneItems(sh_, kButtons);
        const UsageWords usage = UsageFromKernel(sh_);
        int s = start;
        int first = 0;
        for (int row = 9; row <= 20; ++row) {
            frameLine(row, kFrameEmptyRow);
            ++s;
            while (s <= kLargestSize && usage[static_cast<std::size_t>(s)] == 0) ++s;
            // Past the last size the loop goes on only to draw the remaining rows empty.
            if (s > kLargestSize) continue;
            if (first == 0) first = s;
            sizeRow(row, s, false);
        }
        frameLine(21, kFrameClose);
        for (bool wait = true; wait;) {
            wait = false;
            switch (poll58()) {
                case kReturnZone:
                    return;
                case kCheckScrollDown:
                    // The next page starts after the first size shown; after an empty page, at 1.
                    start = first;
                    break;
                case kCheckScrollUp: {
                    // Looks back for the nearest used size below the page. With 60 on top and 45
                    // the next one down, start becomes 44 and the new page opens with 45; with
                    // none below, start is 0.
                    int lower = first - 1;
                    while (lower >= 1 && usage[static_cast<std::size_t>(lower)] == 0) --lower;
                    start = std::max(lower, 1) - 1;
                    break;
                }
                case kCheckPrint:
                    report("used");
                    // Printing leaves the screen as it is, so the wait goes on without a redraw.
                    wait = true;
                    break;
                default:
                    break;
            }
        }
    }
}

// Lists the combinations notePad has collected, in two columns of 16 rows, so 32 fit on a page.
// The columns start at 2 and 41; a third would start at 80, which is the sign that the page is
// full.
void AwDcodes::padHoleScreen() {
    TextScreen& screen = sh_.context().screen;
    auto frame = [&] {
        header("Component Pad/Drilled Hole diameter combinations ", "");
        put(screen, 22, 3, 15, 0, " Pad diameter ");
        screen.setColour(10, 1);
        screen.print("   ");
        screen.setColour(15, 2);
        screen.print(" Hole < Pad   ");
        screen.setColour(10, 1);
        screen.print("   ");
        screen.setColour(15, 4);
        screen.print(" Hole > Pad   ");
        put(screen, 3, 5, 10, 1, "All diameters expressed in: <inch>/<mm>");
    };
    // Keeps a fixed width so that the columns line up: 60 mils give " .060 " and " 1.524", joined
    // by the inch mark and a slash.
    auto diameter = [](int mils) {
        const std::string inch =
            "      " + FixedDecimalFormatter(static_cast<float>(mils) / 1000.0f, 3) + " ";
        return inch.substr(inch.size() - 6) + "\"/" +
               RightAligned(FixedDecimalFormatter(static_cast<float>(mils) * 0.0254f, 3), 6) + "mm ";
    };
    frame();
    int row = 5;
    int column = 2;
    for (int16_t n = 1;; ++n) {
        sh_.kernel().DispList.GetEntry(kPadHoleList, n);
        if (sh_.result().status != 0) break;
        const int16_t group = sh_.result().value;
        const int16_t pad = sh_.result().x;
        const int16_t hole = sh_.result().y;
        // An entry without a hole has nothing to compare with the pad and takes no place on the
        // page.
        if (hole == 0) continue;
        // Tested before an entry is drawn and not after, so a list of exactly 32 entries does not
        // ask for an empty next page.
        if (column > 70) {
            ButtonPickWait(sh_, " Next page... ", 24, 5);
            for (int r = 5; r <= 20; ++r) put(screen, r, 1, 10, 1, std::string(80, ' '));
            row = 5;
            column = 2;
        }
        put(screen, row, column, 15, 0, diameter(pad));
        screen.setColour(15, pad < hole ? 4 : 2);
        screen.print(diameter(hole));
        screen.setColour(0, 7);
        screen.print(PadGroupText(group));
        if (++row > 20) {
            row = 5;
            column += 39;
        }
    }
    screen.setColour(10, 1);
    ButtonPickWait(sh_, " Continue.... ", 24, 5);
}

// Shows the figures that the last ViaPads pass kept, without asking the database again; only the
// D-codes are looked up now, so changes made in the editor are seen.
void AwDcodes::viaPadScreen() {
    TextScreen& screen = sh_.context().screen;
    const ViaFigures& v = diagnostics_.vias();
    header("Via pad sizes and corresponding D-CODES", "");
    if (v.count == 0) {
        put(screen, 3, 1, 10, 1, "No vias defined in database");
        ButtonPickWait(sh_, " Continue.... ", 23, 5);
        return;
    }
    put(screen, 3, 5, 10, 1, "All diameters expressed in: <inch>/<mm>");
    put(screen, 5, 1, 15, 1, "Via hole pads:");
    static constexpr const char* kLabels[] = {
        "COMP.MASK:", "COMP.LAYER:", "MIDDLE LAYERS:", "SOLD.LAYER:", "SOLD.MASK:"};
    for (int i = 0; i < 5; ++i) {
        const int row = 6 + i;
        const int16_t size = v.pads[static_cast<std::size_t>(i)];
        put(screen, row, 2, 10, 1, kLabels[i]);
        put(screen, row, 20, 15, 0,
            RightAligned(FixedDecimalFormatter(static_cast<float>(size) / 1000.0f, 3), 4) + "\"/" +
                RightAligned(FixedDecimalFormatter(static_cast<float>(size) * 0.0254f, 3), 6) + "mm ");
        // A pad size of 0 means that the layer gets no via pad, so there is no aperture to look
        // up.
        if (size == 0) {
            screen.setColour(15, 3);
            screen.print("    <not plotted>   ");
            continue;
        }
        // Via pads need the round column, as bit 3 in kUsageColumnMap says.
        sh_.kernel().ApertureTable.Get(size, 1);
        const int16_t dcode = sh_.result().x;
        screen.setColour(10, 1);
        screen.print("    aperture:       ");
        if (dcode == 0) {
            screen.setColour(15, 4);
            screen.print("undef");
        } else {
            // The usage can be passed as 0 because it matters to DcodeCellText only when there is
            // no D-code.
            screen.setColour(15, 2);
            screen.print(RightAligned(DcodeCellText(dcode, 0, 1), 6));
        }
    }
    put(screen, 14, 1, 15, 1, "Maximunm Via pad/hole combination:");
    put(screen, 16, 20, 15, 0,
        RightAligned(FixedDecimalFormatter(static_cast<float>(v.largest) / 1000.0f, 3), 6) + "\"/" +
            RightAligned(FixedDecimalFormatter(static_cast<float>(v.hole) / 1000.0f, 3), 6) + "\" ");
    screen.setColour(0, 7);
    screen.print(v.largestGroup);
    screen.setColour(10, 1);
    ButtonPickWait(sh_, " Continue.... ", 23, 5);
}

// Prints the table to LPT1. Mode "used" takes the sizes in use, "defined" adds those that have a
// D-code, and another mode such as "all" leaves out nothing. A printer error gives a beep and ends
// the report, so the screen that called it carries on.
void AwDcodes::report(std::string_view mode) {
    KernelClient& k = sh_.kernel();
    const int pageLength = 6 * k.Param.Get(param_byte::kPrinterPageLength);
    // Twelve lines of the page are kept free: a parameter of 11 gives 66 lines and a limit of 54.
    // The absolute value keeps the limit from going negative on a very short page.
    const int bodyLimit = std::abs(pageLength - 12);
    try {
        SequentialOutput printer(sh_.context().drive, "LPT1");
        // In the ESC/P printer codes ESC C sets the page length in lines and ESC 3 sets the line
        // spacing.
        printer.printLine(std::string("\x1B") + "C" + static_cast<char>(pageLength) + "\x1B" + "3" +
                          static_cast<char>(36));
        printer.printLine(
            "Design:  " + design_ + "    " +
            (mode == "used" ? "Database check against Aperture Table file: " : "Aperture Table file: ") +
            tableName_);
        printer.printLine("Defined Airgap:  " + AirgapInchText(doubledAirgap_) + "/" +
                          AirgapMillimetreText(doubledAirgap_) + "   All sizes expressed in: <inch>/<mm>");
        auto heading = [&] {
            for (int i = 0; i < 6; ++i) printer.printLine(kFrame[static_cast<std::size_t>(i)]);
        };
        heading();
        // Two title lines and six heading lines are already on the first page. Later pages have
        // only the heading, so the count restarts at 6 there.
        int lines = 8;
        const std::string bar = "\xB3";
        const std::string dbar = "\xBA";
        for (int size = 1; size <= kLargestSize; ++size) {
            const Row r = readRow(sh_, size);
            const bool any = r.dcodes[0] != 0 || r.dcodes[1] != 0 || r.dcodes[2] != 0;
            if (mode == "used" && r.usage == 0) continue;
            if (mode == "defined" && r.usage == 0 && !any) continue;
            auto mark = [&](uint16_t bit) { return padded(UsageMark(r.usage, bit), 3); };
            auto cell = [&](int column) {
                return DcodeCellText(r.dcodes[static_cast<std::size_t>(column)], r.usage, column);
            };
            // The cell widths and bars repeat the empty data row of kFrame; a change in one needs
            // the same change in the other.
            printer.printLine(bar + ApertureSizeText(size) + dbar + " " + cell(0) + " " + bar + " " +
                              mark(usage_bit::kTrace) + " " + bar + " " + mark(usage_bit::kText) + bar + " " +
                              mark(usage_bit::kOutline) + " " + bar + " " + mark(usage_bit::kSilk) + dbar +
                              " " + cell(1) + " " + bar + " " + mark(usage_bit::kRoundPad) + " " + bar + " " +
                              mark(usage_bit::kViaPad) + " " + dbar + " " + cell(2) + " " + bar + " " +
                              mark(usage_bit::kSquarePad) + "  " + bar);
            // With a limit of 54 the first page takes 47 sizes and later ones 49, as the page is
            // closed when the count reaches 55.
            if (++lines > bodyLimit) {
                printer.printLine(kFrame[kFrameClose]);
                printer.print("\f");
                heading();
                lines = 6;
            }
        }
        printer.printLine(kFrame[kFrameClose]);
        printer.print("\f");
        printer.close();
    } catch (const RunError&) {
        sh_.context().speaker.beep();
    }
}

// ---- the editor ----

namespace {
constexpr int16_t kEditorPageDown = 1001;
constexpr int16_t kEditorPageUp = 1002;
constexpr int16_t kEditorScrollDown = 1003;
constexpr int16_t kEditorScrollUp = 1004;
constexpr int16_t kEditorPrintDefined = 1005;
constexpr int16_t kEditorPrintAll = 1006;
constexpr int16_t kFindDcodeZone = 2000;
constexpr int16_t kFindSizeZone = 2001;
constexpr int16_t kSaveZone = 2002;
// EditorPageAfter works with literal steps made for ten rows, so the two have to change together.
constexpr int kEditorRows = 10;
}  // namespace

// The cell a zone names: size and column, or nothing for a zone that is no cell of a page.
std::optional<std::pair<int, int>> EditorCellOf(int16_t zone) {
    // Undoes the packing of sizeRow by trying each column: for 660 the rests are 660, 360 and 60,
    // and only the last is a size. Numbers in the gaps, such as 256 to 300, give nothing.
    for (int column = 0; column < 3; ++column) {
        const int size = zone - 300 * column;
        if (size >= 1 && size <= kLargestSize) return std::pair{size, column};
    }
    return std::nullopt;
}

// Returns the first size of the next page. Nothing means either that the move is refused at an end
// of the table or that the zone is no paging button; the editor then finds no cell for a paging
// zone and simply waits again.
std::optional<int> EditorPageAfter(int16_t zone, int first) {
    switch (zone) {
        case kEditorPageDown:
            if (first + 9 > kLargestSize) return std::nullopt;
            return first + 10;
        case kEditorPageUp: {
            // Page up from 25 gives s = 14 and a page from 15. From 5, s is -6 and is held at 0,
            // so the page starts at 1; only a page that already starts at 1 is refused.
            const int s = first - 11;
            if (s < -9) return std::nullopt;
            return std::max(s, 0) + 1;
        }
        case kEditorScrollDown:
            if (first > 246) return std::nullopt;
            return first + 1;
        case kEditorScrollUp:
            if (first - 2 < 0) return std::nullopt;
            return first - 1;
        default:
            return std::nullopt;
    }
}

// Remembers the first size, because editCell works out screen rows from it and the editor uses it
// to tell which cells are on the page.
void AwDcodes::editorPage(int start) {
    TextScreen& screen = sh_.context().screen;
    editorFirst_ = start;
    header("Update selected Aperture Table file: ", tableName_);
    airgapRow();
    legend(24);
    frameHeading(3);
    sh_.kernel().Zone.Define(0, 208);
    for (int i = 0; i < kEditorRows; ++i) {
        const int size = start + i;
        // A row past size 255 gets no zone, so it cannot be picked.
        if (size > kLargestSize) {
            frameLine(9 + i, kFrameEmptyRow);
            continue;
        }
        sizeRow(9 + i, size, true);
    }
    frameLine(19, kFrameClose);
    static constexpr ZoneItem kButtons[] = {
        {kFindDcodeZone, 20, 5, "Find D-code "},     {kFindSizeZone, 21, 5, "Find size   "},
        {kSaveZone, 22, 5, "Save .APT file"},        {kReturnZone, 23, 5, "Return"},
        {kEditorPageDown, 23, 14, "Page down"},      {kEditorPageUp, 23, 25, "Page up"},
        {kEditorScrollDown, 23, 34, "Scroll down"},  {kEditorScrollUp, 23, 47, "Scroll up"},
        {kEditorPrintDefined, 23, 58, "Print def."}, {kEditorPrintAll, 23, 70, "Print all"}};
    PlaceZoneItems(sh_, kButtons, true);
    screen.setColour(10, 1);
    // Done last, when the zones of the new page exist. It puts the user back on the button just
    // used or on the cell that a search has found.
    sh_.kernel().Zone.SetCurrent(editorZone_);
}

// Works directly on the kernel's table: an edited cell counts at once for the checks, and the file
// changes only through save. Leaving by Return therefore keeps unsaved edits in the kernel.
void AwDcodes::editor() {
    // Set before the first page because editorPage makes this zone the current one.
    editorZone_ = kEditorPageDown;
    editorPage(1);
    for (;;) {
        const auto zone = static_cast<int16_t>(poll58());
        editorZone_ = zone;
        if (zone == kReturnZone) return;
        if (const auto start = EditorPageAfter(zone, editorFirst_)) {
            editorPage(*start);
            continue;
        }
        switch (zone) {
            case kEditorPrintDefined:
                report("defined");
                break;
            case kEditorPrintAll:
                report("all");
                break;
            case kFindDcodeZone:
                findDcode();
                break;
            case kFindSizeZone:
                findSize();
                break;
            case kSaveZone:
                save();
                break;
            default:
                // Only the page's cells are edited; a pick beside every zone waits again.
                if (const auto cell = EditorCellOf(zone);
                    cell && cell->first >= editorFirst_ && cell->first < editorFirst_ + kEditorRows)
                    editCell(zone);
        }
    }
}

// The zone must name a cell on the current page: the optional is used without a test and the row
// is worked out from editorFirst_. Size 63 on a page that starts at 60 is row 12.
void AwDcodes::editCell(int16_t zone) {
    TextScreen& screen = sh_.context().screen;
    const auto [size, column] = *EditorCellOf(zone);
    const int row = 9 + size - editorFirst_;
    const int at = kCellColumns[static_cast<std::size_t>(column)];
    put(screen, 20, 25, 15, 5, " To delete D-CODE type <%><Enter> ");
    put(screen, row, at, 15, 3, "     ");
    sh_.kernel().Zone.DefineField(zone, 5, at, row, at, row);
    screen.locate(row, at);
    const std::string typed = ReadScreenLine(sh_);
    // Enter alone keeps the old code, and so does an entry that fails the check. "%" stores 0,
    // which is how the table marks a missing D-code.
    if (!typed.empty()) {
        std::optional<int> dcode;
        if (typed.front() == '%')
            dcode = 0;
        else
            dcode = DcodeEntryCheck(typed);
        if (dcode) sh_.kernel().ApertureTable.Set(size, column, *dcode);
    }
    // Only the note goes: the find button at the start of the row stays.
    put(screen, 20, 25, 10, 1, std::string(55, ' '));
    // Drawn from the kernel again, so the cell shows what is really stored, and its zone is
    // defined as a normal cell once more.
    sizeRow(row, size, true);
}

// Blanks the field before the prompt and again after the answer. It also serves for messages that
// wait for Enter, where the answer is thrown away.
std::string AwDcodes::editorInput(int row, int column, int width, std::string_view prompt) {
    TextScreen& screen = sh_.context().screen;
    put(screen, row, column, 10, 1, std::string(static_cast<std::size_t>(width), ' '));
    put(screen, row, column, 15, 1, prompt);
    screen.setColour(10, 1);
    const std::string typed = ReadScreenLine(sh_);
    put(screen, row, column, 10, 1, std::string(static_cast<std::size_t>(width), ' '));
    return typed;
}

// Asks for the code and then for its column, since the same code is looked up per column. An empty
// answer to either question gives up; the letters must be in upper case.
void AwDcodes::findDcode() {
    std::optional<int> dcode;
    std::string typed;
    for (;;) {
        typed = editorInput(20, 20, 60, "Type in D-code (from D10* to D999*) - ");
        if (typed.empty()) return;
        dcode = DcodeEntryCheck(typed);
        if (dcode) break;
        sh_.context().speaker.beep();
    }
    int column = 0;
    std::string kind;
    for (;;) {
        const std::string answer = editorInput(20, 20, 60, "Type <L>ine, <R>ound or <S>square - ");
        if (answer.empty()) return;
        if (answer.front() == 'L') {
            column = 0;
            kind = " Line ";
        } else if (answer.front() == 'R') {
            column = 1;
            kind = " Round flash ";
        } else if (answer.front() == 'S') {
            column = 2;
            kind = " Square flash ";
        } else {
            sh_.context().speaker.beep();
            continue;
        }
        break;
    }
    sh_.kernel().ApertureTable.FindSize(*dcode, column);
    if (sh_.result().status == 0) {
        const int size = sh_.result().x;
        // Makes the found cell the current zone; the page then starts with its size, so the cell
        // is in the top row.
        editorZone_ = static_cast<int16_t>(size + 300 * column);
        editorPage(size);
        return;
    }
    editorInput(20, 20, 60, "D-code: " + typed + kind + " not found. <Enter> to continue");
}

void AwDcodes::findSize() {
    const std::string range = unit_ == 1 ? "(from .001 to .255 inch) - " : "(from .025 to 6.477 mm) -";
    for (;;) {
        const std::string typed = editorInput(21, 20, 60, "Type in size " + range);
        if (typed.empty()) return;
        const std::optional<double> value = TypedNumber(typed);
        double mils = value ? *value / unitFactor_ : -1.0;
        // Values below one mil, also 0 and negative ones, go to size 1 instead of being refused.
        // At the top, 255 is the limit, with a margin for rounding: 6.477 mm is 255 mils.
        if (value && mils < 1) mils = 1;
        if (!value || mils > kLargestSize + 0.0001) {
            sh_.context().speaker.beep();
            continue;
        }
        const int size = static_cast<int>(std::lround(mils));
        // A size alone is also the zone number of its line cell, so the search ends in the first
        // column.
        editorZone_ = static_cast<int16_t>(size);
        editorPage(size);
        return;
    }
}

// An empty name means that a name has still to be asked for. That is so when no table is selected
// or when the user declines to overwrite the selected one; other answers than yes, no or Enter
// repeat the question.
void AwDcodes::save() {
    std::string name;
    if (tableName_ != kNoTable) {
        for (;;) {
            const std::string answer = editorInput(22, 20, 60, "Overwrite selected file <Y/N><Enter> - ");
            if (answer.empty()) return;
            if (answer.front() == 'Y' || answer.front() == 'y') {
                name = tableName_;
                break;
            }
            if (answer.front() == 'N' || answer.front() == 'n') break;
        }
    }
    while (name.empty()) {
        const std::string typed = editorInput(22, 20, 60, "Type new Aperture Table file name - ");
        if (typed.empty()) return;
        // The length test below looks at the text as typed, since cutting at a blank could make an
        // overlong entry fit.
        const std::string candidate = CutAtBlank(typed);
        // A name with a path, a drive, a dot or a device would put the table somewhere else.
        if (typed.size() > 8 || !TableNameCheck(candidate)) {
            sh_.context().speaker.beep();
            continue;
        }
        if (sh_.context().drive.fileExists(candidate + ".APT")) {
            sh_.context().speaker.beep();
            const std::string answer =
                editorInput(22, 20, 60, candidate + " exist - overwrite <Y/N><Enter> - ");
            // Anything but yes gives up the whole save and does not ask for another name.
            if (answer.empty() || (answer.front() != 'Y' && answer.front() != 'y')) return;
        }
        name = candidate;
    }
    // The new name is taken over and remembered only after the file has been written, so a failed
    // save leaves the selection as it was.
    if (!writeTable(name)) return;
    tableName_ = name;
    nameSave(tableName_);
    // Redrawn because the title line shows the table name, which may be a new one.
    editorPage(editorFirst_);
}

bool AwDcodes::writeTable(const std::string& name) {
    try {
        writeApertureTableFile(sh_.context().drive, name, ApertureTableFromKernel(sh_));
        return true;
    } catch (const RunError& e) {
        // The old file and the table name stay as they were.
        editorInput(22, 20, 60,
                    "Err: " + std::to_string(e.number()) + " writing file: " + name + ". <Enter> to cont.");
        return false;
    }
}

}  // namespace aw
