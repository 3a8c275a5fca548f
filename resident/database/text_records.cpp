#include "resident/database/text_records.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace aw::resident {

RecordWriter& RecordWriter::key(std::string_view keyword) {
    separate();
    out_.append(keyword);
    return *this;
}

RecordWriter& RecordWriter::num(int64_t v) {
    separate();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    return *this;
}

RecordWriter& RecordWriter::text(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    separate();
    out_.push_back('"');
    for (char ch : s) {
        auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out_.push_back('\\');
            out_.push_back(ch);
        } else if (u < 0x20 || u >= 0x7F) {
            out_.append("\\x");
            out_.push_back(kHex[u >> 4]);
            out_.push_back(kHex[u & 15]);
        } else {
            out_.push_back(ch);
        }
    }
    out_.push_back('"');
    return *this;
}

namespace {
// A block holds a whole line and room to read on, so that a line never comes in pieces.
constexpr std::size_t kBlock = 1 << 16;
static_assert(kBlock > 2 * (RecordReader::kMaxLine + 1));
}  // namespace

// One place more than a block, for the blank after the last line.
RecordReader::RecordReader(std::istream& in) : in_(in), block_(kBlock + 1, '\0') {}

bool RecordReader::refill() {
    std::streambuf* buf = in_.rdbuf();
    if (atEnd_ || !buf) return false;
    // Short of room for the rest of a line, the unread part moves to the front.
    if (kBlock - end_ <= kMaxLine) {
        std::memmove(block_.data(), block_.data() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
    }
    const auto got = buf->sgetn(block_.data() + end_, static_cast<std::streamsize>(kBlock - end_));
    if (got <= 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
}

bool RecordReader::readLine() {
    raw_ = {};
    for (;;) {
        const std::size_t unread = end_ - next_;
        // A line is at most kMaxLine characters before its end of line.
        const auto* eol = static_cast<const char*>(
            std::memchr(block_.data() + next_, '\n', std::min(unread, kMaxLine + 1)));
        if (!eol && unread > kMaxLine) {
            ++line_;
            fail("line too long");
        }
        if (!eol && refill()) continue;
        if (unread == 0) return false;
        // Without an end of line, the rest of the input is the last line.
        const std::size_t length = eol ? static_cast<std::size_t>(eol - (block_.data() + next_)) : unread;
        raw_ = std::string_view(block_).substr(next_, length);
        next_ += eol ? length + 1 : length;
        ++line_;
        if (!raw_.empty() && raw_.back() == '\r') raw_.remove_suffix(1);
        // A blank after the line (on its end of line, read already) ends every scan of split.
        block_[static_cast<std::size_t>(raw_.data() - block_.data()) + raw_.size()] = ' ';
        return true;
    }
}

void RecordReader::expectLine(std::string_view text) {
    if (!readLine()) throw FormatError(line_ + 1, "file ends early: expected \"" + std::string(text) + "\"");
    if (raw_ != text) fail("expected \"" + std::string(text) + "\"");
}

void RecordReader::expect(std::string_view keyword, std::size_t fields) {
    if (!readLine()) throw FormatError(line_ + 1, "file ends early: expected " + std::string(keyword));
    split();
    if (fields_.empty() || fields_[0].quoted || fields_[0].value != keyword)
        fail("expected " + std::string(keyword));
    if (fields_.size() != fields + 1)
        fail(std::string(keyword) + " takes " + std::to_string(fields) + " fields, not " +
             std::to_string(fields_.size() - 1));
}

void RecordReader::expectEnd() {
    if (readLine()) fail("text after the end of the file");
}

void RecordReader::split() {
    fields_.clear();
    decoded_.clear();
    // Texts with escapes are decoded one after another; their views are taken once the line is done,
    // when decoded_ no longer moves.
    decodedFields_.clear();
    // The line is followed by a blank (see readLine): a scan for a field's end stops there too.
    const char* p = raw_.data();
    const char* const end = p + raw_.size();
    for (;;) {
        if (*p == ' ') fail("empty field");
        if (*p != '"') {
            // Most fields are short numbers: they are read on the way.
            const char* start = p;
            const bool minus = *p == '-';
            if (minus) ++p;
            const char* digits = p;
            uint64_t n = 0;
            for (; static_cast<unsigned>(*p - '0') < 10u; ++p) n = n * 10 + static_cast<unsigned>(*p - '0');
            const auto count = p - digits;
            bool numeric = count > 0 && count <= 18 && (*digits != '0' || (count == 1 && !minus));
            for (; *p != ' '; ++p) {
                if (*p == '"') fail("stray quote");
                numeric = false;
            }
            // Up to 18 digits fit; a longer number is read when asked for.
            const int64_t number = numeric ? static_cast<int64_t>(n) : 0;
            fields_.push_back({std::string_view(start, static_cast<std::size_t>(p - start)), false, numeric,
                               minus ? -number : number});
        } else {
            const char* start = ++p;
            while (p != end && *p != '"' && *p != '\\') ++p;
            if (p == end) fail("unterminated text");
            if (*p == '"') {
                fields_.push_back(
                    {std::string_view(start, static_cast<std::size_t>(p - start)), true, false, 0});
                ++p;
            } else {
                const std::size_t from = decoded_.size();
                decoded_.append(start, p);
                for (;;) {
                    if (p == end) fail("unterminated text");
                    const char ch = *p++;
                    if (ch == '"') break;
                    if (ch != '\\') {
                        decoded_.push_back(ch);
                        continue;
                    }
                    if (p == end) fail("unterminated text");
                    const char esc = *p++;
                    if (esc == '"' || esc == '\\') {
                        decoded_.push_back(esc);
                    } else if (esc == 'x' && end - p >= 2) {
                        unsigned v = 0;
                        auto r = std::from_chars(p, p + 2, v, 16);
                        if (r.ec != std::errc() || r.ptr != p + 2) fail("bad escape in text");
                        decoded_.push_back(static_cast<char>(v));
                        p += 2;
                    } else {
                        fail("bad escape in text");
                    }
                }
                decodedFields_.push_back({fields_.size(), from, decoded_.size() - from});
                fields_.push_back({{}, true, false, 0});
            }
            if (*p != ' ') fail("text not followed by a blank");
        }
        if (p == end) break;
        ++p;  // the blank
    }
    for (const Decoded& d : decodedFields_)
        fields_[d.field].value = std::string_view(decoded_).substr(d.from, d.length);
}

int64_t RecordReader::parsed(std::size_t i) const {
    const Field& f = fields_.at(i);
    const std::string_view v = f.value;
    int64_t value = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
    if (f.quoted || r.ec != std::errc() || r.ptr != v.data() + v.size() || (v.size() > 1 && v[0] == '0') ||
        v.starts_with("-0"))
        notANumber(i);
    return value;
}

void RecordReader::notANumber(std::size_t i) const {
    const Field& f = fields_.at(i);
    if (f.quoted) fail("field " + std::to_string(i) + " is not a number");
    fail("field " + std::to_string(i) + " is not a number: " + std::string(f.value.substr(0, 20)));
}

void RecordReader::outOfRange(std::size_t i, int64_t lo, int64_t hi) const {
    fail("field " + std::to_string(i) + " out of range: " + std::string(fields_.at(i).value) + " (" +
         std::to_string(lo) + ".." + std::to_string(hi) + ")");
}

std::string RecordReader::text(std::size_t i, std::size_t maxLength) const {
    const Field& f = fields_.at(i);
    if (!f.quoted) fail("field " + std::to_string(i) + " is not a text");
    if (f.value.size() > maxLength) fail("text longer than " + std::to_string(maxLength) + " characters");
    return std::string(f.value);
}

}  // namespace aw::resident
