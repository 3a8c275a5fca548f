#pragma once
// The block program's geometry: the transform of a selected box (turned by quarter turns, mirrored,
// scaled and moved about its centre), what it makes of each kind of element, and which elements a
// box selects (by their reference point).
#include <array>
#include <cstdint>
#include <optional>

namespace aw {

// A box as selected: centre and half sizes.
struct SelectedBox {
    int16_t x0 = 0, y0 = 0;
    int16_t hx = 0, hy = 0;
};

// The transform of a box operation about the reference point (x0, y0).
struct BoxTransform {
    int16_t x0 = 0, y0 = 0;
    float dx = 0, dy = 0;
    int q = 0;             // quarter turns counter-clockwise, 0..3
    float sx = 1, sy = 1;  // mirror signs
    float s = 1;           // scale factor, never 0
};

struct PointF {
    float x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};
struct PointI {
    int16_t x = 0, y = 0;
    bool operator==(const PointI&) const = default;
};

// Single form: not rounded, the caller rounds.
PointF BlockTransform(const BoxTransform& t, PointF p);
// Integer form: each step rounded to the nearest mil.
PointI BlockTransform(const BoxTransform& t, PointI p);

// An element (or entry, type 6) as the kernel returns it: type, the five geometry words, rotation.
struct ElementGeometry {
    int16_t type = 0;
    std::array<int16_t, 5> g{};
    int16_t rotation = 0;
};

// The transformed geometry in single precision, words as the element keeps them: first point,
// second point or size, radius, start and sweep (quarter degrees); the text rotation.
struct TransformedItem {
    std::array<float, 5> g{};
    int16_t rotation = 0;
};

// A negative scale is a turn by 180 degrees with the factor's size: radii scale by |s| and arc starts
// and texts turn with the points, so that no negative radius is stored.
TransformedItem ItemTransform(const BoxTransform& t, const ElementGeometry& e);

// Whether the rounded result has collapsed (a LINE of length 0, a radius 0, a RECT 0 x 0): such an
// element counts as out of range, so that the editor's degenerate pass never deletes work.
bool ItemCollapses(int16_t type, const std::array<int16_t, 5>& rounded);

// The scale a typed factor f may set on a box of drawn half sizes (hxd, hyd): 0 is refused like a
// factor that makes the box larger than 32000.
bool ScaleAccepted(float f, float hxd, float hyd);

// The reference point of an element as an offset from the box centre (a RECT's centre, a LINE's
// midpoint, an ARC's start point, the origin of the others); none for other kinds.
std::optional<PointF> ReferencePointOffset(const SelectedBox& box, const ElementGeometry& e);

// The box test of an element the kernel offered: its layer is of the class in use (conductor
// layers 1..14 or outline layers 0 and 15) and its reference point lies in the box, bounds included.
bool BoxSelects(const SelectedBox& box, bool conductorClass, int16_t layer, const ElementGeometry& e);

}  // namespace aw
