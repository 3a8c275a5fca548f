#pragma once
// The sixteen standard colours of the screen (text and graphics alike), as 0xRRGGBB.
#include <array>
#include <cstdint>

namespace aw::resident {

inline constexpr std::array<uint32_t, 16> kPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colour numbers outside 0..15 keep their low four bits, as the display adapter did.
constexpr uint32_t paletteColour(int colour) {
    return kPalette[static_cast<std::size_t>(colour & 15)];
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb rgbOf(uint32_t rgb) {
    return Rgb{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

}  // namespace aw::resident
