#pragma once
// The kernel's one histogram of widths 1..255 for the aperture check.
#include <array>
#include <cstdint>

namespace aw::resident {

class WidthHistogram final {
public:
    void reset() { counts_.fill(0); }
    void add(int width) {
        if (width >= 1 && width <= 255) ++counts_[static_cast<std::size_t>(width)];
    }
    int32_t count(int width) const {
        return width >= 1 && width <= 255 ? counts_[static_cast<std::size_t>(width)] : 0;
    }

private:
    std::array<int32_t, 256> counts_{};
};

}  // namespace aw::resident
