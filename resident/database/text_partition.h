#pragma once
// The layout texts of the board: position, layer, size class, rotation, flags and characters.
#include <cstdint>
#include <optional>
#include <string>

#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"

namespace aw::resident {

struct LayoutText {
    int16_t x = 0;
    int16_t y = 0;
    int16_t layer = 0;
    int16_t sizeClass = 1;
    int16_t rotation = 0;
    int16_t flags = 0;
    std::string text;
    bool operator==(const LayoutText&) const = default;
};

class TextPartition final : public PartitionRecords<LayoutText> {
public:
    TextPartition(ChangeMark& mark, int32_t capacity) : PartitionRecords(mark, capacity) {}

    // h = 0: the next free handle; 0 when full, h is taken or the text is out of range.
    int16_t add(int16_t h, LayoutText t);
    bool remove(int16_t t);
    std::optional<Hit> next(int p) const;
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();

    static bool valid(const LayoutText& t);

private:
};

}  // namespace aw::resident
