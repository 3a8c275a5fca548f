#pragma once
// The records of one partition by handle, in creation order. A record's position (its place in the
// creation order) stays fixed while records before it are deleted, so a walk may delete the record
// it stands on and go on from the next position. Positions are words: when the creation order is
// exhausted the deleted places are squeezed out, which renumbers the positions once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "resident/database/limits.h"

namespace aw::resident {

template <class T>
class RecordTable final {
public:
    struct Hit {
        int16_t handle;
        int position;
    };

    std::size_t size() const { return live_; }
    bool contains(int16_t h) const { return slotOf(h) != kNone; }

    T* find(int16_t h) {
        const uint32_t s = slotOf(h);
        return s == kNone ? nullptr : order_[s].value.get();
    }
    const T* find(int16_t h) const {
        const uint32_t s = slotOf(h);
        return s == kNone ? nullptr : order_[s].value.get();
    }
    int positionOf(int16_t h) const {
        const uint32_t s = slotOf(h);
        return s == kNone ? -1 : static_cast<int>(s);
    }

    // Whether a new record can get a position; squeezes the order when it is exhausted. `moved` is set
    // when positions changed.
    bool makeRoom(bool* moved = nullptr) {
        if (moved) *moved = false;
        if (order_.size() < static_cast<std::size_t>(limits::kMaxPosition)) return true;
        if (live_ == order_.size()) return false;
        compact();
        if (moved) *moved = true;
        return true;
    }

    // Adds a record under the free handle h; the caller has checked makeRoom().
    T& add(int16_t h, std::unique_ptr<T> value) {
        setSlot(h, static_cast<uint32_t>(order_.size()));
        order_.push_back(Slot{h, std::move(value)});
        ++live_;
        return *order_.back().value;
    }

    std::unique_ptr<T> remove(int16_t h) {
        const uint32_t slot = slotOf(h);
        if (slot == kNone) return nullptr;
        Slot& s = order_[slot];
        std::unique_ptr<T> out = std::move(s.value);
        setSlot(h, kNone);
        --live_;
        // Trailing deleted places can go at once: no walk can stand beyond the last record.
        while (!order_.empty() && !order_.back().value) order_.pop_back();
        return out;
    }

    // The record under `from` takes the free handle `to`, keeping its position.
    void rehandle(int16_t from, int16_t to) {
        const uint32_t slot = slotOf(from);
        setSlot(from, kNone);
        setSlot(to, slot);
        order_[slot].handle = to;
    }

    // The first record at or after position p that `accept` takes.
    template <class Accept>
    std::optional<Hit> next(int p, Accept&& accept) const {
        for (std::size_t i = static_cast<std::size_t>(std::max(p, 0)); i < order_.size(); ++i) {
            const Slot& s = order_[i];
            if (s.value && accept(s.handle, *s.value)) return Hit{s.handle, static_cast<int>(i)};
        }
        return std::nullopt;
    }

    // The record at position p, if one lives there.
    std::optional<Hit> at(int p) const {
        if (p < 0 || static_cast<std::size_t>(p) >= order_.size() ||
            !order_[static_cast<std::size_t>(p)].value)
            return std::nullopt;
        return Hit{order_[static_cast<std::size_t>(p)].handle, p};
    }

    // Every record in creation order.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : order_)
            if (s.value) f(s.handle, *s.value);
    }
    template <class F>
    void forEach(F&& f) {
        for (Slot& s : order_)
            if (s.value) f(s.handle, *s.value);
    }

    // The next free handle counted on from the last one given (never below `lowest`), skipping what
    // `usable` refuses; 0 when every handle is taken.
    template <class Usable>
    int16_t freeHandle(int16_t lowest, Usable&& usable) {
        int32_t h = std::max<int32_t>(counter_, lowest);
        for (int32_t tries = 0; tries < 32768; ++tries, ++h) {
            if (h > 32767) h = lowest;
            auto handle = static_cast<int16_t>(h);
            if (!contains(handle) && usable(handle)) {
                counter_ = static_cast<int16_t>(h == 32767 ? lowest : h + 1);
                return handle;
            }
        }
        return 0;
    }
    int16_t handleCounter() const { return counter_; }
    void setHandleCounter(int16_t c) { counter_ = c; }

    void clear() {
        order_.clear();
        slotOf_.clear();
        live_ = 0;
        counter_ = 1;
    }

private:
    struct Slot {
        int16_t handle;
        std::unique_ptr<T> value;
    };

    void compact() {
        std::vector<Slot> kept;
        kept.reserve(live_);
        for (Slot& s : order_)
            if (s.value) kept.push_back(std::move(s));
        order_ = std::move(kept);
        std::fill(slotOf_.begin(), slotOf_.end(), kNone);
        for (std::size_t i = 0; i < order_.size(); ++i) setSlot(order_[i].handle, static_cast<uint32_t>(i));
    }

    // The slots by handle, read as an unsigned word: a look-up on every call costs an index, not a hash.
    static constexpr uint32_t kNone = 0xffffffffu;
    static std::size_t indexOf(int16_t h) { return static_cast<uint16_t>(h); }
    uint32_t slotOf(int16_t h) const {
        const std::size_t i = indexOf(h);
        return i < slotOf_.size() ? slotOf_[i] : kNone;
    }
    void setSlot(int16_t h, uint32_t slot) {
        const std::size_t i = indexOf(h);
        if (i >= slotOf_.size()) {
            if (slot == kNone) return;
            slotOf_.resize(std::min<std::size_t>(std::max(i + 1, 2 * slotOf_.size()), 65536), kNone);
        }
        slotOf_[i] = slot;
    }

    std::vector<Slot> order_;
    std::vector<uint32_t> slotOf_;
    std::size_t live_ = 0;
    int16_t counter_ = 1;
};

}  // namespace aw::resident
