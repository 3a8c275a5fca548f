/*
 * Checks the text that numbers get with a fixed count of decimals, one value, count and expected
 * text at a time. A table runs through one parameterised test with the default width, and a
 * separate test passes 7 as the width. Rounding, the missing zero before the point and the cutting
 * of long integer parts are all pinned by exact text.
 */
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace aw {
namespace {

struct FormatCase {
    float value;
    int decimals;
    const char* text;
};

// Found by GoogleTest through its name and namespace; a failing parameter is then printed as value
// and decimals instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " with " << c.decimals; }

class FixedDecimalFormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FixedDecimalFormatterTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(FixedDecimalFormatter(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedDecimalFormatterTest,
                         ::testing::Values(FormatCase{12.3456f, 3, "12.346"}, FormatCase{-12.3454f, 3, "-12.345"},
                                           FormatCase{0.0004f, 3, ".000"}, FormatCase{0.0005f, 3, ".001"},
                                           FormatCase{1234.5f, 3, "1234.500"},
                                           FormatCase{12345.5f, 3, "2345.500"},
                                           FormatCase{-1234.5f, 3, "1234.500"}, FormatCase{0.25f, 3, ".250"},
                                           FormatCase{-0.25f, 3, "-.250"}, FormatCase{0.0f, 3, ".000"},
                                           FormatCase{5.0f, 0, "5."}, FormatCase{-999.4f, 1, "-999.4"},
                                           FormatCase{1.0f, 3, "1.000"}, FormatCase{0.05f, 2, ".05"},
                                           FormatCase{2.54f, 3, "2.540"}, FormatCase{16.0f, 3, "16.000"},
                                           FormatCase{1e7f, 2, "0000.00"}, FormatCase{-0.0001f, 3, "-.000"}));

// The sign takes one of the seven places: -123456 fills them exactly, and one digit more pushes
// the minus out.
TEST(FixedDecimalFormatter, TheBlockProgramKeepsSevenIntegerCharacters) {
    EXPECT_EQ(FixedDecimalFormatter(123456.5f, 1, 7), "123456.5");
    EXPECT_EQ(FixedDecimalFormatter(-12345.25f, 2, 7), "-12345.25");
    EXPECT_EQ(FixedDecimalFormatter(-123456.0f, 0, 7), "-123456.");
    EXPECT_EQ(FixedDecimalFormatter(-1234567.0f, 0, 7), "1234568.");
}

}  // namespace
}  // namespace aw
