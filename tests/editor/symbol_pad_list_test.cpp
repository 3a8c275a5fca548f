// The pad list: the unit question, the rows of an entry, and its pages of ten entries.
#include "editor/symbol_pad_list.h"

#include <gtest/gtest.h>

#include "kernel/parameter_map.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// The second argument is the number of places before the point, and the sign uses one of them: 4
// and 3 give eight characters. 0.0005 is rounded up to 0.001. A number too large for its field is
// printed whole behind a %, so 123.4 in two places widens the row instead of losing a digit.
TEST(PadListFormat, FieldsAsPrintUsingShowsThem) {
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{1.5, 4, "   1.500"}, Case{0.06, 2, " 0.060"}, Case{-2.25, 4, "  -2.250"},
                          Case{0.0005, 2, " 0.001"}, Case{123.4, 2, "%123.400"}, Case{0, 4, "   0.000"}})
        EXPECT_EQ(UsingFormat(c.v, c.digits, 3), c.text) << c.v;
}

TEST(PadListFormat, AnEntryInInchesAndInMillimetres) {
    // Sizes and positions are in thousandths of an inch: 1500 is 1.500 inch, or 1500 x 0.0254 =
    // 38.100 mm. The two flags of the units choose separately for the coordinates and for the
    // sizes.
    PadListEntry e{.x = 1500,
                   .y = -250,
                   .cm = 70,
                   .cl = 60,
                   .ml = 50,
                   .sl = 62,
                   .sm = 72,
                   .hole = 30,
                   .holeCategory = 3,
                   .shape = 2 | 16};
    EXPECT_EQ(PadListFirstRow(7, e, {1, 1}),
              "  7    1.500\"   -0.250\"    0.070\"  0.060\"  0.050\"  0.062\"  0.072\"  0.030\"  3");
    EXPECT_EQ(PadListFirstRow(12, e, {0, 0}),
              " 12   38.100mm  -6.350mm   1.778mm 1.524mm 1.270mm 1.575mm 1.829mm 0.762mm 3");
    // The shape word has a bit for each of the five pads, from 2 to 32; a set bit means square.
    // Here 2 and 16 give the first and fourth columns.
    EXPECT_EQ(PadListShapeRow(e.shape),
              "                 Shape:     square  round   round   square  round   ");
}

TEST(PadListMode, TakesOnlyItsButtonsAndStartsFromTheUnitOfMeasure) {
    LibraryShell s;
    // Unit of measure 0 makes the sizes start in millimetres, while the coordinates start in
    // inches regardless.
    s.k().Param.Set(param_byte::kUnitOfMeasure, 0);
    PadListUnits u;
    int16_t status = -1;
    // A pick beside the buttons (zone 0) and a zone of no button change nothing.
    ASSERT_TRUE(s.runs("zone 0\nzone 7\nexpect  < mm > \nzone 100\nzone 201\nzone 1",
                       [&] { status = PadListModeScreen(s.sh(), PadListModeTitle("DIP14"), u); }));
    EXPECT_EQ(status, 0);
    // The zones of the unit buttons carry the flag in their last digit: 100 sets the coordinates
    // to 0, millimetres, and 201 the sizes to 1, inches. Zone 1 then continues with status 0.
    EXPECT_EQ(u.coordinateInch, 0);
    EXPECT_EQ(u.sizeInch, 1);
    EXPECT_EQ(s.screen().textAt(1, 1, 50), "LOCAL LIBRARY SYMBOL  DIP14 - define display mode:");
    EXPECT_EQ(s.screen().textAt(20, 10, 57), " Current mode:    Coordinates:  < mm >    Sizes:  <inch> ");
    EXPECT_EQ(s.screen().cell(20, 10).bg, 4);
    // The same units are passed in again with the first answers still in them, so the flags found
    // below prove that the question sets its own start. Zone 2 cancels and returns 1.
    ASSERT_TRUE(s.runs("zone 0\nzone 2", [&] { status = PadListModeScreen(s.sh(), "T", u); }));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(u.coordinateInch, 1) << "every question starts at inch coordinates";
    EXPECT_EQ(u.sizeInch, 0);
}

TEST(PadListMode, ZoneZeroNeverSetsAUnitFlag) {
    LibraryShell s;
    s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    PadListUnits u;
    // A pick beside the buttons (zone 0) once set the coordinate flag to -100.
    ASSERT_TRUE(s.runs("zone 0\nzone 0\nzone 1", [&] { PadListModeScreen(s.sh(), "T", u); }));
    EXPECT_EQ(u.coordinateInch, 1);
    EXPECT_EQ(u.sizeInch, 1);
}

// The pages of a symbol of n entries: the buttons each page ends with.
TEST(PadListPages, TenEntriesAPageAndContinueOnlyAfterTheLast) {
    struct Case {
        int entries;
        const char* script;  // after the unit question's Continue
        const char* row4;    // the first row of the last page
        const char* lastEntryRow22;
    };
    // A full page asks whether to go on, even when nothing follows: ten entries lead to a second,
    // empty page, and its row 4 is blank. Eleven entries put number 11 there. Nine or none need a
    // single page and one Continue.
    const Case cases[] = {
        {9, "expect Continue....\nzone 1", "  1", ""},
        {10, "expect Cancel\nzone 1\nzone 1", "", ""},
        {11, "expect Cancel\nzone 1\nzone 1", " 11", ""},
        {0, "zone 1", "", ""},
    };
    for (const Case& c : cases) {
        LibraryShell s;
        s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
        std::vector<LibraryPad> pads;
        for (int i = 0; i < c.entries; ++i) pads.push_back({static_cast<int16_t>(100 * i), 0});
        const int16_t h = s.symbol("PADS", pads);
        int16_t status = -1;
        // The run fails if the list still waits when the script ends, and the check after it fails
        // if the list ended early, so together they fix the exact number of picks.
        ASSERT_TRUE(
            s.runs(std::string("zone 1\n") + c.script, [&] { status = SymbolPadList(s.sh(), h, "PADS"); }))
            << c.entries << " entries wait for one pick more than the script gives";
        EXPECT_TRUE(s.machine().scriptUsedUp()) << c.entries;
        EXPECT_EQ(status, 0);
        // The expected number is filled up with blanks to the three columns read from the screen.
        EXPECT_EQ(s.screen().textAt(4, 1, 3),
                  std::string(c.row4) + std::string(3 - std::string(c.row4).size(), ' '))
            << c.entries;
        EXPECT_EQ(s.screen().textAt(24, 2, 12), "Continue....") << c.entries;
        EXPECT_EQ(s.screen().rowText(24).find("Cancel"), std::string::npos) << c.entries;
        EXPECT_EQ(s.screen().textAt(2, 1, 79), std::string(kPadListColumnHead));
    }
}

TEST(PadListPages, CancelEndsTheListAndTheUnitCancelShowsNothing) {
    LibraryShell s;
    // 25 entries would take three pages, so a cancel after the first leaves entries unshown.
    std::vector<LibraryPad> pads(25);
    const int16_t h = s.symbol("BIG", pads);
    int16_t status = -1;
    // The first zone answers the unit question and the second cancels the list; the last is still
    // needed for the closing Continue. Cancelling the list returns 0, and cancelling the unit
    // question returns 1.
    ASSERT_TRUE(s.runs("zone 1\nzone 2\nzone 1", [&] { status = SymbolPadList(s.sh(), h, "BIG"); }));
    EXPECT_TRUE(s.machine().scriptUsedUp());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.screen().textAt(4, 1, 3), "  1") << "Cancel leaves the page standing";
    ASSERT_TRUE(s.runs("zone 2", [&] { status = SymbolPadList(s.sh(), h, "BIG"); }));
    EXPECT_EQ(status, 1);
}

TEST(PadListPages, TheShapeWordReadAfterEachEntry) {
    LibraryShell s;
    s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    // The last word of a pad is its shape. 62 is 2 + 4 + 8 + 16 + 32 and makes all five pads
    // square; 8 alone makes the third one square. As an entry takes two rows, the shapes stand in
    // rows 5 and 7, and a shape word read one entry late would swap or repeat them.
    const int16_t h = s.symbol("SQ", {{0, 0, 60, 20, 62}, {100, 0, 60, 20, 8}});
    ASSERT_TRUE(s.runs("zone 1\nzone 1", [&] { SymbolPadList(s.sh(), h, "SQ"); }));
    EXPECT_EQ(s.screen().rowText(5).substr(0, 68),
              "                 Shape:     square  square  square  square  square  ");
    EXPECT_EQ(s.screen().rowText(7).substr(0, 68),
              "                 Shape:     round   round   square  round   round   ");
    EXPECT_EQ(s.screen().rowText(6).substr(0, 14), "  2    0.100\" ");
}

}  // namespace
}  // namespace aw
