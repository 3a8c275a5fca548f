#pragma once
// What the recreation and cleanup programs run around their own commands: the full redraw, the grid
// menu, the display switches, the menu toggles, the layer display toggles and, binding them
// together, the common pre-processing of every cursor event.
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/shell.h"
#include "view/view_control.h"

namespace aw {

// Menus that the pre-processing serves in the recreation and cleanup programs.
namespace common_menus {
inline constexpr int16_t kView = 50;
inline constexpr int16_t kGrid = 51;
inline constexpr int16_t kQuiet1 = 52;
inline constexpr int16_t kToggles = 53;
inline constexpr int16_t kDisplayOption = 54;
inline constexpr int16_t kNetDisplay = 55;
inline constexpr int16_t kQuiet2 = 56;
inline constexpr int16_t kLayers = 100;
}  // namespace common_menus

// Clears the drawing area and has the kernel draw the view anew.
void RedrawView(KernelClient& k);

// "Gr:" and the grid value in inches with three decimals.
std::string gridCaption(int mils);

struct GridSettings {
    int16_t gridMenu = common_menus::kGrid;
    bool editorForm = false;     // the editors' copy: no menu redraw, their prompt, no "CANCELED"
    bool writesCaptions = true;  // the block program leaves the captions as they are
};

class GridControl final {
public:
    static constexpr int16_t kTypedValueEntry = 11;
    static constexpr int16_t kFirstCaptionEntry = 13;
    static constexpr int16_t kLastCaptionEntry = 16;

    explicit GridControl(Shell& shell, GridSettings settings = {});

    GridSettings& settings() { return settings_; }
    // The editors' own grid-numbering flag, used where the other programs read kSelectionWord20.
    int16_t EditorNumberingFlag = 0;

    // A pick of the grid menu: entry 11 asks for a value of the selected grid, the others select
    // the grid their value names.
    void Handle(int16_t entry);
    // The captions of the grid entries and the check mark on the selected grid.
    void GridCaptions();
    // The grid-menu entry that shows grid k.
    int16_t entryOfGrid(int16_t k);

private:
    void typedValue();
    void selectGrid(int16_t entry);

    Shell& sh_;
    KernelClient& k_;
    GridSettings settings_;
};

// Picks of the display menus (54, 10/11) and (55, 10/11).
void DisplaySwitches(KernelClient& k, int16_t menu, int16_t entry);
// A pick of menu 53: flips the target menu's two-state switch and becomes a pick of it.
void MenuToggle(Shell& shell, CursorPick& pick);
// A pick of menu 100: the layer named by the entry's value is shown or hidden.
void LayerDisplayToggle(Shell& shell, int16_t entry);

// The common pre-processing of the recreation and cleanup programs, run after every cursor event.
class CommonEvents final {
public:
    // `netDisplay`: the program serves the net display switch (the trace and cleanup programs).
    CommonEvents(Shell& shell, ViewControl& view, GridControl& grid, bool netDisplay);

    // The measuring read-out, run on every event before the menus are looked at.
    std::function<void(const CursorPick&)> measure;

    // May rewrite the pick (toggles, view control), consume it (ResultBlock.Event 0) and clear
    // FunctionKeyCode.
    void EventPreprocess(CursorPick& pick);

    static bool servedMenu(int16_t menu) {
        return (menu >= common_menus::kView && menu <= common_menus::kQuiet2) ||
               menu == common_menus::kLayers;
    }

private:
    void closingStep();

    Shell& sh_;
    KernelClient& k_;
    ViewControl& view_;
    GridControl& grid_;
    bool netDisplay_;
};

}  // namespace aw
