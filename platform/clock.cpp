/*
 * Gives the date and time as two formatted strings, from the machine's local time unless FixClock
 * has stored a reading in the shared slot, which then answers ClockNow until it is emptied.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace aw {

namespace {
std::optional<ClockReading>& fixedReading() {
    static std::optional<ClockReading> reading;
    return reading;
}
}  // namespace

ClockReading ClockNow() {
    if (fixedReading()) return *fixedReading();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    localtime_r(&now, &t);
    char date[40];
    char time[40];
    // tm_mon counts from 0 and tm_year from 1900.
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return {date, time};
}

void FixClock(std::optional<ClockReading> reading) {
    fixedReading() = std::move(reading);
}

}  // namespace aw
