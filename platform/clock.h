#pragma once
// The date and time the programs show and print (the aperture and statistics screens, the printed
// table, the header of a hardcopy): the machine's clock, or a fixed reading a test sets.
#include <optional>
#include <string>

namespace aw {

struct ClockReading {
    std::string date;  // MM-DD-YYYY
    std::string time;  // HH:MM:SS
};

ClockReading ClockNow();
// A fixed reading for every later call; nothing goes back to the machine's clock.
void FixClock(std::optional<ClockReading> reading);

}  // namespace aw
