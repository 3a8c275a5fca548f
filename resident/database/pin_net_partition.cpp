/*
 * Stores the pin-net lists under keys that the caller chooses, so a key in use is refused instead
 * of replaced. Used units follow the length of each list plus one for its record, and they change
 * in step with every insertion, growth or removal. A list's pin count is set by bind or comes with
 * an adopted list; append leaves it alone.
 */
#include "resident/database/pin_net_partition.h"

#include "resident/database/limits.h"
#include "resident/database/names.h"

namespace aw::resident {

bool PinNetPartition::create(int16_t key, std::string_view name) {
    PinNetList list;
    list.name = std::string(name);
    return adopt(key, std::move(list));
}

bool PinNetPartition::adopt(int16_t key, PinNetList list) {
    const int64_t units = 1 + static_cast<int64_t>(list.entries.size());
    // Key 0 is refused, while negative keys are valid.
    if (key == 0 || table_.contains(key) || !capacity_.fits(units) || !table_.makeRoom() ||
        list.pinCount < 0 || list.entries.size() > limits::kMaxNumbered)
        return false;
    list.name = recordName(list.name);
    table_.add(key, std::make_unique<PinNetList>(std::move(list)));
    capacity_.take(units);
    mark_.touch();
    return true;
}

bool PinNetPartition::remove(int16_t key) {
    const PinNetList* list = table_.find(key);
    if (!list) return false;
    capacity_.give(1 + static_cast<int64_t>(list->entries.size()));
    table_.remove(key);
    mark_.touch();
    return true;
}

bool PinNetPartition::append(int16_t key, int pos, const PinNetEntry& e) {
    PinNetList* list = table_.find(key);
    if (!list || !capacity_.fits(1) || list->entries.size() >= limits::kMaxNumbered) return false;
    // As a list of 2 entries takes positions 1 to 3, -1 stands for 3.
    const int k = pos == -1 ? static_cast<int>(list->entries.size()) + 1 : pos;
    if (k < 1 || k > static_cast<int>(list->entries.size()) + 1) return false;
    list->entries.insert(list->entries.begin() + (k - 1), e);
    capacity_.take(1);
    mark_.touch();
    return true;
}

bool PinNetPartition::bind(int16_t key, int16_t device, int16_t pins) {
    PinNetList* list = table_.find(key);
    if (!list || pins < 0) return false;
    // Binding 5 pins to a list of 3 entries needs 2 more units, checked before the list changes.
    // Binding 2 pins gives -1: nothing is cut, and the third entry stays beyond the pin count.
    const auto missing = static_cast<int64_t>(pins) - static_cast<int64_t>(list->entries.size());
    if (missing > 0 && !capacity_.fits(missing)) return false;
    list->device = device;
    list->pinCount = pins;
    if (missing > 0) {
        // New entries hold three zeros; existing ones keep their contents, even when the device
        // changes.
        list->entries.resize(static_cast<std::size_t>(pins), PinNetEntry{});
        capacity_.take(missing);
    }
    mark_.touch();
    return true;
}

void PinNetPartition::clear() {
    table_.clear();
    capacity_.reset();
}

}  // namespace aw::resident
