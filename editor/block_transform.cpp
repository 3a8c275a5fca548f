/*
 * Plain geometry that keeps no state: every result follows from the arguments. BoxSelects decides
 * by an element's reference point whether a box takes it, and ItemTransform then maps its geometry
 * through the same turn, mirror, scale and move as BlockTransform. The outcome is left in reals;
 * once the caller has rounded it, ItemCollapses tells whether anything is left of the element.
 */
#include "editor/block_transform.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

// The quarter turns and the mirror, about the origin.
PointF turnAndMirror(const BoxTransform& t, PointF p, float scale) {
    // The two bits of q add up: bit 0 turns by 90 degrees, bit 1 by 180, and q = 3 does both,
    // taking (1, 0) to (0, 1) and then to (0, -1).
    if (t.q & 1) p = {-p.y, p.x};
    if (t.q & 2) p = {-p.x, -p.y};
    // The mirror acts after the turn, and the order shows: with q = 1 and sx = -1, (1, 0) ends at
    // (0, 1), while mirroring first would give (0, -1).
    return {p.x * t.sx * scale, p.y * t.sy * scale};
}

int16_t nearest(float v) {
    return static_cast<int16_t>(std::lround(v));
}

}  // namespace

PointF BlockTransform(const BoxTransform& t, PointF p) {
    const PointF r = turnAndMirror(t, {p.x - t.x0, p.y - t.y0}, t.s);
    // The centre is added back after the turn, so the move dx, dy is neither turned nor scaled.
    return {t.x0 + r.x + t.dx, t.y0 + r.y + t.dy};
}

PointI BlockTransform(const BoxTransform& t, PointI p) {
    PointF r = turnAndMirror(t, {static_cast<float>(p.x - t.x0), static_cast<float>(p.y - t.y0)}, t.s);
    // The offset is rounded before the centre and move are added, which can differ from rounding
    // once: with x0 = 0, offset 3, scale 0.5 and dx = 0.5, 1.5 becomes 2 and 2.5 becomes 3, where
    // a single rounding gives 2.
    r = {static_cast<float>(nearest(r.x)), static_cast<float>(nearest(r.y))};
    return {nearest(t.x0 + r.x + t.dx), nearest(t.y0 + r.y + t.dy)};
}

TransformedItem ItemTransform(const BoxTransform& t, const ElementGeometry& e) {
    TransformedItem out;
    for (std::size_t i = 0; i < 5; ++i) out.g[i] = e.g[i];
    out.rotation = e.rotation;
    const PointF first = BlockTransform(t, PointF{static_cast<float>(e.g[0]), static_cast<float>(e.g[1])});
    out.g[0] = first.x;
    out.g[1] = first.y;
    const bool turned = t.s < 0;  // a negative factor turns by 180 degrees
    const float size = std::abs(t.s);
    switch (e.type) {
        case kText:
            // Mirroring leaves a text's rotation alone. Rotation 3 with q = 1 and a negative scale
            // makes 6 quarter turns, stored as 2.
            out.rotation = static_cast<int16_t>((e.rotation + t.q + (turned ? 2 : 0)) % 4);
            break;
        case kLine: {
            const PointF second =
                BlockTransform(t, PointF{static_cast<float>(e.g[2]), static_cast<float>(e.g[3])});
            out.g[2] = second.x;
            out.g[3] = second.y;
            break;
        }
        case kRect: {
            // A size is a vector, not a place, so the centre and move stay out of it. Its signs
            // are kept: 100 x 50 turned once becomes -50 x 100.
            const PointF sizeVector =
                turnAndMirror(t, {static_cast<float>(e.g[2]), static_cast<float>(e.g[3])}, t.s);
            out.g[2] = sizeVector.x;
            out.g[3] = sizeVector.y;
            break;
        }
        case kCircle:
            out.g[2] = e.g[2] * size;
            break;
        case kArc: {
            out.g[2] = e.g[2] * size;
            float a = e.g[3] / 4.0f + 90.0f * t.q + (turned ? 180.0f : 0.0f);
            float w = e.g[4] / 4.0f;
            while (a > 360) a -= 360;
            // A mirror in x takes angle a to 180 - a and reverses the sweep: start 30 with sweep
            // 90 becomes start 150 with sweep -90. The mirror in y below reverses it again.
            if (t.sx < 0) {
                a = 180 - a;
                w = -w;
            }
            if (t.sy < 0) {
                a = 360 - a;
                w = -w;
            }
            out.g[3] = static_cast<float>(std::lround(4 * a));
            out.g[4] = static_cast<float>(std::lround(4 * w));
            break;
        }
        default:
            break;
    }
    return out;
}

bool ItemCollapses(int16_t type, const std::array<int16_t, 5>& g) {
    switch (type) {
        case kLine:
            return g[0] == g[2] && g[1] == g[3];
        case kRect:
            // Both sizes must be 0; a RECT of 0 x 50 still counts as present.
            return g[2] == 0 && g[3] == 0;
        case kArc:
        case kCircle:
            return g[2] == 0;
        default:
            return false;
    }
}

bool ScaleAccepted(float f, float hxd, float hyd) {
    if (f == 0 || !std::isfinite(f)) return false;
    // Half sizes are doubled to test the full box: a half size of 8000 allows a factor of 2 or -2,
    // which gives exactly 32000.
    return std::abs(hxd * f * 2) <= 32000 && std::abs(hyd * f * 2) <= 32000;
}

std::optional<PointF> ReferencePointOffset(const SelectedBox& box, const ElementGeometry& e) {
    const float x = static_cast<float>(e.g[0] - box.x0), y = static_cast<float>(e.g[1] - box.y0);
    switch (e.type) {
        case kRect:
            return PointF{x + e.g[2] / 2.0f, y + e.g[3] / 2.0f};
        case kLine:
            return PointF{(e.g[0] + e.g[2]) / 2.0f - box.x0, (e.g[1] + e.g[3]) / 2.0f - box.y0};
        case kCircle:
        case kText:
            return PointF{x, y};
        case kArc: {
            // The start angle is stored in quarter degrees: 360 means 90 degrees, which puts the
            // reference point one radius above the arc's centre.
            const double a = e.g[3] / 4.0 * std::numbers::pi / 180.0;
            return PointF{static_cast<float>(x + e.g[2] * std::cos(a)),
                          static_cast<float>(y + e.g[2] * std::sin(a))};
        }
        default:
            return std::nullopt;
    }
}

bool BoxSelects(const SelectedBox& box, bool conductorClass, int16_t layer, const ElementGeometry& e) {
    const bool conductorLayer = layer >= 1 && layer <= 14;
    if (conductorLayer != conductorClass) return false;
    const std::optional<PointF> r = ReferencePointOffset(box, e);
    // An element kind without a reference point is never selected; the test of r also guards the
    // reads after it.
    return r && std::abs(r->x) <= box.hx && std::abs(r->y) <= box.hy;
}

}  // namespace aw
