// The symbol browser of AWSYMLIB, the usage reports and the purge.
#include "editor/awsymlib.h"
#include "editor/library_popups.h"
#include "editor/library_symbols.h"
#include "editor/symbol_pad_list.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "view/view_control.h"

namespace aw {

namespace m = library_menu;

namespace {
// browseFromFirst, browseByName and the browser loop share this text, the last when a delete has
// emptied the library while it was being browsed.
constexpr std::string_view kEmpty = "Local library empty";
constexpr std::string_view kUndefined = "Symbol undefined";
}  // namespace

// Builds the symbol table afresh before opening, because browser() takes its handles from table_
// and not from the library itself. Positions count from 1, so the first symbol is index 1.
AwSymlib::Next AwSymlib::browseFromFirst() {
    table_ = SymbolTableBuild(sh_);
    if (table_.empty()) {
        return mainMenuWith(kEmpty);
    }
    return browserOpen(1);
}

// The name is asked padded to eight characters and looked up in the fresh table, giving a position
// and not a handle. An empty library is reported before the operator is asked for a name.
AwSymlib::Next AwSymlib::browseByName() {
    table_ = SymbolTableBuild(sh_);
    if (table_.empty()) {
        return mainMenuWith(kEmpty);
    }
    const std::optional<std::string> name = askName("Symbol name ? -", true);
    if (!name) return Next::Wait;
    const std::optional<int> index = SymbolTableFind(sh_, table_, *name);
    if (!index) {
        return mainMenuWith(kUndefined);
    }
    return browserOpen(*index);
}

// browseFlag_ set to 1 here outlasts the browser screen: editConfirmation reads it to come back to
// the browser after a refusal, and editorDefaults passes it on as kLibraryCallFlag.
AwSymlib::Next AwSymlib::browserOpen(int index) {
    index_ = index;
    browseFlag_ = 1;
    browserScreen();
    return Next::Browser;
}

// Sets up menu, layers and view as a whole, so it can be run again after a usage report, pad list
// or pad panel has used the screen.
void AwSymlib::browserScreen() {
    k_.Menu.Select(m::kBrowser, 14);
    k_.Menu.Show(m::kBrowser, 0);
    for (int16_t layer = 0; layer < kLayerCount; ++layer) k_.Layer.SetVisible(layer, 1);
    k_.Param.Set(param_byte::kDisplayOption24, 1);
    k_.Gfx.ClearView();
}

// Each pass shows the symbol at index_, waits for a pick and acts on it. Cases only move index_ or
// rebuild table_; range, handle and name are worked out again at the top.
AwSymlib::Next AwSymlib::browser() {
    const ResultBlock& r = sh_.result();
    for (;;) {
        const int n = static_cast<int>(table_.size());
        if (n == 0) {
            return mainMenuWith(kEmpty);
        }
        // Wraps at both ends: with 5 symbols, stepping back from 1 gives 0 and shows 5, stepping
        // on from 5 gives 6 and shows 1. Deleting the last symbol while it is shown wraps to 1 the
        // same way.
        if (index_ < 1) index_ = n;
        if (index_ > n) index_ = 1;
        current_ = table_[static_cast<std::size_t>(index_ - 1)];
        k_.DbSymbols.Info(current_);
        if (sh_.result().status != 0) {
            return mainMenuWith(kUndefined);
        }
        // The flag word and the name are results of the Info call above, so they are taken before
        // SymbolShow makes its own calls.
        const std::string mark = (sh_.words().R(6) & 1) ? "*" : " ";
        currentName_ = k_.Xfer.Get().substr(0, 8);
        SymbolShow(sh_, current_);
        message("Symbol (" + basicIntegerText(index_) + " of" + basicIntegerText(n) + "): " + mark +
                currentName_);

        // Clears the previous pick, which would otherwise still be in the result block that r
        // refers to when the wait below tests it.
        sh_.result().item = 0;
        sh_.result().event = 0;
        k_.Gfx.Refresh();
        k_.Gfx.SetDrawState(1, 1);
        do k_.Cursor.Track(1);
        while (!(r.event == 1 && r.menu == m::kBrowser && r.item != 0));
        sh_.context().speaker.sound(50, 1);
        switch (r.item) {
            case 1:
                if (exitMode_ == 0) return Next::MainMenu;
                return leaveToReturnProgram();
            case 10:
                SymbolUsageOne(sh_, current_, currentName_);
                browserScreen();
                break;
            case 11:
                SymbolPadList(sh_, current_, currentName_);
                sh_.GraphicsModeScreen();
                browserScreen();
                break;
            case 13:
                --index_;
                break;
            case 14:
                ++index_;
                break;
            case 8:
            case 7: {
                // Entry 8 edits with coordinate unit 0, entry 7 with 1. A refused edit returns
                // Next::Browser and the loop goes on with the same symbol.
                const Next next = browserEdit(r.item == 8 ? 0 : 1);
                if (next != Next::Browser) return next;
                break;
            }
            case 6:
            case 5:
                padPanel(current_, r.item == 5);
                browserScreen();
                break;
            case 4:
                SymbolDelete(sh_, current_, m::kBrowser);
                // The deleted handle must not stay in the table. index_ is kept, so the next pass
                // shows whatever symbol now has that position.
                table_ = SymbolTableBuild(sh_);
                break;
            default:
                break;
        }
    }
}

// Passes false for `created`, so refusing the edit leaves this symbol in the library.
AwSymlib::Next AwSymlib::browserEdit(int16_t coordinateUnit) {
    k_.DbSymbols.SetFlags(current_, 1, 1);
    return editConfirmation("existing ", coordinateUnit, false);
}

AwSymlib::Next AwSymlib::usageOne() {
    const std::optional<std::string> typed = sh_.AskLine("Symbol name ? - ");
    if (!typed) return Next::Wait;
    k_.DbSymbols.FindByName(*typed);
    if (sh_.result().status != 0) {
        return mainMenuWith(kUndefined);
    }
    // The handle is copied out of the result words before symbolName and the report make further
    // calls.
    const int16_t symbol = sh_.words().R(10);
    std::string name;
    symbolName(symbol, name);
    SymbolUsageOne(sh_, symbol, name);
    return Next::Wait;
}

AwSymlib::Next AwSymlib::usageAll() {
    SymbolUsageAll(sh_);
    return Next::Wait;
}

AwSymlib::Next AwSymlib::purge() {
    UnreferencedSymbolPurge(sh_);
    return Next::Wait;
}

}  // namespace aw
