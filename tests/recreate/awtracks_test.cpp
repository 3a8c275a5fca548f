// The trace program: its menu files against its rows, the join rule, the linking of break points,
// the automatic run, the nets menu, the net information and the hand-over to the wirelist.
#include "recreate/awtracks.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "resident/menus/menu_files.h"
#include "tests/recreate/program_menus.h"
#include "tests/recreate/trace_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::P;
using test::TracePoints;
using test::TraceSession;

TEST(TracksMenus, HoldEveryMenuAndEntryTheProgramNames) {
    const test::ProgramMenus files =
        test::CheckedProgramMenus<AwTracks::Row>("AWTRACKS", std::span<const AwTracks::Row>(AwTracks::kRows));
    const auto& m = files.menus.menus;
    auto entry = [&](int menu, int e) { return files.entry(menu, e); };
    for (int menu : {0, 1, 2, 4, 5, 6, 8, 9, 27, 50, 51, 52, 53, 54, 55, 56, 100})
        EXPECT_EQ(m.count(static_cast<int16_t>(menu)), 1u) << menu;
    // The counters' entries, and the nets: keys 0 and 3 to 9 only (the others are special symbols).
    for (int e : {8, 10, 12}) EXPECT_NE(entry(0, e), nullptr) << e;
    ASSERT_EQ(m.count(2), 1u);
    std::set<int> keys;
    // Collecting the values in a set folds repeated keys together, so the comparison is about
    // which keys occur and not how many entries carry them.
    for (const auto& [e, item] : m.at(2).entries) keys.insert(item.value);
    EXPECT_EQ(keys, (std::set<int>{0, 3, 4, 5, 6, 7, 8, 9}));
    // Key 0 belongs to ground. The tests of the net symbols rely on this, since the symbol's
    // handle is -10000 minus the key.
    ASSERT_NE(entry(2, 14), nullptr);
    EXPECT_EQ(entry(2, 14)->value, 0);
    EXPECT_EQ(files.texts.texts.at(entry(2, 14)->text), "@GND");
    // The pick modes stay selected.
    for (auto [menu, e] : {std::pair{1, 6}, {1, 8}, {6, 7}}) {
        ASSERT_NE(entry(menu, e), nullptr);
        EXPECT_EQ(entry(menu, e)->kind, EntryKind::Selectable) << menu << "," << e;
    }
    EXPECT_TRUE(m.at(100).layerMenu);
}

// One pair of points for the join rule. The fields of a point are x, y, flags, layer and width; in
// the flags 1 is a break point, 2 a via and 4 a pad.
struct JoinCase {
    const char* name;
    JoinPoint a, b;
    bool joins;
};

class Join : public testing::TestWithParam<JoinCase> {};

TEST_P(Join, MeetsTheRule) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(TracesJoin(c.a, c.b), c.joins);
}

// Points join when they share the position and the kind, and lie on one layer unless both are vias
// or both pads. Width plays no part: 10 meets 12. Marks of 16, 32 and 64 are ignored, so 66 (64 +
// 2) and 18 (16 + 2) are both vias and join across layers, while 65 and 65 are break points and do
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Join,
    testing::Values(
        JoinCase{"BreakPointsOnOneLayer", {1000, 2000, 1, 1, 10}, {1000, 2000, 1, 1, 12}, true},
        JoinCase{"BreakPointsOnTwoLayers", {1000, 2000, 1, 1, 10}, {1000, 2000, 1, 2, 10}, false},
        JoinCase{"OneMilApart", {1000, 2000, 1, 1, 10}, {1001, 2000, 1, 1, 10}, false},
        JoinCase{"SameViaOnTwoLayers", {1000, 2000, 2, 1, 10}, {1000, 2000, 2, 2, 10}, true},
        JoinCase{"SamePadOnTwoLayers", {1000, 2000, 4, 1, 10}, {1000, 2000, 4, 2, 10}, true},
        JoinCase{"ViaAndPad", {1000, 2000, 2, 1, 10}, {1000, 2000, 4, 1, 10}, false},
        JoinCase{"BreakPointAndVia", {1000, 2000, 1, 1, 10}, {1000, 2000, 2, 1, 10}, false},
        // Leftover selection marks neither join two layers nor keep one layer apart.
        JoinCase{"EqualMarksOnTwoLayers", {1000, 2000, 65, 1, 10}, {1000, 2000, 65, 2, 10}, false},
        JoinCase{"OtherMarksOnOneLayer", {1000, 2000, 17, 1, 10}, {1000, 2000, 33, 1, 10}, true},
        JoinCase{"ViaWithMarks", {1000, 2000, 66, 1, 10}, {1000, 2000, 18, 2, 10}, true},
        JoinCase{"PlainPointsOnOneLayer", {1000, 2000, 0, 1, 10}, {1000, 2000, 0, 1, 10}, true},
        JoinCase{"PlainPointsOnTwoLayers", {1000, 2000, 0, 1, 10}, {1000, 2000, 0, 2, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The automatic run confirmed.
const std::string kRun = "menu 0 15\nmenu 4 2\n";

TEST(TraceRun, JoinsTracesThatMeetAndDeletesOnePointTraces) {
    TraceSession s;
    s.trace({{0, 0}, {1000, 2000}});
    // The shared point has to appear once in the joined trace, with the width 12 of the trace that
    // starts there. The trace at (5000, 5000) has one point and no segment, so it is dropped.
    s.trace({{1000, 2000, 1, 1, 12}, {3000, 2000}});
    s.trace({{5000, 5000}});
    s.run(kRun);
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{{{0, 0}, {1000, 2000, 1, 1, 12}, {3000, 2000}}}));
    EXPECT_EQ(s.messageLine(), "Trace Recreation Completed");
}

// The traces share the position (1000, 2000), but the points are break points on layers 1 and 2.
// Nothing connects the layers there, so the run must return both traces unchanged.
TEST(TraceRun, TracesOnTwoLayersStayApart) {
    TraceSession s;
    const TracePoints a{{0, 0}, {1000, 2000}};
    const TracePoints b{{1000, 2000, 1, 2}, {3000, 2000, 1, 2}};
    s.trace(a);
    s.trace(b);
    s.run(kRun);
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{a, b}));
}

TEST(TraceRun, LinksToThePinOnWhosePadThePointLies) {
    TraceSession s;
    // The pad is 60 mils wide, so it reaches 30 mils from its centre. The point (1010, 990) is
    // about 14 mils away and is pulled onto the pin, with its flags changed from break point to
    // pad.
    s.component("IC1", {{0, 0, 60}}, 1000, 1000, false);
    // A via lies on the same spot as the pin, and the pin has to win: the linked point gets flags
    // 4, not 2.
    s.via(1000, 1000);
    s.via(3000, 1000);
    // On the pad and on a via: the pin; 1 mil beside a via: a break point; the second point of the
    // last trace carries no link bit, so its third is never looked at.
    s.trace({{1010, 990}, {2000, 1000, 0}});
    s.trace({{3001, 1000}, {3000, 3000, 0}});
    s.trace({{5000, 0, 0}, {5000, 500, 0}, {3000, 1000}});
    s.run(kRun);
    const auto t = s.traces();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0][0], (P{1000, 1000, 4})) << "moved onto the pin's centre";
    EXPECT_EQ(t[1][0], (P{3001, 1000, 1}));
    EXPECT_EQ(t[2][2], (P{3000, 1000, 1}));
    EXPECT_EQ(s.fieldText(0, 12), "");
}

TEST(TraceRun, CountersShowInTheMainMenu) {
    TraceSession s;
    s.component("IC1", {{0, 0, 60}}, 1000, 1000, false);
    s.via(3000, 1000);
    // The three points fall on the pin, on the via and on nothing, so each counter ends at 1.
    s.trace({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    s.run(kRun);
    const Menu& main = s.menu(0);
    auto text = [&](int16_t e) { return s.machine()->kernel().texts()[main.entries.at(e).text]; };
    EXPECT_EQ(text(12), "PAD 1");
    EXPECT_EQ(text(10), "VIA 1");
    EXPECT_EQ(text(8), "BPs 1");
}

// A point near the pin, the zoom at which the run is started and the flags expected afterwards: 4
// when the point was linked to the pin, 1 when it stayed a break point.
struct LinkCase {
    const char* name;
    int16_t zoomEntry;  // of the view menu: 11 zoom 1 .. 17 zoom 100
    int16_t x, y;
    bool artworkFlashNearer;
    int16_t flags;  // of the point after the run
};

class Linking : public testing::TestWithParam<LinkCase> {};

// A pin of 60 mils at (1000, 1000).
TEST_P(Linking, OnlyOnThePinsPad) {
    const LinkCase& c = GetParam();
    TraceSession s;
    s.component("IC1", {{0, 0, 60}}, 1000, 1000, false);
    // The flash is put 2 mils beside the point, nearer than the pin's centre. The sum is cast back
    // because an int would be a narrowing conversion inside the braces.
    const int16_t flash = c.artworkFlashNearer
                              ? s.padComponent("D12_01", {{static_cast<int16_t>(c.x + 2), c.y, 20}})
                              : int16_t{0};
    s.trace({{c.x, c.y}, {c.x, 5000}});
    // The zoom is set before the run because the result must follow the pad's size and not the
    // scale of the view.
    s.run("menu 50 " + std::to_string(c.zoomEntry) + "\n" + kRun);
    ASSERT_EQ(s.traces().size(), 1u);
    EXPECT_EQ(s.traces()[0][0].flags, c.flags);
    if (flash != 0) {
        EXPECT_TRUE(s.db().components().find(flash)->shown)
            << "the flash the search looked past is shown again";
    }
}

// The pad reaches 30 mils from the centre in every direction. At (1025, 1000) the point is 25 mils
// away and links. At (1025, 1025) each axis is within 30 but the distance is about 35, so it does
// not. At zoom 100 a point 100 mils away must still stay free.
INSTANTIATE_TEST_SUITE_P(Cases, Linking,
                         testing::Values(LinkCase{"OnThePadAtZoomOne", 11, 1025, 1000, false, 4},
                                         LinkCase{"OffThePadAtZoomHundred", 17, 1100, 1000, false, 1},
                                         LinkCase{"OffThePadDiagonally", 17, 1025, 1025, false, 1},
                                         LinkCase{"AFlashNearerDoesNotHideThePin", 14, 1020, 1000, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two traces meet at (1000, 2000) and would be joined by a confirmed run, so a count of two
// proves that the refusal stopped it.
TEST(TraceRun, RefusedConfirmationChangesNothing) {
    TraceSession s;
    s.trace({{0, 0}, {1000, 2000}});
    s.trace({{1000, 2000}, {3000, 2000}});
    s.run("menu 0 15\nmenu 4 1\n");
    EXPECT_EQ(s.traces().size(), 2u);
}

TEST(TraceRun, FullTraceMemoryLeavesBothTracesAsTheyWere) {
    // Three points and their traces take 5 places; one more point is refused.
    TraceSession s({"CAPACITY TRACES 8"});
    // A trace takes one place and each of its points another, so these two use 3 + 4 = 7 of the 8
    // places. The join cannot finish in the one that is left, and neither trace may end up
    // shortened or lengthened.
    const TracePoints a{{0, 0}, {1000, 2000}};
    const TracePoints b{{1000, 2000}, {3000, 2000}, {3000, 4000}};
    s.trace(a);
    s.trace(b);
    s.run(kRun);
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{a, b}));
    EXPECT_EQ(s.messageLine(), "No more space in trace memory");
    EXPECT_EQ(s.beeps(), 1);
}

TEST(TracksNets, AnEntryOfTheNetsMenuBecomesTheCurrentNet) {
    TraceSession s;
    s.run("menu 2 15\nmenu 1 2\n");
    // The net symbol of key 3, named after the entry, for the library program.
    const resident::Symbol* symbol = s.db().symbols().find(-10003);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->name, "@VCC");
}

TEST(TracksWirelist, ChainsToTheWirelistAndBack) {
    TraceSession s;
    s.trace({{0, 0}, {1000, 0}});
    // The wirelist program comes back by itself, with no further line in the script. The one trace
    // has no named net and receives the name UN1.
    s.run("menu 6 12\nmenu 4 2\n");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWTRACKS", "AWNETS", "AWTRACKS"}));
    EXPECT_EQ(s.nets().count("UN1"), 1u);
}

TEST(TracksWirelist, TheRefusalStaysOnTheScreenBackInTheTraceProgram) {
    TraceSession s({"CAPACITY NETS 1"});
    // GND fills the only place for a net, so the trace cannot get one. The refusal is raised in
    // the wirelist program and has to survive the change back to AWTRACKS.
    s.net("GND", 16, {});
    s.trace({{0, 0}, {1000, 0}});
    s.run("menu 6 12\nmenu 4 2\n");
    EXPECT_EQ(s.history().back(), "AWTRACKS");
    EXPECT_EQ(s.messageLine(), "No place for more NETs - wirelist incomplete");
}

TEST(TracksNetInformation, TellsTheNetOfThePadPicked) {
    TraceSession s;
    s.component("IC1", {{0, 0, 60}}, 1000, 1000, false);
    s.net("UN3", 0, {{1000, 1000}});
    // The pick is 5 mils off the pad's centre, while the net holds the exact centre. The message
    // therefore depends on finding the pad first and then the net at its position.
    s.run("menu 6 7\npick 1005 1000\n");
    EXPECT_EQ(s.messageLine(), "In - UN3 UNNAMED");
}

TEST(TracksHandOvers, TheCleanupWithTheReturnAddress) {
    TraceSession s;
    s.run("menu 0 4\nmenu 0 1\n");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWTRACKS", "AWSWEEP", "AWTRACKS"}));
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

using test::P;
using test::TracePoints;
using test::TraceSession;

// The LINE elements of a net symbol as (x1, y1, x2, y2, layer).
using Line = std::array<int, 5>;
// The list is empty both when the symbol is missing and when it holds no lines, so a test that
// expects an empty list accepts either.
std::vector<Line> netLines(TraceSession& s, int16_t handle) {
    std::vector<Line> out;
    const resident::Symbol* symbol = s.db().symbols().find(handle);
    if (!symbol) return out;
    symbol->elements.forEach([&](int, uint32_t, const resident::Element& e) {
        // The symbol also holds a text element of type 22, which has to be left out of the lines.
        if (e.type == 3) out.push_back({e.g[0], e.g[1], e.g[2], e.g[3], e.layer});
    });
    return out;
}

// Each move is a choosing pick and a confirming one. The first leaves a trace of two points, the
// second takes its last segment, and both lines must end up in one symbol.
TEST(NetSymbols, TheFirstMoveMakesTheGroundSymbolAndTheSecondFindsIt) {
    TraceSession s;
    s.trace({{0, 0}, {1000, 0}, {1000, 1000}});
    s.run("menu 1 8\npick 500 0\npick 500 0\nmenu 1 8\npick 1000 500\npick 1000 500\n");
    const resident::Symbol* symbol = s.db().symbols().find(-10000);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->name, "@GND");
    ASSERT_GE(symbol->elements.size(), 1);
    // Elements are numbered from 1, and the text comes before the lines.
    const resident::Element& text = symbol->elements.at(1);
    EXPECT_EQ(text.type, 22);
    EXPECT_EQ(text.text, "SPL0");
    // The mask 9 looks at bits 8 and 1 together: 8 must be set and 1 clear, whatever the other
    // bits are.
    EXPECT_EQ(text.flags & 9, 8);
    EXPECT_EQ(text.connection, 1);
    EXPECT_EQ(netLines(s, -10000), (std::vector<Line>{{0, 0, 1000, 0, 1}, {1000, 0, 1000, 1000, 1}}));
    EXPECT_TRUE(s.traces().empty()) << "both segments moved";
}

TEST(NetSymbols, ASegmentTheSymbolHoldsOnItsLayerIsADuplicate) {
    TraceSession s;
    s.trace({{0, 0}, {100, 0}});
    s.trace({{0, 0, 1, 2}, {100, 0, 1, 2}});
    s.run("menu 1 8\npick 50 0\npick 50 0\n");
    ASSERT_EQ(netLines(s, -10000).size(), 1u);
    // The line as it was added, then the same segment on its own layer and reversed on layer 2.
    TraceSession t;
    // This line is stored from (100, 0) to (0, 0), and the trace added after the move runs the
    // other way. The refusal shows that direction does not matter in the comparison.
    t.trace({{100, 0}, {0, 0}});
    t.run("menu 1 8\npick 50 0\npick 50 0\n");
    t.trace({{0, 0}, {100, 0}});
    // This trace lies at y 3000, out of the pick's reach. It makes up the count of two traces
    // together with the refused duplicate.
    t.trace({{0, 3000, 1, 2}, {100, 3000, 1, 2}});
    t.run("menu 1 8\npick 50 0\npick 50 0\n");
    EXPECT_EQ(t.messageLine(), "Trace segment covers @GND conductor");
    EXPECT_EQ(t.traces().size(), 2u) << "the duplicate stays in its trace";
    EXPECT_EQ(netLines(t, -10000).size(), 1u);
}

TEST(NetSymbols, TheBoxMovesTheSegmentsBetweenItsPoints) {
    TraceSession s;
    // Points 3, 4 and 5 of six in the box: segments 3-4 and 4-5 go, points 1-3 and 5-6 stay.
    const TracePoints six{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}};
    s.trace(six);
    // The points at 200 and 400 end up in both places: as ends of the remaining pieces and as ends
    // of the moved lines.
    s.run("menu 1 6\npick 150 -50\npick 450 50\npick 0 0\n");
    EXPECT_EQ(netLines(s, -10000), (std::vector<Line>{{200, 0, 300, 0, 1}, {300, 0, 400, 0, 1}}));
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{{six[0], six[1], six[2]}, {six[4], six[5]}}));
}

TEST(NetSymbols, ABoxOfDuplicatesAddsNothingAndStillRemovesThem) {
    TraceSession s;
    s.trace({{0, 0}, {100, 0}});
    s.run("menu 1 8\npick 50 0\npick 50 0\n");
    s.trace({{0, 0}, {100, 0}});
    // A single pick refuses a duplicate and leaves it in its trace. The box takes it out of the
    // trace without adding a second line, so one line and no trace remain.
    s.run("menu 1 6\npick -50 -50\npick 150 50\npick 0 0\n");
    EXPECT_EQ(netLines(s, -10000).size(), 1u);
    EXPECT_TRUE(s.traces().empty());
}

TEST(NetSymbols, FullSymbolMemoryLeavesTheUnfinishedTraceWithoutCopies) {
    // The symbol and its text take 2 places, each line one: room for two lines.
    TraceSession s({"CAPACITY SYMBOLS 4"});
    const TracePoints first{{0, 0}, {100, 0}, {200, 0}};
    const TracePoints second{{0, 500}, {100, 500}, {200, 500}};
    s.trace(first);
    s.trace(second);
    // The box covers both traces, four segments in all. The first trace's two lines fill the
    // memory, and the next line is refused.
    s.run("menu 1 6\npick -50 -50\npick 250 550\npick 0 0\n");
    EXPECT_EQ(s.messageLine(), "No more space in symbol memory");
    EXPECT_EQ(netLines(s, -10000), (std::vector<Line>{{0, 0, 100, 0, 1}, {100, 0, 200, 0, 1}}));
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{second})) << "the first moved whole, the second stays";
}

TEST(NetSymbols, FullTraceMemoryInTheRebuildTakesTheCopiesBack) {
    // The trace of six points takes 7 places; its first piece 4 more, and the second is refused.
    TraceSession s({"CAPACITY TRACES 12"});
    const TracePoints six{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}};
    s.trace(six);
    // After the first piece 7 + 4 = 11 of 12 places are in use, and the second piece, two points
    // and their trace, needs 3. The old trace still counts at that moment, so it can be kept once
    // the first piece and the copied lines are gone.
    s.run("menu 1 6\npick 150 -50\npick 450 50\npick 0 0\n");
    EXPECT_EQ(s.messageLine(), "Lacking space in working memory");
    EXPECT_TRUE(netLines(s, -10000).empty());
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{six}));
}

TEST(NetSymbols, ASplitTheTraceMemoryRefusesTakesTheLineBack) {
    // The trace of three points takes 4 places; its two halves 5 more, one too many.
    TraceSession s({"CAPACITY TRACES 8"});
    const TracePoints t{{0, 0}, {100, 0}, {200, 0}};
    s.trace(t);
    // Without the first segment the pieces have one and two points, which take 2 + 3 places. The
    // line is already in the symbol when the split is refused, so it has to come out again or the
    // segment would exist twice.
    s.run("menu 1 8\npick 50 0\npick 50 0\n");
    EXPECT_EQ(s.messageLine(), "Lacking space in working memory");
    EXPECT_EQ(s.beeps(), 1);
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{t}));
    EXPECT_TRUE(netLines(s, -10000).empty());
}

TEST(NetSymbols, F10OrAZoomPickLeavesTheTraceAndTheSymbolEmpty) {
    // After the zoom the wait goes on: F10 still reaches it.
    for (const char* during : {"key F10\n", "menu 50 14\nkey F10\n"}) {
        TraceSession s;
        const TracePoints t{{0, 0}, {100, 0}};
        s.trace(t);
        // The one pick only chooses the segment; the move would need another pick, which neither
        // script supplies.
        s.run(std::string("menu 1 8\npick 50 0\n") + during);
        EXPECT_EQ(s.traces(), (std::vector<TracePoints>{t})) << during;
        EXPECT_TRUE(netLines(s, -10000).empty()) << during;
    }
}

}  // namespace
}  // namespace aw
