#pragma once
// Composes the framebuffer: the drawing area from the picture's planes in the layer colours (kept
// composed until a plane, the layer table, the background or the raster changes, so that a cursor
// movement only puts the overlay over it again), the menu area, the message line and the prompt
// field; or, while the kernel does not hold the graphics screen, the 80 x 25 text screen.
#include <cairo.h>

#include <array>
#include <cstdint>

#include "resident/graphics/frame_layout.h"

namespace aw {
class TextScreen;
}  // namespace aw

namespace aw::resident {

class GraphicsRoom;
struct FramePixels;

class FrameRenderer final {
public:
    explicit FrameRenderer(const FrameLayout& layout);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The frame of the screen that is shown, or of the graphics screen when `graphics` is set.
    FramePixels render(GraphicsRoom& g, bool graphics);
    // How often the drawing area was composed from its planes (the cursor's moves must not do it).
    uint64_t boardCompositions() const { return boardCompositions_; }

private:
    struct BoardKey {
        uint64_t picture = 0;
        uint32_t shown = 0;
        std::array<int, 16> colours{};
        int background = -1, raster = -1, cover = -1, drawing = -1;
        bool rasterShown = false;
        int pitch = 0, cx = 0, cy = 0, zoom = 0;
        bool operator==(const BoardKey&) const = default;
    };
    BoardKey boardKey(GraphicsRoom& g) const;
    void composeBoard(GraphicsRoom& g);
    void drawRaster(cairo_t* cr, const GraphicsRoom& g) const;
    void drawGraphics(GraphicsRoom& g);
    void drawMenus(cairo_t* cr, GraphicsRoom& g) const;
    void drawLines(cairo_t* cr, GraphicsRoom& g) const;
    void drawTextScreen(GraphicsRoom& g, const TextScreen& screen);

    FrameLayout layout_;
    cairo_surface_t* frame_ = nullptr;
    cairo_surface_t* board_ = nullptr;
    BoardKey key_{};
    bool boardValid_ = false;
    uint64_t boardCompositions_ = 0;
    bool textShown_ = false;
    uint64_t textVersion_ = 0;
    int textRow_ = 0;
    int textColumn_ = 0;
};

}  // namespace aw::resident
