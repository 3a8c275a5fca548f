/*
 * Checks zooming, fitting, panning and centring by feeding picks and Alt keys to the view control,
 * either through scripted track() calls or directly through Handle. The zoom lives in several
 * places: the control's Zoom with its PickTolerance, parameter byte 10, the selected entry of the
 * view menu, and the zoom the graphics really show. The tests follow these separately, because a
 * fit or a running pan changes the picture without the others, and a sync can change the others
 * without the picture.
 */
#include <gtest/gtest.h>

#include "kernel/parameter_map.h"
#include "support/suite_profiles.h"
#include "view/view_session.h"

namespace aw {
namespace {

using test::kPresets;
using test::ViewSession;

constexpr int16_t kViewMenu = 50;

// Works only for entries from kFirstPreset to kLastPreset, since the difference is used as an
// index unchecked. Entry 14 gives zoom 10, entry 15 gives 20 and entry 16 gives 50.
int16_t presetOf(int16_t entry) {
    return kPresets[entry - ViewControl::kFirstPreset];
}

// The view at a known preset and centre before each case.
void settle(ViewSession& s, int16_t entry, int16_t x = 0, int16_t y = 0) {
    // The entry is selected as well as handled, because centring and the end of a pan later take
    // their zoom from the selected preset.
    s.k().Menu.Select(kViewMenu, entry);
    CursorPick p{kViewMenu, entry, x, y};
    s.view().Handle(p);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(s.view().Zoom, presetOf(entry));
}

// Compares what the graphics show, not the control's own Zoom, which the tests check separately
// where it matters.
void expectView(ViewSession& s, int16_t x, int16_t y, int16_t zoom, const char* what) {
    EXPECT_EQ(s.graphics().centreX, x) << what;
    EXPECT_EQ(s.graphics().centreY, y) << what;
    EXPECT_EQ(s.graphics().zoom, zoom) << what;
}

TEST(ViewControl, ZoomPresetsZoomAboutThePickAndKeepTheToleranceInStep) {
    ViewSession s;
    for (int16_t e = ViewControl::kFirstPreset; e <= ViewControl::kLastPreset; ++e) {
        s.script("move 300 -400\nmenu 50 " + std::to_string(e) + "\n");
        // The first call serves the move and the second the menu pick, which then zooms about the
        // cursor's new position.
        s.track();
        CursorPick p = s.track();
        EXPECT_EQ(p.menu, kViewMenu);
        expectView(s, 300, -400, presetOf(e), "preset");
        EXPECT_EQ(s.view().Zoom, presetOf(e));
        EXPECT_EQ(s.view().PickTolerance, 2 * presetOf(e));
        EXPECT_EQ(s.kernel().params().byte(10), presetOf(e));
        EXPECT_EQ(s.selected(kViewMenu), e) << "the preset stays check-marked";
        EXPECT_EQ(s.sh().result().event, 1) << "a handled pick stays an event of the view menu";
    }
}

TEST(ViewControl, AnEntryWithoutZoomValueLeavesTheView) {
    ViewSession s;
    settle(s, 15, 100, 100);
    // Entry 0 carries no zoom, and its position of 500 must not become the centre either.
    CursorPick heading{kViewMenu, 0, 500, 500};
    s.view().Handle(heading);
    expectView(s, 100, 100, 20, "heading pick");
    EXPECT_EQ(s.view().Zoom, 20);
    EXPECT_EQ(s.kernel().params().byte(10), 20);
}

struct FitCase {
    const char* what;
    bool board;
    int16_t x0, y0, x1, y1;
    int viewContent;
    int16_t fit;  // over the 800 x 560 pixels of the view: the extent's larger ratio, rounded, + 10
};

TEST(ViewControl, FitAllShowsEverythingAboutTheOriginAndLeavesTheZoom) {
    // The first row is 6000 / 560 = 10.7, rounded to 11, plus 10 = 21. A flat board gives 12, the
    // same as no board, and not the 16 that its width of 5000 alone would give. With byte 19 set
    // the board is left out in the same way.
    const FitCase cases[] = {
        {"board", true, -2000, -1500, 6000, 4500, 0, 21},  // 8000 / 800 = 10, 6000 / 560 = 10.7
        {"no board", false, 0, 0, 0, 0, 0, 12},            // 1000 x 1000: 1.25, 1.79
        {"flat board", true, 0, 0, 5000, 0, 0, 12},
        {"lone symbol shown", true, -2000, -1500, 6000, 4500, 1, 12},
        {"wide board", true, 0, 0, 12400, 1000, 0, 26},  // 15.5 rounds up
    };
    for (const FitCase& c : cases) {
        ViewSession s;
        if (c.board) s.addBoard(c.x0, c.y0, c.x1, c.y1);
        s.k().Param.Set(19, c.viewContent);
        // Settled away from the origin, so that the move to (0, 0) is visible.
        settle(s, 15, 700, 800);
        int16_t fit = s.view().FitAll();
        // The expected fits are worked out for this size of view, so another size ends the test
        // here.
        ASSERT_EQ(s.sh().StartX, 800);
        ASSERT_EQ(s.sh().StartY, 560);
        EXPECT_EQ(fit, c.fit) << c.what;
        expectView(s, 0, 0, fit, c.what);
        // The fit appears only in the graphics; zoom, tolerance and byte keep the preset, so that
        // it can be restored afterwards.
        EXPECT_EQ(s.view().Zoom, 20) << c.what;
        EXPECT_EQ(s.view().PickTolerance, 40) << c.what;
        EXPECT_EQ(s.kernel().params().byte(10), 20) << c.what;
    }
}

TEST(ViewControl, ThePanEndsOnAPickInsideTheLimitsAtTheSelectedPreset) {
    ViewSession s;
    s.addBoard(-2000, -1500, 6000, 4500);
    settle(s, 13, 100, 100);
    s.script(
        "menu 50 4\n"
        "move 1000 1000\n"
        "menu 50 3\n"  // an entry below 8 starts the wait again
        "move 2000 -2000\n"
        "pick 16001 0\n"  // beyond the limits: a beep, the pan goes on
        "pick 0 -16001\n"
        "pick 16000 -200\n");
    // One call runs the whole script, because the pan holds control until it gets a pick inside
    // the limits. The limit itself counts as inside: 16000 is accepted, while 16001 and -16001
    // beep.
    CursorPick p = s.track();
    EXPECT_EQ(s.beeps(), 2);
    expectView(s, 16000, -200, presetOf(13), "after the pan");
    EXPECT_EQ(p.x, 16000) << "the caller's position is the pointed centre";
    EXPECT_EQ(p.y, -200);
    EXPECT_EQ(s.view().Zoom, presetOf(13));
    EXPECT_EQ(s.kernel().params().byte(10), presetOf(13)) << "the preset, not the fit zoom";
}

TEST(ViewControl, ThePanKeepsTheZoomUntilItEnds) {
    ViewSession s;
    s.addBoard(-2000, -1500, 6000, 4500);
    settle(s, 16);
    s.script("menu 50 4\nmove 1000 1000\n");
    // The script runs out during the pan, and the exception freezes the view in the middle of it
    // for the checks below.
    EXPECT_THROW(s.track(), SessionEnded) << "the pan waits for a pick";
    EXPECT_EQ(s.graphics().zoom, 21) << "the fit of the 8000 x 6000 board is shown while the frame moves";
    EXPECT_EQ(s.kernel().params().byte(10), presetOf(16));
    EXPECT_EQ(s.view().Zoom, presetOf(16));
}

TEST(ViewControl, CentringUsesTheSelectedPresetOrOnlyRefreshes) {
    ViewSession s;
    settle(s, 12, 300, 300);
    CursorPick centre{kViewMenu, 5, 900, 900};
    s.view().Handle(centre);
    expectView(s, 0, 0, presetOf(12), "centre");
    // The caller's position is moved along with the view, from 900 to the origin.
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);

    settle(s, 15, 300, 300);
    // Without a selected preset there is no zoom to take, so neither the centre nor the zoom may
    // change.
    s.k().Menu.Select(kViewMenu, 0);
    CursorPick none{kViewMenu, 5, 900, 900};
    s.view().Handle(none);
    expectView(s, 300, 300, 20, "no selected preset");
    EXPECT_EQ(s.view().Zoom, 20);
}

TEST(ViewControl, ZoomEntrySyncFallsBackToZoom10OnEntry14) {
    ViewSession s;
    settle(s, 16, 500, 500);
    // No preset has zoom 7, so the sync goes to entry 14 and resets the byte, and the centre
    // returns to the origin.
    s.k().Param.Set(10, 7);
    s.view().ZoomEntrySync();
    EXPECT_EQ(s.selected(kViewMenu), 14);
    EXPECT_EQ(s.view().Zoom, 10);
    EXPECT_EQ(s.view().PickTolerance, 20);
    EXPECT_EQ(s.kernel().params().byte(10), 10);
    expectView(s, 0, 0, 10, "fallback");

    settle(s, 12, 500, 500);
    // Entry 16 has zoom 50, so only selection and Zoom follow the byte. The graphics keep the zoom
    // and centre of entry 12.
    s.k().Param.Set(10, 50);
    s.view().ZoomEntrySync();
    EXPECT_EQ(s.selected(kViewMenu), 16);
    EXPECT_EQ(s.view().Zoom, 50);
    expectView(s, 500, 500, presetOf(12), "a preset matches: the view stays");
}

TEST(ViewControl, ReselectionRedrawsTheMenusAndSyncsOnlyWhenNeeded) {
    ViewSession s;
    settle(s, 13, 400, 400);
    CursorPick same{kViewMenu, 1, 0, 0};
    s.view().Handle(same);
    expectView(s, 400, 400, presetOf(13), "selected preset carries the zoom");
    EXPECT_EQ(s.selected(kViewMenu), 13);

    // With no entry selected, the pick has to go by the zoom byte; 3 belongs to no preset, so it
    // ends in the same fallback to entry 14.
    s.k().Menu.Select(kViewMenu, 0);
    s.k().Param.Set(10, 3);
    CursorPick none{kViewMenu, 1, 0, 0};
    s.view().Handle(none);
    EXPECT_EQ(s.selected(kViewMenu), 14);
    expectView(s, 0, 0, 10, "no selection and no preset of zoom 3");
}

struct AltCase {
    const char* key;
    int16_t from;
    int16_t to;  // 0: no change
    bool beep;
    bool aboutCursor;
};

TEST(ViewControl, AltKeysStepAlongThePresets) {
    // ALT-U and ALT-1 go one entry up, ALT-D and ALT-2 one down; from 14, ALT-U leads to 15 and so
    // from zoom 10 to 20. Entries 17 and 11 are the ends, where the step is refused with a beep.
    // The digit keys zoom about the cursor, the letters about the origin.
    const AltCase cases[] = {
        {"ALT-U", 14, 15, false, false}, {"ALT-U", 17, 0, true, false},   {"ALT-1", 12, 13, false, true},
        {"ALT-1", 17, 0, true, true},    {"ALT-D", 14, 13, false, false}, {"ALT-D", 11, 0, true, false},
        {"ALT-2", 16, 15, false, true},  {"ALT-2", 11, 0, true, true},
    };
    for (const AltCase& c : cases) {
        ViewSession s;
        settle(s, c.from, 250, 250);
        // The cursor is moved away from the settled centre, so that the cursor, the origin and an
        // unchanged view give three different results.
        s.script(std::string("move 500 600\nkey ") + c.key + "\n");
        s.track();
        s.track();
        std::string what = std::string(c.key) + " from " + std::to_string(c.from);
        EXPECT_EQ(s.beeps(), c.beep ? 1 : 0) << what;
        EXPECT_EQ(s.kernel().params().word(param_word::kLastKeyWord), 0) << what << ": the key is consumed";
        if (c.to == 0) {
            EXPECT_EQ(s.selected(kViewMenu), c.from) << what;
            expectView(s, 250, 250, presetOf(c.from), what.c_str());
            continue;
        }
        EXPECT_EQ(s.selected(kViewMenu), c.to) << what;
        EXPECT_EQ(s.view().Zoom, presetOf(c.to)) << what;
        EXPECT_EQ(s.view().PickTolerance, 2 * presetOf(c.to)) << what;
        EXPECT_EQ(s.kernel().params().byte(10), presetOf(c.to)) << what;
        expectView(s, c.aboutCursor ? 500 : 0, c.aboutCursor ? 600 : 0, presetOf(c.to), what.c_str());
    }
}

TEST(ViewControl, AltKeysOutsideThePresetsAreIgnoredOrConsumed) {
    ViewSession s;
    settle(s, 14, 250, 250);
    s.script("key ALT-X\n");
    s.track();
    EXPECT_NE(s.kernel().params().word(param_word::kLastKeyWord), 0)
        << "another Alt key is left for the program";
    expectView(s, 250, 250, 10, "other key");

    // The selected entry is still 14, so this shows that the step starts from Zoom: 7 is no
    // preset, and the key is used up without a beep or a change.
    s.view().Zoom = 7;
    s.script("key ALT-U\n");
    s.track();
    EXPECT_EQ(s.kernel().params().word(param_word::kLastKeyWord), 0);
    EXPECT_EQ(s.beeps(), 0);
    EXPECT_EQ(s.selected(kViewMenu), 14);
    expectView(s, 250, 250, 10, "a zoom of no preset");
}

TEST(ViewControl, SettingsOfThePrograms) {
    // Pins the values in which the programs differ: the number of the view menu, the byte that
    // holds the zoom, and what a fit takes in.
    EXPECT_EQ(AwSweep::kProfile.view.viewMenu, 50);
    EXPECT_TRUE(AwHoles::kProfile.view.cursorOptionBeforePan);
    EXPECT_EQ(AwImport::kProfile.view.viewMenu, 1);
    EXPECT_FALSE(AwBuild::kProfile.view.cursorOptionBeforePan);
    EXPECT_EQ(kAwShapeProfile.view.zoomByte, 27);
    EXPECT_EQ(kAwShapeProfile.view.fit, FitExtents::LayoutOrSymbol);
    EXPECT_EQ(kAwBlockProfile.view.fit, FitExtents::LayoutAndSymbol);
    EXPECT_EQ(kAwEditProfile.view.viewMenu, 21);
}

TEST(ViewControl, TheEditorsFitTheBoardAndTheSymbolUnderEdit) {
    ViewSession s("AWEDIT");
    s.addBoard(0, 0, 4000, 2000);
    int16_t symbol = s.addSymbol("EDITME", {{-8000, 0}, {100, 100}});
    s.view().EditSymbol = symbol;
    int16_t fit = s.view().FitAll();
    // The box runs from -8000 to 4000, so 12000 / 800 = 15, plus 10.
    EXPECT_EQ(fit, 25) << "the entries widen the board's box to 12000 x 2000";
    s.k().Param.Set(19, 1);
    // 8100 / 800 = 10.1 rounds to 10, plus 10; the board no longer counts once byte 19 is set.
    EXPECT_EQ(s.view().FitAll(), 20) << "the symbol alone, 8100 x 100";
}

}  // namespace
}  // namespace aw
