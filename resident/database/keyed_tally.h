#pragma once
// Records by key, each with a count: which traces hold a link, which nets hold a pin position. Most
// keys have one or two records and the wirelist adds and drops hundreds of thousands of them, so the
// keys sit in one open-addressed table and their records in one pool (no allocation per change):
// each key heads a chain of pool nodes, and freed nodes are taken again.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "resident/database/linear_probing.h"

namespace aw::resident {

class KeyedTally final {
public:
    // Adds delta to record h's count under `key`; a count that drops to none goes, and so does a key
    // left without records.
    void add(uint64_t key, int16_t h, int delta) {
        if (delta > 0) reserveKeys(keys_ + 1);
        if (table_.empty()) return;
        const std::size_t i = probe(key);
        if (table_[i].key == kFree) {
            if (delta <= 0) return;
            table_[i] = Slot{key, kEnd};
            ++keys_;
        }
        uint32_t prev = kEnd, n = table_[i].head;
        while (n != kEnd && nodes_[n].h != h) {
            prev = n;
            n = nodes_[n].next;
        }
        if (n == kEnd) {
            if (delta <= 0) return;
            n = take(h);
            (prev == kEnd ? table_[i].head : nodes_[prev].next) = n;
        }
        if ((nodes_[n].count += delta) > 0) return;
        (prev == kEnd ? table_[i].head : nodes_[prev].next) = nodes_[n].next;
        give(n);
        if (table_[i].head == kEnd) removeSlot(i);
    }

    // f(h, count) for every record under `key`, in the order they came.
    template <class F>
    void forEach(uint64_t key, F&& f) const {
        const std::size_t i = locate(key);
        if (i == table_.size()) return;
        for (uint32_t n = table_[i].head; n != kEnd; n = nodes_[n].next) f(nodes_[n].h, nodes_[n].count);
    }

    bool contains(uint64_t key, int16_t h) const {
        bool found = false;
        forEach(key, [&](int16_t r, int) { found = found || r == h; });
        return found;
    }

    void clear() {
        table_.clear();
        nodes_.clear();
        free_ = kEnd;
        keys_ = 0;
        shift_ = 64;
    }

private:
    static constexpr uint64_t kFree = ~uint64_t{0};  // no key of the partitions uses all 64 bits
    static constexpr uint32_t kEnd = 0xffffffffu;

    struct Slot {
        uint64_t key = kFree;
        uint32_t head = kEnd;
    };
    struct Node {
        int16_t h = 0;
        int32_t count = 0;
        uint32_t next = kEnd;
    };

    std::size_t home(uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t probe(uint64_t key) const { return probeSlot(table_, home(key), key, kFree); }
    // The slot of the key, or the table's size when it has none.
    std::size_t locate(uint64_t key) const {
        if (table_.empty()) return 0;
        const std::size_t i = probe(key);
        return table_[i].key == key ? i : table_.size();
    }
    void reserveKeys(std::size_t keys) {
        if (2 * keys <= table_.size()) return;
        const std::size_t size = std::max<std::size_t>(16, std::bit_ceil(2 * keys));
        std::vector<Slot> old = std::move(table_);
        table_.assign(size, Slot{});
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        for (const Slot& s : old)
            if (s.key != kFree) table_[probe(s.key)] = s;
    }
    void removeSlot(std::size_t hole) {
        eraseSlot(table_, hole, kFree, [this](uint64_t key) { return home(key); });
        --keys_;
    }
    uint32_t take(int16_t h) {
        uint32_t n = free_;
        if (n != kEnd) {
            free_ = nodes_[n].next;
        } else {
            n = static_cast<uint32_t>(nodes_.size());
            nodes_.emplace_back();
        }
        nodes_[n] = Node{h, 0, kEnd};
        return n;
    }
    void give(uint32_t n) {
        nodes_[n].next = free_;
        free_ = n;
    }

    std::vector<Slot> table_;  // a power of two long, at most half full, or empty
    std::vector<Node> nodes_;
    uint32_t free_ = kEnd;
    std::size_t keys_ = 0;
    unsigned shift_ = 64;
};

}  // namespace aw::resident
