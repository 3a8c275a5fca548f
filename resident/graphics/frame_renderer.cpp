/*
 * Builds the picture of the whole screen in one Cairo surface and hands out its pixels. render
 * picks graphics or text mode for each frame. In graphics mode the drawing area is first composed
 * in a surface of its own, which is kept until its key changes, and then copied to the frame,
 * where overlay, menus and the two text lines are painted over it every time. In text mode the
 * frame is left as it is while the text version and the cursor position stay the same. Direct
 * pixel access and Cairo drawing alternate on the board surface, so flush and mark_dirty calls
 * must stay in their places.
 */
#include "resident/graphics/frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "resident/graphics/graphics_room.h"
#include "resident/graphics/palette.h"
#include "resident/menus/menu_layout.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

// Character widths in pixels. The same value spaces the glyphs and divides the room for clipping,
// so both must change together.
constexpr int kMenuCell = 8;
constexpr int kLineCell = 10;
constexpr unsigned char kCheckMark = 0xFB;  // the square-root sign of code page 437
constexpr int kMenuBackground = 0;
constexpr int kEntryBackground = 1;
constexpr int kEntryText = 14;
constexpr int kMarkedText = 15;
constexpr int kActiveHeading = 3;
constexpr int kHeading = 8;
constexpr int kSeparator = 8;
// The unused top byte of a frame pixel, as Cairo fills it.
constexpr uint32_t kOpaque = 0xFF000000;

// Sets the context's source, which stays in force until the next call. As fill goes through here
// too, text drawn after a fill needs its own colour call first.
void colour(cairo_t* cr, int c) {
    Rgb rgb = rgbOf(paletteColour(c));
    cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
}

void fill(cairo_t* cr, const PixelRect& r, int c) {
    colour(cr, c);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
}

// The caller owns the context and must destroy it. Cairo copies the font options into the context,
// so they can be destroyed at once.
cairo_t* uiContext(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    return cr;
}

std::string clipped(std::string text, int cells) {
    // A box narrower than its margins gives a negative count, which the cast to size_t would turn
    // into a huge limit, leaving the text unclipped.
    if (cells < 0) cells = 0;
    if (text.size() > static_cast<std::size_t>(cells)) text.resize(static_cast<std::size_t>(cells));
    return text;
}

}  // namespace

FrameRenderer::FrameRenderer(const FrameLayout& layout) : layout_(layout) {
    frame_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout_.width, layout_.height);
    board_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout_.drawing.w, layout_.drawing.h);
}

FrameRenderer::~FrameRenderer() {
    cairo_surface_destroy(frame_);
    cairo_surface_destroy(board_);
}

FramePixels FrameRenderer::render(GraphicsRoom& g, bool graphics) {
    ResidentKernel& k = g.kernel();
    // The text screen is shown only if nothing claims graphics and a text device exists. Graphics
    // overwrites the frame, so textShown_ is dropped here; otherwise a return to an unchanged text
    // screen would be skipped and the graphics would stay visible.
    if (graphics || k.graphics().holdsScreen || !k.devices().text) {
        textShown_ = false;
        drawGraphics(g);
    } else if (const TextScreen& t = *k.devices().text; !textShown_ || textVersion_ != t.version() ||
                                                        textRow_ != t.row() || textColumn_ != t.column()) {
        drawTextScreen(g, *k.devices().text);
    }
    cairo_surface_flush(frame_);
    // The pixels belong to frame_: they are overwritten by a later render and are gone once the
    // renderer is destroyed.
    return {cairo_image_surface_get_data(frame_), layout_.width, layout_.height,
            cairo_image_surface_get_stride(frame_)};
}

// --- The drawing area ------------------------------------------------------------------------------

FrameRenderer::BoardKey FrameRenderer::boardKey(GraphicsRoom& g) const {
    // Everything composeBoard draws from must be in this key. An input left out would let an
    // outdated board pass as current.
    BoardKey key;
    key.picture = g.picture().permanentVersion();
    key.shown = g.layers().shownMask();
    for (int l = 0; l < LayerTable::kLayers; ++l)
        key.colours[static_cast<std::size_t>(l)] = g.layers().colour(l);
    key.background = g.backgroundColour();
    key.cover = g.coverColour();
    key.drawing = g.drawingColour();
    key.rasterShown = g.grid().rasterShown();
    // Pitch, centre and zoom matter to the board itself only through the raster, so with the
    // raster off a change of them does not by itself force a new composition.
    if (key.rasterShown) {
        ViewGeometry v = g.view();
        key.raster = g.rasterColour();
        key.pitch = g.grid().selectedValue();
        key.cx = g.kernel().graphics().centreX;
        key.cy = g.kernel().graphics().centreY;
        key.zoom = v.zoom();
    }
    return key;
}

void FrameRenderer::drawRaster(cairo_t* cr, const GraphicsRoom& g) const {
    int pitch = g.grid().selectedValue();
    // A pitch of 0 would make the step 0, and the loops below would never advance.
    if (pitch <= 0) return;
    ViewGeometry v = g.view();
    // A raster finer than four pixels would cover the area: every n-th point is shown then.
    double spacing = v.pixels(pitch);
    // With pitch 5 and a spacing of 1.5 pixels, 4 / 1.5 rounds up to 3, so the step is 15 and the
    // points lie 4.5 pixels apart. At 10 pixels the factor stays 1.
    double step = pitch * std::max(1.0, std::ceil(4 / spacing));
    // Board y grows upwards and screen y downwards, so the bottom left corner of the screen gives
    // the lowest board coordinates.
    BoardPoint lo = v.toBoard(0, v.height()), hi = v.toBoard(v.width(), 0);
    colour(cr, g.rasterColour());
    // Starting at a multiple of the step ties the points to the board's origin and not to the
    // view: from -7 with step 5 the first is at -5, so panning does not shift the raster against
    // the board.
    for (double bx = std::ceil(lo.x / step) * step; bx <= hi.x; bx += step) {
        for (double by = std::ceil(lo.y / step) * step; by <= hi.y; by += step) {
            ScreenPoint p = v.toScreen(bx, by);
            // Whole pixel corners make each point cover exactly one pixel, without blurred edges.
            cairo_rectangle(cr, std::floor(p.x), std::floor(p.y), 1, 1);
        }
    }
    cairo_fill(cr);
}

void FrameRenderer::composeBoard(GraphicsRoom& g) {
    BoardKey key = boardKey(g);
    // boardValid_ covers the first call, when key_ does not yet describe any composed board.
    if (boardValid_ && key == key_) return;
    key_ = key;
    boardValid_ = true;
    ++boardCompositions_;
    const int width = cairo_image_surface_get_width(board_), height = cairo_image_surface_get_height(board_);
    const std::ptrdiff_t stride = cairo_image_surface_get_stride(board_);
    cairo_surface_flush(board_);
    unsigned char* pixels = cairo_image_surface_get_data(board_);
    auto row = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + y * stride); };
    const uint32_t background = kOpaque | paletteColour(key.background);
    for (int y = 0; y < height; ++y) std::fill_n(row(y), width, background);
    if (key.rasterShown) {
        // The background was written past Cairo, which must be told before it draws on the
        // surface; the flush afterwards finishes its drawing before the planes are written
        // directly again.
        cairo_surface_mark_dirty(board_);
        cairo_t* cr = cairo_create(board_);
        drawRaster(cr, g);
        cairo_destroy(cr);
        cairo_surface_flush(board_);
    }
    // Each shown plane in its colour over those before it. The planes hold whole coverage (their
    // figures are drawn without antialiasing), so a pixel takes the colour of the last plane that
    // covers it: a selection, row by row, that the compiler makes a vector loop of.
    struct Shown {
        Picture::Coverage coverage;
        uint32_t colour;
    };
    std::vector<Shown> shown;
    const Picture& p = g.picture();
    auto plane = [&](int target, int c) {
        // A plane without pixels is left out here, which saves a pass over every row below.
        if (!p.holdsPixels(target)) return;
        Picture::Coverage cov = p.coverage(target);
        if (cov.data) shown.push_back({cov, kOpaque | paletteColour(c)});
    };
    // The solder side lies under the component side: layers from 15 up to 0.
    for (int l = LayerTable::kLayers - 1; l >= 0; --l)
        if (g.layers().shown(l)) plane(l, g.layers().colour(l));
    // Pushed after the layers, so these two planes win over them wherever they cover a pixel, the
    // free plane over the cover plane.
    plane(Picture::kCoverPlane, key.cover);
    plane(Picture::kFreePlane, key.drawing);
    // The smaller of both sizes keeps the loops within the board as well as within the planes.
    const int columns = std::min(width, p.width()), rows = std::min(height, p.height());
    for (int y = 0; y < rows; ++y) {
        uint32_t* d = row(y);
        for (const Shown& s : shown) {
            const unsigned char* m = s.coverage.data + y * s.coverage.stride;
            const uint32_t c = s.colour;
            for (int x = 0; x < columns; ++x) d[x] = m[x] >= 128 ? c : d[x];
        }
    }
    cairo_surface_mark_dirty(board_);
}

void FrameRenderer::drawGraphics(GraphicsRoom& g) {
    // The board goes first and wipes the previous frame's overlay. As the overlay is painted on
    // the frame and not on the board, a cursor movement leaves the composed board valid.
    composeBoard(g);
    cairo_t* cr = uiContext(frame_);
    cairo_set_source_surface(cr, board_, layout_.drawing.x, layout_.drawing.y);
    cairo_rectangle(cr, layout_.drawing.x, layout_.drawing.y, layout_.drawing.w, layout_.drawing.h);
    cairo_fill(cr);
    const Picture& p = g.picture();
    if (p.holdsPixels(Picture::kOverlay)) {
        colour(cr, g.highlightColour());
        cairo_mask_surface(cr, p.surface(Picture::kOverlay), layout_.drawing.x, layout_.drawing.y);
    }
    drawMenus(cr, g);
    drawLines(cr, g);
    cairo_destroy(cr);
}

// --- Menus, message line, prompt field -------------------------------------------------------------

void FrameRenderer::drawMenus(cairo_t* cr, GraphicsRoom& g) const {
    fill(cr, layout_.menu, kMenuBackground);
    fill(cr, {layout_.menu.x, layout_.menu.y, 1, layout_.menu.h}, kSeparator);
    PixelRect area{layout_.menu.x + 3, layout_.menu.y + 2, layout_.menu.w - 5, layout_.menu.h - 4};
    MenuSet& menus = g.kernel().room<MenuSet>();
    auto rows = layoutMenus(menus, g.kernel().texts(), g.layers(), area, FrameLayout::kMenuRowHeight);
    const ScreenFont& font = g.font();
    double size = font.sizeForCell(kMenuCell, FrameLayout::kMenuRowHeight - 2);
    for (const auto& r : rows) {
        // Centres the text's full height in the row. With height 18, ascent 8 and descent 2
        // pixels, the baseline is (18 + 8 - 2) / 2 = 12 below the top, which leaves 4 pixels above
        // and below.
        double baseline = r.rect.y + (r.rect.h + font.ascent() * size - font.descent() * size) / 2;
        if (r.entry == 0) {
            fill(cr, r.rect, r.activeBox ? kActiveHeading : kHeading);
            colour(cr, 15);
            font.drawCells(cr, size, r.rect.x + 4, baseline, kMenuCell,
                           clipped(r.text, (r.rect.w - 8) / kMenuCell));
            continue;
        }
        fill(cr, r.rect, kEntryBackground);
        int textX = r.rect.x + 2 * kMenuCell;
        // The two cells on the left hold the check mark, two on the right the swatch if there is
        // one. A row 120 pixels wide has 88 left with a swatch, which is 11 characters, and 104
        // without, which is 13.
        int room = r.rect.w - 2 * kMenuCell - (r.swatch >= 0 ? 2 * kMenuCell : 0);
        if (r.marked) {
            colour(cr, kMarkedText);
            font.drawCells(cr, size, r.rect.x + 4, baseline, kMenuCell,
                           std::string(1, static_cast<char>(kCheckMark)));
        }
        colour(cr, r.marked ? kMarkedText : kEntryText);
        font.drawCells(cr, size, textX, baseline, kMenuCell, clipped(r.text, room / kMenuCell));
        if (r.swatch >= 0) {
            fill(cr, {r.rect.x + r.rect.w - 2 * kMenuCell + 2, r.rect.y + 3, 2 * kMenuCell - 5, r.rect.h - 6},
                 r.swatch);
        }
    }
}

void FrameRenderer::drawLines(cairo_t* cr, GraphicsRoom& g) const {
    const GraphicsState& state = g.kernel().graphics();
    const ScreenFont& font = g.font();
    double size = font.sizeForCell(kLineCell, FrameLayout::kLineHeight - 4);
    int bg = g.backgroundColour();
    int fg = g.lineTextColour();
    auto line = [&](const PixelRect& r, const std::string& text) {
        fill(cr, r, bg);
        fill(cr, {r.x, r.y, r.w, 1}, kSeparator);
        std::string shown = clipped(text, (r.w - 8) / kLineCell);
        double baseline = r.y + (r.h + font.ascent() * size - font.descent() * size) / 2;
        colour(cr, fg);
        // Character 11 is the line editor's cursor.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != 11) continue;
            // The blank keeps the following characters in their cells while the bar drawn below
            // takes the place of the glyph.
            shown[i] = ' ';
            cairo_rectangle(cr, r.x + 4 + static_cast<double>(i) * kLineCell + 1, baseline + 1, kLineCell - 2,
                            2);
            cairo_fill(cr);
        }
        font.drawCells(cr, size, r.x + 4, baseline, kLineCell, shown);
    };
    line(layout_.message, state.messageLine);
    line(layout_.prompt, state.promptField);
}

// --- The text screen -------------------------------------------------------------------------------

void FrameRenderer::drawTextScreen(GraphicsRoom& g, const TextScreen& screen) {
    // What is recorded here is what render compares next time. The cursor position is included
    // because the cursor is part of the drawn frame.
    textShown_ = true;
    textVersion_ = screen.version();
    textRow_ = screen.row();
    textColumn_ = screen.column();
    cairo_t* cr = uiContext(frame_);
    colour(cr, 0);
    cairo_paint(cr);
    const ScreenFont& font = g.font();
    double cw = layout_.cellWidth, ch = layout_.cellHeight;
    double size = font.sizeForCell(cw, ch);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        double y = layout_.textY + (row - 1) * ch;
        double baseline = y + (ch + font.ascent() * size - font.descent() * size) / 2;
        for (int col = 1; col <= TextScreen::kColumns; ++col) {
            const auto& cell = screen.cell(row, col);
            // Cells with background 0 are already covered by the paint above.
            if ((cell.bg & 15) == 0) continue;
            colour(cr, cell.bg & 15);
            cairo_rectangle(cr, layout_.textX + (col - 1) * cw, y, cw, ch);
            cairo_fill(cr);
        }
        // One run of glyphs per foreground colour.
        for (int fg = 0; fg < 16; ++fg) {
            // The run spans the whole row, with blanks where other colours stand, so each glyph
            // keeps its column: an A in colour 7 followed by a B in colour 14 gives "A " and " B"
            // at the same start.
            std::string run(TextScreen::kColumns, ' ');
            bool any = false;
            for (int col = 1; col <= TextScreen::kColumns; ++col) {
                const auto& cell = screen.cell(row, col);
                if ((cell.fg & 15) != fg || cell.ch == ' ' || cell.ch == 0) continue;
                run[static_cast<std::size_t>(col - 1)] = static_cast<char>(cell.ch);
                any = true;
            }
            if (!any) continue;
            colour(cr, fg);
            font.drawCells(cr, size, layout_.textX, baseline, cw, run);
        }
    }
    int row = screen.row(), col = screen.column();
    // A cursor position outside the grid draws no cursor and must not reach the cell lookup.
    if (row >= 1 && row <= TextScreen::kRows && col >= 1 && col <= TextScreen::kColumns) {
        colour(cr, screen.cell(row, col).fg & 15);
        // row counts from 1, so row * ch is the cell's lower edge; the bar is 2 pixels high and
        // ends 1 pixel above it.
        cairo_rectangle(cr, layout_.textX + (col - 1) * cw + 1, layout_.textY + row * ch - 3, cw - 2, 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

}  // namespace aw::resident
