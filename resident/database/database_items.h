#pragma once
// The named items that travel with the layout database (2001..2010), as the database file carries
// them: item number, name and five-word entries.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/parameter_map.h"

namespace aw::resident {

struct SavedItem {
    int16_t number = 0;
    std::string name;
    std::vector<std::array<int16_t, 5>> entries;
    bool operator==(const SavedItem&) const = default;
};

inline constexpr int16_t kFirstDatabaseItem = kernel_item::kTraceWidthItem;
inline constexpr int16_t kLastDatabaseItem = kernel_item::kBoardFrameItem;
inline constexpr std::size_t kMaxItemEntries = 16384;

}  // namespace aw::resident
