/*
 * Replays scripted menu picks and keys through a ViewSession and checks how the grid control and
 * the event preprocessing answer them. One track() call handles one input that it returns from,
 * and the tests then read the outcome from the shell's result, the kernel's parameter bytes, the
 * menu entries and the tones. Grid values are whole thousandths of an inch, and grid index 0
 * stands for the selection. The later tests separate picks that are swallowed from those that stay
 * events for the program.
 */
#include <gtest/gtest.h>

#include "support/suite_profiles.h"
#include "view/view_session.h"

namespace aw {
namespace {

using test::ViewSession;

constexpr int16_t kGridMenu = 51;

// Get leaves the value in the shell's result, which the next kernel call may overwrite, so it is
// copied out at once.
int16_t gridValue(ViewSession& s, int16_t k) {
    s.k().Grid.Get(k);
    return s.sh().result().x;
}

// Index 0 asks for the selection, and its number comes back in item. Set(0, n) is the matching way
// to select grid n.
int16_t selectedGrid(ViewSession& s) {
    s.k().Grid.Get(0);
    return s.sh().result().item;
}

struct TypedGrid {
    const char* typed;
    int beeps;
    int lowTones;   // the 1000 Hz tone of a refused value
    int16_t value;  // of the selected grid afterwards; 0: unchanged
    const char* message;
};

TEST(GridControl, TypedValuesOfTheSelectedGrid) {
    // Values are rounded to thousandths: .0005 becomes 1, while .0004 becomes 0 and is refused
    // with the low tone. Both 2 and -3 end at the upper limit of 1000 with a beep, but -.5 is
    // refused.
    const TypedGrid cases[] = {
        {".025", 0, 0, 25, ""}, {"2", 1, 0, 1000, ""}, {"-3", 1, 0, 1000, ""}, {".0004", 0, 1, 0, ""},
        {".0005", 0, 0, 1, ""}, {"-.5", 0, 1, 0, ""},  {"GRID", 0, 1, 0, ""},  {"", 0, 0, 0, "CANCELED"},
    };
    for (const TypedGrid& c : cases) {
        ViewSession s;
        s.k().Grid.Set(0, 2);
        // Read before the input, so that a refused or cancelled case is compared with whatever
        // value grid 2 started with.
        const int16_t before = gridValue(s, 2);
        // With no characters to type, the type line is left out and ENTER alone answers the
        // prompt.
        s.script(std::string("menu 51 11\nexpect Grid value (.001 - 1.000 inch )- \n") +
                 (*c.typed ? std::string("type ") + c.typed + "\n" : "") + "key ENTER\n");
        s.track();
        const int16_t expected = c.value == 0 ? before : c.value;
        EXPECT_EQ(gridValue(s, 2), expected) << c.typed;
        EXPECT_EQ(selectedGrid(s), 2) << c.typed;
        EXPECT_EQ(s.beeps(), c.beeps) << c.typed;
        EXPECT_EQ(s.tonesOf(1000), c.lowTones) << c.typed;
        EXPECT_EQ(s.messageLine(), c.message) << c.typed;
        if (c.value != 0) {
            EXPECT_EQ(s.entryText(kGridMenu, 14), gridCaption(c.value)) << c.typed << ": grid 2 is entry 14";
        }
    }
}

TEST(GridControl, CaptionsAndTheEntryOfTheSelectedGrid) {
    ViewSession s;
    const int16_t values[] = {10, 25, 100, 1000};
    // Four different values, so that a caption written to the wrong entry shows up. Captions have
    // three decimals and drop the zero before the point: 10 gives .010, 1000 gives 1.000.
    for (int16_t k = 1; k <= 4; ++k) s.k().Grid.Set(k, values[k - 1]);
    s.k().Grid.Set(0, 3);
    s.grid().GridCaptions();
    EXPECT_EQ(s.entryText(kGridMenu, 13), "Gr:.010");
    EXPECT_EQ(s.entryText(kGridMenu, 14), "Gr:.025");
    EXPECT_EQ(s.entryText(kGridMenu, 15), "Gr:.100");
    EXPECT_EQ(s.entryText(kGridMenu, 16), "Gr:1.000");
    EXPECT_EQ(s.selected(kGridMenu), 15);

    // With byte 20 set the grids are entries 4..7: a typed value's caption goes there, while the
    // captions of the start stay on 13..16.
    s.k().Param.Set(20, 1);
    s.grid().GridCaptions();
    // Grid k is entry 12 + k while byte 20 is clear and entry 3 + k once it is set, so the
    // selected grid 3 moves from 15 to 6.
    EXPECT_EQ(s.selected(kGridMenu), 6);
    EXPECT_EQ(s.entryText(kGridMenu, 15), "Gr:.100");
    s.script("menu 51 11\ntype .5\nkey ENTER\n");
    s.track();
    EXPECT_EQ(gridValue(s, 3), 500);
    EXPECT_EQ(s.entryText(kGridMenu, 6), "Gr:.500");
    EXPECT_EQ(s.entryText(kGridMenu, 15), "Gr:.100");
}

TEST(GridControl, TheEditorsForm) {
    ViewSession s("AWEDIT");
    // A copy of the editor's settings is changed, and a control of its own is built on the
    // session's shell. Handle is called directly, so no preprocessing takes part in these checks.
    GridSettings editor = kAwEditProfile.grid;
    editor.gridMenu = kGridMenu;  // the test's menu set carries the grids on menu 51
    GridControl grid(s.sh(), editor);
    s.k().Grid.Set(0, 1);
    // The editor's prompt has a blank before the dash, unlike the prompt expected in the typed
    // values test.
    s.script("expect Grid value (.001 - 1.000 inch ) - \nkey ENTER\n");
    grid.Handle(GridControl::kTypedValueEntry);
    EXPECT_EQ(s.messageLine(), "") << "a cancelled input only clears the message line";
    EXPECT_EQ(s.tonesOf(50), 1) << "the click before the prompt";

    grid.EditorNumberingFlag = 1;
    s.script("type .3\nkey ENTER\n");
    grid.Handle(GridControl::kTypedValueEntry);
    EXPECT_EQ(gridValue(s, 1), 300);
    EXPECT_EQ(s.entryText(kGridMenu, 4), "Gr:.300") << "the editor's own flag numbers the entries";
    // Entry 13 still has its bare caption because GridCaptions was not called here; the typed
    // value wrote only entry 3 + 1 = 4.
    EXPECT_EQ(s.entryText(kGridMenu, 13), "Gr:");
}

TEST(GridControl, AGridEntrySelectsTheGridItsValueNames) {
    ViewSession s;
    // Starts on another grid so that the change to grid 4 (entry 16) is visible.
    s.k().Grid.Set(0, 1);
    s.script("menu 51 16\n");
    s.track();
    EXPECT_EQ(selectedGrid(s), 4);
    EXPECT_EQ(s.tonesOf(50), 2) << "the pre-processing's click and the selection's";

    // An entry whose value names no grid leaves the selection, whatever its own number.
    for (const char* pick : {"menu 51 9\n", "menu 51 2\n"}) {
        s.script(pick);
        s.track();
        EXPECT_EQ(selectedGrid(s), 4) << pick;
    }
}

TEST(EventPreprocess, F3RedrawsAndIsCleared) {
    ViewSession s;
    // Set beforehand, together with a message on the line, so that both can be seen to be cleared
    // by the redraw.
    s.k().Param.Set(12, 1);
    s.sh().MessageText = "old message";
    s.sh().MessageLine();
    s.script("key F3\n");
    CursorPick p = s.track();
    EXPECT_EQ(s.sh().functionKeyCode(), 0);
    EXPECT_EQ(s.kernel().params().byte(12), 0) << "the redraw clears the pending view reset";
    EXPECT_EQ(s.messageLine(), "");
    EXPECT_EQ(p.menu, 0);
}

TEST(EventPreprocess, PicksOfTheServedMenusAreConsumed) {
    for (const char* pick : {"menu 52 1", "menu 56 1", "menu 55 11"}) {
        ViewSession s;  // the component program has no net display: its menu 55 is swallowed too
        s.script(std::string(pick) + "\n");
        s.track();
        EXPECT_EQ(s.sh().result().event, 0) << pick;
        // Byte 210 is the one that menu 55 switches in the track program; here entry 11 must not
        // reach it.
        EXPECT_EQ(s.kernel().params().byte(210), 0) << pick;
    }
    ViewSession s;
    s.script("menu 60 3\n");
    CursorPick p = s.track();
    EXPECT_EQ(s.sh().result().event, 1) << "the program's own menus reach its dispatch";
    EXPECT_EQ(p.menu, 60);
    EXPECT_EQ(p.entry, 3);
}

TEST(EventPreprocess, DisplaySwitches) {
    ViewSession s("AWTRACKS");
    // Starts at 1 so that the first pick, entry 10 of menu 54, has something to switch off. In
    // both menus entry 11 sets the byte to 1 and entry 10 clears it.
    s.k().Param.Set(24, 1);
    s.script("menu 54 10\nmenu 55 11\nmenu 55 10\nmenu 54 11\n");
    s.track();
    EXPECT_EQ(s.kernel().params().byte(24), 0);
    EXPECT_EQ(s.sh().result().event, 1) << "a handled switch stays an event of its menu";
    s.track();
    EXPECT_EQ(s.kernel().params().byte(210), 1);
    s.track();
    EXPECT_EQ(s.kernel().params().byte(210), 0);
    s.track();
    EXPECT_EQ(s.kernel().params().byte(24), 1);
}

struct ToggleCase {
    int16_t entry;       // of menu 53
    int16_t targetNow;   // the target's current entry before
    int16_t menu, pick;  // the pick afterwards
    bool consumed;
};

TEST(EventPreprocess, MenuTogglesFlipTheirTargetAndBecomeItsPick) {
    // Entry 1 targets menu 60 (a program menu), entry 2 menu 54 (the display option).
    const ToggleCase cases[] = {
        {1, 11, 60, 10, false},
        {1, 10, 60, 11, false},
        {1, 0, 60, 11, false},
        {2, 11, 54, 10, false},
    };
    for (const ToggleCase& c : cases) {
        ViewSession s;
        // Set so that the toggle of menu 54 from 11 to 10 leaves a trace: the byte must drop to 0.
        s.k().Param.Set(24, 1);
        s.k().Menu.Select(c.menu, c.targetNow);
        s.script("menu 53 " + std::to_string(c.entry) + "\n");
        CursorPick p = s.track();
        EXPECT_EQ(p.menu, c.menu) << c.entry << "/" << c.targetNow;
        EXPECT_EQ(p.entry, c.pick) << c.entry << "/" << c.targetNow;
        EXPECT_EQ(s.selected(c.menu), c.pick);
        EXPECT_EQ(s.sh().result().event, 1);
        if (c.menu == 54) {
            EXPECT_EQ(s.kernel().params().byte(24), 0) << "the switch acted";
        }
    }
}

TEST(EventPreprocess, LayerEntriesToggleOnlyLayersThatExist) {
    ViewSession s;
    // Asks the kernel afresh at each call, 1 for a visible layer and 0 for a hidden one.
    auto shown = [&](int layer) {
        s.k().Layer.GetVisible(layer);
        return s.sh().result().x;
    };
    // Entries 1..16 carry layers 0..15; 17 and 18 carry 16 and -1.
    s.script("menu 100 4\n");
    // Entry 4 carries layer 3; picking it twice hides the layer and shows it again.
    s.track();
    EXPECT_EQ(shown(3), 0);
    s.script("menu 100 4\n");
    s.track();
    EXPECT_EQ(shown(3), 1);
    s.script("menu 100 17\nmenu 100 18\n");
    s.track();
    s.track();
    // Layer 3 is back on by now, so a toggle that strayed onto an existing layer would show as a
    // 0.
    for (int layer = 0; layer < 16; ++layer) EXPECT_EQ(shown(layer), 1) << layer;
}

}  // namespace
}  // namespace aw
