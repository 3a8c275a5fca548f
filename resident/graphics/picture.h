#pragma once
// The picture of the drawing area, kept as coverage planes: one per layer, one for the figures that
// name no layer (drawn in the drawing colour), one for the cover (the first artwork under a cover),
// and the overlay of the highlight and rubber figures. A plane holds where something is drawn, not
// its colour: the presentation paints each shown plane in its colour, so hiding, showing or
// recolouring a layer takes effect at the next refresh without a redraw. Figures are rasterised
// without antialiasing, so that erasing a figure (drawing it again in the background colour) and
// XOR drawing (the same figure twice vanishes) leave no traces.
#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace aw::resident {

enum class PaintMode : uint8_t {
    Paint,  // set the figure's pixels
    Clear,  // erase them
    Xor,    // invert them
};

// A figure's extent on the screen, in pixels.
struct Extent {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Picture final {
public:
    static constexpr int kLayerPlanes = 16;
    static constexpr int kFreePlane = 16;
    static constexpr int kCoverPlane = 17;
    static constexpr int kOverlay = 18;
    static constexpr int kTargets = 19;

    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Rasterises one figure on a target: `build(cr)` makes its path on a context whose source and
    // operator are set, and fills or strokes it. A figure entirely outside the area is skipped.
    template <class Build>
    void paint(int target, PaintMode mode, const Extent& extent, Build&& build) {
        cairo_t* cr = prepare(target, mode, extent);
        if (!cr) return;
        cairo_save(cr);
        build(cr);
        cairo_restore(cr);
        finish(target, mode, cr);
    }

    // Clears every plane but the overlay / the overlay alone.
    void clearPermanent();
    void clearOverlay();

    // The surface of a target, nullptr while nothing was ever drawn on it.
    cairo_surface_t* surface(int target) const { return planes_[static_cast<std::size_t>(target)]; }
    bool holdsPixels(int target) const { return used_[static_cast<std::size_t>(target)]; }
    // Bumped on every change of a permanent plane / of the overlay.
    uint64_t permanentVersion() const { return permanentVersion_; }
    uint64_t overlayVersion() const { return overlayVersion_; }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    cairo_t* prepare(int target, PaintMode mode, const Extent& extent);
    void finish(int target, PaintMode mode, cairo_t* used);
    cairo_t* context(int target);
    void clearPlane(int target);

    int width_;
    int height_;
    std::array<cairo_surface_t*, kTargets> planes_{};
    std::array<cairo_t*, kTargets> contexts_{};
    std::array<bool, kTargets> used_{};
    cairo_surface_t* scratch_ = nullptr;  // XOR figures are rasterised here first
    cairo_t* scratchContext_ = nullptr;
    Box box_{};
    uint64_t permanentVersion_ = 0;
    uint64_t overlayVersion_ = 0;
};

}  // namespace aw::resident
