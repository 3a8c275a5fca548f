#include "resident/database/spatial_grid.h"

#include <bit>
#include <cmath>
#include <utility>

#include "resident/database/linear_probing.h"

namespace aw::resident {

// ---- the cell table -----------------------------------------------------------------------------

std::size_t SpatialGrid::probe(uint32_t key) const {
    return probeSlot(table_, home(key), key, kFree);
}

std::size_t SpatialGrid::locate(uint32_t key) const {
    if (table_.empty()) return 0;
    const std::size_t i = probe(key);
    return table_[i].key == key ? i : table_.size();
}

SpatialGrid::Cell& SpatialGrid::findOrAdd(uint32_t key) {
    reserveCells(cellCount_ + 1);
    Cell& c = table_[probe(key)];
    if (c.key == kFree) {
        c = Cell{key, static_cast<uint32_t>(pool_.size()), 0, 0};
        ++cellCount_;
    }
    return c;
}

void SpatialGrid::reserveCells(std::size_t cells) {
    if (2 * cells <= table_.size()) return;
    const std::size_t size = std::max<std::size_t>(16, std::bit_ceil(2 * cells));
    std::vector<Cell> old = std::move(table_);
    table_.assign(size, Cell{});
    shift_ = 32 - static_cast<uint32_t>(std::countr_zero(size));
    for (const Cell& c : old)
        if (c.key != kFree) table_[probe(c.key)] = c;
}

void SpatialGrid::removeCell(Cell& c) {
    idle_ += c.room;
    eraseSlot(table_, static_cast<std::size_t>(&c - table_.data()), kFree,
              [this](uint32_t key) { return home(key); });
    --cellCount_;
}

// Lays the cells' runs out afresh, each exactly as long as its items, once the runs left behind
// make up half of the pool.
void SpatialGrid::squeezeIfSparse() {
    if (idle_ <= 1024 || 2 * idle_ <= pool_.size()) return;
    std::vector<uint64_t> pool;
    pool.reserve(pool_.size() - idle_);
    for (Cell& c : table_) {
        if (c.key == kFree) continue;
        const auto begin = static_cast<uint32_t>(pool.size());
        pool.insert(pool.end(), pool_.begin() + c.begin, pool_.begin() + c.begin + c.count);
        c.begin = begin;
        c.room = c.count;
    }
    pool_ = std::move(pool);
    idle_ = 0;
}

void SpatialGrid::widen(Cell& c, uint32_t room) {
    if (room <= c.room) return;
    if (c.begin + c.room == pool_.size()) {
        pool_.resize(c.begin + room);  // the last run grows where it is
    } else {
        const auto begin = static_cast<uint32_t>(pool_.size());
        pool_.resize(begin + room);
        std::copy_n(pool_.begin() + c.begin, c.count, pool_.begin() + begin);
        idle_ += c.room;
        c.begin = begin;
    }
    c.room = room;
}

void SpatialGrid::add(uint32_t cx, uint32_t cy, uint64_t key) {
    if (batch_) {
        waiting_.push_back({cellKey(cx, cy), key});
        return;
    }
    Cell& c = findOrAdd(cellKey(cx, cy));
    if (c.count == c.room) widen(c, std::max<uint32_t>(2, c.room * 2));
    pool_[c.begin + c.count++] = key;
    squeezeIfSparse();
}

void SpatialGrid::drop(uint32_t cx, uint32_t cy, uint64_t key) {
    settle();
    const std::size_t slot = locate(cellKey(cx, cy));
    if (slot == table_.size()) return;
    Cell& c = table_[slot];
    const auto first = pool_.begin() + c.begin, last = first + c.count;
    const auto at = std::find(first, last, key);
    if (at == last) return;
    *at = *(last - 1);
    if (--c.count == 0) removeCell(c);
    squeezeIfSparse();
}

void SpatialGrid::sortWaiting(std::vector<uint64_t>& keys, std::vector<Run>& runs) const {
    keys.resize(waiting_.size());
    uint32_t cx0 = 0xffffu, cx1 = 0, cy0 = 0xffffu, cy1 = 0;
    for (const Waiting& w : waiting_) {
        cx0 = std::min(cx0, w.cell >> 16);
        cx1 = std::max(cx1, w.cell >> 16);
        cy0 = std::min(cy0, w.cell & 0xffffu);
        cy1 = std::max(cy1, w.cell & 0xffffu);
    }
    const uint64_t rows = cy1 - cy0 + 1, span = (cx1 - cx0 + 1) * rows;
    if (span > 8 * waiting_.size() + 65536) {
        // Few items over a wide area: a plain sort.
        std::vector<Waiting> sorted = waiting_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Waiting& a, const Waiting& b) { return a.cell < b.cell; });
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            keys[i] = sorted[i].key;
            if (i == 0 || sorted[i].cell != sorted[i - 1].cell)
                runs.push_back({sorted[i].cell, static_cast<uint32_t>(i), 0});
            ++runs.back().count;
        }
        return;
    }
    // A count per cell of the area, then each key into its cell's place.
    std::vector<uint32_t> next(span + 1, 0);
    const auto index = [&](uint32_t cell) { return ((cell >> 16) - cx0) * rows + ((cell & 0xffffu) - cy0); };
    for (const Waiting& w : waiting_) ++next[index(w.cell) + 1];
    for (std::size_t k = 1; k <= span; ++k) next[k] += next[k - 1];
    for (const Waiting& w : waiting_) keys[next[index(w.cell)]++] = w.key;
    // Now next[k] is where cell k's keys end and cell k + 1's begin.
    std::size_t k = 0;
    uint32_t from = 0;
    for (uint32_t cx = cx0; cx <= cx1; ++cx)
        for (uint32_t cy = cy0; cy <= cy1; ++cy, ++k) {
            if (next[k] > from) runs.push_back({cellKey(cx, cy), from, next[k] - from});
            from = next[k];
        }
}

void SpatialGrid::settle() {
    if (waiting_.empty()) return;
    std::vector<uint64_t> keys;
    std::vector<Run> runs;
    sortWaiting(keys, runs);
    waiting_ = {};
    reserveCells(cellCount_ + runs.size());
    // The keys go to the end of the pool as they are: a new cell's run is its slice of them.
    const auto base = static_cast<uint32_t>(pool_.size());
    if (pool_.empty())
        pool_ = std::move(keys);
    else
        pool_.insert(pool_.end(), keys.begin(), keys.end());
    // The cells lie anywhere in the table: asking for the slots a little ahead lets the memory
    // fetch many at a time.
    constexpr std::size_t kAhead = 16;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r + kAhead < runs.size()) __builtin_prefetch(&table_[home(runs[r + kAhead].cell)]);
        const Run& run = runs[r];
        Cell& c = table_[probe(run.cell)];
        if (c.key == kFree) {
            c = Cell{run.cell, base + run.from, run.count, run.count};
            ++cellCount_;
            continue;
        }
        // A cell that held items already takes the new ones into its own run.
        widen(c, c.count + run.count);
        std::copy_n(pool_.begin() + base + run.from, run.count, pool_.begin() + c.begin + c.count);
        c.count += run.count;
        idle_ += run.count;
    }
    squeezeIfSparse();
}

void SpatialGrid::clear() {
    waiting_.clear();
    table_.clear();
    shift_ = 32;
    cellCount_ = 0;
    pool_.clear();
    idle_ = 0;
    oversize_.clear();
}

// ---- items --------------------------------------------------------------------------------------

void SpatialGrid::insertPoint(uint64_t key, LayoutPoint p) {
    add(cellOf(p.x), cellOf(p.y), key);
}

void SpatialGrid::erasePoint(uint64_t key, LayoutPoint p) {
    drop(cellOf(p.x), cellOf(p.y), key);
}

void SpatialGrid::insertBox(uint64_t key, const LayoutBox& b) {
    if (b.isEmpty()) return;
    const uint32_t cx0 = cellOf(b.xmin), cx1 = cellOf(b.xmax), cy0 = cellOf(b.ymin), cy1 = cellOf(b.ymax);
    if (int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1) > kMaxCellsPerBox) {
        oversize_.push_back(key);
        return;
    }
    for (uint32_t cx = cx0; cx <= cx1; ++cx)
        for (uint32_t cy = cy0; cy <= cy1; ++cy) add(cx, cy, key);
}

void SpatialGrid::eraseBox(uint64_t key, const LayoutBox& b) {
    if (b.isEmpty()) return;
    const uint32_t cx0 = cellOf(b.xmin), cx1 = cellOf(b.xmax), cy0 = cellOf(b.ymin), cy1 = cellOf(b.ymax);
    if (int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1) > kMaxCellsPerBox) {
        auto at = std::find(oversize_.begin(), oversize_.end(), key);
        if (at != oversize_.end()) {
            *at = oversize_.back();
            oversize_.pop_back();
        }
        return;
    }
    for (uint32_t cx = cx0; cx <= cx1; ++cx)
        for (uint32_t cy = cy0; cy <= cy1; ++cy) drop(cx, cy, key);
}

// The cells a segment passes through, column by column: within each column the segment's y range
// (widened by a mil against rounding) gives the rows. Insert and erase walk the same cells.
template <class F>
void SpatialGrid::segmentCells(LayoutPoint a, LayoutPoint b, F&& f) const {
    if (a.x > b.x) std::swap(a, b);
    const uint32_t cx0 = cellOf(a.x), cx1 = cellOf(b.x);
    const int32_t ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    if (cx0 == cx1) {
        for (uint32_t cy = cellOf(ylo), cy1 = cellOf(yhi); cy <= cy1; ++cy) f(cx0, cy);
        return;
    }
    const double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
    for (uint32_t cx = cx0; cx <= cx1; ++cx) {
        // The column's x range in board mils, cut to the segment.
        const double left = std::max<double>(a.x, double(int64_t{cx} * cellSize_ - kReach));
        const double right = std::min<double>(b.x, double((int64_t{cx} + 1) * cellSize_ - 1 - kReach));
        const double y1 = a.y + (left - a.x) * slope;
        const double y2 = a.y + (right - a.x) * slope;
        const auto lo = static_cast<int32_t>(std::floor(std::min(y1, y2))) - 1;
        const auto hi = static_cast<int32_t>(std::ceil(std::max(y1, y2))) + 1;
        for (uint32_t cy = cellOf(std::max(lo, ylo)), cy1 = cellOf(std::min(hi, yhi)); cy <= cy1; ++cy)
            f(cx, cy);
    }
}

void SpatialGrid::insertSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](uint32_t cx, uint32_t cy) { add(cx, cy, key); });
}

void SpatialGrid::eraseSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](uint32_t cx, uint32_t cy) { drop(cx, cy, key); });
}

}  // namespace aw::resident
