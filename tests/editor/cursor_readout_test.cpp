// The editors' read-out, reference point, snapped waits, view picks during a wait and construction
// points from every source.
#include "editor/cursor_readout.h"

#include <gtest/gtest.h>

#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;

// Calls the cursor functions directly on a session's SymbolEditing. A test sets the pick,
// reference point or grid, queues scripted moves and keys where a function waits for input, then
// reads the outcome from the same object, the message line or the sounds. Coordinates are whole
// mils, and TypedValueFactor is the number of mils in one displayed unit, so changing units alters
// typed and shown values but not stored ones. State carries over between calls within a test:
// construction points already set decide which slot the next one fills, so the calls cannot be
// reordered freely.
void millimetres(SymbolEditing& ed) {
    ed.TypedValueFactor = 39.3701;
    ed.UnitLabel = "<mm>";
    ed.ReadoutDecimals = 2;
}

TEST(ReadoutText, TableOfOffsetsInInchAndMillimetre) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    struct Case {
        const char* name;
        bool mm;
        double dx, dy;
        bool angle;
        const char* text;
    };
    // Numbers fill seven columns in both units and drop the zero before the point. D is the
    // straight distance, so -1500 and 250 give 1520.7 mils, shown as 1.521. Angles run
    // counterclockwise within one turn, hence 270 and not -90. The space after \x10 also ends the
    // hex escape, which would otherwise swallow the digits.
    const Case cases[] = {
        {"an inch along x", false, 1000, 0, false, "dX=  1.000 dY=   .000 D=  1.000"},
        {"3, 4 and 5 inches", false, 3000, 4000, false, "dX=  3.000 dY=  4.000 D=  5.000"},
        {"a negative offset", false, -1500, 250, false, "dX= -1.500 dY=   .250 D=  1.521"},
        {"with the angle", false, 1000, 1000, true, "dX=  1.000 dY=  1.000 D=  1.414 \x10  45"},
        {"below the axis", false, 0, -500, true, "dX=   .000 dY=  -.500 D=   .500 \x10 270"},
        {"100 millimetres", true, 3937, 0, false, "dX= 100.00 dY=    .00 D= 100.00"},
        {"30, 40 and 50 millimetres", true, 1181.1, 1574.8, false, "dX=  30.00 dY=  40.00 D=  50.00"},
    };
    for (const Case& c : cases) {
        // Set again for each row, since a millimetre row leaves its factor and decimals behind in
        // the shared object.
        ed.TypedValueFactor = 1000;
        ed.ReadoutDecimals = 3;
        if (c.mm) millimetres(ed);
        EXPECT_EQ(ReadoutText(ed, c.dx, c.dy, c.angle), c.text) << c.name;
    }
}

TEST(CursorReadout, F1TurnsItOnAndTheLineChangesOnlyWithTheOffset) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    s.shell().MessageText = "before";
    s.shell().MessageLine();
    ed.Pick = {20, 0, 1000, 0};
    CursorReadout(ed);
    EXPECT_EQ(s.messageLine(), "before") << "the read-out is off at start";
    // The key is consumed by the call. Left pending, it would act again on the next one.
    ed.functionKey() = editor_key::kF1;
    CursorReadout(ed);
    EXPECT_TRUE(ed.ReadoutOn);
    EXPECT_EQ(ed.functionKey(), 0);
    EXPECT_EQ(s.messageLine(), "dX=  1.000 dY=   .000 D=  1.000") << "relative to 0,0";
    EXPECT_EQ(s.machine()->speaker().tones().back().hertz, 37);
    // Overwriting the line makes a repeated write visible: if the unchanged offset were written
    // again, "other" would be lost.
    s.shell().MessageText = "other";
    s.shell().MessageLine();
    CursorReadout(ed);
    EXPECT_EQ(s.messageLine(), "other") << "the same offset is not written again";
    ed.Pick.x = 1500;
    CursorReadout(ed);
    EXPECT_EQ(s.messageLine(), "dX=  1.500 dY=   .000 D=  1.500");
}

TEST(ReferencePointSet, AtThePickOrAtASetConstructionPoint) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.Pick = {41, 5, 300, 400};
    // The argument selects the source: 5 is CP1, 4 is CP2 and 6 is the pick. An unset point
    // changes neither the reference nor the read-out.
    ReferencePointSet(ed, 5);
    EXPECT_EQ(ed.ReferenceX, 0) << "CP1 is not set";
    EXPECT_FALSE(ed.ReadoutOn);
    ReferencePointSet(ed, 6);
    EXPECT_EQ(ed.ReferenceX, 300);
    EXPECT_EQ(ed.ReferenceY, 400);
    EXPECT_TRUE(ed.ReadoutOn);
    ed.Cp[1] = {-700, 800, true};
    ReferencePointSet(ed, 4);
    EXPECT_EQ(ed.ReferenceX, -700);
    EXPECT_EQ(ed.ReferenceY, 800);
}

TEST(CursorWait, SnapsToTheGridReadAtStartAndClampsToTheLegalArea) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.GridValue = 50;
    // With a grid of 50, 1012 is nearest to 1000 and 1037 to 1050. The second move is cut to 16000
    // on each axis with its sign kept. Each wait takes one move.
    s.script("move 1012 1037\nmove 17000 -20000\n");
    CursorWait(ed);
    EXPECT_EQ(ed.Pick.x, 1000);
    EXPECT_EQ(ed.Pick.y, 1050);
    CursorWait(ed);
    EXPECT_EQ(ed.Pick.x, 16000);
    EXPECT_EQ(ed.Pick.y, -16000);
}

TEST(ViewPickDuringWait, ZoomsAndTheOperationGoesOn) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.WaitMenu = 21;
    ed.Event = 1;
    ed.Pick = {21, 15, 0, 0};
    ViewPickDuringWait(ed, 57);
    EXPECT_EQ(ed.view.Zoom, 20);
    EXPECT_EQ(ed.view.PickTolerance, 40);
    EXPECT_EQ(ed.Pick.menu, 57);
    EXPECT_EQ(ed.Event, 0) << "the pick is not the operation's own";
}

TEST(ConstructionPoint, FromEverySource) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.ReferenceX = 100;
    ed.ReferenceY = 200;
    // Typed values are offsets from the reference point: 100 + 1 x 1000 = 1100 and 200 - .5 x 1000
    // = -300.
    s.script("type 1\nkey ENTER\ntype -.5\nkey ENTER\n");
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::Typed));
    EXPECT_EQ(ed.Cp[0].x, 1100);
    EXPECT_EQ(ed.Cp[0].y, -300);
    ed.Pick = {40, 12, 2010, 5};
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::Entry));
    EXPECT_EQ(ed.Cp[1].x, 2000);
    EXPECT_EQ(ed.Cp[1].y, 0);
    EXPECT_EQ(ed.Pick.x, 2000) << "the cursor position becomes the point";
    ed.Pick = {40, 15, 990, 5};
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::End));
    EXPECT_EQ(ed.Cp[2].x, 1000);
    EXPECT_EQ(ed.Cp[2].y, 0);
    // All three set: the fourth replaces CP3.
    ed.Pick = {40, 14, 1000, 1705};
    // The pick is near the circle's outline, 205 above its centre, yet the point stored is the
    // centre (1000, 1500).
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::Centre));
    EXPECT_EQ(ed.Cp[0].x, 1100);
    EXPECT_EQ(ed.Cp[1].x, 2000);
    EXPECT_EQ(ed.Cp[2].x, 1000);
    EXPECT_EQ(ed.Cp[2].y, 1500);
    ed.Pick = {40, 10, -1234, 567};
    // A cursor point is taken as it stands, without moving to a nearby primitive.
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::Cursor));
    EXPECT_EQ(ed.Cp[2].x, -1234);
    EXPECT_EQ(ed.Cp[2].y, 567);
    // Nothing at the cursor: no point.
    ed.Pick = {40, 12, 500, 600};
    // A failed search leaves CP3 with its former value, even though a successful one would have
    // replaced it.
    EXPECT_FALSE(ConstructionPoint(ed, PointSource::Entry));
    EXPECT_EQ(ed.Cp[2].x, -1234);
}

TEST(ConstructionPoint, TypedInMillimetresOutOfRangeOrInvalid) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    millimetres(ed);
    // 25.4 x 39.3701 = 1000.0005, which is stored as 1000.
    s.script("expect DX <mm>-\ntype 25.4\nkey ENTER\ntype 0\nkey ENTER\n");
    ASSERT_TRUE(ConstructionPoint(ed, PointSource::Typed));
    EXPECT_EQ(ed.Cp[0].x, 1000);
    EXPECT_EQ(ed.Cp[0].y, 0);
    // 407 mm lies beyond 16000 mils: the message, Enter, and no point.
    s.script("type 407\nkey ENTER\ntype 0\nkey ENTER\nexpect Out of Range !!\nkey ENTER\n");
    // 407 x 39.3701 is about 16023.6. The range is checked after both values are typed, so the
    // script supplies the second one too.
    EXPECT_FALSE(ConstructionPoint(ed, PointSource::Typed));
    EXPECT_FALSE(ed.Cp[1].set);
    EXPECT_EQ(s.beeps(), 1);
    // An invalid number ends the command at the first prompt, with no second value asked for. An
    // empty line does the same below.
    s.script("type 1.2.3\nkey ENTER\n");
    EXPECT_FALSE(ConstructionPoint(ed, PointSource::Typed));
    s.script("key ENTER\n");
    EXPECT_FALSE(ConstructionPoint(ed, PointSource::Typed));
    EXPECT_FALSE(ed.Cp[1].set);
}

TEST(ConstructionPointPick, PromptsAndTakesThePointAtThePick) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    // The move only shifts the cursor; the point is taken at the pick, and the prompt is then
    // cleared.
    s.script("expect Select End of Primitive\nmove 900 0\npick 990 5\n");
    ASSERT_TRUE(ConstructionPointPick(ed, PointSource::End));
    EXPECT_EQ(ed.Cp[0].x, 1000);
    EXPECT_EQ(ed.Cp[0].y, 0);
    EXPECT_EQ(s.messageLine(), "");
    s.script("expect Select Pad/Entry\npick 10 10\n");
    ASSERT_TRUE(ConstructionPointPick(ed, PointSource::Entry));
    EXPECT_EQ(ed.Cp[1].x, 0);
}

TEST(LineSwingPoint, KeepsTheLengthAndMeasuresFromTheFixedEnd) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.Item.kind = primitive_type::kLine;
    ed.Item.primitive.g = {100, 100, 1100, 100, 0};
    ed.ReadoutOn = true;
    ed.Pick = {34, 7, 100, 600};
    // The line is 1000 long and its fixed end is (100, 100). The cursor lies straight above that
    // end, so the free end lands at (100, 1100): the cursor gives the direction, not the length.
    const RealPoint swung = LineSwingPoint(ed);
    EXPECT_DOUBLE_EQ(swung.x, 100);
    EXPECT_DOUBLE_EQ(swung.y, 1100);
    // Swung past the legal area, the point stays a real for the stretch's check to refuse.
    ed.Item.primitive.g = {15000, 0, 15000, 2000, 0};
    ed.Pick = {34, 7, 16000, 0};
    const RealPoint beyond = LineSwingPoint(ed);
    EXPECT_DOUBLE_EQ(beyond.x, 17000);
    Primitive line = ed.Item.primitive;
    EXPECT_FALSE(StretchRangeCheck(line, {.point = beyond}));
    // The previous swing used another line, so this one is repeated to set the reference to its
    // fixed end. The read-out shows the cursor's distance from there, .500, not the line's length
    // of 1.000.
    ed.Item.primitive.g = {100, 100, 1100, 100, 0};
    ed.Pick = {34, 7, 100, 600};
    LineSwingPoint(ed);
    EXPECT_EQ(ed.ReferenceX, 100);
    EXPECT_TRUE(ed.AngleReadoutOn);
    EXPECT_EQ(s.messageLine(), "dX=   .000 dY=   .500 D=   .500 \x10  90");
}

}  // namespace
}  // namespace aw
