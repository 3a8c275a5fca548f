#pragma once
// The two steps that the open-addressed tables of the indexes (grid cells, keyed tallies) share: a
// table a power of two long, linear probing from a key's home slot, and a slot's removal that moves
// back the slots that probed past it, so that no search stops at a hole.
#include <cstddef>
#include <vector>

namespace aw::resident {

// The slot that holds `key` or the free slot where it would go; the table must have a free slot.
template <class Slot, class Key>
std::size_t probeSlot(const std::vector<Slot>& table, std::size_t home, Key key, Key free) {
    const std::size_t mask = table.size() - 1;
    std::size_t i = home;
    while (table[i].key != key && table[i].key != free) i = (i + 1) & mask;
    return i;
}

// Empties slot `hole`; `home(key)` is a key's home slot, `free` the key of an empty slot.
template <class Slot, class Key, class Home>
void eraseSlot(std::vector<Slot>& table, std::size_t hole, Key free, Home&& home) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t j = (hole + 1) & mask; table[j].key != free; j = (j + 1) & mask) {
        const std::size_t h = home(table[j].key);
        // The slot at j stays when its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (stays) continue;
        table[hole] = table[j];
        hole = j;
    }
    table[hole] = Slot{};
}

}  // namespace aw::resident
