// Taking segments out of traces: the split of one segment and the rebuild without the box-selected
// segments, as patterns of points, and both with the trace memory running out.
#include "recreate/trace_rebuild.h"

#include <gtest/gtest.h>

#include "tests/recreate/trace_session.h"

namespace aw {
namespace {

using test::P;
using test::TracePoints;
using test::TraceSession;

// Points 1..n along x, point i at (100 i, 0) with the flags given.
TracePoints along(const std::vector<int16_t>& flags) {
    TracePoints r;
    for (std::size_t i = 0; i < flags.size(); ++i)
        r.push_back({static_cast<int16_t>(100 * (i + 1)), 0, flags[i], 1, 10});
    return r;
}
// The points of `r` numbered from..to (1-based), each with the flags given.
TracePoints part(const TracePoints& r, int from, int to, const std::vector<int16_t>& flags) {
    TracePoints out(r.begin() + (from - 1), r.begin() + to);
    for (std::size_t i = 0; i < out.size(); ++i) out[i].flags = flags[i];
    return out;
}

struct SplitCase {
    const char* name;
    std::vector<int16_t> flags;
    int16_t k;
    std::vector<std::vector<int>> pieces;  // point numbers from..to of each trace left
};

class TraceSplitPatterns : public testing::TestWithParam<SplitCase> {};

TEST_P(TraceSplitPatterns, LeavesThePointsEitherSideAsTracesOfTheirOwn) {
    const SplitCase& c = GetParam();
    TraceSession s;
    const TracePoints points = along(c.flags);
    const int16_t t = s.trace(points);
    EXPECT_EQ(TraceSplit(s.shell(), t, c.k), 0);
    std::vector<TracePoints> expected;
    for (const auto& piece : c.pieces) {
        std::vector<int16_t> flags(c.flags.begin() + (piece[0] - 1), c.flags.begin() + piece[1]);
        expected.push_back(part(points, piece[0], piece[1], flags));
    }
    EXPECT_EQ(s.traces(), expected);
    EXPECT_EQ(s.find(t), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TraceSplitPatterns,
                         testing::Values(SplitCase{"TwoPointsLeaveNothing", {1, 4}, 1, {}},
                                         SplitCase{"FirstSegmentOfThree", {1, 2, 4}, 1, {{2, 3}}},
                                         SplitCase{"LastSegmentOfThree", {1, 2, 4}, 2, {{1, 2}}},
                                         SplitCase{"MiddleOfFour", {4, 0, 0, 2}, 2, {{1, 2}, {3, 4}}},
                                         // The split copies the whole flag word, selection marks included.
                                         SplitCase{"WholeFlagWordsKept", {68, 0, 112, 1}, 3, {{1, 3}}},
                                         SplitCase{"PastTheEndKeepsAll", {1, 0, 4}, 3, {{1, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RebuildCase {
    const char* name;
    std::vector<int16_t> flags;
    std::vector<std::vector<int>> pieces;
};

class TraceRebuildPatterns : public testing::TestWithParam<RebuildCase> {};

TEST_P(TraceRebuildPatterns, LeavesTheTraceWithoutItsSelectedSegments) {
    const RebuildCase& c = GetParam();
    TraceSession s;
    const TracePoints points = along(c.flags);
    s.trace(points, 64);
    EXPECT_EQ(MarkedSegmentDeletion(s.shell(), 64, true), 0);
    std::vector<TracePoints> expected;
    for (const auto& piece : c.pieces) {
        std::vector<int16_t> flags;
        for (int i = piece[0]; i <= piece[1]; ++i) flags.push_back(c.flags[i - 1] & 7);
        expected.push_back(part(points, piece[0], piece[1], flags));
    }
    EXPECT_EQ(s.traces(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, TraceRebuildPatterns,
    testing::Values(RebuildCase{"OneSegmentInTheMiddle", {0, 48, 16, 0}, {{1, 2}, {3, 4}}},
                    RebuildCase{"TwoSegmentsAroundAPoint", {0, 48, 48, 16, 0}, {{1, 2}, {4, 5}}},
                    // Points 3, 4 and 5 of six in the box: segments 3-4 and 4-5 go.
                    RebuildCase{"BoxOverPointsThreeToFive", {0, 0, 48, 48, 16, 0}, {{1, 3}, {5, 6}}},
                    RebuildCase{"EverySegmentSelected", {48, 48, 16}, {}},
                    RebuildCase{"FirstSegment", {48, 16, 0, 0}, {{2, 4}}},
                    RebuildCase{"LastSegment", {0, 0, 48, 16}, {{1, 3}}},
                    RebuildCase{"TwoRunsApart", {0, 48, 16, 48, 16, 0}, {{1, 2}, {3, 4}, {5, 6}}},
                    // Only the link bits stay; the other marks go with the old trace.
                    RebuildCase{"LinkBitsKept", {5, 52, 20, 70, 1}, {{1, 2}, {3, 5}}},
                    RebuildCase{"NothingSelected", {1, 64, 4}, {{1, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceRebuild, TakesOnlyTheTracesOfTheProgramsBit) {
    TraceSession s;
    const TracePoints marks = along({0, 48, 16, 0});
    const int16_t other = s.trace(marks, 64);
    s.trace(marks, 32);
    EXPECT_EQ(MarkedSegmentDeletion(s.shell(), 32, false), 0);
    ASSERT_NE(s.find(other), nullptr) << "a trace whose marks are not the program's";
    EXPECT_EQ(s.traces().size(), 3u);
    EXPECT_EQ(s.traces()[0], marks);
}

// The trace memory holds a trace and each of its points: a trace of n points takes n + 1.
TEST(TraceSplit, MemoryFullLeavesTheTraceAsItWas) {
    TraceSession s({"CAPACITY TRACES 8"});
    const TracePoints points = along({1, 0, 4});
    const int16_t t = s.trace(points);
    EXPECT_EQ(TraceSplit(s.shell(), t, 1), 1);
    EXPECT_EQ(s.shell().result().status, 1);
    EXPECT_EQ(s.traces(), std::vector<TracePoints>{points}) << "no half of it stays beside it";
    EXPECT_EQ(s.messageLine(), "Lacking space in working memory");
}

TEST(TraceSplit, MemoryFullAtTheSecondTraceLeavesNoFirstHalf) {
    TraceSession s({"CAPACITY TRACES 5"});
    const TracePoints points = along({1, 0, 4});
    const int16_t t = s.trace(points);
    EXPECT_EQ(TraceSplit(s.shell(), t, 1), 1);
    EXPECT_EQ(s.traces(), std::vector<TracePoints>{points});
}

TEST(TraceRebuild, MemoryFullKeepsTheTraceInHandAndWhatWasFinished) {
    // The first trace goes whole (3 places, a one-point piece for a while); the second needs its
    // first piece (4 places) and a second: the memory ends at the second piece's first point.
    TraceSession s({"CAPACITY TRACES 12"});
    s.trace(along({48, 16}), 64);
    const TracePoints kept = along({0, 0, 48, 48, 16, 0});
    const int16_t t = s.trace(kept, 64);
    EXPECT_EQ(MarkedSegmentDeletion(s.shell(), 64, true), 1);
    EXPECT_EQ(s.traces(), std::vector<TracePoints>{kept});
    ASSERT_NE(s.find(t), nullptr);
    EXPECT_EQ(s.find(t)->flags, 64) << "still to be rebuilt";
    EXPECT_EQ(s.messageLine(), "Lacking space in working memory");
    EXPECT_EQ(s.beeps(), 1);
}

}  // namespace
}  // namespace aw
