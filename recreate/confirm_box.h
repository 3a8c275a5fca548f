#pragma once
// Interactive services of the graphics programs: the confirmation box (a question, or a message
// that waits for any pick), the information on the component under the cursor, centring the view on
// a component found by name, and the distance read-out from a reference point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/shell.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {

struct ConfirmBoxMenus {
    int16_t question = 4;
    int16_t message = 5;  // 0: the program has no message box
};

inline constexpr int16_t kConfirmed = 0;
inline constexpr int16_t kRefused = 1;

class ConfirmBox final {
public:
    explicit ConfirmBox(Shell& shell, ConfirmBoxMenus menus = {}) : sh_(shell), menus_(menus) {}

    // Shows the message and the question box over the caller's menu and waits for entry 2 (the
    // answer is kConfirmed) or entry 1 (kRefused); picks elsewhere are not an answer. The second
    // text, when given, becomes the confirming entry's text and the heading. The answer is also left
    // in ResultBlock.Status.
    int16_t Ask(std::string_view message, int16_t callerMenu,
                std::optional<std::string_view> secondText = {});
    // The message box: the same, with the second text on entry 1, ended by any pick.
    void Tell(std::string_view message, int16_t callerMenu, std::optional<std::string_view> secondText = {});

private:
    void open(int16_t box, std::string_view message, int16_t callerMenu,
              std::optional<std::string_view> secondText, int16_t textEntry);
    void clearTexts(int16_t box, int16_t textEntry);

    Shell& sh_;
    ConfirmBoxMenus menus_;
};

// Names the component under the cursor and lets it blink until the next pick.
void ComponentInfo(Shell& shell, Picking& picking, int16_t x, int16_t y);

// Asks for a component name; gives the component's position, or nothing after "CANCELED" or
// "... UNDF.". The message line is cleared when the component is found.
std::optional<BoardPosition> FindComponentByName(Shell& shell);

// The live distance read-out from the reference point that F1 sets; F2 switches it off and on.
class MeasureFromReference final {
public:
    explicit MeasureFromReference(Shell& shell) : sh_(shell) {}

    // Run on every return of the cursor tracking, with the position of the last event.
    void operator()(const CursorPick& pick);

    bool on() const { return on_; }
    BoardPosition reference() const { return reference_; }
    // The read-out text for the two distances in mils.
    static std::string readout(float dx, float dy);

private:
    void show(float dx, float dy);
    void markReference();

    Shell& sh_;
    bool on_ = false;
    BoardPosition reference_;
    std::optional<float> lastDx_;
    std::optional<float> lastDy_;
};

}  // namespace aw
