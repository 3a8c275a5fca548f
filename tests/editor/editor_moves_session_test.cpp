// Drags in a session: primitives moved (a position past the field passed over), stretched (F10
// putting the rectangle back exactly as picked), an ARC's end and radius, a LINE swung, an ARC kept
// when its points fall on one line; ARC starts stepped to the next multiple of 45 degrees; after a
// drag the command's menu works on the next pick again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace fixture = test::fixture;
using G = std::array<int16_t, 5>;

struct DragCase {
    const char* name;
    std::string script;  // up to the pick that ends the drag; the exit to the block program follows
    int element;
    G expected;
};

TEST(EditorMovesSession, DragsOfPrimitives) {
    const std::vector<DragCase> cases = {
        {"an outline ARC moved by its end: the centre keeps its offset to the cursor",
         "menu 20 13\nmove 0 500\nmenu 30 8\nmove -200 800\npick -200 800\n", fixture::kOutlineArc,
         G{-200, 300, 500, 0, 360}},
        {"a conductor LINE moved by its nearer end",
         "menu 20 12\nmove 3200 1000\nmenu 36 9\nmove 3300 1200\npick 3300 1200\n", fixture::kLoneLine,
         G{3300, 1200, 3800, 1200, 0}},
        {"a move whose far end would leave the field: the last legal position stays",
         "menu 20 12\nmove 3200 1000\nmenu 36 9\nmove 15400 1000\nmove 15600 1000\npick 15600 1000\n",
         fixture::kLoneLine, G{15400, 1000, 15900, 1000, 0}},
        {"a zoom picked during the move: the drag goes on",
         "menu 20 12\nmove 3200 1000\nmenu 36 9\nmove 3300 1200\nmenu 21 15\nmove 3400 1300\npick 3400 "
         "1300\n",
         fixture::kLoneLine, G{3400, 1300, 3900, 1300, 0}},
        {"a CIRCLE moved: its centre to the cursor",
         "menu 20 13\nmove 1200 1500\nmenu 30 8\nmove 900 1300\npick 900 1300\n", fixture::kCircle,
         G{900, 1300, 200, 0, 0}},
        {"a RECT moved by its far corner: that corner leads, the size words turn negative",
         "menu 20 13\nmove 4000 2000\nmenu 30 8\nmove 3000 1000\npick 3000 1000\n", fixture::kFrame,
         G{3000, 1000, -4500, -3500, 0}},
        {"a TEXT moved: its origin to the cursor",
         "menu 20 13\nmove 200 200\nmenu 30 8\nmove 300 700\npick 300 700\n", fixture::kNameText,
         G{300, 700, 8, 0, 0}},
        {"a RECT stretched by its first corner: turned to trail from the opposite one",
         "menu 20 13\nmove -500 -1500\nmenu 38 15\nmove -1000 -2000\npick -1000 -2000\n", fixture::kFrame,
         G{4000, 2000, -5000, -4000, 0}},
        {"F10 during the stretch: the RECT as picked, its orientation too",
         "menu 20 13\nmove -500 -1500\nmenu 38 15\nmove -1000 -2000\nkey F10\n", fixture::kFrame,
         G{-500, -1500, 4500, 3500, 0}},
        {"a RECT stretched to no height: not stored, the last size stays",
         "menu 20 13\nmove 4000 2000\nmenu 38 15\nmove 4500 2500\nmove 4500 -1500\npick 4500 -1500\n",
         fixture::kFrame, G{-500, -1500, 5000, 4000, 0}},
        {"a CIRCLE stretched: the radius to the cursor",
         "menu 20 13\nmove 1200 1500\nmenu 38 15\nmove 1000 1800\npick 1000 1800\n", fixture::kCircle,
         G{1000, 1500, 300, 0, 0}},
        {"a CIRCLE stretched to its centre: not stored, the last radius stays",
         "menu 20 13\nmove 1200 1500\nmenu 38 15\nmove 1000 1800\nmove 1000 1500\npick 1000 1500\n",
         fixture::kCircle, G{1000, 1500, 300, 0, 0}},
        {"a LINE stretched: its picked end to the cursor",
         "menu 20 12\nmove 3200 1000\nmenu 34 15\nmove 3000 1500\npick 3000 1500\n", fixture::kLoneLine,
         G{3500, 1000, 3000, 1500, 0}},
        {"a LINE swung about its far end, its length kept",
         "menu 20 12\nmove 3200 1000\nmenu 34 7\nmove 4000 1500\npick 4000 1500\n", fixture::kLoneLine,
         G{3500, 1000, 3854, 1354, 0}},
        {"an ARC's radius to the cursor, centre and angles kept",
         "menu 20 12\nmove 2000 300\nmenu 34 11\nmove 2000 500\npick 2000 500\n", fixture::kPadThreeArc,
         G{2000, 0, 500, 0, 720}},
        {"an ARC's end to the cursor, the other end and the half turn kept",
         "menu 20 12\nmove 1700 0\nmenu 34 10\nmove 1700 600\npick 1700 600\n", fixture::kPadThreeArc,
         G{2000, 300, 424, 1260, 720}},
        {"an ARC's start to the cursor, the end and the half turn kept",
         "menu 20 12\nmove 2300 0\nmenu 34 10\nmove 2300 600\npick 2300 600\n", fixture::kPadThreeArc,
         G{2000, 300, 424, 180, 720}},
        {"an ARC through the cursor; on the line of its ends the last arc stays",
         "menu 20 12\nmove 2000 300\nmenu 34 15\nmove 2000 400\nmove 2100 0\npick 2100 0\n",
         fixture::kPadThreeArc, G{2000, 88, 313, 1375, 850}},
    };
    for (const DragCase& c : cases) {
        EditorSession s;
        s.run(c.script + "menu 20 4\n");
        EXPECT_EQ(s.element(c.element).g, c.expected) << c.name;
        EXPECT_EQ(s.element(c.element).flags & 64, 0) << c.name << ": the drag mark taken off";
        EXPECT_EQ(s.beeps(), 0) << c.name;
    }
}

// The special stretches take the first fitting primitive; one of the other layer class refuses.
TEST(EditorMovesSession, StretchesRefuseTheOtherLayerClass) {
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "move 3200 1000\n"
        "menu 38 7\n"
        "expect Conductor !!\n"
        "menu 20 12\n"
        "move 1200 1500\n"
        "menu 34 15\n"
        "expect Outline !!\n"
        "menu 20 4\n");
    EXPECT_EQ(s.element(fixture::kLoneLine).g, (G{3000, 1000, 3500, 1000, 0}));
    EXPECT_EQ(s.element(fixture::kCircle).g, (G{1000, 1500, 200, 0, 0}));
}

// The swing passes over the ARC that is the first candidate and takes the LINE behind it.
TEST(EditorMovesSession, TheSwingTakesTheFirstLineAtTheCursor) {
    EditorSession s;
    s.kernel().DbSymbols.AddElement(s.symbol(), 3, 2000, 300, 2000, 800, 2, 10);
    s.run(
        "menu 20 12\n"
        "move 2000 300\n"
        "menu 34 7\n"
        "move 2600 800\n"
        "pick 2600 800\n"
        "menu 20 4\n");
    EXPECT_EQ(s.element(13).g, (G{2000, 800, 2500, 800, 0}));
    EXPECT_EQ(s.element(fixture::kPadThreeArc).g, (G{2000, 0, 300, 0, 720}));
}

// The pictures of a drag: the frame stretched and the arc swung out of its place, while the drag
// runs and after it; they go to editor_snapshots/ in the build folder.
TEST(EditorMovesSession, PicturesOfDrags) {
    const std::filesystem::path dir = std::filesystem::path(AW_BINARY_DIR) / "editor_snapshots";
    std::filesystem::create_directories(dir);
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "move -500 -1500\n"
        "menu 38 15\n"
        "move -1000 -2000\n"
        "snapshot " +
        (dir / "stretch_during.png").string() +
        "\n"
        "pick -1000 -2000\n"
        "menu 20 12\n"
        "move 1700 0\n"
        "menu 34 10\n"
        "move 1700 600\n"
        "snapshot " +
        (dir / "arc_end_during.png").string() +
        "\n"
        "pick 1700 600\n"
        "snapshot " +
        (dir / "after_drags.png").string() +
        "\n"
        "menu 20 4\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "after_drags.png"));
    EXPECT_EQ(s.element(fixture::kFrame).g, (G{4000, 2000, -5000, -4000, 0}));
    EXPECT_EQ(s.element(fixture::kPadThreeArc).g, (G{2000, 300, 424, 1260, 720}));
}

// F10 puts a moved entry back where it was picked.
TEST(EditorMovesSession, AnEntryDragCancelledWithF10) {
    EditorSession s;
    s.run(
        "menu 20 11\n"
        "move 2000 0\n"
        "menu 31 7\n"
        "move 2500 500\n"
        "key F10\n"
        "menu 20 4\n");
    EXPECT_EQ(s.stored().entries.at(3).x, 2000);
    EXPECT_EQ(s.stored().entries.at(3).y, 0);
}

// A drag ends with the command's menu active again: a pick in the drawing area repeats the selected
// command on what lies there (an entry, then a primitive).
TEST(EditorMovesSession, TheNextPickRepeatsTheCommandAfterADrag) {
    EditorSession s;
    s.run(
        "menu 20 11\n"
        "move 2000 0\n"
        "menu 31 7\n"
        "move 2500 500\n"
        "pick 2500 500\n"
        "move 1000 0\n"
        "pick 1000 0\n"
        "move 1000 700\n"
        "pick 1000 700\n"
        "menu 20 12\n"
        "move 3200 1000\n"
        "menu 36 9\n"
        "move 3200 1200\n"
        "pick 3200 1200\n"
        "move 2600 1500\n"
        "pick 2600 1500\n"
        "move 2600 1700\n"
        "pick 2600 1700\n"
        "menu 20 4\n");
    const auto& entries = s.stored().entries;
    EXPECT_EQ(entries.at(2).x, 1000);
    EXPECT_EQ(entries.at(2).y, 700);
    EXPECT_EQ(entries.at(3).x, 2500);
    EXPECT_EQ(entries.at(3).y, 500);
    EXPECT_EQ(s.element(fixture::kLoneLine).g, (G{3200, 1200, 3700, 1200, 0}));
    EXPECT_EQ(s.element(fixture::kFreeLine).g, (G{2600, 1700, 3100, 1700, 0}));
}

// The ARC step turns the start to the multiple of 45 degrees after it: 30 to 90, 330 to 0, 0 to 45.
TEST(EditorMovesSession, ArcStartsSteppedBy45Degrees) {
    struct Case {
        int16_t start;  // quarter degrees
        const char* cursor;
        int16_t stepped;
    };
    for (const Case& c : {Case{120, "129 483", 360}, Case{1320, "483 129", 0}, Case{0, "354 354", 180}}) {
        EditorSession s;
        s.kernel().DbSymbols.SetElementGeometry(s.symbol(), fixture::kOutlineArc, 0, 0, 500, c.start, 360);
        s.run(std::string("menu 20 13\nmove ") + c.cursor + "\nmenu 34 9\nmenu 20 4\n");
        EXPECT_EQ(s.element(fixture::kOutlineArc).g, (G{0, 0, 500, c.stepped, 360})) << c.start;
    }
}

}  // namespace
}  // namespace aw
