#pragma once
// The grid table: the selected grid (1..4), the four grid values and a second set of four (entries
// 10..13), in mils; and whether the raster of the selected grid is shown.
#include <array>
#include <cmath>
#include <cstdint>

namespace aw::resident {

class GridTable final {
public:
    static constexpr bool validEntry(int k) { return (k >= 1 && k <= 4) || (k >= 10 && k <= 13); }

    int selected() const { return selected_; }
    // Only a grid number 1..4 is taken: a setup that writes another value changes nothing.
    void select(int k) {
        if (k >= 1 && k <= 4) selected_ = k;
    }
    int16_t value(int k) const { return validEntry(k) ? values_[index(k)] : int16_t{0}; }
    void setValue(int k, int16_t v) {
        if (validEntry(k)) values_[index(k)] = v;
    }
    int16_t selectedValue() const { return value(selected_); }

    bool rasterShown() const { return raster_; }
    void showRaster(bool on) { raster_ = on; }

    // The nearest point of the grid of pitch g with origin o; g <= 0 leaves the point as it is.
    static int16_t snap(int v, int origin, int g) {
        if (g <= 0) return static_cast<int16_t>(v);
        double n = std::round(static_cast<double>(v - origin) / g);
        double s = origin + n * g;
        if (s > 32767) s -= g * std::ceil((s - 32767) / g);
        if (s < -32768) s += g * std::ceil((-32768 - s) / g);
        return static_cast<int16_t>(s);
    }

private:
    static std::size_t index(int k) { return static_cast<std::size_t>(k <= 4 ? k - 1 : k - 6); }

    int selected_ = 1;
    std::array<int16_t, 8> values_{25, 50, 100, 10, 25, 50, 100, 10};
    bool raster_ = false;
};

}  // namespace aw::resident
