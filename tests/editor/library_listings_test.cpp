// The printed listings of AWSYMLIB: the page set-up, the header, the page breaks of the symbol
// listing, F10, the component listing's undefined names and a printer that is not ready.
#include <gtest/gtest.h>

#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "platform/clock.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// The listing header prints the date, so the clock is fixed. The page length and the unit are set
// on s alone; a second shell needs its own.
class LibraryListings : public ::testing::Test {
protected:
    void SetUp() override {
        FixClock(ClockReading{"12-27-2026", "01:02:03"});
        s.k().Param.Set(param_byte::kPrinterPageLength, 11);
        s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    }
    // The fixed reading is not part of s and would otherwise carry over into later tests.
    void TearDown() override { FixClock(std::nullopt); }
    std::string spool() { return test::readFile(s.machine()->drive().printerSpool()); }
    // A text with n form feeds gives n + 1 pages, so a listing closed by a form feed ends with an
    // empty page: "a\fb\f" gives a, b and an empty string.
    static std::vector<std::string> pages(const std::string& text) {
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == '\f')
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
    LibraryShell s;
};

TEST_F(LibraryListings, TheSymbolListingStartsWithTheSetUpAndTheHeader) {
    s.symbol("DIP", {{0, 0, 60, 20, 2}});
    s.run(
        "menu 5 16\nexpect LIST OF LOCAL LIBRARY SYMBOLS - define display mode:\nzone 1\nexpect LIB MEMORY");
    const std::string text = spool();
    // The literals are split because a hex escape takes in the hex digits that follow it: "\x1BC"
    // would be one escape, not the byte 1B and a C.
    EXPECT_EQ(text.substr(0, 6), std::string("\x1B"
                                             "C") +
                                     char(66) +
                                     "\x1B"
                                     "3" +
                                     char(36));
    EXPECT_NE(
        text.find(" LIBRARY SYMBOLS FILE:BACKUP  12-27-2026  Page: 1\r\n\r\nLOCAL LIBRARY SYMBOL  DIP\r\n"),
        std::string::npos);
    // Sizes are stored in mils and printed here in inches, 60 as 0.060 and the hole of 20 as
    // 0.020. Shape 2 makes the first of the five shapes square and leaves the others round.
    EXPECT_NE(
        text.find("  1    0.000\"    0.000\"    0.060\"  0.060\"  0.060\"  0.060\"  0.060\"  0.020\"  1\r\n"
                  "                 Shape:     square  round   round   round   round   \r\n"),
        std::string::npos);
    EXPECT_EQ(text.back(), '\f');
}

// Page breaks at 11 inches: a symbol starts a page past line 51, an entry past line 56.
TEST_F(LibraryListings, PageBreaksAtFiftyOneAndFiftySixLines) {
    s.symbol("LONG", std::vector<LibraryPad>(30));
    s.run("menu 5 16\nzone 1");
    std::vector<std::string> p = pages(spool());
    ASSERT_EQ(p.size(), 3u) << "two pages and the closing form feed";
    // Two header lines and the symbol line come first, then two lines an entry: entry 27 starts at
    // 4 + 26 * 2 = 56 and still fits, entry 28 would start at 58.
    EXPECT_EQ(count(p[0], "Shape:"), 27) << "entries at lines 4 to 56 of the first page";
    EXPECT_NE(p[1].find("Page: 2\r\n\r\n 28 "), std::string::npos);

    LibraryShell empty;
    for (int i = 0; i < 15; ++i) empty.symbol("E" + std::to_string(i), {});
    empty.k().Param.Set(param_byte::kPrinterPageLength, 11);
    empty.run("menu 5 16\nzone 1");
    p = pages(test::readFile(empty.machine()->drive().printerSpool()));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(count(p[0], "LOCAL LIBRARY SYMBOL  "), 13) << "symbols of no entry take four lines each";
}

TEST_F(LibraryListings, F10TypedAheadEndsTheListingWithAFormFeed) {
    s.symbol("ONE", std::vector<LibraryPad>(3));
    s.symbol("TWO", std::vector<LibraryPad>(3));
    // The key takes effect between entries, not between symbols: ONE breaks off after the first of
    // its three entries.
    s.run("menu 5 16\nkey F10\nzone 1");
    const std::string text = spool();
    EXPECT_EQ(count(text, "Shape:"), 1) << "the key ends the listing after the entry it came in";
    EXPECT_EQ(text.find("TWO"), std::string::npos);
    EXPECT_EQ(text.back(), '\f');
}

TEST_F(LibraryListings, TheComponentListingNamesUndefinedSymbolsAndDevices) {
    const int16_t dip = s.symbol("DIP", {{}});
    s.component("U1", dip);
    // Handle 0 stands for no symbol. Neither component gets a device, so both lines show undef.
    // there.
    s.component("U2", 0);
    s.run("menu 5 15\nexpect LIB MEMORY");
    const std::string text = spool();
    EXPECT_NE(text.find(" LIST OF COMPONENTS FILE:BACKUP  12-27-2026  Page: 1\r\n\r\n\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      Component-   U1         Device - undef.         Symbol - DIP     \r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      Component-   U2         Device - undef.         Symbol - undef.  \r\n"),
              std::string::npos);
}

TEST_F(LibraryListings, APrinterNotReadyIsToldAndTheMainMenuComesBack) {
    // A directory in the place of the spool file keeps it from being opened as a file, which the
    // program reports as a printer that is not ready.
    std::filesystem::create_directories(s.machine()->drive().printerSpool());
    s.run("menu 5 15\nexpect Printer not ready\nmenu 16 1\nexpect LIB MEMORY");
}

}  // namespace
}  // namespace aw
