/*
 * Runs a text-screen picker over names kept in the kernel's name list. Browse collects the
 * matching names, sorts them and draws a page, then pollLoop handles paging and picks until a name
 * is confirmed or the list is cancelled; Reshow enters the same loop from the saved list file.
 * Kernel calls answer through the shared result block and pass text through Xfer, so an answer
 * must be read before the next call replaces it. A name's zone number is its one-based place in
 * the sorted list, while first_ counts the names before the page.
 */
#include "browser/file_browser.h"

#include <algorithm>

#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr int kCutRow = 3;
constexpr int kFirstRow = 4;
constexpr int kButtonRow = 22;
constexpr int kQuestionRow = 23;
constexpr int kNameWidth = 8;

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.locate(row, column);
    screen.print(text);
}

}  // namespace

std::string ListCutText(int listed, int present, std::string_view what) {
    // basicIntegerText brings its own blank before a number, so neither "cut:" nor "of" ends in
    // one.
    return "List cut:" + basicIntegerText(listed) + " of" + basicIntegerText(present) + " " +
           std::string(what) + " listed";
}

bool DirectoryProbe(const DosDrive& drive, std::string_view directoryPrefix) {
    try {
        SequentialInput probe(drive, std::string(directoryPrefix) + "A$$$");
        // An opened file proves the directory as well; errors other than "file not found" count as
        // no directory.
        return true;
    } catch (const RunError& e) {
        return e.number() == kFileNotFound;
    }
}

bool SortModuleLoad(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Slot.Read(string_slot::kSortModuleSlot);
    // The number is copied out here because the calls below answer through the same result block.
    const int16_t number = sh.result().x;
    k.Xfer.Put("QSORT.BIN");
    k.Bin.Load(number);
    return sh.result().status == 0;
}

int16_t FileBrowser::finish(int16_t status) {
    // Set last, since every kernel call before it may have left its own status in the block.
    sh_.result().status = status;
    return status;
}

int16_t FileBrowser::Browse() {
    PickedName.clear();
    // With the count at zero, a Browse that fails early also makes a later Reshow answer 1 at
    // once.
    count_ = 0;
    present_ = 0;
    first_ = 0;
    lastPick_ = 0;
    sh_.TextModeScreen();
    if (!loadSortModule()) return finish(1);
    titleScreen();
    // A missing directory leaves the count at zero and ends on the same screen as a search without
    // matches.
    if (DirectoryProbe(sh_.context().drive, DirectoryPrefix)) count_ = collect();
    if (count_ == 0) return noFiles();

    // Sorting must come before the first page, because the places in the list become the zone
    // numbers.
    sh_.kernel().DirList.Sort(count_, 0, 0, 0);
    first_ = 0;
    showTotal();
    showPage();
    return pollLoop();
}

int16_t FileBrowser::Reshow() {
    PickedName.clear();
    if (count_ == 0) return finish(1);
    KernelClient& k = sh_.kernel();
    k.Xfer.Put(kListFile);
    // Only the names and their marks come from the file; count_, first_ and lastPick_ still hold
    // what the last Browse left, so the same page returns.
    k.DirList.LoadFile(count_, 0, 0, 0);
    if (sh_.result().status != 0) return finish(1);
    showPage();
    // Must follow showPage, which makes the first name of the page current.
    k.Zone.SetCurrent(nextAfter(lastPick_));
    return pollLoop();
}

bool FileBrowser::loadSortModule() {
    if (SortModuleLoad(sh_)) return true;
    sh_.context().speaker.beep();
    sh_.context().screen.print("Module QSORT.BIN not found - Strike any key to continue");
    // Waits for a key so that the message can be read before Browse gives up with 1.
    sh_.context().keyboard.read();
    return false;
}

void BrowserTitleScreen(Shell& sh, std::string_view title, std::string_view directory) {
    TextScreen& screen = sh.context().screen;
    screen.setColour(15, 1);
    screen.clear();
    screen.printLine(std::string(title) + "   ");
    screen.setColour(15, 3);
    screen.print(" Below listed files are in: ");
    screen.setColour(15, 4);
    screen.print(" " + std::string(directory) + " ");
    screen.setColour(15, 3);
    screen.printLine(" directory");
    screen.setColour(10, 1);
}

void FileBrowser::titleScreen() {
    BrowserTitleScreen(sh_, Title, DirectoryPrefix);
}

int FileBrowser::collect() {
    KernelClient& k = sh_.kernel();
    int count = 0;
    bool full = false;
    k.Xfer.Put(Pattern);
    k.FileFind.Next(0, 1);
    while (sh_.result().status == 0) {
        // The names past a full list are still counted, so that the screen can say it is cut.
        ++present_;
        // The 4097th name sets full, and count stays at 4096 while present_ goes on rising.
        if (!full && count + 1 > kMaxNames) full = true;
        if (!full) {
            std::string name = k.Xfer.Get();
            k.Xfer.Put(name);
            // Places start at 1, and count rises only when the list takes the name, so no gaps
            // arise.
            k.DirList.Put(count + 1, 0, 0, 0);
            // A kernel list set up smaller than the browser's limit is full where it refuses a name.
            if (sh_.result().status != 0)
                full = true;
            else
                ++count;
        }
        k.FileFind.Next(1, 1);
    }
    return count;
}

int16_t FileBrowser::noFiles() {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    screen.printLine();
    screen.printLine(" No file(s) ");
    sh_.context().speaker.beep();
    k.Zone.Define(0, 208);
    screen.setColour(14, 1);
    const std::string_view text = "Continue....";
    k.Zone.Define(1, static_cast<int16_t>(text.size()), 2, kButtonRow, 2, kButtonRow);
    printAt(screen, kButtonRow, 2, text);
    screen.setColour(10, 1);
    pickWait();
    return finish(1);
}

void FileBrowser::showTotal() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(15, 5);
    printAt(screen, 1, 60, " Total:" + basicIntegerText(count_) + " " + " files ");
    if (present_ > count_) printAt(screen, kCutRow, 1, " " + ListCutText(count_, present_, "files") + " ");
    screen.setColour(10, 1);
}

void FileBrowser::showPage() {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    k.Zone.Define(0, 208);
    int i = first_;
    bool more = true;
    // All 136 cells are blanked, even past the last name, to wipe what the previous page left.
    // With 300 names and first_ at 272, 28 cells are filled and 108 stay blank.
    for (int cell = 0; cell < kPageSize; ++cell) {
        const int row = kFirstRow + cell / kColumns;
        // Cell 10, for example, lands on row 5, column 21.
        const int column = 1 + 10 * (cell % kColumns);
        screen.setColour(10, 1);
        printAt(screen, row, column, std::string(kNameWidth, ' '));
        if (!more) continue;
        ++i;
        if (i > count_) {
            more = false;
            continue;
        }
        k.DirList.Get(i, 0, 0, 0);
        if (sh_.result().status != 0) {
            more = false;
            continue;
        }
        const bool marked = sh_.result().x == 1;
        std::string name = k.Xfer.Get();
        if (name.size() > kNameWidth) name.resize(kNameWidth);
        k.Zone.Define(i, static_cast<int16_t>(name.size()), column, row, column, row);
        if (marked) screen.setColour(7, 0);
        printAt(screen, row, column, name);
    }

    screen.setColour(10, 1);
    // The whole row is cleared because a button of the previous page may not return on this one.
    printAt(screen, kButtonRow, 1, std::string(TextScreen::kColumns, ' '));
    screen.setColour(14, 1);
    auto button = [&](int16_t zone, int column, std::string_view text) {
        k.Zone.Define(zone, static_cast<int16_t>(text.size()), column, kButtonRow, column, kButtonRow);
        printAt(screen, kButtonRow, column, text);
    };
    button(kCancelZone, 2, " Cancel ");
    // The same conditions guard the paging in pollLoop. With 300 names and first_ at 136 both
    // buttons appear; at 272 only the one back does.
    if (first_ + kPageSize < count_) button(kNextPageZone, 20, "Next page");
    if (first_ - kPageSize >= 0) button(kPrevPageZone, 35, "Prev.page");
    k.Zone.SetCurrent(first_ + 1);

    // The answers of the question exist from the start, blank and switched off.
    screen.setColour(10, 1);
    k.Zone.Define(kYesZone, 5, 60, kQuestionRow, 60, kQuestionRow);
    printAt(screen, kQuestionRow, 60, std::string(5, ' '));
    k.Zone.Highlight(kYesZone, 0);
    k.Zone.Define(kNoZone, 4, 70, kQuestionRow, 70, kQuestionRow);
    printAt(screen, kQuestionRow, 70, std::string(4, ' '));
    k.Zone.Highlight(kNoZone, 0);
}

int FileBrowser::lastShown() const {
    return std::min(first_ + kPageSize, count_);
}

int16_t FileBrowser::nextAfter(int16_t zone) const {
    // The last name shown, or a zone off the page, wraps to the page's first name: with first_ at
    // 136 and 300 names, 272 gives 137, while 150 gives 151.
    if (zone <= first_ || zone >= lastShown()) return static_cast<int16_t>(first_ + 1);
    return static_cast<int16_t>(zone + 1);
}

// confirm switches the page off with 0 while its question stands; pollLoop switches it on again
// with 1 after a NO.
void FileBrowser::setPageZones(int16_t state) {
    KernelClient& k = sh_.kernel();
    for (int i = first_ + 1; i <= first_ + kPageSize; ++i) k.Zone.Highlight(i, state);
    k.Zone.Highlight(kCancelZone, state);
    k.Zone.Highlight(kNextPageZone, state);
    k.Zone.Highlight(kPrevPageZone, state);
}

int16_t FileBrowser::pickWait() {
    do {
        sh_.kernel().Input.Poll();
    } while (sh_.result().event != 1);
    sh_.context().speaker.sound(50, 1);
    return sh_.result().item;
}

int16_t FileBrowser::pollLoop() {
    for (;;) {
        const int16_t zone = pickWait();
        if (zone == kCancelZone) return finish(1);
        if (zone == kNextPageZone && first_ + kPageSize < count_) {
            first_ += kPageSize;
            showPage();
            continue;
        }
        if (zone == kPrevPageZone && first_ - kPageSize >= 0) {
            first_ -= kPageSize;
            showPage();
            continue;
        }
        // Also drops a paging button whose condition failed above, since its negative number is
        // never greater than first_.
        if (zone <= first_ || zone > lastShown()) continue;

        // The pick brings the zone's place and its text, the name as it is shown.
        const int16_t column = sh_.result().x;
        const int16_t row = sh_.result().y;
        const std::string name = sh_.kernel().Xfer.Get();
        // confirm polls for picks of its own, so the place and name had to be copied out first.
        if (!confirm(name)) {
            setPageZones(1);
            sh_.kernel().Zone.SetCurrent(nextAfter(zone));
            continue;
        }
        KernelClient& k = sh_.kernel();
        TextScreen& screen = sh_.context().screen;
        k.Xfer.Put(name);
        // The 1 is the mark showPage tests for, so it must be set before the list is saved for
        // Reshow to show it.
        k.DirList.SetEntry(zone, 1, 0, 0);
        screen.setColour(7, 0);
        printAt(screen, row, column, name);
        screen.setColour(10, 1);
        k.Xfer.Put(kListFile);
        k.DirList.SaveFile(count_, 0, 0, 0);
        lastPick_ = zone;
        PickedName = name;
        return finish(0);
    }
}

bool FileBrowser::confirm(const std::string& name) {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    setPageZones(0);
    screen.setColour(10, 1);
    printAt(screen, kQuestionRow, 30, Verb + name);
    screen.setColour(14, 1);
    k.Zone.DefineField(kYesZone, 5, 60, kQuestionRow, 60, kQuestionRow);
    printAt(screen, kQuestionRow, 60, " YES ");
    k.Zone.Highlight(kYesZone, 1);
    k.Zone.DefineField(kNoZone, 4, 70, kQuestionRow, 70, kQuestionRow);
    printAt(screen, kQuestionRow, 70, " NO ");
    k.Zone.Highlight(kNoZone, 1);
    // The question opens with NO as the current zone.
    k.Zone.SetCurrent(kNoZone);
    screen.setColour(10, 1);

    // Only YES confirms: a pick beside both answers asks again.
    int16_t answer = 0;
    do {
        answer = pickWait();
    } while (answer != kYesZone && answer != kNoZone);

    printAt(screen, kQuestionRow, 60, std::string(5, ' '));
    k.Zone.Highlight(kYesZone, 0);
    printAt(screen, kQuestionRow, 70, std::string(4, ' '));
    k.Zone.Highlight(kNoZone, 0);
    printAt(screen, kQuestionRow, 1, std::string(TextScreen::kColumns, ' '));
    return answer == kYesZone;
}

}  // namespace aw
