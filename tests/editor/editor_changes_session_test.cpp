// Changes in place in a session: the inquiry, width and layer of a conductor, the flip of an outline
// primitive, an ARC stepped by 45 degrees and a TEXT turned, a TEXT's size class, deletes (a
// protected special text and the last entry kept).
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace fixture = test::fixture;

TEST(EditorChangesSession, InquiryWidthLayerFlipAndSteps) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "move 3200 1000\n"
        "menu 27 7\n"
        "expect WIDTH=\n"
        "menu 29 5\n"
        "menu 102 10\n"
        "menu 20 13\n"
        "move -500 0\n"
        "menu 30 12\n"
        "move 500 0\n"
        "menu 34 9\n"
        "move 354 354\n"  // the arc's start now at 45 degrees
        "menu 34 5\n"
        "move 200 200\n"
        "menu 34 9\n"
        "menu 32 12\n"
        "menu 20 4\n");
    const auto& lone = s.element(fixture::kLoneLine);
    EXPECT_NE(lone.width, 10) << "the width of the picked width entry";
    EXPECT_NE(lone.layer, 1) << "the layer of the picked layer entry";
    EXPECT_EQ(s.element(fixture::kFrame).layer, 15) << "flipped from 0";
    EXPECT_EQ(s.element(fixture::kOutlineArc).g[3], 360) << "0 to 45, 45 to 90 degrees";
    EXPECT_EQ(s.element(fixture::kNameText).rotation, 1);
}

TEST(EditorChangesSession, DeletesKeepTheProtectedTextAndTheLastEntry) {
    EditorSession s;
    KernelClient& k = s.kernel();
    k.DbSymbols.SetElementConnection(s.symbol(), fixture::kNameText, 1);
    k.DbSymbols.SetElementFlags(s.symbol(), fixture::kNameText, 8, 15);
    s.run(
        "menu 20 13\n"
        "move 200 200\n"
        "menu 30 11\n"
        "pick 200 200\n"  // select the candidate
        "move 400 400\n"
        "menu 30 11\n"
        "pick 400 400\n"
        "menu 20 11\n"
        "move 2000 0\n"
        "menu 31 10\n"
        "move 1000 0\n"
        "menu 31 10\n"
        "move 0 0\n"
        "menu 31 10\n"
        "menu 20 4\n");
    EXPECT_EQ(s.stored().entries.size(), 1);
    EXPECT_EQ(s.stored().elements.size(), 11) << "COMPDESC deleted, COMPNAME kept";
    EXPECT_EQ(s.element(fixture::kNameText).text, "COMPNAME");
}

// Linear repeat: dX 100, n 3 of a conductor LINE; an entry twice; a count of 0 beeps and makes nothing.
TEST(EditorChangesSession, LinearRepeatOfALineAndAnEntry) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "move 3200 1000\n"
        "menu 17 15\n"
        "expect dX <inch>- \n"
        "type .1\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "expect n ?\n"
        "type 3\n"
        "key ENTER\n"
        "menu 17 15\n"
        "type .1\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "menu 20 11\n"
        "move 2000 0\n"
        "menu 19 14\n"
        "type .5\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "type 2\n"
        "key ENTER\n"
        "menu 20 4\n");
    using G = std::array<int16_t, 5>;
    ASSERT_EQ(s.stored().elements.size(), 15);
    EXPECT_EQ(s.element(13).g, (G{3100, 1000, 3600, 1000, 0}));
    EXPECT_EQ(s.element(15).g, (G{3300, 1000, 3800, 1000, 0}));
    EXPECT_EQ(s.element(15).layer, 1);
    ASSERT_EQ(s.stored().entries.size(), 5);
    EXPECT_EQ(s.stored().entries.at(4).x, 2500);
    EXPECT_EQ(s.stored().entries.at(5).x, 3000);
    EXPECT_EQ(s.beeps(), 1) << "the count of 0";
}

}  // namespace
}  // namespace aw
