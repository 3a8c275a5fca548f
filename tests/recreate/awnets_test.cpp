// The wirelist recreation: groups of connected traces become nets, merged into a net that already
// holds one of their pin positions; a via joins the layers; a full nets partition stops the run.
#include "recreate/awnets.h"

#include <gtest/gtest.h>

#include "tests/recreate/trace_session.h"

namespace aw {
namespace {

using test::TraceSession;
using PinSet = TraceSession::PinSet;
using NetMap = std::map<std::string, PinSet>;

TEST(Wirelist, ThreeTouchingTracesBecomeOneNet) {
    TraceSession s;
    // The first two traces share the end point 1000,0, which is enough to connect them without any
    // pin or via.
    const int16_t a = s.trace({{0, 0}, {1000, 0}});
    const int16_t b = s.trace({{1000, 0}, {1000, 1000}});
    // A T-junction: c starts on the middle of b.
    const int16_t c = s.trace({{1000, 500}, {2000, 500}});
    const int16_t apart = s.trace({{5000, 5000}, {6000, 5000}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(a), "UN1");
    EXPECT_EQ(s.netOf(b), "UN1");
    EXPECT_EQ(s.netOf(c), "UN1");
    // Numbers are given out in the order of the traces, so the group of the first trace gets UN1.
    EXPECT_EQ(s.netOf(apart), "UN2");
    // No component is on the board, so both nets exist without pins.
    EXPECT_EQ(s.nets(), (NetMap{{"UN1", {}}, {"UN2", {}}}));
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWNETS", "AWTRACKS"})) << "and back";
}

TEST(Wirelist, PadPositionsBecomePinsOfTheNet) {
    TraceSession s;
    // The pads are offsets from the component's place at 1000,1000, so its pins stand at
    // 1000,1000, 2000,1000 and 1000,2000.
    const int16_t ic = s.component("IC1", {{0, 0}, {1000, 0}, {0, 1000}}, 1000, 1000, false);
    const int16_t t = s.trace({{1000, 1000}, {2000, 1000}});
    const int16_t u = s.trace({{2000, 1000}, {1000, 2000}});
    // Points and pins are both counted from 1: this ties the first point of t to the first pad.
    // The second pad is linked from both traces but is expected only once in the net.
    s.linkPin(t, 1, ic, 1);
    s.linkPin(t, 2, ic, 2);
    s.linkPin(u, 1, ic, 2);
    s.linkPin(u, 2, ic, 3);
    s.run("", "AWNETS");
    EXPECT_EQ(s.nets(), (NetMap{{"UN1", {{1000, 1000}, {2000, 1000}, {1000, 2000}}}}));
    EXPECT_EQ(s.netOf(u), "UN1");
}

TEST(Wirelist, GroupOnAPinOfAnExistingNetEndsInThatNet) {
    TraceSession s;
    const int16_t ic = s.component("IC1", {{0, 0}, {1000, 0}}, 1000, 1000, false);
    // The net already holds the position of the first pin. The group must join it and add the
    // position of its second pin, 2000,1000, while the unrelated 5000,5000 stays.
    s.net("UN7", 0, {{1000, 1000}, {5000, 5000}});
    const int16_t t = s.trace({{1000, 1000}, {2000, 1000}});
    s.linkPin(t, 1, ic, 1);
    s.linkPin(t, 2, ic, 2);
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(t), "UN7");
    EXPECT_EQ(s.nets(), (NetMap{{"UN7", {{1000, 1000}, {5000, 5000}, {2000, 1000}}}}))
        << "no UN net left for the group";
}

TEST(Wirelist, NumbersFollowTheHighestAndAMergedNetGivesItsNumberBack) {
    TraceSession s;
    const int16_t ic = s.component("IC1", {{0, 0}}, 3000, 0, false);
    s.net("UN4", 0, {{3000, 0}});
    // Begins with UN but has no number after it, so it must not upset the search for the highest
    // number, which is 4.
    s.net("UNKNOWN", 0, {});
    const int16_t first = s.trace({{0, 0}, {100, 0}});
    const int16_t merged = s.trace({{3000, 0}, {3100, 0}});
    s.linkPin(merged, 1, ic, 1);
    const int16_t last = s.trace({{6000, 0}, {6100, 0}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(first), "UN5");
    EXPECT_EQ(s.netOf(merged), "UN4");
    // The group of the merged trace ends in UN4, so the number after UN5 is free again and the
    // last group gets UN6, not UN7.
    EXPECT_EQ(s.netOf(last), "UN6");
}

TEST(Wirelist, TraceWithANetIsNeverRegrouped) {
    TraceSession s;
    const int16_t gnd = s.net("GND", 16, {});
    const int16_t kept = s.trace({{0, 0}, {1000, 0}}, 0, gnd);
    // Touches the GND trace at 1000,0, yet does not inherit its net: a trace that has one takes no
    // part in the grouping.
    const int16_t touching = s.trace({{1000, 0}, {2000, 0}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(kept), "GND");
    EXPECT_EQ(s.netOf(touching), "UN1");
}

TEST(Wirelist, ShortTracesGoAndPinsOfOtherNetsLeaveThem) {
    TraceSession s;
    const int16_t ic = s.component("IC1", {{0, 0}}, 1000, 1000, false);
    // The pad's position stands in two nets; the trace on it ends in the first.
    s.net("SIG", 8, {{1000, 1000}});
    s.net("OTHER", 8, {{1000, 1000}, {4000, 4000}});
    const int16_t t = s.trace({{1000, 1000}, {2000, 1000}});
    s.linkPin(t, 1, ic, 1);
    // A trace of one point has no segment. The question mark expected for it differs from the
    // empty text that a trace without a net gives in the tests of refused nets.
    const int16_t single = s.trace({{7000, 7000}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(t), "SIG");
    EXPECT_EQ(s.netOf(single), "?");
    // The shared position stays with SIG, the net the trace ended in, and is taken out of OTHER,
    // which keeps its other pin.
    EXPECT_EQ(s.nets(), (NetMap{{"SIG", {{1000, 1000}}}, {"OTHER", {{4000, 4000}}}}));
    const resident::Net& sig = *s.db().nets().find(s.db().nets().findByName("SIG"));
    EXPECT_EQ(sig.pins.at(0).flags & 1, 1) << "the pin of the trace's own net is marked";
}

struct ViaCase {
    const char* name;
    test::TracePoints a;  // on layer 1
    test::TracePoints b;  // on layer 2
    bool link;            // both linked to the via at (1000, 0)
    bool oneNet;
};

class ViaConnectivity : public testing::TestWithParam<ViaCase> {};

TEST_P(ViaConnectivity, JoinsTheLayersAtTheVia) {
    const ViaCase& c = GetParam();
    TraceSession s;
    const int16_t via = s.via(1000, 0);
    // Takes the points by value, so the parameters of the case stay as they are and only the copy
    // gets the layer.
    auto layer = [](test::TracePoints r, int16_t l) {
        for (auto& p : r) p.layer = l;
        return r;
    };
    const int16_t a = s.trace(layer(c.a, 1));
    const int16_t b = s.trace(layer(c.b, 2));
    if (c.link) {
        // Points count from 1, so a is linked by its last point and b by its first. A linked case
        // therefore needs a to end and b to start on the via.
        s.linkVia(a, static_cast<int>(c.a.size()), via);
        s.linkVia(b, 1, via);
    }
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(a) == s.netOf(b), c.oneNet) << s.netOf(a) << " " << s.netOf(b);
}

// The traces lie on different layers, so only the via at 1000,0 can join them. Touching its exact
// centre is enough, with an end or with the middle of a segment. An end 5 units away is not, nor
// is a crossing at 1500,500 where no via stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViaConnectivity,
    testing::Values(
        ViaCase{"BothLinked", {{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 900}}, true, true},
        ViaCase{"EndsMeetOnTheCentre", {{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 900}}, false, true},
        // The generator's tracks run straight over their middle vias.
        ViaCase{"SegmentOverTheCentre", {{0, 0}, {1000, 0}}, {{1000, -900}, {1000, 900}}, false, true},
        ViaCase{"BothRunOver", {{0, 0}, {2000, 0}}, {{1000, -900}, {1000, 900}}, false, true},
        ViaCase{"CrossingAwayFromTheVia", {{0, 500}, {2000, 500}}, {{1500, -900}, {1500, 900}}, false, false},
        ViaCase{"EndNearButNotOnTheCentre", {{0, 0}, {995, 0}}, {{1000, 5}, {1000, 900}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wirelist, TheOutlineOverAViaJoinsNothing) {
    TraceSession s;
    s.via(1000, 0);
    // The fourth number of a point is its layer. This segment runs over the via's centre on layer
    // 0, the outline, and so must not connect to the track on layer 2.
    const int16_t outline = s.trace({{0, 0, 1, 0}, {2000, 0, 1, 0}});
    const int16_t track = s.trace({{1000, 0, 2, 2}, {1000, 900, 2, 2}});
    s.run("", "AWNETS");
    EXPECT_NE(s.netOf(outline), s.netOf(track));
}

// A point's layer decides for the point and the segment that starts there: the last point of a
// trace has a layer of its own, which may be a conductor layer after an outline segment.
TEST(Wirelist, TheLastPointOnTheViaCentreGoesByItsOwnLayer) {
    struct Case {
        int16_t segmentLayer, lastLayer;
        bool oneNet;
    };
    // In the first case only the last point is on a conductor layer, and it lies on the centre. In
    // the second the segment on layer 1 reaches the centre, so the last point's layer 0 does no
    // harm. In the third neither 0 nor 15 connects.
    for (const Case c : {Case{0, 1, true}, Case{1, 0, true}, Case{0, 15, false}}) {
        TraceSession s;
        s.via(1000, 0);
        const int16_t a = s.trace({{0, 0, 1, c.segmentLayer}, {1000, 0, 1, c.lastLayer}});
        const int16_t b = s.trace({{1000, 0, 1, 2}, {1000, 900, 1, 2}});
        s.run("", "AWNETS");
        EXPECT_EQ(s.netOf(a) == s.netOf(b), c.oneNet) << c.segmentLayer << " then " << c.lastLayer;
    }
}

TEST(Wirelist, RefusedNetStopsTheRunWithoutNetsForTheRest) {
    // Room for the first net and its one pin only.
    TraceSession s({"CAPACITY NETS 2"});
    const int16_t ic = s.component("IC1", {{0, 0}, {0, 1000}}, 0, 0, false);
    const int16_t first = s.trace({{0, 0}, {500, 0}});
    s.linkPin(first, 1, ic, 1);
    const int16_t second = s.trace({{0, 1000}, {500, 1000}});
    s.linkPin(second, 1, ic, 2);
    const int16_t third = s.trace({{3000, 3000}, {3500, 3000}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(first), "UN1");
    EXPECT_EQ(s.netOf(second), "") << "its net could not take its pin";
    EXPECT_EQ(s.netOf(third), "");
    EXPECT_EQ(s.nets(), (NetMap{{"UN1", {{0, 0}}}}));
    s.db().traces().forEach([&](int16_t t, const resident::Trace& tr) {
        // 120 covers the four bits 8, 16, 32 and 64, which must be cleared even on the traces the
        // stopped run did not reach.
        EXPECT_EQ(tr.flags & 120, 0) << "trace " << t << " keeps a work mark";
    });
    EXPECT_EQ(s.messageLine(), "No place for more NETs - wirelist incomplete");
    EXPECT_EQ(s.beeps(), 1);
}

TEST(Wirelist, RefusedCreateWithNoRoomAtAll) {
    // GND alone fills the table, so the very first new net is refused. The existing net must
    // survive and the trace stays without one.
    TraceSession s({"CAPACITY NETS 1"});
    s.net("GND", 16, {});
    const int16_t t = s.trace({{0, 0}, {500, 0}});
    s.run("", "AWNETS");
    EXPECT_EQ(s.netOf(t), "");
    EXPECT_EQ(s.nets(), (NetMap{{"GND", {}}}));
    EXPECT_EQ(s.messageLine(), "No place for more NETs - wirelist incomplete");
}

}  // namespace
}  // namespace aw
