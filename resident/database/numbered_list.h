#pragma once
// A list numbered 1..N that renumbers when an item is inserted or deleted (entries, elements, trace
// points). Each item also has an id that stays with it for its life, so the spatial indexes key on
// ids and need no change when the items behind a deletion move down by one.
#include <cstdint>
#include <utility>
#include <vector>

namespace aw::resident {

template <class T>
class NumberedList final {
public:
    using Id = uint32_t;

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    bool has(int n) const { return n >= 1 && n <= size(); }

    T& at(int n) { return items_[static_cast<std::size_t>(n - 1)].value; }
    const T& at(int n) const { return items_[static_cast<std::size_t>(n - 1)].value; }
    Id idAt(int n) const { return items_[static_cast<std::size_t>(n - 1)].id; }

    // 0 when the id is not in the list.
    int numberOf(Id id) const {
        if (id >= pos_.size() || pos_[id] < 0) return 0;
        return pos_[id] + 1;
    }
    const T& byId(Id id) const { return items_[static_cast<std::size_t>(pos_[id])].value; }
    T& byId(Id id) { return items_[static_cast<std::size_t>(pos_[id])].value; }

    // Inserts as item n (1..size + 1); the items from n on move up by one.
    Id insert(int n, T value) {
        Id id;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        } else {
            id = static_cast<Id>(pos_.size());
            pos_.push_back(-1);
        }
        auto at = items_.begin() + (n - 1);
        items_.insert(at, Item{id, std::move(value)});
        renumberFrom(n - 1);
        return id;
    }
    Id append(T value) { return insert(size() + 1, std::move(value)); }

    T erase(int n) {
        auto at = items_.begin() + (n - 1);
        T out = std::move(at->value);
        pos_[at->id] = -1;
        free_.push_back(at->id);
        items_.erase(at);
        renumberFrom(n - 1);
        return out;
    }

    void clear() {
        items_.clear();
        pos_.clear();
        free_.clear();
    }
    void reserve(std::size_t n) {
        items_.reserve(n);
        pos_.reserve(n);
    }

    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            f(static_cast<int>(i) + 1, items_[i].id, items_[i].value);
    }

private:
    struct Item {
        Id id;
        T value;
    };
    void renumberFrom(int index) {
        for (std::size_t i = static_cast<std::size_t>(index); i < items_.size(); ++i)
            pos_[items_[i].id] = static_cast<int32_t>(i);
    }

    std::vector<Item> items_;
    std::vector<int32_t> pos_;
    std::vector<Id> free_;
};

}  // namespace aw::resident
