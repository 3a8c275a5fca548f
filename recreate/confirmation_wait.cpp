#include "recreate/confirmation_wait.h"

#include <string>

namespace aw {

namespace {
constexpr int16_t kCancelKey = 10;
}

WaitStep ConfirmationWaitStep(RecreationFrame& frame, int16_t waitMenu, int16_t trackMode, int16_t grid) {
    Shell& sh = frame.shell();
    KernelClient& k = sh.kernel();
    ResultBlock& r = sh.result();
    sh.functionKeyCode() = 0;
    if (trackMode == 1)
        k.Cursor.Track(1);
    else
        k.Cursor.Track(trackMode, grid, 0);
    CursorPick pick{r.menu, r.item, r.x, r.y};
    // The pre-processing leaves the event standing after a view, grid, display or layer pick: that
    // pick was served there and confirms nothing.
    const bool served = CommonEvents::servedMenu(pick.menu);
    frame.events().EventPreprocess(pick);
    frame.Pick = pick;
    if (sh.functionKeyCode() == kCancelKey) return WaitStep::Cancel;
    if (r.event == 1 && (served || CommonEvents::servedMenu(pick.menu))) {
        // The wait's own menu again: while a served menu is the active one, the pre-processing
        // takes F10 away from the wait.
        k.Menu.Show(waitMenu, 0);
        k.Gfx.SetDrawState(1, 1);
        return WaitStep::None;
    }
    return r.event == 1 ? WaitStep::Event : WaitStep::None;
}

bool ConfirmationWait(RecreationFrame& frame, std::string_view prompt, const std::function<void()>& draw,
                      bool resetOverlay) {
    Shell& sh = frame.shell();
    KernelClient& k = sh.kernel();
    k.Menu.Show(kWaitMenu, 0);
    k.Gfx.Refresh();
    k.Gfx.SetDrawState(1, 1);
    sh.MessageText = std::string(prompt);
    sh.MessageLine();
    if (resetOverlay) k.View.Reset11(0, 0);
    for (;;) {
        const WaitStep step = ConfirmationWaitStep(frame, kWaitMenu);
        if (step == WaitStep::Cancel) return false;
        // The overlay goes with the next event: nothing is drawn for the confirmation itself.
        if (step == WaitStep::Event) return true;
        draw();
    }
}

}  // namespace aw
