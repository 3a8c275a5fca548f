// The editors' arc geometry: angles, normalisation, arcs through three points and tangent to a path,
// the end move and radius change of a stored arc and the end a cursor picks, each a table.
#include "editor/arc_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace aw {
namespace {

using namespace primitive_type;

// Start and sweep are in quarter degrees: 360 is a quarter turn, 1440 a full one. A positive sweep
// runs counterclockwise, a negative one clockwise.
Primitive arc(int16_t cx, int16_t cy, int16_t r, int16_t start, int16_t sweep) {
    Primitive p;
    p.type = kArc;
    p.g = {cx, cy, r, start, sweep};
    return p;
}

TEST(VectorAngle, TableOfDirections) {
    struct Case {
        double dx, dy, degrees;
    };
    // The zero vector has no direction; 90 is the fixed answer for it, the same as for straight
    // up.
    const Case cases[] = {{0, 0, 90}, {0, 5, 90},    {0, -5, 270}, {-1, 0, 180}, {1, -1, 315},
                          {1, 1, 45}, {-1, -1, 225}, {-1, 1, 135}, {3, 0, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(VectorAngle(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
    EXPECT_NEAR(VectorAngle(10000, -1), 359.9943, 0.0001);
    // A hair below the axis stays below a full turn.
    const double hair = VectorAngle(1, -1e-17);
    // The angle is about -5.7e-16 degrees. Adding 360 to it in double gives exactly 360, so adding
    // a turn to negative angles isn't enough to keep the result below 360.
    EXPECT_GE(hair, 0);
    EXPECT_LT(hair, 360);
}

TEST(ArcNormalize, DescribesTheArcFromItsPositiveEnd) {
    struct Case {
        int16_t start, sweep, normalStart, normalSweep;
    };
    // A negative sweep moves the start to the other end: 40 - 120 = -80. That start is expected as
    // it is, without another turn added, while a start of -40 with a positive sweep becomes 1400.
    // Users of the result must cope with a negative start.
    const Case cases[] = {
        {40, -120, -80, 120},  // 10 degrees, -30: from -20 degrees, +30
        {1500, 100, 60, 100},  // 375 degrees is 15
        {-40, 40, 1400, 40},   // -10 degrees is 350
        {200, 300, 200, 300},
    };
    for (const Case& c : cases) {
        Primitive p = arc(0, 0, 100, c.start, c.sweep);
        ArcNormalize(p);
        EXPECT_EQ(p.g[3], c.normalStart) << c.start << "," << c.sweep;
        EXPECT_EQ(p.g[4], c.normalSweep) << c.start << "," << c.sweep;
    }
}

TEST(ThreePointArc, TableOfPointTriples) {
    struct Case {
        const char* name;
        // p is the point the arc passes through, a and b are its ends. The sweep comes out
        // positive, so the side p lies on decides which end is the start.
        RealPoint p, a, b;
        bool found;
        ArcValues arc;
    };
    // For (0, 10) between (-1000, 0) and (1000, 0) the radius is (1000² + 10²) / 20 = 50005, which
    // puts the centre at y = -49995. The limit of 32000 for the radius is inclusive.
    const Case cases[] = {
        {"through the top, from A", {0, 1000}, {1000, 0}, {-1000, 0}, true, {0, 0, 1000, 0, 720}},
        {"through the bottom, from B", {0, -1000}, {1000, 0}, {-1000, 0}, true, {0, 0, 1000, 720, 720}},
        {"a radius of 32000", {0, 32000}, {32000, 0}, {-32000, 0}, true, {0, 0, 32000, 0, 720}},
        {"collinear", {0, 0}, {1000, 0}, {-1000, 0}, false, {}},
        {"the centre beyond 16000", {0, 10}, {1000, 0}, {-1000, 0}, false, {}},
        {"a radius above 32000", {0, 33000}, {33000, 0}, {-33000, 0}, false, {}},
    };
    for (const Case& c : cases) {
        auto got = ThreePointArc(c.p, c.a, c.b);
        ASSERT_EQ(got.has_value(), c.found) << c.name;
        if (!got) continue;
        EXPECT_NEAR(got->cx, c.arc.cx, 1e-6) << c.name;
        EXPECT_NEAR(got->cy, c.arc.cy, 1e-6) << c.name;
        EXPECT_NEAR(got->r, c.arc.r, 1e-6) << c.name;
        EXPECT_NEAR(got->start, c.arc.start, 1e-6) << c.name;
        EXPECT_NEAR(got->sweep, c.arc.sweep, 1e-6) << c.name;
    }
}

TEST(TangentArc, LinesOnTheTangentAndShortTurnsArcsBeyond) {
    struct Case {
        const char* name;
        RealPoint anchor, tangent;
        int sign;
        RealPoint cursor;
        // Compared with the index of the variant, so the order of the alternatives in
        // TangentSegment matters.
        int kind;  // 0 line, 1 arc, 2 out of range
        ArcValues arc;
    };
    // The centre lies on the normal at the anchor. For (191, 18) the radius is (191² + 18²) / 36 =
    // 1022 rounded, and the turn is twice the angle of the chord, 2 * 5.38 = 10.8 degrees or 43
    // quarter degrees. For (156, 12) it is 8.8 degrees, which is still a line.
    const Case cases[] = {
        {"on the tangent line", {0, 0}, {1000, 0}, -1, {2000, 0}, 0, {}},
        {"11 degrees to the left", {0, 0}, {1000, 0}, -1, {191, 18}, 1, {0, 1022, 1022, 1080, 43}},
        {"9 degrees to the left", {0, 0}, {1000, 0}, -1, {156, 12}, 0, {}},
        {"11 degrees to the right", {0, 0}, {1000, 0}, -1, {191, -18}, 1, {0, -1022, 1022, 360, -43}},
        {"9 degrees to the right", {0, 0}, {1000, 0}, -1, {156, -12}, 0, {}},
        {"a half turn back to the left", {0, 0}, {1000, 0}, -1, {0, 2000}, 1, {0, 1000, 1000, 1080, 720}},
        {"the centre beyond 16000", {15900, 0}, {0, 1000}, -1, {16100, 200}, 2, {}},
    };
    for (const Case& c : cases) {
        const TangentSegment got = TangentArc(c.anchor, c.tangent, c.sign, c.cursor);
        ASSERT_EQ(static_cast<int>(got.index()), c.kind) << c.name;
        if (c.kind != 1) continue;
        const ArcValues& a = std::get<TangentArcResult>(got).arc;
        // The expected values are whole numbers and compared as such, so the arc must arrive
        // already rounded.
        EXPECT_DOUBLE_EQ(a.cx, c.arc.cx) << c.name;
        EXPECT_DOUBLE_EQ(a.cy, c.arc.cy) << c.name;
        EXPECT_DOUBLE_EQ(a.r, c.arc.r) << c.name;
        EXPECT_DOUBLE_EQ(a.start, c.arc.start) << c.name;
        EXPECT_DOUBLE_EQ(a.sweep, c.arc.sweep) << c.name;
    }
    // The circle through (2000, -14878) touching the x direction at (0, -15000) has its centre at
    // (0, 1454), inside the legal area, and a radius of 16454: a line, and the path beeps.
    const TangentSegment wide = TangentArc({0, -15000}, {1000, 0}, -1, {2000, -14878});
    ASSERT_TRUE(std::holds_alternative<TangentLine>(wide));
    // This turn is only about 7 degrees, short enough for a line anyway, yet the flag must be set.
    // The (156, 12) turn below is short too, but its radius is 1020, so the radius alone makes the
    // difference.
    EXPECT_TRUE(std::get<TangentLine>(wide).radiusTooLarge);
    EXPECT_FALSE(std::get<TangentLine>(TangentArc({0, 0}, {1000, 0}, -1, {156, 12})).radiusTooLarge)
        << "a short turn is no wide arc";
}

TEST(ArcEndMove, KeepsTheSweepAndTheOtherEndOrFails) {
    const Primitive quarter = arc(0, 0, 1000, 0, 360);  // 0..90 degrees
    struct Case {
        const char* name;
        Primitive arc;
        ArcEnd picked;
        RealPoint cursor;
        bool found;
        std::array<int16_t, 5> stored;
    };
    // With the sweep kept, the radius is the chord / (2 * sin(sweep / 2)): 2000 / 1.414 = 1414 in
    // the first row. Sweeps of 0 and 1440 make the sine 0 and have no answer. When the start is
    // picked, the new start is the angle of the fixed end less the sweep, 180 - 360 = -180, and
    // may be negative.
    const Case cases[] = {
        {"the end to (-1000, 0)", quarter, ArcEnd::End, {-1000, 0}, true, {0, -1000, 1414, 180, 360}},
        {"the start to (0, -1000)", quarter, ArcEnd::Start, {0, -1000}, true, {-1000, 0, 1414, -180, 360}},
        {"the end off the axes", quarter, ArcEnd::End, {300, 1700}, true, {-200, 500, 1300, 1350, 360}},
        {"the start off the axes", quarter, ArcEnd::Start, {-400, -900}, true, {-1150, 250, 1373, -228, 360}},
        {"the cursor on the fixed end", quarter, ArcEnd::End, {1000, 0}, false, {}},
        {"the cursor on the centre", quarter, ArcEnd::End, {0, 0}, false, {}},
        {"a sweep of 0", arc(0, 0, 1000, 0, 0), ArcEnd::End, {-1000, 0}, false, {}},
        {"a full turn", arc(0, 0, 1000, 0, 1440), ArcEnd::End, {-1000, 0}, false, {}},
        {"a radius rounding to 0", quarter, ArcEnd::End, {1000, 0.6}, false, {}},
        {"the centre beyond 16000", arc(15000, 0, 1000, 0, 360), ArcEnd::End, {18000, 0}, false, {}},
    };
    for (const Case& c : cases) {
        auto got = ArcEndMove(c.arc, c.picked, c.cursor);
        ASSERT_EQ(got.has_value(), c.found) << c.name;
        if (!got) continue;
        auto stored = StoredArc(*got, c.arc);
        ASSERT_TRUE(stored.has_value()) << c.name;
        EXPECT_EQ(stored->g, c.stored) << c.name;
        // Still a quarter turn, from the unchanged end to the cursor, within what the stored words
        // carry (a quarter degree at the radius).
        const RealPoint moved =
            ArcPoint(*stored, c.picked == ArcEnd::End ? stored->g[3] + stored->g[4] : stored->g[3]);
        const RealPoint kept =
            ArcPoint(*stored, c.picked == ArcEnd::End ? stored->g[3] : stored->g[3] + stored->g[4]);
        // Rounding an angle to a quarter degree shifts it by up to an eighth, about 3.1 units at a
        // radius of 1414. The tolerance suits rows of this size; larger arcs would need more.
        EXPECT_NEAR(moved.x, c.cursor.x, 3) << c.name;
        EXPECT_NEAR(moved.y, c.cursor.y, 3) << c.name;
        // These are the ends of quarter, so a new row that expects a result has to start from that
        // arc.
        const RealPoint fixed = c.picked == ArcEnd::End ? RealPoint{1000, 0} : RealPoint{0, 1000};
        EXPECT_NEAR(kept.x, fixed.x, 3) << c.name;
        EXPECT_NEAR(kept.y, fixed.y, 3) << c.name;
    }
}

TEST(ArcRadiusChange, TableOfCursors) {
    const Primitive quarter = arc(0, 0, 1000, 0, 360);
    struct Case {
        const char* name;
        RealPoint cursor;
        std::optional<int16_t> radius;
    };
    // The radius is the distance from the centre to the cursor, 1414 for (1000, 1000). 17000 is a
    // legal radius, but the start of the arc would then lie at (17000, 0), outside the field.
    const Case cases[] = {
        {"out to 2000", {2000, 0}, 2000},          {"at 45 degrees", {1000, 1000}, 1414},
        {"to the centre", {0, 0}, std::nullopt},   {"rounding to 0", {0.4, 0}, std::nullopt},
        {"above 32000", {33000, 0}, std::nullopt}, {"an end beyond 16000", {17000, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ArcRadiusChange(quarter, c.cursor), c.radius) << c.name;
}

TEST(PrimitiveEnds, TheEndNearestTheCursor) {
    const Primitive quarter = arc(0, 0, 1000, 0, 360);
    // Start and End mean the stored ends, whatever the sign of the sweep: the start of this arc is
    // at 90 degrees, where a normalised arc would have its end.
    const Primitive backwards = arc(0, 0, 1000, 360, -360);  // from 90 degrees down to 0
    // Takes plain degrees, unlike the quarter degrees of the arcs above.
    auto at = [](double degrees) {
        const double a = Radians(degrees);
        return RealPoint{1000 * std::cos(a), 1000 * std::sin(a)};
    };
    struct Case {
        const char* name;
        Primitive arc;
        RealPoint cursor;
        ArcEnd which;
        RealPoint picked, other;
    };
    const Case cases[] = {
        {"just past the middle", quarter, at(46), ArcEnd::End, {0, 1000}, {1000, 0}},
        {"just before the middle", quarter, at(44), ArcEnd::Start, {1000, 0}, {0, 1000}},
        {"a negative sweep near its start", backwards, at(80), ArcEnd::Start, {0, 1000}, {1000, 0}},
        {"a negative sweep near its end", backwards, at(10), ArcEnd::End, {1000, 0}, {0, 1000}},
    };
    for (const Case& c : cases) {
        const PrimitiveEndPoints e = PrimitiveEnds(c.arc, c.cursor);
        EXPECT_EQ(e.which, c.which) << c.name;
        EXPECT_NEAR(e.picked.x, c.picked.x, 1e-9) << c.name;
        EXPECT_NEAR(e.picked.y, c.picked.y, 1e-9) << c.name;
        EXPECT_NEAR(e.other.x, c.other.x, 1e-9) << c.name;
        EXPECT_NEAR(e.other.y, c.other.y, 1e-9) << c.name;
    }
    Primitive line;
    line.type = kLine;
    line.g = {0, 0, 1000, 0, 0};
    EXPECT_DOUBLE_EQ(PrimitiveEnds(line, {900, 10}).picked.x, 1000);
    EXPECT_DOUBLE_EQ(PrimitiveEnds(line, {100, 10}).picked.x, 0);
    Primitive rect;
    rect.type = kRect;
    rect.g = {0, 0, 1000, 500, 0};
    // The nearest corner mixes the stored ones: x from the second, y from the first.
    const RealPoint corner = PrimitiveEnds(rect, {900, 100}).picked;
    EXPECT_DOUBLE_EQ(corner.x, 1000);
    EXPECT_DOUBLE_EQ(corner.y, 0);
    Primitive circle;
    circle.type = kCircle;
    circle.g = {0, 0, 1000, 0, 0};
    // A circle has no ends; the pick is the point of the rim in the direction of the cursor,
    // however near the centre the cursor is.
    const RealPoint onCircle = PrimitiveEnds(circle, {0, -50}).picked;
    EXPECT_DOUBLE_EQ(onCircle.x, 0);
    EXPECT_DOUBLE_EQ(onCircle.y, -1000);
}

TEST(StoredWord, RefusesWhatIsNotAFiniteWordInRange) {
    // Rounding comes before the limit check: 15999.6 becomes 16000 and passes, 16000.6 becomes
    // 16001 and fails.
    EXPECT_EQ(storedWord(15999.6, kCoordinateLimit), std::optional<int16_t>(16000));
    EXPECT_EQ(storedWord(16000.6, kCoordinateLimit), std::nullopt);
    EXPECT_EQ(storedWord(-16000.4, kCoordinateLimit), std::optional<int16_t>(-16000));
    // Comparisons with NaN are false, so a test for "greater than the limit" alone would let it
    // through.
    EXPECT_EQ(storedWord(std::nan(""), kCoordinateLimit), std::nullopt);
    EXPECT_EQ(storedWord(INFINITY, kRadiusLimit), std::nullopt);
    // Converting a double that doesn't fit the integer type is undefined, so the range has to be
    // checked before the conversion.
    EXPECT_EQ(storedWord(1e12, kRadiusLimit), std::nullopt);
}

}  // namespace
}  // namespace aw
