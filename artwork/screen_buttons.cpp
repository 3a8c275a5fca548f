/*
 * Draws short texts that double as mouse zones and waits on the kernel for the operator. Callers
 * set the public Zone, Row and Column; ButtonShow uses them and then steps Row and Zone on. The
 * continue and cancel methods build on it, clearing old zones first so that only their own buttons
 * can be picked.
 */
#include "artwork/screen_buttons.h"

#include <string>

#include "shell/shell.h"

namespace aw {

void ScreenButtons::ButtonShow(std::string_view text) {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    screen.setColour(14, 1);
    screen.locate(Row, Column);
    const int16_t column = Column;
    const int16_t row = Row;
    // The zone is as wide as the text and has to be defined before Zone and Row are stepped on for
    // the next button.
    k.Zone.Define(Zone, static_cast<int16_t>(text.size()), column, row, column, row);
    k.Zone.SetCurrent(Zone);
    Row = static_cast<int16_t>(Row + RowStep);
    Zone = static_cast<int16_t>(Zone + ZoneStep);
    screen.print(text);
    screen.setColour(10, 1);
}

void ScreenButtons::ZoneListClear() {
    sh_.kernel().Zone.Define(0, 208);
}

void ScreenButtons::blankRow(int row) {
    TextScreen& screen = sh_.context().screen;
    screen.locate(row, 1);
    screen.print(std::string(79, ' '));
}

void ScreenButtons::waitForEvent() {
    // Whatever the kernel reports ends the wait, not only a pick of the button.
    do {
        sh_.kernel().Input.Poll(1);
    } while (sh_.result().event == 0);
}

void ScreenButtons::ContinueButton() {
    TextScreen& screen = sh_.context().screen;
    if (form_ == ButtonForm::Library) blankRow(ContinueRow);
    screen.setColour(14, 1);
    Column = ContinueColumn;
    Row = ContinueRow;
    Zone = kContinueZone;
    ZoneListClear();
    ButtonShow("Continue....");
    if (form_ == ButtonForm::Library) sh_.kernel().Zone.SetCurrent(kContinueZone);
    waitForEvent();
    screen.setColour(10, 1);
}

void ScreenButtons::ContinueButtonAtCursorRow() {
    ContinueColumn = 2;
    // Taken before ContinueButton moves the cursor; the position stays set for later calls.
    ContinueRow = static_cast<int16_t>(sh_.context().screen.row());
    ContinueButton();
}

void ScreenButtons::ZonePickWait() {
    waitForEvent();
    const ResultBlock& r = sh_.result();
    // Copied out because the next poll fills the result block anew.
    PickZone = r.item;
    PickX = r.x;
    PickY = r.y;
    PickMenu = r.menu;
    PickValue = r.value;
    sh_.context().speaker.sound(50, 1);
}

void ScreenButtons::ContinueCancelButtons() {
    const auto row = static_cast<int16_t>(sh_.context().screen.row());
    ZoneListClear();
    blankRow(row);
    Zone = kContinueZone;
    Column = 2;
    Row = row;
    ButtonShow("Continue....");
    Zone = kCancelZone;
    Column = 30;
    Row = row;
    ButtonShow("Cancel");
    // Showing Cancel made its zone current, so Continue is put back as the current one.
    sh_.kernel().Zone.SetCurrent(kContinueZone);
    ZonePickWait();
}

}  // namespace aw
