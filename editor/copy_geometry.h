#pragma once
// The geometry of the editor's multiplying commands: linear repeat, rotate-copy about a centre set
// by construction points, parallel copies of a LINE and a regular polygon grown from a LINE. Results
// are reals; the store's range check rounds them and refuses what leaves the field.
#include <array>
#include <optional>
#include <vector>

#include "editor/block_transform.h"

namespace aw {

// Counts of the four commands are whole numbers from `least` (1, a polygon 3) to 16000, the shape
// program's bound; anything else is refused.
std::optional<int> CopyCount(double typed, int least = 1);

// A linear step: finite, within +-16000 on each axis, and not (0, 0).
bool LinearStepAccepted(double dX, double dY);

// Copy i of a linear repeat: the first point (and a LINE's second point) moved by i steps.
TransformedItem RepeatCopy(const ElementGeometry& e, double dX, double dY, int i);

// The centre of a rotate-copy from CP1 and CP2 and a typed step angle (degrees): on the bisector of
// the two points, to the right of the direction CP1 -> CP2. None for a step the sine of whose half is 0.
std::optional<PointF> RotationCentre(PointF cp1, PointF cp2, double degrees);

// A step of 0 or a full turn (or more) makes no copies: it would divide by zero or copy onto the
// original.
bool RotateStepAccepted(double degrees);
// The copies of n that a rotate-copy makes: those turned by less than a full turn, never one onto
// the original.
int RotateCopyCount(double degrees, int n);

// A solid rectangle turns only by quarter turns.
bool SolidRectStepAccepted(double degrees);

// p turned about c by the given angle.
PointF RotatedPoint(PointF c, PointF p, double degrees);

// Copy i of a rotate-copy turned by i steps about c: the first point, a LINE's second point, an ARC's
// start (whole degrees, within 0..360), a solid RECT's corner with its size turned by i quarter turns.
TransformedItem RotateCopy(const ElementGeometry& e, PointF c, double degrees, int i);

// An outline rectangle is rotate-copied as its four sides, in this order.
std::array<ElementGeometry, 4> RectSides(const ElementGeometry& rect);

// The step of parallel copies at distance d to the right of a LINE that runs towards its picked end.
PointI ParallelStep(const ElementGeometry& line, bool firstPointPicked, double d);

// The n - 1 LINEs (n - 2 sides and the closing side) that make a regular polygon of n sides,
// counter-clockwise, with the LINE, continuing at its picked end; each offset rounded.
std::vector<TransformedItem> PolygonSides(const ElementGeometry& line, bool firstPointPicked, int n);

}  // namespace aw
