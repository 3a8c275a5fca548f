/*
 * Translates keys to names and back, and Alt scan codes to letters or digits and back, by lookup
 * in shared constant tables and some arithmetic on ranges. keyFromName() tries a single character,
 * the named keys, the function keys, the Alt keys and the numeric form in that order, and
 * keyName() picks the form to write.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <charconv>

namespace aw {

namespace {
// The position of a letter here is its index in kLetterScans, so the two must keep the same order
// and length.
constexpr std::string_view kLetterRows = "QWERTYUIOPASDFGHJKLZXCVBNM";
// Scan codes of the letters in keyboard order: Q..P 0x10.., A..L 0x1E.., Z..M 0x2C..
constexpr std::array<uint8_t, 26> kLetterScans = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                                  0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                                  0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};

struct Named {
    std::string_view name;
    Key key;
};
// Where a key has two names, keyName() gives the first entry that matches, so ENTER must stand
// before RETURN.
constexpr Named kNamed[] = {
    {"ENTER", keys::kEnter},       {"RETURN", keys::kEnter},    {"BACKSPACE", keys::kBackspace},
    {"BS", keys::kBackspace},      {"ESC", keys::kEscape},      {"ESCAPE", keys::kEscape},
    {"TAB", keys::kTab},           {"SPACE", Key::character(' ')}, {"UP", keys::kUp},
    {"DOWN", keys::kDown},         {"LEFT", keys::kLeft},       {"RIGHT", keys::kRight},
    {"HOME", keys::kHome},         {"END", keys::kEnd},         {"PGUP", keys::kPageUp},
    {"PGDN", keys::kPageDown},     {"INS", keys::kInsert},      {"DEL", keys::kDelete},
};
}  // namespace

uint8_t altScanCode(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto p = kLetterRows.find(c);
    if (c != 0 && p != std::string_view::npos) return kLetterScans[p];
    // The digits run from 1 to 9 and then 0, so '3' gives 0x7A, '9' gives 0x80 and '0' the code
    // after it.
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
    if (c == '0') return 0x81;
    return 0;
}

char altCharacter(uint8_t scan) {
    for (std::size_t i = 0; i < kLetterScans.size(); ++i)
        if (kLetterScans[i] == scan) return kLetterRows[i];
    if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    return 0;
}

std::optional<Key> keyFromName(std::string_view name) {
    // Taken before the upper-casing, so "a" stays a small letter, and "F" or "#" alone means that
    // character.
    if (name.size() == 1) return Key::character(static_cast<uint8_t>(name[0]));
    std::string up;
    for (char c : name) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& n : kNamed)
        if (n.name == up) return n.key;
    if (up.size() >= 2 && up[0] == 'F') {
        int n = 0;
        auto [p, ec] = std::from_chars(up.data() + 1, up.data() + up.size(), n);
        // The number must fill the rest of the name: "F10" gives scan code 0x44, while "F11" and
        // "F1X" match nothing.
        if (ec == std::errc() && p == up.data() + up.size() && n >= 1 && n <= 10) return keys::function(n);
    }
    if (up.size() == 5 && up.rfind("ALT-", 0) == 0) {
        uint8_t s = altScanCode(up[4]);
        if (s) return Key::extended(s);
    }
    if (up.size() >= 2 && up[0] == '#') {
        int n = 0;
        auto [p, ec] = std::from_chars(up.data() + 1, up.data() + up.size(), n);
        // Zero is refused because a character code of 0 marks an extended key.
        if (ec == std::errc() && p == up.data() + up.size() && n >= 1 && n <= 255)
            return Key::character(static_cast<uint8_t>(n));
    }
    return std::nullopt;
}

std::string keyName(Key key) {
    if (int f = key.functionKey()) return "F" + std::to_string(f);
    for (const auto& n : kNamed)
        if (n.key == key) return std::string(n.name);
    if (key.isExtended()) {
        if (char c = altCharacter(key.scan)) return std::string("ALT-") + c;
        return "#0:" + std::to_string(key.scan);
    }
    if (key.code > 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
    return "#" + std::to_string(key.code);
}

}  // namespace aw
