#pragma once
// The editor's typed lines: an entry's "X,Y" in display units, and the numbers asked on the prompt
// (steps, counts, angles, distances). Every real is checked before it becomes a 16-bit word.
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/block_transform.h"

namespace aw {

struct EntryLine {
    enum class Kind {
        Empty,       // asked again for the same entry
        Leave,       // "/": back to the event loop
        Invalid,     // "Invalid. <ENTER> to continue", then asked again
        OutOfRange,  // a position beyond the field: the store refuses it
        Position,
    };
    Kind kind = Kind::Empty;
    PointI position;
};

// "X,Y" with the first character "-" .. "9" and a comma neither first nor last; each part read as
// VAL reads it and multiplied by the unit factor (1000 an inch, 39.37 a millimetre).
EntryLine ReadEntryLine(std::string_view line, double unitFactor);

struct PromptNumber {
    enum class Kind { Empty, Invalid, Value };
    Kind kind = Kind::Empty;
    double value = 0;
};

// A number typed on the prompt under NumericInputCheck's rule; a value that is not finite is invalid.
PromptNumber ReadPromptNumber(std::string_view typed);

// A typed length in display units as mils: within +-`limit` before it is rounded.
std::optional<int16_t> TypedMils(double value, double unitFactor, double limit = 16000);

// A typed angle in degrees: within +-360, so that it fits in quarter degrees.
std::optional<double> TypedAngle(double degrees);

}  // namespace aw
