// Creating primitives in a session: LINEs by picks, from CP1 to CP2 and typed, RECTs (a zero size
// refused), ARCs through three points and typed, a CIRCLE dragged to nothing, a TEXT turned with F9
// and the marker; the typed ARC's angles stay within a turn.
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
using G = std::array<int16_t, 5>;

constexpr int kFixtureElements = 12;

TEST(EditorCreationSession, LinesRectsCirclesAndTextByPicks) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "menu 42 15\n"
        "pick 100 100\n"
        "pick 100 100\n"  // on the first point: ignored
        "pick 600 100\n"
        "move 0 0\n"
        "key F6\n"
        "move 0 2000\n"
        "key F6\n"
        "menu 42 15\n"  // CP1 to CP2 at once
        "menu 42 13\n"
        "pick 100 300\n"
        "pick 100 900\n"
        "expect Zero size(s) rectangle\n"
        "menu 42 13\n"
        "pick 100 300\n"
        "pick 500 900\n"
        "menu 42 11\n"
        "pick 1000 1000\n"
        "pick 1000 1000\n"
        "menu 42 9\n"
        "expect TXT - \n"
        "type ABC\n"
        "key ENTER\n"
        "expect <F9> to rotate 90 deg\n"
        "key F9\n"
        "pick 2000 2000\n"
        "menu 42 10\n"
        "pick 2500 2500\n"
        "menu 20 4\n");
    const auto& els = s.stored().elements;
    ASSERT_EQ(els.size(), kFixtureElements + 6);
    const int n = kFixtureElements;
    EXPECT_EQ(s.element(n + 1).type, 3);
    EXPECT_EQ(s.element(n + 1).g, (G{100, 100, 600, 100, 0}));
    EXPECT_EQ(s.element(n + 1).layer, 1) << "the conductor layer in conductor mode";
    EXPECT_EQ(s.element(n + 2).g, (G{0, 0, 0, 2000, 0}));
    EXPECT_EQ(s.element(n + 3).type, 4);
    EXPECT_EQ(s.element(n + 3).g, (G{100, 300, 400, 600, 0}));
    EXPECT_EQ(s.element(n + 4).type, 29);
    EXPECT_EQ(s.element(n + 4).g, (G{1000, 1000, 100, 0, 0})) << "radius 0 is stored as 100";
    EXPECT_EQ(s.element(n + 4).layer, 0) << "a CIRCLE goes to the outline layer";
    EXPECT_EQ(s.element(n + 5).type, 22);
    EXPECT_EQ(s.element(n + 5).text, "ABC");
    EXPECT_EQ(s.element(n + 5).g[0], 2000);
    EXPECT_EQ(s.element(n + 5).g[1], 2000);
    EXPECT_EQ(s.element(n + 5).rotation, 1);
    EXPECT_EQ(s.element(n + 6).g, (G{2500, 2500, 25, 0, 0}));
    EXPECT_EQ(s.element(n + 6).width, 0);
    for (int i = 1; i <= els.size(); ++i) EXPECT_EQ(s.element(i).flags & 64, 0) << i;
}

TEST(EditorCreationSession, TypedPrimitivesAndTheirLimits) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "menu 43 13\n"
        "move 1000 1000\n"
        "key F6\n"
        "menu 42 12\n"  // ARC: radius -.5, start 350, sweep -30
        "expect R <inch>- \n"
        "type -.5\n"
        "key ENTER\n"
        "type 350\n"
        "key ENTER\n"
        "type -30\n"
        "key ENTER\n"
        "menu 42 12\n"  // a start beyond a turn: x 4 would not fit a word
        "type .5\n"
        "key ENTER\n"
        "type 8200\n"
        "key ENTER\n"
        "expect Out of Range !!\n"
        "key ENTER\n"
        "menu 42 12\n"  // a sweep just beyond a turn
        "type .5\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "type 361\n"
        "key ENTER\n"
        "expect Out of Range !!\n"
        "key ENTER\n"
        "menu 42 15\n"  // LINE: 1 inch at 90 degrees from CP1
        "expect L <inch>- \n"
        "type 1\n"
        "key ENTER\n"
        "expect < DEG:\n"
        "type 90\n"
        "key ENTER\n"
        "menu 42 15\n"  // an invalid length ends the command
        "type 1x\n"
        "key ENTER\n"
        "menu 42 13\n"  // RECT .5 x .25
        "expect base <inch>- \n"
        "type .5\n"
        "key ENTER\n"
        "expect height <inch>- \n"
        "type .25\n"
        "key ENTER\n"
        "menu 42 13\n"  // a zero height
        "type .5\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "menu 42 11\n"  // CIRCLE of radius 16.001 inch: refused
        "type 16.001\n"
        "key ENTER\n"
        "expect Out of Range !!\n"
        "key ENTER\n"
        "menu 20 4\n");
    const int n = kFixtureElements;
    ASSERT_EQ(s.stored().elements.size(), n + 3);
    EXPECT_EQ(s.element(n + 1).type, 28);
    EXPECT_EQ(s.element(n + 1).g, (G{1000, 1000, 500, 1280, 120}));
    EXPECT_EQ(s.element(n + 1).layer, 1) << "the conductor layer in conductor mode";
    EXPECT_EQ(s.element(n + 2).g, (G{1000, 1000, 1000, 2000, 0}));
    EXPECT_EQ(s.element(n + 3).g, (G{1000, 1000, 500, 250, 0}));
    EXPECT_GE(s.beeps(), 1) << "the zero height";
}

TEST(EditorCreationSession, AnArcThroughThreeConstructionPointsAndMillimetres) {
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "move 1000 0\n"
        "key F6\n"
        "move -1000 0\n"
        "key F6\n"
        "move 0 1000\n"
        "key F6\n"
        "menu 42 12\n"
        "menu 9 13\n"
        "menu 37 13\n"
        "move 0 0\n"
        "menu 47 14\n"
        "expect L <mm>- \n"
        "type 25.4\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "menu 20 4\n");
    const int n = kFixtureElements;
    ASSERT_EQ(s.stored().elements.size(), n + 2);
    EXPECT_EQ(s.element(n + 1).type, 28);
    // From B = CP1 (1000, 0) through CP3 (0, 1000) to A = CP2 (-1000, 0): the upper half circle.
    EXPECT_EQ(s.element(n + 1).g, (G{0, 0, 1000, 0, 720}));
    EXPECT_EQ(s.element(n + 1).layer, 0) << "the outline layer in outline mode";
    EXPECT_EQ(s.element(n + 2).g, (G{0, 0, 1000, 0, 0}));
    EXPECT_EQ(s.element(n + 2).layer, 0);
}

}  // namespace
}  // namespace aw
