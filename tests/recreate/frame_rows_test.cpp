// Which row a pick reaches, and how the frame tells a pick in the drawing area from a pick of an
// entry.
#include "recreate/frame_rows.h"

#include <gtest/gtest.h>

#include <map>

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

}  // namespace
}  // namespace aw
