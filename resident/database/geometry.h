#pragma once
// Board geometry of the layout database: points and boxes in mils (32-bit, so that a placed symbol
// may reach past the int16 range without wrapping), the placement of a symbol on the board and the
// distances the hit tests use.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace aw::resident {

struct LayoutPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

// A closed box: both bounds belong to it.
struct LayoutBox {
    int32_t xmin = 0;
    int32_t ymin = 0;
    int32_t xmax = -1;
    int32_t ymax = -1;

    static LayoutBox around(int32_t x, int32_t y, int32_t hx, int32_t hy) {
        hx = std::max(hx, 0);
        hy = std::max(hy, 0);
        return {x - hx, y - hy, x + hx, y + hy};
    }
    static LayoutBox spanning(LayoutPoint a, LayoutPoint b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    static LayoutBox empty() { return {}; }

    bool isEmpty() const { return xmin > xmax || ymin > ymax; }
    bool contains(LayoutPoint p) const { return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax; }
    bool meets(const LayoutBox& o) const {
        return !isEmpty() && !o.isEmpty() && xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax &&
               o.ymin <= ymax;
    }
    void add(LayoutPoint p) {
        if (isEmpty()) {
            *this = {p.x, p.y, p.x, p.y};
            return;
        }
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }
    void add(const LayoutBox& b) {
        if (b.isEmpty()) return;
        add(LayoutPoint{b.xmin, b.ymin});
        add(LayoutPoint{b.xmax, b.ymax});
    }
    bool operator==(const LayoutBox&) const = default;
};

// The placement words (X, Y, p, r, mi): board = (X, Y) + M(R(q)). R turns counter-clockwise by r
// quarter turns, M negates x when mirrored, after the rotation; p is carried, never interpreted.
struct Placement {
    int16_t x = 0;
    int16_t y = 0;
    int16_t p = 4;
    int16_t r = 0;
    int16_t mi = 0;

    int quarterTurns() const { return r & 3; }
    bool mirrored() const { return mi != 0; }

    LayoutPoint apply(int32_t qx, int32_t qy) const {
        LayoutPoint t = turn(qx, qy, quarterTurns());
        if (mirrored()) t.x = -t.x;
        return {t.x + x, t.y + y};
    }
    // The inverse: a board point taken into the symbol's frame.
    LayoutPoint invert(int32_t bx, int32_t by) const {
        int32_t dx = bx - x;
        int32_t dy = by - y;
        if (mirrored()) dx = -dx;
        return turn(dx, dy, (4 - quarterTurns()) & 3);
    }
    // A box under the placement (quarter turns keep boxes axis-parallel).
    LayoutBox apply(const LayoutBox& b) const {
        if (b.isEmpty()) return b;
        return LayoutBox::spanning(apply(b.xmin, b.ymin), apply(b.xmax, b.ymax));
    }

    static LayoutPoint turn(int32_t qx, int32_t qy, int quarters) {
        switch (quarters & 3) {
            case 1:
                return {-qy, qx};
            case 2:
                return {-qx, -qy};
            case 3:
                return {qy, -qx};
            default:
                return {qx, qy};
        }
    }
    bool operator==(const Placement&) const = default;
};

inline int16_t clampWord(int64_t v) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Under a mirrored placement the part sits on the other side of the board: layer L reads as L XOR 15.
inline int16_t sideLayer(int16_t layer, bool mirrored) {
    return mirrored && layer >= 0 && layer <= 15 ? static_cast<int16_t>(layer ^ 15) : layer;
}

inline int64_t distanceSquared(LayoutPoint a, LayoutPoint b) {
    int64_t dx = int64_t{a.x} - b.x;
    int64_t dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

// Distance of p from the segment a..b (a point when a = b).
double pointSegmentDistance(LayoutPoint p, LayoutPoint a, LayoutPoint b);
// Least distance between the segments a1..a2 and b1..b2.
double segmentSegmentDistance(LayoutPoint a1, LayoutPoint a2, LayoutPoint b1, LayoutPoint b2);

}  // namespace aw::resident
