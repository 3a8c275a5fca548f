/*
 * Works out where the copies of an element go, from values alone and without shared state. Callers
 * first pass typed counts and steps through the acceptance functions, then ask for the copies.
 * RepeatCopy and RotateCopy derive copy i from the original, never from the copy before, so
 * rounding does not build up along a row. PolygonSides instead chains each side to the end of the
 * last one.
 */
#include "editor/copy_geometry.h"

#include <cmath>
#include <numbers>

#include "editor/arc_geometry.h"
#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

constexpr int kMostCopies = 16000;

// The starting point of every copy: words that a command does not change, such as a radius, carry
// over as they are.
TransformedItem asReals(const ElementGeometry& e) {
    TransformedItem t;
    for (std::size_t i = 0; i < 5; ++i) t.g[i] = e.g[i];
    t.rotation = e.rotation;
    return t;
}

// i is the index of the x word, 0 for the first point and 2 for the second.
PointF at(const ElementGeometry& e, std::size_t i) {
    return {static_cast<float>(e.g[i]), static_cast<float>(e.g[i + 1])};
}

// The LINE's two points, running towards the picked end.
std::array<PointF, 2> towardsPickedEnd(const ElementGeometry& line, bool firstPointPicked) {
    // Picking the first point reverses the LINE, which also swaps what counts as its right side in
    // ParallelStep.
    if (firstPointPicked) return {at(line, 2), at(line, 0)};
    return {at(line, 0), at(line, 2)};
}

}  // namespace

std::optional<int> CopyCount(double typed, int least) {
    // Infinity equals its own rounding, so it needs the separate finite test. A typed 2.5 is
    // refused, not rounded.
    if (!std::isfinite(typed) || typed != std::round(typed)) return std::nullopt;
    // The bounds are checked before the cast, since converting a double that does not fit an int
    // is undefined.
    if (typed < least || typed > kMostCopies) return std::nullopt;
    return static_cast<int>(typed);
}

bool LinearStepAccepted(double dX, double dY) {
    if (!std::isfinite(dX) || !std::isfinite(dY)) return false;
    if (std::abs(dX) > 16000 || std::abs(dY) > 16000) return false;
    // One axis may be 0 and either may be negative; only a step that moves nothing is refused.
    return dX != 0 || dY != 0;
}

TransformedItem RepeatCopy(const ElementGeometry& e, double dX, double dY, int i) {
    TransformedItem t = asReals(e);
    // The whole offset is rounded, not each step: a step of 0.4 has moved 2 mils at copy 5, while
    // steps rounded one by one would never move.
    t.g[0] = static_cast<float>(std::lround(e.g[0] + i * dX));
    t.g[1] = static_cast<float>(std::lround(e.g[1] + i * dY));
    if (e.type == kLine) {
        t.g[2] = static_cast<float>(std::lround(e.g[2] + i * dX));
        t.g[3] = static_cast<float>(std::lround(e.g[3] + i * dY));
    }
    return t;
}

std::optional<PointF> RotationCentre(PointF cp1, PointF cp2, double degrees) {
    const double half = std::sin(Radians(degrees / 2));
    // A step of 360 gives a sine that is tiny but not exactly 0 in floating point, hence the
    // tolerance. Without this test the radius below would be divided by almost nothing.
    if (!std::isfinite(degrees) || std::abs(half) < 1e-9) return std::nullopt;
    const double dx = cp2.x - cp1.x, dy = cp2.y - cp1.y;
    const double length = std::hypot(dx, dy);
    // CP1 to CP2 is the chord of one step, so the radius is half the chord over the sine of half
    // the angle. For (0, 0), (100, 0) and 90 degrees, h = 50, r is about 70.7, the distance is 50
    // and the centre is (50, -50).
    const double h = length / 2, r = h / half;
    // For a step of 180 degrees r equals h, and rounding could leave a difference just below 0;
    // the absolute value keeps the root from becoming NaN.
    const double distance = std::sqrt(std::abs(r * r - h * h));
    const double mx = (cp1.x + cp2.x) / 2.0, my = (cp1.y + cp2.y) / 2.0;
    // With both points in one place there is no direction to divide by, and the midpoint is that
    // place itself.
    if (length == 0) return PointF{static_cast<float>(mx), static_cast<float>(my)};
    // To the right of CP1 -> CP2: its direction minus 90 degrees.
    return PointF{static_cast<float>(mx + dy / length * distance),
                  static_cast<float>(my - dx / length * distance)};
}

bool RotateStepAccepted(double degrees) {
    return std::isfinite(degrees) && degrees != 0 && std::abs(degrees) < 360;
}

int RotateCopyCount(double degrees, int n) {
    if (!RotateStepAccepted(degrees)) return 0;
    // A step of 90 with n = 10 stops at 3 copies, as the fourth would reach 360. The small margin
    // also stops steps such as 360 / 7, whose multiple may land a hair under the full turn.
    // Negative steps count by their size.
    int copies = 0;
    while (copies < n && std::abs((copies + 1) * degrees) < 360 - 1e-6) ++copies;
    return copies;
}

bool SolidRectStepAccepted(double degrees) {
    // RotateCopy turns a RECT's size by i quarter turns whatever the angle, so only a step of
    // exactly 90 keeps size and corner together; -90 is refused too.
    return degrees == 90;
}

PointF RotatedPoint(PointF c, PointF p, double degrees) {
    const double a = Radians(degrees);
    const double x = p.x - c.x, y = p.y - c.y;
    return {static_cast<float>(c.x + x * std::cos(a) - y * std::sin(a)),
            static_cast<float>(c.y + x * std::sin(a) + y * std::cos(a))};
}

TransformedItem RotateCopy(const ElementGeometry& e, PointF c, double degrees, int i) {
    TransformedItem t = asReals(e);
    const PointF first = RotatedPoint(c, at(e, 0), i * degrees);
    t.g[0] = first.x;
    t.g[1] = first.y;
    switch (e.type) {
        case kLine: {
            const PointF second = RotatedPoint(c, at(e, 2), i * degrees);
            t.g[2] = second.x;
            t.g[3] = second.y;
            break;
        }
        case kArc: {
            // The start is rounded to whole degrees before the turn is added. fmod keeps the sign
            // of its input, so a start of 0 turned by -30 gives -30, which the next line lifts to
            // 330, stored as 1320 quarter degrees.
            double start = std::fmod(std::round(e.g[3] / 4.0) + i * degrees, 360.0);
            if (start < 0) start += 360;
            t.g[3] = static_cast<float>(std::lround(start * 4));
            break;
        }
        case kRect: {
            float w = e.g[2], h = e.g[3];
            // The double remainder brings a negative i into 0..3, so -1 means three turns. Each
            // pass takes (w, h) to (-h, w).
            for (int k = 0; k < ((i % 4) + 4) % 4; ++k) {
                const float turned = -h;
                h = w;
                w = turned;
            }
            t.g[2] = w;
            t.g[3] = h;
            break;
        }
        default:
            break;
    }
    return t;
}

std::array<ElementGeometry, 4> RectSides(const ElementGeometry& r) {
    const int16_t x = r.g[0], y = r.g[1];
    const auto x2 = static_cast<int16_t>(x + r.g[2]), y2 = static_cast<int16_t>(y + r.g[3]);
    // Each side starts where the one before ended, and the last returns to the corner (x, y).
    return {ElementGeometry{kLine, {x, y, x, y2}}, ElementGeometry{kLine, {x, y2, x2, y2}},
            ElementGeometry{kLine, {x2, y2, x2, y}}, ElementGeometry{kLine, {x2, y, x, y}}};
}

PointI ParallelStep(const ElementGeometry& line, bool firstPointPicked, double d) {
    const auto [from, to] = towardsPickedEnd(line, firstPointPicked);
    // Right of the direction is its angle minus 90: for a LINE running along +x and d = 20 the
    // step is (0, -20). A negative d puts the copies on the left.
    const double phi = Radians(VectorAngle(to.x - from.x, to.y - from.y) - 90);
    return {static_cast<int16_t>(std::lround(std::cos(phi) * d)),
            static_cast<int16_t>(std::lround(std::sin(phi) * d))};
}

std::vector<TransformedItem> PolygonSides(const ElementGeometry& line, bool firstPointPicked, int n) {
    std::vector<TransformedItem> sides;
    if (n < 3) return sides;
    const auto [first, last] = towardsPickedEnd(line, firstPointPicked);
    const double step = 2 * std::numbers::pi / n;
    const double side = std::hypot(last.x - first.x, last.y - first.y);
    double phi = Radians(VectorAngle(last.x - first.x, last.y - first.y));
    PointF from = last;
    auto add = [&](PointF a, PointF b) {
        TransformedItem t = asReals(line);
        t.g = {a.x, a.y, b.x, b.y, 0};
        sides.push_back(t);
    };
    // For n = 4 and a LINE from (0, 0) to (100, 0) the loop adds (100, 0) to (100, 100) and (100,
    // 100) to (0, 100).
    for (int i = 1; i <= n - 2; ++i) {
        const PointF to{from.x + static_cast<float>(std::lround(std::cos(phi + step) * side)),
                        from.y + static_cast<float>(std::lround(std::sin(phi + step) * side))};
        add(from, to);
        phi += step;
        from = to;
    }
    // The closing side joins the two known points instead of being computed from the angle, so the
    // polygon closes exactly and this side takes up the rounding of the others.
    add(first, from);
    return sides;
}

}  // namespace aw
