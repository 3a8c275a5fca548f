#pragma once
// The pin-net lists: one per component, under the key minus the component handle and named after
// the component, binding a device with n pins to entries of three words, one per device pin.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"

namespace aw::resident {

using PinNetEntry = std::array<int16_t, 3>;

struct PinNetList {
    std::string name;
    int16_t device = 0;
    int16_t pinCount = 0;
    std::vector<PinNetEntry> entries;
    bool operator==(const PinNetList&) const = default;
};

class PinNetPartition final : public PartitionRecords<PinNetList> {
public:
    PinNetPartition(ChangeMark& mark, int32_t capacity) : PartitionRecords(mark, capacity) {}

    // False when full, key 0 or the key is in use.
    bool create(int16_t key, std::string_view name);
    bool adopt(int16_t key, PinNetList list);
    bool remove(int16_t key);
    // pos -1 appends, k inserts as entry k.
    bool append(int16_t key, int pos, const PinNetEntry& e);
    // Binds the list to device d with n pins: entries 1..n exist afterwards (new ones unconnected).
    bool bind(int16_t key, int16_t device, int16_t pins);
    void clear();
};

}  // namespace aw::resident
