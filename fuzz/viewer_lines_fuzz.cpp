// Fuzzes the text viewer's line breaking: any bytes in, screen lines out. Every line holds 1 to 80
// characters and no line end, only a piece of exactly 80 continues on the next row, and the lines
// together give back every character of the input that is not a line end, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/text_viewer.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string kept;
    for (char c : bytes)
        if (c != '\r' && c != '\n') kept += c;
    std::string joined;
    for (const aw::ViewerLine& line : aw::ViewerLines(bytes)) {
        check(!line.text.empty() && line.text.size() <= aw::ViewerLineBreaker::kWidth);
        check(line.wrapped == (line.text.size() == aw::ViewerLineBreaker::kWidth));
        check(line.text.find_first_of("\r\n") == std::string::npos);
        joined += line.text;
    }
    check(joined == kept);
    return 0;
}
