/*
 * Stores numbered items in an ordered map under two limits, one on the items and one on the
 * entries of all items together. entryCount_ is the running sum of the entry lists, so whatever
 * adds or drops entries must adjust it. Entries pushed through the pointer from the non-const
 * find() would escape that count; append() is the way to add them.
 */
#include "resident/named_items.h"

namespace aw::resident {

bool NamedItemStore::store(int16_t number, std::string name) {
    auto it = items_.find(number);
    if (it != items_.end()) {
        entryCount_ -= it->second.entries.size();
        it->second = NamedItem{std::move(name), {}};
        return true;
    }
    // Checked only for a new number, so replacing an item works even in a full store.
    if (items_.size() >= maxItems_) return false;
    items_.emplace(number, NamedItem{std::move(name), {}});
    return true;
}

const NamedItem* NamedItemStore::find(int16_t number) const {
    auto it = items_.find(number);
    return it == items_.end() ? nullptr : &it->second;
}

NamedItem* NamedItemStore::find(int16_t number) {
    auto it = items_.find(number);
    return it == items_.end() ? nullptr : &it->second;
}

bool NamedItemStore::remove(int16_t number) {
    auto it = items_.find(number);
    if (it == items_.end()) return false;
    entryCount_ -= it->second.entries.size();
    items_.erase(it);
    return true;
}

// The limit is shared: one item holding maxEntries_ entries blocks appending to all others.
bool NamedItemStore::append(int16_t number, const ItemEntry& entry) {
    auto* item = find(number);
    if (!item || entryCount_ >= maxEntries_) return false;
    item->entries.push_back(entry);
    ++entryCount_;
    return true;
}

// Returns copies, so later changes to the store do not reach them. With first > last the result is
// empty.
std::vector<std::pair<int16_t, NamedItem>> NamedItemStore::range(int16_t first, int16_t last) const {
    std::vector<std::pair<int16_t, NamedItem>> out;
    for (auto it = items_.lower_bound(first); it != items_.end() && it->first <= last; ++it)
        out.emplace_back(it->first, it->second);
    return out;
}

void NamedItemStore::removeRange(int16_t first, int16_t last) {
    for (auto it = items_.lower_bound(first); it != items_.end() && it->first <= last;) {
        entryCount_ -= it->second.entries.size();
        // erase() returns the next element, which is why the loop head has no increment.
        it = items_.erase(it);
    }
}

}  // namespace aw::resident
