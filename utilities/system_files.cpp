/*
 * Runs a two-level screen: a chooser of file kinds, then a paged list of the matching files, and
 * back again until Return is picked in the chooser. The picked table row supplies the search
 * pattern and the directory, which for "Other files" come from a typed specification instead. In
 * the list, a name's position is both its mouse zone and its entry number in the kernel's
 * directory list, so positions must not shift while the list is open. Names travel in the kernel's
 * transfer string: pick leaves one there and ask must read it before another kernel call replaces
 * it.
 */
#include "utilities/system_files.h"

#include <vector>

#include "artwork/aperture_list_screens.h"
#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/name_list_page.h"
#include "utilities/text_viewer.h"
#include "utilities/text_zones.h"
#include "utilities/utility_session.h"

namespace aw {

FileSpecification OtherFilesSpecification(std::string_view typed) {
    std::string spec(typed);
    while (!spec.empty() && spec.back() == ' ') spec.pop_back();
    if (spec.empty() || spec.back() == '\\' || spec.back() == ':') spec += "*.*";
    std::size_t end = spec.rfind('\\');
    if (end == std::string::npos) end = spec.rfind(':');
    return {spec, end == std::string::npos ? std::string() : spec.substr(0, end + 1)};
}

namespace {

// The chooser's Return lies far above the zones of the kinds, which count up from 1. The list's
// own buttons are negative, so they cannot collide with the names, whose zones are their
// positions.
constexpr int16_t kReturnZone = 400;
constexpr int16_t kListReturnZone = -1400;
constexpr int16_t kNextPageZone = -1401;
constexpr int16_t kPrevPageZone = -1402;
constexpr int16_t kDeleteZone = -1403;
constexpr int16_t kDisplayZone = -1404;
constexpr int16_t kYesZone = -1500;
constexpr int16_t kNoZone = -1501;
constexpr int kButtonRow = 22;
constexpr int kQuestionRow = 23;
constexpr int kCellWidth = 12;
constexpr std::string_view kOtherFiles = ".???";
// A deleted name is overwritten with this and namesOn compares against it, so it must fill the
// whole cell.
const std::string kBlankName(kCellWidth, ' ');

// 85 names in 5 columns by 17 rows from row 4, switched on only for a Delete or a Display.
constexpr NameGrid kFileGrid{5, 17, 4, 16, kCellWidth, kCellWidth, 10, 1, false};

// The directory is joined to the pattern or name without a separator and so has to end in one; the
// colour is a background colour.
struct FileKind {
    std::string pattern;
    std::string description;
    int colour;
    std::string directory;
};

// The row order fixes the zone numbers: row 0 is zone 1, and kindOf undoes that offset. The last
// row is recognised by its pattern, which no other row may share; its "?:" is only shown to the
// operator and never searched.
std::vector<FileKind> fileTypeTable(const WorkingDirectories& d) {
    return {
        {".F??", "Layout/Schematic Data Base backups", 5, d.backup},
        {".FLA", "Layout Data Base files", 1, d.job},
        {".WRL", "Layout Wirelists load files", 1, d.job},
        {".ALA", "Layout Data Base ASCII files", 1, d.job},
        {".FSH", "Schematic Data Base files", 1, d.job},
        {".NET", "Schematic Netlist files", 1, d.job},
        {".ASC", "Schematic Data Base ASCII files", 1, d.job},
        {".GBR", "Gerber ASCII files", 1, d.job},
        {".NCD", "NC Drill ASCII files", 1, d.job},
        {".ART", "Preprocessed ARTWORK presentation files", 1, d.job},
        {".LAY", "Layout Graphic Symbols Library", 0, d.setupLayoutSymbols},
        {".SHP", "Layout P/C Shape Library", 0, d.setupLayoutSymbols},
        {".SCH", "Schematic Graphic Symbols Library", 0, d.setupFirst},
        {".DEV", "Device Descriptions Library", 0, d.device},
        {std::string(kOtherFiles), "Other files", 6, "?:"},
    };
}

// Works both ways: shorter text is padded with blanks, longer text is cut.
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.locate(row, column);
    screen.print(text);
}

class FilesList {
public:
    FilesList(UtilitySession& s, std::string title, std::string directory)
        : s_(s),
          k_(s.sh.kernel()),
          screen_(s.sh.context().screen),
          title_(std::move(title)),
          directory_(std::move(directory)),
          names_(s.sh, kFileGrid) {}

    // Lists, pages, displays and deletes until Return.
    void run(const std::string& pattern) {
        BrowserTitleScreen(s_.sh, title_, directory_);
        bool any = false;
        // The directory is probed before any search; when the probe fails, the operator gets the
        // same "No file(s)" as for an empty directory.
        if (DirectoryProbe(s_.sh.context().drive, directory_)) {
            k_.Xfer.Put(pattern);
            any = names_.Collect(
                [&](int& position) {
                    // The first call passes 0 to start a search with the pattern in the transfer
                    // string, later calls pass 1 to continue it.
                    k_.FileFind.Next(position == 0 ? 0 : 1, 0);
                    position = 1;
                    return s_.sh.result().status == 0;
                },
                [] {
                    return NameListPage::Taken{true, 0, 0};
                });
        }
        if (!any) {
            screen_.printLine();
            screen_.print(" No file(s)");
            s_.sh.context().speaker.beep();
            ContinueButton(s_.sh, 2, kButtonRow);
            return;
        }
        // Sorting has to come before the first page is shown, since the positions serve as zone
        // numbers from then on.
        k_.DirList.Sort(names_.count, 0, 0, 0);
        // Kept apart from names_.count because a deletion lowers only this total; the list keeps
        // its length and its positions.
        total_ = names_.count;
        showTotal();
        showPage();
        for (;;) {
            const int16_t zone = pick();
            switch (zone) {
                case kListReturnZone:
                    return;
                case kNextPageZone:
                    names_.nextPage();
                    showPage();
                    break;
                case kPrevPageZone:
                    names_.previousPage();
                    showPage();
                    break;
                case kDeleteZone:
                case kDisplayZone:
                    // The mode is remembered here and applied when a name is picked; ask switches
                    // the names off again, so each file needs its own press of Delete or Display.
                    deleting_ = zone == kDeleteZone;
                    namesOn();
                    break;
                default:
                    ask(zone);
                    break;
            }
        }
    }

private:
    void showTotal() {
        screen_.setColour(15, 5);
        printAt(screen_, 1, 60, " Total:" + basicIntegerText(total_) + " files ");
        // Fewer names were kept than were found, so the operator is told that the list is cut.
        if (names_.present > names_.count)
            printAt(screen_, 3, 1, " " + ListCutText(names_.count, names_.present, "files") + " ");
        screen_.setColour(10, 1);
    }

    // The button row is blanked first, because "Next page" and "Prev.page" are drawn only where
    // such a page exists and would otherwise stay from the previous one.
    void showPage() {
        names_.ShowNames();
        screen_.setColour(10, 1);
        printAt(screen_, kButtonRow, 1, std::string(80, ' '));
        names_.Button(kListReturnZone, "Return", kButtonRow, 2);
        if (names_.hasNext()) names_.Button(kNextPageZone, "Next page", kButtonRow, 13);
        if (names_.hasPrevious()) names_.Button(kPrevPageZone, "Prev.page", kButtonRow, 25);
        names_.Button(kDeleteZone, "Delete file", kButtonRow, 40);
        names_.Button(kDisplayZone, "Display file ", kButtonRow, 55);
        answers(false);
        k_.Zone.SetCurrent(kListReturnZone);
    }

    // Hiding prints blanks of the same width over the words and switches their zones off: " YES "
    // covers columns 50 to 54, " NO " columns 60 to 63.
    void answers(bool shown) {
        screen_.setColour(14, 1);
        for (auto [zone, text, column] :
             {std::tuple{kYesZone, " YES ", 50}, std::tuple{kNoZone, " NO ", 60}}) {
            const std::string shownText =
                shown ? std::string(text) : std::string(std::string_view(text).size(), ' ');
            k_.Zone.DefineField(zone, static_cast<int16_t>(shownText.size()), column, kQuestionRow, column,
                                kQuestionRow);
            printAt(screen_, kQuestionRow, column, shownText);
            k_.Zone.Highlight(zone, shown ? 1 : 0);
        }
        screen_.setColour(10, 1);
    }

    void buttonsOn(bool on) {
        for (int16_t z : {kListReturnZone, kNextPageZone, kPrevPageZone, kDeleteZone, kDisplayZone})
            k_.Zone.Highlight(z, on ? 1 : 0);
    }

    // The page's names that are not blank become pickable.
    void namesOn() {
        // Positions count from 1 while first is the number of names before the page, so with first
        // at 85 the loop starts at zone 86.
        for (int i = names_.first + 1; i <= names_.lastOnPage(); ++i) {
            k_.Zone.GetText(static_cast<int16_t>(i));
            if (s_.sh.result().status == 0 && k_.Xfer.Get() != kBlankName)
                k_.Zone.Highlight(static_cast<int16_t>(i), 1);
        }
    }

    // Event 1 is a pick. The result is copied because every later kernel call may replace it, and
    // remove still needs the pick's coordinates.
    int16_t poll() {
        do k_.Input.Poll();
        while (s_.sh.result().event != 1);
        s_.sh.context().speaker.sound(50, 1);
        picked_ = s_.sh.result();
        return picked_.item;
    }

    // A button, or a name of the page shown that is still in the list.
    int16_t pick() {
        for (;;) {
            const int16_t zone = poll();
            if (zone == kListReturnZone || zone == kNextPageZone || zone == kPrevPageZone ||
                zone == kDeleteZone || zone == kDisplayZone)
                return zone;
            if (!names_.OnPage(zone)) continue;
            // Fetches the name into the transfer string, where ask expects it. A deleted entry
            // comes back blank and is ignored.
            k_.DirList.Get(zone, 0, 0, 0);
            if (s_.sh.result().status == 0 && !CutAtBlank(k_.Xfer.Get()).empty()) return zone;
        }
    }

    void ask(int16_t zone) {
        // The wait for an answer below goes through poll, which overwrites picked_, so the name's
        // own pick is saved first.
        const ResultBlock picked = picked_;
        // Must precede the calls that redraw the names and answers, as they may reuse the transfer
        // string.
        const std::string name = CutAtBlank(k_.Xfer.Get());
        const std::string path = directory_ + name;
        names_.SetNames(false);
        buttonsOn(false);
        screen_.setColour(10, 1);
        printAt(screen_, kQuestionRow, 2, (deleting_ ? " Delete " : " Display ") + path);
        answers(true);
        // NO starts as the current answer, so an unconsidered pick does not delete.
        k_.Zone.SetCurrent(kNoZone);
        int16_t answer = 0;
        while (answer != kYesZone && answer != kNoZone) answer = poll();
        // The viewer takes over the whole screen, so title, total and page are all drawn again;
        // showPage also hides the answers and restores the buttons.
        if (answer == kYesZone && !deleting_) {
            TextFileViewer(s_, path);
            BrowserTitleScreen(s_.sh, title_, directory_);
            showTotal();
            showPage();
            return;
        }
        if (answer == kYesZone) remove(zone, picked, path);
        answers(false);
        screen_.setColour(10, 1);
        printAt(screen_, kQuestionRow, 1, std::string(80, ' '));
        buttonsOn(true);
    }

    // Only a file of the drive is deleted; one that cannot be stays in the list.
    void remove(int16_t zone, const ResultBlock& picked, const std::string& path) {
        try {
            s_.sh.context().drive.removeFile(path);
        } catch (const RunError&) {
            return;
        }
        // The entry is blanked in place, on the screen and in the kernel's list, rather than taken
        // out, so every other name keeps its zone. After deleting one of 12 files the total shows
        // 11, but the list still has 12 positions.
        k_.Zone.DefineField(zone, kCellWidth, picked.x, picked.y, picked.x, picked.y);
        screen_.setColour(10, 1);
        printAt(screen_, picked.y, picked.x, kBlankName);
        k_.Zone.Highlight(zone, 0);
        k_.Xfer.Put(kBlankName);
        k_.DirList.SetEntry(zone, 0, 0, 0);
        --total_;
        showTotal();
    }

    UtilitySession& s_;
    KernelClient& k_;
    TextScreen& screen_;
    std::string title_;
    std::string directory_;
    NameListPage names_;
    int total_ = 0;
    bool deleting_ = false;
    ResultBlock picked_{};
};

class Chooser {
public:
    explicit Chooser(UtilitySession& s)
        : s_(s), screen_(s.sh.context().screen), table_(fileTypeTable(s.dirs)) {}

    // The picked kind's index, or -1 for Return.
    int run() {
        s_.sh.TextModeScreen();
        MenuItemZones zones(s_.sh);
        zones.MenuItemZoneReset();
        screen_.setColour(10, 1);
        screen_.clear();
        screen_.setColour(15, 1);
        screen_.print("     SYSTEM FILES DIRECTORIES - Select Directory Specification:");
        // Has to follow MenuItemZoneReset, which sets the step to 1. With a step of 2 the first
        // ten kinds take rows 3 to 21; the next row would be 23, so the eleventh starts again at
        // row 3, column 17.
        zones.RowStep = 2;
        for (const FileKind& kind : table_) {
            if (zones.Row > 22) {
                zones.Row = 3;
                zones.Column = static_cast<int16_t>(zones.Column + 16);
            }
            screen_.setColour(15, kind.colour);
            zones.ItemText = "*" + kind.pattern;
            zones.MenuItemZone();
        }
        screen_.setColour(10, 1);
        zones.ItemText = " Return ";
        zones.Zone = kReturnZone;
        zones.Column = 72;
        zones.Row = 24;
        zones.MenuItemZonePlain();
        KernelClient& k = s_.sh.kernel();
        // Each kind became current as it was placed, leaving the last one current; this moves back
        // to the first.
        k.Zone.SetCurrent(1);
        int16_t shown = 0;
        for (;;) {
            k.Input.Poll();
            const ResultBlock r = s_.sh.result();
            // The description is redrawn only when the pointed item changes. Return gives index
            // -1, which blanks both rows; pointing at nothing leaves the last description
            // standing.
            if (r.item != shown && (r.item == kReturnZone || kindOf(r.item) >= 0)) {
                shown = r.item;
                describe(kindOf(r.item));
            }
            if (r.event != 1) continue;
            if (r.item == kReturnZone) return -1;
            if (kindOf(r.item) >= 0) return kindOf(r.item);
        }
    }

    const FileKind& kind(int i) const { return table_[static_cast<std::size_t>(i)]; }

private:
    int kindOf(int16_t zone) const {
        return zone >= 1 && zone <= static_cast<int>(table_.size()) ? zone - 1 : -1;
    }

    void describe(int i) {
        screen_.setColour(15, 3);
        // Text or blanks, the width is always 69, so a shorter description fully covers a longer
        // one.
        printAt(
            screen_, 23, 1,
            i < 0 ? std::string(69, ' ') : " " + fitted("Disk/subdirectory: " + kind(i).directory, 67) + " ");
        screen_.setColour(15, 4);
        printAt(screen_, 24, 1,
                i < 0 ? std::string(69, ' ') : " " + fitted("File type: " + kind(i).description, 67) + " ");
        screen_.setColour(10, 1);
    }

    UtilitySession& s_;
    TextScreen& screen_;
    std::vector<FileKind> table_;
};

}  // namespace

void SystemFilesScreen(UtilitySession& s) {
    for (;;) {
        Chooser chooser(s);
        const int picked = chooser.run();
        if (picked < 0) return;
        // A reference into the chooser's table, valid because the chooser lives until the end of
        // this round.
        const FileKind& kind = chooser.kind(picked);
        std::string pattern = kind.directory + "*" + kind.pattern;
        std::string directory = kind.directory;
        if (kind.pattern == kOtherFiles) {
            TextScreen& screen = s.sh.context().screen;
            screen.setColour(10, 1);
            // The prompt takes over the rows of the kind's description, so both are cleared first.
            printAt(screen, 23, 1, std::string(79, ' '));
            printAt(screen, 24, 1, std::string(79, ' '));
            printAt(screen, 23, 1, "DOS file specification ");
            const FileSpecification spec = OtherFilesSpecification(ReadScreenLine(s.sh));
            pattern = spec.pattern;
            directory = spec.directory;
        }
        FilesList(s, kind.description, directory).run(pattern);
    }
}

}  // namespace aw
