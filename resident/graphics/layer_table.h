#pragma once
// The kernel's layer table: for each of the sixteen layers whether it is shown and its colour. It
// governs every drawing and every presentation of the picture.
#include <array>
#include <cstdint>

namespace aw::resident {

class LayerTable final {
public:
    static constexpr int kLayers = 16;

    static constexpr bool valid(int layer) { return layer >= 0 && layer < kLayers; }

    bool shown(int layer) const { return valid(layer) && shown_[static_cast<std::size_t>(layer)]; }
    int colour(int layer) const { return valid(layer) ? colour_[static_cast<std::size_t>(layer)] : 0; }
    void setShown(int layer, bool on) {
        if (valid(layer)) shown_[static_cast<std::size_t>(layer)] = on;
    }
    void setColour(int layer, int colour) {
        if (valid(layer) && colour >= 0 && colour <= 15) colour_[static_cast<std::size_t>(layer)] = colour;
    }
    // One bit per shown layer, for the presentation's cache.
    uint32_t shownMask() const {
        uint32_t m = 0;
        for (int l = 0; l < kLayers; ++l)
            if (shown_[static_cast<std::size_t>(l)]) m |= 1u << l;
        return m;
    }

private:
    std::array<bool, kLayers> shown_{true, true, true, true, true, true, true, true,
                                     true, true, true, true, true, true, true, true};
    // Outline layers 0 and 15 light, the component side red, the solder side blue, the middle
    // layers in the other colours; the setup replaces them at the main menu's entry.
    std::array<int, kLayers> colour_{15, 12, 14, 10, 11, 13, 6, 3, 5, 2, 4, 8, 7, 1, 9, 7};
};

}  // namespace aw::resident
