// The indexes that the trace and net partitions keep beside their records: record positions as bits
// (the traces by flag bit) and records by key with a count (traces by link, nets by pin position).
// Each answers as a plain ordered container would, through growth, collisions and removals.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "resident/database/keyed_tally.h"
#include "resident/database/position_bits.h"

namespace aw {

using namespace aw::resident;
namespace {

std::vector<uint32_t> walk(const PositionBits& bits, uint32_t from = 0) {
    std::vector<uint32_t> out;
    for (auto at = bits.lowerBound(from); at; at = bits.lowerBound(*at + 1)) out.push_back(*at);
    return out;
}

TEST(PositionBitsTest, TheNextPositionAcrossWordsAndSummaryWords) {
    PositionBits bits;
    // 63/64 part two words, 4095/4096 two summary words, 40000 lies far beyond the rest.
    for (uint32_t p : {0u, 63u, 64u, 4095u, 4096u, 40000u}) bits.insert(p);
    bits.insert(64);  // twice: held once
    EXPECT_EQ(bits.size(), 6u);
    EXPECT_EQ(walk(bits), (std::vector<uint32_t>{0, 63, 64, 4095, 4096, 40000}));
    EXPECT_EQ(bits.lowerBound(1), 63u);
    EXPECT_EQ(bits.lowerBound(65), 4095u);
    EXPECT_EQ(bits.lowerBound(4097), 40000u);
    EXPECT_EQ(bits.lowerBound(40001), std::nullopt);
    EXPECT_EQ(bits.lowerBound(99999), std::nullopt);

    bits.erase(4095);
    bits.erase(4096);
    bits.erase(7);  // not held
    EXPECT_EQ(bits.size(), 4u);
    EXPECT_EQ(bits.lowerBound(65), 40000u);
    EXPECT_FALSE(bits.contains(4096));
    EXPECT_TRUE(bits.contains(63));
    bits.clear();
    EXPECT_TRUE(bits.empty());
    EXPECT_EQ(bits.lowerBound(0), std::nullopt);
}

TEST(PositionBitsTest, AnyOfSeveralSetsInOrderEachOnce) {
    PositionBits a, b, c;
    for (uint32_t p : {5u, 70u, 9000u}) a.insert(p);
    for (uint32_t p : {5u, 71u, 130u}) b.insert(p);
    c.insert(20000);
    std::vector<uint32_t> seen;
    const PositionBits* sets[] = {&a, &b, &c};
    // The walk drops what it is given, as the mass update does with the bits it clears.
    PositionBits::forEachInAny(sets, [&](uint32_t p) {
        seen.push_back(p);
        a.erase(p);
        b.erase(p);
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{5, 70, 71, 130, 9000, 20000}));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
}

TEST(PositionBitsTest, AgreesWithAnOrderedSetUnderRandomChange) {
    std::mt19937 rng(7);
    PositionBits bits;
    std::set<uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t p = rng() % 33000;
        if (rng() % 3 == 0) {
            bits.erase(p);
            model.erase(p);
        } else {
            bits.insert(p);
            model.insert(p);
        }
        const uint32_t q = rng() % 33500;
        auto it = model.lower_bound(q);
        ASSERT_EQ(bits.lowerBound(q), it == model.end() ? std::nullopt : std::optional<uint32_t>(*it));
    }
    EXPECT_EQ(bits.size(), model.size());
    EXPECT_EQ(walk(bits), std::vector<uint32_t>(model.begin(), model.end()));
}

std::map<int16_t, int> under(const KeyedTally& tally, uint64_t key) {
    std::map<int16_t, int> out;
    tally.forEach(key, [&](int16_t h, int count) { out[h] += count; });
    return out;
}

TEST(KeyedTallyTest, CountsPerRecordAndKeyGoWhenTheyReachNone) {
    KeyedTally t;
    t.add(10, 3, 1);
    t.add(10, 3, 1);
    t.add(10, 5, 1);
    t.add(11, 3, 1);
    EXPECT_EQ(under(t, 10), (std::map<int16_t, int>{{3, 2}, {5, 1}}));
    t.add(10, 3, -1);
    EXPECT_EQ(under(t, 10), (std::map<int16_t, int>{{3, 1}, {5, 1}}));
    t.add(10, 3, -1);
    EXPECT_FALSE(t.contains(10, 3));
    EXPECT_TRUE(t.contains(10, 5));
    t.add(10, 5, -1);
    EXPECT_TRUE(under(t, 10).empty());
    // Dropping what is not there changes nothing, and makes no key.
    t.add(12, 1, -1);
    t.add(11, 4, -1);
    EXPECT_TRUE(under(t, 12).empty());
    EXPECT_EQ(under(t, 11), (std::map<int16_t, int>{{3, 1}}));
    t.clear();
    EXPECT_TRUE(under(t, 11).empty());
    t.add(11, 2, 1);
    EXPECT_EQ(under(t, 11), (std::map<int16_t, int>{{2, 1}}));
}

TEST(KeyedTallyTest, AgreesWithAMapOfMapsUnderRandomChange) {
    // Few keys close together, so that keys collide, tables grow and removals shift slots back.
    std::mt19937 rng(11);
    KeyedTally t;
    std::map<uint64_t, std::map<int16_t, int>> model;
    for (int step = 0; step < 40000; ++step) {
        const uint64_t key = (uint64_t{rng() % 300} << 16) | (rng() % 4);
        const auto h = static_cast<int16_t>(rng() % 6 - 2);
        const int delta = rng() % 5 < 3 ? 1 : -1;
        t.add(key, h, delta);
        auto& nets = model[key];
        if (delta > 0) {
            ++nets[h];
        } else if (auto it = nets.find(h); it != nets.end() && --it->second == 0) {
            nets.erase(it);
        }
        if (nets.empty()) model.erase(key);
        if (step % 97 == 0)
            for (const auto& [k, nets] : model) ASSERT_EQ(under(t, k), nets) << "key " << k;
    }
    for (uint64_t k = 0; k < (uint64_t{300} << 16); k += 1 << 16)
        for (uint64_t low = 0; low < 4; ++low) {
            const std::map<int16_t, int> none;
            auto it = model.find(k | low);
            EXPECT_EQ(under(t, k | low), it == model.end() ? none : it->second);
        }
}

}  // namespace
}  // namespace aw
