#pragma once
// Handles by stored name, oldest first: names may repeat and a search by name answers the record
// created first.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace aw::resident {

class NameIndex final {
public:
    // `positionOf` gives a handle's creation position, to keep each list in creation order.
    template <class PositionOf>
    void add(int16_t h, const std::string& name, PositionOf&& positionOf) {
        auto& list = byName_[name];
        const int pos = positionOf(h);
        // A record made after all the others of its name (a load makes them in order) goes last.
        if (list.empty() || positionOf(list.back()) < pos) {
            list.push_back(h);
            return;
        }
        auto at = std::find_if(list.begin(), list.end(), [&](int16_t o) { return positionOf(o) > pos; });
        list.insert(at, h);
    }
    void remove(int16_t h, const std::string& name) {
        auto it = byName_.find(name);
        if (it == byName_.end()) return;
        std::erase(it->second, h);
        if (it->second.empty()) byName_.erase(it);
    }
    // The oldest handle of that name that `accept` takes, else 0.
    template <class Accept>
    int16_t oldest(const std::string& name, Accept&& accept) const {
        auto it = byName_.find(name);
        if (it == byName_.end()) return 0;
        for (int16_t h : it->second)
            if (accept(h)) return h;
        return 0;
    }
    void clear() { byName_.clear(); }

private:
    std::unordered_map<std::string, std::vector<int16_t>> byName_;
};

}  // namespace aw::resident
