/*
 * Walks the kernel's symbol and component lists to index, show, report, purge, delete and copy
 * library symbols. The searches leave their outcome in state shared through the shell: a status in
 * sh.result(), numbers in sh.words() and text in Xfer. A nonzero status ends a scan. A nested
 * search overwrites that state, so the loops read their next position and handle before they go
 * through SymbolUsedBy, on which the delete rule, the reports and the purge all rest.
 */
#include "editor/library_symbols.h"

#include "artwork/screen_buttons.h"
#include "browser/padded_names.h"
#include "editor/library_popups.h"
#include "kernel/parameter_map.h"
#include "recreate/confirm_box.h"
#include "shell/shell.h"

namespace aw {

namespace {

// Colour 15 covers the heading alone; colour 10 then holds for the report lines that follow.
// reportEnd is its counterpart and brings the graphics screen back.
void reportScreen(Shell& sh, std::string_view heading) {
    TextScreen& screen = sh.context().screen;
    sh.TextModeScreen();
    screen.setColour(15, 1);
    screen.locate(1, 1);
    screen.print(heading);
    screen.setColour(10, 1);
    screen.newLine();
}

void reportEnd(Shell& sh) {
    sh.GraphicsModeScreen();
    sh.MessageLineClear();
    sh.kernel().Menu.Refresh();
}

// The row is read first because the print moves the cursor; the next text then starts at column 1
// of the blanked row.
void blankCursorRow(TextScreen& screen) {
    const int row = screen.row();
    screen.locate(row, 1);
    screen.print(std::string(79, ' '));
    screen.locate(row, 1);
}

}  // namespace

// Position 0 starts the scan, and R(13) is what the next search continues from.
std::vector<int16_t> SymbolTableBuild(Shell& sh, int capacity) {
    KernelClient& k = sh.kernel();
    std::vector<int16_t> table;
    for (int16_t position = 0; static_cast<int>(table.size()) < capacity;) {
        k.DbSymbols.Next(position);
        if (sh.result().status != 0) break;
        position = sh.words().R(13);
        const int16_t h = sh.words().R(10);
        // Handles below 1 are special objects, as in UnreferencedSymbolPurge; they neither enter
        // the table nor count towards the capacity.
        if (h >= 1) table.push_back(h);
    }
    return table;
}

// Matches by handle, not by text. Nothing comes back for an unknown name and also for a symbol
// that the table leaves out.
std::optional<int> SymbolTableFind(Shell& sh, const std::vector<int16_t>& table, std::string_view name) {
    sh.kernel().DbSymbols.FindByName(name);
    if (sh.result().status != 0) return std::nullopt;
    const int16_t h = sh.words().R(10);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == h) return static_cast<int>(i + 1);
    return std::nullopt;
}

void SymbolShow(Shell& sh, int16_t symbol, int16_t zoom) {
    KernelClient& k = sh.kernel();
    k.View.Reset11(0, 0);
    k.View.Reset9(0, 0);
    k.View.Set(0, 0, zoom);
    // Has to come before the two draw calls, or it would wipe the symbol just drawn.
    k.Gfx.ClearView();
    k.Gfx.SetDrawState(0, 1);
    k.DbSymbols.DrawEntries(symbol, 1, 0, 0, 4, 0, 0);
    k.DbSymbols.DrawElements(symbol, 15, 0, 0, 4, 0, 0);
    k.Param.Set(param_byte::kViewContent, 1);
    k.AuxParam.Set(param_word::kEditSymbol, symbol);
}

// Start with position 0 and pass the returned next back in for the following component; one call
// from 0 tells whether the symbol is used at all.
std::optional<SymbolUser> SymbolUsedBy(Shell& sh, int16_t symbol, int16_t position) {
    KernelClient& k = sh.kernel();
    k.DbComponents.NextUsingSymbol(position, symbol);
    if (sh.result().status != 0) return std::nullopt;
    return SymbolUser{sh.words().R(13), k.Xfer.Get().substr(0, 8)};
}

// The search for a user comes after the question, so a symbol in use is refused only once the
// operator has confirmed. A declined question and a refusal both return 1.
int16_t SymbolDelete(Shell& sh, int16_t symbol, int16_t callerMenu) {
    if (ConfirmPopup(sh, "Are you sure ? ", callerMenu) != kConfirmed) return 1;
    if (auto user = SymbolUsedBy(sh, symbol, 0)) {
        MessagePopup(sh, "Used in " + user->component + " - can't erase", callerMenu);
        return 1;
    }
    sh.kernel().DbSymbols.Delete(symbol);
    return 0;
}

int16_t SymbolUsageText(Shell& sh, int16_t symbol, std::string_view name) {
    TextScreen& screen = sh.context().screen;
    blankCursorRow(screen);
    screen.print("Library symbol: " + std::string(name));
    bool used = false;
    for (int16_t position = 0;;) {
        auto user = SymbolUsedBy(sh, symbol, position);
        if (!user) break;
        // The heading waits for the first component found, so that an unused symbol can get "not
        // used" on the same line.
        if (!used) {
            screen.print(" used in: ");
            screen.newLine();
        }
        used = true;
        std::string cell = user->component;
        // Names have at most 8 characters, so a cell of 10 keeps at least two blanks between
        // neighbours.
        cell.resize(10, ' ');
        screen.print(cell);
        position = user->next;
    }
    if (!used) {
        screen.print(" not used ");
        screen.newLine();
    } else {
        screen.newLine();
        screen.print("Can't be deleted");
        screen.newLine();
    }
    screen.newLine();
    return used ? 1 : 0;
}

void SymbolUsageAll(Shell& sh) {
    KernelClient& k = sh.kernel();
    TextScreen& screen = sh.context().screen;
    reportScreen(sh, "LOCAL SYMBOL LIBRARY USAGE:   ");
    ScreenButtons buttons(sh, ButtonForm::Library);
    for (int16_t position = 0;;) {
        k.DbSymbols.Next(position);
        if (sh.result().status != 0) break;
        position = sh.words().R(13);
        const int16_t symbol = sh.words().R(10);
        SymbolUsageText(sh, symbol, k.Xfer.Get());
        buttons.ContinueCancelButtons();
        if (buttons.PickZone == ScreenButtons::kCancelZone) break;
        blankCursorRow(screen);
    }
    reportEnd(sh);
}

void SymbolUsageOne(Shell& sh, int16_t symbol, std::string_view name) {
    sh.TextModeScreen();
    sh.context().screen.locate(1, 1);
    SymbolUsageText(sh, symbol, name);
    ScreenButtons(sh, ButtonForm::Library).ContinueButtonAtCursorRow();
    reportEnd(sh);
}

void UnreferencedSymbolPurge(Shell& sh) {
    KernelClient& k = sh.kernel();
    TextScreen& screen = sh.context().screen;
    reportScreen(sh, "DELETING UNREFERENCED SYMBOLS .... ");
    for (int16_t position = 0;;) {
        k.DbSymbols.Next(position);
        if (sh.result().status != 0) break;
        position = sh.words().R(13);
        // The scan goes on from R(12) when this symbol is deleted and from R(13) when it is kept.
        // Both are copied now, with the handle and the name, because SymbolUsedBy overwrites the
        // words and Xfer.
        const int16_t resume = sh.words().R(12);
        const int16_t symbol = sh.words().R(10);
        const std::string name = k.Xfer.Get();
        // A special object (the artwork symbol, a net symbol, the shape buffer) is no library
        // symbol, used or not.
        if (symbol < 1) continue;
        if (SymbolUsedBy(sh, symbol, 0)) continue;
        screen.print(name);
        k.DbSymbols.Delete(symbol);
        position = resume;
    }
    screen.newLine();
    ScreenButtons(sh, ButtonForm::Library).ContinueButtonAtCursorRow();
    reportEnd(sh);
}

// Entries keep their number e in both symbols. A failed read is the normal end of either loop; a
// failed add returns false and leaves in the target what was copied so far.
bool SymbolCopyInto(Shell& sh, int16_t source, int16_t target) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    for (int16_t e = 1;; ++e) {
        k.DbSymbols.GetEntry(source, e);
        if (sh.result().status != 0) break;
        k.DbSymbols.AddEntry(target, e, w.R(1), w.R(2), w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7),
                             w.R(8));
        if (sh.result().status != 0) return false;
        // Goes back to the source entry after AddEntry, so that EntryShape works on it and R(6)
        // then holds the shape. The mask 62 = 2 + 4 + 8 + 16 + 32 covers all five layer groups.
        k.DbSymbols.GetEntry(source, e);
        k.DbSymbols.EntryShape(source);
        k.DbSymbols.SetEntryShape(target, e, w.R(6), 62);
    }
    for (int16_t c = 0;;) {
        k.DbSymbols.NextElement(source, c);
        if (sh.result().status != 0) break;
        c = w.R(15);
        // Given only the target, this relies on the element that NextElement has just found.
        k.DbSymbols.CopyElement(target);
        if (sh.result().status != 0) return false;
    }
    return true;
}

}  // namespace aw
