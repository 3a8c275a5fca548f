#include "editor/arc_geometry.h"

#include <cmath>

namespace aw {

namespace {
constexpr double kTurn = 360;
constexpr double kQuarterTurns = 4;  // quarter degrees a degree
// Below this the three points of an arc lie on one line.
constexpr double kCollinear = 0.001;
// The cursor lies on the tangent: the path goes on straight.
constexpr double kOnTangent = 0.01;
// A tangent arc turning less than this is drawn as a line.
constexpr double kShortestTurn = 10;
// A direction this close to straight up or down (radians) has no usable tangent.
constexpr double kVertical = 0.005;
// Closer than half a mil, two points are one.
constexpr double kSamePoint = 0.5;

double length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double reducedDegrees(double a) {
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
}

bool withinCoordinates(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kCoordinateLimit &&
           std::fabs(y) <= kCoordinateLimit;
}
}  // namespace

std::optional<int16_t> storedWord(double v, double limit) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::round(v);
    if (std::fabs(r) > limit) return std::nullopt;
    return static_cast<int16_t>(r);
}

double Radians(double degrees) {
    return degrees * (4 * std::atan(1.0)) / 180;
}

double VectorAngle(double dx, double dy) {
    if (dx == 0) return dy >= 0 ? 90 : 270;
    double a = std::atan(dy / dx) * 180 / (4 * std::atan(1.0));
    if (dx < 0)
        a += 180;
    else if (dy < 0)
        a += 360;
    // A direction a hair below the x axis would come out as a full turn.
    return a >= kTurn ? a - kTurn : a;
}

void ArcNormalize(Primitive& arc) {
    double s = arc.g[3] / kQuarterTurns;
    double w = arc.g[4] / kQuarterTurns;
    if (s > kTurn) s -= kTurn;
    if (s < 0) s += kTurn;
    if (w < 0) {
        w = -w;
        s -= w;
    }
    arc.g[3] = static_cast<int16_t>(std::lround(s * kQuarterTurns));
    arc.g[4] = static_cast<int16_t>(std::lround(w * kQuarterTurns));
}

std::optional<Primitive> StoredArc(const ArcValues& arc, const Primitive& attributes) {
    const auto cx = storedWord(arc.cx, kCoordinateLimit);
    const auto cy = storedWord(arc.cy, kCoordinateLimit);
    const auto r = storedWord(arc.r, kRadiusLimit);
    const auto start = storedWord(arc.start, 2 * kTurn * kQuarterTurns);
    const auto sweep = storedWord(arc.sweep, kTurn * kQuarterTurns);
    if (!cx || !cy || !r || !start || !sweep) return std::nullopt;
    Primitive p = attributes;
    p.type = primitive_type::kArc;
    p.g = {*cx, *cy, *r, *start, *sweep};
    return p;
}

std::optional<ArcValues> ThreePointArc(RealPoint p, RealPoint a, RealPoint b) {
    const double d = (p.x - a.x) * (p.y - b.y) - (p.x - b.x) * (p.y - a.y);
    if (!std::isfinite(d) || std::fabs(d) < kCollinear) return std::nullopt;
    // The centre is where the perpendicular bisectors of PA and PB meet.
    const double e1 = (p.x * p.x + p.y * p.y - a.x * a.x - a.y * a.y) / 2;
    const double e2 = (p.x * p.x + p.y * p.y - b.x * b.x - b.y * b.y) / 2;
    const double cx = (e1 * (p.y - b.y) - e2 * (p.y - a.y)) / d;
    const double cy = ((p.x - a.x) * e2 - (p.x - b.x) * e1) / d;
    if (!withinCoordinates(cx, cy)) return std::nullopt;
    const double ra = length(a.x - cx, a.y - cy);
    const double rb = length(b.x - cx, b.y - cy);
    if (ra > kRadiusLimit || rb > kRadiusLimit) return std::nullopt;
    const double r = (ra + rb) / 2;
    if (r > kRadiusLimit) return std::nullopt;
    const double aB = VectorAngle(b.x - cx, b.y - cy);
    const double aP = VectorAngle(p.x - cx, p.y - cy);
    const double aA = VectorAngle(a.x - cx, a.y - cy);
    double dP = aP - aB;
    if (dP < 0) dP += kTurn;
    double dA = aA - aB;
    if (dA < 0) dA += kTurn;
    ArcValues arc{cx, cy, r, 0, 0};
    if (dP < dA) {
        arc.start = aB * kQuarterTurns;
        arc.sweep = dA * kQuarterTurns;
    } else {
        arc.start = aA * kQuarterTurns;
        arc.sweep = (kTurn - dA) * kQuarterTurns;
    }
    return arc;
}

TangentSegment TangentArc(RealPoint anchor, RealPoint tangent, int turnSign, RealPoint cursor) {
    const TangentLine line{anchor, cursor};
    const double px = cursor.x - anchor.x;
    const double py = cursor.y - anchor.y;
    const double d = tangent.x * 2 * py - 2 * px * tangent.y;
    if (!std::isfinite(d) || std::fabs(d) < kOnTangent) return line;
    // The circle through the anchor and the cursor that touches the tangent at the anchor.
    const double p2 = px * px + py * py;
    double cx = -tangent.y * p2 / d;
    double cy = tangent.x * p2 / d;
    if (!withinCoordinates(anchor.x + cx, anchor.y + cy)) return TangentOutOfRange{};
    cx = std::round(cx);
    cy = std::round(cy);
    TangentArcResult out;
    const double r = std::round(length(cx, cy));
    const double a0 = VectorAngle(-cx, -cy);
    const double a1 = VectorAngle(px - cx, py - cy);
    double delta = a1 - a0;
    const double mu = Radians(a0 + delta / 2);
    const double mx = cx + r * std::cos(mu);
    const double my = cy + r * std::sin(mu);
    const double along = tangent.x * mx + tangent.y * my;
    const int side = along > 0 ? 1 : (along < 0 ? -1 : 0);
    // The short way round would run back against the tangent: the arc goes the other way.
    if (side == turnSign) delta = delta < 0 ? delta + kTurn : delta - kTurn;
    // An arc this wide has no sweep: the path takes the straight line and beeps.
    if (r > kCoordinateLimit) return TangentLine{anchor, cursor, true};
    out.arc = ArcValues{anchor.x + cx, anchor.y + cy, r, std::round(a0 * kQuarterTurns),
                        std::round(delta * kQuarterTurns)};
    if (std::fabs(out.arc.sweep) / kQuarterTurns < kShortestTurn) return line;
    return out;
}

RealPoint ArcPoint(const Primitive& arc, double quarterDegrees) {
    const double a = Radians(quarterDegrees / kQuarterTurns);
    return {arc.g[0] + arc.g[2] * std::cos(a), arc.g[1] + arc.g[2] * std::sin(a)};
}

std::optional<ArcValues> ArcEndMove(const Primitive& arc, ArcEnd picked, RealPoint cursor) {
    const double w = arc.g[4] / kQuarterTurns;
    const double kx = arc.g[0];
    const double ky = arc.g[1];
    const RealPoint s = ArcPoint(arc, arc.g[3]);
    const RealPoint e = ArcPoint(arc, arc.g[3] + arc.g[4]);
    const RealPoint fixed = picked == ArcEnd::Start ? e : s;
    const double fx = fixed.x - kx;
    const double fy = fixed.y - ky;
    // From the fixed end to the cursor: the new centre lies on its perpendicular bisector.
    const double qx = cursor.x - fixed.x;
    const double qy = cursor.y - fixed.y;
    const double q = length(qx, qy);
    if (!std::isfinite(q) || q < kSamePoint || length(cursor.x - kx, cursor.y - ky) < kSamePoint)
        return std::nullopt;
    // A sweep of 0 or a full turn puts the centre's ray along the bisector: there is no centre.
    if (arc.g[4] % static_cast<int>(kTurn * kQuarterTurns) == 0) return std::nullopt;
    const double h = q / 2;
    // The chord's own direction, not rounded to whole degrees: so the centre lies on the chord's
    // bisector and the arc ends at the cursor.
    const double a = VectorAngle(qx, qy);
    const double beta = reducedDegrees(picked == ArcEnd::Start ? a + w / 2 - 90 : a - w / 2 + 90);
    const double ar = Radians(a);
    const double br = Radians(beta);
    if (std::fabs(std::cos(br - ar)) < 1e-6) return std::nullopt;
    const double pi = 4 * std::atan(1.0);
    double dx = 0;
    double dy = 0;
    if (std::fabs(br - 1.5 * pi) < kVertical || std::fabs(br - 0.5 * pi) < kVertical) {
        dy = h / std::sin(ar);
    } else {
        const double t = std::tan(br);
        dx = h / (std::cos(ar) + t * std::sin(ar));
        dy = t * dx;
    }
    ArcValues out;
    out.cx = kx + fx + dx;
    out.cy = ky + fy + dy;
    out.r = length(dx, dy);
    if (!withinCoordinates(out.cx, out.cy)) return std::nullopt;
    if (!std::isfinite(out.r) || out.r > kRadiusLimit || std::round(out.r) < 1) return std::nullopt;
    out.start = VectorAngle(-dx, -dy) * kQuarterTurns;
    if (picked == ArcEnd::Start) out.start -= arc.g[4];
    out.sweep = arc.g[4];
    return out;
}

std::optional<int16_t> ArcRadiusChange(const Primitive& arc, RealPoint cursor) {
    const auto r = storedWord(length(cursor.x - arc.g[0], cursor.y - arc.g[1]), kRadiusLimit);
    if (!r || *r < 1) return std::nullopt;
    Primitive changed = arc;
    changed.g[2] = *r;
    const PrimitiveEndPoints ends = PrimitiveEnds(changed, cursor);
    if (!withinCoordinates(ends.picked.x, ends.picked.y) || !withinCoordinates(ends.other.x, ends.other.y))
        return std::nullopt;
    return r;
}

double AngleFromArcStart(const Primitive& arc, RealPoint cursor) {
    double s = std::round(arc.g[3] / kQuarterTurns);
    if (s < 0) s += kTurn;
    if (s > kTurn) s -= kTurn;
    double alpha = VectorAngle(cursor.x - arc.g[0], cursor.y - arc.g[1]) - s;
    if (alpha < 0) alpha += kTurn;
    return alpha;
}

PrimitiveEndPoints PrimitiveEnds(const Primitive& p, RealPoint cursor) {
    using namespace primitive_type;
    PrimitiveEndPoints out;
    const auto& g = p.g;
    switch (p.type) {
        case kLine: {
            const bool first = std::fabs(cursor.x - g[0]) <= std::fabs(cursor.x - g[2]) &&
                               std::fabs(cursor.y - g[1]) <= std::fabs(cursor.y - g[3]);
            out.picked =
                first ? RealPoint{double(g[0]), double(g[1])} : RealPoint{double(g[2]), double(g[3])};
            break;
        }
        case kCircle: {
            const double a = Radians(VectorAngle(cursor.x - g[0], cursor.y - g[1]));
            out.picked = {g[0] + std::round(g[2] * std::cos(a)), g[1] + std::round(g[2] * std::sin(a))};
            break;
        }
        case kArc: {
            double alpha = AngleFromArcStart(p, cursor);
            double h = std::round(g[4] / (2 * kQuarterTurns));
            if (g[4] < 0) {
                h = -h;
                alpha = kTurn - alpha;
            }
            const RealPoint start = ArcPoint(p, g[3]);
            const RealPoint end = ArcPoint(p, g[3] + g[4]);
            if (h > alpha) {
                out = {start, end, ArcEnd::Start};
            } else {
                out = {end, start, ArcEnd::End};
            }
            break;
        }
        case kRect: {
            const double x =
                std::fabs(cursor.x - g[0]) < std::fabs(cursor.x - g[0] - g[2]) ? g[0] : g[0] + g[2];
            const double y =
                std::fabs(cursor.y - g[1]) < std::fabs(cursor.y - g[1] - g[3]) ? g[1] : g[1] + g[3];
            out.picked = {x, y};
            break;
        }
        default:
            out.picked = {double(g[0]), double(g[1])};
            break;
    }
    return out;
}

}  // namespace aw
