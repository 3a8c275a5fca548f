/*
 * Serves the menus shared by several programs: view, grid, display switches, toggles and layers.
 * Control enters at EventPreprocess, which handles zoom keys, the measuring read-out and function
 * key 3 before it looks at menus. A pick of a toggle is first rewritten into a pick of its target
 * menu, so the tests further down can serve it like a direct pick. The handlers share the kernel's
 * ResultBlock, so an answer needed later is copied before the next kernel call can replace it.
 */
#include "view/grid_switches.h"

#include <cmath>

#include "kernel/parameter_map.h"
#include "platform/basic_number.h"

namespace aw {

void RedrawView(KernelClient& k) {
    k.Gfx.ClearView();
    k.Gfx.SetDrawState(0, 1);
    k.Gfx.Message(0);
    k.Param.Set(param_byte::kViewResetPending, 0);
}

// Dividing by a float keeps the fraction: 25 mils gives 0.025, where integer division would give
// 0.
std::string gridCaption(int mils) {
    return "Gr:" + FixedDecimalFormatter(static_cast<float>(mils) / 1000.0f, 3);
}

GridControl::GridControl(Shell& shell, GridSettings settings)
    : sh_(shell), k_(shell.kernel()), settings_(settings) {}

int16_t GridControl::entryOfGrid(int16_t k) {
    int16_t flag = settings_.editorForm ? EditorNumberingFlag : k_.Param.Get(param_byte::kSelectionWord20);
    // The flag must be 0 or 1, because the XOR swaps just these two. Grid 1 is shown by entry 4
    // when the flag is 1 and by entry 13 when it is 0.
    return static_cast<int16_t>(k + 3 + 9 * (flag ^ 1));
}

void GridControl::Handle(int16_t entry) {
    if (entry == kTypedValueEntry)
        typedValue();
    else
        selectGrid(entry);
}

void GridControl::typedValue() {
    if (settings_.editorForm) pickClick(sh_);
    const auto typed = sh_.AskLine(settings_.editorForm ? "Grid value (.001 - 1.000 inch ) - "
                                                        : "Grid value (.001 - 1.000 inch )- ");
    if (!typed) {
        if (settings_.editorForm) {
            sh_.MessageLineClear();
        } else {
            sh_.MessageText = "CANCELED";
            sh_.MessageLine();
        }
        return;
    }
    // Starting from 0 means that an input from which no number is stored is refused by the range
    // test below.
    double inches = 0;
    parseBasicNumber(*typed, inches);
    // A size above one inch is cut to one inch whatever its sign, so 2.5 and -3 both become 1000
    // mils. A value such as -0.5 passes unchanged and is refused below.
    if (std::fabs(inches) > 1) {
        warningBeep(sh_);
        inches = 1;
    }
    int mils = nearestInteger(inches * 1000);
    sh_.MessageLineClear();
    // The accepted range is 1 to 1000 mils after rounding; 0.0004 inch rounds to 0 and leaves the
    // grid as it was.
    if (mils <= 0 || mils > 1000) {
        sh_.context().speaker.sound(1000, 1);
        return;
    }
    // Asking for grid 0 answers with the selected grid in item. It is copied because the following
    // calls use the same result block.
    k_.Grid.Get(0);
    int16_t selected = sh_.result().item;
    k_.Grid.Set(selected, mils);
    int16_t e = entryOfGrid(selected);
    int16_t text = readMenuEntry(sh_, settings_.gridMenu, e).text;
    // An entry without a text of its own must not overwrite the general text 0.
    if (text == 0 || !settings_.writesCaptions) return;
    k_.Xfer.Put(gridCaption(mils));
    k_.Text.Put(text);
    k_.Menu.RedrawEntry(settings_.gridMenu, e);
}

// Grid.Set with 0 as its first argument selects a grid, whereas typedValue passes a grid number to
// change that grid's size.
void GridControl::selectGrid(int16_t entry) {
    int16_t grid = readMenuEntry(sh_, settings_.gridMenu, entry).value;
    k_.Grid.Get(grid);
    // A value that names no grid leaves the selection alone (Item would still hold the pick's entry).
    if (sh_.result().status == 0) k_.Grid.Set(0, sh_.result().item);
    pickClick(sh_);
    if (!settings_.editorForm) k_.Menu.Show(0, 1);
}

void GridControl::GridCaptions() {
    if (settings_.writesCaptions) {
        for (int16_t e = kFirstCaptionEntry; e <= kLastCaptionEntry; ++e) {
            MenuEntryInfo info = readMenuEntry(sh_, settings_.gridMenu, e);
            // Value 0 has to be skipped, since Grid.Get(0) would answer with the selected grid and
            // caption this entry with the wrong size.
            if (info.value == 0 || info.text == 0) continue;
            k_.Grid.Get(info.value);
            if (sh_.result().status != 0) continue;
            k_.Xfer.Put(gridCaption(sh_.result().x));
            k_.Text.Put(info.text);
        }
    }
    // The loop has replaced the result block, so the selected grid is asked for again before its
    // entry is marked.
    k_.Grid.Get(0);
    k_.Menu.Select(settings_.gridMenu, entryOfGrid(sh_.result().item));
}

void DisplaySwitches(KernelClient& k, int16_t menu, int16_t entry) {
    const int on = entry == 11 ? 1 : 0;
    if (menu == common_menus::kDisplayOption) {
        k.Param.Set(param_byte::kDisplayOption24, on);
        RedrawView(k);
        return;
    }
    k.Param.Set(param_byte::kNetDisplay, on);
    int16_t style = k.Param.Get(param_byte::kNetDisplayParam);
    // The same drawing in the background colour takes the nets away again.
    k.Gfx.SetDrawState(0, on);
    k.DbNets.DrawAll(style);
}

void MenuToggle(Shell& shell, CursorPick& pick) {
    KernelClient& k = shell.kernel();
    int16_t target = readMenuEntry(shell, common_menus::kToggles, pick.entry).value;
    int16_t current = readMenuEntry(shell, target, 0).current;
    // An odd current entry means 11, so 11 turns into 10 and 10 into 11. A menu with nothing
    // selected (0) goes to 11.
    int16_t next = (current % 2 != 0) ? 10 : 11;
    k.Menu.Select(target, next);
    // This needs the entry of the toggle menu, so it must run before the pick is rewritten below.
    k.Menu.RedrawEntry(common_menus::kToggles, pick.entry - 1);
    pick.menu = target;
    pick.entry = next;
}

void LayerDisplayToggle(Shell& shell, int16_t entry) {
    KernelClient& k = shell.kernel();
    int16_t layer = readMenuEntry(shell, common_menus::kLayers, entry).value;
    k.Layer.GetVisible(layer);
    // Only the sixteen layers 0..15 have a display state.
    if (shell.result().status != 0) return;
    k.Layer.SetVisible(layer, shell.result().x ^ 1);
}

CommonEvents::CommonEvents(Shell& shell, ViewControl& view, GridControl& grid, bool netDisplay)
    : sh_(shell), k_(shell.kernel()), view_(view), grid_(grid), netDisplay_(netDisplay) {}

void CommonEvents::closingStep() {
    k_.Gfx.SetDrawState(1, 1);
    k_.Gfx.Refresh();
    // RubberBandBox takes a function key still set after the pre-processing as a cancel, so a
    // served event must clear it.
    sh_.functionKeyCode() = 0;
}

void CommonEvents::EventPreprocess(CursorPick& pick) {
    using namespace common_menus;
    ResultBlock& r = sh_.result();
    view_.AltKeyZoom(pick);
    if (measure) measure(pick);
    if (sh_.functionKeyCode() == 3) {
        view_.Redraw();
        sh_.functionKeyCode() = 0;
        return closingStep();
    }
    if (r.event != 0) {
        pickClick(sh_);
        sh_.MessageLineClear();
        // Must precede the menu tests: a toggle aimed at the display option menu then matches the
        // two-state test in this same call.
        if (pick.menu == kToggles && pick.entry != 0) MenuToggle(sh_, pick);
        if (pick.menu == kView) {
            view_.Handle(pick);
            return closingStep();
        }
        if (pick.menu == kGrid) {
            grid_.Handle(pick.entry);
            return closingStep();
        }
        const bool twoState = pick.entry == 10 || pick.entry == 11;
        if (twoState && (pick.menu == kDisplayOption || (pick.menu == kNetDisplay && netDisplay_))) {
            DisplaySwitches(k_, pick.menu, pick.entry);
            k_.Menu.Show(0, 1);
            return closingStep();
        }
        if (pick.menu == kLayers) {
            LayerDisplayToggle(sh_, pick.entry);
            return closingStep();
        }
    }
    // Reached by served menus for which no branch returned, such as 52, 56 or the net display menu
    // when netDisplay_ is false. Clearing the event keeps the caller from taking them as picks of
    // its own.
    if (servedMenu(pick.menu)) {
        sh_.functionKeyCode() = 0;
        r.event = 0;
    }
}

}  // namespace aw
