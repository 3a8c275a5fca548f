#pragma once
// The NamedItem store: numbered items with a name and a list of five-word entries; the mailboxes
// between programs, and the parameter items that travel with the database.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace aw::resident {

using ItemEntry = std::array<int16_t, 5>;

struct NamedItem {
    std::string name;
    std::vector<ItemEntry> entries;
    bool operator==(const NamedItem&) const = default;
};

class NamedItemStore final {
public:
    explicit NamedItemStore(std::size_t maxItems = 4096, std::size_t maxEntries = 16384)
        : maxItems_(maxItems), maxEntries_(maxEntries) {}

    // Creates or replaces; false when the store is full.
    bool store(int16_t number, std::string name);
    const NamedItem* find(int16_t number) const;
    NamedItem* find(int16_t number);
    bool remove(int16_t number);
    // Appends an entry; false when there is no such item or the store is full.
    bool append(int16_t number, const ItemEntry& entry);

    // The items whose numbers lie in [first, last], in number order.
    std::vector<std::pair<int16_t, NamedItem>> range(int16_t first, int16_t last) const;
    void removeRange(int16_t first, int16_t last);
    std::size_t size() const { return items_.size(); }
    void setCapacity(std::size_t maxItems, std::size_t maxEntries) {
        maxItems_ = maxItems;
        maxEntries_ = maxEntries;
    }

private:
    std::map<int16_t, NamedItem> items_;
    std::size_t entryCount_ = 0;
    std::size_t maxItems_;
    std::size_t maxEntries_;
};

}  // namespace aw::resident
