#pragma once
// A primitive of the symbol under edit as the editors hold it: its type, the five geometry words the
// kernel returns and takes, and the attributes read with it. Points the geometry computes are reals
// until they are stored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace aw {

namespace primitive_type {
inline constexpr int16_t kLine = 3;
inline constexpr int16_t kRect = 4;
inline constexpr int16_t kText = 22;
inline constexpr int16_t kArc = 28;
inline constexpr int16_t kCircle = 29;
// The kind of the item in hand when it is an entry.
inline constexpr int16_t kEntry = 6;
}  // namespace primitive_type

// The legal geometry: every stored point within +-16000 mils on each axis, radii and sizes up to 32000.
inline constexpr double kCoordinateLimit = 16000;
inline constexpr double kRadiusLimit = 32000;

struct RealPoint {
    double x = 0;
    double y = 0;
};

struct Primitive {
    int16_t type = primitive_type::kLine;
    // LINE x1, y1, x2, y2; RECT x, y, dx, dy; TEXT x, y, length; ARC cx, cy, r, start, sweep (quarter
    // degrees); CIRCLE cx, cy, r.
    std::array<int16_t, 5> g{};
    int16_t layer = 0;
    int16_t width = 0;
    int16_t rotation = 0;
    int16_t connection = 0;
    int16_t flags = 0;
    std::string text;
};

// A real as a word of the database, or nothing when it is not finite or beyond +-limit once rounded.
std::optional<int16_t> storedWord(double v, double limit);

}  // namespace aw
