#pragma once
// The date and time the aperture and statistics screens and the printed table show: the machine's
// clock, or a fixed reading a test sets.
#include <optional>
#include <string>

namespace aw {

struct ClockReading {
    std::string date;  // MM-DD-YYYY
    std::string time;  // HH:MM:SS
};

ClockReading ReportClockNow();
// A fixed reading for every later call; nothing goes back to the machine's clock.
void FixReportClock(std::optional<ClockReading> reading);

}  // namespace aw
