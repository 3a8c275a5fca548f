#pragma once
// A uniform grid of square cells over the board, kept sparse (only cells that hold something exist),
// for the searches with a tolerance or a box. Items are points, boxes (every cell they cover) or
// segments (every cell the segment passes through). A box too large for the grid goes to a short
// list that every search looks at. Keys are the callers' own; a search hands back every key of the
// cells it meets (a box or segment once per cell) and the caller applies the exact test.
//
// A board holds hundreds of thousands of items, so the grid avoids an allocation per cell: the cells
// sit in one open-addressed table and their keys in one shared pool, each cell owning a run of it.
// A cell that outgrows its run moves to the end of the pool; the runs left behind are squeezed out
// once they make up half of it. Filling a grid with many items (a load, a symbol's elements) goes
// faster in a batch: the items wait, are sorted by cell, and each cell is found and sized once.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "resident/database/geometry.h"

namespace aw::resident {

class SpatialGrid final {
public:
    // Cells of at least 8 mils, so that a cell's column and row each fit in 16 bits.
    explicit SpatialGrid(int32_t cellSize)
        : cellSize_(std::max(cellSize, 8)),
          cellShift_(std::has_single_bit(static_cast<uint32_t>(cellSize_))
                         ? std::countr_zero(static_cast<uint32_t>(cellSize_))
                         : -1) {}

    void insertPoint(uint64_t key, LayoutPoint p);
    void erasePoint(uint64_t key, LayoutPoint p);
    void insertBox(uint64_t key, const LayoutBox& b);
    void eraseBox(uint64_t key, const LayoutBox& b);
    void insertSegment(uint64_t key, LayoutPoint a, LayoutPoint b);
    void eraseSegment(uint64_t key, LayoutPoint a, LayoutPoint b);
    void clear();
    bool empty() const { return cellCount_ == 0 && oversize_.empty() && waiting_.empty(); }

    // Between the two, inserted items wait and go into their cells together. The grid answers as
    // ever meanwhile (a search also reads the waiting items, an erase puts them in first), only
    // slower, so a batch left open by a failed load does no harm.
    void openBatch() { batch_ = true; }
    void closeBatch() {
        batch_ = false;
        settle();
    }

    // Calls f(key) for the items of every cell that meets `query` and for the oversize items.
    template <class F>
    void visit(const LayoutBox& query, F&& f) const {
        if (query.isEmpty()) return;
        const uint32_t cx0 = cellOf(query.xmin), cx1 = cellOf(query.xmax);
        const uint32_t cy0 = cellOf(query.ymin), cy1 = cellOf(query.ymax);
        const uint64_t wanted = uint64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1);
        const auto inQuery = [&](uint32_t cell) {
            const uint32_t cx = cell >> 16, cy = cell & 0xffffu;
            return cx >= cx0 && cx <= cx1 && cy >= cy0 && cy <= cy1;
        };
        const auto each = [&](const Cell& c) {
            for (uint32_t i = c.begin; i < c.begin + c.count; ++i) f(pool_[i]);
        };
        if (wanted > cellCount_) {
            for (const Cell& c : table_)
                if (c.key != kFree && inQuery(c.key)) each(c);
        } else {
            for (uint32_t cx = cx0; cx <= cx1; ++cx)
                for (uint32_t cy = cy0; cy <= cy1; ++cy)
                    if (const std::size_t slot = locate(cellKey(cx, cy)); slot < table_.size())
                        each(table_[slot]);
        }
        for (uint64_t key : oversize_) f(key);
        for (const Waiting& w : waiting_)
            if (inQuery(w.cell)) f(w.key);
    }

private:
    // Coordinates are clamped to a range well beyond any placed symbol, so cells stay non-negative.
    static constexpr int32_t kReach = 1 << 17;
    static constexpr int64_t kMaxCellsPerBox = 64;
    static constexpr uint32_t kFree = 0xffffffffu;  // no cell has this key: columns stay below 2^15 + 1

    // A cell: its key (column and row) and its items, pool_[begin, begin + count) of a run of `room`.
    struct Cell {
        uint32_t key = kFree;
        uint32_t begin = 0;
        uint32_t count = 0;
        uint32_t room = 0;
    };
    struct Waiting {
        uint32_t cell;
        uint64_t key;
    };
    // The keys of one cell among the waiting ones, sorted by cell.
    struct Run {
        uint32_t cell, from, count;
    };

    uint32_t cellOf(int32_t v) const {
        const auto from = static_cast<uint32_t>(std::clamp(v, -kReach, kReach) + kReach);
        return cellShift_ >= 0 ? from >> cellShift_ : from / static_cast<uint32_t>(cellSize_);
    }
    static uint32_t cellKey(uint32_t cx, uint32_t cy) { return (cx << 16) | cy; }
    std::size_t home(uint32_t key) const { return (key * 0x9E3779B1u) >> shift_; }
    // The slot that holds the cell or would take it; the table must not be empty.
    std::size_t probe(uint32_t key) const;
    // The slot of the cell, or the table's size when there is none.
    std::size_t locate(uint32_t key) const;
    Cell& findOrAdd(uint32_t key);
    // Takes the cell out of the table.
    void removeCell(Cell& c);
    // A table for this many cells, at most half full.
    void reserveCells(std::size_t cells);
    // Gives the cell a run of at least `room` places, moving it to the end of the pool if need be.
    void widen(Cell& c, uint32_t room);
    void squeezeIfSparse();
    // The waiting keys sorted by cell, keeping their order within a cell, and the cells' runs.
    void sortWaiting(std::vector<uint64_t>& keys, std::vector<Run>& runs) const;
    // Puts the waiting items into their cells.
    void settle();
    void add(uint32_t cx, uint32_t cy, uint64_t key);
    void drop(uint32_t cx, uint32_t cy, uint64_t key);
    template <class F>
    void segmentCells(LayoutPoint a, LayoutPoint b, F&& f) const;

    int32_t cellSize_;
    int cellShift_;            // log2 of the cell size when it is a power of two (a shift is far quicker)
    std::vector<Cell> table_;  // open addressing with linear probing; a power of two long, or empty
    uint32_t shift_ = 32;      // 32 - log2(table size)
    std::size_t cellCount_ = 0;
    std::vector<uint64_t> pool_;
    std::size_t idle_ = 0;  // pool places that belong to no cell
    std::vector<uint64_t> oversize_;
    bool batch_ = false;
    std::vector<Waiting> waiting_;
};

}  // namespace aw::resident
