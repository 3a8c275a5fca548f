/*
 * Feeds Gerber text to a GerberBlockParser and compares the operations that come out, through a
 * table of short texts and through tests of cut, refused and very long input. parse moves the span
 * it is given past what it has read and returns how many operations it wrote, so callers loop
 * until the span is empty. Modal state, the block number and a half-read block stay in the parser
 * between calls. inputEnded drops the half-read block but keeps the modal state, while reset
 * clears that too. In the expected values code 0 is a select, 1 a draw, 2 a move, 3 a flash, 90
 * the M02 end, 91 the end of the input and 92 a block refused for too many digits.
 */
#include "artwork/gerber_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/artwork/artwork_test_support.h"

namespace aw {
namespace {

using testing_support::AsBytes;

// The cases below rely on the defaults: five digits at most, leading zeros omitted, and X100 read
// as 100 thousandths.
constexpr GerberFormat kDefault{};
// With trailing zeros omitted a run is filled up on the right to 2 + 3 digits, so X100 becomes
// 10000 and Y-25 becomes -25000.
constexpr GerberFormat kTrailing{2, 3, ZeroSuppression::Trailing, 1};

// All operations of `text`, read in pieces of `chunk` bytes (0: at once), up to and with "M02".
std::vector<GerberOperation> Parse(std::string_view text, const GerberFormat& format = kDefault,
                                   std::size_t chunk = 0) {
    // One parser serves the whole text, so a word cut at the edge of a piece is completed from the
    // next one.
    GerberBlockParser parser(format);
    std::vector<GerberOperation> ops;
    // Kept small on purpose of the loop below: when three operations fill it, parse returns early
    // and leaves the unread part in piece.
    GerberOperation out[3];
    std::span<const uint8_t> rest = AsBytes(text);
    while (!rest.empty()) {
        // The last piece is shorter when chunk does not divide the text, since first() must not
        // ask for more than is left.
        const std::size_t size = chunk == 0 ? rest.size() : std::min(chunk, rest.size());
        std::span<const uint8_t> piece = rest.first(size);
        while (!piece.empty()) {
            const std::size_t count = parser.parse(piece, out);
            ops.insert(ops.end(), out, out + count);
            // Testing only the last operation is enough because parse has to return right after
            // M02; were it to read on, a later operation would hide the end and the M02 cases
            // would fail. The count test keeps back() off an empty vector.
            if (count > 0 && ops.back().code == kGerberEnd) return ops;
        }
        rest = rest.subspan(size);
    }
    return ops;
}

// One row of the table: the text, the operations it must give in order, and a format that rows may
// leave out to get kDefault.
struct BlockCase {
    const char* name;
    const char* text;
    std::vector<GerberOperation> ops;
    GerberFormat format = kDefault;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlockCase; a failing row is then shown by its name.
void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class GerberBlocks : public ::testing::TestWithParam<BlockCase> {};

// The parser gives the same operations however the input is cut into pieces.
TEST_P(GerberBlocks, GiveTheirOperations) {
    const BlockCase& c = GetParam();
    // In pieces of 3, "X-100Y-50D02*" arrives as "X-1", "00Y", "-50", "D02" and "*", which parts a
    // number from its digits and a D word from the end of its block. 0 passes the text whole as
    // the reference.
    for (std::size_t chunk : {0u, 1u, 2u, 3u, 5u, 7u, 11u}) {
        EXPECT_EQ(Parse(c.text, c.format, chunk), c.ops) << "read in pieces of " << chunk;
    }
}

// {code, D-code, X, Y}
const BlockCase kBlockCases[] = {
    {"minus before digits is kept", "X-100Y-50D02*", {{2, 0, -100, -50}}},
    {"minus elsewhere is dropped", "X1-2Y-D02*X+5D02*", {{2, 0, 12, 0}, {2, 0, 5, 0}}},
    {"minus after the digits of Y is dropped", "X1Y1-2D02*", {{2, 0, 1, 12}}},
    {"minus before and after the digits of Y", "Y-3-4D02*", {{2, 0, 0, -34}}},
    {"lower case is dropped, the block skipped", "x100*", {}},
    {"select changes nothing else, bare coordinates then move",
     "D10*X100Y100*",
     {{0, 10, 0, 0}, {2, 10, 100, 100}}},
    {"select takes its coordinates", "X3Y4D11*", {{0, 11, 3, 4}}},
    {"after a flash bare coordinates move", "X1Y1D03*X2Y2*", {{3, 0, 1, 1}, {2, 0, 2, 2}}},
    {"after a draw bare coordinates draw", "X1Y1D01*X2Y2*", {{1, 0, 1, 1}, {1, 0, 2, 2}}},
    {"after a move bare coordinates move", "X1Y1D02*X2Y2*", {{2, 0, 1, 1}, {2, 0, 2, 2}}},
    {"coordinates are modal", "X5Y5D02*Y7D01*X9*", {{2, 0, 5, 5}, {1, 0, 5, 7}, {1, 0, 9, 7}}},
    {"D04 to D09 are kept as operations",
     "X5Y5D02*X7Y7D05*X9Y9*",
     {{2, 0, 5, 5}, {5, 0, 7, 7}, {5, 0, 9, 9}}},
    {"D0 and a bare D keep the operation",
     "X1Y1D03*X2Y2D0*X3Y3D*",
     {{3, 0, 1, 1}, {3, 0, 2, 2}, {3, 0, 3, 3}}},
    {"a D-code beyond 16 bits is ignored", "X1Y1D01*X2Y2D99999*", {{1, 0, 1, 1}, {1, 0, 2, 2}}},
    {"the largest D-code", "D32767*", {{0, 32767, 0, 0}}},
    {"a long D word of leading zeros", "X1Y1D02*D0000000000000000000001*", {{2, 0, 1, 1}, {1, 0, 1, 1}}},
    {"a long D word beyond any D-code", "X1Y1D02*D1000000000000000000000001*", {{2, 0, 1, 1}, {2, 0, 1, 1}}},
    {"M02 ends the file", "X1Y1D02*M02*X5Y5D01*", {{2, 0, 1, 1}, {90, 0, 1, 1}}},
    {"M02 between blanks and line ends", "X1Y1D02*\r\n M 0 2 \r\n*", {{2, 0, 1, 1}, {90, 0, 1, 1}}},
    {"M02 in a block with more is no end", "X0Y0D02M02*", {{2, 0, 0, 0}}},
    {"M00, G54 and empty blocks give nothing", "**G54*M00*G90*\r\n*", {}},
    {"a G04 comment gives nothing", "X5Y5D02*G04 X99 Y99 D01*X6Y6*", {{2, 0, 5, 5}, {2, 0, 6, 6}}},
    {"a comment in capitals", "G04 FLASH X1 Y2 D03*D10*", {{0, 10, 0, 0}}},
    {"a percent sign inside a comment", "G04 100%*X1Y1D02*", {{2, 0, 1, 1}}},
    {"parameter sections give nothing",
     "%FSLAX23Y23*%\r\n%MOIN*%\r\n%ADD10C,0.010*%\r\nD10*X100Y100D02*",
     {{0, 10, 0, 0}, {2, 10, 100, 100}}},
    {"a section with several blocks", "%AMBOX*21,1,X,Y,0,0,0*%X1Y2D02*", {{2, 0, 1, 2}}},
    {"blanks and line ends inside words", "X1 2\r\n3Y4D0\n2*", {{2, 0, 123, 4}}},
    {"a D word goes on after a blank", "X1D01 5*", {{0, 15, 1, 0}}},
    {"bytes above 127 are dropped inside a run",
     "X12\xFA\xFF"
     "9Y\x80"
     "1D02*",
     {{2, 0, 129, 1}}},
    {"only the first X counts", "X1X2Y3D02*", {{2, 0, 1, 3}}},
    {"an empty digit run is zero", "X5Y5D02*XD02*", {{2, 0, 5, 5}, {2, 0, 0, 5}}},
    {"punctuation ends a run", "X12:34Y5D02*", {{2, 0, 12, 5}}},
    {"leading zeros omitted", "X100D02*", {{2, 0, 100, 0}}},
    {"exactly n + m digits", "X12345Y00001D02*", {{2, 0, 12345, 1}}},
    {"one digit more is refused, a leading zero too: the coordinates stay",
     "X1Y1D02*X012345D01*X5D01*",
     {{2, 0, 1, 1}, {92, 0, 1, 1}, {1, 0, 5, 1}}},
    {"a long Y is refused", "X1Y1D02*X2Y1234567890123456789012345D01*", {{2, 0, 1, 1}, {92, 0, 1, 1}}},
    {"a long word that is not a coordinate is no refusal", "X1D02*G01234567*", {{2, 0, 1, 0}}},
    {"trailing zeros omitted", "X100D02*", {{2, 0, 10000, 0}}, kTrailing},
    {"trailing zeros omitted, exactly n + m digits", "X12345D02*", {{2, 0, 12345, 0}}, kTrailing},
    {"trailing zeros omitted, a long run is refused",
     "X1234567890123456789012D02*",
     {{92, 0, 0, 0}},
     kTrailing},
    {"trailing zeros omitted, negative", "Y-25D02*", {{2, 0, 0, -25000}}, kTrailing},
    {"format 2.4 gives tenths of a mil",
     "X12345Y5D02*",
     {{2, 0, 1234.5f, 0.5f}},
     {2, 4, ZeroSuppression::Leading, 1}},
    {"format 4.5", "X123456789D02*", {{2, 0, 1234567.89f, 0}}, {4, 5, ZeroSuppression::Leading, 1}},
    {"format 1.1", "X23D02*", {{2, 0, 2300, 0}}, {1, 1, ZeroSuppression::Leading, 1}},
    {"format 1.1 refuses three digits", "X123D02*", {{92, 0, 0, 0}}, {1, 1, ZeroSuppression::Leading, 1}},
    {"format 4.5 refuses ten digits",
     "Y1234567890D02*",
     {{92, 0, 0, 0}},
     {4, 5, ZeroSuppression::Trailing, 1}},
    {"scale", "X100Y-50D02*", {{2, 0, 250, -125}}, {2, 3, ZeroSuppression::Leading, 2.5f}},
};

// Coordinates come out in thousandths of the format's unit times its scale: 12345 in format 2.4 is
// 1.2345, hence 1234.5, and with scale 2.5 X100 gives 250. A refused block reports the coordinates
// reached before it, so after X1Y1 the six digits of X012345 give {92, 0, 1, 1}, and the next
// X5D01 draws to 5,1.
INSTANTIATE_TEST_SUITE_P(Table, GerberBlocks, ::testing::ValuesIn(kBlockCases));

// The end of the input drops the block under way and is not modal: a continuation goes on as before.
TEST(GerberBlockParser, InputEndedIsNotModal) {
    GerberBlockParser parser;
    GerberOperation out[4];
    std::span<const uint8_t> first = AsBytes("X1Y1D01*X7Y7");
    ASSERT_EQ(parser.parse(first, out), 1u);
    // The position reported is that of the last finished block, 1,1, and not the 7,7 still waiting
    // for its "*".
    EXPECT_EQ(parser.inputEnded(), (GerberOperation{91, 0, 1, 1}));
    std::span<const uint8_t> next = AsBytes("D01*X2Y2*");
    ASSERT_EQ(parser.parse(next, out), 2u);
    EXPECT_EQ(out[0], (GerberOperation{1, 0, 1, 1}));  // "D01" alone: the dropped X7Y7 is gone
    // The bare coordinates follow the D01 before them, so code 91 has not become the current
    // operation.
    EXPECT_EQ(out[1], (GerberOperation{1, 0, 2, 2}));
}

// Without the call to inputEnded, X4Y4D02* would be read as more of the open section or comment
// and give no operation.
TEST(GerberBlockParser, InputEndedInsideASectionOrCommentStartsTheNextInputClean) {
    for (const char* cut : {"%FSLAX23Y23", "G04 unfinished"}) {
        GerberBlockParser parser;
        GerberOperation out[2];
        std::span<const uint8_t> first = AsBytes(cut);
        EXPECT_EQ(parser.parse(first, out), 0u);
        parser.inputEnded();
        std::span<const uint8_t> next = AsBytes("X4Y4D02*");
        ASSERT_EQ(parser.parse(next, out), 1u) << cut;
        EXPECT_EQ(out[0], (GerberOperation{2, 0, 4, 4}));
    }
}

// A full output stops the parse after the block that filled it; the rest is read by the next call.
TEST(GerberBlockParser, StopsWhenTheOutputIsFull) {
    GerberBlockParser parser;
    GerberOperation out[1];
    std::span<const uint8_t> input = AsBytes("X1D02*X2D02*");
    ASSERT_EQ(parser.parse(input, out), 1u);
    // The span has moved by exactly the six bytes of "X1D02*", so the caller can pass it on
    // unchanged for the second operation.
    EXPECT_EQ(std::string(input.begin(), input.end()), "X2D02*");
    ASSERT_EQ(parser.parse(input, out), 1u);
    EXPECT_EQ(out[0].x, 2);
    EXPECT_TRUE(input.empty());
}

// The first input leaves a draw, D-code 11 and an X other than 0 behind. After reset a bare Y5 is
// a move with D-code 0 and X 0, so the operation, the D-code and both coordinates must have gone
// back to their start.
TEST(GerberBlockParser, ResetGivesTheStartState) {
    GerberBlockParser parser;
    GerberOperation out[2];
    std::span<const uint8_t> input = AsBytes("X1Y2D11*X3Y3D01*X9");
    parser.parse(input, out);
    parser.reset();
    std::span<const uint8_t> again = AsBytes("Y5*");
    ASSERT_EQ(parser.parse(again, out), 1u);
    EXPECT_EQ(out[0], (GerberOperation{2, 0, 0, 5}));
}

// The refused block by its number in the input (those of comments and parameter sections counted) and
// its word.
TEST(GerberBlockParser, ARefusedBlockIsNamedByItsNumberAndWord) {
    // Empty blocks count as well, and percent signs do not: in the fourth text the comment is
    // block 1, the two blocks of the section are 2 and 3, D10 is 4 and the refused one 5. Where X
    // and Y are both too long, the first is named.
    const struct {
        const char* text;
        uint64_t block;
        char word;
    } cases[] = {
        {"X123456D02*", 1, 'X'},          {"X1D02*\r\nY1D02*\r\nY123456D02*", 3, 'Y'},
        {"X123456Y123456D02*", 1, 'X'},   {"G04 a comment*%FSLAX23Y23*MOIN*%D10*X1Y1234567D03*", 5, 'Y'},
        {"**X1D02*X1234567D02*", 4, 'X'},
    };
    for (const auto& c : cases)
        for (std::size_t chunk : {0u, 1u, 3u}) {
            GerberBlockParser parser;
            GerberOperation out[4];
            std::span<const uint8_t> rest = AsBytes(c.text);
            GerberOperation last{};
            while (!rest.empty() && last.code != kGerberTooManyDigits) {
                std::span<const uint8_t> piece =
                    rest.first(chunk == 0 ? rest.size() : std::min(chunk, rest.size()));
                const std::size_t before = piece.size();
                const std::size_t count = parser.parse(piece, out);
                // piece is a copy of the front of rest, so what parse consumed is the amount by
                // which it shrank. Anything left unread goes into the next piece.
                rest = rest.subspan(before - piece.size());
                if (count > 0) last = out[count - 1];
            }
            EXPECT_EQ(last.code, kGerberTooManyDigits) << c.text;
            // The refused block is the last in each text, so no later block can have raised the
            // number by now.
            EXPECT_EQ(parser.block(), c.block) << c.text << " in pieces of " << chunk;
            EXPECT_EQ(parser.tooLongWord(), c.word) << c.text;
        }
}

// A million digits are counted, not kept: the parser holds no more than for five.
TEST(GerberBlockParser, AMillionDigitsAreRefusedAsTheyStream) {
    const std::string text = "X1Y1D02*\nX" + std::string(1000000, '7') + "Y2D01*X3D01*";
    // Pieces of 4096 bytes spread the run over more than 240 calls, so the digit count has to
    // survive from one call to the next.
    for (std::size_t chunk : {0u, 4096u}) {
        EXPECT_EQ(Parse(text, kDefault, chunk),
                  (std::vector<GerberOperation>{{2, 0, 1, 1}, {92, 0, 1, 1}, {1, 0, 3, 1}}));
        // The single digits are filled up to five, X1 to 10000 and X3 to 30000; the refused block
        // again leaves the position alone.
        EXPECT_EQ(Parse(text, kTrailing, chunk),
                  (std::vector<GerberOperation>{
                      {2, 0, 10000, 10000}, {92, 0, 10000, 10000}, {1, 0, 30000, 10000}}));
    }
}

// A new input numbers its blocks from 1 again.
TEST(GerberBlockParser, EachInputNumbersItsOwnBlocks) {
    GerberBlockParser parser;
    GerberOperation out[4];
    std::span<const uint8_t> first = AsBytes("X1D02*X2D02*");
    parser.parse(first, out);
    EXPECT_EQ(parser.block(), 2u);
    parser.inputEnded();
    // 0 stands for no block read yet in the new input.
    EXPECT_EQ(parser.block(), 0u);
    std::span<const uint8_t> next = AsBytes("X3D02*X1234567D02*");
    parser.parse(next, out);
    // Counting on from the first input would give 4 here. The refused block is counted like the
    // good one before it.
    EXPECT_EQ(parser.block(), 2u);
}

TEST(GerberBlockParser, RefusesFormatsOutsideTheRange) {
    // Each row breaks one limit: 1 to 4 digits before the point, 1 to 5 after it, and a scale that
    // is neither 0 nor above 10.
    const GerberFormat bad[] = {
        {0, 3, ZeroSuppression::Leading, 1}, {5, 3, ZeroSuppression::Leading, 1},
        {2, 0, ZeroSuppression::Leading, 1}, {2, 6, ZeroSuppression::Leading, 1},
        {2, 3, ZeroSuppression::Leading, 0}, {2, 3, ZeroSuppression::Leading, 10.5f}};
    for (const GerberFormat& format : bad) EXPECT_THROW(GerberBlockParser{format}, std::invalid_argument);
    // The upper limits themselves are allowed, and below the lower ones with a negative scale,
    // which is not refused for its sign.
    EXPECT_NO_THROW(GerberBlockParser({4, 5, ZeroSuppression::Trailing, 10}));
    EXPECT_NO_THROW(GerberBlockParser({1, 1, ZeroSuppression::Leading, -3}));
}

}  // namespace
}  // namespace aw
