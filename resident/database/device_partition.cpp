/*
 * Keeps device descriptions by handle and finds them by name. The table owns the records, and the
 * name index holds handles under each record's current name, so adding, removing and renaming must
 * update both. Adding and removing also adjust the capacity count, and edits touch the change mark
 * that the job record compares with its saved state.
 */
#include "resident/database/device_partition.h"

#include "resident/database/limits.h"
#include "resident/database/names.h"

namespace aw::resident {

bool DevicePartition::valid(const DeviceDescription& d) {
    if (d.pinCount < 0 || d.symbols.size() > kMaxSymbols) return false;
    for (const auto& s : d.symbols)
        if (s.size() > limits::kNameLength) return false;
    return true;
}

// Symbol names pass through recordName before valid measures them, so the length limit applies to
// the stored form. The refusals come before the table, index and capacity take the record.
int16_t DevicePartition::add(int16_t h, DeviceDescription d) {
    for (auto& s : d.symbols) s = recordName(s);
    if (!valid(d) || !capacity_.fits(1) || !table_.makeRoom()) return 0;
    if (h == 0) {
        h = table_.freeHandle(1, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        return 0;
    }
    d.name = recordName(d.name);
    // The record goes into the table first because the index asks for its position there. The name
    // is read from the stored record, as d has been moved from.
    const DeviceDescription& added = table_.add(h, std::make_unique<DeviceDescription>(std::move(d)));
    byName_.add(h, added.name, [&](int16_t o) { return table_.positionOf(o); });
    capacity_.take(1);
    mark_.touch();
    return h;
}

bool DevicePartition::remove(int16_t d) {
    const DeviceDescription* dev = table_.find(d);
    if (!dev) return false;
    // The index entry goes first, since the name it is filed under belongs to the record that the
    // table is about to drop.
    byName_.remove(d, dev->name);
    table_.remove(d);
    capacity_.give(1);
    mark_.touch();
    return true;
}

bool DevicePartition::rename(int16_t d, std::string_view name) {
    DeviceDescription* dev = table_.find(d);
    if (!dev) return false;
    // The handle must leave the index under the old name before that name is overwritten;
    // otherwise the old entry could no longer be found.
    byName_.remove(d, dev->name);
    dev->name = recordName(name);
    byName_.add(d, dev->name, [&](int16_t o) { return table_.positionOf(o); });
    mark_.touch();
    return true;
}

int16_t DevicePartition::findByName(std::string_view name) const {
    return byName_.oldest(recordName(name), [](int16_t) { return true; });
}

const std::string* DevicePartition::symbolName(int16_t d, int k) const {
    const DeviceDescription* dev = table_.find(d);
    if (!dev) return nullptr;
    // With three symbols, k = -1 or 0 gives symbols[0], k = 2 gives symbols[2] and k = 3 gives
    // null.
    const std::size_t i = k <= 0 ? 0 : static_cast<std::size_t>(k);
    return i < dev->symbols.size() ? &dev->symbols[i] : nullptr;
}

void DevicePartition::markByPrefix(std::string_view prefix) {
    table_.forEach([&](int16_t, DeviceDescription& d) {
        if (nameHasPrefix(d.name, prefix)) d.flags = static_cast<int16_t>(d.flags | 64);
    });
    mark_.touch();
}

// Clears the bits of m, then sets those of v, even bits outside m. Flags 65 with m = 64 and v = 2
// become 1, then 3.
void DevicePartition::clearFlagsAll(int16_t v, int16_t m) {
    table_.forEach(
        [&](int16_t, DeviceDescription& d) { d.flags = static_cast<int16_t>((d.flags & ~m) | v); });
    mark_.touch();
}

std::optional<DevicePartition::Hit> DevicePartition::next(int p) const {
    return table_.next(p, [](int16_t, const DeviceDescription&) { return true; });
}

void DevicePartition::clear() {
    table_.clear();
    byName_.clear();
    capacity_.reset();
}

}  // namespace aw::resident
