/*
 * Pins down how numbers become BASIC text and how such text is read back. Two tables drive the
 * writing of singles and the parsing of text, while separate tests cover integers, overflow to
 * infinity and the round trip. The round trip joins both halves: text with its leading sign place
 * must be readable by the parser and give the same single.
 */
#include "platform/basic_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace aw {
namespace {

struct SingleCase {
    float value;
    const char* text;
};

class BasicSingleText : public testing::TestWithParam<SingleCase> {};

TEST_P(BasicSingleText, WritesAsStr) {
    EXPECT_EQ(basicSingleText(GetParam().value), GetParam().text);
}

// Seven significant digits are kept, so 1/3 gives .3333333, 2/3 rounds up to .6666667 and the
// eight digits of 12345678 become 1.234568E+07. The zero before the point is dropped, negative
// zero loses its sign, and infinity is written as the largest single.
INSTANTIATE_TEST_SUITE_P(
    Table, BasicSingleText,
    testing::Values(SingleCase{0.0f, " 0"}, SingleCase{-0.0f, " 0"}, SingleCase{5.0f, " 5"},
                    SingleCase{-5.0f, "-5"}, SingleCase{0.25f, " .25"}, SingleCase{-0.25f, "-.25"},
                    SingleCase{0.1f, " .1"}, SingleCase{1.5f, " 1.5"}, SingleCase{100.0f, " 100"},
                    SingleCase{123.456f, " 123.456"}, SingleCase{-1234.5f, "-1234.5"},
                    SingleCase{1.0f / 3.0f, " .3333333"}, SingleCase{2.0f / 3.0f, " .6666667"},
                    SingleCase{3.14159265f, " 3.141593"},
                    // the edges of the fixed form: 0.01 <= |v| < 1E7
                    SingleCase{9999999.0f, " 9999999"}, SingleCase{1234567.0f, " 1234567"},
                    SingleCase{1e7f, " 1E+07"}, SingleCase{12345678.0f, " 1.234568E+07"},
                    SingleCase{-12345678.0f, "-1.234568E+07"}, SingleCase{0.01f, " .01"},
                    SingleCase{0.0123f, " .0123"}, SingleCase{0.012345678f, " .01234568"},
                    SingleCase{0.001f, " 1E-03"}, SingleCase{0.0012345f, " 1.2345E-03"},
                    SingleCase{1e-8f, " 1E-08"}, SingleCase{-1e-8f, "-1E-08"}, SingleCase{1e38f, " 1E+38"},
                    SingleCase{std::numeric_limits<float>::infinity(), " 3.402823E+38"}));

TEST(BasicIntegerText, SignPlaceIsBlankOrMinus) {
    EXPECT_EQ(basicIntegerText(0), " 0");
    EXPECT_EQ(basicIntegerText(5), " 5");
    EXPECT_EQ(basicIntegerText(-5), "-5");
    EXPECT_EQ(basicIntegerText(32767), " 32767");
    EXPECT_EQ(basicIntegerText(-32768), "-32768");
}

struct ParseCase {
    const char* text;
    bool isNumber;
    double value;
};

class ParseBasicNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseBasicNumber, ReadsAsVal) {
    // Starts at a value that no case expects, so a parser that leaves its output untouched on
    // failure is caught.
    double value = -99;
    EXPECT_EQ(parseBasicNumber(GetParam().text, value), GetParam().isNumber) << GetParam().text;
    EXPECT_DOUBLE_EQ(value, GetParam().value) << GetParam().text;
}

// The longest numeric start counts and the rest is ignored: 12abc gives 12, and 1E+ gives 1
// because an exponent without digits is dropped. D marks an exponent as E does. Values too small
// for a double still count as numbers and read as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseBasicNumber,
    testing::Values(
        ParseCase{"5", true, 5}, ParseCase{"  -2.5", true, -2.5}, ParseCase{"+3", true, 3},
        ParseCase{".5", true, 0.5}, ParseCase{"-.25", true, -0.25}, ParseCase{"5.", true, 5},
        ParseCase{"1E3", true, 1000}, ParseCase{"1d3", true, 1000}, ParseCase{"1.5e-2", true, 0.015},
        ParseCase{"2E+2", true, 200}, ParseCase{"12abc", true, 12}, ParseCase{"1E", true, 1},
        ParseCase{"1E+", true, 1}, ParseCase{"1e-999", true, 0},
        ParseCase{"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
                  true, 0},
        ParseCase{"abc", false, 0}, ParseCase{"", false, 0}, ParseCase{"   ", false, 0},
        ParseCase{"-", false, 0}, ParseCase{".", false, 0}, ParseCase{"E5", false, 0}));

TEST(ParseBasicNumberOverflow, HugeValueIsInfinite) {
    double value = 0;
    EXPECT_TRUE(parseBasicNumber("1e999", value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
    // The same overflow reached by digits alone: a 1 with 400 zeros is past the double range of
    // about 1.8E308.
    EXPECT_TRUE(parseBasicNumber("-1" + std::string(400, '0'), value));
    EXPECT_TRUE(std::isinf(value) && value < 0);
}

TEST(BasicNumberRoundTrip, TextReadsBackAsTheSameSingle) {
    for (float v : {0.0f, 5.0f, -0.25f, 1.0f / 3.0f, 12345678.0f, 1e-8f, 0.001f, 9999999.0f, -3.4e38f}) {
        double back = 0;
        ASSERT_TRUE(parseBasicNumber(basicSingleText(v), back)) << v;
        // 12345678 is written with seven digits and comes back as 12345680, two float steps away;
        // EXPECT_FLOAT_EQ allows four.
        EXPECT_FLOAT_EQ(static_cast<float>(back), v);
    }
}

}  // namespace
}  // namespace aw
