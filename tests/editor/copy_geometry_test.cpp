/*
 * Checks the arithmetic of the copy commands: linear repeats, rotated copies, parallel copies of a
 * line and polygons grown from one line. The usual path is a typed number or step that is first
 * accepted or refused, then turned into a count or an offset, from which copy number i is computed
 * from the original element rather than from the copy before it. Results come back as five float
 * words per element, whose meaning depends on the element type. The functions get values and
 * return values, so the tests share no state and can run in any order.
 */
#include "editor/copy_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

std::array<float, 5> words(const TransformedItem& t) {
    return t.g;
}
// Trigonometry leaves tiny residues where a coordinate should be 0, so rotated results are rounded
// before an exact comparison. A residue below zero rounds to -0, which still compares equal to 0.
std::array<float, 5> rounded(const TransformedItem& t) {
    std::array<float, 5> r{};
    for (std::size_t i = 0; i < 5; ++i) r[i] = std::round(t.g[i]);
    return r;
}

// The lower limit belongs to the caller: 2 is refused when the least is 3. NaN and 1e30 have no
// int value, and converting them would be undefined, so they must be refused while still a double.
TEST(CopyCount, WholeNumbersFromTheLeastTo16000) {
    struct Case {
        double typed;
        int least;
        std::optional<int> count;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {3, 1, 3},
        {1, 1, 1},
        {0, 1, std::nullopt},
        {-2, 1, std::nullopt},
        {16000, 1, 16000},
        {16001, 1, std::nullopt},
        {2.5, 1, std::nullopt},
        {40000, 1, std::nullopt},
        {nan, 1, std::nullopt},
        {3, 3, 3},
        {2, 3, std::nullopt},
        {1e30, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyCount(c.typed, c.least), c.count) << c.typed << " from " << c.least;
}

// Each component may reach 16000 in either direction, and a step of (0, 0) is refused because its
// copies would lie on the original. In the arc case the step is multiplied before rounding: 10 + 3
// * 33.4 = 110.2 gives 110, where a step rounded first to 33 would give 109.
TEST(LinearRepeat, StepsAndCopies) {
    EXPECT_TRUE(LinearStepAccepted(100, 0));
    EXPECT_TRUE(LinearStepAccepted(-16000, 16000));
    EXPECT_FALSE(LinearStepAccepted(0, 0));
    EXPECT_FALSE(LinearStepAccepted(16000.5, 0));
    EXPECT_FALSE(LinearStepAccepted(0, std::numeric_limits<double>::infinity()));
    const ElementGeometry line{kLine, {0, 0, 50, 10}};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(words(RepeatCopy(line, 100, 0, i)),
                  (std::array<float, 5>{100.0f * i, 0, 50 + 100.0f * i, 10, 0}));
    // Only the first point of the others; rounded to the mil.
    EXPECT_EQ(words(RepeatCopy({kArc, {10, 10, 30, 40, 360}}, 33.4, -0.6, 3)),
              (std::array<float, 5>{110, 8, 30, 40, 360}));
}

TEST(RotateCopy, StepsCentresAndRotatedPoints) {
    // A step of 0 or a full turn makes nothing; copies stop before a full turn.
    struct Count {
        double degrees;
        int n, copies;
    };
    // The copies made are those whose total angle stays below 360 degrees, up to the number asked
    // for: at 45 degrees the seventh stands at 315 and the eighth would cover the original, so 10
    // becomes 7. At 359 the second copy would already be past the turn.
    const Count counts[] = {{0, 5, 0},   {360, 2, 0}, {-360, 2, 0}, {400, 2, 0},  {45, 2, 2},
                            {45, 10, 7}, {90, 4, 3},  {-90, 4, 3},  {30, 20, 11}, {359, 3, 1}};
    for (const Count& c : counts)
        EXPECT_EQ(RotateCopyCount(c.degrees, c.n), c.copies) << c.degrees << " x " << c.n;

    // The centre to the right of CP1 -> CP2, for either sign of the angle.
    struct Centre {
        PointF cp1, cp2;
        double degrees;
        PointF centre;
    };
    // The two points are a chord of the circle, and the centre lies half the chord divided by
    // tan(angle / 2) from its midpoint. For a chord of 200, 60 degrees gives 100 / tan 30 =
    // 173.205, and 180 degrees puts the centre on the midpoint itself.
    const Centre centres[] = {
        {{0, 0}, {200, 0}, 90, {100, -100}},      {{0, 0}, {200, 0}, -90, {100, -100}},
        {{0, 0}, {0, 200}, 90, {100, 100}},       {{0, 0}, {200, 0}, 180, {100, 0}},
        {{0, 0}, {200, 0}, 60, {100, -173.205f}},
    };
    for (const Centre& c : centres) {
        const auto got = RotationCentre(c.cp1, c.cp2, c.degrees);
        ASSERT_TRUE(got) << c.degrees;
        EXPECT_NEAR(got->x, c.centre.x, 0.01) << c.degrees;
        EXPECT_NEAR(got->y, c.centre.y, 0.01) << c.degrees;
    }
    // A full turn or no turn brings a point back to itself, so two different points fix no centre
    // and the result is empty.
    EXPECT_FALSE(RotationCentre({0, 0}, {200, 0}, 360));
    EXPECT_FALSE(RotationCentre({0, 0}, {200, 0}, 0));

    struct Turn {
        PointF c, p;
        double degrees;
        PointF to;
    };
    // Positive angles run counterclockwise and may pass a full turn: 450 acts as 90.
    const Turn turns[] = {
        {{0, 0}, {100, 0}, 90, {0, 100}},        {{0, 0}, {100, 0}, 30, {86.6025f, 50}},
        {{100, 100}, {200, 100}, 180, {0, 100}}, {{10, 10}, {10, 60}, -90, {60, 10}},
        {{0, 0}, {100, 0}, 450, {0, 100}},
    };
    for (const Turn& t : turns) {
        const PointF got = RotatedPoint(t.c, t.p, t.degrees);
        EXPECT_NEAR(got.x, t.to.x, 0.01) << t.degrees;
        EXPECT_NEAR(got.y, t.to.y, 0.01) << t.degrees;
    }
}

TEST(RotateCopy, EachKindOfCopy) {
    const PointF c{0, 0};
    struct Case {
        const char* name;
        ElementGeometry e;
        double degrees;
        int i;
        std::array<float, 5> out;  // rounded
    };
    // Arc starts are in quarter degrees and wrap at 1440: 41 + 360 = 401 is cut to the whole
    // degree at 400, 1400 + 360 wraps to 320, and 40 - 360 wraps to 1120. A rect keeps its turned
    // size as signed values, so (30, 10) becomes (-10, 30).
    const Case cases[] = {
        {"line, copy 2 by 45", {kLine, {100, 0, 200, 0}}, 45, 2, {0, 100, 0, 200, 0}},
        {"arc start grows in whole degrees", {kArc, {100, 0, 50, 41, 360}}, 90, 1, {0, 100, 50, 400, 360}},
        {"arc start stays within a turn", {kArc, {100, 0, 50, 1400, 360}}, 90, 1, {0, 100, 50, 320, 360}},
        {"arc start with a negative step", {kArc, {100, 0, 50, 40, 360}}, -90, 1, {0, -100, 50, 1120, 360}},
        {"solid rect by quarter turns", {kRect, {100, 0, 30, 10}}, 90, 1, {0, 100, -10, 30, 0}},
        {"solid rect twice", {kRect, {100, 0, 30, 10}}, 90, 2, {-100, 0, -30, -10, 0}},
        {"entry", {kEntry, {0, 100}}, 90, 1, {-100, 0, 0, 0, 0}},
        {"circle", {kCircle, {0, 100, 25}}, 180, 1, {0, -100, 25, 0, 0}},
    };
    for (const Case& k : cases) EXPECT_EQ(rounded(RotateCopy(k.e, c, k.degrees, k.i)), k.out) << k.name;
    EXPECT_TRUE(SolidRectStepAccepted(90));
    // A solid rect is stored as a corner and two sizes along the axes, which cannot describe it at
    // 45 degrees.
    EXPECT_FALSE(SolidRectStepAccepted(45));
    EXPECT_FALSE(SolidRectStepAccepted(-90));
}

TEST(RotateCopy, AnOutlineRectTwiceBy45GivesEightLines) {
    // The four sides run head to tail around the rect, each starting where the one before ended,
    // so turning them separately by the same angle keeps the outline closed.
    const std::array<ElementGeometry, 4> sides = RectSides({kRect, {0, 0, 100, 50}});
    const std::array<std::array<int16_t, 5>, 4> expected{
        {{0, 0, 0, 50, 0}, {0, 50, 100, 50, 0}, {100, 50, 100, 0, 0}, {100, 0, 0, 0, 0}}};
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(sides[s].type, kLine);
        EXPECT_EQ(sides[s].g, expected[s]);
    }
    int lines = 0;
    for (const ElementGeometry& side : sides)
        for (int i = 1; i <= RotateCopyCount(45, 2); ++i) {
            RotateCopy(side, {0, 0}, 45, i);
            ++lines;
        }
    EXPECT_EQ(lines, 8);
    // The corner (100, 50) turned by 90 about the origin.
    EXPECT_EQ(rounded(RotateCopy(sides[2], {0, 0}, 45, 2)), (std::array<float, 5>{-50, 100, 0, 100, 0}));
}

TEST(ParallelCopies, TheStepLiesToTheRightOfTheLineTowardsItsPickedEnd) {
    struct Case {
        ElementGeometry line;
        bool firstPicked;
        double d;
        PointI step;
    };
    // The direction matters, not just the slope: the diagonal run both ways has slope 1, yet the
    // steps are (71, -71) and (-71, 71). Picking the other end or negating the distance flips the
    // side, and 100 / sqrt(2) = 70.7 rounds to 71.
    const Case cases[] = {
        {{kLine, {0, 0, 100, 0}}, false, 50, {0, -50}},
        {{kLine, {0, 0, 100, 0}}, true, 50, {0, 50}},
        {{kLine, {0, 0, 0, 100}}, false, 50, {50, 0}},
        {{kLine, {0, 0, 100, 100}}, false, 100, {71, -71}},
        {{kLine, {0, 0, 100, 0}}, false, -50, {0, 50}},
        // Running down and to the left: the angle of the line from its own quadrant.
        {{kLine, {0, 100, 0, 0}}, false, 50, {-50, 0}},
        {{kLine, {100, 100, 0, 0}}, false, 100, {-71, 71}},
        // A LINE of no length runs at 90 degrees: the copies go to the right along x.
        {{kLine, {50, 50, 50, 50}}, false, 50, {50, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParallelStep(c.line, c.firstPicked, c.d), c.step)
            << c.line.g[2] << "," << c.line.g[3] << (c.firstPicked ? " first" : " second") << " " << c.d;
}

TEST(PolygonFromLine, SidesCounterClockwiseFromThePickedEnd) {
    // n = 4 from a horizontal line whose right end was picked: a square above it.
    std::vector<TransformedItem> square = PolygonSides({kLine, {0, 0, 100, 0}}, false, 4);
    // The given line is itself one side, so n sides need n - 1 new ones.
    ASSERT_EQ(square.size(), 3u);
    EXPECT_EQ(words(square[0]), (std::array<float, 5>{100, 0, 100, 100, 0}));
    EXPECT_EQ(words(square[1]), (std::array<float, 5>{100, 100, 0, 100, 0}));
    // The closing side is written from the line's unpicked end to the last corner, so it meets the
    // line exactly whatever rounding the corners took.
    EXPECT_EQ(words(square[2]), (std::array<float, 5>{0, 0, 0, 100, 0}));
    // Its left end picked: the square continues there, below the line.
    square = PolygonSides({kLine, {0, 0, 100, 0}}, true, 4);
    ASSERT_EQ(square.size(), 3u);
    EXPECT_EQ(words(square[0]), (std::array<float, 5>{0, 0, 0, -100, 0}));
    EXPECT_EQ(words(square[2]), (std::array<float, 5>{100, 0, 100, -100, 0}));
    // A triangle: two sides, the closing one back to the line's first point.
    const std::vector<TransformedItem> triangle = PolygonSides({kLine, {0, 0, 100, 0}}, false, 3);
    ASSERT_EQ(triangle.size(), 2u);
    // The first side leaves (100, 0) turned 120 degrees from the line's direction: 100 - 50 = 50
    // and 86.6, rounded to 87.
    EXPECT_EQ(words(triangle[0]), (std::array<float, 5>{100, 0, 50, 87, 0}));
    EXPECT_EQ(words(triangle[1]), (std::array<float, 5>{0, 0, 50, 87, 0}));
    // Fewer than three sides enclose nothing, so the result is empty.
    EXPECT_TRUE(PolygonSides({kLine, {0, 0, 100, 0}}, false, 2).empty());
    EXPECT_EQ(PolygonSides({kLine, {0, 0, 100, 0}}, false, 6).size(), 5u);
}

}  // namespace
}  // namespace aw
