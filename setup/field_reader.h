#pragma once
// Fields of the suite's parameter files, read the way INPUT # reads them: blanks and line ends before
// a field are passed over, a text field ends at a comma or the line end, a numeric field at a blank,
// a comma or the line end (the blanks after it and the comma go with it). The lines come from a file
// or from a text, so that the readers can be tried on any bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace aw {

class SequentialInput;

// The run-time error of a field that holds no number where a number is wanted.
inline constexpr int kTypeMismatch = 13;

class FieldReader final {
public:
    // The next line without its line end; nothing when the input is used up. A line longer than
    // SequentialInput::kMaxLine is a device I/O error (RunError 57), from a file and from a text alike.
    using LineSource = std::function<std::optional<std::string>()>;

    explicit FieldReader(LineSource lines) : lines_(std::move(lines)) {}
    // Lines end at CR LF, LF or CR.
    static FieldReader overText(std::string_view text);
    // Reads on from the file's current position; the file must outlive the reader.
    static FieldReader overFile(SequentialInput& file);

    // A text field; nothing when the input is used up. A field right after a comma at the very end of
    // the input is empty rather than missing, so that an empty last field reads back as written.
    // With `quotes`, a field that opens with a double quote runs to the closing one and what follows it
    // up to the comma is dropped.
    std::optional<std::string> textField(bool quotes = false);
    // The characters of a numeric field; nothing when the input is used up.
    std::optional<std::string> numberField();

    // The line the last field came from, counted from 1.
    int lineNumber() const { return lineNumber_; }

private:
    // Moves to the first character of the next field; false at the end of the input.
    bool skipToField();
    void endField();

    LineSource lines_;
    std::string line_;
    std::size_t position_ = 0;
    bool haveLine_ = false;
    bool afterComma_ = false;
    int lineNumber_ = 0;
};

// A whole field as a 16-bit integer: an optional sign and decimal digits, nothing else. Nothing for a
// field that is no integer or does not fit.
std::optional<int16_t> parseInteger16(std::string_view text);

// Why a field could not be read as an integer: 62 no field left, 13 not a number, 6 too large.
int integerFieldError(const std::optional<std::string>& field);

}  // namespace aw
