// The line codec of the kernel's text files reads exactly what it always accepted: line ends, the
// line length limit, numbers and quoted texts, whatever pieces the input arrives in.
#include "resident/database/text_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace aw {

using namespace aw::resident;
namespace {

// An input that hands out at most a few bytes at a time, as a pipe may.
class Trickle final : public std::streambuf {
public:
    // Both the block reads and the single-character reads go on from at_, so a reader may mix them
    // without losing or repeating a byte. No get area is ever set, so each read comes to the
    // overrides below.
    Trickle(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

protected:
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        // at_ never passes the size, so the subtraction can't wrap. At the end take is 0, which
        // tells the caller that no input is left.
        const std::size_t take = std::min({static_cast<std::size_t>(n), piece_, text_.size() - at_});
        std::copy_n(text_.data() + at_, take, s);
        at_ += take;
        return static_cast<std::streamsize>(take);
    }
    int_type underflow() override {
        // to_int_type turns the byte 0xff into 255; a plain char could give -1, the value of eof,
        // and end the input at the last byte of the EveryByteKept case.
        return at_ < text_.size() ? traits_type::to_int_type(text_[at_]) : traits_type::eof();
    }
    int_type uflow() override {
        // The inherited uflow would advance a pointer in the get area, which doesn't exist here,
        // so this one must step at_ itself.
        return at_ < text_.size() ? traits_type::to_int_type(text_[at_++]) : traits_type::eof();
    }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// The lines of the input, or the line and message of the failure.
struct Lines {
    std::vector<std::string> lines;
    // 0 means no failure, since the reader counts lines from 1.
    int failedAt = 0;
    std::string message;
};

// Lines read before an exception stay in the result, so a case can check both what came through
// and where the reading stopped. Only a FormatError is caught; another exception fails the test.
Lines readAll(std::istream& in) {
    Lines out;
    RecordReader r(in);
    try {
        while (r.readLine()) out.lines.emplace_back(r.raw());
    } catch (const FormatError& e) {
        out.failedAt = e.line();
        out.message = e.what();
    }
    return out;
}

// The parentheses pick the constructor taking a count and a character; braces would ask for a list
// of characters.
const std::string kLongest(RecordReader::kMaxLine, 'x');

struct LineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;  // read before the end or the failure
    int failedAt = 0;
};

// Failure output shows the name instead of the input, which may be a line of kMaxLine characters
// or hold unprintable bytes.
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.name;
}

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, ReadAsBefore) {
    const LineCase& c = GetParam();
    // Pieces of 1 split each \r\n between two block reads. Pieces of 3 cut "A\nB\n" before its
    // last line end, so the B is complete only once the next piece is in.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
        // A new buffer for each piece size, because at_ can't be rewound. The stream only points
        // to the buffer, so the buffer has to be declared first and outlive it.
        Trickle buf(c.input, piece);
        std::istream in(&buf);
        const Lines got = readAll(in);
        EXPECT_EQ(got.lines, c.lines) << "in pieces of " << piece;
        EXPECT_EQ(got.failedAt, c.failedAt) << got.message;
        if (c.failedAt) {
            EXPECT_EQ(got.message, "line " + std::to_string(c.failedAt) + ": line too long");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"OneEndOfLine", "\n", {""}},
        LineCase{"TwoLines", "A\nB\n", {"A", "B"}}, LineCase{"LastLineWithoutEndOfLine", "A\nB", {"A", "B"}},
        LineCase{"CarriageReturns", "A\r\nB\r\n", {"A", "B"}},
        LineCase{"OnlyOneCarriageReturnGoes", "A\r\r\n", {"A\r"}},
        LineCase{"CarriageReturnInside", "A\rB\n", {"A\rB"}},
        LineCase{"CarriageReturnAtTheEnd", "C\r", {"C"}},
        LineCase{"EveryByteKept", std::string("A\0\x7f\xff", 4) + "\n", {std::string("A\0\x7f\xff", 4)}},
        LineCase{"LongestLine", kLongest + "\nB\n", {kLongest, "B"}},
        LineCase{"LongestLastLine", "A\n" + kLongest, {"A", kLongest}},
        LineCase{"OneCharacterTooLong", "A\n" + kLongest + "x\nB\n", {"A"}, 2},
        LineCase{"TooLongAtTheEnd", kLongest + "x", {}, 1},
        // The limit counts a carriage return, as it always did.
        LineCase{"CarriageReturnBeyondTheLimit", kLongest + "\r\n", {}, 1}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

// Lines of every length up to the limit across many blocks of input, read whole whatever pieces the
// input comes in.
TEST(RecordReader, LinesAcrossBlocksComeWhole) {
    std::vector<std::string> lines;
    std::string text;
    for (std::size_t i = 0; text.size() < (1u << 19); ++i) {
        // The first line is empty, the second has 977 characters modulo kMaxLine + 1. As 977 is
        // prime, the lengths repeat only after kMaxLine + 1 lines unless that number is a multiple
        // of 977.
        const std::size_t length = (i * 977) % (RecordReader::kMaxLine + 1);
        std::string line(length, static_cast<char>('a' + i % 26));
        // Digit and fill letter together repeat only after 130 lines, so a lost or doubled line
        // shows even between lines of equal length. An empty line has no first character to set.
        if (length > 0) line[0] = static_cast<char>('0' + i % 10);
        lines.push_back(line);
        // The carriage return counts towards the limit, so a line of kMaxLine characters must not
        // fall on an i divisible by 5. Keep this in mind when changing 977 or the limit.
        text += line + (i % 5 == 0 ? "\r\n" : "\n");
    }
    // 4097 is one more than 4096, so the ends of full pieces drift by a byte each time against
    // multiples of 4096.
    for (std::size_t piece : {std::size_t{7}, std::size_t{4097}, std::size_t{1} << 20}) {
        Trickle buf(text, piece);
        std::istream in(&buf);
        const Lines got = readAll(in);
        EXPECT_EQ(got.failedAt, 0) << got.message;
        // The sizes have to agree before the loop below indexes both vectors.
        ASSERT_EQ(got.lines.size(), lines.size()) << "in pieces of " << piece;
        for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(got.lines[i], lines[i]) << "line " << i + 1;
    }
}

// ---- numbers ----

struct NumberCase {
    const char* field;
    int64_t lo, hi;
    // A plain 0 in a row is an accepted value of 0; only {} means refused.
    std::optional<int64_t> value;  // none: refused with this message
    const char* message = "";
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
    return os << c.field;
}

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AcceptedOrRefusedAsBefore) {
    const NumberCase& c = GetParam();
    std::istringstream in(std::string("MARK75\nK ") + c.field + "\n");
    RecordReader r(in);
    r.expectLine("MARK75");
    r.expect("K", 1);
    if (c.value) {
        // An exception here is not caught by the test body, so a wrongly refused number fails the
        // test.
        EXPECT_EQ(r.integer(1, c.lo, c.hi), *c.value);
        return;
    }
    try {
        r.integer(1, c.lo, c.hi);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(std::string(e.what()), std::string("line 2: ") + c.message);
    }
}

// No int64_t lies outside these bounds, so rows using them test the form alone.
// 9223372036854775808 is one above kMax and is refused as not a number, not as out of range.
constexpr int64_t kMin = INT64_MIN, kMax = INT64_MAX;

// Both bounds are inclusive: 16000 passes, 16001 fails. A message quotes at most 20 characters of
// the field, just enough for "-9223372036854775808"; the row with 24 digits is cut there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numbers,
    ::testing::Values(
        NumberCase{"0", -16000, 16000, 0}, NumberCase{"-1", -16000, 16000, -1},
        NumberCase{"16000", -16000, 16000, 16000}, NumberCase{"-16000", -16000, 16000, -16000},
        NumberCase{"16001", -16000, 16000, {}, "field 1 out of range: 16001 (-16000..16000)"},
        NumberCase{"-16001", -16000, 16000, {}, "field 1 out of range: -16001 (-16000..16000)"},
        NumberCase{"32767", -32768, 32767, 32767}, NumberCase{"-32768", -32768, 32767, -32768},
        NumberCase{"+1", kMin, kMax, {}, "field 1 is not a number: +1"},
        NumberCase{"01", kMin, kMax, {}, "field 1 is not a number: 01"},
        NumberCase{"00", kMin, kMax, {}, "field 1 is not a number: 00"},
        NumberCase{"-0", kMin, kMax, {}, "field 1 is not a number: -0"},
        NumberCase{"-01", kMin, kMax, {}, "field 1 is not a number: -01"},
        NumberCase{"-", kMin, kMax, {}, "field 1 is not a number: -"},
        NumberCase{"1x", kMin, kMax, {}, "field 1 is not a number: 1x"},
        NumberCase{"0x10", kMin, kMax, {}, "field 1 is not a number: 0x10"},
        NumberCase{"1.0", kMin, kMax, {}, "field 1 is not a number: 1.0"},
        NumberCase{"1234567", kMin, kMax, 1234567}, NumberCase{"-7654321", kMin, kMax, -7654321},
        NumberCase{"12345678", kMin, kMax, 12345678},
        NumberCase{"999999999999999999", kMin, kMax, 999999999999999999},
        NumberCase{"9223372036854775807", kMin, kMax, kMax},
        NumberCase{"-9223372036854775808", kMin, kMax, kMin},
        NumberCase{"9223372036854775808", kMin, kMax, {}, "field 1 is not a number: 9223372036854775808"},
        NumberCase{
            "123456789012345678901234", kMin, kMax, {}, "field 1 is not a number: 12345678901234567890"},
        NumberCase{"\"1\"", kMin, kMax, {}, "field 1 is not a number"}));

// Numbers of every length side by side, each ended by a blank or the end of the line.
TEST(RecordReader, NumbersOfEveryLengthInOneLine) {
    // No line end follows, so the last 7 is ended by the end of the input.
    std::istringstream in("K 1 -22 333 -4444 55555 666666 -7777777 88888888 0 -9 1000000000 7");
    RecordReader r(in);
    r.expect("K", 12);
    const int64_t expected[] = {1, -22, 333, -4444, 55555, 666666, -7777777, 88888888, 0, -9, 1000000000, 7};
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(r.integer(i + 1, kMin, kMax), expected[i]) << i + 1;
}

// ---- fields and texts ----

struct FieldCase {
    const char* line;
    // A failing row still needs the right number of texts, because their count goes to expect;
    // otherwise the count message could hide the one under test. Their content isn't compared once
    // the exception is thrown.
    std::vector<std::string> texts;  // fields 1.. as texts when the line splits
    const char* message = "";        // else the failure
};

std::ostream& operator<<(std::ostream& os, const FieldCase& c) {
    return os << c.line;
}

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, SplitAndUnescapedAsBefore) {
    const FieldCase& c = GetParam();
    std::istringstream in(std::string(c.line) + "\n");
    RecordReader r(in);
    try {
        r.expect("K", c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(r.text(i + 1, 255), c.texts[i]) << i + 1;
        // Reached only when nothing was thrown, so a row that names a message fails here if its
        // line is accepted.
        EXPECT_STREQ(c.message, "");
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("line 1: ") + c.message);
    }
}

// The doubled backslashes leave the escapes to the codec: \x41\x7e\x00. becomes four bytes, hence
// the explicit length. A blank at the end of a line opens one more, empty field. The last text has
// 3 * 80 + 16 = 256 characters, one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fields,
    ::testing::Values(
        FieldCase{"K \"a\\\"b\" \"\\\\\" \"\\x41\\x7e\\x00.\" \"\" \"x\"",
                  {"a\"b", "\\", std::string("A~\0.", 4), "", "x"}},
        FieldCase{"K \"plain\" \"\\x4A\\x4a\" \"two words\"", {"plain", "JJ", "two words"}},
        FieldCase{"K", {}}, FieldCase{"K \"abc", {"abc"}, "unterminated text"},
        FieldCase{"K \"abc\\", {"abc"}, "unterminated text"},
        FieldCase{"K \"a\\q\"", {"a"}, "bad escape in text"},
        FieldCase{"K \"\\x4\"", {""}, "bad escape in text"},
        FieldCase{"K \"\\x4", {""}, "bad escape in text"},
        FieldCase{"K \"\\xG1\"", {""}, "bad escape in text"},
        FieldCase{"K \"\\x+1\"", {""}, "bad escape in text"},
        FieldCase{"K \"a\"b", {"a"}, "text not followed by a blank"},
        FieldCase{"K a\"b", {"a"}, "stray quote"}, FieldCase{"K  \"a\"", {"a"}, "empty field"},
        FieldCase{"K \"a\" ", {"a"}, "empty field"}, FieldCase{"", {}, "empty field"},
        FieldCase{"\"K\" \"a\"", {"a"}, "expected K"},
        FieldCase{"K \"a\" \"b\"", {"a"}, "K takes 1 fields, not 2"},
        FieldCase{"K 12", {"12"}, "field 1 is not a text"},
        FieldCase{"K \"12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                  "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                  "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                  "1234567890123456\"",
                  {"x"},
                  "text longer than 255 characters"}));

}  // namespace
}  // namespace aw
