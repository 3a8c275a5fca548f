// Cursor.Track: what each scripted step reports, the overlay of a wait, keys, and the grid.
#include "graphics_test_support.h"

namespace aw {
namespace {

using test::GraphicsTest;

TEST_F(GraphicsTest, TheOverlayShowsDuringTheWaitAndIsClearedWhenTheNextEventComes) {
    // Drawn before the overlay is switched on, so this pad belongs to the picture and must outlive
    // the event.
    k.Gfx.DrawPad(300, 0, 100, 0);
    k.Gfx.SetDrawState(1, 1);
    k.Gfx.DrawLine(-500, 0, 500, 0);
    const uint32_t highlight = colour(g().highlightColour());
    uint32_t seenDuringWait = 0;
    uint64_t compositions = 0;
    // The callback runs inside Track while it waits for input, the one moment when the overlay can
    // be seen; the event it returns ends the wait.
    probe([&](WaitKind wait) {
        EXPECT_EQ(wait, WaitKind::CursorTrack);
        seenDuringWait = at(0, 0);
        // Read after the look at the pixel and compared after the later looks, so neither the
        // movement nor reading pixels afterwards may add a composition.
        compositions = g().boardCompositions();
        InputEvent e;
        e.type = InputEvent::Type::Move;
        e.x = 120;
        e.y = -40;
        return e;
    });
    k.Cursor.Track(1);
    EXPECT_EQ(seenDuringWait, highlight);
    EXPECT_EQ(w.result.event, 0);
    EXPECT_EQ(w.result.x, 120);
    EXPECT_EQ(w.result.y, -40);
    EXPECT_EQ(at(0, 0), background()) << "the overlay went with the event";
    EXPECT_EQ(at(300, 0), colour(g().drawingColour())) << "the picture stays";
    EXPECT_EQ(g().boardCompositions(), compositions) << "a movement does not recompose the board";
}

TEST_F(GraphicsTest, Reset11AndStart25DiscardTheOverlayAtOnce) {
    k.Gfx.SetDrawState(1, 1);
    k.Gfx.DrawLine(-500, 0, 500, 0);
    k.View.Reset11(0, 0);
    EXPECT_EQ(at(0, 0), background());
    k.Gfx.DrawLine(-500, 0, 500, 0);
    k.Gfx.Start25(0);
    EXPECT_EQ(at(0, 0), background());
    k.Gfx.DrawLine(-500, 0, 500, 0);
    EXPECT_EQ(at(0, 0), colour(g().drawingColour())) << "Start25 sets the draw state (0, 1)";
}

// The word expected for an extended key is its scan code times 256 plus a character of 0: scan
// code 0x16 gives 0x1600.
struct AltCase {
    const char* key;
    int16_t word;
};

class AltKeyWord : public GraphicsTest, public ::testing::WithParamInterface<AltCase> {};

TEST_P(AltKeyWord, ExtendedKeysLeaveScanTimes256PlusCharacterInWord970) {
    script(std::string("key ") + GetParam().key + "\n");
    k.Cursor.Track(1);
    EXPECT_EQ(w.result.event, 0);
    EXPECT_EQ(k.AuxParam.Get(970), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Keys, AltKeyWord,
                         ::testing::Values(AltCase{"ALT-U", 0x1600}, AltCase{"ALT-D", 0x2000},
                                           AltCase{"ALT-1", 0x7800}, AltCase{"ALT-2", 0x7900},
                                           AltCase{"UP", 0x4800}));

TEST_F(GraphicsTest, ATrappedFunctionKeyEndsTheWaitAndItsTrapRunsAfterTheCall) {
    int16_t xWhenTrapRan = 0;
    bool ran = false;
    // The trap notes the result block as it finds it, which shows whether the call had already
    // stored its position.
    keyboard.setTrap(3, [&] {
        ran = true;
        xWhenTrapRan = w.result.x;
    });
    g().setCursor({77, 0});
    // A value the cursor does not have, so the 77 seen by the trap can only have been written by
    // this call.
    w.result.x = -1;
    script("key F3\n");
    k.Cursor.Track(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(xWhenTrapRan, 77) << "the call had written its results when the trap ran";
    EXPECT_EQ(w.result.event, 0);
}

TEST_F(GraphicsTest, KeysTypedAheadComeBeforeTheScript) {
    // Waits in the keyboard before the script is set; the first Track must take it and leave the
    // movement for the second.
    keyboard.type(Key::extended(0x16));  // Alt-U
    script("move 10 10\n");
    k.Cursor.Track(1);
    EXPECT_EQ(k.AuxParam.Get(970), 0x1600);
    k.Cursor.Track(1);
    EXPECT_EQ(w.result.x, 10) << "the movement is the next event";
}

TEST_F(GraphicsTest, AnExhaustedScriptEndsTheSession) {
    script("");
    // With no event left the wait cannot end normally, so Track leaves by an exception instead of
    // returning a result.
    EXPECT_THROW(k.Cursor.Track(1), SessionEnded);
}

// A cursor position and grid step, with the position expected in sx and sy.
struct SnapCase {
    int x, y, grid;
    int16_t sx, sy;
};

class TrackSnap : public GraphicsTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(TrackSnap, Mode3SnapsMovementsAndPicksToTheGrid) {
    const SnapCase c = GetParam();
    // The same spot is given twice, first as a movement and then as a pick, so each Track call
    // takes one event and both kinds must snap alike.
    script("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\npick " + std::to_string(c.x) + " " +
           std::to_string(c.y) + "\n");
    k.Cursor.Track(3, c.grid, 0);
    EXPECT_EQ(w.result.x, c.sx);
    EXPECT_EQ(w.result.y, c.sy);
    k.Cursor.Track(3, c.grid, 0);
    EXPECT_EQ(w.result.event, 1);
    EXPECT_EQ(w.result.x, c.sx);
    EXPECT_EQ(w.result.y, c.sy);
}

// Each coordinate goes to the nearest multiple of the step: 74 / 50 is 1.48 and gives 50, -26 / 50
// is -0.52 and gives -50. 32760 / 25 is 1310.4 and gives 32750, close to the 16-bit limit. Steps
// of 0 and -5 leave the position as it is.
INSTANTIATE_TEST_SUITE_P(Grids, TrackSnap,
                         ::testing::Values(SnapCase{74, -26, 50, 50, -50}, SnapCase{126, 0, 50, 150, 0},
                                           SnapCase{74, -26, 0, 74, -26},
                                           SnapCase{32760, -32760, 25, 32750, -32750},
                                           SnapCase{13, 17, -5, 13, 17}));

TEST_F(GraphicsTest, FreeModesDoNotSnap) {
    script("move 74 -26\n");
    k.Cursor.Track(0);
    EXPECT_EQ(w.result.x, 74);
    EXPECT_EQ(w.result.y, -26);
}

TEST_F(GraphicsTest, TheRubberFigureRunsFromTheAnchorToTheCursorWhileWaiting) {
    g().setCursor({500, 300});
    uint32_t onHorizontalLeg = 0, onVerticalLeg = 0, offTheLegs = 0;
    // The figure is an elbow from (0, 0) along y = 0 to x = 500, then up to (500, 300). The point
    // (250, 150) lies on the direct line between the ends, so background there rules out a
    // straight rubber line.
    probe([&](WaitKind) {
        onHorizontalLeg = at(250, 0);
        onVerticalLeg = at(500, 150);
        offTheLegs = at(250, 150);
        InputEvent e;
        e.type = InputEvent::Type::Move;
        return e;
    });
    k.Cursor.Track(3, 0, 1, 0, 0);
    const uint32_t highlight = colour(g().highlightColour());
    EXPECT_EQ(onHorizontalLeg, highlight);
    EXPECT_EQ(onVerticalLeg, highlight);
    EXPECT_EQ(offTheLegs, background());
    EXPECT_EQ(at(500, 150), background()) << "gone with the event";
}

TEST_F(GraphicsTest, TheGridTableAndItsSnap) {
    // Number 1 and up store a step in the table, while number 0 chooses the current grid. Get(0)
    // therefore reports the chosen number in item and its step in x.
    k.Grid.Set(1, 40);
    k.Grid.Set(0, 1);
    k.Grid.Get(0);
    EXPECT_EQ(w.result.item, 1);
    EXPECT_EQ(w.result.x, 40);
    k.Grid.Set(0, 15);  // not a grid number: no change
    k.Grid.Get(0);
    EXPECT_EQ(w.result.item, 1);
    k.Grid.Set(12, 7);
    k.Grid.Get(12);
    EXPECT_EQ(w.result.item, 12);
    EXPECT_EQ(w.result.x, 7);
    // Grid 5 was not set in this test, so asking for it reports a nonzero status.
    k.Grid.Get(5);
    EXPECT_NE(w.result.status, 0);

    int16_t x = 61, y = -61;
    // 61 / 25 is 2.44, so the nearest grid point is 50, and likewise -50 on the other side of
    // zero.
    k.Grid.Snap(0, 0, x, y, 25);
    EXPECT_EQ(w.result.x, 50);
    EXPECT_EQ(w.result.y, -50);
}

}  // namespace
}  // namespace aw
