#pragma once
// A set of record positions as bits, with a summary bit for every word that holds any: the next
// position at or after p is found in a few word reads, and adding or dropping one costs two writes.
// The wirelist and the trace join mark and unmark traces by the ten thousand, one group at a time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace aw::resident {

class PositionBits final {
public:
    bool contains(uint32_t pos) const {
        const std::size_t w = pos >> 6;
        return w < words_.size() && ((words_[w] >> (pos & 63)) & 1) != 0;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void insert(uint32_t pos) {
        const std::size_t w = pos >> 6;
        if (w >= words_.size()) {
            words_.resize(w + 1, 0);
            summary_.resize((words_.size() + 63) >> 6, 0);
        }
        const uint64_t bit = uint64_t{1} << (pos & 63);
        if (words_[w] & bit) return;
        words_[w] |= bit;
        summary_[w >> 6] |= uint64_t{1} << (w & 63);
        ++count_;
    }
    void erase(uint32_t pos) {
        const std::size_t w = pos >> 6;
        if (w >= words_.size()) return;
        const uint64_t bit = uint64_t{1} << (pos & 63);
        if ((words_[w] & bit) == 0) return;
        if ((words_[w] &= ~bit) == 0) summary_[w >> 6] &= ~(uint64_t{1} << (w & 63));
        --count_;
    }
    void clear() {
        words_.clear();
        summary_.clear();
        count_ = 0;
    }

    // The first position at or after p.
    std::optional<uint32_t> lowerBound(uint32_t p) const {
        std::size_t w = p >> 6;
        if (w >= words_.size()) return std::nullopt;
        if (const uint64_t here = words_[w] & (~uint64_t{0} << (p & 63)); here != 0)
            return static_cast<uint32_t>((w << 6) + static_cast<std::size_t>(std::countr_zero(here)));
        ++w;
        for (std::size_t s = w >> 6; s < summary_.size(); ++s) {
            uint64_t marks = summary_[s];
            if (s == w >> 6) marks &= (w & 63) == 0 ? ~uint64_t{0} : ~uint64_t{0} << (w & 63);
            if (marks == 0) continue;
            const std::size_t at = (s << 6) + static_cast<std::size_t>(std::countr_zero(marks));
            return static_cast<uint32_t>((at << 6) + static_cast<std::size_t>(std::countr_zero(words_[at])));
        }
        return std::nullopt;
    }

    // f(pos) for every position held by any of `sets`, in order, each once. The sets as they stood
    // word by word: f may drop the position it is given, or add one that it has passed.
    template <class F>
    static void forEachInAny(std::span<const PositionBits* const> sets, F&& f) {
        std::size_t summaries = 0;
        for (const PositionBits* s : sets) summaries = std::max(summaries, s->summary_.size());
        for (std::size_t si = 0; si < summaries; ++si) {
            uint64_t marks = 0;
            for (const PositionBits* s : sets)
                if (si < s->summary_.size()) marks |= s->summary_[si];
            while (marks != 0) {
                const std::size_t w = (si << 6) + static_cast<std::size_t>(std::countr_zero(marks));
                marks &= marks - 1;
                uint64_t bits = 0;
                for (const PositionBits* s : sets)
                    if (w < s->words_.size()) bits |= s->words_[w];
                while (bits != 0) {
                    f(static_cast<uint32_t>((w << 6) + static_cast<std::size_t>(std::countr_zero(bits))));
                    bits &= bits - 1;
                }
            }
        }
    }

private:
    std::vector<uint64_t> words_;
    std::vector<uint64_t> summary_;  // bit w: words_[w] is not 0
    std::size_t count_ = 0;
};

}  // namespace aw::resident
