// AWBLOCK: its rows against the menu set, the start menu by the editor's mode and the exits, and
// scripted sessions from the editor into the block program on the fixture symbol: boxes moved and
// copied (turned, mirrored, scaled), deleted, and the refusals that change nothing.
#include "editor/awblock.h"

#include <gtest/gtest.h>

#include "resident/menus/menu_files.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using namespace aw::resident;
using test::EditorSession;
namespace f = test::fixture;

std::array<int16_t, 5> geometry(EditorSession& s, int n) {
    const Element& e = s.element(n);
    return {e.g[0], e.g[1], e.g[2], e.g[3], e.g[4]};
}

TEST(BlockRows, NameEntriesOfTheMenuSet) {
    FileReading<MenuFileData> menus =
        readMenuFile(test::readFile(std::string(AW_SOURCE_DIR) + "/data/AWSYMLIB.MEN"));
    ASSERT_TRUE(menus.ok());
    for (const AwBlock::Row& row : AwBlock::kRows) {
        auto it = menus.data->menus.find(row.menu);
        ASSERT_NE(it, menus.data->menus.end()) << row.menu;
        if (row.entry == kAnyEntry) continue;
        const MenuEntry* e = it->second.live(row.entry);
        ASSERT_NE(e, nullptr) << row.menu << "," << row.entry;
        EXPECT_NE(e->kind, EntryKind::Link) << row.menu << "," << row.entry << " must be reported";
    }
    for (int16_t m : {50, 51, 52, 53, 54, 55, 56})
        EXPECT_NE(menus.data->menus.find(m), menus.data->menus.end()) << m;
    // The pads menu is reached from the entry block; its size entries carry 0, its shape entries
    // the layer group they set.
    const MenuEntry* pads = menus.data->menus.at(52).live(4);
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(pads->kind, EntryKind::Link);
    EXPECT_EQ(pads->target, 12);
    const Menu& padMenu = menus.data->menus.at(12);
    for (int16_t e = 10; e <= 16; ++e) EXPECT_EQ(padMenu.live(e)->value, 0) << e;
    for (int16_t k = 1; k <= 5; ++k) EXPECT_EQ(padMenu.live(static_cast<int16_t>(9 - k))->value, k) << k;
    // The shape program's group operations.
    const Menu& groups = menus.data->menus.at(18);
    for (int16_t e : {14, 13, 12, 11, 10, 8}) {
        ASSERT_NE(groups.live(e), nullptr) << e;
        EXPECT_EQ(groups.live(e)->kind, EntryKind::Command) << e;
    }
    // Grid off and on come before the grid selection.
    EXPECT_EQ(AwBlock::RowOf(22, 6)->handler, AwBlock::RowOf(26, 9)->handler);
    EXPECT_NE(AwBlock::RowOf(22, 6)->handler, AwBlock::RowOf(22, 14)->handler);
}

TEST(BlockStartUp, TheEditorsModeChoosesTheMenuAndEntryOneLeadsBack) {
    struct Case {
        const char* name;
        const char* script;  // after the editor's exit into the block program
        int16_t menuSeen;
        std::vector<std::string> history;
    };
    const Case cases[] = {
        {"outlines: straight to menu 51, entry 1 chains to the editor",
         "expect LIB MEMORY USED IN\nmenu 51 1\n",
         30,
         {"AWEDIT", "AWBLOCK", "AWEDIT"}},
        {"main: menu 50, entry 1 of 51 back to 50", "menu 50 13\nmenu 51 1\n", 50, {"AWEDIT", "AWBLOCK"}},
        {"main: entry 1 of 50 chains to the editor", "menu 50 1\n", 20, {"AWEDIT", "AWBLOCK", "AWEDIT"}},
    };
    for (const Case& c : cases) {
        EditorSession s;
        const bool outlines = std::string(c.name).starts_with("outlines");
        s.run(std::string(outlines ? "menu 20 13\nmenu 30 6\n" : "menu 20 4\n") + c.script);
        EXPECT_EQ(s.history(), c.history) << c.name;
        EXPECT_EQ(s.machine()->kernel().room<MenuSet>().active(), c.menuSeen) << c.name;
        EXPECT_EQ(s.kernel().AuxParam.Get(param_word::kEditSymbol), s.symbol()) << c.name;
    }
}

TEST(BlockStartUp, ShowsTheSymbolMemoryInUseWithItsTenths) {
    EditorSession s({"CAPACITY SYMBOLS 1000"});
    s.run("menu 20 4\n");
    EXPECT_EQ(s.messageLine(), "LIB MEMORY USED IN: 1.6%");
}

TEST(BlockStartUp, WithoutASymbolChainsToTheLibrary) {
    EditorSession s;
    std::vector<std::string> ran;
    s.machine()->programs().add("AWSYMLIB",
                                [&ran] { return std::make_unique<test::StubProgram>(ran, "AWSYMLIB"); });
    s.kernel().AuxParam.Set(param_word::kEditSymbol, 0);
    s.buildingDone();
    s.machine().run("AWBLOCK", "");
    EXPECT_EQ(ran, (std::vector<std::string>{"AWSYMLIB"}));
}

// The lone conductor line (3000,1000)-(3500,1000) in a box around its midpoint (3250, 1000): the
// box's centre is (3250, 1000), half sizes 150 x 100, and a relocation pick at (4400, 2100) puts
// its second corner there, an offset of (1000, 1000).
constexpr const char* kLoneLineBox = "move 3100 900\nmenu 56 14\npick 3400 1100\n";

TEST(BlockSession, MovesAndCopiesABoxOfConductors) {
    struct Case {
        const char* name;
        const char* op;    // the menu pick with the cursor at the first corner
        const char* keys;  // during the relocation
        std::array<int16_t, 5> moved;
        int16_t copies;
    };
    const Case cases[] = {
        {"move", "menu 56 14\n", "", {4000, 2000, 4500, 2000, 0}, 0},
        {"copy", "menu 56 13\n", "", {4000, 2000, 4500, 2000, 0}, 1},
        {"copy turned once", "menu 56 13\n", "key F9\nmove 4400 2100\n", {4250, 1750, 4250, 2250, 0}, 1},
        {"copy turned twice",
         "menu 56 13\n",
         "key F9\nmove 4400 2100\nkey F9\nmove 4400 2100\n",
         {4500, 2000, 4000, 2000, 0},
         1},
        {"copy mirrored in x", "menu 56 13\n", "key F7\nmove 4400 2100\n", {4500, 2000, 4000, 2000, 0}, 1},
        {"copy scaled 2",
         "menu 56 13\n",
         "key F6\ntype 2\nkey ENTER\nmove 4400 2100\n",
         {3750, 2000, 4750, 2000, 0},
         1},
    };
    for (const Case& c : cases) {
        EditorSession s;
        const std::size_t before = s.stored().elements.size();
        s.run(std::string("menu 20 12\nmenu 36 6\nmove 3100 900\n") + c.op + "pick 3400 1100\n" + c.keys +
              "pick 4400 2100\nexpect LIB MEMORY USED IN\n");
        EXPECT_EQ(s.stored().elements.size(), before + c.copies) << c.name;
        const int n = c.copies ? static_cast<int>(before) + 1 : f::kLoneLine;
        EXPECT_EQ(geometry(s, n), c.moved) << c.name;
        if (c.copies)
            EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{3000, 1000, 3500, 1000, 0}));
        EXPECT_EQ(s.element(n).flags & 128, 0) << c.name;
        EXPECT_EQ(s.beeps(), 0) << c.name;
    }
    (void)kLoneLineBox;
}

// F8 mirrors in Y: the riser (1000, 0)-(1000, 1000) in a box about its midpoint, copied with the
// offset (1000, 1000), runs down from (2000, 2000).
TEST(BlockSession, ACopyMirroredInY) {
    for (bool mirrored : {false, true}) {
        EditorSession s;
        const std::size_t before = s.stored().elements.size();
        s.run(std::string("menu 20 12\nmenu 36 6\nmove 900 400\nmenu 56 13\npick 1100 600\n") +
              (mirrored ? "key F8\nmove 2100 1600\n" : "") + "pick 2100 1600\nexpect LIB MEMORY USED IN\n");
        ASSERT_EQ(s.stored().elements.size(), before + 1) << mirrored;
        EXPECT_EQ(geometry(s, static_cast<int>(before) + 1),
                  mirrored ? (std::array<int16_t, 5>{2000, 2000, 2000, 1000, 0})
                           : (std::array<int16_t, 5>{2000, 1000, 2000, 2000, 0}));
        EXPECT_EQ(geometry(s, f::kPadTwoRiser), (std::array<int16_t, 5>{1000, 0, 1000, 1000, 0}));
    }
}

TEST(BlockSession, RefusalsChangeNothing) {
    {
        // A scale of 0 is refused like one too large: BEEP, and the box moves with the factor kept.
        EditorSession s;
        s.run(std::string("menu 20 12\nmenu 36 6\n") + kLoneLineBox +
              "key F6\ntype 0\nkey ENTER\nmove 4400 2100\npick 4400 2100\nexpect LIB MEMORY USED IN\n");
        EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{4000, 2000, 4500, 2000, 0}));
        EXPECT_EQ(s.beeps(), 1);
    }
    {
        // The frame rectangle, picked by its centre (1750, 250), moved by 14000 would leave the
        // field: BEEP, the rectangle stays, no copy is left.
        EditorSession s;
        const std::size_t before = s.stored().elements.size();
        s.run(
            "menu 20 13\nmenu 30 6\nmove 1700 200\nmenu 51 13\npick 1800 300\npick 15800 300\n"
            "expect LIB MEMORY USED IN\n");
        EXPECT_EQ(s.stored().elements.size(), before);
        EXPECT_EQ(geometry(s, f::kFrame), (std::array<int16_t, 5>{-500, -1500, 4500, 3500, 0}));
        EXPECT_EQ(s.beeps(), 1);
    }
    {
        // F10 during the drag: nothing moves.
        EditorSession s;
        s.run(std::string("menu 20 12\nmenu 36 6\nmove 3100 900\nmenu 56 14\nkey F10\n") +
              "expect LIB MEMORY USED IN\n");
        EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{3000, 1000, 3500, 1000, 0}));
    }
}

// The lone line repeated: inch units, so 1 is 1000 mils.
TEST(BlockSession, RepeatsABoxStepByStep) {
    struct Case {
        const char* name;
        const char* answers;
        std::vector<std::array<int16_t, 5>> copies;
        int beeps;
    };
    const Case cases[] = {
        {"two steps up",
         "type 0\nkey ENTER\ntype 1\nkey ENTER\ntype 2\nkey ENTER\n",
         {{3000, 2000, 3500, 2000, 0}, {3000, 3000, 3500, 3000, 0}},
         0},
        // The third copy would reach x = 18000: two copies and a beep.
        {"the third leaves the field",
         "type 5\nkey ENTER\ntype 0\nkey ENTER\ntype 3\nkey ENTER\n",
         {{8000, 1000, 8500, 1000, 0}, {13000, 1000, 13500, 1000, 0}},
         1},
        {"a step of 20000 is refused", "type 20\nkey ENTER\ntype 0\nkey ENTER\ntype 1\nkey ENTER\n", {}, 0},
        {"no step", "type 0\nkey ENTER\ntype 0\nkey ENTER\ntype 4\nkey ENTER\n", {}, 0},
        {"no count", "type 1\nkey ENTER\ntype 0\nkey ENTER\ntype 0\nkey ENTER\n", {}, 0},
        {"a negative count makes none", "type 1\nkey ENTER\ntype 0\nkey ENTER\ntype -2\nkey ENTER\n", {}, 0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        const std::size_t before = s.stored().elements.size();
        s.run(std::string(
                  "menu 20 12\nmenu 36 6\nmove 3100 900\nmenu 56 11\npick 3400 1100\npick 3400 1100\n") +
              c.answers + "expect LIB MEMORY USED IN\n");
        ASSERT_EQ(s.stored().elements.size(), before + c.copies.size()) << c.name;
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            EXPECT_EQ(geometry(s, static_cast<int>(before + 1 + i)), c.copies[i]) << c.name << " " << i;
        EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{3000, 1000, 3500, 1000, 0})) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

// A repeated circle is out of the field once its rim is.
TEST(BlockSession, RepeatsACircleWhileItsRimStaysInTheField) {
    EditorSession s;
    const std::size_t before = s.stored().elements.size();
    s.run(
        "menu 20 13\nmenu 30 6\nmove 900 1400\nmenu 51 11\npick 1100 1600\npick 1100 1600\n"
        "type 7.5\nkey ENTER\ntype 0\nkey ENTER\ntype 2\nkey ENTER\nexpect LIB MEMORY USED IN\n");
    ASSERT_EQ(s.stored().elements.size(), before + 1);
    EXPECT_EQ(s.element(static_cast<int>(before) + 1).g[0], 8500);
    EXPECT_EQ(s.element(static_cast<int>(before) + 1).g[2], 200);
    EXPECT_EQ(s.beeps(), 1);
}

// With CP1 and CP2 set, the image of CP1 lands on CP2 wherever the cursor is.
TEST(BlockSession, CP1LandsOnCP2) {
    EditorSession s;
    s.run(
        "menu 20 12\nmenu 36 6\nmove 3000 1000\nkey F6\nmove 5010 3010\nkey F6\nmove 3100 900\nmenu 56 14\n"
        "pick 3400 1100\npick -7000 -4000\nexpect LIB MEMORY USED IN\n");
    EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{5010, 3010, 5510, 3010, 0}));
}

// A box around the whole lone line, scaled by 2 and dragged beyond the field's edge: its outer edge
// stops at 16000 and the line lands inside.
TEST(BlockSession, ARelocatedBoxStopsAtTheEdgeOfTheField) {
    EditorSession s;
    s.run(
        "menu 20 12\nmenu 36 6\nmove 2900 900\nmenu 56 14\npick 3700 1100\nkey F6\ntype 2\nkey ENTER\n"
        "move 16000 2100\npick 16000 2100\nexpect LIB MEMORY USED IN\n");
    EXPECT_EQ(geometry(s, f::kLoneLine), (std::array<int16_t, 5>{14600, 2000, 15600, 2000, 0}));
    EXPECT_EQ(s.beeps(), 0);
}

// F7 turns on the select mode for the next primitive pick: the construction point at the lone
// line's end is taken only after its candidate is confirmed.
TEST(BlockSession, F7AsksForTheCandidateOfTheNextPointPick) {
    for (bool selectMode : {false, true}) {
        EditorSession s;
        const std::string confirm = selectMode ? "expect HIT - select   F10 - skip\npick 3100 1000\n" : "";
        s.runAndLook<AwBlock>(
            std::string(selectMode ? "key F7\n" : "") + "key F2\nexpect Select End of Primitive\n" +
                "move 3100 1000\npick 3100 1000\n" + confirm + "expect LIB MEMORY USED IN\n",
            [&](AwBlock& block, const std::string&) {
                const ConstructionPointSlot& cp1 = block.editing().Cp[0];
                EXPECT_TRUE(cp1.set) << selectMode;
                EXPECT_EQ(cp1.x, 3000) << selectMode;
                EXPECT_EQ(cp1.y, 1000) << selectMode;
                EXPECT_FALSE(block.editing().SelectMode) << selectMode;
            });
        EXPECT_TRUE(s.machine().scriptUsedUp()) << selectMode;
    }
}

TEST(BlockSession, DeletesTheBoxAfterTheQuestion) {
    for (bool yes : {false, true}) {
        EditorSession s;
        const std::size_t before = s.stored().elements.size();
        s.run(std::string("menu 20 12\nmenu 36 6\n") +
              "move 3100 900\nmenu 56 5\npick 3400 1100\npick 3400 1100\nexpect Delete ?\n" +
              (yes ? "menu 15 2\n" : "menu 15 1\n") + "expect LIB MEMORY USED IN\n");
        EXPECT_EQ(s.stored().elements.size(), yes ? before - 1 : before) << yes;
        if (!yes) EXPECT_EQ(s.element(f::kLoneLine).flags & 128, 0);
    }
}

}  // namespace
}  // namespace aw
