/*
 * Splits lines into comma or blank separated fields and turns numeric fields into 16-bit integers.
 * A line source hands over one line at a time; skipToField fetches lines until one holds a
 * character that is not blank, the field methods cut their text from it, and endField steps over
 * the comma. The flag for a comma just passed outlives the line, which is how an empty last field
 * is told from the end of the input.
 */
#include "setup/field_reader.h"

#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace aw {

// The returned reader owns a copy of the text and its own position, so the caller's text may go
// away.
FieldReader FieldReader::overText(std::string_view text) {
    std::string copy(text);
    std::size_t position = 0;
    return FieldReader([copy = std::move(copy), position]() mutable -> std::optional<std::string> {
        if (position >= copy.size()) return std::nullopt;
        std::size_t end = copy.find_first_of("\r\n", position);
        if (end == std::string::npos) end = copy.size();
        if (end - position > SequentialInput::kMaxLine) throw RunError(kDeviceIoError, "Line too long");
        std::string line = copy.substr(position, end - position);
        position = end;
        if (position < copy.size()) {
            // CR LF counts as one line end. "A\r\n\nB" gives A, an empty line and B, while a line
            // end at the very end of the text gives no further line.
            bool carriageReturn = copy[position++] == '\r';
            if (carriageReturn && position < copy.size() && copy[position] == '\n') ++position;
        }
        return line;
    });
}

FieldReader FieldReader::overFile(SequentialInput& file) {
    return FieldReader([&file]() -> std::optional<std::string> {
        if (file.eof()) return std::nullopt;
        return file.lineInput();
    });
}

bool FieldReader::skipToField() {
    for (;;) {
        if (haveLine_) {
            while (position_ < line_.size() && line_[position_] == ' ') ++position_;
            if (position_ < line_.size()) return true;
        }
        std::optional<std::string> next = lines_();
        if (!next) return false;
        line_ = std::move(*next);
        position_ = 0;
        haveLine_ = true;
        ++lineNumber_;
    }
}

// Expects the position on a comma or at the line end; anywhere else the rest of the line is
// dropped.
void FieldReader::endField() {
    afterComma_ = position_ < line_.size() && line_[position_] == ',';
    if (afterComma_)
        ++position_;
    else
        position_ = line_.size();
}

std::optional<std::string> FieldReader::textField(bool quotes) {
    if (!skipToField()) {
        // For the input "X," the first call gives X, the second an empty field and the third
        // nothing, because the flag is cleared here.
        if (!afterComma_) return std::nullopt;
        afterComma_ = false;
        return std::string();
    }
    std::string field;
    if (quotes && line_[position_] == '"') {
        std::size_t close = line_.find('"', position_ + 1);
        std::size_t end = close == std::string::npos ? line_.size() : close;
        field = line_.substr(position_ + 1, end - position_ - 1);
        position_ = close == std::string::npos ? line_.size() : close + 1;
        // With "A,B" in quotes followed by x,C the field is A,B, the x is dropped and C comes
        // next. Without a closing quote the field is the rest of the line.
        std::size_t comma = line_.find(',', position_);
        position_ = comma == std::string::npos ? line_.size() : comma;
    } else {
        std::size_t comma = line_.find(',', position_);
        std::size_t end = comma == std::string::npos ? line_.size() : comma;
        field = line_.substr(position_, end - position_);
        position_ = end;
    }
    endField();
    return field;
}

std::optional<std::string> FieldReader::numberField() {
    if (!skipToField()) return std::nullopt;
    std::size_t end = line_.find_first_of(" ,", position_);
    if (end == std::string::npos) end = line_.size();
    std::string field = line_.substr(position_, end - position_);
    position_ = end;
    while (position_ < line_.size() && line_[position_] == ' ') ++position_;
    // For "12 34" the position already stands on 34. endField would throw that away with the rest
    // of the line, so it is not called.
    if (position_ < line_.size() && line_[position_] != ',') {
        // A blank ended the number and another field follows on the same line.
        afterComma_ = false;
        return field;
    }
    endField();
    return field;
}

std::optional<int16_t> parseInteger16(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested at each digit, so a long run of digits cannot overflow the sum. 32768 itself
        // passes because -32768 fits; without the minus sign it is refused after the loop.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<int16_t>(value);
}

// Meant for a field that parseInteger16 has refused: "40000" is all digits and so too large, "4x"
// or an empty field is no number. It does not test the size itself.
int integerFieldError(const std::optional<std::string>& field) {
    if (!field) return kInputPastEnd;
    std::string_view text = *field;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? kOverflow : kTypeMismatch;
}

}  // namespace aw
