// The links of trace points to pins and vias go with the points wherever a trace is copied: the split
// of one segment, the rebuild without the box-selected segments, the moves into a net symbol that
// use them, and the points appended in a join.
#include <gtest/gtest.h>

#include "recreate/trace_rebuild.h"
#include "tests/recreate/trace_session.h"

namespace aw {
namespace {

using resident::PointLink;
using test::P;
using test::TracePoints;
using test::TraceSession;

using Links = std::vector<PointLink>;
constexpr PointLink kNone{};
// Pin 2 of component 1 at (1000, 1000), via 2 at (4000, 1000).
constexpr PointLink kPin{1, 1, 2};
constexpr PointLink kVia{2, 2, 0};

// The links of every trace but the board outline, in creation order.
std::vector<Links> linksOf(TraceSession& s) {
    std::vector<Links> out;
    s.db().traces().forEach([&](int16_t t, const resident::Trace& tr) {
        if (t == 1) return;
        Links r;
        tr.points.forEach([&](int, uint32_t, const resident::TracePoint& p) { r.push_back(p.link); });
        out.push_back(r);
    });
    return out;
}

// The board: component 1 with pin 2 at (1000, 1000), via 1 at (4000, 3000) and via 2 at
// (4000, 1000); the trace (1000, 1000) - (2000, 1000) - (3000, 1000) - (4000, 1000) with its first
// point linked to the pin and its last to via 2. `marks` are added to the points' flags.
struct LinkedBoard {
    TraceSession s;
    int16_t trace = 0;
    explicit LinkedBoard(const std::vector<int16_t>& marks = {0, 0, 0, 0}, int16_t traceFlags = 0,
                         std::vector<std::string> config = {})
        : s(std::move(config)) {
        const int16_t component = s.component("IC1", {{0, 0, 60}, {100, 0, 60}}, 900, 1000, false);
        s.via(4000, 3000);
        const int16_t via = s.via(4000, 1000);
        EXPECT_EQ(component, 1);
        EXPECT_EQ(via, 2);
        trace = s.trace({{1000, 1000, 0}, {2000, 1000, 0}, {3000, 1000, 0}, {4000, 1000, 0}}, traceFlags);
        s.linkPin(trace, 1, component, 2);
        s.linkVia(trace, 4, via);
        for (int n = 1; n <= 4; ++n) {
            const int16_t f = s.db().traces().point(trace, n)->flags;
            s.db().traces().setPointFlags(trace, n, static_cast<int16_t>(f | marks[n - 1]), -1);
        }
    }
};

struct LinkCase {
    const char* name;
    int16_t split;               // the segment's start point, or 0 for a rebuild
    std::vector<int16_t> marks;  // of the box selection, for a rebuild
    std::vector<TracePoints> points;
    std::vector<Links> links;
};

class CopiedLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(CopiedLinks, StayOnThePieces) {
    const LinkCase& c = GetParam();
    LinkedBoard b(c.split == 0 ? c.marks : std::vector<int16_t>{0, 0, 0, 0}, c.split == 0 ? 64 : 0);
    const int16_t status = c.split != 0 ? TraceSplit(b.s.shell(), b.trace, c.split)
                                        : MarkedSegmentDeletion(b.s.shell(), 64, true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(b.s.traces(), c.points);
    EXPECT_EQ(linksOf(b.s), c.links);
}

const P kP1{1000, 1000, 4}, kP2{2000, 1000, 0}, kP3{3000, 1000, 0}, kP4{4000, 1000, 2};

INSTANTIATE_TEST_SUITE_P(
    SplitAndRebuild, CopiedLinks,
    testing::Values(
        LinkCase{"SplitAtTheFirstSegment", 1, {}, {{kP2, kP3, kP4}}, {{kNone, kNone, kVia}}},
        LinkCase{"SplitInTheMiddle", 2, {}, {{kP1, kP2}, {kP3, kP4}}, {{kPin, kNone}, {kNone, kVia}}},
        LinkCase{"SplitAtTheLastSegment", 3, {}, {{kP1, kP2, kP3}}, {{kPin, kNone, kNone}}},
        LinkCase{"RebuildWithoutTheMiddle",
                 0,
                 {0, 48, 16, 0},
                 {{kP1, kP2}, {kP3, kP4}},
                 {{kPin, kNone}, {kNone, kVia}}},
        // The marks go, the link bits and the link stay.
        LinkCase{"RebuildWithoutTheFirstTwo", 0, {48, 48, 16, 0}, {{kP3, kP4}}, {{kNone, kVia}}},
        LinkCase{"RebuildWithoutTheLast", 0, {0, 0, 48, 16}, {{kP1, kP2, kP3}}, {{kPin, kNone, kNone}}}),
    [](const testing::TestParamInfo<LinkCase>& p) { return std::string(p.param.name); });

TEST(CopiedLinks, APinOrViaMovedOrGoneSinceLeavesTheCopyInPlaceWithoutTheLink) {
    LinkedBoard b;
    ASSERT_TRUE(b.s.db().vias().move(2, 4000, 1500));
    ASSERT_TRUE(b.s.db().components().remove(1));
    EXPECT_EQ(TraceSplit(b.s.shell(), b.trace, 2), 0);
    EXPECT_EQ(b.s.traces(), (std::vector<TracePoints>{{kP1, kP2}, {kP3, kP4}}));
    EXPECT_EQ(linksOf(b.s), (std::vector<Links>{{kNone, kNone}, {kNone, kNone}}));
}

TEST(CopiedLinks, FullMemoryLeavesTheLinkedTraceAsItWas) {
    // The trace of four points takes 5 places, its two pieces 2 and the first piece's points 2: the
    // second piece's first point is refused.
    LinkedBoard b({0, 0, 0, 0}, 0, {"CAPACITY TRACES 9"});
    EXPECT_EQ(TraceSplit(b.s.shell(), b.trace, 2), 1);
    EXPECT_EQ(b.s.traces(), (std::vector<TracePoints>{{kP1, kP2, kP3, kP4}}));
    EXPECT_EQ(linksOf(b.s), (std::vector<Links>{{kPin, kNone, kNone, kVia}}));
}

// The trace program's moves into the net symbol take the segments out through the split and the
// rebuild: the rest of the trace stays linked.
TEST(CopiedLinks, AMoveIntoTheNetSymbolKeepsThemOnWhatStays) {
    {
        LinkedBoard b;
        b.s.run("menu 1 8\npick 2500 1000\npick 2500 1000\n");
        EXPECT_EQ(b.s.traces(), (std::vector<TracePoints>{{kP1, kP2}, {kP3, kP4}}));
        EXPECT_EQ(linksOf(b.s), (std::vector<Links>{{kPin, kNone}, {kNone, kVia}}));
    }
    {
        LinkedBoard b;
        b.s.run("menu 1 6\npick 1500 900\npick 3500 1100\npick 0 0\n");
        EXPECT_EQ(b.s.traces(), (std::vector<TracePoints>{{kP1, kP2}, {kP3, kP4}}));
        EXPECT_EQ(linksOf(b.s), (std::vector<Links>{{kPin, kNone}, {kNone, kVia}}));
    }
}

// Two traces meeting at (2000, 1000), both ends linked to via 1 there. The appended points are
// linked to the second of two vias stacked at (2500, 1000) and to pin 2 of the second of two
// components stacked at (3000, 1000): a search at those places would find the first of each.
TEST(CopiedLinks, AJoinKeepsTheLinksOfThePointsItAppends) {
    TraceSession s;
    const int16_t under = s.component("U1", {{0, 0, 60}, {100, 0, 60}}, 2900, 1000, false);
    const int16_t over = s.component("U2", {{0, 0, 60}, {100, 0, 60}}, 2900, 1000, false);
    const int16_t meeting = s.via(2000, 1000);
    s.via(2500, 1000);
    const int16_t upper = s.via(2500, 1000);
    ASSERT_EQ(under, 1);
    ASSERT_EQ(over, 2);
    ASSERT_EQ(meeting, 1);
    ASSERT_EQ(upper, 3);
    const int16_t a = s.trace({{0, 0, 0}, {2000, 1000, 0}});
    const int16_t b = s.trace({{2000, 1000, 0, 2}, {2500, 1000, 0, 2}, {3000, 1000, 0, 2}});
    s.linkVia(a, 2, meeting);
    s.linkVia(b, 1, meeting);
    s.linkVia(b, 2, upper);
    s.linkPin(b, 3, over, 2);
    s.run("menu 0 15\nmenu 4 2\n");
    EXPECT_EQ(
        s.traces(),
        (std::vector<TracePoints>{{{0, 0, 0}, {2000, 1000, 2, 2}, {2500, 1000, 2, 2}, {3000, 1000, 4, 2}}}));
    EXPECT_EQ(linksOf(s), (std::vector<Links>{{kNone, {2, 1, 0}, {2, 3, 0}, {1, 2, 2}}}));
}

}  // namespace
}  // namespace aw
