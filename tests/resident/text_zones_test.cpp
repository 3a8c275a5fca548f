/*
 * Exercises numbered zones on single rows of the text screen and the poll that turns one input
 * event into result words. A test defines zones, prints text, queues events and polls; each poll
 * takes one event through the keyboard and reports event, item and position, and a pick of a zone
 * also puts its text in the transfer buffer. The kernel draws on the same screen as the program,
 * so several tests check that colours and cursor survive its drawing. Pending key traps run from
 * the client's hook, after the kernel call.
 */
#include "resident/text_zones.h"

#include <gtest/gtest.h>

#include <deque>

#include "kernel/kernel_client.h"
#include "platform/keyboard.h"
#include "platform/script_source.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// Input events handed out one per wait; a wait that is not a text poll is a fault of the kernel.
class QueueSource final : public InputSource {
public:
    InputEvent next(WaitKind wait) override {
        // EXPECT and not ASSERT, because gtest's fatal checks work only in functions returning
        // void.
        EXPECT_EQ(wait, WaitKind::TextPoll);
        // A poll that kept waiting would hang the test on an empty queue; the exception gets it
        // out.
        if (events.empty()) throw SessionEnded();
        InputEvent e = events.front();
        events.pop_front();
        return e;
    }
    std::deque<InputEvent> events;
};

class ZonesTest : public ::testing::Test {
protected:
    ZonesTest() {
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
    }

    // Mouse events take the column first, while print takes the row first.
    void hover(int column, int row) { add(InputEvent::Type::Hover, column, row); }
    void click(int column, int row) { add(InputEvent::Type::Click, column, row); }
    void zone(int n) {
        InputEvent e;
        e.type = InputEvent::Type::ZonePick;
        e.zone = n;
        source.events.push_back(e);
    }
    void key(Key key) {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = key;
        source.events.push_back(e);
    }
    // One poll; the words it does not report are set beforehand so that a write shows.
    const ResultBlock& poll() {
        w.result = ResultBlock{-7, -7, -7, 99, 99, -7, -7};
        k.Input.Poll();
        // The reference is to the one registered block, so a later poll changes what an earlier
        // result shows.
        return w.result;
    }
    // Leaves its colours and cursor position set on the screen.
    void print(int row, int column, std::string_view text, int fg = 10, int bg = 1) {
        screen.setColour(fg, bg);
        screen.locate(row, column);
        screen.print(text);
    }
    TextZones& zones() { return kernel.room<TextZones>(); }

    // Each member below is built from those above it, so their order must stay.
    test::TempDir dir;
    DosDrive drive{dir.path()};
    TextScreen screen;
    QueueSource source;
    Keyboard keyboard{&source};
    ResidentKernel kernel{KernelDevices{&screen, &keyboard, nullptr, nullptr, &drive}};
    // The hook runs the traps of keys taken during a call, so they have run by the time the client
    // returns.
    KernelClient k{kernel, [this] { keyboard.runPendingTraps(); }};
    RegisteredWords w;

private:
    void add(InputEvent::Type type, int column, int row) {
        InputEvent e;
        e.type = type;
        e.x = column;
        e.y = row;
        source.events.push_back(e);
    }
};

TEST_F(ZonesTest, HoverReportsTheZoneUnderTheMouseWithoutAPick) {
    print(5, 10, "FIRST");
    // The arguments are number, length, column, row and the x and y to report. Zone 1 covers
    // columns 10 to 14, so the hover at 14 hits it and the one at 15 misses.
    k.Zone.Define(1, 5, 10, 5, 10, 5);
    k.Zone.Define(2, 3, 30, 5, 30, 5);
    k.Xfer.Put("kept");
    hover(14, 5);
    hover(15, 5);
    hover(31, 5);
    key(Key::character('x'));

    const ResultBlock& r = poll();
    EXPECT_EQ(r.event, 0);
    EXPECT_EQ(r.item, 1);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(poll().item, 0) << "one cell past the zone";
    EXPECT_EQ(poll().item, 2);
    EXPECT_EQ(poll().item, 2) << "a key leaves the mouse where it was";
    EXPECT_EQ(w.result.event, 0);
    EXPECT_EQ(k.Xfer.Get(), "kept") << "no pick, no text";
}

TEST_F(ZonesTest, APickReportsTheZoneItsPositionAndItsTextNow) {
    // The reported position, 40 and 10, differs from the zone's place at column 3, row 2, so the
    // two cannot be confused.
    k.Zone.Define(7, 6, 3, 2, 40, 10);
    print(2, 3, "HELLO!");
    // Column 8 is the last of the six cells from column 3.
    click(8, 2);
    const ResultBlock& r = poll();
    EXPECT_EQ(r.event, 1);
    EXPECT_EQ(r.item, 7);
    EXPECT_EQ(r.x, 40);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(k.Xfer.Get(), "HELLO!");

    print(2, 3, "BYE   ");
    zone(7);
    poll();
    EXPECT_EQ(k.Xfer.Get(), "BYE   ") << "the characters on the screen at the time of the poll";

    k.Xfer.Put("kept");
    // Beside every zone there is no position to look up, so x and y are those of the click.
    click(60, 20);
    poll();
    EXPECT_EQ(w.result.event, 1) << "a pick beside every zone is still a pick";
    EXPECT_EQ(w.result.item, 0);
    EXPECT_EQ(w.result.x, 60);
    EXPECT_EQ(w.result.y, 20);
    EXPECT_EQ(k.Xfer.Get(), "kept");
}

TEST_F(ZonesTest, ZonesSwitchedOffCannotBePicked) {
    k.Zone.Define(1, 4, 1, 3, 1, 3);
    k.Zone.Define(2, 4, 1, 4, 1, 4);
    k.Zone.Highlight(2, 0);
    // A zone that is off can still be made current; the Enter case below depends on it.
    k.Zone.SetCurrent(2);

    zone(2);
    EXPECT_EQ(poll().event, 0) << "zone pick";
    click(2, 4);
    EXPECT_EQ(poll().item, 0) << "click";
    hover(2, 4);
    EXPECT_EQ(poll().item, 0) << "hover";
    key(keys::kEnter);
    poll();
    EXPECT_EQ(w.result.event, 1) << "Enter presses the button";
    EXPECT_EQ(w.result.item, 0) << "but the current zone is off";

    k.Zone.Highlight(2, 1);
    zone(2);
    EXPECT_EQ(poll().item, 2);
    EXPECT_EQ(w.result.event, 1);
    k.Zone.Highlight(99, 0);  // an undefined zone: no effect
    // Picking by number a zone that was never defined gives no event, the same as one that is off.
    zone(99);
    EXPECT_EQ(poll().event, 0);
}

TEST_F(ZonesTest, ArrowsWalkTheZonesThatAreOnInDefinitionOrder) {
    // The definition order 5, 3, 9, 4 differs from the numeric order, so a walk by number would
    // fail.
    for (int16_t z : {5, 3, 9, 4}) k.Zone.Define(z, 2, 1, z, 1, z);
    k.Zone.Highlight(9, 0);
    k.Zone.SetCurrent(5);
    struct Step {
        Key key;
        int16_t current;
    };
    // With 9 off the walk is the ring 5, 3, 4. Down from 3 skips 9 to reach 4, Right from 4 wraps
    // to 5, and Up from 5 wraps back to 4.
    const Step steps[] = {{keys::kDown, 3}, {keys::kDown, 4}, {keys::kRight, 5},
                          {keys::kUp, 4},   {keys::kLeft, 3}, {keys::kUp, 5}};
    for (const Step& s : steps) {
        key(s.key);
        // An arrow only moves the current zone; the poll reports no event for it.
        EXPECT_EQ(poll().event, 0);
        EXPECT_EQ(zones().current(), s.current);
    }
    key(keys::kEnter);
    EXPECT_EQ(poll().item, 5);
    EXPECT_EQ(w.result.event, 1);

    k.Zone.SetCurrent(77);  // no such zone: the arrows start at an end
    // Up starts at the far end, and the last zone that is on is 4.
    key(keys::kUp);
    poll();
    EXPECT_EQ(zones().current(), 4);
}

TEST_F(ZonesTest, RedefiningKeepsTheZonesPlaceAndForgettingClearsAll) {
    for (int16_t z : {1, 2, 3}) k.Zone.Define(z, 2, 1, z, 1, z);
    // The new definition replaces zone 2 where it stands, so it stays at index 1 and the list
    // keeps three zones.
    k.Zone.DefineField(2, 5, 40, 12, 44, 12);
    ASSERT_EQ(zones().zones().size(), 3u);
    EXPECT_EQ(zones().zones()[1].number, 2);
    EXPECT_TRUE(zones().zones()[1].field);
    EXPECT_EQ(zones().zones()[1].column, 40);
    k.Zone.Highlight(2, 0);
    k.Zone.DefineField(2, 5, 40, 12, 44, 12);
    EXPECT_TRUE(zones().find(2)->on) << "a zone defined again is on";

    // Zone number 0 defines nothing: it clears the list and the current zone.
    k.Zone.Define(0, 208);
    EXPECT_TRUE(zones().zones().empty());
    EXPECT_EQ(zones().current(), 0);
    k.Zone.GetText(1);
    EXPECT_NE(w.result.status, 0);
}

TEST_F(ZonesTest, GetTextReadsTheScreenUnderTheZone) {
    print(25, 75, "ABCDEF");  // runs off the row's end: the zone is cut there
    // Ten cells from column 75 would reach column 84. The row ends at 80, which leaves the six
    // cells of ABCDEF. Negative zone numbers are valid.
    k.Zone.Define(-3, 10, 75, 25, 0, 0);
    k.Zone.GetText(-3);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "ABCDEF");
    k.Xfer.Put("kept");
    k.Zone.GetText(4);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "kept");
}

TEST_F(ZonesTest, TheCurrentZoneIsDrawnInTheMenuCursorAttribute) {
    // The zone will span two colour runs, columns 1 to 5 and 6 to 7, so its old colours must be
    // kept cell by cell.
    print(3, 1, "ABCDE");
    print(3, 6, "FG", 7, 0);
    k.Zone.Define(1, 7, 1, 3, 1, 3);
    k.Zone.Define(2, 3, 10, 3, 10, 3);
    // The low four bits are the foreground, 14, the next three the background, 4; the top bit is
    // the blinking and must not leak into the background.
    k.Param.Set(196, 0x80 | 0x4E);  // blinking yellow on red
    // The program's own colours and cursor, which the kernel must put back after drawing the zone.
    screen.setColour(2, 3);
    screen.locate(25, 80);
    screen.print("Z");  // the program's cursor rests after the last column

    k.Zone.SetCurrent(1);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(screen.cell(3, c).fg, 14) << c;
        EXPECT_EQ(screen.cell(3, c).bg, 4) << c;
    }
    EXPECT_EQ(screen.textAt(3, 1, 7), "ABCDEFG");
    EXPECT_EQ(screen.row(), 25);
    EXPECT_EQ(screen.column(), 81) << "the program's cursor stays where it was";
    EXPECT_EQ(screen.foreground(), 2);
    EXPECT_EQ(screen.background(), 3);

    // Moving on restores each cell of zone 1 to its own colours, 10 on 1 for the A and 7 on 0 for
    // the G.
    k.Zone.SetCurrent(2);
    EXPECT_EQ(screen.cell(3, 1), (TextScreen::Cell{'A', 10, 1}))
        << "the old current zone gets its colours back";
    EXPECT_EQ(screen.cell(3, 7), (TextScreen::Cell{'G', 7, 0}));
    EXPECT_EQ(screen.cell(3, 10).bg, 4);

    k.Zone.Highlight(2, 0);
    EXPECT_EQ(screen.cell(3, 10).bg, 0) << "a zone that is off is shown plain";
    k.Zone.Highlight(2, 1);
    EXPECT_EQ(screen.cell(3, 10).bg, 4);

    // The colours kept for this cell are out of date now; putting them back on leaving the zone
    // would spoil the program's drawing.
    print(3, 10, "X", 15, 5);  // the program draws over the current zone
    k.Zone.SetCurrent(1);
    EXPECT_EQ(screen.cell(3, 10), (TextScreen::Cell{'X', 15, 5})) << "what the program drew stays";

    // 0x11 means colour 1 on colour 1; the zone is drawn 0 on 7 instead.
    k.Param.Set(196, 0x11);  // the same colour on both sides would hide the zone
    // Making the same zone current again draws it afresh with the changed attribute.
    k.Zone.SetCurrent(1);
    EXPECT_EQ(screen.cell(3, 1).fg, 0);
    EXPECT_EQ(screen.cell(3, 1).bg, 7);
}

TEST_F(ZonesTest, ThePollRedrawsTheCursorOverTextPrintedAfterSetCurrent) {
    // Some screens make a zone current before they print its text.
    k.Zone.Define(1, 4, 2, 2, 2, 2);
    // 0x70 is foreground 0 on background 7, the colours expected at the end.
    k.Param.Set(196, 0x70);
    k.Zone.SetCurrent(1);
    print(2, 2, "ITEM", 14, 1);
    // The mouse is outside the zone, so the redraw comes from the poll itself and not from a hover
    // over it.
    hover(1, 1);
    poll();
    EXPECT_EQ(screen.cell(2, 2), (TextScreen::Cell{'I', 0, 7}));
}

TEST_F(ZonesTest, TrappedFunctionKeysRunTheirTrapAfterTheCall) {
    int pressed = 0;
    keyboard.setTrap(1, [&] { ++pressed; });
    key(keys::function(1));
    key(keys::function(2));
    k.Zone.Define(1, 4, 1, 1, 1, 1);
    k.Zone.SetCurrent(1);
    keyboard.type(keys::kEnter);  // typed ahead: taken before the script's next step

    EXPECT_EQ(poll().item, 1);
    EXPECT_EQ(w.result.event, 1);
    // Both function keys are still queued: the first poll was served by the typed Enter alone.
    EXPECT_EQ(source.events.size(), 2u);
    // Takes the first function key. The poll reports nothing, and the trap has run once when it
    // returns.
    EXPECT_EQ(poll().event, 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(poll().event, 0) << "a key without a trap is nothing";
    EXPECT_EQ(pressed, 1);
}

TEST_F(ZonesTest, TheZoneListIsForgottenAtTheStartOfWork) {
    k.Zone.Define(1, 4, 1, 1, 1, 1);
    k.Zone.SetCurrent(1);
    // Starting work drops both the zones and the current number, so the program must define its
    // zones again.
    k.Kernel.Start();
    EXPECT_TRUE(zones().zones().empty());
    EXPECT_EQ(zones().current(), 0);
}

TEST_F(ZonesTest, AnExhaustedInputEndsTheSessionInsteadOfSpinning) {
    k.Zone.Define(1, 4, 1, 1, 1, 1);
    // The source's exception passes through kernel and client to the caller.
    EXPECT_THROW(k.Input.Poll(), SessionEnded);
}

TEST_F(ZonesTest, BothCallFormsArePolls) {
    k.Zone.Define(3, 4, 1, 1, 1, 1);
    zone(3);
    zone(3);
    k.Input.Poll();
    EXPECT_EQ(w.result.item, 3);
    // Cleared, so that the 3 left by the first poll cannot pass for the second one's answer.
    w.result.item = 0;
    k.Input.Poll(1);
    EXPECT_EQ(w.result.item, 3);
}

TEST(ZonesScript, ZoneAndClickCommandsPickThroughTheScript) {
    test::TestMachine m;
    // Clicks give the column first: 12 7 falls in BUTTON, on columns 10 to 15 of row 7, and 1 1
    // beside both zones.
    m.script("zone 2\nclick 12 7\nclick 1 1\nmove 1 1\n");
    ResidentKernel& kernel = m->kernel();
    KernelClient k(kernel);
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    m->screen().locate(7, 10);
    m->screen().print("BUTTON");
    k.Zone.Define(1, 6, 10, 7, 10, 7);
    // Begins at column 1 but reports x as 5, so the check below tells the reported position from
    // the zone's place.
    k.Zone.Define(2, 3, 1, 9, 5, 9);

    k.Input.Poll();
    EXPECT_EQ(w.result.event, 1);
    EXPECT_EQ(w.result.item, 2);
    EXPECT_EQ(w.result.x, 5);
    k.Input.Poll();
    EXPECT_EQ(w.result.item, 1);
    EXPECT_EQ(k.Xfer.Get(), "BUTTON");
    k.Input.Poll();
    EXPECT_EQ(w.result.event, 1);
    EXPECT_EQ(w.result.item, 0);
    EXPECT_THROW(k.Input.Poll(), ScriptFailure) << "a graphics movement does not fit a text poll";
}

}  // namespace
}  // namespace aw
