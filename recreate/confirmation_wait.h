#pragma once
// The wait of a graphics command for the pick button or F10 while what it is about to change is
// shown highlighted. The common pre-processing serves view, grid, display and layer picks during
// the wait; such a pick confirms nothing, and the wait's menu is shown again so that F10 reaches
// the wait (the pre-processing takes it away while one of its own menus is the active one).
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/shell.h"
#include "view/grid_switches.h"

namespace aw {

enum class WaitStep { None, Cancel, Event };

// How the cursor is tracked during a step: mode 1, or mode 3 on the grid (a drag).
struct WaitTracking {
    int16_t mode = 1;
    int16_t grid = 0;
};

// One step: the cursor tracked, the event pre-processed and left in `pick`. `menu` is the menu the
// wait shows (after a served pick it is shown again).
WaitStep ConfirmationWaitStep(Shell& shell, CommonEvents& events, int16_t menu, CursorPick& pick,
                              WaitTracking tracking = {});

struct WaitForm {
    std::string_view prompt;
    int16_t menu = 9;         // shown during the wait
    bool showsMenu = true;    // false: the menu stays as it is (it is still shown after served picks)
    bool resetsView = false;  // the box waits start from View.Reset11 (0, 0)
};

// The whole wait: refresh, prompt, highlight state, then steps until F10 (false) or another event
// (true); `before` runs once before the first step, `redraw` after every step that is no event.
bool ConfirmationWait(Shell& shell, CommonEvents& events, const WaitForm& form,
                      const std::function<void()>& redraw, const std::function<void()>& before = {});

}  // namespace aw
