#pragma once
// Keys as the keyboard BIOS gives them: a character code, or 0 and a scan code for an extended key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aw {

struct Key {
    uint8_t code = 0;  // character code; 0 for an extended key
    uint8_t scan = 0;  // scan code of an extended key

    static constexpr Key character(uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(uint8_t s) { return Key{0, s}; }
    constexpr bool isExtended() const { return code == 0; }
    // 1..10 for F1..F10, else 0.
    constexpr int functionKey() const {
        if (!isExtended()) return 0;
        if (scan >= 0x3B && scan <= 0x44) return scan - 0x3A;
        return 0;
    }
    constexpr bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr Key kEnter = Key::character(13);
inline constexpr Key kBackspace = Key::character(8);
inline constexpr Key kEscape = Key::character(27);
inline constexpr Key kTab = Key::character(9);
inline constexpr Key kUp = Key::extended(0x48);
inline constexpr Key kDown = Key::extended(0x50);
inline constexpr Key kLeft = Key::extended(0x4B);
inline constexpr Key kRight = Key::extended(0x4D);
inline constexpr Key kHome = Key::extended(0x47);
inline constexpr Key kEnd = Key::extended(0x4F);
inline constexpr Key kPageUp = Key::extended(0x49);
inline constexpr Key kPageDown = Key::extended(0x51);
inline constexpr Key kInsert = Key::extended(0x52);
inline constexpr Key kDelete = Key::extended(0x53);
constexpr Key function(int n) { return Key::extended(static_cast<uint8_t>(0x3A + n)); }
}  // namespace keys

// The scan code of Alt with a letter or digit, as the keyboard gives it (Alt-U 0x16, Alt-1 0x78), 0 if none.
uint8_t altScanCode(char c);
// The letter or digit of an Alt scan code, 0 if none.
char altCharacter(uint8_t scan);

// Key names of the scripts and the window: "ENTER", "F1".."F10", "ALT-U", "UP", "BACKSPACE", "ESC",
// "SPACE", a single character, or "#NNN" for a character code. Upper or lower case.
std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key key);

}  // namespace aw
