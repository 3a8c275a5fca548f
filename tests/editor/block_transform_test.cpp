/*
 * Checks the geometry behind moving a box of elements: where points and elements land, when a
 * result has shrunk to nothing, which scales are refused and which elements a box picks up. The
 * tests hand plain values to the functions, mostly from tables of cases, so no editor session is
 * needed and no state passes from one test to the next. A transform takes a point relative to its
 * centre, turns it by quarter turns, mirrors it, scales it and then adds the centre and the
 * offset.
 */
#include "editor/block_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

TEST(BlockTransform, PointsUnderTurnsMirrorsScalesAndOffsets) {
    struct Case {
        const char* name;
        // In order: centre x and y, offset x and y, quarter turns, mirror signs for x and y,
        // scale. Values left out keep defaults that change nothing, as the identity case shows.
        BoxTransform t;
        PointI in, out;
    };
    // The turn comes before the mirror: (30, 40) turned once is (-40, 30), and the mirror in x
    // makes it (40, 30), where mirroring first would end at (-40, -30). Integer results round
    // halves away from zero, so 3 * 1.5 = 4.5 becomes 5 and -4.5 becomes -5.
    const Case cases[] = {
        {"identity", {100, 200}, {110, 200}, {110, 200}},
        {"q 1", {100, 200, 0, 0, 1}, {110, 200}, {100, 210}},
        {"q 2", {100, 200, 0, 0, 2}, {110, 200}, {90, 200}},
        {"q 3", {100, 200, 0, 0, 3}, {110, 200}, {100, 190}},
        {"q 3 off the axis", {0, 0, 0, 0, 3}, {30, 40}, {40, -30}},
        {"mirror in x after the turn", {0, 0, 0, 0, 1, -1, 1}, {30, 40}, {40, 30}},
        {"mirror in y", {0, 0, 0, 0, 0, 1, -1}, {30, 40}, {30, -40}},
        {"scale 2 about the centre", {100, 100, 0, 0, 0, 1, 1, 2}, {110, 90}, {120, 80}},
        {"offset", {100, 100, 15.4f, -15.6f}, {110, 90}, {125, 74}},
        {"negative scale is a half turn", {100, 100, 0, 0, 0, 1, 1, -2}, {110, 95}, {80, 110}},
        {"rounded scale", {0, 0, 0, 0, 0, 1, 1, 1.5f}, {3, -3}, {5, -5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockTransform(c.t, c.in), c.out) << c.name;
        // The float overload keeps the fraction and can lie half a unit from the rounded point,
        // 4.5 against 5, hence a tolerance just above 0.5.
        const PointF f = BlockTransform(c.t, PointF{static_cast<float>(c.in.x), static_cast<float>(c.in.y)});
        EXPECT_NEAR(f.x, c.out.x, 0.51) << c.name;
        EXPECT_NEAR(f.y, c.out.y, 0.51) << c.name;
    }
    // The single form is not rounded.
    const PointF f = BlockTransform(BoxTransform{0, 0, 0.25f, 0, 0, 1, 1, 1.5f}, PointF{3, 0});
    EXPECT_FLOAT_EQ(f.x, 4.75f);
}

TEST(ItemTransform, EachKindOfElement) {
    struct Case {
        const char* name;
        BoxTransform t;
        ElementGeometry in;
        std::array<float, 5> out;
        // Read for text cases; other types must come back with the rotation they had.
        int16_t rotation = 0;
    };
    const BoxTransform q1{0, 0, 0, 0, 1};
    const BoxTransform mirrorX{0, 0, 0, 0, 0, -1, 1};
    const BoxTransform mirrorBoth{0, 0, 0, 0, 0, -1, -1};
    const BoxTransform scale2{0, 0, 0, 0, 1, 1, 1, 2};
    // A negative scale acts as its absolute value plus a half turn: text rotation 3 becomes 3 + 2
    // = 5, which wraps to 1, and an arc start of 40 becomes 760.
    const BoxTransform minus2{0, 0, 0, 0, 0, 1, 1, -2};
    // Arc angles are in quarter degrees, 1440 to a full turn. Mirroring 0..90 degrees in x gives
    // start 720 and sweep -360, while two mirrors keep the sweep's sign. Start 1080 plus three
    // quarter turns is 2160, which wraps to 720.
    const Case cases[] = {
        {"line turned", q1, {kLine, {10, 0, 20, 5}}, {0, 10, -5, 20, 0}},
        {"rect turned gets (-h, w)", q1, {kRect, {10, 20, 30, 40}}, {-20, 10, -40, 30, 0}},
        {"rect mirrored in x gets a negative width",
         mirrorX,
         {kRect, {10, 20, 30, 40}},
         {-10, 20, -30, 40, 0}},
        {"arc 0..90 mirrored in x", mirrorX, {kArc, {0, 0, 50, 0, 360}}, {0, 0, 50, 720, -360}},
        {"arc 0..90 mirrored in both", mirrorBoth, {kArc, {10, 0, 50, 0, 360}}, {-10, 0, 50, 720, 360}},
        {"arc turned past a full turn",
         BoxTransform{0, 0, 0, 0, 3},
         {kArc, {0, 0, 50, 1080, 100}},
         {0, 0, 50, 720, 100}},
        {"text under scale 2 keeps its size", scale2, {kText, {10, 0, 4}, 1}, {0, 20, 4, 0, 0}, 2},
        {"circle scaled", scale2, {kCircle, {10, 0, 25}}, {0, 20, 50, 0, 0}},
        {"entry: its position only", q1, {kEntry, {10, 0}}, {0, 10, 0, 0, 0}},
        {"negative scale: circle radius by |s|", minus2, {kCircle, {10, 5, 25}}, {-20, -10, 50, 0, 0}},
        {"negative scale: rect size turned", minus2, {kRect, {10, 5, 30, 40}}, {-20, -10, -60, -80, 0}},
        {"negative scale: arc start turned", minus2, {kArc, {10, 0, 25, 40, 360}}, {-20, 0, 50, 760, 360}},
        {"negative scale: text turned", minus2, {kText, {10, 0, 3}, 3}, {-20, 0, 3, 0, 0}, 1},
        {"negative scale: line", minus2, {kLine, {10, 0, 20, 5}}, {-20, 0, -40, -10, 0}},
    };
    for (const Case& c : cases) {
        const TransformedItem r = ItemTransform(c.t, c.in);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(r.g[i], c.out[i]) << c.name << " word " << i + 1;
        EXPECT_EQ(r.rotation, c.in.type == kText ? c.rotation : c.in.rotation) << c.name;
    }
}

// A rect collapses when both its sizes are zero; with one size left it still counts as an element.
// Text has no extent in these words, so zeros there mean nothing.
TEST(ItemTransform, CollapsedResultsCountAsOutOfRange) {
    EXPECT_TRUE(ItemCollapses(kLine, {5, 5, 5, 5, 0}));
    EXPECT_FALSE(ItemCollapses(kLine, {5, 5, 5, 6, 0}));
    EXPECT_TRUE(ItemCollapses(kRect, {5, 5, 0, 0, 0}));
    EXPECT_FALSE(ItemCollapses(kRect, {5, 5, 0, 1, 0}));
    EXPECT_TRUE(ItemCollapses(kCircle, {5, 5, 0, 0, 0}));
    EXPECT_TRUE(ItemCollapses(kArc, {5, 5, 0, 0, 360}));
    EXPECT_FALSE(ItemCollapses(kText, {5, 5, 0, 0, 0}));
}

// The larger half size times the absolute scale may reach 16000 but not pass it: 2 * 6000 = 12000
// is accepted, 3 * 6000 = 18000 is not, whichever axis holds the 6000.
TEST(ScaleAccepted, ZeroAndTooLargeAreRefused) {
    struct Case {
        float f, hxd, hyd;
        bool accepted;
    };
    const Case cases[] = {
        {2, 6000, 100, true},  {3, 6000, 100, false},  {-3, 100, 6000, false}, {-2, 6000, 100, true},
        {0, 6000, 100, false}, {0.5f, 100, 100, true}, {1, 16000, 0, true},    {1, 16001, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleAccepted(c.f, c.hxd, c.hyd), c.accepted) << c.f << " " << c.hxd;
}

TEST(BoxSelects, ByTheReferencePointAndTheLayerClass) {
    // Centre and half sizes, so the box spans x 900 to 1100 and y 950 to 1050, bounds included.
    const SelectedBox box{1000, 1000, 100, 50};
    struct Case {
        const char* name;
        int16_t layer;
        ElementGeometry e;
        bool conductor, selected;
    };
    // One reference point decides, not the extent: the rect at 1150 with width -100 has its centre
    // at x = 1100, on the bound, and is selected. An arc goes by its start point: radius 100 and
    // start 360 (90 degrees) from (1000, 1000) give (1000, 1100), above the box.
    const Case cases[] = {
        {"line by its midpoint, both ends outside", 1, {kLine, {500, 1000, 1500, 1000}}, true, true},
        {"line whose midpoint is outside", 1, {kLine, {1000, 1000, 1500, 1000}}, true, false},
        {"rect by its centre", 1, {kRect, {1150, 1000, -100, 40}}, true, true},
        {"rect corner inside, centre outside", 1, {kRect, {1050, 1000, 200, 40}}, true, false},
        {"on the bound", 0, {kCircle, {1100, 950, 500}}, false, true},
        {"just past the bound", 0, {kCircle, {1101, 950, 500}}, false, false},
        {"arc by its start point", 1, {kArc, {900, 1000, 100, 0, 360}}, true, true},
        {"arc whose start point is outside", 1, {kArc, {1000, 1000, 100, 360, 360}}, true, false},
        {"text by its origin", 15, {kText, {950, 1040, 4}}, false, true},
        {"conductor under the outline class", 3, {kText, {1000, 1000, 4}}, false, false},
        {"outline under the conductor class", 15, {kLine, {990, 1000, 1010, 1000}}, true, false},
        {"an entry is no element", 1, {kEntry, {1000, 1000}}, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxSelects(box, c.conductor, c.layer, c.e), c.selected) << c.name;
}

}  // namespace
}  // namespace aw
