// The cleanup program: its menu files against its rows, every deletion by pick, box and all at once,
// the waits that a zoom pick or F10 leaves without a deletion, and the way back to the caller.
#include "recreate/awsweep.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/recreate/program_menus.h"
#include "tests/recreate/trace_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::TracePoints;
using test::TraceSession;

// Checks both ways round: the menus listed here must be in the files, and the entry of a row that
// takes picks from the drawing area must be there and be of the Selectable kind.
TEST(SweepMenus, HoldEveryMenuAndEntryTheProgramNames) {
    const test::ProgramMenus files =
        test::CheckedProgramMenus<AwSweep::Row>("AWSWEEP", std::span<const AwSweep::Row>(AwSweep::kRows));
    for (int menu : {0, 1, 2, 4, 5, 6, 8, 9, 27, 50, 51, 52, 53, 54, 55, 56, 100})
        EXPECT_EQ(files.menus.menus.count(static_cast<int16_t>(menu)), 1u) << menu;
    for (const AwSweep::Row& row : AwSweep::kRows) {
        if (!row.drawingAreaPicks) continue;
        // The next check dereferences this pointer, so a missing entry has to end the test here.
        ASSERT_NE(files.entry(row.menu, row.entry), nullptr);
        EXPECT_EQ(files.entry(row.menu, row.entry)->kind, EntryKind::Selectable)
            << row.menu << "," << row.entry;
    }
}

// Starts in AWSWEEP unless told otherwise and adds an artwork symbol to the trace session. The
// database outlives a run, so a second run works on what the first one left.
class SweepSession : public TraceSession {
public:
    using TraceSession::TraceSession;
    void run(const std::string& script, const std::string& first = "AWSWEEP") {
        TraceSession::run(script, first);
    }
    // The artwork symbol with lines (x1, y1, x2, y2) on layer 1.
    void artworkLines(const std::vector<std::array<int16_t, 4>>& lines) {
        KernelClient& k = shell().kernel();
        k.DbSymbols.Create(kArtworkSymbol, "@DES");
        for (const auto& l : lines) k.DbSymbols.AddElement(kArtworkSymbol, 3, l[0], l[1], l[2], l[3], 1, 8);
    }
    // Returns -1 when there is no artwork symbol, which keeps a deleted symbol apart from an empty
    // one, whose count is 0.
    int artworkLineCount() {
        const Symbol* s = db().symbols().find(kArtworkSymbol);
        return s ? s->elements.size() : -1;
    }
};

TEST(SweepPads, OneFlashByPick) {
    SweepSession s;
    const int16_t pad = s.padComponent("D10_01", {{1000, 1000}, {2000, 1000}});
    // The first pick chooses the flash and the second confirms. Entry (0, 0) is the component's
    // reference entry and stays in the list beside the flash that was not picked.
    s.run("menu 1 12\npick 1000 1000\npick 1000 1000\n");
    EXPECT_EQ(s.entries(pad), (std::vector<std::pair<int, int>>{{0, 0}, {2000, 1000}}));
}

TEST(SweepPads, TheReferenceEntryAndOtherComponentsAreRefused) {
    SweepSession s;
    const int16_t pad = s.padComponent("D10_01", {{1000, 1000}});
    s.component("R1", {{0, 0}}, 5000, 5000, false);
    // The pick at (0, 0) hits the reference entry of the pad component, so the count stays at two:
    // that entry and the flash.
    s.run("menu 1 12\npick 0 0\n");
    EXPECT_EQ(s.messageLine(), "Delete ARTWORK component ");
    EXPECT_EQ(s.beeps(), 1);
    EXPECT_EQ(s.entries(pad).size(), 2u);
    SweepSession t;
    t.component("R1", {{0, 0}}, 5000, 5000, false);
    t.run("menu 1 8\npick 5000 5000\n");
    EXPECT_EQ(t.messageLine(), "Not an ARTWORK component");
}

TEST(SweepPads, FlashesInABoxGoFromEachComponentButTheirReferenceEntries) {
    SweepSession s;
    const int16_t a = s.padComponent("D10_01", {{1000, 1000}, {1100, 1000}, {5000, 5000}});
    const int16_t b = s.padComponent("D11_01", {{1050, 1100}});
    // Two picks span the box from 900 to 1200 on both axes and the third confirms. The flashes at
    // (1000, 1000), (1100, 1000) and (1050, 1100) lie inside, the one at (5000, 5000) outside.
    s.run("menu 1 10\npick 900 900\npick 1200 1200\npick 0 0\n");
    EXPECT_EQ(s.entries(a), (std::vector<std::pair<int, int>>{{0, 0}, {5000, 5000}}));
    EXPECT_EQ(s.entries(b), (std::vector<std::pair<int, int>>{{0, 0}})) << "emptied, and kept";
    EXPECT_EQ(s.db().symbols().find(-30000), nullptr) << "the scratch symbol goes";
}

TEST(SweepPads, OneAndAllPadComponents) {
    SweepSession s;
    const int16_t a = s.padComponent("D10_01", {{1000, 1000}});
    const int16_t b = s.padComponent("D11_01", {{3000, 1000}});
    const int16_t real = s.component("R1", {{0, 0}}, 5000, 5000, false);
    s.run("menu 1 8\npick 1000 1000\npick 1000 1000\n");
    EXPECT_FALSE(s.componentExists(a));
    EXPECT_TRUE(s.componentExists(b));
    // Entry 2 of menu 4 is the confirmation. R1 is an ordinary component, so deleting all pad
    // components has to pass it by.
    s.run("menu 1 6\nmenu 4 2\n");
    EXPECT_FALSE(s.componentExists(b));
    EXPECT_TRUE(s.componentExists(real));
}

// Taking a vertex out of a two-point trace would leave a single point, so the whole trace goes.
// With three points the two outer ones are joined directly.
TEST(SweepTraces, AVertexOfATwoPointTraceTakesTheTrace) {
    SweepSession s;
    s.trace({{0, 0}, {1000, 0}});
    // The last point has flags 4 instead of the break point's 1, which is why the picks at (2000,
    // 2000) change nothing.
    const TracePoints three{{0, 2000}, {1000, 2000}, {2000, 2000, 4}};
    s.trace(three);
    // A vertex that is no break point is not taken.
    s.run("menu 2 11\npick 1000 0\npick 1000 0\npick 2000 2000\npick 2000 2000\n");
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{three}));
    s.run("menu 2 11\npick 1000 2000\npick 1000 2000\n");
    EXPECT_EQ(s.traces(), (std::vector<TracePoints>{{three[0], three[2]}}));
}

TEST(SweepTraces, ASegmentATraceAndTheSegmentsInABox) {
    SweepSession s;
    s.trace({{0, 0}, {1000, 0}, {2000, 0}});
    s.trace({{0, 3000}, {1000, 3000}});
    const TracePoints six{{0, 6000}, {100, 6000}, {200, 6000}, {300, 6000}, {400, 6000}, {500, 6000}};
    s.trace(six);
    // Three commands in one script: one segment, one whole trace, then a box over x 150 to 450.
    // The box holds the points at 200, 300 and 400, so two segments go, while 200 and 400 stay as
    // ends of the two remaining pieces.
    s.run(
        "menu 2 9\npick 500 0\npick 500 0\nmenu 2 7\npick 500 3000\npick 500 3000\n"
        "menu 2 5\npick 150 5950\npick 450 6050\npick 0 0\n");
    EXPECT_EQ(s.traces(),
              (std::vector<TracePoints>{{{1000, 0}, {2000, 0}}, {six[0], six[1], six[2]}, {six[4], six[5]}}));
}

TEST(SweepLines, OneLineLinesInABoxAndAllLines) {
    SweepSession s;
    s.artworkLines(
        {{0, 0, 1000, 0}, {0, 2000, 1000, 2000}, {3000, 3000, 3400, 3000}, {8000, 8000, 9000, 8000}});
    // The pick takes the first line. The box takes the third, whose midpoint is (3200, 3000), and
    // two of four are left.
    s.run("menu 6 10\npick 500 0\npick 500 0\nmenu 6 8\npick 2900 2900\npick 3500 3100\npick 0 0\n");
    EXPECT_EQ(s.artworkLineCount(), 2);
    s.run("menu 6 5\npick 0 0\n");
    EXPECT_EQ(s.artworkLineCount(), -1) << "the artwork symbol itself goes";
}

TEST(SweepWaits, AZoomPickOrF10DeletesNothing) {
    // Both scripts stop after the choosing pick and the interruption, so no confirming pick ever
    // arrives.
    for (const char* during : {"menu 50 14\n", "key F10\n"}) {
        SweepSession s;
        const TracePoints t{{0, 0}, {1000, 0}};
        s.trace(t);
        s.run(std::string("menu 2 7\npick 500 0\n") + during);
        EXPECT_EQ(s.traces(), (std::vector<TracePoints>{t})) << during;
    }
}

TEST(SweepLeaving, BackToTheCallerOrTheMainMenu) {
    SweepSession s;
    // Entry 4 of menu 0 in the trace program opens the cleanup and entry 1 there leaves it.
    // Started directly, as in the second session, the cleanup has no caller and ends in AWMENU.
    s.run("menu 0 4\nmenu 0 1\n", "AWTRACKS");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWTRACKS", "AWSWEEP", "AWTRACKS"}));
    SweepSession t;
    t.run("menu 0 1\n");
    EXPECT_EQ(t.history().back(), "AWMENU");
}

}  // namespace
}  // namespace aw
