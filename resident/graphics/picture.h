#pragma once
// The picture of the drawing area, kept as coverage planes: one per layer, one for the figures that
// name no layer (drawn in the drawing colour), one for the cover (the first artwork under a cover),
// and the overlay of the highlight and rubber figures. A plane holds where something is drawn, not
// its colour: the presentation paints each shown plane in its colour, so hiding, showing or
// recolouring a layer takes effect at the next refresh without a redraw. Figures are rasterised
// without antialiasing, so that erasing a figure (drawing it again in the background colour) and
// XOR drawing (the same figure twice vanishes) leave no traces. The figures a layout is made of by
// the hundred thousand (flashes, strokes, marks) are rasterised straight into the planes; the
// others (texts, arcs, outlines) through Cairo.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "resident/graphics/figure_spans.h"
#include "resident/graphics/view_geometry.h"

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

    // Rasterises a convex figure (see figure_spans.h) straight into a target, without a Cairo path:
    // the pixels whose centres it covers are set, cleared or inverted. A centre on the figure's
    // edge counts on its top and left edges only, as with Cairo's paths, so that figures side by
    // side share no pixel. Returns how many pixels it covered inside the area.
    template <class Figure>
    long fill(int target, PaintMode mode, const Figure& figure) {
        const double top = figure.top(), bottom = figure.bottom();
        // Outside the area, or not a number at all: nothing to draw.
        if (!(bottom >= 0 && top <= height_ && figure.right() >= 0 && figure.left() <= width_)) return 0;
        const int j0 = firstSample(top, height_), j1 = lastSample(bottom, height_);
        if (j0 > j1) return 0;
        unsigned char* data = beginDirect(target, mode);
        if (!data) return 0;
        long covered = mode == PaintMode::Paint   ? fillRows<PaintMode::Paint>(data, j0, j1, figure)
                       : mode == PaintMode::Clear ? fillRows<PaintMode::Clear>(data, j0, j1, figure)
                                                  : fillRows<PaintMode::Xor>(data, j0, j1, figure);
        endDirect(target, mode);
        return covered;
    }
    // The one pixel under a screen point (nothing when it lies outside the area).
    void dot(int target, PaintMode mode, ScreenPoint p) {
        if (!(p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_)) return;
        unsigned char* data = beginDirect(target, mode);
        if (!data) return;
        unsigned char& at = data[static_cast<std::ptrdiff_t>(p.y) * stride_ + static_cast<int>(p.x)];
        at = mode == PaintMode::Paint ? 255 : mode == PaintMode::Clear ? 0 : at >= 128 ? 0 : 255;
        endDirect(target, mode);
    }

    // Clears every plane but the overlay / the overlay alone.
    void clearPermanent();
    void clearOverlay();

    // The surface of a target, nullptr while nothing was ever drawn on it.
    cairo_surface_t* surface(int target) const {
        auto i = static_cast<std::size_t>(target);
        if (writer_[i] == Writer::Direct) {
            cairo_surface_mark_dirty(planes_[i]);
            writer_[i] = Writer::None;
        }
        return planes_[i];
    }
    bool holdsPixels(int target) const { return used_[static_cast<std::size_t>(target)]; }
    // The coverage bytes of a target that holds pixels, for reading: 255 where a figure is, 0
    // elsewhere, `stride` bytes a row.
    struct Coverage {
        const unsigned char* data = nullptr;
        std::ptrdiff_t stride = 0;
    };
    Coverage coverage(int target) const {
        auto i = static_cast<std::size_t>(target);
        if (!pixels_[i]) return {};
        if (writer_[i] == Writer::Cairo) {
            cairo_surface_flush(planes_[i]);
            writer_[i] = Writer::None;
        }
        return {pixels_[i], stride_};
    }
    // Bumped on every change of a permanent plane / of the overlay.
    uint64_t permanentVersion() const { return permanentVersion_; }
    uint64_t overlayVersion() const { return overlayVersion_; }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    // Who wrote a plane last and has not told the other: Cairo must be told of pixels written
    // straight into its surface, and must finish its own drawing before they are.
    enum class Writer : uint8_t { None, Cairo, Direct };
    // Pixel centres are sampled a little below and right of the middle, which puts a centre that
    // lies on an edge inside on the top and left and outside on the bottom and right.
    static constexpr double kSampleOffset = 1.0 / 1024;
    // The first / last pixel index in 0..n-1 whose sample lies at or after / at or before v; n or
    // -1 when there is none.
    static int firstSample(double v, int n) { return -floorWithin(0.5 + kSampleOffset - v, -n, 0); }
    static int lastSample(double v, int n) { return floorWithin(v - 0.5 - kSampleOffset, -1, n - 1); }
    template <PaintMode Mode, class Figure>
    long fillRows(unsigned char* data, int j0, int j1, const Figure& figure) const {
        // Held in locals: a store through a pointer to bytes might change any member, so the
        // compiler would read members again after each run.
        const int width = width_;
        const std::ptrdiff_t stride = stride_;
        long covered = 0;
        figure.rows(j0, j1, 0.5 + kSampleOffset,
                    [data, width, stride, &covered](int j, double lo, double hi) {
                        const int i0 = firstSample(lo, width), i1 = lastSample(hi, width);
                        if (i0 > i1) return;
                        applyRun(data + j * stride + i0, i1 - i0 + 1, Mode);
                        covered += i1 - i0 + 1;
                    });
        return covered;
    }
    // A run of n >= 1 pixels.
    static void applyRun(unsigned char* p, int n, PaintMode mode) {
        if (mode == PaintMode::Xor) {
            for (int k = 0; k < n; ++k) p[k] = static_cast<unsigned char>(p[k] >= 128 ? 0 : 255);
            return;
        }
        const unsigned char v = mode == PaintMode::Paint ? 255 : 0;
        // Most runs of a large board are a pixel or two: two stores that may overlap cost less
        // than a call to memset.
        const uint64_t word = v * uint64_t{0x0101010101010101};
        if (n <= 2) {
            p[0] = v;
            p[n - 1] = v;
        } else if (n < 4) {
            std::memcpy(p, &word, 2);
            std::memcpy(p + n - 2, &word, 2);
        } else if (n < 8) {
            std::memcpy(p, &word, 4);
            std::memcpy(p + n - 4, &word, 4);
        } else if (n < 16) {
            std::memcpy(p, &word, 8);
            std::memcpy(p + n - 8, &word, 8);
        } else {
            std::memset(p, v, static_cast<std::size_t>(n));
        }
    }
    // The plane's pixels for a figure drawn straight into it, nullptr when there is nothing to do;
    // endDirect records the change.
    unsigned char* beginDirect(int target, PaintMode mode) {
        if (target < 0 || target >= kTargets) return nullptr;
        auto i = static_cast<std::size_t>(target);
        if (mode == PaintMode::Clear && !used_[i]) return nullptr;
        if (writer_[i] != Writer::Direct) takeForDirect(target);
        return pixels_[i];
    }
    void endDirect(int target, PaintMode mode) {
        writer_[static_cast<std::size_t>(target)] = Writer::Direct;
        changed(target, mode);
    }
    void takeForDirect(int target);
    void changed(int target, PaintMode mode) {
        if (mode != PaintMode::Clear) used_[static_cast<std::size_t>(target)] = true;
        if (target == kOverlay)
            ++overlayVersion_;
        else
            ++permanentVersion_;
    }
    cairo_t* prepare(int target, PaintMode mode, const Extent& extent);
    void finish(int target, PaintMode mode, cairo_t* used);
    cairo_t* context(int target);
    void clearPlane(int target);

    int width_;
    int height_;
    int stride_;  // of every plane
    std::array<cairo_surface_t*, kTargets> planes_{};
    std::array<cairo_t*, kTargets> contexts_{};
    std::array<unsigned char*, kTargets> pixels_{};
    std::array<bool, kTargets> used_{};
    mutable std::array<Writer, kTargets> writer_{};
    cairo_surface_t* scratch_ = nullptr;  // XOR figures are rasterised here first
    cairo_t* scratchContext_ = nullptr;
    Box box_{};
    uint64_t permanentVersion_ = 0;
    uint64_t overlayVersion_ = 0;
};

}  // namespace aw::resident
