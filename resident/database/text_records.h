#pragma once
// The line codec of the kernel's text files: one record a line, a keyword and fields separated by
// single blanks, numbers in decimal, texts in double quotes with \" \\ and \xHH escapes (so that any
// byte survives and every line stays printable). The reader is bounded: a line longer than
// kMaxLine, a bad number or a missing field is a FormatError that names the line.
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace aw::resident {

class FormatError : public std::runtime_error {
public:
    FormatError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// A count beyond the capacity: the file may be sound, the memory is too small.
class CapacityError : public FormatError {
public:
    using FormatError::FormatError;
};

class RecordWriter final {
public:
    RecordWriter& key(std::string_view keyword);
    RecordWriter& num(int64_t v);
    RecordWriter& text(std::string_view s);
    void end() { out_.push_back('\n'); }
    const std::string& str() const { return out_; }

private:
    void separate() {
        if (!out_.empty() && out_.back() != '\n') out_.push_back(' ');
    }
    std::string out_;
};

// Reads the input a block at a time and hands out one line at a time; fields are views into the
// line (or, for texts with escapes, into the decoded copy), valid until the next line is read.
class RecordReader final {
public:
    static constexpr std::size_t kMaxLine = 4096;

    explicit RecordReader(std::istream& in);

    // Reads the next line; false at the end of the input. A line longer than kMaxLine fails.
    bool readLine();
    // The next line as a record with this keyword and this number of fields after it.
    void expect(std::string_view keyword, std::size_t fields);
    // The next line exactly as given.
    void expectLine(std::string_view text);
    // Nothing may follow.
    void expectEnd();

    int line() const { return line_; }
    std::string_view raw() const { return raw_; }
    // Field i (1-based, after the keyword) as a number in [lo, hi].
    int16_t num(std::size_t i, int lo = -32768, int hi = 32767) const {
        return static_cast<int16_t>(integer(i, lo, hi));
    }
    // A number is "0" or an optional minus and digits without a leading zero.
    int64_t integer(std::size_t i, int64_t lo, int64_t hi) const {
        const Field& f = fields_.at(i);
        const int64_t value = f.numeric ? f.number : parsed(i);
        if (value < lo || value > hi) outOfRange(i, lo, hi);
        return value;
    }
    // Field i as a quoted text of at most maxLength bytes.
    std::string text(std::size_t i, std::size_t maxLength) const;
    [[noreturn]] void fail(const std::string& what) const { throw FormatError(line_, what); }
    [[noreturn]] void tooLarge(const std::string& what) const { throw CapacityError(line_, what); }

private:
    // Reads on into the block; false when nothing more came.
    bool refill();
    void split();
    // Field i as a number when splitting could not tell: a long one, or none (which fails).
    int64_t parsed(std::size_t i) const;
    [[noreturn]] void notANumber(std::size_t i) const;
    [[noreturn]] void outOfRange(std::size_t i, int64_t lo, int64_t hi) const;

    std::istream& in_;
    std::string block_;
    std::size_t next_ = 0;  // the unread input: block_[next_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    int line_ = 0;
    std::string_view raw_;
    struct Field {
        std::string_view value;
        bool quoted = false;
        bool numeric = false;  // a number of up to 18 digits, read into `number` while splitting
        int64_t number = 0;
    };
    std::vector<Field> fields_;
    std::string decoded_;  // the line's texts that carry escapes, unescaped
    struct Decoded {
        std::size_t field, from, length;
    };
    std::vector<Decoded> decodedFields_;
};

}  // namespace aw::resident
