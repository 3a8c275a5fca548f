// Nets and their pins, trace links and the flood step of the wirelist, pin-net lists, the width
// histogram and the job record's backup clock.
#include <gtest/gtest.h>

#include "resident/database/database.h"

namespace aw {

using namespace aw::resident;
namespace {

// Two components of one two-pin symbol and a via.
struct LinkedBoard {
    // The pins lie at (1000, 1000) and (1100, 1000) for the first component and at (2000, 1000)
    // and (2100, 1000) for the second, each being the component's place plus a symbol entry. The
    // tests aim at these positions and at the via on (3000, 3000).
    LinkedBoard() {
        s = db.symbols().create(0, "S");
        db.symbols().addEntry(s, -1, PadEntry{0, 0, 50});
        db.symbols().addEntry(s, -1, PadEntry{100, 0, 50});
        // The loop variable is a reference, so the new handles end up in comps.
        for (int16_t& c : comps) {
            c = db.components().create("C");
            db.components().setSymbol(c, s);
        }
        db.components().move(comps[0], 1000, 1000);
        db.components().move(comps[1], 2000, 1000);
        via = db.vias().create(3000, 3000, ViaDefaults{});
    }
    // Adds a trace of width 10 whose points carry no link and all lie on one layer. Points are
    // numbered from 1 in the order given. The casts are needed because braces do not allow
    // narrowing from int.
    int16_t trace(std::initializer_list<std::pair<int, int>> points, int16_t layer = 1) {
        const int16_t t = db.traces().create(0);
        for (auto [x, y] : points)
            db.traces().addPoint(t, -1, TracePoint{int16_t(x), int16_t(y), 0, layer, 10, {}});
        return t;
    }
    Database db;
    int16_t s = 0;
    int16_t comps[2] = {};
    int16_t via = 0;
};

TEST(Nets, AddPinRecordsTheComponentPinFoundThere) {
    LinkedBoard b;
    const int16_t n = b.db.nets().create("N1");
    ASSERT_TRUE(b.db.nets().addPin(n, -1, 1, 1101, 1000));  // pin 2 of the first component, 1 mil off
    ASSERT_TRUE(b.db.nets().addPin(n, -1, 1, 500, 500));    // nothing there
    // The net pin keeps the position it was given, 1101, and is not moved to the pin at 1100.
    // Where no component pin is found, component and pin are both 0.
    EXPECT_EQ(*b.db.nets().pin(n, 1), (NetPin{b.comps[0], 2, 1101, 1000, 1}));
    EXPECT_EQ(*b.db.nets().pin(n, 2), (NetPin{0, 0, 500, 500, 1}));
    b.db.components().setShown(b.comps[1], false);  // hidden components are not looked at
    // This is exactly where pin 1 of the second component lies, so only its being hidden can
    // explain the 0 below.
    b.db.nets().addPin(n, -1, 0, 2000, 1000);
    EXPECT_EQ(b.db.nets().pin(n, 3)->component, 0);

    auto byPin = b.db.nets().findAtComponentPin(b.comps[0], 2);
    ASSERT_TRUE(byPin);
    EXPECT_EQ(std::pair(byPin->net, byPin->pin), std::pair(n, 1));
    EXPECT_FALSE(b.db.nets().findAtComponentPin(b.comps[0], 1));
}

TEST(Nets, FindAtPositionWalksTheNetsInOrder) {
    Database db;
    const int16_t a = db.nets().create("A");
    const int16_t b = db.nets().create("B");
    const int16_t c = db.nets().create("C");
    db.nets().addPin(a, -1, 0, 5, 5);
    db.nets().addPin(c, -1, 0, 9, 9);
    db.nets().addPin(c, -1, 0, 5, 5);
    db.nets().addPin(b, -1, 0, 6, 5);
    std::vector<std::pair<int16_t, int>> found;
    // A position runs through the pins of all nets, so the search is resumed one past the last
    // hit. The order is that of the nets, A before C, and the pin of B at (6, 5) is not a hit:
    // unlike addPin(), this search does not accept a point one mil off.
    for (int p = 0;;) {
        auto hit = db.nets().findAtPosition(p, 5, 5);
        if (!hit) break;
        found.emplace_back(hit->net, hit->pin);
        p = hit->position + 1;
    }
    EXPECT_EQ(found, (std::vector<std::pair<int16_t, int>>{{a, 1}, {c, 2}}));
    db.nets().deletePin(c, 2);
    // Resumes after the hit in A. With pin 2 of C deleted, nothing is left at (5, 5).
    EXPECT_FALSE(db.nets().findAtPosition(db.nets().findAtPosition(0, 5, 5)->position + 1, 5, 5));
    EXPECT_TRUE(db.nets().hasPinAt(c, 1, 9, 9));
    EXPECT_FALSE(db.nets().hasPinAt(c, 2, 9, 9));
}

TEST(Nets, BusMembersInOrder) {
    Database db;
    const int16_t bus = db.nets().create("BUS");
    const int16_t m1 = db.nets().create("D0");
    db.nets().create("OTHER");
    const int16_t m2 = db.nets().create("D1");
    // The members are entered in reverse, yet D0 must come out before D1, and OTHER, which lies
    // between them, is skipped.
    db.nets().setBusMember(m2, bus, 2);
    db.nets().setBusMember(m1, bus, 1);
    auto first = db.nets().nextMember(0, bus);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->handle, m1);
    EXPECT_EQ(db.nets().nextMember(first->position + 1, bus)->handle, m2);
    // Bus 0 has no members, although BUS and OTHER were never put into a bus.
    EXPECT_FALSE(db.nets().nextMember(0, 0));
}

TEST(Links, LinkPointMovesThePointOntoThePinOrVia) {
    LinkedBoard b;
    const int16_t t = b.trace({{1090, 1003}, {2900, 2990}});
    // The point moves from (1090, 1003) to the pin at (1100, 1000), and the next call takes the
    // other end to the via at (3000, 3000). The middle of the moved segment is (2050, 2000);
    // before the move the segment passed about 57 mils above that at x 2050, so the search below
    // needs the new geometry.
    ASSERT_TRUE(b.db.traces().linkPoint(t, 1, b.comps[0], 2));
    ASSERT_TRUE(b.db.traces().linkPoint(t, 2, b.via, 0));
    EXPECT_EQ(*b.db.traces().point(t, 1), (TracePoint{1100, 1000, 0, 1, 10, {kPinLink, b.comps[0], 2}}));
    EXPECT_EQ(*b.db.traces().point(t, 2), (TracePoint{3000, 3000, 0, 1, 10, {kViaLink, b.via, 0}}));
    // The moved segment is found where it lies now.
    EXPECT_EQ(b.db.traces().findSegmentAt(-1, 2050, 2000, 1)->trace, t);
    EXPECT_FALSE(b.db.traces().linkPoint(t, 1, b.comps[0], 3));  // no such pin
    EXPECT_FALSE(b.db.traces().linkPoint(t, 1, 99, 0));          // no such via
}

TEST(Links, APointAlreadyOnItsPinOrViaChangesOnlyItsLink) {
    LinkedBoard b;
    // The via shares its position with the pin, so both links below leave the point where it is
    // and only the link itself can tell them apart.
    const int16_t via = b.db.vias().create(1100, 1000, ViaDefaults{});  // on pin 2 of comps[0]
    const int16_t t = b.trace({{1100, 1000}, {1100, 3000}});
    // On the outline layer: only a shared link can join it to t.
    const int16_t other = b.trace({{1100, 1000}, {500, 1000}}, 0);
    ASSERT_TRUE(b.db.traces().linkPoint(other, 1, b.comps[0], 2));
    ASSERT_TRUE(b.db.traces().linkPoint(t, 1, b.comps[0], 2));
    EXPECT_EQ(*b.db.traces().point(t, 1), (TracePoint{1100, 1000, 0, 1, 10, {kPinLink, b.comps[0], 2}}));
    // A step marks its own trace with 64 and the traces it reaches with 96, which is 64 and 32
    // together. The two traces touch but lie on different layers, so t is reached through the
    // common pin alone.
    b.db.traces().floodStep(other);
    EXPECT_EQ(b.db.traces().find(t)->flags, 96) << "the pin links t";
    // Without this the second step would prove nothing, because a trace that has 64 set counts as
    // visited and is passed over.
    b.db.traces().clearFlagsAll(0, 96);
    ASSERT_TRUE(b.db.traces().linkPoint(t, 1, via, 0));
    b.db.traces().floodStep(other);
    EXPECT_EQ(b.db.traces().find(t)->flags, 0) << "the pin link is gone";
    // Changing just the link must leave the trace findable by its vertex and by its segment.
    EXPECT_EQ(b.db.traces().findVertexAt(1, 1100, 1000, 1)->trace, t);
    EXPECT_EQ(b.db.traces().findSegmentAt(1, 1100, 2000, 1)->trace, t);
}

TEST(Flood, JoinsTracesThatTouchOnTheLayerOrShareALink) {
    LinkedBoard b;
    const int16_t start = b.trace({{0, 0}, {1000, 0}});
    const int16_t tee = b.trace({{500, 0}, {500, 800}});       // ends on start's segment
    const int16_t nearTee = b.trace({{300, 1}, {300, 900}});   // within a mil of it
    const int16_t other = b.trace({{700, 0}, {700, 500}}, 2);  // another layer
    const int16_t apart = b.trace({{600, 5}, {600, 700}});     // five mils away
    const int16_t viaA = b.trace({{5000, 5000}, {3000, 3000}});
    const int16_t named = b.trace({{1000, 0}, {1000, 900}});
    // The trace starts at the end of start's segment, so the net number is the only thing that
    // keeps it from being joined.
    b.db.traces().setNet(named, 7);
    const int16_t done = b.trace({{0, 0}, {-500, 0}});
    // Marks the trace as visited beforehand. It touches start at (0, 0), and its flags must stay
    // at 64 instead of becoming 96.
    b.db.traces().setFlags(done, 64, 64);
    const int16_t startVia = b.trace({{-3000, -3000}, {3000, 3100}}, 3);
    // Moves the end from (3000, 3100) onto the via. The trace is on layer 3 and viaA on layer 1,
    // so the via they are both linked to is their one connection.
    b.db.traces().linkPoint(startVia, 2, b.via, 0);
    b.db.traces().linkPoint(viaA, 2, b.via, 0);

    // One step reaches the traces that join start directly. viaA has no contact with it and stays
    // at 0 until the step from startVia.
    b.db.traces().floodStep(start);
    auto flags = [&](int16_t t) { return b.db.traces().find(t)->flags; };
    EXPECT_EQ(flags(start), 64);
    EXPECT_EQ(flags(tee), 96);
    EXPECT_EQ(flags(nearTee), 96);
    EXPECT_EQ(flags(other), 0);
    EXPECT_EQ(flags(apart), 0);
    EXPECT_EQ(flags(named), 0);  // already in a net
    EXPECT_EQ(flags(done), 64);  // already visited
    EXPECT_EQ(flags(viaA), 0);

    b.db.traces().floodStep(startVia);  // shares the via with viaA
    EXPECT_EQ(flags(viaA), 96);
}

TEST(PinNets, BindMakesEntriesOneToN) {
    Database db;
    ASSERT_TRUE(db.pinNets().create(-4, "U4"));
    EXPECT_FALSE(db.pinNets().create(-4, "U4"));
    EXPECT_FALSE(db.pinNets().create(0, "X"));
    db.pinNets().append(-4, -1, {1, 2, 3});
    // Sets the device and brings the list to 3 entries: the one already there keeps its values and
    // the two new ones are zero.
    ASSERT_TRUE(db.pinNets().bind(-4, 7, 3));
    const PinNetList& l = *db.pinNets().find(-4);
    EXPECT_EQ(l.device, 7);
    EXPECT_EQ(l.entries, (std::vector<PinNetEntry>{{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(db.pinNets().remove(-4));
    EXPECT_FALSE(db.pinNets().remove(-4));
}

TEST(Widths, HistogramCountsConductorWidths) {
    Database db;
    const int16_t s = db.symbols().create(0, "S");
    db.symbols().addElement(s, Element{kLine, {0, 0, 1, 1, 0}, 1, 1, 12, 0, 0, ""});
    db.symbols().addElement(s, Element{kLine, {0, 0, 1, 1, 0}, 1, 14, 12, 0, 0, ""});
    db.symbols().addElement(s, Element{kLine, {0, 0, 1, 1, 0}, 1, 15, 12, 0, 0, ""});  // outline
    db.symbols().addElement(s, Element{kText, {0, 0, 0, 0, 0}, 8, 1, 2, 0, 0, "T"});   // a size class
    const int16_t t = db.traces().create(0);
    for (int16_t w : {int16_t(12), int16_t(30), int16_t(300)})
        db.traces().addPoint(t, -1, TracePoint{0, 0, 0, 1, w, {}});
    // A reference to the database's own histogram, so the three calls below add to the same counts
    // until reset().
    WidthHistogram& h = db.widths();
    // Counts for width 12: with -1 the lines on layers 1 and 14 give 2, the call for layer 14
    // gives 1 more, and the first trace segment makes it 4. The outline line is left out, and the
    // 2 of the text is not a width.
    db.symbols().addConductorWidths(s, -1, h);
    db.symbols().addConductorWidths(s, 14, h);
    db.traces().addSegmentWidths(h);  // the segments start at the points of width 12 and 30
    EXPECT_EQ(h.count(12), 4);
    EXPECT_EQ(h.count(30), 1);
    EXPECT_EQ(h.count(2), 0);
    EXPECT_EQ(h.count(300), 0);
    h.reset();
    EXPECT_EQ(h.count(12), 0);
    // Counts segments, not points: three points make two segments, both on layer 1.
    const LayerCounts counts = db.traces().layerCounts();
    EXPECT_EQ(counts.total, 2);
    EXPECT_EQ(counts.perLayer[1], 2);
}

TEST(Job, BackupIsDueAfterTheIntervalOnlyWhenChanged) {
    int64_t now = 0;
    DatabaseSettings s;
    // The clock reads the local variable, so the test moves time by assigning to it. Times are in
    // milliseconds and the intervals in minutes: 10 * 60000 is ten minutes.
    s.clock = [&] { return now; };
    Database db(s);
    now = 10 * 60000;
    EXPECT_FALSE(db.backupDue(5));  // nothing changed
    db.symbols().create(0, "S");
    EXPECT_TRUE(db.backupDue(5));
    EXPECT_FALSE(db.backupDue(0));  // no interval set
    EXPECT_FALSE(db.backupDue(11));
    // Restarts the interval at minute 10. The new via makes the database changed again; at minute
    // 14 only four minutes have passed, and at minute 15 exactly five are enough.
    db.backedUp();
    db.vias().create(0, 0, ViaDefaults{});
    now += 4 * 60000;
    EXPECT_FALSE(db.backupDue(5));
    now += 60000;
    EXPECT_TRUE(db.backupDue(5));
    // Clearing also takes back the mark of being changed, so an emptied database does not ask for
    // a backup.
    db.clear();
    EXPECT_FALSE(db.job().changed());
    EXPECT_EQ(db.symbols().count(), 0u);
}

TEST(Job, NamesKeepTheirCaseAndLoseTrailingBlanks) {
    Database db;
    db.job().setName("Board7  ");
    EXPECT_EQ(db.job().name(), "Board7");
    // A file name longer than 255 characters is cut to that length, not refused.
    db.job().setFileName(std::string(300, 'F'));
    EXPECT_EQ(db.job().fileName().size(), 255u);
}

}  // namespace
}  // namespace aw
