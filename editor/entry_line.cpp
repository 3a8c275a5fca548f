/*
 * Turns typed text into checked numbers: a position, a prompt number, a length in mils or an
 * angle. Both readers parse through one helper, and both coordinates of a position pass the range
 * check before they become 16-bit words. No state is kept; the returned kind or an empty optional
 * tells the caller what was wrong.
 */
#include "editor/entry_line.h"

#include <cmath>
#include <string>

#include "platform/basic_number.h"
#include "shell/shell.h"

namespace aw {
namespace {

double valOf(std::string_view text) {
    double v = 0;
    parseBasicNumber(text, v);
    return v;
}

}  // namespace

EntryLine ReadEntryLine(std::string_view line, double unitFactor) {
    EntryLine r;
    if (line.empty()) return r;
    if (line.front() == '/') {
        r.kind = EntryLine::Kind::Leave;
        return r;
    }
    const std::size_t comma = line.find(',');
    const auto first = static_cast<unsigned char>(line.front());
    // The span "-" to "9" also lets "." through; "/" was taken above. A leading space or "+" is
    // refused, and so is "5,".
    if (first < '-' || first > '9' || comma == std::string_view::npos || comma == 0 ||
        comma + 1 == line.size()) {
        r.kind = EntryLine::Kind::Invalid;
        return r;
    }
    const auto x = TypedMils(valOf(line.substr(0, comma)), unitFactor);
    const auto y = TypedMils(valOf(line.substr(comma + 1)), unitFactor);
    if (!x || !y) {
        r.kind = EntryLine::Kind::OutOfRange;
        return r;
    }
    r.kind = EntryLine::Kind::Position;
    r.position = {*x, *y};
    return r;
}

PromptNumber ReadPromptNumber(std::string_view typed) {
    PromptNumber r;
    if (typed.empty()) return r;
    r.kind = PromptNumber::Kind::Invalid;
    if (!NumericTextValid(typed)) return r;
    r.value = valOf(typed);
    if (!std::isfinite(r.value)) {
        r.value = 0;
        return r;
    }
    r.kind = PromptNumber::Kind::Value;
    return r;
}

std::optional<int16_t> TypedMils(double value, double unitFactor, double limit) {
    const double mils = value * unitFactor;
    // Checked before rounding: 16000.4 is refused although it would round to 16000. A limit above
    // 32767 would overflow the cast.
    if (!std::isfinite(mils) || std::abs(mils) > limit) return std::nullopt;
    return static_cast<int16_t>(std::lround(mils));
}

std::optional<double> TypedAngle(double degrees) {
    if (!std::isfinite(degrees) || std::abs(degrees) > 360) return std::nullopt;
    return degrees;
}

}  // namespace aw
