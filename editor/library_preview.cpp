// The symbol file preview of AWSYMLIB, twelve names to a page in menu 7, and the load of one symbol
// file by name.
#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "editor/awsymlib.h"
#include "editor/library_popups.h"
#include "editor/library_symbols.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "recreate/menu_files.h"
#include "utilities/library_symbol_load.h"
#include "view/view_control.h"

namespace aw {

namespace m = library_menu;

namespace {
// Equals the number of name entries, 15 down to 4; previewPageFill and the page steps depend on
// the two agreeing.
constexpr int kPageSize = 12;
// Caps the count, which also keeps the casts of list positions to int16_t in range.
constexpr int kMaxNames = 4096;
constexpr int16_t kFirstNameEntry = 15;
constexpr int16_t kCountEntry = 16;
constexpr std::array<int16_t, 7> kZooms{1, 2, 5, 10, 20, 50, 100};
// Counts from 1: step 4 is kZooms[3], zoom 10.
constexpr int kStartZoomIndex = 4;
constexpr std::string_view kListFile = "FILDIR.SCR";
}  // namespace

// What the preview keeps between picks. `first` is the number of names before the page shown, so
// it moves in steps of 12 from 0.
struct AwSymlib::PreviewState {
    int count = 0;
    int first = 0;
    bool more = false;
    bool previous = false;
    // The symbol record the preview itself has loaded, 0 for none. It is the only record the
    // preview deletes, so it must return to 0 once that record is gone.
    int16_t handle = 0;
    int16_t lastEntry = 0;
    int zoomIndex = kStartZoomIndex;
};

// Names run from entry 15 downwards. With 14 names and first at 12, entries 15 and 14 show names
// 13 and 14 and the other ten stay blank.
void AwSymlib::previewPageFill(PreviewState& p) {
    for (int16_t e = kFirstNameEntry, i = 1; e >= 4; --e, ++i) {
        // Blanked before the name is read, so neither a short page nor a failed read leaves a name
        // of the page before.
        MenuEntryValueShow(sh_, m::kPreview, e, std::string(10, ' '), 0);
        if (p.first + i > p.count) continue;
        k_.DirList.Get(static_cast<int16_t>(p.first + i), 0, 0, 0);
        if (sh_.result().status != 0) continue;
        MenuEntryValueShow(sh_, m::kPreview, e, k_.Xfer.Get().substr(0, 8), 0);
    }
    // With 14 names the first page has more (12 < 14) and no previous one (-12); the second has no
    // more (24) and a previous one (0).
    p.more = p.first + kPageSize < p.count;
    p.previous = p.first - kPageSize >= 0;
}

void AwSymlib::previewShow(PreviewState& p, int16_t zoom) {
    SymbolShow(sh_, p.handle, zoom);
}

// Collects the matching file names in the kernel's list, sorts and saves them, then serves picks
// from menu 7. A picked name is loaded as a temporary symbol, which the next pick or the exit
// deletes.
AwSymlib::Next AwSymlib::preview() {
    const std::optional<std::string> typed = sh_.AskLine("PREFIX (def=*) -");
    std::string prefix = "*";
    if (typed) {
        const std::string cut = CutAtBlank(*typed);
        // The prefix becomes part of a file name pattern.
        if (!LibraryNameValid(cut, true)) {
            beepMessage(cut + " No file(s)");
            return Next::Wait;
        }
        prefix = (cut + "????????").substr(0, 8);
    }
    const std::string pattern = dirs_.symbol + prefix + std::string(kExtension);
    if (!SortModuleLoad(sh_)) {
        warningBeep(sh_);
        sh_.MessageText = "QSORT.BIN not found - Strike any key";
        sh_.MessageLineInput();
        return Next::MainWait;
    }
    PreviewState p;
    // A directory that fails the probe leaves the count at 0 and so ends in the same message as
    // one without matching files.
    if (DirectoryProbe(sh_.context().drive, dirs_.symbol)) {
        k_.Xfer.Put(pattern);
        // First argument 0 starts the search, 1 in the loop continues it.
        k_.FileFind.Next(0, 1);
        while (sh_.result().status == 0 && p.count < kMaxNames) {
            const std::string name = k_.Xfer.Get();
            // DirList.Put takes only the position as its argument; the name itself has to be in
            // the transfer buffer.
            k_.Xfer.Put(name);
            k_.DirList.Put(static_cast<int16_t>(p.count + 1), 0, 0, 0);
            if (sh_.result().status != 0) break;
            ++p.count;
            k_.FileFind.Next(1, 1);
        }
    }
    if (p.count == 0) {
        beepMessage(pattern + " No file(s)");
        return Next::Wait;
    }
    k_.DirList.Sort(static_cast<int16_t>(p.count), 0, 0, 0);
    MenuEntryValueShow(sh_, m::kPreview, kCountEntry, basicIntegerText(p.count), 4);
    // Saves the sorted list to a file, from which it is read back after each symbol load.
    k_.Xfer.Put(kListFile);
    k_.DirList.SaveFile(static_cast<int16_t>(p.count), 0, 0, 0);
    k_.Param.Set(param_byte::kDisplayOption24, 1);
    previewPageFill(p);
    message("Select Symbol for Display");
    k_.Menu.Show(m::kPreview, 0);
    k_.Menu.Select(m::kPreview, 0);

    const ResultBlock& r = sh_.result();
    // Used when a picked file cannot be shown. The symbol before it is already deleted by then,
    // and p.handle is 0.
    auto refused = [&](std::string_view text) {
        beepMessage(text);
        k_.Menu.Select(m::kPreview, 0);
    };
    for (;;) {
        k_.Gfx.Refresh();
        do k_.Cursor.Track(1);
        while (r.event != 1);
        // Menu and entry are copied, since reading the entry's text and the calls after it go
        // through the same result block.
        const int16_t menu = r.menu;
        const int16_t entry = r.item;
        const std::string name = MenuEntryValueRead(sh_, menu, entry);
        sh_.context().speaker.sound(38, 1);
        if (menu != m::kPreview || entry == 0) continue;
        switch (entry) {
            case 1:
                k_.Menu.Show(m::kPreview, 1);
                // Only the record the preview loaded goes: a symbol of the same name stays.
                if (p.handle != 0) {
                    k_.DbSymbols.Delete(p.handle);
                    k_.Gfx.ClearView();
                }
                sh_.MessageLineClear();
                return Next::MainWait;
            case 2:
            case 3: {
                const bool forward = entry == 2;
                if (!(forward ? p.more : p.previous)) {
                    warningBeep(sh_);
                    continue;
                }
                // `first` cannot leave the list here, because `more` and `previous` were worked
                // out for the page now shown.
                p.first += forward ? kPageSize : -kPageSize;
                previewPageFill(p);
                k_.Menu.Select(m::kPreview, 0);
                continue;
            }
            case 17:
            case 18: {
                if (p.handle == 0) continue;
                p.zoomIndex += entry == 17 ? 1 : -1;
                // Stepping up from 7 gives 8, which is set back to 7 with a beep; below 1 it is
                // held at 1. The symbol is redrawn in both cases.
                if (p.zoomIndex < 1 || p.zoomIndex > static_cast<int>(kZooms.size())) {
                    p.zoomIndex = p.zoomIndex < 1 ? 1 : static_cast<int>(kZooms.size());
                    warningBeep(sh_);
                }
                previewShow(p, kZooms[static_cast<std::size_t>(p.zoomIndex - 1)]);
                continue;
            }
            default:
                break;
        }
        // Only entries 4 to 15 hold names; the count entry is none.
        if (entry < 4 || entry > kFirstNameEntry) continue;
        if (name.empty()) {
            // An empty place of the last page keeps the name picked last.
            k_.Menu.Select(m::kPreview, p.lastEntry);
            continue;
        }
        // The old symbol goes before the new file is even checked, so a refused pick leaves an
        // empty view. Setting the handle to 0 keeps a later exit from deleting the record again.
        if (p.handle != 0) {
            k_.DbSymbols.Delete(p.handle);
            k_.Gfx.ClearView();
            p.handle = 0;
        }
        p.lastEntry = entry;
        const std::string file = dirs_.symbol + name + std::string(kExtension);
        int errorNumber = 0;
        // The file is checked first, so LoadFile is reached only with one that was found and has
        // the right format.
        switch (SymbolFileCheck(sh_, file, errorNumber)) {
            case SymbolLoadOutcome::Loaded:
                break;
            case SymbolLoadOutcome::BadFormat:
                refused("INCORRECT FILE FORMAT");
                continue;
            default:
                refused(file + " not found");
                continue;
        }
        k_.DbSymbols.LoadFile(file);
        if (sh_.result().status != 0) {
            // R(8) tells the two failures apart: 0 means the library had no room, anything else
            // that reading failed.
            refused(sh_.words().R(8) == 0 ? "LOCAL LIBRARY FULL" : "FILE READ ERROR");
            continue;
        }
        // The zoom entries start from step 4 again for each new symbol: the next step up gives 20,
        // the next one down 5.
        p.zoomIndex = kStartZoomIndex;
        p.handle = sh_.words().R(10);
        previewShow(p, kSymbolViewZoom);
        message(name);
        // Brings back the sorted names, so that the next page fill does not depend on what the
        // symbol load left in the list.
        k_.Xfer.Put(kListFile);
        k_.DirList.LoadFile(static_cast<int16_t>(p.count), 0, 0, 0);
    }
}

// Loads a file into the library to stay, unlike the preview. The prompt is made from the text of
// the entry picked in menu 3, so lastPick_ must still be that pick.
AwSymlib::Next AwSymlib::loadOneByName() {
    KernelClient& k = k_;
    k.Text.Get(readMenuEntry(sh_, m::kFiles, lastPick_.entry).text);
    const std::string caption = k.Xfer.Get();
    const std::optional<std::string> typed = sh_.AskLine(caption + " name - ");
    if (!typed) {
        sh_.MessageLineClear();
        return Next::Wait;
    }
    const std::string name = CutAtBlank(*typed);
    const std::string file = dirs_.symbol + name + std::string(kExtension);
    // The name is a file name: one DOS cannot take is no file here.
    if (!LibraryNameValid(name)) {
        message(file + " not found");
        return Next::Wait;
    }
    // Each outcome but Loaded gives its message and returns, so current_ and the view change only
    // after a successful load.
    const SymbolLoadResult r = SymbolFileReplaceLoad(sh_, file, name);
    switch (r.outcome) {
        case SymbolLoadOutcome::Loaded:
            break;
        case SymbolLoadOutcome::BadFormat:
            message("INCORRECT FILE FORMAT");
            return Next::Wait;
        case SymbolLoadOutcome::NotFound:
        case SymbolLoadOutcome::OpenFailed:
            message(file + " not found");
            return Next::Wait;
        case SymbolLoadOutcome::LibraryFull:
            message("LOCAL LIBRARY FULL");
            return Next::Wait;
        case SymbolLoadOutcome::ReadError:
            message("FILE READ ERROR");
            return Next::Wait;
        case SymbolLoadOutcome::ArtworkPadSymbol:
            message(UsedInText(r.component));
            return Next::Wait;
    }
    current_ = r.handle;
    SymbolShow(sh_, current_);
    message(name + " loaded");
    return Next::Wait;
}

}  // namespace aw
