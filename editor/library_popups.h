#pragma once
// The library program's two pop-up boxes over the caller's menu: the YES/NO question of menu 15
// and the message of menu 16, and its message line.
#include <cstdint>
#include <string>
#include <string_view>

namespace aw {

class Shell;

namespace library_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kLists = 1;
inline constexpr int16_t kBrowserOpen = 2;
inline constexpr int16_t kFiles = 3;
inline constexpr int16_t kUsage = 4;
inline constexpr int16_t kListings = 5;
inline constexpr int16_t kPreview = 7;
inline constexpr int16_t kCommands = 8;
inline constexpr int16_t kBrowser = 11;
inline constexpr int16_t kShapeMode = 13;
inline constexpr int16_t kQuestion = 15;
inline constexpr int16_t kMessage = 16;
inline constexpr int16_t kTraceWidths = 25;
inline constexpr int16_t kTextSizes = 33;
inline constexpr int16_t kPrefixSwitch = 90;
}  // namespace library_menu

// 0 (kConfirmed) only on YES, entry 2 of menu 15; 1 (kRefused) on NO, entry 1. Every other pick,
// beside the box or in another menu, is no answer: the question waits on.
int16_t ConfirmPopup(Shell& sh, std::string_view message, int16_t callerMenu);
// The message, ended by any pick.
void MessagePopup(Shell& sh, std::string_view message, int16_t callerMenu);
// A name as the library's messages and listings show it: its first 8 characters, blank-padded.
std::string NameField8(std::string_view name);
// The message line: the text, or cleared by an empty one.
void LibraryMessage(Shell& sh, std::string_view text);

}  // namespace aw
