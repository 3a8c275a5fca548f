/*
 * Measures distances between points and segments for the hit tests. Crossing or touching segments
 * are detected with integer orientation signs and give exactly 0; otherwise the distance comes
 * from the end points in floating point.
 */
#include "resident/database/geometry.h"

#include <cmath>

namespace aw::resident {

double pointSegmentDistance(LayoutPoint p, LayoutPoint a, LayoutPoint b) {
    const double abx = double(b.x) - a.x;
    const double aby = double(b.y) - a.y;
    const double apx = double(p.x) - a.x;
    const double apy = double(p.y) - a.y;
    const double len2 = abx * abx + aby * aby;
    double t = len2 > 0 ? (apx * abx + apy * aby) / len2 : 0.0;
    // Holds the foot of the perpendicular on the segment. For a segment from (0, 0) to (10, 0),
    // the point (14, 3) gives t = 1.4, cut to 1, and so distance 5 to the end point.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(apx - t * abx, apy - t * aby);
}

namespace {

// Sign of the cross product (b - a) x (c - a), exact in 64 bits.
int orientation(LayoutPoint a, LayoutPoint b, LayoutPoint c) {
    int64_t v = (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
    return (v > 0) - (v < 0);
}

// A box test is enough only because segmentsCross calls this once p is known to lie on the line
// through a and b.
bool onSegment(LayoutPoint a, LayoutPoint b, LayoutPoint p) {
    return LayoutBox::spanning(a, b).contains(p);
}

bool segmentsCross(LayoutPoint a1, LayoutPoint a2, LayoutPoint b1, LayoutPoint b2) {
    int o1 = orientation(a1, a2, b1);
    int o2 = orientation(a1, a2, b2);
    int o3 = orientation(b1, b2, a1);
    int o4 = orientation(b1, b2, a2);
    if (o1 != o2 && o3 != o4) return true;
    // Collinear overlaps and single-point segments give no differing signs above, so a zero
    // orientation is settled by where the point lies.
    return (o1 == 0 && onSegment(a1, a2, b1)) || (o2 == 0 && onSegment(a1, a2, b2)) ||
           (o3 == 0 && onSegment(b1, b2, a1)) || (o4 == 0 && onSegment(b1, b2, a2));
}

}  // namespace

double segmentSegmentDistance(LayoutPoint a1, LayoutPoint a2, LayoutPoint b1, LayoutPoint b2) {
    if (segmentsCross(a1, a2, b1, b2)) return 0.0;
    // When two segments do not meet, their least distance is reached at an end point of one of
    // them, so four point distances suffice.
    return std::min({pointSegmentDistance(a1, b1, b2), pointSegmentDistance(a2, b1, b2),
                     pointSegmentDistance(b1, a1, a2), pointSegmentDistance(b2, a1, a2)});
}

}  // namespace aw::resident
