#include "resident/database/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace aw::resident {

void SpatialGrid::drop(int64_t cx, int64_t cy, uint64_t key) {
    auto it = cells_.find(cellKey(cx, cy));
    if (it == cells_.end()) return;
    auto& items = it->second;
    auto at = std::find(items.begin(), items.end(), key);
    if (at == items.end()) return;
    *at = items.back();
    items.pop_back();
    if (items.empty()) cells_.erase(it);
}

void SpatialGrid::insertPoint(uint64_t key, LayoutPoint p) {
    add(cellOf(p.x), cellOf(p.y), key);
}

void SpatialGrid::erasePoint(uint64_t key, LayoutPoint p) {
    drop(cellOf(p.x), cellOf(p.y), key);
}

void SpatialGrid::insertBox(uint64_t key, const LayoutBox& b) {
    if (b.isEmpty()) return;
    const int64_t cx0 = cellOf(b.xmin), cx1 = cellOf(b.xmax), cy0 = cellOf(b.ymin), cy1 = cellOf(b.ymax);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerBox) {
        oversize_.push_back(key);
        return;
    }
    for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy) add(cx, cy, key);
}

void SpatialGrid::eraseBox(uint64_t key, const LayoutBox& b) {
    if (b.isEmpty()) return;
    const int64_t cx0 = cellOf(b.xmin), cx1 = cellOf(b.xmax), cy0 = cellOf(b.ymin), cy1 = cellOf(b.ymax);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerBox) {
        auto at = std::find(oversize_.begin(), oversize_.end(), key);
        if (at != oversize_.end()) {
            *at = oversize_.back();
            oversize_.pop_back();
        }
        return;
    }
    for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy) drop(cx, cy, key);
}

// The cells a segment passes through, column by column: within each column the segment's y range
// (widened by a mil against rounding) gives the rows. Insert and erase walk the same cells.
template <class F>
void SpatialGrid::segmentCells(LayoutPoint a, LayoutPoint b, F&& f) const {
    if (a.x > b.x) std::swap(a, b);
    const int64_t cx0 = cellOf(a.x), cx1 = cellOf(b.x);
    const int32_t ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    if (cx0 == cx1) {
        for (int64_t cy = cellOf(ylo); cy <= cellOf(yhi); ++cy) f(cx0, cy);
        return;
    }
    const double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
    for (int64_t cx = cx0; cx <= cx1; ++cx) {
        // The column's x range in board mils, cut to the segment.
        const double left = std::max<double>(a.x, double(cx * cellSize_ - kReach));
        const double right = std::min<double>(b.x, double((cx + 1) * cellSize_ - 1 - kReach));
        const double y1 = a.y + (left - a.x) * slope;
        const double y2 = a.y + (right - a.x) * slope;
        const auto lo = static_cast<int32_t>(std::floor(std::min(y1, y2))) - 1;
        const auto hi = static_cast<int32_t>(std::ceil(std::max(y1, y2))) + 1;
        for (int64_t cy = cellOf(std::max(lo, ylo)); cy <= cellOf(std::min(hi, yhi)); ++cy) f(cx, cy);
    }
}

void SpatialGrid::insertSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](int64_t cx, int64_t cy) { add(cx, cy, key); });
}

void SpatialGrid::eraseSegment(uint64_t key, LayoutPoint a, LayoutPoint b) {
    segmentCells(a, b, [&](int64_t cx, int64_t cy) { drop(cx, cy, key); });
}

}  // namespace aw::resident
