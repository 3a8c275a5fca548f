#pragma once
// A uniform grid of square cells over the board, kept sparse (only cells that hold something exist),
// for the searches with a tolerance or a box. Items are points, boxes (every cell they cover) or
// segments (every cell the segment passes through). A box too large for the grid goes to a short
// list that every search looks at. Keys are the callers' own; a search hands back every key of the
// cells it meets (a box or segment once per cell) and the caller applies the exact test.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "resident/database/geometry.h"

namespace aw::resident {

class SpatialGrid final {
public:
    explicit SpatialGrid(int32_t cellSize) : cellSize_(cellSize) {}

    void insertPoint(uint64_t key, LayoutPoint p);
    void erasePoint(uint64_t key, LayoutPoint p);
    void insertBox(uint64_t key, const LayoutBox& b);
    void eraseBox(uint64_t key, const LayoutBox& b);
    void insertSegment(uint64_t key, LayoutPoint a, LayoutPoint b);
    void eraseSegment(uint64_t key, LayoutPoint a, LayoutPoint b);
    void clear() {
        cells_.clear();
        oversize_.clear();
    }
    bool empty() const { return cells_.empty() && oversize_.empty(); }

    // Calls f(key) for the items of every cell that meets `query` and for the oversize items.
    template <class F>
    void visit(const LayoutBox& query, F&& f) const {
        if (query.isEmpty()) return;
        const int64_t cx0 = cellOf(query.xmin), cx1 = cellOf(query.xmax);
        const int64_t cy0 = cellOf(query.ymin), cy1 = cellOf(query.ymax);
        const auto wanted = static_cast<uint64_t>((cx1 - cx0 + 1) * (cy1 - cy0 + 1));
        if (wanted > cells_.size()) {
            for (const auto& [k, items] : cells_) {
                int64_t cx = static_cast<int64_t>(k >> 32), cy = static_cast<int64_t>(k & 0xffffffffu);
                if (cx < cx0 || cx > cx1 || cy < cy0 || cy > cy1) continue;
                for (uint64_t key : items) f(key);
            }
        } else {
            for (int64_t cx = cx0; cx <= cx1; ++cx)
                for (int64_t cy = cy0; cy <= cy1; ++cy) {
                    auto it = cells_.find(cellKey(cx, cy));
                    if (it == cells_.end()) continue;
                    for (uint64_t key : it->second) f(key);
                }
        }
        for (uint64_t key : oversize_) f(key);
    }

private:
    // Coordinates are clamped to a range well beyond any placed symbol, so cells stay non-negative.
    static constexpr int32_t kReach = 1 << 17;
    static constexpr int64_t kMaxCellsPerBox = 64;

    int64_t cellOf(int32_t v) const {
        int64_t c = std::clamp<int64_t>(v, -kReach, kReach) + kReach;
        return c / cellSize_;
    }
    static uint64_t cellKey(int64_t cx, int64_t cy) {
        return (static_cast<uint64_t>(cx) << 32) | static_cast<uint64_t>(cy);
    }
    void add(int64_t cx, int64_t cy, uint64_t key) { cells_[cellKey(cx, cy)].push_back(key); }
    void drop(int64_t cx, int64_t cy, uint64_t key);
    template <class F>
    void segmentCells(LayoutPoint a, LayoutPoint b, F&& f) const;

    int32_t cellSize_;
    std::unordered_map<uint64_t, std::vector<uint64_t>> cells_;
    std::vector<uint64_t> oversize_;
};

}  // namespace aw::resident
