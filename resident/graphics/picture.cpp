/*
 * Keeps one A8 surface per target, made on first use, and lets both Cairo and direct byte writes
 * work on it. A Cairo figure runs through prepare, the caller's drawing and finish, in that order;
 * XOR figures go to a shared scratch surface first, and finish inverts the plane where the scratch
 * is covered. The writer_ entry of a plane records who touched it last, so that a flush or a dirty
 * mark is issued when the other side takes over. The version counters tell readers that the
 * permanent planes or the overlay changed.
 */
#include "resident/graphics/picture.h"

#include <algorithm>
#include <cstring>

namespace aw::resident {

namespace {

// Without antialiasing the coverage comes out as 0 or 255, and the opaque source matters because
// an A8 surface stores alpha alone.
cairo_t* newContext(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    return cr;
}

}  // namespace

// Sizes below 1 are raised to 1. The stride follows Cairo's own rule for this width, so direct
// writes can index a plane without asking its surface.
Picture::Picture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      stride_(cairo_format_stride_for_width(CAIRO_FORMAT_A8, width_)) {}

Picture::~Picture() {
    for (auto* cr : contexts_)
        if (cr) cairo_destroy(cr);
    for (auto* s : planes_)
        if (s) cairo_surface_destroy(s);
    if (scratchContext_) cairo_destroy(scratchContext_);
    if (scratch_) cairo_surface_destroy(scratch_);
}

// The target must already be checked against kTargets. A new image surface starts zeroed, and the
// pixel pointer kept here holds as long as the surface does.
cairo_t* Picture::context(int target) {
    auto i = static_cast<std::size_t>(target);
    if (!planes_[i]) {
        planes_[i] = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
        pixels_[i] = cairo_image_surface_get_data(planes_[i]);
        contexts_[i] = newContext(planes_[i]);
    }
    return contexts_[i];
}

cairo_t* Picture::prepare(int target, PaintMode mode, const Extent& e) {
    if (target < 0 || target >= kTargets) return nullptr;
    // Outside the drawing area, or not a number at all: nothing to draw.
    if (!(e.x1 >= -1 && e.y1 >= -1 && e.x0 <= width_ + 1 && e.y0 <= height_ + 1)) return nullptr;
    auto i = static_cast<std::size_t>(target);
    // An unused plane has nothing to erase, so it isn't even created.
    if (mode == PaintMode::Clear && !used_[i]) return nullptr;
    cairo_t* cr = context(target);
    if (writer_[i] == Writer::Direct) cairo_surface_mark_dirty(planes_[i]);
    // An XOR figure leaves this at None, since finish does its own flush and dirty mark on the
    // plane.
    writer_[i] = Writer::None;
    if (mode != PaintMode::Xor) {
        writer_[i] = Writer::Cairo;
        cairo_set_operator(cr, mode == PaintMode::Clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
        return cr;
    }
    if (!scratch_) {
        scratch_ = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
        scratchContext_ = newContext(scratch_);
    }
    // The clamp happens on the double, because converting one outside the range of int is
    // undefined.
    auto edge = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    // The box is the extent widened by 2 pixels, with exclusive ends: x from 10.3 to 20.6 gives 8
    // to 23. Only this box is wiped here and combined in finish, so the extent passed in must
    // cover the whole figure.
    box_ = {edge(std::floor(e.x0) - 2, width_), edge(std::floor(e.y0) - 2, height_),
            edge(std::ceil(e.x1) + 2, width_), edge(std::ceil(e.y1) + 2, height_)};
    cairo_surface_flush(scratch_);
    unsigned char* data = cairo_image_surface_get_data(scratch_);
    int stride = cairo_image_surface_get_stride(scratch_);
    for (int y = box_.y0; y < box_.y1; ++y)
        std::memset(data + static_cast<std::ptrdiff_t>(y) * stride + box_.x0, 0,
                    static_cast<std::size_t>(box_.x1 - box_.x0));
    cairo_surface_mark_dirty(scratch_);
    cairo_set_operator(scratchContext_, CAIRO_OPERATOR_OVER);
    return scratchContext_;
}

void Picture::finish(int target, PaintMode mode, cairo_t* used) {
    auto i = static_cast<std::size_t>(target);
    // A figure the rasteriser could not take leaves its context in an error state for good: the
    // context is made again, so that one bad figure costs only itself.
    if (cairo_status(used) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(used);
        if (used == scratchContext_) {
            scratchContext_ = newContext(scratch_);
            return;
        }
        contexts_[i] = newContext(planes_[i]);
        return;
    }
    if (mode == PaintMode::Xor) {
        cairo_surface_t* plane = planes_[i];
        cairo_surface_flush(scratch_);
        cairo_surface_flush(plane);
        const unsigned char* src = cairo_image_surface_get_data(scratch_);
        unsigned char* dst = cairo_image_surface_get_data(plane);
        int ss = cairo_image_surface_get_stride(scratch_);
        int ds = cairo_image_surface_get_stride(plane);
        // A covered scratch pixel flips the plane: 0 becomes 255, and the same figure drawn again
        // brings it back to 0.
        for (int y = box_.y0; y < box_.y1; ++y) {
            const unsigned char* s = src + static_cast<std::ptrdiff_t>(y) * ss;
            unsigned char* d = dst + static_cast<std::ptrdiff_t>(y) * ds;
            for (int x = box_.x0; x < box_.x1; ++x)
                if (s[x] >= 128) d[x] = static_cast<unsigned char>(d[x] >= 128 ? 0 : 255);
        }
        cairo_surface_mark_dirty(plane);
    }
    changed(target, mode);
}

void Picture::takeForDirect(int target) {
    auto i = static_cast<std::size_t>(target);
    // Makes the plane if need be, so that pixels_ is set when beginDirect returns it.
    context(target);
    if (writer_[i] == Writer::Cairo) cairo_surface_flush(planes_[i]);
    writer_[i] = Writer::Direct;
}

void Picture::clearPlane(int target) {
    auto i = static_cast<std::size_t>(target);
    if (!planes_[i] || !used_[i]) return;
    cairo_surface_flush(planes_[i]);
    std::memset(cairo_image_surface_get_data(planes_[i]), 0,
                static_cast<std::size_t>(cairo_image_surface_get_stride(planes_[i])) *
                    static_cast<std::size_t>(height_));
    cairo_surface_mark_dirty(planes_[i]);
    writer_[i] = Writer::None;
    // From here on Clear figures skip this plane until something is painted on it again; the
    // surface itself is kept.
    used_[i] = false;
}

void Picture::clearPermanent() {
    for (int t = 0; t < kOverlay; ++t) clearPlane(t);
    ++permanentVersion_;
}

void Picture::clearOverlay() {
    // An overlay already empty keeps its version, whereas clearPermanent counts up on each call.
    if (!used_[kOverlay]) return;
    clearPlane(kOverlay);
    ++overlayVersion_;
}

}  // namespace aw::resident
