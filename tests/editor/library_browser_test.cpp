// The browser of AWSYMLIB: stepping both ways, the message of each symbol, the pad list, usage and
// delete from it; the usage reports and the purge.
#include <gtest/gtest.h>

#include "editor/awsymlib.h"
#include "editor/library_symbols.h"
#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// Three symbols with handles taken in browsing order, of which BETA alone is used, by component
// U1. The scripts rely on this order for the position they expect, such as "2 of 3".
class LibraryBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        a = s.symbol("ALPHA", {{0, 0}, {100, 0}});
        b = s.symbol("BETA", {{0, 0}});
        c = s.symbol("GAMMA", {{0, 0}});
        s.component("U1", b);
    }
    LibraryShell s;
    int16_t a = 0, b = 0, c = 0;
};

TEST_F(LibraryBrowser, StepsBothWaysAndWrapsAround) {
    // Item 13 of menu 11 steps back, from the first symbol to the third; item 14 steps forward,
    // from the third to the first. Both ends of the list are crossed that way before item 1
    // returns to the main menu.
    s.run(
        "menu 2 11\nexpect Symbol ( 1 of 3):  ALPHA\nmenu 11 13\nexpect Symbol ( 3 of 3):  GAMMA\n"
        "menu 11 14\nexpect Symbol ( 1 of 3):  ALPHA\nmenu 11 14\nexpect Symbol ( 2 of 3):  BETA\n"
        "menu 11 1\nexpect LIB MEMORY USED IN");
    EXPECT_EQ(s.k().AuxParam.Get(param_word::kEditSymbol), 0) << "the main menu forgets the symbol shown";
}

TEST_F(LibraryBrowser, OpensByNameAndTellsAnUnknownName) {
    s.run(
        "menu 2 9\nexpect Symbol name ? -\ntype GAMMA\nkey ENTER\nexpect Symbol ( 3 of 3):  GAMMA\nmenu 11 "
        "1\n"
        "menu 2 9\ntype NOSUCH\nkey ENTER\nexpect Symbol undefined");
    // The screen text alone would not show that the unknown name also sounds the 800 tone.
    EXPECT_GE(s.tones(800), 1);
}

// Uses a shell of its own, because the fixture would already have filled the library.
TEST(LibraryBrowserEmpty, AnEmptyLibrarySaysSoOnTheMainMenu) {
    LibraryShell s;
    s.run("menu 2 11\nexpect Local library empty");
}

TEST_F(LibraryBrowser, DeletesOnlyWhatNoComponentUses) {
    // BETA is used by U1: refused; GAMMA goes and the first symbol takes the place past the end.
    s.run(
        "menu 2 11\nmenu 11 14\nexpect BETA\nmenu 11 4\nmenu 15 2\nexpect Used in U1 - can't erase\nmenu 16 "
        "1\n"
        "menu 11 14\nexpect GAMMA\nmenu 11 4\nmenu 15 2\nexpect Symbol ( 1 of 2):  ALPHA");
    // The screens are not enough here: the symbols themselves must show that the refused delete
    // left BETA and that the confirmed one removed GAMMA.
    EXPECT_NE(s.symbolOf(b), nullptr);
    EXPECT_EQ(s.symbolOf(c), nullptr);
}

// With the question for the delete open, picks from other menus and item 0 of its own menu must be
// ignored. The question stays until item 1 declines it, and ALPHA is shown again.
TEST_F(LibraryBrowser, AStrayPickNeverConfirmsADelete) {
    s.run("menu 2 11\nexpect ALPHA\nmenu 11 4\nmenu 11 10\nmenu 15 0\nmenu 8 5\nmenu 15 1\nexpect ALPHA");
    EXPECT_NE(s.symbolOf(a), nullptr);
}

TEST_F(LibraryBrowser, PadListAndUsageComeBackToTheSameSymbol) {
    // Both side trips start from BETA, the second symbol, since a return that merely reopened the
    // browser would show the first one and pass unnoticed from there.
    s.run(
        "menu 2 11\nmenu 11 14\nmenu 11 10\nexpect Library symbol: BETA used in:\nexpect U1\n"
        "expect Can't be deleted\nzone 1\nexpect Symbol ( 2 of 3):  BETA\nmenu 11 11\nzone 1\n"
        "expect LOCAL LIBRARY SYMBOL  BETA\nzone 1\nexpect Symbol ( 2 of 3):  BETA");
}

// Zone 1 goes on from ALPHA to the next symbol in the report of all, and zone 2 leaves it. A
// second user for BETA shows two names in one row, "U1" padded to ten columns.
TEST_F(LibraryBrowser, UsageOfOneAndOfAll) {
    s.component("U2", b);
    s.run(
        "menu 4 14\ntype ALPHA\nkey ENTER\nexpect Library symbol: ALPHA not used\nzone 1\n"
        "menu 4 13\nexpect LOCAL SYMBOL LIBRARY USAGE:\nexpect ALPHA not used\nzone 1\n"
        "expect U1        U2\nexpect Can't be deleted\nzone 2\nmenu 4 14\ntype XX\nkey ENTER\nexpect Symbol "
        "undefined");
}

TEST_F(LibraryBrowser, ComponentNamesFlowInTenColumnCells) {
    // Twenty names at eight to a row fill row 2 with C1 to C8, row 3 with C9 to C16 and row 4 with
    // C17 to C20.
    for (int i = 1; i <= 20; ++i) s.component("C" + std::to_string(i), a);
    s.run("menu 4 14\ntype ALPHA\nkey ENTER\nexpect Can't be deleted");
    const TextScreen& screen = s.screen();
    EXPECT_EQ(screen.textAt(2, 1, 22), "C1        C2        C3");
    EXPECT_EQ(screen.textAt(3, 1, 3), "C9 ") << "eight cells fill a row of 80 columns";
    EXPECT_EQ(screen.textAt(4, 1, 3), "C17");
}

TEST_F(LibraryBrowser, ThePurgeKeepsTheUsedAndTheArtworkSymbol) {
    // The artwork symbol is a special object of the kernel: no iteration reaches it, and no purge
    // may delete it.
    s.k().DbSymbols.Create(-10001, "@DES");
    // The names of the deleted symbols follow one another without a gap, so "ALPHAGAMMA" also
    // proves that BETA was not listed between them.
    s.run("menu 4 8\nexpect DELETING UNREFERENCED SYMBOLS\nexpect ALPHAGAMMA\nzone 1");
    EXPECT_EQ(s.symbolOf(a), nullptr);
    EXPECT_NE(s.symbolOf(b), nullptr);
    EXPECT_EQ(s.symbolOf(c), nullptr);
    EXPECT_NE(s.symbolOf(-10001), nullptr);
}

// The purge has to check the handle itself and not rely on the iteration to hide special objects.
// For that the first Next is answered here with the handle of @DES, while the other calls go
// through to the kernel.
TEST(LibraryPurge, ASpecialHandleTheIterationGivesIsNeverDeleted) {
    LibraryShell s;
    s.k().DbSymbols.Create(-10001, "@DES");
    s.symbol("FREE", {});
    test::InterceptingVector vector(s.machine()->kernel());
    int nexts = 0;
    // The iteration answers a special handle first: the purge must pass it over.
    vector.answer([&](const test::RecordedCall& call, test::InterceptingVector& v) {
        // The counter advances on calls of Next alone, because the name is compared first.
        // Returning false hands the call on, so from the second Next the real iteration runs and
        // finds FREE.
        if (call.name != "DbSymbols.Next" || nexts++ != 0) return false;
        v.status(0);
        v.record(10, -10001);
        v.record(12, 0);
        v.record(13, 0);
        s.machine()->kernel().setTransfer("@DES");
        return true;
    });
    s.machine().runOver<AwSymlib>(vector, "menu 4 8\nexpect FREE\nzone 1");
    EXPECT_NE(s.symbolOf(-10001), nullptr);
    // FREE must be gone, which shows that the purge went on after passing over the special handle.
    EXPECT_EQ(s.handleOf("FREE"), 0);
    for (const auto& c : vector.calls)
        if (c.name == "DbSymbols.Delete") EXPECT_NE(c.words.at(0), -10001);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// The pad size panel from the main menu over every symbol but an artwork pad symbol, and from the
// browser over the symbol shown.
TEST(LibraryPadPanel, StampsEverySymbolOrTheOneShown) {
    LibraryShell s;
    s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    const int16_t a = s.symbol("ALPHA", {{0, 0}, {100, 0}});
    const int16_t b = s.symbol("BETA", {{0, 0}});
    const int16_t pads = s.symbol("D10", {{0, 0}, {500, 0}});
    s.component("D10_01", pads, true);
    // The total is 2 although there are three symbols, since D10 is used by an artwork component.
    // Menu 60 is the panel over all symbols and menu 61 the one opened from the browser, which
    // must come back to BETA.
    s.run(
        "menu 0 10\nmenu 60 16\ntype .080\nkey ENTER\nmenu 60 2\nexpect Total: 2 symbols processed\nmenu 60 "
        "1\n"
        "menu 2 11\nexpect ALPHA\nmenu 11 14\nexpect BETA\nmenu 11 5\nmenu 61 16\nmenu 61 2\n"
        "expect Symbol ( 2 of 3):  BETA");
    // The typed .080 is stored as 80. On ALPHA it is read at the second entry, so the stamping
    // must go beyond entry 1.
    EXPECT_EQ(s.symbolOf(a)->entries.at(2).cm, 80);
    EXPECT_EQ(s.symbolOf(b)->entries.at(1).cm, 80);
    EXPECT_EQ(s.symbolOf(pads)->entries.at(2).cm, 60) << "the artwork's flashes keep their sizes";
    EXPECT_EQ(s.symbolOf(b)->entries.at(1).shape & 62, 2) << "group 1 square on the symbol shown";
    EXPECT_EQ(s.symbolOf(a)->entries.at(1).shape & 62, 0);
}

}  // namespace
}  // namespace aw
