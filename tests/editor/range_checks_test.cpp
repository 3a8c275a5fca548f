// The range checks of new, dragged and stretched primitives, the layer class of a pick, and the
// layer and width menus with their check marks, shown layers and parameter bytes.
#include "editor/range_checks.h"

#include <gtest/gtest.h>

#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using namespace primitive_type;
using test::EditorSession;

// The layer matters to the class check alone; the range tests leave it at 0.
Primitive make(int16_t type, std::array<int16_t, 5> g, int16_t layer = 0) {
    Primitive p;
    p.type = type;
    p.g = g;
    p.layer = layer;
    return p;
}

// Both limits, -16000 and 16000, belong to the range. What is tested is how far a primitive
// reaches and not just its first point: a rectangle at 10000 with width 6000 ends at 16000 and
// passes, and one at -10000 with width -6001 ends at -16001 and fails.
TEST(PrimitiveInRange, TableOfNewPrimitives) {
    struct Case {
        const char* name;
        Primitive p;
        bool inRange;
    };
    // An arc is judged by its two ends and not by its full ring. With centre 15800 and radius 500,
    // an end at 0 degrees lies at 16300 and is refused; angles 360 to 720 are 90 to 180 degrees,
    // with ends at (15800, 500) and (15300, 0), and pass. A circle counts its whole rim: 15950 +
    // 100 is 16050.
    const Case cases[] = {
        {"a line to (16000, 0)", make(kLine, {15000, 0, 16000, 0}), true},
        {"a line to (16001, 0)", make(kLine, {16000, 0, 16001, 0}), false},
        {"a line from (-16001, 0)", make(kLine, {-16001, 0, 0, 0}), false},
        {"a rectangle reaching 16000", make(kRect, {10000, 0, 6000, 7000}), true},
        {"a rectangle past -16000", make(kRect, {-10000, 0, -6001, 100}), false},
        {"a circle of 100 at 15900", make(kCircle, {15900, 0, 100}), true},
        {"a circle of 100 at 15950", make(kCircle, {15950, 0, 100}), false},
        {"a circle below -16000", make(kCircle, {0, -15950, 100}), false},
        {"an arc of radius 32001", make(kArc, {0, 0, 32001, 0, 360}), false},
        {"an arc with one end outside", make(kArc, {15800, 0, 500, 0, 360}), false},
        {"an arc whose ends stay inside", make(kArc, {15800, 0, 500, 360, 720}), true},
        {"a text at (0, 16001)", make(kText, {0, 16001, 4}), false},
        {"an entry at (16000, -16000)", make(kEntry, {16000, -16000}), true},
        {"an entry at (16001, 0)", make(kEntry, {16001, 0}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(PrimitiveInRange(c.p), c.inRange) << c.name;
}

// The new position comes in the two points, while the primitive still holds the old one and gives
// its type and radius. A circle at -15950 with radius 100 reaches -16050 and is refused although
// its point is inside.
TEST(DragRangeCheck, TableOfNewPositions) {
    struct Case {
        const char* name;
        Primitive p;
        // Circles and texts leave the second point at zero, as their check rests on the first.
        RealPoint first, second;
        bool accepted;
    };
    const Case cases[] = {
        {"a line inside", make(kLine, {0, 0, 100, 0}), {15000, 0}, {15100, 0}, true},
        {"a line's second point out", make(kLine, {0, 0, 100, 0}), {15950, 0}, {16050, 0}, false},
        {"a rectangle's far corner out", make(kRect, {0, 0, 100, 100}), {0, 15950}, {100, 16050}, false},
        {"a circle's rim out", make(kCircle, {0, 0, 100}), {-15950, 0}, {}, false},
        {"a circle inside", make(kCircle, {0, 0, 100}), {-15900, 0}, {}, true},
        {"an arc's other end out", make(kArc, {0, 0, 500, 0, 360}), {15000, 0}, {16001, 0}, false},
        {"the first point out", make(kText, {0, 0, 3}), {0, 16001}, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DragRangeCheck(c.p, c.first, c.second), c.accepted) << c.name;
}

// An accepted stretch is written into the primitive passed in. A refused one must leave it
// untouched, so the old values are read again after a refusal.
TEST(StretchRangeCheck, StoresOnlyWhatIsLegal) {
    using Kind = StretchResult::Kind;
    {
        Primitive rect = make(kRect, {10000, 0, 100, 100});
        // For a rectangle dx and dy are the new size, not a change to the old: the height goes
        // from 100 to 7000, not to 7100.
        StretchResult s{.kind = Kind::Plain, .dx = 100, .dy = 7000};
        ASSERT_TRUE(StretchRangeCheck(rect, s)) << "a rectangle at (10000, 0) 7000 high";
        EXPECT_EQ(rect.g[3], 7000);
        s.dy = 16001;
        EXPECT_FALSE(StretchRangeCheck(rect, s));
        EXPECT_EQ(rect.g[3], 7000) << "a refused stretch stores nothing";
    }
    {
        Primitive line = make(kLine, {0, 0, 100, 0});
        // Real coordinates are rounded to the nearest word as they are stored: 250.4 gives 250 and
        // -99.6 gives -100.
        ASSERT_TRUE(StretchRangeCheck(line, {.point = {250.4, -99.6}}));
        EXPECT_EQ(line.g[2], 250);
        EXPECT_EQ(line.g[3], -100);
        // 16000.6 would be stored as 16001, so cutting off the fraction before the check would let
        // it in.
        EXPECT_FALSE(StretchRangeCheck(line, {.point = {16000.6, 0}}));
        // Comparisons with a NaN are false, so a test that merely asks whether a value is too
        // large would accept it and then convert it to a word.
        EXPECT_FALSE(StretchRangeCheck(line, {.point = {std::nan(""), 0}}));
        EXPECT_EQ(line.g[2], 250);
    }
    {
        Primitive circle = make(kCircle, {15000, 0, 100});
        // The centre is at 15000, so a radius of 1001 reaches 16001 and 1000 just touches the
        // limit.
        EXPECT_FALSE(StretchRangeCheck(circle, {.r = 1001}));
        ASSERT_TRUE(StretchRangeCheck(circle, {.r = 1000}));
        EXPECT_EQ(circle.g[2], 1000);
    }
    {
        // An end move is normalised as it is stored: a negative start goes once round.
        Primitive arc = make(kArc, {0, 0, 1000, 0, 360});
        StretchResult s{.kind = Kind::EndMove, .arc = {-1000, 0, 1414.2, -180, 360}};
        ASSERT_TRUE(StretchRangeCheck(arc, s));
        // A full turn is 1440 quarter degrees, so the start of -180 becomes 1260 while the end of
        // 360 stays. The radius 1414.2 is rounded to 1414.
        EXPECT_EQ(arc.g, (std::array<int16_t, 5>{-1000, 0, 1414, 1260, 360}));
        s.arc.cx = 16000.7;
        EXPECT_FALSE(StretchRangeCheck(arc, s)) << "the new centre beyond 16000";
        EXPECT_EQ(arc.g[0], -1000);
    }
}

TEST(LayerClassCheck, RefusesTheOtherClass) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    struct Case {
        const char* name;
        bool conductorMode;
        int16_t layer;
        int16_t pickStatus;
        int16_t status;
        const char* message;
    };
    // Layers 0 and 15 are outlines here, 3 and 14 conductors. The last row shows that the status
    // of a failed pick comes first: 7 goes through unchanged and no message appears, although
    // layer 0 would be refused in this mode.
    const Case cases[] = {
        {"an outline in the outline menu", false, 15, 0, 0, ""},
        {"a conductor in the outline menu", false, 3, 0, 1, "Conductor !!"},
        {"an outline in the conductor menu", true, 0, 0, 1, "Outline !!"},
        {"a conductor in the conductor menu", true, 14, 0, 0, ""},
        {"a failed pick", true, 0, 7, 7, ""},
    };
    for (const Case& c : cases) {
        // The session is shared by the rows, so an earlier message would otherwise be taken for
        // this row's.
        s.shell().MessageLineClear();
        ed.ConductorMode = c.conductorMode;
        Primitive p = make(kLine, {}, c.layer);
        EXPECT_EQ(LayerClassCheck(ed, c.pickStatus, p), c.status) << c.name;
        EXPECT_EQ(s.messageLine(), c.message) << c.name;
    }
}

TEST(LayerWidthMenus, PicksSetTheSelectionTheirMarksAndBytes) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    KernelClient& k = s.kernel();
    // The starting selections differ from those picked below, so a pick that did nothing would be
    // noticed.
    ed.ConductorLayer = 1;
    ed.OutlineLayer = 0;
    ed.ConductorWidthIndex = 2;
    ed.OutlineWidth = 5;
    k.Layer.SetVisible(3, 0);
    // The argument is the number of a menu entry, not a layer. The entry's value gives the layer,
    // here 3 for entry 14, and the check mark goes to the entry.
    ConductorLayerPick(ed, 14);
    EXPECT_EQ(ed.ConductorLayer, 3);
    EXPECT_EQ(s.menu(101).current, 14);
    EXPECT_EQ(k.Param.Get(param_byte::kConductorLayer), 3);
    k.Layer.GetVisible(3);
    EXPECT_EQ(s.shell().result().x, 1) << "the chosen layer is shown";

    OutlineLayerPick(ed, 2);
    EXPECT_EQ(ed.OutlineLayer, 15);
    EXPECT_EQ(s.menu(103).current, 2);
    EXPECT_EQ(k.Param.Get(param_byte::kOutlineLayer), 15);

    LineWidthPick(ed, 9);
    // Entry 9 of the width menu holds index 7. In the lines below, the outline width keeps its own
    // byte with 5.
    EXPECT_EQ(ed.ConductorWidthIndex, 7);
    EXPECT_EQ(s.menu(25).current, 9);
    EXPECT_EQ(k.Param.Get(param_byte::kConductorWidthIndex), 7);
    EXPECT_EQ(k.Param.Get(param_byte::kOutlineWidth), 5);

    AltLayerPick(ed, 5);
    EXPECT_EQ(ed.AltLayerValue, 12);
    EXPECT_EQ(ed.ConductorLayer, 3) << "the alternative value is the program's alone";

    k.Layer.GetVisible(6);
    // The old state is saved because the next GetVisible overwrites the result word; the exclusive
    // or with 1 turns shown into hidden and back.
    const int16_t shown = s.shell().result().x;
    EditorLayerToggle(ed, 11);
    k.Layer.GetVisible(6);
    EXPECT_EQ(s.shell().result().x, shown ^ 1);
}

TEST(LayerWidthMenus, AValueOfNoLayerOrWidthChangesNothing) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    KernelClient& k = s.kernel();
    ed.ConductorLayer = 4;
    ed.OutlineLayer = 0;
    ed.ConductorWidthIndex = 2;
    // Brings the marks and parameter bytes into line with the selections just set by hand, so the
    // checks at the end have a known start.
    LayerWidthApply(ed);
    // Values that name no layer of the menu's class, or no width index.
    struct Case {
        int16_t menu, entry, value;
    };
    // Layers 0 and 15 are outlines and do not belong in the conductor menu 101, and 7 is a
    // conductor in the outline menu 103. Width index 16 and -1 do not exist, nor does layer 16,
    // since layers run from 0 to 15.
    const Case cases[] = {{101, 5, 0}, {101, 6, 15}, {103, 2, 7}, {25, 4, 16}, {25, 5, -1}, {100, 3, 16}};
    for (const Case& c : cases)
        s.machine()->kernel().room<resident::MenuSet>().find(c.menu)->entries.at(c.entry).value = c.value;
    // With all 16 layers shown, a toggle that reached a wrong layer would hide it and be found by
    // the last loop.
    for (int16_t layer = 0; layer < 16; ++layer) k.Layer.SetVisible(layer, 1);
    ConductorLayerPick(ed, 5);
    ConductorLayerPick(ed, 6);
    OutlineLayerPick(ed, 2);
    LineWidthPick(ed, 4);
    LineWidthPick(ed, 5);
    EditorLayerToggle(ed, 3);
    EXPECT_EQ(ed.ConductorLayer, 4);
    EXPECT_EQ(ed.OutlineLayer, 0);
    EXPECT_EQ(ed.ConductorWidthIndex, 2);
    EXPECT_EQ(k.Param.Get(param_byte::kConductorLayer), 4);
    EXPECT_EQ(k.Param.Get(param_byte::kOutlineLayer), 0);
    EXPECT_EQ(k.Param.Get(param_byte::kConductorWidthIndex), 2);
    // The marks stay on the selections.
    EXPECT_EQ(s.menu(101).current, 13);
    EXPECT_EQ(s.menu(103).current, 17);
    EXPECT_EQ(s.menu(25).current, 4);
    for (int16_t layer = 0; layer < 16; ++layer) {
        k.Layer.GetVisible(layer);
        EXPECT_EQ(s.shell().result().x, 1) << layer;
    }
}

TEST(OutOfRangeMessage, BeepsDrawsTheFrameAndWaitsForEnter) {
    EditorSession s;
    // The key is queued first because the range check does not return until it has been pressed.
    s.script("key ENTER\n");
    SymbolEditing& ed = s.editing();
    const int before = s.beeps();
    EXPECT_EQ(PrimitiveRangeCheck(ed, make(kLine, {16000, 0, 16001, 0})), 1);
    EXPECT_EQ(s.beeps(), before + 1);
    // The message has been taken away again after Enter, so its text cannot be checked here; the
    // beep and the used-up script stand for it.
    EXPECT_EQ(s.messageLine(), "");
    EXPECT_TRUE(s.machine().scriptUsedUp()) << "the Enter was waited for";
    // No key is left in the script, and a primitive in range needs none and does not beep.
    EXPECT_EQ(PrimitiveRangeCheck(ed, make(kLine, {15000, 0, 16000, 0})), 0);
    EXPECT_EQ(s.beeps(), before + 1);
}

}  // namespace
}  // namespace aw
