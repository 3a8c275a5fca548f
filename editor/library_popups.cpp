/*
 * Puts the library program's questions and messages on the screen, both popups through a
 * ConfirmBox with the same pair of menus.
 */
#include "editor/library_popups.h"

#include <algorithm>

#include "recreate/confirm_box.h"
#include "shell/shell.h"

namespace aw {

namespace {
constexpr ConfirmBoxMenus kPopupMenus{.question = library_menu::kQuestion, .message = library_menu::kMessage};
}

int16_t ConfirmPopup(Shell& sh, std::string_view message, int16_t callerMenu) {
    return ConfirmBox(sh, kPopupMenus).Ask(message, callerMenu);
}

void MessagePopup(Shell& sh, std::string_view message, int16_t callerMenu) {
    ConfirmBox(sh, kPopupMenus).Tell(message, callerMenu);
}

// "AB" gets six blanks, "RESISTOR12" is cut to "RESISTOR"; the result is eight characters for an
// empty name too.
std::string NameField8(std::string_view name) {
    std::string field(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    field.resize(8, ' ');
    return field;
}

void LibraryMessage(Shell& sh, std::string_view text) {
    sh.MessageText = std::string(text);
    sh.MessageLine();
}

}  // namespace aw
