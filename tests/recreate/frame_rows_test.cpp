// Which row a pick reaches, and how the frame tells a pick in the drawing area from a pick of an
// entry.
#include "recreate/frame_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "recreate/drawing_area_picks.h"

namespace aw {
namespace {

struct Program {
    bool act() { return true; }
};
using Row = FrameRow<Program>;

// A view menu that zooms about the pointed place, a box of settings, a pick mode and a command of
// the same menu that does not act on the board.
constexpr Row kRows[] = {
    {.menu = 1, .handler = &Program::act, .drawingAreaPicks = true},
    {.menu = 4, .handler = &Program::act},
    {.menu = 10, .entry = 8, .handler = &Program::act, .drawingAreaPicks = true},
    {.menu = 10, .entry = 7, .handler = &Program::act},
    {.menu = 60, .entry = 3, .chainTo = "NEXT"},
};

struct RowCase {
    const char* name;
    CursorPick pick;
    bool inDrawingArea;
    int row;  // index into kRows, -1: none
};

TEST(FrameRows, APickInTheDrawingAreaReachesOnlyTheRowsThatActThere) {
    const RowCase cases[] = {
        {"a pick of the box's entry", {4, 9}, false, 1},
        {"a click on the board while the box is active", {4, 9}, true, -1},
        {"the view menu zooms about a click on the board", {1, 14}, true, 0},
        {"the pick mode takes the click on the board", {10, 8}, true, 2},
        {"the mode's own pick", {10, 8}, false, 2},
        {"a command of the same menu", {10, 7}, false, 3},
        {"the command current when the board is clicked", {10, 7}, true, -1},
        {"a next step", {60, 3}, false, 4},
        {"no row", {5, 1}, false, -1},
    };
    for (const RowCase& c : cases) {
        const Row* row = RowFor<Program>(kRows, c.pick, c.inDrawingArea);
        if (c.row < 0)
            EXPECT_EQ(row, nullptr) << c.name;
        else
            EXPECT_EQ(row, &kRows[c.row]) << c.name;
    }
}

TEST(FrameRows, TheFirstRowThatNamesThePickDecides) {
    // A later row that would take the click is never reached past a row that does not.
    constexpr Row rows[] = {{.menu = 4, .entry = 9, .handler = &Program::act},
                            {.menu = 4, .handler = &Program::act, .drawingAreaPicks = true}};
    EXPECT_EQ(RowFor<Program>(rows, {4, 9}, true), nullptr);
    EXPECT_EQ(RowFor<Program>(rows, {4, 10}, true), &rows[1]);
}

// The kernel's menus as the frame reads them: the current entry of each.
class Menus {
public:
    std::map<int16_t, int16_t> current;
    DrawingAreaPicks picks{[this](int16_t menu) { return current[menu]; }};
};

TEST(DrawingAreaPicks, TheActiveMenuWithTheEntryCurrentBeforeThePickIsAClickOnTheBoard) {
    Menus m;
    m.current = {{0, 0}, {2, 0}, {4, 9}, {6, 11}};
    m.picks.BeforeWait();
    EXPECT_FALSE(m.picks.Picked({0, 0})) << "nothing current in the root menu";
    // The operator opens the box of menu 4 (a return without a pick names it) and clicks the board.
    m.picks.BeforeWait();
    m.picks.Moved(4);
    EXPECT_TRUE(m.picks.Picked({4, 9}));
    // A pick of a menu below, on the screen: the box stays the active menu.
    m.picks.BeforeWait();
    EXPECT_FALSE(m.picks.Picked({2, 7}));
    m.picks.BeforeWait();
    EXPECT_TRUE(m.picks.Picked({4, 9}));
    EXPECT_FALSE(m.picks.Picked({4, 10})) << "another entry of the box is the operator's";
}

TEST(DrawingAreaPicks, APickThatOpensItsMenuIsTheOperators) {
    Menus m;
    m.current = {{0, 0}, {4, 9}, {6, 11}};
    m.picks.BeforeWait();
    EXPECT_FALSE(m.picks.Picked({4, 9})) << "menu 4 was not open";
    // The pick of a selectable entry makes it current: a click on the board afterwards reports it.
    EXPECT_FALSE(m.picks.Picked({6, 12}));
    m.current[6] = 12;
    m.picks.BeforeWait();
    EXPECT_TRUE(m.picks.Picked({6, 12}));
    // A movement names the active menu again: the menus picked before are no longer candidates.
    m.picks.BeforeWait();
    m.picks.Moved(0);
    EXPECT_FALSE(m.picks.Picked({6, 12}));
}

}  // namespace
}  // namespace aw
