// The spatial grid keeps every item it was given and nothing it was told to forget, through cells
// that grow, empty and move, filled item by item or in batches, with searches and erases in between.
#include "resident/database/spatial_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <vector>

namespace aw {

using namespace aw::resident;
namespace {

// An item as the test remembers it.
struct Item {
    enum Kind { Point, Segment, Box } kind;
    LayoutPoint a, b;  // a box spans a..b
};

bool meets(const Item& item, const LayoutBox& q) {
    switch (item.kind) {
        case Item::Point:
            return q.contains(item.a);
        case Item::Box:
            return LayoutBox::spanning(item.a, item.b).meets(q);
        case Item::Segment:
            // Enough for the test: an end point in the box.
            return q.contains(item.a) || q.contains(item.b);
    }
    return false;
}

class GridUnderChange {
public:
    explicit GridUnderChange(uint32_t seed) : rng_(seed) {}

    void insert(uint64_t key, const Item& item) {
        switch (item.kind) {
            case Item::Point:
                grid_.insertPoint(key, item.a);
                break;
            case Item::Segment:
                grid_.insertSegment(key, item.a, item.b);
                break;
            case Item::Box:
                grid_.insertBox(key, LayoutBox::spanning(item.a, item.b));
                break;
        }
        live_.emplace(key, item);
    }
    void erase(uint64_t key) {
        const Item item = live_.at(key);
        switch (item.kind) {
            case Item::Point:
                grid_.erasePoint(key, item.a);
                break;
            case Item::Segment:
                grid_.eraseSegment(key, item.a, item.b);
                break;
            case Item::Box:
                grid_.eraseBox(key, LayoutBox::spanning(item.a, item.b));
                break;
        }
        live_.erase(key);
    }

    // Points crowd into a corner of the board so that cells hold many and grow; a few segments and
    // boxes, some too large for the cells, cross them, starting there or anywhere on the board (a
    // batch over a small area and one over a wide area are laid out differently).
    Item randomItem(bool anywhereOnTheBoard) {
        std::uniform_int_distribution<int> crowded(-700, 700), anywhere(-16000, 16000), step(-900, 900);
        auto& from = anywhereOnTheBoard ? anywhere : crowded;
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng_);
        if (kind < 7) return {Item::Point, {crowded(rng_), crowded(rng_)}, {}};
        const LayoutPoint a{from(rng_), from(rng_)};
        const LayoutPoint b{a.x + step(rng_) * (kind == 9 ? 10 : 1), a.y + step(rng_)};
        return {kind == 7 ? Item::Segment : Item::Box, a, b};
    }
    uint64_t randomLiveKey() {
        auto it = live_.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, live_.size() - 1)(rng_));
        return it->first;
    }

    // Every live item that meets a box comes back, a point once; no erased item comes back.
    void check(int queries) {
        std::uniform_int_distribution<int> at(-1500, 1500), far(-16000, 16000), reach(0, 400);
        for (int i = 0; i < queries; ++i) {
            const int x = i % 3 == 0 ? far(rng_) : at(rng_), y = i % 3 == 0 ? far(rng_) : at(rng_);
            const LayoutBox q = LayoutBox::around(x, y, reach(rng_), reach(rng_));
            std::map<uint64_t, int> seen;
            grid_.visit(q, [&](uint64_t key) { ++seen[key]; });
            for (const auto& [key, item] : live_) {
                if (!meets(item, q)) continue;
                ASSERT_TRUE(seen.count(key)) << "item " << key << " lost";
                if (item.kind == Item::Point) {
                    ASSERT_EQ(seen[key], 1) << "point " << key;
                }
            }
            for (const auto& [key, times] : seen) ASSERT_TRUE(live_.count(key)) << "item " << key << " kept";
        }
        ASSERT_EQ(grid_.empty(), live_.empty());
    }

    SpatialGrid grid_{64};
    std::mt19937 rng_;
    std::map<uint64_t, Item> live_;
};

// Whether items go in one by one or in batches, and whether searches and erases come while a
// batch is open.
enum class Filling { OneByOne, Batches, BatchesSearchedOpen };

const char* const kFillingNames[] = {"OneByOne", "Batches", "BatchesSearchedOpen"};

std::ostream& operator<<(std::ostream& os, Filling f) {
    return os << kFillingNames[static_cast<int>(f)];
}

std::string fillingName(const ::testing::TestParamInfo<Filling>& row) {
    return kFillingNames[static_cast<int>(row.param)];
}

class SpatialGridChanges : public ::testing::TestWithParam<Filling> {};

TEST_P(SpatialGridChanges, KeepEveryItemThroughGrowthErasesAndSqueezes) {
    GridUnderChange g(GetParam() == Filling::OneByOne ? 5u : 6u);
    uint64_t next = 1;
    // Rounds of filling and thinning: cells empty and leave the table, runs move and the pool is
    // squeezed, and erased keys must never come back.
    for (int round = 0; round < 6; ++round) {
        const bool batch = GetParam() != Filling::OneByOne;
        if (batch) g.grid_.openBatch();
        for (int i = 0; i < 3000; ++i) {
            g.insert(next++, g.randomItem(round % 2 == 1));
            if (GetParam() == Filling::BatchesSearchedOpen && i % 1000 == 999) {
                g.check(20);
                g.erase(g.randomLiveKey());
            }
        }
        if (batch) g.grid_.closeBatch();
        g.check(60);
        const std::size_t keep = round % 2 == 0 ? 200 : 2000;
        while (g.live_.size() > keep) g.erase(g.randomLiveKey());
        g.check(60);
    }
    while (!g.live_.empty()) g.erase(g.randomLiveKey());
    g.check(10);
}

INSTANTIATE_TEST_SUITE_P(Fillings, SpatialGridChanges,
                         ::testing::Values(Filling::OneByOne, Filling::Batches, Filling::BatchesSearchedOpen),
                         fillingName);

TEST(SpatialGrid, ManyItemsOfOneCellComeBackOnceEach) {
    SpatialGrid grid(64);
    grid.openBatch();
    for (uint64_t k = 1; k <= 5000; ++k) grid.insertPoint(k, {10, 10});
    grid.closeBatch();
    for (uint64_t k = 5001; k <= 6000; ++k) grid.insertPoint(k, {20, 20});  // the same cell
    for (uint64_t k = 1; k <= 6000; k += 2) grid.erasePoint(k, {k <= 5000 ? 10 : 20, k <= 5000 ? 10 : 20});
    std::vector<uint64_t> seen;
    grid.visit(LayoutBox::around(15, 15, 1, 1), [&](uint64_t key) { seen.push_back(key); });
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 3000u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 2 * (i + 1));
    grid.visit(LayoutBox::around(500, 500, 10, 10), [&](uint64_t key) { ADD_FAILURE() << key; });
}

TEST(SpatialGrid, ClearForgetsWaitingItems) {
    SpatialGrid grid(128);
    grid.openBatch();
    grid.insertSegment(7, {0, 0}, {1000, 1000});
    EXPECT_FALSE(grid.empty());
    grid.clear();
    EXPECT_TRUE(grid.empty());
    grid.closeBatch();
    grid.visit(LayoutBox::around(500, 500, 2000, 2000), [&](uint64_t key) { ADD_FAILURE() << key; });
}

}  // namespace
}  // namespace aw
