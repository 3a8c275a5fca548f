/*
 * Checks how a cursor position is turned into a pin, an artwork line, a trace segment or a
 * rubber-band box on a small board built by the fixture. The pick methods return 0 on success and
 * leave their finding in a public record of the picking object (Component, Pin, Line, Segment,
 * Box), which a later call of the same kind fills again. The reach of a pick comes from the view's
 * PickTolerance, and program settings decide which components count.
 */
#include <gtest/gtest.h>

#include "support/suite_profiles.h"
#include "view/view_session.h"

namespace aw {
namespace {

using test::ViewSession;

// U1 (symbol DIP2, pins at (0, 0) and (100, 0)) placed at (1000, 1000); P1, an artwork pad
// component, with flashes at (3000, 3000) and (3100, 3000); a trace of two segments.
class PickingTest : public ::testing::Test {
protected:
    explicit PickingTest(const std::string& program = "AWSWEEP") : s(program) {
        s.addBoard(-1000, -1000, 8000, 6000);
        dip = s.addSymbol("DIP2", {{0, 0}, {100, 0, 80, 40}});
        u1 = s.addComponent("U1", dip, 1000, 1000);
        int16_t flashes = s.addSymbol("@GRB0001", {{0, 0}, {100, 0}});
        p1 = s.addComponent("P1", flashes, 3000, 3000);
        // SetString is given no text: the mark travels through Xfer, so it has to be put there
        // first.
        s.k().Xfer.Put(kArtworkPadMark);
        s.k().DbComponents.SetString(p1, 1, 1);
        trace = s.addTrace(1, 12, {{0, 2000}, {2000, 2000}, {2000, 3000}});
        s.addVia(2000, 3000);
    }
    // Assigning Zoom does not bring the tolerance along, so both are set here in the ratio the
    // view control keeps: zoom 10 reaches 20 units.
    void zoom(int16_t z) {
        s.view().Zoom = z;
        s.view().PickTolerance = static_cast<int16_t>(2 * z);
    }
    ViewSession s;
    int16_t dip = 0, u1 = 0, p1 = 0, trace = 0;
};

struct PinCase {
    int16_t zoom;
    int16_t x, y;
    bool exact;
    int16_t pin;  // 0: nothing found
};

TEST_F(PickingTest, PinPickUsesTheToleranceOfTheZoom) {
    // Pin 2 lies at x = 1100, so 1115 is 15 units away: inside the tolerance of 20 at zoom 10,
    // outside that of 10 at zoom 5. The exact pick accepts 1 unit and refuses 2 at the same zoom.
    const PinCase cases[] = {
        {10, 1115, 1000, false, 2}, {5, 1115, 1000, false, 0}, {10, 1000, 1019, false, 1},
        {10, 1000, 1021, false, 0}, {10, 1101, 1000, true, 2}, {10, 1102, 1000, true, 0},
    };
    for (const PinCase& c : cases) {
        zoom(c.zoom);
        int16_t status =
            c.exact ? s.picking().PickComponentPadExact(c.x, c.y) : s.picking().PickComponentPad(c.x, c.y);
        std::string what =
            std::to_string(c.x) + "," + std::to_string(c.y) + " zoom " + std::to_string(c.zoom);
        // The return value and the shell's status must agree, whether or not a pin was found.
        EXPECT_EQ(s.sh().result().status, status) << what;
        if (c.pin == 0) {
            EXPECT_NE(status, 0) << what;
            continue;
        }
        ASSERT_EQ(status, 0) << what;
        EXPECT_EQ(s.picking().Component.handle, u1) << what;
        EXPECT_EQ(s.picking().Component.pin, c.pin) << what;
    }
}

TEST_F(PickingTest, ThePickedComponentsRecord) {
    ASSERT_EQ(s.picking().PickComponentPad(1000, 1000), 0);
    const PickedComponent& c = s.picking().Component;
    EXPECT_EQ(c.name, "U1");
    EXPECT_EQ(c.symbol, dip);
    EXPECT_EQ(c.symbolName, "DIP2");
    EXPECT_EQ(c.symbolHeader, 2) << "the symbol's entry count";
    EXPECT_EQ(c.device, 0);
    EXPECT_EQ(c.deviceName, "undefin.");
    EXPECT_EQ(c.string1, "");
    EXPECT_EQ(c.placement, (PlacementWords{1000, 1000, 4, 0, 0}));

    // A component found another way whose symbol is gone.
    int16_t orphan = s.addComponent("R7", 999, 0, 0);
    s.k().DbComponents.Info(orphan);
    EXPECT_EQ(s.picking().PickedComponentInfo(orphan), 0);
    EXPECT_EQ(s.picking().Component.name, "R7");
    EXPECT_EQ(s.picking().Component.symbolName, "undefin.");
    EXPECT_EQ(s.picking().Component.deviceName, "undefin.");
}

TEST_F(PickingTest, PinAndEntryGeometry) {
    s.k().DbSymbols.SetEntryShape(dip, 2, 4, 63);
    ASSERT_EQ(s.picking().PadGeometry(u1, 2), 0);
    // A reference to the record that EntryGeometry fills as well, so its checks have to come
    // before that call.
    const PinGeometry& g = s.picking().Pin;
    // Board coordinates: the component's 1000 plus the entry's 100.
    EXPECT_EQ(g.x, 1100);
    EXPECT_EQ(g.y, 1000);
    EXPECT_EQ(g.pad, (std::array<int16_t, 7>{80, 90, 80, 90, 80, 40, 1}));
    EXPECT_EQ(g.shape, 4);

    ASSERT_EQ(s.picking().EntryGeometry(dip, 2), 0);
    EXPECT_EQ(s.picking().Pin.x, 100) << "symbol coordinates";
    EXPECT_EQ(s.picking().Pin.y, 0);
    EXPECT_EQ(s.picking().Pin.shape, 4);

    // DIP2 has two entries, so pin 3 and entry 9 must both be refused.
    EXPECT_NE(s.picking().PadGeometry(u1, 3), 0);
    EXPECT_NE(s.picking().EntryGeometry(dip, 9), 0);
}

struct FilterCase {
    const char* program;
    bool firstPin, secondPin;  // whether the flashes of the artwork pad component are found
};

TEST_F(PickingTest, ArtworkPadComponentsByProgram) {
    const FilterCase cases[] = {
        {"AWSWEEP", true, true},
        {"AWCOMPS", false, true},
        {"AWHOLES", false, true},
        {"AWTRACKS", false, false},
    };
    for (const FilterCase& c : cases) {
        // Exchanges the settings on the same session, so the board stays the same and only the
        // program's filter differs.
        s.picking().settings() = test::graphicsProfileOf(c.program).picking;
        EXPECT_EQ(s.picking().PickComponentPad(3000, 3000) == 0, c.firstPin) << c.program;
        EXPECT_EQ(s.picking().PickComponentPad(3100, 3000) == 0, c.secondPin) << c.program;
        // The status belongs to the latest pick, so this has to follow the second flash directly,
        // before the pick on U1 changes it.
        EXPECT_EQ(s.sh().result().status == 0, c.secondPin) << c.program;
        EXPECT_EQ(s.picking().PickComponentPad(1100, 1000), 0) << c.program << ": other components count";
    }
    // The loop ended with the settings of the track program, so they are replaced once more. The
    // pin at board x = 1100 then reads 1100 - 1000 = 100.
    s.picking().settings() = kAwCompsProfile.picking;
    ASSERT_EQ(s.picking().PickComponentPad(1100, 1000), 0);
    EXPECT_EQ(s.picking().Component.entryX, 100)
        << "the component program keeps the pin in symbol coordinates";
    EXPECT_EQ(s.picking().Component.entryY, 0);
}

TEST_F(PickingTest, RubberBandBoxFromTheFirstPositionToTheSecondPick) {
    struct BoxCase {
        int16_t x0, y0;
        const char* steps;
        int16_t cx, cy, dx, dy;
    };
    // The box is stored as centre and half size: from 100 to -300 gives centre -100 and half 200.
    // A start at 20000 is brought in to 16000, so the centre with 15900 is 15950. A pick at 17000
    // keeps the last position inside the limits. Halves round away from zero: 1.5 becomes 2 and
    // -0.5 becomes -1.
    const BoxCase cases[] = {
        {100, 100, "move 0 0\npick -300 500\n", -100, 300, 200, 200},
        {20000, 0, "pick 15900 0\n", 15950, 0, 50, 0},
        {100, 100, "move -300 500\nmove 17000 500\npick 17000 500\n", -100, 300, 200, 200},
        {0, 0, "pick 3 -1\n", 2, -1, 2, 1},
    };
    for (const BoxCase& c : cases) {
        s.script(std::string("expect <F10> to CANCEL\n") + c.steps);
        // The position carries the first corner in and the centre out.
        CursorPick p{0, 0, c.x0, c.y0};
        ASSERT_EQ(s.picking().RubberBandBox(p), 0) << c.steps;
        const PickBox& b = s.picking().Box;
        EXPECT_EQ(b.x, c.cx) << c.steps;
        EXPECT_EQ(b.y, c.cy) << c.steps;
        EXPECT_EQ(b.dx, c.dx) << c.steps;
        EXPECT_EQ(b.dy, c.dy) << c.steps;
        EXPECT_EQ(p.x, c.cx) << c.steps << ": the caller's position is the centre";
        EXPECT_EQ(p.y, c.cy) << c.steps;
    }
}

TEST_F(PickingTest, AnyFunctionKeyCancelsTheBox) {
    // The move comes first, so the key arrives while the box is already being drawn.
    s.script("move 500 500\nkey F10\n");
    CursorPick p{0, 0, 0, 0};
    EXPECT_EQ(s.picking().RubberBandBox(p), 1);
    EXPECT_EQ(s.sh().result().status, 1);
}

TEST_F(PickingTest, TheCleanupProgramNamesWhatTheBoxIsFor) {
    s.picking().settings() = AwSweep::kProfile.picking;
    // For this program the prompt names the deletion in front of the cancel hint.
    s.script("expect Select Items to Delete <F10> to CANCEL\npick 10 10\n");
    CursorPick p;
    EXPECT_EQ(s.picking().RubberBandBox(p), 0);
}

TEST_F(PickingTest, ArtworkLinesByTheirDistanceFromTheInfiniteLine) {
    s.addArtworkLine(1018, 1018, 1018, 1018, 2, 8);  // zero length: never picked
    s.addArtworkLine(0, 0, 1000, 1000, 3, 12);
    zoom(10);
    // The point is 25.5 units from the end at (1000, 1000), more than the tolerance of 20, so only
    // the distance from the extended line, which is 0, can find it. The zero-length line sits
    // exactly on the point and is still passed over, leaving element 2.
    ASSERT_EQ(s.picking().PickArtworkLine(1018, 1018), 0) << "beyond the end, on the extension";
    const ArtworkLine& l = s.picking().Line;
    EXPECT_EQ(l.element, 2);
    EXPECT_EQ(l.type, 3);
    EXPECT_EQ(l.layer, 3);
    EXPECT_EQ(l.width, 12);
    EXPECT_EQ(l.x1, 0);
    EXPECT_EQ(l.y2, 1000);

    // For a line at 45 degrees the distance is the difference of the coordinates divided by the
    // root of two: 14 gives 9.9 and 40 gives 28.3.
    EXPECT_EQ(s.picking().PickArtworkLine(500, 514), 0) << "distance 9.9";
    EXPECT_NE(s.picking().PickArtworkLine(600, 560), 0) << "distance 28.3 is beyond the tolerance of 20";
    zoom(20);
    EXPECT_EQ(s.picking().PickArtworkLine(600, 560), 0) << "within the tolerance of 40";
}

TEST_F(PickingTest, TraceSegmentUnderTheCursor) {
    ASSERT_EQ(s.picking().PickTraceSegment(1000, 2003), 0);
    // Copied, since the next pick fills Segment again.
    TraceSegment t = s.picking().Segment;
    EXPECT_EQ(t.trace, trace);
    // The number of the segment's end point, counted from 1: the first segment ends at point 2,
    // the second at point 3.
    EXPECT_EQ(t.point, 2);
    EXPECT_EQ((std::array<int16_t, 4>{t.x1, t.y1, t.x2, t.y2}),
              (std::array<int16_t, 4>{0, 2000, 2000, 2000}));
    EXPECT_EQ(t.layer, 1);
    EXPECT_EQ(t.width, 12);

    ASSERT_EQ(s.picking().PickTraceSegment(2002, 2600), 0);
    t = s.picking().Segment;
    EXPECT_EQ(t.point, 3);
    EXPECT_EQ((std::array<int16_t, 4>{t.x1, t.y1, t.x2, t.y2}),
              (std::array<int16_t, 4>{2000, 2000, 2000, 3000}));

    EXPECT_NE(s.picking().PickTraceSegment(5000, 5000), 0);
}

}  // namespace
}  // namespace aw
