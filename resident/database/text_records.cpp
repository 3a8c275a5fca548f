#include "resident/database/text_records.h"

#include <charconv>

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

bool RecordReader::readLine() {
    raw_.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!buf) return false;
    int ch = buf->sbumpc();
    if (ch == std::char_traits<char>::eof()) return false;
    ++line_;
    while (ch != std::char_traits<char>::eof() && ch != '\n') {
        if (raw_.size() >= kMaxLine) fail("line too long");
        raw_.push_back(static_cast<char>(ch));
        ch = buf->sbumpc();
    }
    if (!raw_.empty() && raw_.back() == '\r') raw_.pop_back();
    return true;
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
    std::size_t i = 0;
    const std::string& s = raw_;
    while (i <= s.size()) {
        if (i == s.size() || s[i] == ' ') fail("empty field");
        Field f{{}, s[i] == '"'};
        if (f.quoted) {
            ++i;
            for (;;) {
                if (i >= s.size()) fail("unterminated text");
                char ch = s[i++];
                if (ch == '"') break;
                if (ch != '\\') {
                    f.value.push_back(ch);
                    continue;
                }
                if (i >= s.size()) fail("unterminated text");
                char esc = s[i++];
                if (esc == '"' || esc == '\\') {
                    f.value.push_back(esc);
                } else if (esc == 'x' && i + 2 <= s.size()) {
                    unsigned v = 0;
                    auto r = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
                    if (r.ec != std::errc() || r.ptr != s.data() + i + 2) fail("bad escape in text");
                    f.value.push_back(static_cast<char>(v));
                    i += 2;
                } else {
                    fail("bad escape in text");
                }
            }
            if (i < s.size() && s[i] != ' ') fail("text not followed by a blank");
        } else {
            std::size_t end = s.find(' ', i);
            if (end == std::string::npos) end = s.size();
            f.value = s.substr(i, end - i);
            if (f.value.find('"') != std::string::npos) fail("stray quote");
            i = end;
        }
        fields_.push_back(std::move(f));
        if (i == s.size()) break;
        ++i;  // the blank
    }
}

int64_t RecordReader::integer(std::size_t i, int64_t lo, int64_t hi) const {
    const Field& f = fields_.at(i);
    if (f.quoted) fail("field " + std::to_string(i) + " is not a number");
    const std::string& v = f.value;
    int64_t value = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), value);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || (v.size() > 1 && v[0] == '0') ||
        (v.size() > 2 && v[0] == '-' && v[1] == '0') || v == "-0")
        fail("field " + std::to_string(i) + " is not a number: " + v.substr(0, 20));
    if (value < lo || value > hi)
        fail("field " + std::to_string(i) + " out of range: " + v + " (" + std::to_string(lo) + ".." +
             std::to_string(hi) + ")");
    return value;
}

std::string RecordReader::text(std::size_t i, std::size_t maxLength) const {
    const Field& f = fields_.at(i);
    if (!f.quoted) fail("field " + std::to_string(i) + " is not a text");
    if (f.value.size() > maxLength) fail("text longer than " + std::to_string(maxLength) + " characters");
    return f.value;
}

}  // namespace aw::resident
