#pragma once
// The words a program registers with the kernel, which the kernel writes during later calls.
#include <array>
#include <cstdint>

namespace aw {

struct ResultBlock {
    int16_t event = 0;
    int16_t status = 0;
    int16_t item = 0;
    int16_t menu = 0;
    int16_t value = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// The seven ResultBlock words, the sixteen RecordBlock words (R0 is the same word as Status) and the
// function-key word of one program.
struct RegisteredWords {
    ResultBlock result;
    std::array<int16_t, 16> record{};  // record[0] unused: R0 is result.status
    int16_t functionKeyCode = 0;

    int16_t& R(int i) { return i == 0 ? result.status : record[static_cast<std::size_t>(i)]; }
    int16_t R(int i) const { return i == 0 ? result.status : record[static_cast<std::size_t>(i)]; }
};

}  // namespace aw
