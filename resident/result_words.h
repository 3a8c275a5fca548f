#pragma once
// The registered words of the running program as the kernel writes them: through the pointers that
// Reg.ResultBlock, Reg.RecordBlock and Reg.KeyCode gave, or, before registration, into a scratch
// block whose writes are counted.
#include <array>
#include <cstdint>

namespace aw::resident {

enum class Result : uint8_t { Event, Status, Item, Menu, Value, X, Y };

class ResultWords final {
public:
    void registerResult(std::array<int16_t*, 7> words) { result_ = words; }
    void registerRecord(std::array<int16_t*, 16> words) { record_ = words; }
    void registerKeyCode(int16_t* word) { key_ = word; }
    // Dropped at every chain, so the kernel never writes into a program that no longer exists.
    void drop() {
        result_.fill(nullptr);
        record_.fill(nullptr);
        key_ = nullptr;
    }
    bool resultRegistered() const { return result_[0] != nullptr; }
    bool recordRegistered() const { return record_[1] != nullptr; }
    int16_t* statusWord() const { return result_[1]; }

    void set(Result r, int16_t v) { write(result_[static_cast<std::size_t>(r)], v); }
    void status(int16_t v) { set(Result::Status, v); }
    // R0 is the Status word.
    void record(int i, int16_t v) {
        if (i == 0)
            status(v);
        else
            write(record_[static_cast<std::size_t>(i)], v);
    }
    int16_t get(Result r) const {
        auto* p = result_[static_cast<std::size_t>(r)];
        return p ? *p : int16_t{0};
    }

    int unregisteredWrites() const { return unregisteredWrites_; }

private:
    void write(int16_t* p, int16_t v) {
        if (p) {
            *p = v;
        } else {
            scratch_ = v;
            ++unregisteredWrites_;
        }
    }

    std::array<int16_t*, 7> result_{};
    std::array<int16_t*, 16> record_{};
    int16_t* key_ = nullptr;
    int16_t scratch_ = 0;
    int unregisteredWrites_ = 0;
};

}  // namespace aw::resident
