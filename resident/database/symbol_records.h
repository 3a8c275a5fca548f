#pragma once
// The records of a library symbol: its entries (pads) and its elements (drawn primitives).
#include <array>
#include <cstdint>
#include <string>

namespace aw::resident {

// A pad of a symbol. The five sizes are those of the layer groups: component layer, component
// mask, solder layer, solder mask, middle layers. The shape word marks square groups: bits 2, 4, 8,
// 16, 32 = CM, CL, ML, SL, SM.
struct PadEntry {
    int16_t x = 0;
    int16_t y = 0;
    int16_t cl = 0;
    int16_t cm = 0;
    int16_t sl = 0;
    int16_t sm = 0;
    int16_t ml = 0;
    int16_t hole = 0;
    int16_t category = 0;
    int16_t shape = 0;
    int16_t labelX = 0;
    int16_t labelY = 0;
    bool operator==(const PadEntry&) const = default;
};

namespace shape_bits {
inline constexpr int16_t kCM = 2;
inline constexpr int16_t kCL = 4;
inline constexpr int16_t kML = 8;
inline constexpr int16_t kSL = 16;
inline constexpr int16_t kSM = 32;
}  // namespace shape_bits

// The pad as seen from the other side of the board: component and solder groups change places.
PadEntry otherSide(const PadEntry& e);

enum ElementType : int16_t { kLine = 3, kRect = 4, kText = 22, kArc = 28, kCircle = 29 };

bool isElementType(int16_t type);

// Geometry words by type: LINE x1, y1, x2, y2; RECT x, y, dx, dy (signed); TEXT x, y, length;
// ARC cx, cy, r, start, sweep (quarter degrees); CIRCLE cx, cy, r. A TEXT's width word is its size
// class (1..7).
struct Element {
    int16_t type = kLine;
    std::array<int16_t, 5> g{};
    int16_t flags = 1;
    int16_t layer = 0;
    int16_t width = 0;
    int16_t rotation = 0;
    int16_t connection = 0;
    std::string text;
    bool operator==(const Element&) const = default;
};

// The stored ranges (see limits.h); the partitions and the file readers share them.
bool validEntry(const PadEntry& e);
bool validElement(const Element& e);

}  // namespace aw::resident
