#pragma once
// Display lists: numbered lists of five-word entries that the programs keep in the kernel (outlines
// of a hatch fill, aperture lists). Entries are numbered from 1 and renumber when one is deleted.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace aw::resident {

using DisplayEntry = std::array<int16_t, 5>;

class DisplayLists final {
public:
    DisplayLists(std::size_t maxLists, std::size_t maxEntries)
        : maxLists_(maxLists), maxEntries_(maxEntries) {}

    // An existing list keeps its entries.
    bool create(int16_t list) {
        if (lists_.count(list)) return true;
        if (lists_.size() >= maxLists_) return false;
        lists_[list];
        return true;
    }
    void remove(int16_t list) {
        auto it = lists_.find(list);
        if (it == lists_.end()) return;
        total_ -= it->second.size();
        lists_.erase(it);
    }
    // pos -1 appends; pos k inserts before entry k (k = count + 1 appends).
    bool insert(int16_t list, int pos, const DisplayEntry& e) {
        auto it = lists_.find(list);
        if (it == lists_.end() || total_ >= maxEntries_) return false;
        auto& v = it->second;
        if (pos == -1) pos = static_cast<int>(v.size()) + 1;
        if (pos < 1 || pos > static_cast<int>(v.size()) + 1) return false;
        v.insert(v.begin() + (pos - 1), e);
        ++total_;
        return true;
    }
    const DisplayEntry* entry(int16_t list, int n) const {
        auto it = lists_.find(list);
        if (it == lists_.end() || n < 1 || n > static_cast<int>(it->second.size())) return nullptr;
        return &it->second[static_cast<std::size_t>(n - 1)];
    }
    // The first entry numbered from or above with w4 = a and w5 = b; 0 when none.
    int find(int16_t list, int from, int16_t a, int16_t b) const {
        auto it = lists_.find(list);
        if (it == lists_.end()) return 0;
        const auto& v = it->second;
        for (std::size_t i = static_cast<std::size_t>(from < 1 ? 0 : from - 1); i < v.size(); ++i)
            if (v[i][3] == a && v[i][4] == b) return static_cast<int>(i + 1);
        return 0;
    }
    bool erase(int16_t list, int n) {
        auto it = lists_.find(list);
        if (it == lists_.end() || n < 1 || n > static_cast<int>(it->second.size())) return false;
        it->second.erase(it->second.begin() + (n - 1));
        --total_;
        return true;
    }

private:
    std::size_t maxLists_;
    std::size_t maxEntries_;
    std::size_t total_ = 0;
    std::map<int16_t, std::vector<DisplayEntry>> lists_;
};

}  // namespace aw::resident
