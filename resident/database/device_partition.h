#pragma once
// The device descriptions: a name, flags, the number of pins and the symbols the device may use
// (the first is its default symbol).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resident/database/name_index.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"

namespace aw::resident {

struct DeviceDescription {
    std::string name;
    int16_t flags = 0;
    int16_t pinCount = 0;
    std::vector<std::string> symbols;  // names; [0] is the default symbol
    bool operator==(const DeviceDescription&) const = default;
};

class DevicePartition final : public PartitionRecords<DeviceDescription> {
public:
    DevicePartition(ChangeMark& mark, int32_t capacity) : PartitionRecords(mark, capacity) {}

    // h = 0: the next free handle. 0 when full, h is taken or the description is out of range.
    int16_t add(int16_t h, DeviceDescription d);
    bool remove(int16_t d);
    bool rename(int16_t d, std::string_view name);
    int16_t findByName(std::string_view name) const;
    // k = -1 (or 0): the default symbol; k >= 1: alternative symbol k, the k-th after the default.
    const std::string* symbolName(int16_t d, int k) const;
    void markByPrefix(std::string_view prefix);
    void clearFlagsAll(int16_t v, int16_t m);
    std::optional<Hit> next(int p) const;
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();

    static bool valid(const DeviceDescription& d);
    static constexpr std::size_t kMaxSymbols = 64;

private:
    NameIndex byName_;
};

}  // namespace aw::resident
