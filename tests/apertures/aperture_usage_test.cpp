/*
 * Checks, by tables of cases, the rules under the D-code check and the aperture table editor. A
 * usage word belongs to one size in thousandths of an inch: its low bits are needs of the standard
 * plot, and some of them, moved up by eight, are needs of the airgap plot. AddAirgapBits derives
 * the upper bits from the lower, CheckApertures compares the words with the three D-codes of each
 * size, and UsageMark and DcodeCellText turn a word into screen text.
 */
#include "apertures/aperture_usage.h"

#include <gtest/gtest.h>

#include "apertures/awdcodes.h"

namespace aw {
namespace {

// A capital D, digits and a star are required, and the number must lie in 10 to 999. Text after
// the star is ignored and a leading zero does no harm: D050* gives 50.
TEST(DcodeEntryCheck, TheEditorsRule) {
    struct Case {
        const char* text;
        std::optional<int> dcode;
    };
    const Case cases[] = {
        {"D10*", 10},          {"D999*", 999},         {"D12*xyz", 12},       {"D1234*", std::nullopt},
        {"D9*", std::nullopt}, {"d12*", std::nullopt}, {"D12", std::nullopt}, {"", std::nullopt},
        {"D*", std::nullopt},  {"D1a*", std::nullopt}, {"12*", std::nullopt}, {"D050*", 50}};
    for (const Case& c : cases) EXPECT_EQ(DcodeEntryCheck(c.text), c.dcode) << c.text;
}

// S stands first and A third, so an airgap need alone keeps two leading blanks and the marks line
// up.
TEST(UsageMark, StandardAirgapAndBoth) {
    using namespace usage_bit;
    EXPECT_EQ(UsageMark(kTrace, kTrace), "S");
    EXPECT_EQ(UsageMark(kTrace | (kTrace << 8), kTrace), "S A");
    EXPECT_EQ(UsageMark(kTrace << 8, kTrace), "  A");
    EXPECT_EQ(UsageMark(kRoundPad << 8, kRoundPad), "  A");
    EXPECT_EQ(UsageMark(kRoundPad, kTrace), "");
    // Silk and text have no airgap bit: 0x2000 is no airgap need of the silk screen.
    EXPECT_EQ(UsageMark(0x2000, kSilk), "");
    EXPECT_EQ(UsageMark(kSilk, kSilk), "S");
}

// An existing D-code is shown whatever the usage, padded to five characters. A D-code of 0 shows
// undef only if a bit of that column is set; silk (0x20) alone leaves column 0 blank, although
// CheckApertures counts it as missing.
TEST(DcodeCellText, UndefOnlyWhereTheSizeNeedsTheColumn) {
    struct Case {
        int dcode;
        uint16_t usage;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {10, 0, 0, "D10* "},   {999, 0, 2, "D999*"},  {0, 0x01, 0, "undef"},  {0, 0x20, 0, "     "},
        {0, 0x40, 0, "undef"}, {0, 0x10, 0, "undef"}, {0, 0x100, 0, "undef"}, {0, 0x1000, 0, "undef"},
        {0, 0x02, 1, "undef"}, {0, 0x08, 1, "undef"}, {0, 0x200, 1, "undef"}, {0, 0x800, 1, "undef"},
        {0, 0x02, 0, "     "}, {0, 0x04, 2, "undef"}, {0, 0x400, 2, "undef"}, {0, 0x02, 2, "     "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DcodeCellText(c.dcode, c.usage, c.column), c.text)
            << c.dcode << " " << c.usage << " " << c.column;
}

// Traces, outline, silk and text look in column 0, round pads and vias in 1, square pads in 2, and
// an airgap bit looks where its low bit does. So 0x200 with {5, 0, 5} is missing.
TEST(CheckApertures, MissingBitsFollowTheColumnMap) {
    struct Case {
        uint16_t usage;
        ApertureRow dcodes;
        uint16_t missing;
    };
    const Case cases[] = {
        {0x01, {0, 5, 5}, 0x01},     {0x01, {5, 0, 0}, 0},      {0x02, {5, 0, 5}, 0x02},
        {0x04, {5, 5, 0}, 0x04},     {0x08, {5, 0, 0}, 0x08},   {0x10, {0, 0, 0}, 0x10},
        {0x20, {0, 5, 5}, 0x20},     {0x40, {0, 5, 5}, 0x40},   {0x100, {0, 5, 5}, 0x100},
        {0x200, {5, 0, 5}, 0x200},   {0x400, {5, 5, 0}, 0x400}, {0x800, {5, 0, 5}, 0x800},
        {0x1000, {0, 5, 5}, 0x1000}, {0x0F, {0, 0, 0}, 0x0F},   {0x0F, {1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        UsageWords usage{};
        ApertureRows rows{};
        usage[60] = c.usage;
        rows[60] = c.dcodes;
        const ApertureCheck check = CheckApertures(usage, rows);
        EXPECT_EQ(check.needed, c.usage) << c.usage;
        EXPECT_EQ(check.missing, c.missing) << c.usage;
    }
    UsageWords usage{};
    ApertureRows rows{};
    usage[0] = 0x01;  // size 0 is no size
    EXPECT_EQ(CheckApertures(usage, rows).needed, 0);
}

// A need at size s also becomes an airgap need at s + 20, so the round pad at 100 sets 0x200 at
// 120.
TEST(AddAirgapBits, MovesTheLowBitsUpByTheDoubledAirgap) {
    UsageWords usage{};
    usage[250] = usage_bit::kTrace;
    usage[100] = usage_bit::kRoundPad;
    usage[30] = usage_bit::kSilk | usage_bit::kText;
    usage[40] = usage_bit::kOutline | 0x1F00;  // old airgap bits go first
    AddAirgapBits(usage, 20);
    EXPECT_EQ(usage[255], 0x100) << "capped at 255";
    EXPECT_EQ(usage[120], 0x200);
    EXPECT_EQ(usage[50], 0);
    EXPECT_EQ(usage[40], usage_bit::kOutline);
    EXPECT_EQ(usage[60], 0x1000);
    // With no airgap the stale 0x0100 is removed and no new bit is set.
    UsageWords none{};
    none[40] = 0x0110;
    AddAirgapBits(none, 0);
    EXPECT_EQ(none[40], 0x10);
}

// No range is applied here, so -2 comes back as it is; limits are up to the caller.
TEST(TypedNumbers, OnlyNumbersAreTaken) {
    EXPECT_EQ(TypedNumber(".05"), 0.05);
    EXPECT_EQ(TypedNumber("1.3"), 1.3);
    EXPECT_EQ(TypedNumber("0"), 0.0);
    EXPECT_EQ(TypedNumber("-2"), -2.0);
    for (const char* bad : {"", "abc", "1.2.3", ".", "5x", "1e3", " 5"})
        EXPECT_EQ(TypedNumber(bad), std::nullopt) << bad;
}

// At most eight characters, without extension, drive, path or blank. DOS device names are refused
// because they would address the device instead of a file.
TEST(TableNameCheck, BareDosNamesOnly) {
    for (const char* good : {"NEW", "A", "TABLE_01", "12345678"}) EXPECT_TRUE(TableNameCheck(good)) << good;
    for (const char* bad :
         {"", "123456789", "A.B", "C:X", "..\\X", "SUB\\X", "LPT1", "PRN", "CON", "NUL", "A B"})
        EXPECT_FALSE(TableNameCheck(bad)) << bad;
}

// The airgap functions take the doubled airgap, so 100 prints as .050 inch.
TEST(ApertureTexts, SizesAndAirgap) {
    EXPECT_EQ(ApertureSizeText(60), " .060/ 1.524");
    EXPECT_EQ(ApertureSizeText(255), " .255/ 6.477");
    EXPECT_EQ(ApertureSizeText(1), " .001/  .025");
    EXPECT_EQ(AirgapInchText(100), " .050\"");
    EXPECT_EQ(AirgapMillimetreText(100), "1.270mm");
    EXPECT_EQ(AirgapMillimetreText(20), " .254mm");
    EXPECT_EQ(AirgapInchText(0), " .000\"");
}

// A cell's zone is size + 300 * column: 555 is size 255 in column 1. The numbers between the
// columns belong to no cell.
TEST(EditorCells, OnlyThePagesCellsAreZones) {
    struct Case {
        int16_t zone;
        std::optional<std::pair<int, int>> cell;
    };
    const Case cases[] = {{0, std::nullopt},        {1, std::pair{1, 0}}, {255, std::pair{255, 0}},
                          {256, std::nullopt},      {300, std::nullopt},  {301, std::pair{1, 1}},
                          {555, std::pair{255, 1}}, {556, std::nullopt},  {601, std::pair{1, 2}},
                          {855, std::pair{255, 2}}, {856, std::nullopt},  {899, std::nullopt},
                          {-5, std::nullopt},       {1000, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(EditorCellOf(c.zone), c.cell) << c.zone;
}

// Zones 1001 and 1002 move by ten rows, 1003 and 1004 by one. Going back stops at 1, so 5 pages to
// 1, and a move that is not possible gives no new start.
TEST(EditorPaging, PagesAndScrolls) {
    struct Case {
        int16_t zone;
        int first;
        std::optional<int> start;
    };
    const Case cases[] = {
        {1001, 1, 11},  {1001, 246, 256},        {1001, 247, std::nullopt},
        {1002, 5, 1},   {1002, 1, std::nullopt}, {1002, 2, 1},
        {1002, 21, 11}, {1003, 246, 247},        {1003, 247, std::nullopt},
        {1004, 2, 1},   {1004, 1, std::nullopt}, {1005, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorPageAfter(c.zone, c.first), c.start) << c.zone << " " << c.first;
}

}  // namespace
}  // namespace aw
