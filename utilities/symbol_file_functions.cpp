/*
 * Saves library symbols to files, all at once or picked one by one, and loads symbol files picked
 * in the file browser. SymbolFileSave chooses between the full run and SymbolPicker, while
 * LibraryFileLoader repeats browse and load until cancel or the first failure. Paths are built
 * from the symbol directory, the name up to its first blank and the extension in A2. Each save
 * probes the path before the kernel writes it, and failures set the session's result to 1.
 */
#include "utilities/symbol_file_functions.h"

#include <algorithm>
#include <optional>
#include <string>

#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "platform/basic_number.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/library_symbol_load.h"
#include "utilities/name_list_page.h"
#include "utilities/text_zones.h"
#include "utilities/utility_session.h"

namespace aw {

namespace {

constexpr int kSaveAllProbeStep = 1530;
constexpr int kLoaderFirstLineStep = 1830;

constexpr int16_t kYesZone = -1500;
constexpr int16_t kNoZone = -1501;
constexpr const char* kListFile = "FILDIR.SCR";

std::string padded(std::string text, std::size_t width) {
    // Resizing also cuts longer text, so a message padded to 79 covers the rest of an old one and
    // never passes that width.
    text.resize(width, ' ');
    return text;
}

std::string extensionOf(const UtilitySession& s) {
    // Four characters are the most that is taken; a shorter A2 is used whole.
    return s.A(2).text.substr(0, 4);
}

// Opens the path for output and drops it unwritten: a path that cannot be written fails here, and an
// existing file stays as it is until the kernel has written the new one whole.
void probeWritable(UtilitySession& s, const std::string& path) {
    SequentialOutput probe(s.sh.context().drive, path);
}

void saveAllSymbols(UtilitySession& s, const std::string& extension) {
    KernelClient& k = s.sh.kernel();
    for (int position = 0;;) {
        k.DbSymbols.Next(position);
        // A non-zero status ends the walk, and the result stays 0 as SymbolFileSave set it.
        if (s.sh.result().status != 0) return;
        const int16_t handle = s.sh.words().R(10);
        // Handle and next position are both taken before SaveFile, whose own answer replaces the
        // result.
        position = s.sh.words().R(13);
        const std::string path = s.dirs.symbol + CutAtBlank(k.Xfer.Get()) + extension;
        try {
            // The step is recorded before the probe so that it is in place when the error text is
            // made.
            s.location = kSaveAllProbeStep;
            probeWritable(s, path);
        } catch (const RunError& e) {
            s.UtilityMessage(s.errorTextWithLine(e), true);
            s.result = 1;
            return;
        }
        k.DbSymbols.SaveFile(handle, path);
        if (s.sh.result().status != 0) {
            s.UtilityMessage("DISK ERROR", true);
            s.result = 1;
            // The first failure stops the run; files written for earlier symbols remain.
            return;
        }
    }
}

// The text-screen list of the library symbols from which the operator saves one at a time.
class SymbolPicker {
public:
    SymbolPicker(UtilitySession& s, std::string extension)
        : s_(s),
          k_(s.sh.kernel()),
          screen_(s.sh.context().screen),
          extension_(std::move(extension)),
          page_(s.sh, kPickerGrid, "Cancel") {}

    void run() {
        s_.sh.TextModeScreen();
        screen_.setColour(15, 1);
        screen_.locate(1, 1);
        screen_.print("Select Symbols to save");
        NameListPage& names = page_.names;
        const bool any = names.Collect(
            [&](int& position) {
                k_.DbSymbols.Next(position);
                if (s_.sh.result().status != 0) return false;
                position = s_.sh.words().R(13);
                return true;
            },
            [&] {
                // Every symbol is taken, with mark 0 because none has been saved yet in this list.
                return NameListPage::Taken{true, s_.sh.words().R(10), 0};
            });
        if (!any) {
            screen_.setColour(10, 1);
            screen_.newLine();
            screen_.newLine();
            screen_.print(" Not symbol(s) ");
            ContinueButton(s_.sh, 2, 22);
            return;
        }
        // Sorting comes before the first page is shown, since a zone number is a place in the
        // sorted list and would otherwise point at another name.
        k_.DirList.Sort(names.count, 0, 0, 0);
        screen_.setColour(15, 5);
        screen_.locate(1, 60);
        screen_.print("Total:" + basicIntegerText(names.count) + " items");
        if (names.present > names.count) {
            screen_.locate(2, 1);
            screen_.print(ListCutText(names.count, names.present, "symbols"));
        }
        showPage();
        for (;;) {
            const int16_t zone = page_.Pick(0);
            if (zone == ItemPage::kReturnZone) return;
            // The pick is copied because DirList.Get refills the result block: x and y of the pick
            // are the screen place that save repaints, while x after Get is the symbol's handle.
            const ResultBlock pick = s_.sh.result();
            k_.DirList.Get(zone, 0, 0, 0);
            // An entry that cannot be read is passed over and the operator picks again.
            if (s_.sh.result().status != 0) continue;
            Picked p{zone, pick.x, pick.y, k_.Xfer.Get(), s_.sh.result().x};
            askAndSave(p);
        }
    }

private:
    // Saved names show in grey on black.
    static constexpr NameGrid kPickerGrid{8, 17, 3, 10, 8, 9, 7, 0, true};

    struct Picked {
        int16_t zone;
        int16_t column;
        int16_t row;
        std::string name;
        int16_t handle;
    };

    int lastOnPage() const { return page_.names.lastOnPage(); }

    void showField(int16_t zone, std::string_view text, int column, int row, bool on) {
        k_.Zone.DefineField(zone, static_cast<int>(text.size()), column, row, column, row);
        screen_.setColour(14, 1);
        screen_.locate(row, column);
        screen_.print(text);
        // The text is drawn either way; the switch decides whether the field can be picked, so a
        // blank answer field is also switched off.
        k_.Zone.Highlight(zone, on ? 1 : 0);
    }

    void showPage() {
        page_.Show();
        showField(kYesZone, "     ", 60, 23, false);
        showField(kNoZone, "    ", 70, 23, false);
        screen_.setColour(10, 1);
    }

    ResultBlock poll() {
        for (;;) {
            k_.Input.Poll();
            if (s_.sh.result().event == 1) return s_.sh.result();
        }
    }

    void setPageOn(bool on) {
        page_.names.SetNames(on);
        page_.SetButtons(on);
    }

    void askAndSave(const Picked& p) {
        // Names and page buttons are switched off while the question stands, leaving YES and NO as
        // the answers.
        setPageOn(false);
        const std::string path = s_.dirs.symbol + CutAtBlank(p.name) + extension_;
        const bool exists = fileExists(path);
        const std::string question = (exists ? "Overwrite symbol: " : "Save      symbol: ") + p.name;
        screen_.setColour(10, 1);
        screen_.locate(22, 1);
        screen_.print(std::string(19, ' ') + question);
        showField(kYesZone, " YES ", 60, 22, true);
        showField(kNoZone, " NO ", 70, 22, true);
        // NO is the current zone at first, so writing the file takes a choice of YES.
        k_.Zone.SetCurrent(kNoZone);
        // Only YES writes the file: a pick beside both answers asks again.
        int16_t answer = 0;
        while (answer != kYesZone && answer != kNoZone) {
            answer = poll().item;
            s_.sh.context().speaker.sound(50, 1);
        }
        showField(kYesZone, "     ", 60, 22, false);
        showField(kNoZone, "    ", 70, 22, false);
        screen_.setColour(10, 1);
        screen_.locate(22, 1);
        screen_.print(std::string(80, ' '));
        // Saving waits until the question row is blanked, because save writes its error text on
        // that same row and the text has to stay visible.
        if (answer == kYesZone) save(p, path);
        setPageOn(true);
        // Moves on to the next name, or back to the page's first after the last one: on a page of
        // zones 137 to 200, zone 150 leads to 151 and zone 200 to 137.
        k_.Zone.SetCurrent(p.zone < lastOnPage() ? p.zone + 1 : page_.names.first + 1);
    }

    bool fileExists(const std::string& path) {
        try {
            return s_.sh.context().drive.fileExists(path);
        } catch (const RunError&) {
            // A drive error counts as no file here and only changes the wording of the question;
            // the probe in save still tests the path before anything is written.
            return false;
        }
    }

    void save(const Picked& p, const std::string& path) {
        // The record to write is found by name; the handle held in the pick only goes back into
        // the list entry.
        k_.DbSymbols.FindByName(p.name);
        if (s_.sh.result().status != 0) return;
        const int16_t handle = s_.sh.words().R(10);
        // The kernel's symbol writer may use the list's memory: the list is kept in its file meanwhile.
        const int count = page_.names.count;
        k_.DirList.SaveFile(count, 0, 0, 0, kListFile);
        int error = 0;
        try {
            probeWritable(s_, path);
            k_.DbSymbols.SaveFile(handle, path);
            // A kernel failure is turned into an error number, so that it and an exception from
            // the probe share one report and 0 means written.
            if (s_.sh.result().status != 0) error = kDeviceIoError;
        } catch (const RunError& e) {
            error = e.number();
        }
        // The list is restored after success and failure alike, since the page goes on using it in
        // both cases. The count must be the one it was saved with.
        k_.DirList.LoadFile(count, 0, 0, 0, kListFile);
        if (error != 0) {
            s_.sh.context().speaker.beep();
            screen_.setColour(10, 1);
            screen_.locate(22, 1);
            screen_.print(padded("DISK ERROR" + basicIntegerText(error), 79));
            s_.result = 1;
            return;
        }
        // Marked as saved only once the file is written.
        k_.DirList.SetEntry(p.zone, p.handle, 1, 0, p.name);
        // Saved again so that the list file carries the new mark as well.
        k_.DirList.SaveFile(count, 0, 0, 0, kListFile);
        screen_.setColour(7, 0);
        screen_.locate(p.row, p.column);
        // Only this cell is repainted, cut to 8 characters as in the picker's grid, which spares
        // redrawing the page.
        screen_.print(p.name.substr(0, 8));
        screen_.setColour(10, 1);
    }

    UtilitySession& s_;
    KernelClient& k_;
    TextScreen& screen_;
    std::string extension_;
    ItemPage page_;
};

// One file picked in the loader: false when the loader has to end.
bool loadSymbolFile(UtilitySession& s, const std::string& picked, const std::string& extension) {
    const std::string name = CutAtBlank(picked);
    const std::string path = s.dirs.symbol + name + extension;
    // Shows the text on row 23, sets result 1 and returns false, so each failure case below can
    // report and end the loader in one statement.
    auto report = [&](const std::string& text) {
        s.messageRow = 23;
        s.UtilityMessage(padded(text, 79), true);
        s.result = 1;
        return false;
    };
    s.location = kLoaderFirstLineStep;
    const SymbolLoadResult r = SymbolFileReplaceLoad(s.sh, path, name);
    switch (r.outcome) {
        case SymbolLoadOutcome::Loaded:
            // The one outcome that lets the loader go on to another file.
            return true;
        case SymbolLoadOutcome::NotFound:
            return report("FILE :" + path + " NOT FOUND");
        case SymbolLoadOutcome::OpenFailed:
            return report("ERR:" + basicIntegerText(r.errorNumber) + basicIntegerText(s.location) + " - " +
                          path);
        case SymbolLoadOutcome::BadFormat:
            // An empty file also arrives here, because the check treats a missing first line as a
            // wrong format.
            return report("INCORRECT FILE FORMAT - " + path);
        case SymbolLoadOutcome::LibraryFull:
            return report("LOCAL LIBRARY FULL - " + path);
        case SymbolLoadOutcome::ReadError:
            return report("FILE READ ERROR - " + path);
        case SymbolLoadOutcome::ArtworkPadSymbol:
            return report(UsedInText(r.component));
    }
    return false;
}

}  // namespace

void SymbolFileSave(UtilitySession& s) {
    s.result = 0;
    const std::string extension = extensionOf(s);
    // A1 has to be exactly ALL up to its first blank; any other text, or none, opens the picker.
    if (CutAtBlank(s.A(1).text) == "ALL")
        saveAllSymbols(s, extension);
    else
        SymbolPicker(s, extension).run();
}

void LibraryFileLoader(UtilitySession& s) {
    s.result = 0;
    s.messageRow = 22;
    s.messageColumn = 1;
    const std::string extension = extensionOf(s);
    FileBrowser browser(s.sh);
    browser.Title = "Select Symbol file for LOAD   ";
    browser.DirectoryPrefix = s.dirs.symbol;
    browser.Pattern = s.dirs.symbol + "*" + extension;
    browser.Verb = "Load   ";
    // Further files are picked from the same list until the operator cancels.
    for (int16_t status = browser.Browse(); status == 0; status = browser.Reshow()) {
        // A failed load leaves at once, keeping the result 1 that loadSymbolFile set.
        if (!loadSymbolFile(s, browser.PickedName, extension)) return;
        TextScreen& screen = s.sh.context().screen;
        screen.setColour(10, 1);
        screen.locate(23, 1);
        // Row 23 is cleared after each successful load, before the list is shown again.
        screen.print(std::string(80, ' '));
    }
}

}  // namespace aw
