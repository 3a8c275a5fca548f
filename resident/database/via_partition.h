#pragma once
// The vias: shown or hidden, each with the pad sizes and hole it was created with, and an index of
// their positions.
#include <cstdint>
#include <optional>

#include "resident/database/geometry.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"
#include "resident/database/spatial_grid.h"

namespace aw {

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

class ViaPartition final {
public:
    ViaPartition(ChangeMark& mark, int32_t capacity) : mark_(mark), capacity_(capacity) {}
    ViaPartition(const ViaPartition&) = delete;
    ViaPartition& operator=(const ViaPartition&) = delete;

    // 0 when full or the position is out of range.
    int16_t create(int16_t x, int16_t y, const ViaDefaults& pads);
    int16_t adopt(int16_t h, const Via& v);
    bool remove(int16_t v);
    bool move(int16_t v, int16_t x, int16_t y);
    bool setShown(int16_t v, bool shown);
    const Via* find(int16_t v) const { return table_.find(v); }
    // The shown via nearest (x, y) with |dx| <= tx and |dy| <= ty; ties to the lowest handle.
    int16_t findAt(int x, int y, int tx, int ty) const;
    Usage usage() const { return capacity_.usage(table_.size()); }
    const Capacity& capacity() const { return capacity_; }
    std::size_t count() const { return table_.size(); }
    template <class F>
    void forEach(F&& f) const {
        table_.forEach(f);
    }
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();

private:
    ChangeMark& mark_;
    Capacity capacity_;
    RecordTable<Via> table_;
    SpatialGrid index_{128};
};

}  // namespace aw
