// The trace program: its menu files against its rows, the join rule, the linking of break points,
// the automatic run, the nets menu, the net information and the hand-over to the wirelist.
#include "recreate/awtracks.h"

#include <gtest/gtest.h>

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
    for (const auto& [e, item] : m.at(2).entries) keys.insert(item.value);
    EXPECT_EQ(keys, (std::set<int>{0, 3, 4, 5, 6, 7, 8, 9}));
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
    s.trace({{1000, 2000, 1, 1, 12}, {3000, 2000}});
    s.trace({{5000, 5000}});
    s.run(kRun);
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{{{0, 0}, {1000, 2000, 1, 1, 12}, {3000, 2000}}}));
    EXPECT_EQ(s.messageLine(), "Trace Recreation Completed");
}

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
    s.component("IC1", {{0, 0, 60}}, 1000, 1000, false);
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
    s.trace({{1000, 1000}, {3000, 1000}, {5000, 1000}});
    s.run(kRun);
    const Menu& main = s.menu(0);
    auto text = [&](int16_t e) { return s.machine()->kernel().texts()[main.entries.at(e).text]; };
    EXPECT_EQ(text(12), "PAD 1");
    EXPECT_EQ(text(10), "VIA 1");
    EXPECT_EQ(text(8), "BPs 1");
}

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
    if (c.artworkFlashNearer) s.padComponent("D12_01", {{static_cast<int16_t>(c.x + 2), c.y, 20}});
    s.trace({{c.x, c.y}, {c.x, 5000}});
    s.run("menu 50 " + std::to_string(c.zoomEntry) + "\n" + kRun);
    ASSERT_EQ(s.traces().size(), 1u);
    EXPECT_EQ(s.traces()[0][0].flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, Linking,
                         testing::Values(LinkCase{"OnThePadAtZoomOne", 11, 1025, 1000, false, 4},
                                         LinkCase{"OffThePadAtZoomHundred", 17, 1100, 1000, false, 1},
                                         LinkCase{"OffThePadDiagonally", 17, 1025, 1025, false, 1},
                                         LinkCase{"AFlashNearerDoesNotHideThePin", 14, 1020, 1000, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    s.run("menu 6 12\nmenu 4 2\n");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWTRACKS", "AWNETS", "AWTRACKS"}));
    EXPECT_EQ(s.nets().count("UN1"), 1u);
}

TEST(TracksWirelist, TheRefusalStaysOnTheScreenBackInTheTraceProgram) {
    TraceSession s({"CAPACITY NETS 1"});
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
    s.run("menu 6 7\npick 1005 1000\n");
    EXPECT_EQ(s.messageLine(), "In - UN3 UNNAMED");
}

TEST(TracksHandOvers, TheCleanupWithTheReturnAddress) {
    TraceSession s;
    s.run("menu 0 4\n");
    const NamedItem* item = s.machine()->kernel().items().find(kernel_item::kReturnModuleItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "AWTRACKS");
}

}  // namespace
}  // namespace aw
