#pragma once
// What every partition shares: the database's changed mark and the bookkeeping of its capacity.
// A partition's capacity counts units: one per record and one per entry, element, point or pin it
// holds, so that a symbol of a thousand flashes weighs what it costs.
#include <algorithm>
#include <cstdint>

namespace aw {

// Set by every change of the database's content; the job record reads it for the backup.
struct ChangeMark {
    bool changed = false;
    void touch() { changed = true; }
};

// Usage as the partitions report it: permille = use in tenths of a percent, records = record count.
struct Usage {
    int16_t permille = 0;
    int16_t records = 0;
    bool operator==(const Usage&) const = default;
};

class Capacity final {
public:
    explicit Capacity(int64_t limit) : limit_(std::max<int64_t>(limit, 0)) {}

    bool fits(int64_t units) const { return used_ + units <= limit_; }
    void take(int64_t units) { used_ += units; }
    void give(int64_t units) { used_ = std::max<int64_t>(used_ - units, 0); }
    void reset() { used_ = 0; }
    int64_t used() const { return used_; }
    int64_t limit() const { return limit_; }

    Usage usage(std::size_t records) const {
        int64_t permille = limit_ > 0 ? std::min<int64_t>(used_ * 1000 / limit_, 1000) : 1000;
        return {static_cast<int16_t>(permille), static_cast<int16_t>(std::min<std::size_t>(records, 32767))};
    }

private:
    int64_t limit_;
    int64_t used_ = 0;
};

// Capacities in units, per partition; generous unless a test wants to fill one.
struct DatabaseCapacities {
    int32_t symbols = 600000;
    int32_t components = 32000;
    int32_t traces = 400000;
    int32_t vias = 32000;
    int32_t nets = 200000;
    int32_t pinNets = 200000;
    int32_t devices = 8000;
    int32_t texts = 32000;
    bool operator==(const DatabaseCapacities&) const = default;
};

}  // namespace aw
