#pragma once
// One call of a kernel entry, as a handler sees it. Every argument is read when the call comes in,
// before any result is written, so a caller may pass a registered word as an argument of the same
// call.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kernel/operation_table.h"

namespace aw::resident {

class KernelCall final {
public:
    static constexpr std::size_t kMaxWords = 24;

    // `words` are the words of the call form without the ArgumentCount. The string entries pass the
    // text put into the transfer buffer, or the buffer a caller gets it into (its length is word 0).
    KernelCall(Op op, std::span<int16_t* const> words, std::string_view text = {},
               std::string* buffer = nullptr)
        : op_(op), pointers_(words), text_(text), buffer_(buffer) {
        for (std::size_t i = 0; i < words.size() && i < kMaxWords; ++i) values_[i] = *words[i];
    }

    Op op() const { return op_; }
    // Word i of the call form: 0 is the function code (or the mode) where the entry has codes, then
    // the arguments in order (a sub-code is word 1).
    int16_t operator[](std::size_t i) const { return i < kMaxWords ? values_[i] : int16_t{0}; }
    // The ArgumentCount: the number of words before it.
    int count() const { return static_cast<int>(pointers_.size()); }
    // Writes back into the caller's word i (the few operations that return through an argument).
    void writeBack(std::size_t i, int16_t v) const {
        if (i < pointers_.size()) *pointers_[i] = v;
    }
    // The caller's word i itself, for the registrations that keep it.
    int16_t* word(std::size_t i) const { return i < pointers_.size() ? pointers_[i] : nullptr; }
    std::string_view text() const { return text_; }
    std::string* buffer() const { return buffer_; }

private:
    Op op_;
    std::span<int16_t* const> pointers_;
    std::array<int16_t, kMaxWords> values_{};
    std::string_view text_;
    std::string* buffer_;
};

}  // namespace aw::resident
