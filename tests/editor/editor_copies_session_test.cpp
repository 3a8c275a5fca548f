// Rotate-copy, parallel copies and the polygon in sessions on the fixture symbol: the centre from
// CP1 alone, from CP1 and CP2 with a typed step and from three points; an outline RECT turned as its
// four sides, a solid one only by quarter turns; steps that make nothing; entries; parallel copies in
// inch and mm from either end; the square above a line; counts and picks refused with a beep.
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace fixture = test::fixture;
using G = std::array<int16_t, 5>;

// The outline frame (-500,-1500) 4500 x 3500 twice by 45 degrees about CP1 (0, 0): its four sides,
// each turned by 45 and by 90. Then steps that make nothing: 0 typed, a full turn with CP1 and CP2,
// 0 from three points; and the outline circle by 90 from three points and from two.
TEST(EditorCopiesSession, RotateCopyOfAnOutlineRectAndTheCentres) {
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "move 0 0\n"
        "key F6\n"
        "move -500 0\n"
        "menu 14 13\n"
        "expect Angle (deg) -\n"
        "type 45\n"
        "key ENTER\n"
        "expect n ?\n"
        "type 2\n"
        "key ENTER\n"
        // A step of 0 is cancelled at once.
        "move -500 0\n"
        "menu 14 13\n"
        "type 0\n"
        "key ENTER\n"
        // CP2 at (200, 0) and a full turn: no centre, nothing asked further.
        "move 200 0\n"
        "key F6\n"
        "move -500 0\n"
        "menu 14 13\n"
        "type 360\n"
        "key ENTER\n"
        // Three points whose angle is 0: nothing.
        "menu 40 5\n"
        "move 1000 0\n"
        "key F6\n"
        "move 2000 0\n"
        "key F6\n"
        "move 0 0\n"
        "key F6\n"
        "move 1000 1300\n"
        "menu 14 13\n"
        // CP1 (1000, 0), CP2 (0, 1000) about CP3 (0, 0): 90 degrees, no angle asked.
        "menu 40 5\n"
        "move 1000 0\n"
        "key F6\n"
        "move 0 1000\n"
        "key F6\n"
        "move 0 0\n"
        "key F6\n"
        "move 1000 1300\n"
        "menu 14 13\n"
        "expect n ?\n"
        "type 1\n"
        "key ENTER\n"
        // CP1 (0, 0), CP2 (200, 0) and 90 typed: about (100, -100), to the right of CP1 -> CP2.
        "menu 40 5\n"
        "move 0 0\n"
        "key F6\n"
        "move 200 0\n"
        "key F6\n"
        "move 1000 1300\n"
        "menu 14 13\n"
        "expect Angle (deg) -\n"
        "type 90\n"
        "key ENTER\n"
        "type 1\n"
        "key ENTER\n"
        "menu 20 4\n");
    ASSERT_EQ(s.stored().elements.size(), 22);
    const G lines[8] = {
        {707, -1414, -1768, 1061, 0},  {1500, -500, -2000, -500, 0}, {-1768, 1061, 1414, 4243, 0},
        {-2000, -500, -2000, 4000, 0}, {1414, 4243, 3889, 1768, 0},  {-2000, 4000, 1500, 4000, 0},
        {3889, 1768, 707, -1414, 0},   {1500, 4000, 1500, -500, 0},
    };
    for (int i = 0; i < 8; ++i) {
        const auto& e = s.element(13 + i);
        EXPECT_EQ(e.type, 3) << 13 + i;
        EXPECT_EQ(e.g, lines[i]) << 13 + i;
        EXPECT_EQ(e.layer, 0) << "the rectangle's layer";
        EXPECT_EQ(e.width, 5) << "and width";
    }
    const auto& circle = s.element(21);
    EXPECT_EQ(circle.type, 29);
    EXPECT_EQ(circle.g, (G{-1500, 1000, 200, 0, 0}));
    EXPECT_EQ(s.element(22).g, (G{-1500, 800, 200, 0, 0}));
}

// In outline mode the four commands refuse the conductor LINE and leave the class message shown.
TEST(EditorCopiesSession, APrimitiveOfTheOtherClassIsRefusedWithItsMessage) {
    for (int entry : {15, 13, 8, 7}) {
        EditorSession s;
        s.run("menu 20 13\nmove 3200 1000\nmenu 14 " + std::to_string(entry) +
              "\nexpect Conductor !!\nmenu 20 4\n");
        EXPECT_EQ(s.stored().elements.size(), 12) << entry;
        EXPECT_EQ(s.beeps(), 0) << entry;
    }
}

// An outline RECT by the field's edge turned by 90 degrees about CP1 (15600, 0): three of its sides
// would leave the field and beep; the one between them is still copied.
TEST(EditorCopiesSession, ASideBeyondTheFieldLeavesTheOtherSides) {
    EditorSession s;
    s.kernel().DbSymbols.AddElement(s.symbol(), 4, 15000, -600, 400, 1000, 0, 5);
    s.run(
        "menu 20 13\n"
        "move 15600 0\n"
        "key F6\n"
        "move 15000 0\n"
        "menu 14 13\n"
        "type 90\n"
        "key ENTER\n"
        "type 1\n"
        "key ENTER\n"
        "menu 20 4\n");
    ASSERT_EQ(s.stored().elements.size(), 14);
    EXPECT_EQ(s.element(14).type, 3);
    EXPECT_EQ(s.element(14).g, (G{15200, -600, 15200, -200, 0}))
        << "the side from (15000, 400) to (15400, 400)";
    EXPECT_EQ(s.beeps(), 3);
}

// A conductor RECT is solid: 45 degrees refused with the message, 90 turns its corner and its
// size. A LINE by -90 twice about CP1; a centre that takes it beyond the field beeps and makes
// nothing; no construction point: the message. Entries copy their pads and take the next numbers.
TEST(EditorCopiesSession, RotateCopyOfASolidRectALineAndAnEntry) {
    EditorSession s;
    KernelClient& k = s.kernel();
    k.DbSymbols.AddElement(s.symbol(), 4, 3000, -1000, 300, 100, 1, 10);
    k.DbSymbols.UpdateEntry(s.symbol(), 3, 70, 71, 72, 73, 74, 35, 2);
    s.run(
        "menu 20 12\n"
        "move 3000 -1000\n"
        "key F6\n"
        "move 3000 -950\n"
        "menu 17 13\n"
        "type 45\n"
        "key ENTER\n"
        "expect Only 90\n"
        "move 3000 -950\n"
        "menu 17 13\n"
        "type 90\n"
        "key ENTER\n"
        "type 1\n"
        "key ENTER\n"
        "move 3200 1000\n"
        "menu 17 13\n"
        "type -90\n"
        "key ENTER\n"
        "type 2\n"
        "key ENTER\n"
        "menu 40 5\n"
        "move 15000 1000\n"
        "key F6\n"
        "move 3200 1000\n"
        "menu 17 13\n"
        "type 180\n"
        "key ENTER\n"
        "type 1\n"
        "key ENTER\n"
        "menu 40 5\n"
        "move 3200 1000\n"
        "menu 17 13\n"
        "expect Set CP(s) to define rotation\n"
        "menu 20 11\n"
        "move 1000 0\n"
        "key F6\n"
        "move 2000 0\n"
        "menu 19 12\n"
        "type 45\n"
        "key ENTER\n"
        "type 2\n"
        "key ENTER\n"
        "menu 20 4\n");
    ASSERT_EQ(s.stored().elements.size(), 16);
    EXPECT_EQ(s.element(14).type, 4);
    EXPECT_EQ(s.element(14).g, (G{3000, -1000, -100, 300, 0})) << "a quarter turn about its corner";
    EXPECT_EQ(s.element(14).layer, 1);
    EXPECT_EQ(s.element(15).g, (G{5000, -1000, 5000, -1500, 0}));
    EXPECT_EQ(s.element(16).g, (G{3000, -3000, 2500, -3000, 0}));
    EXPECT_EQ(s.element(16).connection, 0);
    EXPECT_EQ(s.beeps(), 1) << "the copy beyond the field";
    ASSERT_EQ(s.stored().entries.size(), 5);
    const resident::PadEntry& picked = s.stored().entries.at(3);
    for (int n : {4, 5}) {
        resident::PadEntry e = s.stored().entries.at(n);
        EXPECT_EQ((std::array<int16_t, 7>{e.cl, e.cm, e.sl, e.sm, e.ml, e.hole, e.category}),
                  (std::array<int16_t, 7>{70, 71, 72, 73, 74, 35, 2}))
            << n;
        EXPECT_EQ(e.shape, picked.shape);
    }
    EXPECT_EQ(s.stored().entries.at(4).x, 1707);
    EXPECT_EQ(s.stored().entries.at(4).y, 707);
    EXPECT_EQ(s.stored().entries.at(5).x, 1000);
    EXPECT_EQ(s.stored().entries.at(5).y, 1000);
}

// Parallel copies of the lone LINE (3000,1000)-(3500,1000): from its right end .1 inch twice below
// it; from its left end 2.54 mm once above it, running the other way; a distance beyond the field or
// of 0 makes nothing. The ARC is no LINE. Then the
// polygon: n 4 from the right end is the square above the line; n 2 and 16001 make nothing.
TEST(EditorCopiesSession, ParallelCopiesAndThePolygon) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "move 3450 1000\n"
        "menu 17 8\n"
        "expect distance <inch>-\n"
        "type .1\n"
        "key ENTER\n"
        "expect n ?\n"
        "type 2\n"
        "key ENTER\n"
        "menu 9 13\n"
        "move 3050 1000\n"
        "menu 17 8\n"
        "expect distance <mm>-\n"
        "type 2.54\n"
        "key ENTER\n"
        "type 1\n"
        "key ENTER\n"
        "menu 9 14\n"
        "move 3450 1000\n"  // beyond the field and 0: nothing, no beep
        "menu 17 8\n"
        "type 16.001\n"
        "key ENTER\n"
        "move 3450 1000\n"
        "menu 17 8\n"
        "type 0\n"
        "key ENTER\n"
        "move 2000 300\n"
        "menu 17 8\n"
        "move 2000 300\n"
        "menu 17 7\n"
        "move 3450 1000\n"
        "menu 17 7\n"
        "expect N (polygon) -\n"
        "type 4\n"
        "key ENTER\n"
        "move 3450 1000\n"
        "menu 17 7\n"
        "type 2\n"
        "key ENTER\n"
        "move 3450 1000\n"
        "menu 17 7\n"
        "type 16001\n"
        "key ENTER\n"
        "menu 20 4\n");
    ASSERT_EQ(s.stored().elements.size(), 18);
    EXPECT_EQ(s.element(13).g, (G{3000, 900, 3500, 900, 0}));
    EXPECT_EQ(s.element(14).g, (G{3000, 800, 3500, 800, 0}));
    EXPECT_EQ(s.element(15).g, (G{3500, 1100, 3000, 1100, 0}));
    EXPECT_EQ(s.element(16).g, (G{3500, 1000, 3500, 1500, 0}));
    EXPECT_EQ(s.element(17).g, (G{3500, 1500, 3000, 1500, 0}));
    EXPECT_EQ(s.element(18).g, (G{3000, 1000, 3000, 1500, 0}));
    for (int n = 13; n <= 18; ++n) {
        EXPECT_EQ(s.element(n).layer, 1) << n;
        EXPECT_EQ(s.element(n).width, 10) << n;
    }
    EXPECT_EQ(s.beeps(), 4) << "the ARC twice, n 2 and n 16001";
}

}  // namespace
}  // namespace aw
