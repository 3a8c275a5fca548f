/*
 * Checks how text typed at the editor's prompts becomes numbers, positions, mils and angles, and
 * which input is refused. The readers return a kind beside the value, so empty, invalid and
 * out-of-range input can be told apart, while the mil and angle conversions return an empty
 * optional on refusal. Tables of cases drive the two readers, and single expectations cover the
 * conversions.
 */
#include "editor/entry_line.h"

#include <gtest/gtest.h>

#include <string>

namespace aw {
namespace {

using Kind = EntryLine::Kind;

TEST(ReadEntryLine, TheTypedLinesOfEntries) {
    struct Case {
        const char* line;
        double factor;
        Kind kind;
        PointI position;
    };
    // The factor is mils per typed unit, so 25.4 at 39.37 gives 999.998, rounded to 1000. The
    // limit of 16000 is itself allowed but is tested before rounding: 16.0005 gives 16000.5 and is
    // refused. A leading slash leaves whatever follows it, and a second part without digits counts
    // as 0.
    const Case cases[] = {
        {"1.5,-0.25", 1000, Kind::Position, {1500, -250}},
        {"-1,2", 1000, Kind::Position, {-1000, 2000}},
        {".5,.5", 1000, Kind::Position, {500, 500}},
        {"25.4,-2.54", 39.37, Kind::Position, {1000, -100}},
        {"9,abc", 1000, Kind::Position, {9000, 0}},
        {"16,-16", 1000, Kind::Position, {16000, -16000}},
        {"", 1000, Kind::Empty, {}},
        {"/", 1000, Kind::Leave, {}},
        {"/1,2", 1000, Kind::Leave, {}},
        {",5", 1000, Kind::Invalid, {}},
        {"5,", 1000, Kind::Invalid, {}},
        {"5", 1000, Kind::Invalid, {}},
        {"+1,2", 1000, Kind::Invalid, {}},
        {" 1,2", 1000, Kind::Invalid, {}},
        {"a1,2", 1000, Kind::Invalid, {}},
        {"16.0005,0", 1000, Kind::OutOfRange, {}},
        {"0,-16.0005", 1000, Kind::OutOfRange, {}},
        {"20,0", 1000, Kind::OutOfRange, {}},
        {"406.5,0", 39.37, Kind::OutOfRange, {}},
        {"1E9,0", 1000, Kind::OutOfRange, {}},
        {"1D400,0", 1000, Kind::OutOfRange, {}},
        {"0,99999999999999999999", 1000, Kind::OutOfRange, {}},
    };
    for (const Case& c : cases) {
        const EntryLine r = ReadEntryLine(c.line, c.factor);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        // The position is compared for refused lines too, so it must stay at its default there.
        EXPECT_EQ(r.position, c.position) << c.line;
    }
}

TEST(ReadPromptNumber, NumbersAsTheCheckTakesThem) {
    using P = PromptNumber::Kind;
    struct Case {
        const char* typed;
        P kind;
        double value;
    };
    // Unlike the entry line, this reader takes a leading plus but no exponent. A lone minus counts
    // as 0, and the last number is too large for a double.
    const Case cases[] = {
        {"", P::Empty, 0},
        {"12", P::Value, 12},
        {"-0.5", P::Value, -0.5},
        {"+3", P::Value, 3},
        {".25", P::Value, 0.25},
        {"1.2.3", P::Invalid, 0},
        {"1e3", P::Invalid, 0},
        {"3a", P::Invalid, 0},
        {"--1", P::Invalid, 0},
        {"-", P::Value, 0},
        {"100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000",
         P::Invalid, 0},
    };
    for (const Case& c : cases) {
        const PromptNumber r = ReadPromptNumber(c.typed);
        EXPECT_EQ(r.kind, c.kind) << c.typed;
        EXPECT_EQ(r.value, c.value) << c.typed;
    }
}

TEST(TypedMils, CheckedAsRealsBeforeRounding) {
    EXPECT_EQ(TypedMils(1.5, 1000), 1500);
    EXPECT_EQ(TypedMils(-16, 1000), -16000);
    // 15999.6 is within the limit and rounds up to 16000, whereas 16000.4 below is refused
    // although it would round down to the same value.
    EXPECT_EQ(TypedMils(15.9996, 1000), 16000);
    EXPECT_EQ(TypedMils(16.0004, 1000), std::nullopt);
    EXPECT_EQ(TypedMils(16.0006, 1000), std::nullopt);
    EXPECT_EQ(TypedMils(66, 1000), std::nullopt);  // would wrap to a small word
    // The third argument replaces the default limit: 300 exceeds 255, while 6.4 mm gives 251.968
    // and rounds to 252.
    EXPECT_EQ(TypedMils(0.3, 1000, 255), std::nullopt);
    EXPECT_EQ(TypedMils(6.4, 39.37, 255), 252);
    // The product overflows to infinity and must be refused before any conversion to an integer.
    EXPECT_EQ(TypedMils(1e300, 1e300), std::nullopt);
    EXPECT_EQ(TypedAngle(-360), -360);
    EXPECT_EQ(TypedAngle(360.5), std::nullopt);
    EXPECT_EQ(TypedAngle(8192), std::nullopt);
}

}  // namespace
}  // namespace aw
