#pragma once
// The vias: shown or hidden, each with the pad sizes and hole it was created with, and an index of
// their positions.
#include <cstdint>
#include <optional>

#include "resident/database/geometry.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"
#include "resident/database/spatial_grid.h"

namespace aw::resident {

// The pad stack a new via gets.
struct ViaDefaults {
    int16_t cm = 0;  // component mask
    int16_t cl = 0;  // component layer
    int16_t ml = 0;  // middle layers
    int16_t sl = 0;  // solder layer
    int16_t sm = 0;  // solder mask
    int16_t hole = 0;
    int16_t category = 0;
    bool operator==(const ViaDefaults&) const = default;
};

struct Via {
    int16_t x = 0;
    int16_t y = 0;
    bool shown = true;
    ViaDefaults pads;
    bool operator==(const Via&) const = default;
};

class ViaPartition final : public PartitionRecords<Via> {
public:
    ViaPartition(ChangeMark& mark, int32_t capacity) : PartitionRecords(mark, capacity) {}

    // 0 when full or the position is out of range.
    int16_t create(int16_t x, int16_t y, const ViaDefaults& pads);
    int16_t adopt(int16_t h, const Via& v);
    bool remove(int16_t v);
    bool move(int16_t v, int16_t x, int16_t y);
    bool setShown(int16_t v, bool shown);
    // The shown via nearest (x, y) with |dx| <= tx and |dy| <= ty; ties to the lowest handle.
    int16_t findAt(int x, int y, int tx, int ty) const;
    // Calls f(handle, via) for every shown via inside the box, each once (a via is one point of the
    // index).
    template <class F>
    void forEachIn(const LayoutBox& box, F&& f) const {
        index_.visit(box, [&](uint64_t key) {
            const auto h = static_cast<int16_t>(static_cast<uint16_t>(key));
            const Via* via = table_.find(h);
            if (via && via->shown && box.contains({via->x, via->y})) f(h, *via);
        });
    }
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();
    // Between the two, the spatial index takes what is added in one batch (see SpatialGrid).
    void openIndexBatch() { index_.openBatch(); }
    void closeIndexBatch() { index_.closeBatch(); }

private:
    SpatialGrid index_{128};
};

}  // namespace aw::resident
