// The editor's exits clean the symbol before they chain: a collapsed LINE goes with "**LINE", the
// library symbol is moved so that entry 1 lies at the origin and its conductors are grouped through
// the pads; the exits to the block program and the shape program run their passes too. Menu 6
// entry 13 runs the grouping on its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/awedit.h"
#include "platform/clock.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace fixture = test::fixture;

// Moves entry 1 off the origin and adds a LINE that has collapsed to a point.
void offsetAndCollapse(EditorSession& s) {
    KernelClient& k = s.kernel();
    k.DbSymbols.MoveEntry(s.symbol(), 1, 100, 50);
    k.DbSymbols.AddElement(s.symbol(), 3, 700, 700, 700, 700, 0, 5);
    // Connections scrambled: the pass must find them again from the geometry.
    for (int16_t n = 1; n <= 5; ++n) k.DbSymbols.SetElementConnection(s.symbol(), n, 0);
}

TEST(EditorExitSession, TheNormalExitRemovesNormalizesAndGroupsThenChains) {
    EditorSession s;
    offsetAndCollapse(s);
    s.standIns();
    s.run("menu 20 1\n");
    EXPECT_EQ(s.ran(), (std::vector<std::string>{"AWSYMLIB"}));
    ASSERT_EQ(s.stored().elements.size(), 12) << "the collapsed LINE is gone";
    const auto& entries = s.stored().entries;
    EXPECT_EQ(entries.at(1).x, 0);
    EXPECT_EQ(entries.at(1).y, 0);
    EXPECT_EQ(entries.at(2).x, 900);
    EXPECT_EQ(entries.at(2).y, -50);
    // Every primitive moved by (-100, -50); the LINE of entry 1 no longer starts at entry 1 (the
    // entry moved 100 first), so it is grouped with the line of entry 2 that it touches.
    EXPECT_EQ(s.element(fixture::kPadTwoLine).g, (std::array<int16_t, 5>{-100, -50, 900, -50, 0}));
    EXPECT_EQ(s.element(fixture::kFrame).g, (std::array<int16_t, 5>{-600, -1550, 4500, 3500, 0}));
    EXPECT_EQ(s.element(fixture::kPadTwoLine).connection, -2);
    EXPECT_EQ(s.element(fixture::kPadTwoRiser).connection, -2);
    // Entry 3 lies at the ARC's centre, not on its outline: the ARC is a free connection.
    EXPECT_GT(s.element(fixture::kPadThreeArc).connection, 0);
    EXPECT_GT(s.element(fixture::kLoneLine).connection, 0) << "a free connection";
    for (int n = 1; n <= s.stored().elements.size(); ++n) EXPECT_EQ(s.element(n).flags & 240, 0);
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kLayoutObjectEdit), 0);
}

TEST(EditorExitSession, ExitsToTheBlockAndShapeProgramsRemoveTheCollapsedLine) {
    struct Case {
        const char* name;
        const char* script;
        bool grouped;
    };
    const Case cases[] = {
        {"AWBLOCK", "menu 20 4\n", false},
        {"AWSHAPE", "menu 20 10\n", true},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.standIns();  // the exit as the editor leaves it
        offsetAndCollapse(s);
        s.run(c.script);
        EXPECT_EQ(s.ran(), std::vector<std::string>{c.name});
        EXPECT_EQ(s.messageLine(), c.grouped ? "Establishing connectivity ..." : "**LINE") << c.name;
        EXPECT_EQ(s.stored().elements.size(), 12) << c.name;
        EXPECT_EQ(s.stored().entries.at(1).x, 100) << c.name << ": only the normal exit normalizes";
        EXPECT_EQ(s.element(fixture::kPadTwoLine).connection != 0, c.grouped) << c.name;
    }
}

TEST(EditorExitSession, MenuSixEntryThirteenGroupsTheConductors) {
    EditorSession s;
    for (int16_t n = 1; n <= 5; ++n) s.kernel().DbSymbols.SetElementConnection(s.symbol(), n, 0);
    s.run(
        "menu 6 13\n"
        "expect LIB MEMORY USED IN\n"
        "menu 20 4\n");
    EXPECT_EQ(s.element(fixture::kPadOneLine).connection, -1);
    EXPECT_EQ(s.element(fixture::kPadTwoLine).connection, -1) << "it touches entry 1's line at the origin";
    EXPECT_GT(s.element(fixture::kPadThreeArc).connection, 0);
    EXPECT_GT(s.element(fixture::kLoneLine).connection, 0);
    EXPECT_NE(s.element(fixture::kPadThreeArc).connection, s.element(fixture::kLoneLine).connection);
}

// Menu 20 entry 6 prints the screen headed by the symbol's name at the fixed time; a missing driver
// is told, Enter, and the editor goes on.
TEST(EditorExitSession, TheHardcopyRowPrintsAndGoesOn) {
    FixClock(ClockReading{"03-14-1991", "09:26:53"});
    {
        EditorSession s;
        s.run(
            "menu 20 6\n"
            "expect LIB MEMORY USED IN\n"
            "menu 20 4\n");
        const std::string printed = test::readFile(s.machine().root() / "LPT1.SPL");
        EXPECT_NE(printed.find("LAYOUT  LIBRARY SYMBOL: <FIXTURE >     TM:09:26:53  DATE:03-14-1991\r\n"),
                  std::string::npos);
    }
    {
        EditorSession s;
        s.kernel().Xfer.Put("X");
        s.kernel().Slot.Write(6);
        s.run(
            "menu 20 6\n"
            "expect Driver:X.BIN not found. <ENTER > to cont.\n"
            "key ENTER\n"
            "expect LIB MEMORY USED IN\n"
            "menu 20 4\n");
        EXPECT_FALSE(std::filesystem::exists(s.machine().root() / "LPT1.SPL"));
    }
    FixClock(std::nullopt);
}

}  // namespace
}  // namespace aw
