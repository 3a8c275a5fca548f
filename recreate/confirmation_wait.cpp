/*
 * Holds a graphics command until a pick confirms it or F10 cancels it. ConfirmationWait prepares
 * the screen once, then repeats ConfirmationWaitStep, which tracks the cursor, runs the shared
 * pre-processing and sorts the outcome. The shell's function key code is what tells a cancel from
 * the rest.
 */
#include "recreate/confirmation_wait.h"

namespace aw {

namespace {
constexpr int16_t kCancelKey = 10;
}

WaitStep ConfirmationWaitStep(Shell& shell, CommonEvents& events, int16_t menu, CursorPick& pick,
                              WaitTracking tracking) {
    KernelClient& k = shell.kernel();
    ResultBlock& r = shell.result();
    // Zeroed before tracking, so that a key code left from an earlier step cannot read as a cancel
    // below.
    shell.functionKeyCode() = 0;
    if (tracking.mode == 1)
        k.Cursor.Track(1);
    else
        k.Cursor.Track(tracking.mode, tracking.grid, 0);
    pick = CursorPick{r.menu, r.item, r.x, r.y};
    // The pre-processing leaves the event standing after a view, grid, display or layer pick: that
    // pick was served there and confirms nothing.
    const bool served = CommonEvents::servedMenu(pick.menu);
    events.EventPreprocess(pick);
    if (shell.functionKeyCode() == kCancelKey) return WaitStep::Cancel;
    // The menu is tested as tracked and again as the pre-processing left it: a served menu at
    // either moment keeps the pick from confirming.
    if (served || CommonEvents::servedMenu(pick.menu)) {
        if (r.event == 1) {
            k.Menu.Show(menu, 0);
            k.Gfx.SetDrawState(1, 1);
        }
        return WaitStep::None;
    }
    return r.event == 1 ? WaitStep::Event : WaitStep::None;
}

bool ConfirmationWait(Shell& shell, CommonEvents& events, const WaitForm& form,
                      const std::function<void()>& redraw, const std::function<void()>& before) {
    KernelClient& k = shell.kernel();
    k.Gfx.Refresh();
    shell.MessageText = std::string(form.prompt);
    shell.MessageLine();
    if (before) before();
    k.Gfx.SetDrawState(1, 1);
    if (form.showsMenu) k.Menu.Show(form.menu, 0);
    if (form.resetsView) k.View.Reset11(0, 0);
    CursorPick pick;
    for (;;) {
        const WaitStep step = ConfirmationWaitStep(shell, events, form.menu, pick);
        if (step == WaitStep::Cancel) {
            // The F10 is the wait's: nothing after it sees it.
            shell.functionKeyCode() = 0;
            return false;
        }
        if (step == WaitStep::Event) return true;
        // Also reached after a served pick, which may have changed the view under the highlight.
        if (redraw) redraw();
    }
}

}  // namespace aw
