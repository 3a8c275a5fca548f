#pragma once
// The graphics room of the kernel: the picture of the drawing area, the draw state, the layer,
// grid and text style tables, the display lists, and the framebuffer that the window, the PNG
// pictures and the hardcopies share. Reached with k.room<GraphicsRoom>().
//
// Drawing: every figure is given in board mils and drawn in the current draw state: permanent in
// the colour of its layer (or the drawing colour for figures that name no layer), erased, under the
// cover while ParameterArea byte 40 is 1, or into the overlay that the next cursor event clears;
// XOR while raster mode 3 is set. The other rooms (the database draws the layout) use the same
// calls, so that one set of rules governs every drawing.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "resident/graphics/display_lists.h"
#include "resident/graphics/frame_layout.h"
#include "resident/graphics/grid_table.h"
#include "resident/graphics/layer_table.h"
#include "resident/graphics/picture.h"
#include "resident/graphics/screen_font.h"
#include "resident/graphics/text_styles.h"
#include "resident/graphics/view_geometry.h"

namespace aw::resident {

class ResidentKernel;
class FrameRenderer;

// What a figure is drawn with: a layer 0..15 (its colour; shown only while the layer is shown), or
// the drawing colour of the figures that name no layer.
struct Ink {
    int layer = -1;
    static constexpr Ink onLayer(int l) { return Ink{l}; }
    static constexpr Ink drawing() { return Ink{-1}; }
};

enum class PadShape : uint8_t { Round = 0, Square = 1 };
enum class TextLook : uint8_t { Plain = 0, Label = 1 };

// The pixels of a composed frame, 0x00RRGGBB words, `stride` bytes a row.
struct FramePixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t at(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4,
                    sizeof v);
        return v & 0xFFFFFF;
    }
};

class GraphicsRoom final {
public:
    explicit GraphicsRoom(ResidentKernel& kernel);
    ~GraphicsRoom();
    GraphicsRoom(const GraphicsRoom&) = delete;
    GraphicsRoom& operator=(const GraphicsRoom&) = delete;

    // --- Drawing, board mils, current draw state -------------------------------------------------
    // A line `width` mils wide with round ends; width 0 or less is a thin line of one pixel.
    void line(int x1, int y1, int x2, int y2, int width, Ink ink);
    // Rectangle outline from corner (x, y) with signed size (dx, dy).
    void rectangle(int x, int y, int dx, int dy, Ink ink);
    // Arc of centre (cx, cy) and radius r from `start` over a signed `sweep`, in quarter degrees
    // (1440 a turn, positive counter-clockwise).
    void arc(int cx, int cy, int r, int start, int sweep, int width, Ink ink);
    void circle(int cx, int cy, int r, int width, Ink ink);
    // A flash true to size: round of diameter `size`, or square of side `size`.
    void pad(int x, int y, int size, PadShape shape, Ink ink);
    // The flashes of a pad stack at one point (one a layer), the point's place found once.
    struct StackedPad {
        int size;
        PadShape shape;
        Ink ink;
    };
    void padStack(int x, int y, std::span<const StackedPad> pads);
    // Marks of fixed screen size: the point mark of a flash, the reference-point cross.
    void pointMark(int x, int y, Ink ink);
    void referenceMark(int x, int y, Ink ink);
    // A text of fixed screen size from its lower-left corner, turned by quarter turns; character 11
    // is the construction-point marker.
    void screenText(int x, int y, std::string_view cp437, int quarterTurns, TextLook look, Ink ink);
    // A layout text in board size: characters `widthMils` wide and `heightMils` high, turned by
    // quarter turns, mirrored when seen from the other side.
    void layoutText(int x, int y, std::string_view cp437, int heightMils, int widthMils, int quarterTurns,
                    bool mirrored, Ink ink);
    // The same in the size of layout text class 1..7.
    void layoutTextOfClass(int x, int y, std::string_view cp437, int textClass, int quarterTurns,
                           bool mirrored, Ink ink);
    // The pan frame: a rectangle centred on a board point with half sizes in pixels, in the overlay.
    void panFrame(int x, int y, int halfWidth, int halfHeight);
    // The rubber figure of a cursor wait, in the overlay: kind 0 a straight line from the anchor to
    // the cursor, kind 1 a horizontal leg and then a vertical one.
    void rubberFigure(int ax, int ay, int x, int y, int kind);

    // --- Draw state --------------------------------------------------------------------------------
    // Gfx.SetDrawState (a, b): (1, 1) overlay, (0, 1) permanent, (0, 0) erase.
    void setDrawState(int a, int b);
    bool drawsOverlay() const { return overlay_; }
    bool erases() const { return !overlay_ && erase_; }
    void setRasterMode(int m) { xor_ = m == 3; }
    bool xorMode() const { return xor_; }
    void setTextAttribute(int quarterTurns, int style) {
        textTurns_ = quarterTurns & 3;
        textLook_ = style == 1 ? TextLook::Label : TextLook::Plain;
    }
    int textTurns() const { return textTurns_; }
    TextLook textLook() const { return textLook_; }
    // Gfx.Start25: overlay empty, raster mode 0, text attribute (0, 0), draw state (0, 1).
    void startSession();

    // --- The view content --------------------------------------------------------------------------
    // Gfx.ClearView: clears the drawing area and the overlay, then, unless View.Reset9 came since,
    // draws the view content in state (0, 1) through `drawViewContent`.
    void clearView();
    void suppressNextRedraw() { redrawSuppressed_ = true; }
    // Set by the database room: draws the layout (or the lone symbol) in the current draw state.
    std::function<void(ResidentKernel&)> drawViewContent;

    // --- Presentation ------------------------------------------------------------------------------
    // Gfx.Refresh: the front end shows the frame now (the window sets it; headless it is empty).
    std::function<void()> presenter;
    void present() {
        if (presenter) presenter();
    }
    // The frame as it stands: picture, overlay, menus, message line and prompt field (graphics
    // screen) or the text screen.
    FramePixels compose();
    // The graphics screen's frame even while the text screen is shown (the hardcopy prints it).
    FramePixels composeGraphics();
    const FrameLayout& layout() const { return layout_; }
    // How often the drawing area was composed from its planes; a cursor movement never adds one.
    uint64_t boardCompositions() const;

    // --- Tables and state the operations reach -----------------------------------------------------
    ViewGeometry view() const;
    Picture& picture() { return picture_; }
    const Picture& picture() const { return picture_; }
    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }
    GridTable& grid() { return grid_; }
    const GridTable& grid() const { return grid_; }
    TextStyleTable& layoutStyles() { return layoutStyles_; }
    TextStyleTable& schematicStyles() { return schematicStyles_; }
    DisplayLists& displayLists() { return displayLists_; }
    const ScreenFont& font() const { return font_; }
    ResidentKernel& kernel() { return kernel_; }

    // The last cursor position in the drawing area, board mils.
    BoardPoint cursor() const { return cursor_; }
    void setCursor(BoardPoint p) { cursor_ = p; }

    // Recorded options without a visible effect.
    int16_t hardcopyOption = 0;
    int16_t cursorOption = 0;

    // Colours of the presentation, from the parameter area and the fixed choices.
    int backgroundColour() const;
    int drawingColour() const;
    int highlightColour() const;
    int coverColour() const;
    int rasterColour() const;
    int lineTextColour() const;

private:
    // Keeps the program's draw state across a drawing of the kernel's own.
    struct DrawStateScope {
        explicit DrawStateScope(GraphicsRoom& room)
            : g(room), overlay(room.overlay_), erase(room.erase_), xorMode(room.xor_) {}
        ~DrawStateScope() {
            g.overlay_ = overlay;
            g.erase_ = erase;
            g.xor_ = xorMode;
        }
        GraphicsRoom& g;
        bool overlay, erase, xorMode;
    };
    struct Target {
        int plane = -1;
        PaintMode mode = PaintMode::Paint;
    };
    Target target(Ink ink) const;
    // The view the figures are drawn in, made again only when the kernel's view changes.
    const ViewGeometry& figureView();
    // One flash of a pad at its place on the screen.
    void flash(const ViewGeometry& v, ScreenPoint c, const StackedPad& p);
    // A stroke with round ends, `width` pixels wide, straight into the target's plane.
    void stroke(const Target& t, ScreenPoint a, ScreenPoint b, double width);
    template <class Build>
    void draw(Ink ink, const Extent& extent, Build&& build);

    ResidentKernel& kernel_;
    FrameLayout layout_;
    Picture picture_;
    LayerTable layers_;
    GridTable grid_;
    TextStyleTable layoutStyles_;
    TextStyleTable schematicStyles_;
    DisplayLists displayLists_;
    ScreenFont font_;
    std::unique_ptr<FrameRenderer> renderer_;
    bool overlay_ = false;
    bool erase_ = false;
    bool xor_ = false;
    int textTurns_ = 0;
    TextLook textLook_ = TextLook::Plain;
    bool redrawSuppressed_ = false;
    BoardPoint cursor_{};
    ViewGeometry figureView_{0, 0, 0, 0, 1};
};

}  // namespace aw::resident
