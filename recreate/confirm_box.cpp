/*
 * Runs small operator dialogues on top of the kernel's cursor tracking: question and message
 * boxes, a blinking component display, a component search by name and a distance read-out. The
 * boxes and the component display hold control in their own loop, calling Track and reading the
 * shell's shared result until a fitting event arrives. The read-out instead is called once per
 * cursor pick and keeps its reference between calls. Texts for the kernel go into the transfer
 * buffer first, and the next call that takes a text uses it.
 */
#include "recreate/confirm_box.h"

namespace aw {

// Prepares a box without waiting. The second text is put once and then serves the prompt and both
// entry texts, so no other Put may come between those calls.
void ConfirmBox::open(int16_t box, std::string_view message, int16_t callerMenu,
                      std::optional<std::string_view> secondText, int16_t textEntry) {
    KernelClient& k = sh_.kernel();
    k.Xfer.Put(message);
    k.Gfx.Message(9);
    // Nothing of the box stays selected from its last use: a pick in the drawing area reports entry 0.
    int16_t current = readMenuEntry(sh_, box, 0).current;
    k.Menu.SetEntryState(box, current, 0);
    k.Menu.Show(box, 0);
    k.Menu.SetEntryLink(box, 0, 0, callerMenu, 0);
    k.Gfx.Refresh();
    if (secondText) {
        k.Xfer.Put(*secondText);
        k.Prompt.Show();
        k.Menu.SetEntryText(box, textEntry);
        k.Menu.SetEntryText(box, 0);
    }
}

// Covers the same two entries that open writes, so textEntry must be the number given to open.
void ConfirmBox::clearTexts(int16_t box, int16_t textEntry) {
    KernelClient& k = sh_.kernel();
    k.Xfer.Put("");
    k.Menu.SetEntryText(box, textEntry);
    k.Menu.SetEntryText(box, 0);
}

// Waits until entry 1 or 2 of this box is picked; picks elsewhere and other events are ignored.
// Entry 2 confirms and entry 1 refuses.
int16_t ConfirmBox::Ask(std::string_view message, int16_t callerMenu,
                        std::optional<std::string_view> secondText) {
    KernelClient& k = sh_.kernel();
    const int16_t box = menus_.question;
    open(box, message, callerMenu, secondText, 2);
    // A reference, not a copy, so each pass of the loop sees what the latest Track reported.
    const ResultBlock& r = sh_.result();
    int16_t answer = kRefused;
    for (;;) {
        k.Cursor.Track(1);
        if (r.event != 1 || r.menu != box) continue;
        if (r.item == 2 || r.item == 1) {
            answer = r.item == 2 ? kConfirmed : kRefused;
            break;
        }
    }
    k.Menu.Show(callerMenu, 1);
    sh_.MessageLineClear();
    clearTexts(box, 2);
    // Set last, after the menu and message calls, so that their own status cannot replace the
    // answer for callers that read it from the result.
    sh_.result().status = answer;
    return answer;
}

void ConfirmBox::Tell(std::string_view message, int16_t callerMenu,
                      std::optional<std::string_view> secondText) {
    KernelClient& k = sh_.kernel();
    // A message menu of 0 means there is none, and the question box is used in its place.
    const int16_t box = menus_.message != 0 ? menus_.message : menus_.question;
    open(box, message, callerMenu, secondText, 1);
    do {
        // Tracks before testing, so an event 1 left from the command that led here does not end
        // the message. Any later one does, wherever it falls.
        k.Cursor.Track(1);
    } while (sh_.result().event != 1);
    clearTexts(box, 1);
    sh_.MessageLineClear();
    k.Menu.Show(callerMenu, 1);
}

void ComponentInfo(Shell& shell, Picking& picking, int16_t x, int16_t y) {
    KernelClient& k = shell.kernel();
    auto clearPrompt = [&] {
        shell.MessageText.clear();
        shell.PromptText();
    };
    if (picking.PickComponentPad(x, y) != 0) return clearPrompt();
    // Refers to the picking's own record, so no other pick may run before the final redraw.
    const PickedComponent& c = picking.Component;
    shell.MessageText = "COMPONENT: " + c.name + " prm: " + c.string1;
    shell.PromptText();
    shell.MessageText = "DEVICE: " + c.deviceName + " SYMBOL: " + c.symbolName;
    shell.MessageLine();
    k.Gfx.SetDrawState(0, 0);
    k.DbComponents.DrawHighlight(c.handle);
    k.Gfx.Refresh();
    k.Gfx.SetDrawState(1, 1);
    // Drawn into the overlay after every event, so the component blinks while the operator looks.
    do {
        k.Cursor.Track();
        k.DbComponents.DrawHighlight(c.handle);
    } while (shell.result().event != 1);
    // Back to the normal drawing state, so the last highlight leaves the component visible
    // whichever phase the blinking stopped in.
    k.Gfx.SetDrawState(0, 1);
    k.DbComponents.DrawHighlight(c.handle);
    clearPrompt();
}

std::optional<BoardPosition> FindComponentByName(Shell& shell) {
    KernelClient& k = shell.kernel();
    const auto asked = shell.AskLine("COMP NAME -");
    // A comma at either end of the line names no component either.
    if (!asked || shell.result().menu == 0) {
        shell.MessageText = "CANCELED";
        shell.MessageLine();
        return std::nullopt;
    }
    const std::string& typed = *asked;
    auto undefined = [&] {
        std::string shown = typed;
        // Fits the name to exactly four characters: "R1" gets two spaces, while "IC123" is shown
        // as "IC12". The search itself uses the full typed text.
        shown.resize(4, ' ');
        shell.MessageText = shown + " UNDF.";
        shell.MessageLine();
        return std::nullopt;
    };
    k.Xfer.Put(typed);
    k.DbComponents.FindByName();
    if (shell.result().status != 0) return undefined();
    k.DbComponents.GetData(shell.words().R(10));
    if (shell.result().status != 0) return undefined();
    // The position is taken from the registers before the message line is cleared, since that call
    // may use them.
    BoardPosition at{shell.words().R(1), shell.words().R(2)};
    shell.MessageLineClear();
    return at;
}

// Takes mils: 500 gives 0.5 inch and 12.7 mm, each formatted to three decimals.
std::string MeasureFromReference::readout(float dx, float dy) {
    auto inches = [](float mils) { return FixedDecimalFormatter(mils / 1000.0f, 3); };
    auto millimetres = [](float mils) { return FixedDecimalFormatter(mils / 1000.0f * 25.4f, 3); };
    return "dX=" + inches(dx) + "\"/" + millimetres(dx) + "mm dY=" + inches(dy) + "\"/" + millimetres(dy) +
           "mm";
}

void MeasureFromReference::show(float dx, float dy) {
    sh_.MessageText = readout(dx, dy);
    sh_.MessageLine();
    lastDx_ = dx;
    lastDy_ = dy;
}

void MeasureFromReference::markReference() {
    KernelClient& k = sh_.kernel();
    k.View.Reset11(0, 0);
    k.Gfx.DrawMark(reference_.x, reference_.y, 1);
}

// Key 1 sets a new reference at the pick and switches measuring on; key 2 toggles measuring and
// keeps the old reference. Each zeroes the key code, so one press is not handled again at the next
// pick.
void MeasureFromReference::operator()(const CursorPick& pick) {
    KernelClient& k = sh_.kernel();
    int16_t& key = sh_.functionKeyCode();
    if (key == 1) {
        on_ = true;
        reference_ = {pick.x, pick.y};
        key = 0;
        k.View.Mode42(0);
        show(0, 0);
        return markReference();
    }
    if (key == 2) {
        on_ = !on_;
        sh_.MessageLineClear();
        key = 0;
        k.View.Mode42(0);
        // The message line is empty now: the next read-out is shown whatever it says.
        lastDx_.reset();
        lastDy_.reset();
        return;
    }
    if (!on_) return;
    const float dx = static_cast<float>(pick.x) - static_cast<float>(reference_.x);
    const float dy = static_cast<float>(pick.y) - static_cast<float>(reference_.y);
    // An empty optional differs from every number, so the first read-out after a reset is shown.
    // An unchanged distance skips the text, but the mark is still drawn.
    if (dx != lastDx_ || dy != lastDy_) show(dx, dy);
    markReference();
}

}  // namespace aw
