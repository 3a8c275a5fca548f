// AWBLOCK's hatch fill from the editor on the fixture symbol: the frame rectangle (-500, -1500) to
// (4000, 2000) and the circle at (1000, 1500) with radius 200, both on outline layer 0, filled with
// lines of the outline layer and width; a fill declined at its start is dropped whole.
#include <gtest/gtest.h>

#include "editor/awblock.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;

struct Line {
    int16_t x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
}

// The fill lines of the symbol: LINE elements with the fill mark, each with the outline layer
// and width 5.
std::vector<Line> fillLines(EditorSession& s, int16_t layer = 0) {
    std::vector<Line> out;
    const auto& elements = s.stored().elements;
    for (int n = 1; n <= static_cast<int>(elements.size()); ++n) {
        const resident::Element& e = elements.at(n);
        if ((e.flags & 2) == 0) continue;
        EXPECT_EQ(e.type, 3) << n;
        EXPECT_EQ(e.layer, layer) << n;
        EXPECT_EQ(e.width, 5) << n;
        out.push_back({e.g[0], e.g[1], e.g[2], e.g[3]});
    }
    return out;
}

constexpr const char* kOutlineBlock = "menu 20 13\nmenu 30 6\n";
// The frame is the only outline element with its centre (1750, 250) in this box.
constexpr const char* kFrameOutline = "move 1700 200\nmenu 51 10\npick 1800 300\npick 1800 300\n";
// The circle by its centre.
constexpr const char* kCircleOutline = "move 900 1400\nmenu 51 10\npick 1100 1600\npick 1100 1600\n";
constexpr const char* kAccept = "expect ACCEPT- <F7> or SKIP- <F8>\nkey F7\n";
constexpr const char* kStart = "expect Start FILL- <F9>. Cancel- <F10>\n";
constexpr const char* kDone = "expect LIB MEMORY USED IN\n";

// One inch apart, horizontal: the lines at y = -500, 500 and 1500 from edge to edge; the top edge
// at y = 2000 gives none.
const std::vector<Line> kFrameLines = {
    {-500, -500, 4000, -500}, {-500, 500, 4000, 500}, {-500, 1500, 4000, 1500}};
// A tenth of an inch apart, vertical: x = 900, 1000 and 1100 between the crossings with the circle;
// x = 1200 only touches it.
const std::vector<Line> kCircleLines = {
    {900, 1327, 900, 1673}, {1000, 1300, 1000, 1700}, {1100, 1327, 1100, 1673}};

TEST(BlockFill, TheFrameFilledOneInchApart) {
    EditorSession s;
    const std::size_t before = s.stored().elements.size();
    // Outline layer 15 chosen and hidden, conductor layer 1 hidden too: the fill shows its own
    // layer only.
    s.run(std::string(kOutlineBlock) + "menu 103 2\nmenu 100 2\nmenu 100 16\n" + kFrameOutline + kAccept +
          kStart +
          "key F9\nexpect Density <inch> (def.=\nexpect .1000) - \ntype 1\nkey ENTER\n"
          "expect Angle <deg> (def.=45) - \ntype 0\nkey ENTER\n" +
          kDone);
    EXPECT_EQ(s.stored().elements.size(), before + 3);
    EXPECT_EQ(fillLines(s, 15), kFrameLines);
    s.kernel().Layer.GetVisible(15);
    EXPECT_EQ(s.shell().result().x, 1);
    s.kernel().Layer.GetVisible(1);
    EXPECT_EQ(s.shell().result().x, 0);
    EXPECT_EQ(s.beeps(), 0);
}

TEST(BlockFill, ASkippedElementIsNoOutlineAndAFillLineNeverOffered) {
    EditorSession s;
    const std::size_t before = s.stored().elements.size();
    // The frame skipped: nothing to fill.
    s.run(std::string(kOutlineBlock) + kFrameOutline + "expect ACCEPT- <F7> or SKIP- <F8>\nkey F8\n" +
          kStart + "key F9\ntype 1\nkey ENTER\ntype 0\nkey ENTER\n" + kDone);
    EXPECT_EQ(s.stored().elements.size(), before);
    // Filled twice over the same box: the lines of the first fill are not offered as outline, so
    // the second fill asks only for the frame and doubles the lines.
    EditorSession twice;
    const std::string fill =
        std::string(kFrameOutline) + kAccept + kStart + "key F9\ntype 1\nkey ENTER\ntype 0\nkey ENTER\n";
    twice.run(std::string(kOutlineBlock) + fill + fill + kDone);
    const std::vector<Line> lines = fillLines(twice);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::vector<Line>(lines.begin() + 3, lines.end()), kFrameLines);
}

// A fill declined at its start, by F10 or by another pick, is dropped: the next outline is filled
// alone and no line crosses the old one.
TEST(BlockFill, ADeclinedFillIsDroppedAndTheNextOutlineFilledAlone) {
    struct Case {
        const char* name;
        const char* decline;
    };
    const Case cases[] = {
        {"F10", "key F10\n"},
        {"another pick", "menu 22 8\n"},
        {"the next fill's pick", ""},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.run(std::string(kOutlineBlock) + kFrameOutline + kAccept + kStart + c.decline + kCircleOutline +
              kAccept + kStart + "key F9\ntype .1\nkey ENTER\ntype 90\nkey ENTER\n" + kDone);
        EXPECT_EQ(fillLines(s), kCircleLines) << c.name;
    }
}

// Room for two more elements: the third line finds the library full, the fill stops there and
// keeps the two, and its outline is dropped.
TEST(BlockFill, AFullLibraryStopsTheFillWithTheLinesSoFar) {
    EditorSession s({"CAPACITY SYMBOLS 18"});
    s.run(std::string(kOutlineBlock) + kFrameOutline + kAccept + kStart +
          "key F9\ntype 1\nkey ENTER\ntype 0\nkey ENTER\nexpect Library full\nkey F9\nkey F8\n" + kDone);
    EXPECT_EQ(fillLines(s), std::vector<Line>(kFrameLines.begin(), kFrameLines.begin() + 2));
    EXPECT_EQ(s.beeps(), 1);
}

TEST(BlockFill, F10AtTheStartStoresNothing) {
    EditorSession s;
    const std::size_t before = s.stored().elements.size();
    s.run(std::string(kOutlineBlock) + kFrameOutline + kAccept + kStart + "key F10\nkey F9\n" + kDone);
    EXPECT_EQ(s.stored().elements.size(), before);
}

TEST(BlockFill, TheDensityAndAngleQuestions) {
    struct Case {
        const char* name;
        const char* answers;
        std::size_t lines;
        int beeps;
    };
    // The frame is 4500 x 3500 mils.
    const Case cases[] = {
        // The density asked again after a value beyond the field, the angle after one beyond 360.
        {"density 17 inch, angle 400",
         "type 17\nkey ENTER\ntype 1\nkey ENTER\ntype 400\nkey ENTER\ntype 0\nkey ENTER\n", 3, 2},
        {"not a number asks again", "type x\nkey ENTER\ntype 1\nkey ENTER\ntype 90\nkey ENTER\n", 4, 0},
        // Defaults: 100 mils at 45 degrees.
        {"defaults", "key ENTER\nkey ENTER\n", 56, 0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.run(std::string(kOutlineBlock) + kFrameOutline + kAccept + kStart + "key F9\n" + c.answers + kDone);
        EXPECT_EQ(fillLines(s).size(), c.lines) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

}  // namespace
}  // namespace aw
