/*
 * Checks the hatch generator: outline elements are entered one by one into a HatchOutline, and
 * HatchLines cuts them into parallel segments at a given distance and angle. One test judges the
 * segments by geometry computed independently here, through point-in-shape, distance and area,
 * over several shapes and angles. The others compare exact segments where round numbers allow it,
 * for edges, corners and touching lines. The last one covers what the outline accepts and the
 * bounding box it keeps.
 */
#include "editor/hatch_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

// A closed outline as the test knows it: polygons and full circles, inside by the even-odd rule.
struct Shape {
    std::string name;
    std::vector<std::vector<PointI>> polygons;
    struct Circle {
        int x, y, r;
    };
    std::vector<Circle> circles;
    double area;  // the filled area

    // Enters the shape the way a caller would, element by element. The modulo closes each polygon:
    // with 4 corners the edge from corner 3 ends at (3 + 1) % 4 = 0. The checks are EXPECT and not
    // ASSERT, since ASSERT returns without a value and does not compile in a function with a
    // result.
    HatchOutline outline() const {
        HatchOutline o;
        for (const auto& p : polygons)
            for (std::size_t i = 0; i < p.size(); ++i)
                EXPECT_TRUE(FillOutlineAdd(
                    o, {kLine, {p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y}}));
        for (const Circle& c : circles)
            EXPECT_TRUE(FillOutlineAdd(
                o, {kCircle,
                    {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.r)}}));
        return o;
    }
    // Counts the edges crossed by a ray towards larger x. Comparing both ends with the same strict
    // test counts a corner once and skips horizontal edges, so the division never meets a zero
    // height. A circle flips the result too, which makes one inside a polygon a hole: at (0, 0)
    // the rectangle around a circle gives true, and the circle turns it back to false.
    bool inside(double x, double y) const {
        bool in = false;
        for (const auto& p : polygons)
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i].y > y) != (p[j].y > y) &&
                    x < (p[j].x - p[i].x) * (y - p[i].y) / double(p[j].y - p[i].y) + p[i].x)
                    in = !in;
        for (const Circle& c : circles)
            if (std::hypot(x - c.x, y - c.y) < c.r) in = !in;
        return in;
    }
    // Distance to the nearest point of any edge or ring, whether the point is inside or outside.
    // Polygon corners that follow each other must differ, or the projection below divides by zero.
    double distanceToOutline(double x, double y) const {
        double best = 1e9;
        for (const auto& p : polygons)
            for (std::size_t i = 0; i < p.size(); ++i) {
                const PointI a = p[i], b = p[(i + 1) % p.size()];
                const double dx = b.x - a.x, dy = b.y - a.y;
                // The position of the nearest point along the edge, held between its ends. For the
                // edge (0, 0) to (3000, 0) and the point (3100, 0) the raw value is about 1.03;
                // clamped to 1 it gives the distance 100 to the corner instead of 0 to the
                // extended line.
                const double t =
                    std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
            }
        for (const Circle& c : circles) best = std::min(best, std::abs(std::hypot(x - c.x, y - c.y) - c.r));
        return best;
    }
};

const double kPi = std::numbers::pi;

// The areas are worked out by hand and must follow the coordinates: the notch of the U is 2010 -
// 990 = 1020 wide and 2000 - 1010 = 990 deep. The order matters as well, because a test below
// takes the U by its index 2.
std::vector<Shape> shapes() {
    return {
        {"rectangle", {{{-1000, -700}, {1000, -700}, {1000, 700}, {-1000, 700}}}, {}, 2000.0 * 1400},
        {"convex hexagon",
         {{{0, -1000}, {866, -500}, {866, 500}, {0, 1000}, {-866, 500}, {-866, -500}}},
         {},
         6 * 0.5 * 1000 * 866},
        {"concave U",
         {{{0, 0}, {3000, 0}, {3000, 2000}, {2010, 2000}, {2010, 1010}, {990, 1010}, {990, 2000}, {0, 2000}}},
         {},
         3000.0 * 2000 - 1020.0 * 990},
        {"rectangle around a circle",
         {{{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}},
         {{0, 0, 500}},
         2000.0 * 2000 - kPi * 500 * 500},
        {"circle", {}, {{100, -200, 1000}}, kPi * 1000 * 1000},
    };
}

// The lines of each outline at each angle: midpoints inside, ends on the outline, D apart, and
// together covering the area.
TEST(HatchLines, FillEachOutlineAtEachAngle) {
    constexpr int kD = 25;
    for (const Shape& shape : shapes()) {
        const HatchOutline o = shape.outline();
        for (int angle : {0, 30, 45, 90}) {
            const std::string what = shape.name + " at " + std::to_string(angle);
            const std::vector<HatchSegment> lines = HatchLines(o, kD, angle);
            ASSERT_FALSE(lines.empty()) << what;
            const double a = angle * kPi / 180;
            // The unit normal of the hatch direction. Projected on it, every point of one hatch
            // line has the same offset: at 0 degrees the offset is y, at 90 degrees it is -x.
            const double nx = -std::sin(a), ny = std::cos(a);
            double total = 0;
            std::vector<double> offsets;
            for (const HatchSegment& s : lines) {
                const double mx = (s.a.x + s.b.x) / 2.0, my = (s.a.y + s.b.y) / 2.0;
                EXPECT_TRUE(shape.inside(mx, my))
                    << what << ": " << s.a.x << "," << s.a.y << " " << s.b.x << "," << s.b.y;
                // The ends are whole numbers, so rounding can put one up to about 0.71 beside the
                // exact crossing.
                EXPECT_LE(shape.distanceToOutline(s.a.x, s.a.y), 1.0)
                    << what << ": " << s.a.x << "," << s.a.y;
                EXPECT_LE(shape.distanceToOutline(s.b.x, s.b.y), 1.0)
                    << what << ": " << s.b.x << "," << s.b.y;
                // Along the hatch direction, within the rounding of the ends.
                const double along = std::abs((s.b.x - s.a.x) * nx + (s.b.y - s.a.y) * ny);
                // Despite its name the value is the difference of the two ends measured across the
                // hatch direction. It would be 0 without rounding, and two ends each 0.71 off give
                // at most about 1.42.
                EXPECT_LE(along, 1.5) << what;
                total += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
                offsets.push_back(mx * nx + my * ny);
            }
            // Sorting by offset brings the pieces of one hatch line together, so the loop needs to
            // compare neighbours alone. The U has two such pieces wherever a line passes through
            // both arms.
            std::sort(offsets.begin(), offsets.end());
            for (std::size_t i = 1; i < offsets.size(); ++i) {
                const double gap = offsets[i] - offsets[i - 1];
                if (gap < 1.5) continue;  // another piece of the same hatch line
                EXPECT_NEAR(gap, kD, 1.5)
                    << what << " between lines at " << offsets[i - 1] << " and " << offsets[i];
            }
            // Each line stands for a strip kD wide, so length times kD approximates the area. For
            // the rectangle at 0 degrees, 55 lines inside of length 2000 give 55 * 2000 * 25 =
            // 2750000 against 2800000, a ratio of 0.982 and within the 3 percent allowed.
            EXPECT_NEAR(total * kD / shape.area, 1.0, 0.03) << what;
        }
    }
}

TEST(HatchLines, ARectangleAtDensity100HasNineLinesAndNoneOnItsTopEdge) {
    HatchOutline o;
    FillOutlineAdd(o, {kRect, {0, 0, 1000, 1000}});
    std::vector<HatchSegment> expected;
    // Lines lying on the bottom edge at y = 0 or the top edge at y = 1000 are left out. The
    // comparison is exact, so it also fixes the order, rising in y, and the direction, from left
    // to right.
    for (int16_t y = 100; y <= 900; y += 100) expected.push_back({{0, y}, {1000, y}});
    EXPECT_EQ(HatchLines(o, 100, 0), expected);
}

TEST(HatchLines, TheConcaveOutlineIsCrossedFourTimes) {
    // The floor of the notch lies at 1010, just above the line at y = 1000, which therefore still
    // runs the whole width.
    const Shape u = shapes()[2];
    const std::vector<HatchSegment> lines = HatchLines(u.outline(), 500, 0);
    // y = 500 and 1000 across the base, y = 1500 through both arms, none on the top edges.
    EXPECT_EQ(lines, (std::vector<HatchSegment>{{{0, 500}, {3000, 500}},
                                                {{0, 1000}, {3000, 1000}},
                                                {{0, 1500}, {990, 1500}},
                                                {{2010, 1500}, {3000, 1500}}}));
}

// Two cases where a hatch line passes exactly through a corner. At the peak (500, 500) both edges
// lie below the line, so it makes no segment. At (-300, 500) one edge comes from above and one
// from below, and together they must count as a single crossing, or the ends would pair up
// wrongly.
TEST(HatchLines, APeakIsTouchedAndASharedCornerCrossed) {
    HatchOutline peak;
    for (auto [a, b] :
         {std::pair<PointI, PointI>{{0, 0}, {1000, 0}}, {{1000, 0}, {500, 500}}, {{500, 500}, {0, 0}}})
        FillOutlineAdd(peak, {kLine, {a.x, a.y, b.x, b.y}});
    EXPECT_EQ(HatchLines(peak, 100, 0), (std::vector<HatchSegment>{{{100, 100}, {900, 100}},
                                                                   {{200, 200}, {800, 200}},
                                                                   {{300, 300}, {700, 300}},
                                                                   {{400, 400}, {600, 400}}}));
    HatchOutline corner;
    const std::vector<PointI> p{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {-300, 500}};
    for (std::size_t i = 0; i < p.size(); ++i)
        FillOutlineAdd(corner, {kLine, {p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y}});
    const std::vector<HatchSegment> lines = HatchLines(corner, 100, 0);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], (HatchSegment{{-300, 500}, {1000, 500}}));
    // The edge from (-300, 500) to (0, 0) is at x = -300 * 100 / 500 = -60 when y is 100.
    EXPECT_EQ(lines[0], (HatchSegment{{-60, 100}, {1000, 100}}));
}

TEST(HatchLines, ACircleAtNinetyDegreesIsFilledByVerticalLinesAndItsTouchingLinesMakeNone) {
    HatchOutline o;
    FillOutlineAdd(o, {kCircle, {0, 0, 500}});
    const std::vector<HatchSegment> lines = HatchLines(o, 100, 90);
    // x = -400 .. 400; the line at x = 500 only touches.
    ASSERT_EQ(lines.size(), 9u);
    // Half the chord at x = -400 is the root of 500 * 500 - 400 * 400 = 90000, which is 300.
    EXPECT_EQ(lines[0], (HatchSegment{{-400, -300}, {-400, 300}}));
    EXPECT_EQ(lines[4], (HatchSegment{{0, -500}, {0, 500}}));
    EXPECT_EQ(lines[8].a.x, 400);
}

// A density of 0 or below falls back to 8, which puts 12 lines into a height of 100.
TEST(HatchLines, DensityAndStop) {
    HatchOutline o;
    FillOutlineAdd(o, {kRect, {0, 0, 100, 100}});
    EXPECT_EQ(HatchLines(o, 0, 0).size(), 12u);  // at 8, 16, ... 96
    EXPECT_EQ(HatchLines(o, -5, 0).size(), 12u);
    int asked = 0;
    // The callback is asked before a line is made. Its fourth answer is the first false one, which
    // ends the work and keeps the three lines already there.
    EXPECT_EQ(HatchLines(o, 10, 0, [&] { return ++asked <= 3; }).size(), 3u);
    EXPECT_TRUE(HatchLines(HatchOutline{}, 100, 45).empty());
}

TEST(FillOutlineAdd, EachKindAndTheField) {
    HatchOutline o;
    // Negative sizes run back from the given corner: 100 - 50 = 50 and 100 - 20 = 80, so the edges
    // start from the normalized lower left corner (50, 80).
    EXPECT_TRUE(FillOutlineAdd(o, {kRect, {100, 100, -50, -20}}));
    ASSERT_EQ(o.edges.size(), 4u);
    EXPECT_EQ(o.edges[0].a, (PointI{50, 80}));
    EXPECT_EQ(o.edges[0].b, (PointI{50, 100}));
    EXPECT_EQ(o.edges[2].a, (PointI{100, 100}));
    EXPECT_EQ((std::array<int16_t, 4>{o.minX, o.minY, o.maxX, o.maxY}),
              (std::array<int16_t, 4>{50, 80, 100, 100}));

    HatchOutline arcs;
    EXPECT_TRUE(FillOutlineAdd(arcs, {kArc, {0, 0, 100, 360, -720}}));  // 90 back to -90
    ASSERT_EQ(arcs.arcs.size(), 1u);
    // A negative sweep is turned round to start at its other end: 360 - 720 = -360, plus a full
    // turn of 1440 quarter degrees, is 1080. The box then covers the right half of the circle, x
    // from 0 to 100.
    EXPECT_EQ(arcs.arcs[0].start, 1080);
    EXPECT_EQ(arcs.arcs[0].sweep, 720);
    EXPECT_EQ((std::array<int16_t, 4>{arcs.minX, arcs.minY, arcs.maxX, arcs.maxY}),
              (std::array<int16_t, 4>{0, -100, 100, 100}));

    HatchOutline out;
    // Coordinates may reach 16000. The line ends at 16001 and the arc starts at 15950 + 100 =
    // 16050, so both are refused, and neither may leave a part of itself in the outline.
    EXPECT_FALSE(FillOutlineAdd(out, {kLine, {0, 0, 16001, 0}}));
    EXPECT_FALSE(FillOutlineAdd(out, {kArc, {15950, 0, 100, 0, 360}}));
    EXPECT_TRUE(out.edges.empty());
    EXPECT_TRUE(out.arcs.empty());
    EXPECT_FALSE(FillOutlineAdd(out, {kCircle, {15950, 0, 100}}));
    EXPECT_EQ(out.arcs.size(), 1u);  // a circle's outline stays entered
    // A text is no outline, yet it is not reported as a failure.
    EXPECT_TRUE(FillOutlineAdd(out, {kText, {0, 0, 4}}));
}

}  // namespace
}  // namespace aw
