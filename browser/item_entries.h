#pragma once
// Reading the kernel's named items the way the programs that share them do: whether an item exists,
// and entry k of it as Item.GetEntry reports it.
#include <cstdint>
#include <optional>

namespace aw {

class Shell;

// Words 2 to 5 of an entry, the words Item.GetEntry reports.
struct ItemEntryWords {
    int16_t w2, w3, w4, w5;
};

bool itemExists(Shell& sh, int16_t item);
// Entry k (1-based), or nothing when the item or the entry is absent.
std::optional<ItemEntryWords> itemEntry(Shell& sh, int16_t item, int k);

}  // namespace aw
