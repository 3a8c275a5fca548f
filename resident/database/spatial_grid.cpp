#include "resident/database/spatial_grid.h"

#include <bit>
#include <cmath>
#include <utility>

namespace aw::resident {

// ---- the cell table -----------------------------------------------------------------------------

std::size_t SpatialGrid::locate(uint32_t key) const {
    if (table_.empty()) return 0;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (table_[i].key == key) return i;
        if (table_[i].key == kFree) return table_.size();
    }
}

SpatialGrid::Cell& SpatialGrid::findOrAdd(uint32_t key) {
    reserveCells(cellCount_ + 1);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        Cell& c = table_[i];
        if (c.key == key) return c;
        if (c.key == kFree) {
            c = Cell{key, static_cast<uint32_t>(pool_.size()), 0, 0};
            ++cellCount_;
            return c;
        }
    }
}

void SpatialGrid::reserveCells(std::size_t cells) {
    if (2 * cells <= table_.size()) return;
    const std::size_t size = std::max<std::size_t>(16, std::bit_ceil(2 * cells));
    std::vector<Cell> old = std::move(table_);
    table_.assign(size, Cell{});
    shift_ = 32 - static_cast<uint32_t>(std::countr_zero(size));
    const std::size_t mask = size - 1;
    for (const Cell& c : old) {
        if (c.key == kFree) continue;
        std::size_t i = home(c.key);
        while (table_[i].key != kFree) i = (i + 1) & mask;
        table_[i] = c;
    }
}

// Takes the cell out of the table, moving back the cells that probed past its slot.
void SpatialGrid::removeCell(Cell& c) {
    idle_ += c.room;
    const std::size_t mask = table_.size() - 1;
    auto hole = static_cast<std::size_t>(&c - table_.data());
    for (std::size_t j = (hole + 1) & mask; table_[j].key != kFree; j = (j + 1) & mask) {
        const std::size_t h = home(table_[j].key);
        // The cell at j stays when its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (stays) continue;
        table_[hole] = table_[j];
        hole = j;
    }
    table_[hole] = Cell{};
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

namespace {
// Sorts the waiting items by cell, keeping the order of those of one cell: a radix sort on the
// column and row, or a plain sort for a few.
template <class Waiting>
void sortByCell(std::vector<Waiting>& items) {
    const auto byCell = [](const Waiting& a, const Waiting& b) { return a.cell < b.cell; };
    if (items.size() < 4096) {
        std::stable_sort(items.begin(), items.end(), byCell);
        return;
    }
    std::vector<Waiting> sorted(items.size());
    std::vector<std::size_t> start(1 << 16);
    for (const int shift : {0, 16}) {
        std::fill(start.begin(), start.end(), 0);
        for (const Waiting& w : items) ++start[(w.cell >> shift) & 0xffffu];
        std::size_t at = 0;
        for (std::size_t& s : start) at += std::exchange(s, at);
        for (const Waiting& w : items) sorted[start[(w.cell >> shift) & 0xffffu]++] = w;
        items.swap(sorted);
    }
}
}  // namespace

void SpatialGrid::settle() {
    if (waiting_.empty()) return;
    std::vector<Waiting> items = std::move(waiting_);
    waiting_ = {};
    sortByCell(items);
    std::size_t cells = 0;
    for (std::size_t i = 0; i < items.size(); ++i) cells += i == 0 || items[i].cell != items[i - 1].cell;
    reserveCells(cellCount_ + cells);
    pool_.reserve(pool_.size() + items.size());
    // The cells lie anywhere in the table: asking for the slots a little ahead lets the memory
    // fetch many at a time.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0, j = 0; i < items.size(); i = j) {
        if (i + kAhead < items.size()) __builtin_prefetch(&table_[home(items[i + kAhead].cell)]);
        while (j < items.size() && items[j].cell == items[i].cell) ++j;
        Cell& c = findOrAdd(items[i].cell);
        widen(c, c.count + static_cast<uint32_t>(j - i));
        for (std::size_t k = i; k < j; ++k) pool_[c.begin + c.count++] = items[k].key;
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
        for (uint32_t cy = cellOf(ylo); cy <= cellOf(yhi); ++cy) f(cx0, cy);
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
        for (uint32_t cy = cellOf(std::max(lo, ylo)); cy <= cellOf(std::min(hi, yhi)); ++cy) f(cx, cy);
    }
}

void SpatialGrid::insertSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](uint32_t cx, uint32_t cy) { add(cx, cy, key); });
}

void SpatialGrid::eraseSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](uint32_t cx, uint32_t cy) { drop(cx, cy, key); });
}

}  // namespace aw::resident
