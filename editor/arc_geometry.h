#pragma once
// The editors' own arc geometry: the angle of a vector, arcs through three points and tangent to a
// path, the end move and the radius change of a stored arc, and the end of a primitive nearest the
// cursor. Angles are degrees while they are worked on and quarter degrees (1440 a turn) when stored;
// the kernel only ever gets finished arcs.
#include <cstdint>
#include <optional>
#include <variant>

#include "editor/symbol_primitive.h"

namespace aw {

// Degrees of (dx, dy), 0 <= a < 360, counter-clockwise from the x axis; (0, 0) is 90.
double VectorAngle(double dx, double dy);
// Degrees to radians: the one place the editors convert.
double Radians(double degrees);

// A stored arc described from the end its sweep is positive from: start in 0..360 degrees before a
// negative sweep turns it round (the start then may become negative).
void ArcNormalize(Primitive& arc);

// An arc before it is rounded: centre, radius, start and sweep in quarter degrees.
struct ArcValues {
    double cx = 0, cy = 0, r = 0, start = 0, sweep = 0;
};
// The words of a finished arc, or nothing when a value is no legal word.
std::optional<Primitive> StoredArc(const ArcValues& arc, const Primitive& attributes);

// The counter-clockwise arc from a to b through p; nothing when the points are collinear, the centre
// lies beyond +-16000 or the radius above 32000.
std::optional<ArcValues> ThreePointArc(RealPoint p, RealPoint a, RealPoint b);

// The next segment of a path from `anchor` whose previous segment left it along `tangent`:
// the arc that touches the tangent and ends at the cursor, or the straight line when the cursor lies
// on the tangent or the arc would turn less than 10 degrees. `turnSign` is -1 after a line, the
// sign of the sweep after an arc.
struct TangentLine {
    RealPoint from, to;
    bool radiusTooLarge = false;  // the arc's radius beyond 16000: its sweep is 0, the path beeps
};
struct TangentArcResult {
    ArcValues arc;
};
struct TangentOutOfRange {};  // the centre lies beyond +-16000: the previous preview stays
using TangentSegment = std::variant<TangentLine, TangentArcResult, TangentOutOfRange>;
TangentSegment TangentArc(RealPoint anchor, RealPoint tangent, int turnSign, RealPoint cursor);

// Which end of an arc the cursor picked.
enum class ArcEnd : int16_t { Start = 1, End = 2 };

// The picked end moves to the cursor; the other end and the sweep stay. Nothing when no such arc
// exists (the cursor on the fixed end or the centre, a sweep of 0 or a full turn, a centre beyond
// +-16000, a radius above 32000 or rounding to 0): the last accepted arc stays.
std::optional<ArcValues> ArcEndMove(const Primitive& arc, ArcEnd picked, RealPoint cursor);
// The radius that brings the arc to the cursor, centre, start and sweep kept; nothing when it would
// be above 32000, round to 0, or an end would leave +-16000.
std::optional<int16_t> ArcRadiusChange(const Primitive& arc, RealPoint cursor);

// The end of a primitive the cursor picks and, for an ARC, its other end and which one was picked.
struct PrimitiveEndPoints {
    RealPoint picked;
    RealPoint other;
    ArcEnd which = ArcEnd::Start;
};
PrimitiveEndPoints PrimitiveEnds(const Primitive& p, RealPoint cursor);
// The start and end points of an arc.
RealPoint ArcPoint(const Primitive& arc, double quarterDegrees);

// The cursor's angle on an arc measured from its start, 0..360 whole-degree start (the hit test and
// the end choice share it).
double AngleFromArcStart(const Primitive& arc, RealPoint cursor);

}  // namespace aw
