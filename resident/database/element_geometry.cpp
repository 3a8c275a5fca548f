/*
 * Checks pad entries and elements, computes the box an element covers and transforms elements onto
 * the board. The meaning of the words in g depends on the element type, so validation, extent and
 * placement each switch on it and must agree. Arc angles are in quarter degrees, 1440 to the
 * circle. Boxes are computed in 32 bits, while placed elements are clamped back to 16-bit words.
 */
#include "resident/database/element_geometry.h"

#include <cmath>
#include <numbers>

#include "resident/database/limits.h"

namespace aw::resident {

PadEntry otherSide(const PadEntry& e) {
    using namespace shape_bits;
    PadEntry o = e;
    std::swap(o.cl, o.sl);
    std::swap(o.cm, o.sm);
    // The bits are read from e, not from the copy, so each pair is exchanged without one half
    // overwriting the other. A shape with only kCL set ends with only kSL set; bits outside the
    // four stay as they are.
    auto bit = [&](int16_t b) { return (e.shape & b) != 0; };
    int16_t keep = static_cast<int16_t>(e.shape & ~(kCL | kSL | kCM | kSM));
    o.shape = static_cast<int16_t>(keep | (bit(kCL) ? kSL : 0) | (bit(kSL) ? kCL : 0) | (bit(kCM) ? kSM : 0) |
                                   (bit(kSM) ? kCM : 0));
    return o;
}

bool isElementType(int16_t type) {
    return type == kLine || type == kRect || type == kText || type == kArc || type == kCircle;
}

bool validEntry(const PadEntry& e) {
    using namespace limits;
    return coord(e.x) && coord(e.y) && size(e.cl) && size(e.cm) && size(e.sl) && size(e.sm) && size(e.ml) &&
           size(e.hole) && coord(e.labelX) && coord(e.labelY);
}

bool validElement(const Element& e) {
    using namespace limits;
    if (!isElementType(e.type) || !layer(e.layer) || !size(e.width)) return false;
    // Text is allowed on a TEXT element only; on the other types a non-empty string makes the
    // element invalid.
    if (e.type != kText && !e.text.empty()) return false;
    const auto& g = e.g;
    switch (e.type) {
        case kLine:
            return coord(g[0]) && coord(g[1]) && coord(g[2]) && coord(g[3]);
        case kRect:
            // A rectangle's size may be negative, meaning that the far corner lies left of or
            // below the first; elementExtent puts the bounds in order.
            return coord(g[0]) && coord(g[1]) && signedSize(g[2]) && signedSize(g[3]);
        case kText:
            return coord(g[0]) && coord(g[1]) && e.text.size() <= kTextLength;
        case kArc:
        case kCircle:
            return coord(g[0]) && coord(g[1]) && size(g[2]);
        default:
            return false;
    }
}

namespace {

// Keeps the class inside 1 to 7, since it indexes the eight-slot metric arrays whose slot 0 holds
// zeros.
int sizeClass(int16_t width) {
    return std::clamp<int>(width, 1, 7);
}

LayoutBox textExtent(const Element& e, const TextMetrics& m) {
    const int k = sizeClass(e.width);
    const int32_t len = static_cast<int32_t>(e.text.size()) * m.charWidth[static_cast<std::size_t>(k)];
    const int32_t h = m.height[static_cast<std::size_t>(k)];
    const int turns = e.rotation & 3;
    // The extent is turned as a vector from the anchor. With the default metrics, three characters
    // of class 2 give (60, 20); one quarter turn makes that (-20, 60), so the box reaches 20 to
    // the left and 60 up.
    LayoutPoint a = Placement::turn(len, h, turns);
    return LayoutBox::spanning({e.g[0], e.g[1]}, {e.g[0] + a.x, e.g[1] + a.y});
}

// An arc's box: its end points and every axis extreme its sweep passes.
LayoutBox arcExtent(const Element& e) {
    const int32_t cx = e.g[0], cy = e.g[1], r = e.g[2];
    int32_t sweep = e.g[4];
    // A sweep of a full circle or more in either direction needs no end points: the box is the
    // circle's own.
    if (sweep >= 1440 || sweep <= -1440) return {cx - r, cy - r, cx + r, cy + r};
    int32_t start = e.g[3];
    // A clockwise arc is restated as the same arc run counter-clockwise from its other end, so the
    // tests below need one direction only.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    // The remainder of a negative number is negative in C++, so 1440 is added before the second
    // remainder: -360 becomes 1080.
    start = ((start % 1440) + 1440) % 1440;
    auto at = [&](int32_t quarterDegrees) {
        const double a = quarterDegrees * std::numbers::pi / 720.0;
        return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    double xmin = 1e9, ymin = 1e9, xmax = -1e9, ymax = -1e9;
    auto take = [&](std::pair<double, double> p) {
        xmin = std::min(xmin, p.first);
        xmax = std::max(xmax, p.first);
        ymin = std::min(ymin, p.second);
        ymax = std::max(ymax, p.second);
    };
    take(at(start));
    take(at(start + sweep));
    // An axis counts when its counter-clockwise distance from the start is within the sweep. For
    // start 180 and sweep 360, axis 360 is 180 away and is taken, while axis 0 is 1260 away and is
    // not.
    for (int32_t axis = 0; axis < 1440; axis += 360)
        if (((axis - start) % 1440 + 1440) % 1440 <= sweep) take(at(axis));
    // Rounding goes outward, so the whole-mil box never cuts into the computed curve.
    return {static_cast<int32_t>(std::floor(xmin)), static_cast<int32_t>(std::floor(ymin)),
            static_cast<int32_t>(std::ceil(xmax)), static_cast<int32_t>(std::ceil(ymax))};
}

}  // namespace

LayoutBox elementExtent(const Element& e, const TextMetrics& metrics) {
    const auto& g = e.g;
    switch (e.type) {
        case kLine:
            return LayoutBox::spanning({g[0], g[1]}, {g[2], g[3]});
        case kRect:
            return LayoutBox::spanning({g[0], g[1]}, {g[0] + g[2], g[1] + g[3]});
        case kText:
            return textExtent(e, metrics);
        case kArc:
            return arcExtent(e);
        case kCircle:
            return {g[0] - g[2], g[1] - g[2], g[0] + g[2], g[1] + g[2]};
        default:
            return LayoutBox::empty();
    }
}

Element placeElement(const Element& e, const Placement& place) {
    Element out = e;
    auto put = [&](std::size_t i, LayoutPoint p) {
        out.g[i] = clampWord(p.x);
        out.g[i + 1] = clampWord(p.y);
    };
    const auto& g = e.g;
    switch (e.type) {
        case kLine:
            put(0, place.apply(g[0], g[1]));
            put(2, place.apply(g[2], g[3]));
            break;
        case kRect: {
            LayoutPoint corner = place.apply(g[0], g[1]);
            // The size is rebuilt from the two placed corners, so its signs follow the turn. A
            // corner at (10, 20) with size (30, 40), given one quarter turn about the origin,
            // lands at (-20, 10) with its far corner at (-60, 40), hence size (-40, 30).
            LayoutPoint far = place.apply(int32_t{g[0]} + g[2], int32_t{g[1]} + g[3]);
            put(0, corner);
            out.g[2] = clampWord(int64_t{far.x} - corner.x);
            out.g[3] = clampWord(int64_t{far.y} - corner.y);
            break;
        }
        case kArc: {
            put(0, place.apply(g[0], g[1]));
            int32_t start = g[3] + 360 * place.quarterTurns();
            int32_t sweep = g[4];
            if (place.mirrored()) {
                // Negating x takes an angle a to 720 - a and reverses the direction of travel:
                // start 0 with sweep 360 becomes start 720 with sweep -360.
                start = 720 - start;
                sweep = -sweep;
            }
            out.g[3] = clampWord(start);
            out.g[4] = clampWord(sweep);
            break;
        }
        case kCircle:
        case kText:
            put(0, place.apply(g[0], g[1]));
            break;
        default:
            break;
    }
    // The sum is not reduced to 0 to 3 here; textExtent masks it when it needs the quarter turns.
    if (e.type == kText) out.rotation = static_cast<int16_t>(e.rotation + place.quarterTurns());
    out.layer = sideLayer(e.layer, place.mirrored());
    return out;
}

}  // namespace aw::resident
