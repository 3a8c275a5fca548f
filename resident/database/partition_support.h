#pragma once
// What every partition shares: the database's changed mark, the bookkeeping of its capacity and its
// table of records. A partition's capacity counts units: one per record and one per entry, element,
// point or pin it holds, so that a symbol of a thousand flashes weighs what it costs.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "resident/database/record_table.h"

namespace aw::resident {

// Counts the changes of the database's content and holds the count of its last save and of its last
// backup, which the job record compares with it.
struct ChangeMark {
    uint64_t count = 0;
    uint64_t savedAt = 0;
    uint64_t backedUpAt = 0;
    void touch() { ++count; }
    // The change that took the count past `before` is taken back: what was saved or backed up before
    // it still is.
    void takeBack(uint64_t before) {
        if (savedAt == before) savedAt = count;
        if (backedUpAt == before) backedUpAt = count;
    }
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

// The records of one partition with its capacity and the database's changed mark, and what every
// partition answers about them. The partition itself keeps its indexes in step with the records, so
// it is never copied.
template <class Record>
class PartitionRecords {
public:
    using Hit = typename RecordTable<Record>::Hit;

    PartitionRecords(const PartitionRecords&) = delete;
    PartitionRecords& operator=(const PartitionRecords&) = delete;

    const Record* find(int16_t h) const { return table_.find(h); }
    Usage usage() const { return capacity_.usage(table_.size()); }
    const Capacity& capacity() const { return capacity_; }
    std::size_t count() const { return table_.size(); }
    template <class F>
    void forEach(F&& f) const {
        table_.forEach(f);
    }

protected:
    PartitionRecords(ChangeMark& mark, int32_t capacity) : mark_(mark), capacity_(capacity) {}
    ~PartitionRecords() = default;

    ChangeMark& mark_;
    Capacity capacity_;
    RecordTable<Record> table_;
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

}  // namespace aw::resident
