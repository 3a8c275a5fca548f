#pragma once
// The ParameterArea: 1024 bytes reached as bytes (Param) and as little-endian words at even
// offsets (AuxParam); the two views overlay.
#include <array>
#include <cstdint>

namespace aw::resident {

class ParameterArea final {
public:
    static constexpr int kSize = 1024;

    int16_t byte(int n) const { return inRange(n) ? bytes_[static_cast<std::size_t>(n)] : int16_t{0}; }
    void setByte(int n, int v) {
        if (inRange(n)) bytes_[static_cast<std::size_t>(n)] = static_cast<uint8_t>(v & 255);
    }
    int16_t word(int k) const {
        if (!inRange(k) || !inRange(k + 1)) return 0;
        return static_cast<int16_t>(bytes_[static_cast<std::size_t>(k)] |
                                    (bytes_[static_cast<std::size_t>(k) + 1] << 8));
    }
    void setWord(int k, int v) {
        setByte(k, v & 255);
        setByte(k + 1, (v >> 8) & 255);
    }

private:
    static bool inRange(int n) { return n >= 0 && n < kSize; }
    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace aw::resident
