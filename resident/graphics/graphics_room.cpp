/*
 * Turns figures given in board mils into pixels on the planes of a Picture. A figure call converts
 * its points through a cached view geometry and asks target() which plane and paint mode the
 * current draw state calls for. It then fills a geometric figure straight into that plane or hands
 * a cairo path builder to draw(). The overlay, erase and XOR flags persist between calls, so a
 * figure's result depends on the state set before it; drawing of the kernel's own saves and
 * restores them. Composing the frame is left to the renderer, which gets the room itself as its
 * source.
 */
#include "kernel/parameter_map.h"
#include "resident/graphics/graphics_room.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "resident/graphics/figure_spans.h"
#include "resident/graphics/frame_renderer.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

constexpr double kPi = std::numbers::pi;
// Angles come in 1440 steps a turn, so 360 steps times this constant make pi / 2, a quarter turn.
constexpr double kQuarterDegree = 2 * kPi / 1440;
constexpr double kScreenTextSize = 14;
constexpr double kLabelTextSize = 11;
// DejaVu's capitals stand 0.73 of the font size high.
constexpr double kCapHeight = 0.73;

// The box is the same in all directions, so a text's box need not depend on its quarter turn.
Extent around(ScreenPoint p, double reach) {
    return {p.x - reach, p.y - reach, p.x + reach, p.y + reach};
}

// A pixel's centre: marks of fixed screen size sit on whole pixels.
double pixelCentre(double v) {
    // A one-pixel line centred here covers one whole pixel row or column. 7.0 and 7.9 both give
    // 7.5, and floor keeps this right left of zero: -0.2 gives -0.5.
    return std::floor(v) + 0.5;
}

// The construction-point marker drawn in place of character 11: a small circle with a cross.
void markerPath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path cairo_arc would join the circle by a line to the end of the previous
    // marker's cross. The function only adds to the path; the caller strokes it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_move_to(cr, cx - r - 2, cy);
    cairo_line_to(cr, cx + r + 2, cy);
    cairo_move_to(cr, cx, cy - r - 2);
    cairo_line_to(cr, cx, cy + r + 2);
}

}  // namespace

// The members are built in the order the header declares them, so layout_ is ready when the
// renderer takes it. A negative configured capacity is raised to 0 first, as the cast to size_t
// would make it huge.
GraphicsRoom::GraphicsRoom(ResidentKernel& kernel)
    : kernel_(kernel),
      layout_(FrameLayout::forView(kernel.graphics().viewWidth, kernel.graphics().viewHeight)),
      picture_(kernel.graphics().viewWidth, kernel.graphics().viewHeight),
      displayLists_(
          static_cast<std::size_t>(std::max(0, kernel.config().capacity("DISPLISTS", 64))),
          static_cast<std::size_t>(std::max(0, kernel.config().capacity("DISPLISTENTRIES", 65536)))),
      renderer_(std::make_unique<FrameRenderer>(layout_)) {
    // The callback captures this, so the room has to exist whenever the kernel runs it.
    kernel.onStart([this] { picture_.clearOverlay(); });
}

// Defined here because the unique_ptr needs the complete FrameRenderer to delete it, and the
// header only declares that class.
GraphicsRoom::~GraphicsRoom() = default;

ViewGeometry GraphicsRoom::view() const {
    return ViewGeometry(kernel_.graphics());
}

// The reference is to the member, which is overwritten when the kernel's view changes. Use it
// within one drawing call and do not keep it.
const ViewGeometry& GraphicsRoom::figureView() {
    if (!figureView_.shows(kernel_.graphics())) figureView_ = view();
    return figureView_;
}

FramePixels GraphicsRoom::compose() {
    return renderer_->render(*this, false);
}

FramePixels GraphicsRoom::composeGraphics() {
    return renderer_->render(*this, true);
}

uint64_t GraphicsRoom::boardCompositions() const {
    return renderer_->boardCompositions();
}

// --- Colours ---------------------------------------------------------------------------------------

int GraphicsRoom::backgroundColour() const {
    return kernel_.params().byte(param_byte::kBackgroundColour) & 15;
}

// This and the next three colours step aside when the background has the same index, so that they
// stay visible: drawing is 15, or 0 on background 15.
int GraphicsRoom::drawingColour() const {
    return backgroundColour() == 15 ? 0 : 15;
}

int GraphicsRoom::highlightColour() const {
    return backgroundColour() == 13 ? 14 : 13;
}

int GraphicsRoom::coverColour() const {
    return backgroundColour() == 8 ? 7 : 8;
}

// Unlike the fixed choices, this colour comes from the parameter area. On a clash it becomes 7, or
// 8 if it was 7 itself: 3 on 3 gives 7, 7 on 7 gives 8.
int GraphicsRoom::rasterColour() const {
    int c = kernel_.params().byte(param_byte::kRasterColour) & 15;
    if (c == backgroundColour()) c = c == 7 ? 8 : 7;
    return c;
}

int GraphicsRoom::lineTextColour() const {
    // The setup keeps text and background apart; before it has run both are 0.
    int c = kernel_.params().byte(param_byte::kHelpTextColour) & 15;
    // With both at 0 the text becomes 15; with both at 15 it becomes 0.
    if (c == backgroundColour()) c = c == 15 ? 0 : 15;
    return c;
}

// --- Draw state ------------------------------------------------------------------------------------

void GraphicsRoom::setDrawState(int a, int b) {
    // The pair (1, 0) sets both flags, but target() tests the overlay first, so it draws into the
    // overlay and erases() reports false.
    overlay_ = a != 0;
    erase_ = b == 0;
}

// A pending suppressNextRedraw is not reset here and still applies to the next clearView.
void GraphicsRoom::startSession() {
    picture_.clearOverlay();
    xor_ = false;
    textTurns_ = 0;
    textLook_ = TextLook::Plain;
    setDrawState(0, 1);
}

// The default Target has plane -1, which tells callers to draw nothing. They must test for it
// before they paint.
GraphicsRoom::Target GraphicsRoom::target(Ink ink) const {
    // A figure that names no layer 0..15 is drawn in the drawing colour.
    bool onLayer = LayerTable::valid(ink.layer);
    // Being hidden stops a figure only in the overlay, which the layers share. Permanent drawing
    // still goes into the hidden layer's own plane, so that the plane is complete when the layer
    // is shown again.
    bool hidden = onLayer && !layers_.shown(ink.layer);
    int plane = onLayer ? ink.layer : Picture::kFreePlane;
    PaintMode paint = xor_ ? PaintMode::Xor : PaintMode::Paint;
    if (overlay_) return hidden ? Target{} : Target{Picture::kOverlay, paint};
    if (!erase_) return {plane, paint};
    // While the first artwork of a cover presentation is drawn, erasing draws under the cover.
    if (kernel_.params().byte(param_byte::kArtworkDrawMode) == 1) return {Picture::kCoverPlane, paint};
    // Under XOR erasing is another XOR, which takes away a figure drawn the same way before.
    return {plane, xor_ ? PaintMode::Xor : PaintMode::Clear};
}

// The extent is in screen pixels and has to leave room for the stroke, not just the bare path.
// Without a target plane the builder is not run.
template <class Build>
void GraphicsRoom::draw(Ink ink, const Extent& extent, Build&& build) {
    Target t = target(ink);
    if (t.plane < 0) return;
    picture_.paint(t.plane, t.mode, extent, std::forward<Build>(build));
}

// --- Figures ---------------------------------------------------------------------------------------

void GraphicsRoom::line(int x1, int y1, int x2, int y2, int width, Ink ink) {
    const ViewGeometry& v = figureView();
    // Half the stroke and a pixel more, in mils.
    const double reach = std::max(width, v.zoom()) / 2.0 + v.zoom();
    if (!v.mayShow(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
                   std::max(y1, y2) + reach))
        return;
    Target t = target(ink);
    if (t.plane < 0) return;
    stroke(t, v.toScreen(x1, y1), v.toScreen(x2, y2), width <= 0 ? 1.0 : std::max(1.0, v.pixels(width)));
}

// Callers have already checked that the target has a plane. The points are snapped first, so that
// the fill and the substitute dot start from the same place.
void GraphicsRoom::stroke(const Target& t, ScreenPoint a, ScreenPoint b, double width) {
    a = {onCairoGrid(a.x), onCairoGrid(a.y)};
    b = {onCairoGrid(b.x), onCairoGrid(b.y)};
    // A hairline too short to reach a pixel's centre is the pixel under its start, so that no
    // stroke goes missing.
    if (picture_.fill(t.plane, t.mode, CapsuleFigure(a.x, a.y, b.x, b.y, width / 2)) == 0)
        picture_.dot(t.plane, t.mode, a);
}

void GraphicsRoom::rectangle(int x, int y, int dx, int dy, Ink ink) {
    Target t = target(ink);
    if (t.plane < 0) return;
    const ViewGeometry& v = figureView();
    // The sums are made in double, so a large corner plus a large size cannot overflow int.
    ScreenPoint a = v.toScreen(x, y),
                b = v.toScreen(static_cast<double>(x) + dx, static_cast<double>(y) + dy);
    a = {onCairoGrid(a.x), onCairoGrid(a.y)};
    b = {onCairoGrid(b.x), onCairoGrid(b.y)};
    // Sizes may be negative and board y runs against screen y, so the corners are sorted: with a
    // positive dy, b lies above a on the screen.
    picture_.fill(
        t.plane, t.mode,
        FrameFigure{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

void GraphicsRoom::arc(int cx, int cy, int r, int start, int sweep, int width, Ink ink) {
    if (sweep == 0) return;
    const ViewGeometry& v = figureView();
    ScreenPoint c = v.toScreen(cx, cy);
    double rp = v.pixels(std::abs(r));
    double w = width <= 0 ? 1.0 : std::max(1.0, v.pixels(width));
    // Board angles turn counter-clockwise with y up; on the screen y points down, so they turn the
    // other way round.
    double a0 = -start * kQuarterDegree;
    double a1 = -(static_cast<double>(start) + sweep) * kQuarterDegree;
    // Sweeps of a full turn or more take this branch whatever their sign, and the start angle no
    // longer matters. With a radius of 10 pixels and a width of 1 the ring runs from 9.5 to 10.5.
    if (std::abs(sweep) >= 1440) {
        // A whole circle is a ring; one too small to reach a pixel's centre is the pixel under
        // its centre.
        Target t = target(ink);
        if (t.plane < 0) return;
        c = {onCairoGrid(c.x), onCairoGrid(c.y)};
        if (picture_.fill(t.plane, t.mode, RingFigure{c.x, c.y, rp - w / 2, rp + w / 2}) == 0)
            picture_.dot(t.plane, t.mode, c);
        return;
    }
    draw(ink, around(c, rp + w / 2 + 1), [&](cairo_t* cr) {
        cairo_set_line_width(cr, w);
        // A positive sweep makes a1 smaller than a0, so the arc must run through falling angles.
        // Start 0 and sweep 360 go from 0 to -pi / 2, which is from the right up to the top on the
        // screen. The plain cairo_arc would draw the other three quarters.
        if (sweep > 0)
            cairo_arc_negative(cr, c.x, c.y, rp, a0, a1);
        else
            cairo_arc(cr, c.x, c.y, rp, a0, a1);
        cairo_stroke(cr);
    });
}

void GraphicsRoom::circle(int cx, int cy, int r, int width, Ink ink) {
    arc(cx, cy, r, 0, 1440, width, ink);
}

void GraphicsRoom::pad(int x, int y, int size, PadShape shape, Ink ink) {
    const ViewGeometry& v = figureView();
    const double reach = std::abs(size) / 2.0 + v.zoom();
    if (!v.mayShow(x - reach, y - reach, x + reach, y + reach)) return;
    flash(v, v.toScreen(x, y), {size, shape, ink});
}

void GraphicsRoom::padStack(int x, int y, std::span<const StackedPad> pads) {
    const ViewGeometry& v = figureView();
    // One visibility test with the largest pad serves the whole stack. An empty stack leaves 0
    // here and draws nothing.
    int widest = 0;
    for (const StackedPad& p : pads) widest = std::max(widest, std::abs(p.size));
    const double reach = widest / 2.0 + v.zoom();
    if (!v.mayShow(x - reach, y - reach, x + reach, y + reach)) return;
    const ScreenPoint c = v.toScreen(x, y);
    for (const StackedPad& p : pads) flash(v, c, p);
}

void GraphicsRoom::flash(const ViewGeometry& v, ScreenPoint c, const StackedPad& p) {
    // The target is found for each pad, so one on a hidden layer drops out of the overlay without
    // affecting the rest of its stack.
    Target t = target(p.ink);
    if (t.plane < 0) return;
    const int size = std::abs(p.size);
    // At zoom 4 the limit is 6 mils: a pad of 5 becomes a dot, one of 6 is drawn to size.
    if (size < 1.5 * v.zoom()) {
        // Smaller than the raster: the pixel under the centre, so that no flash goes missing.
        picture_.dot(t.plane, t.mode, c);
        return;
    }
    const double s = v.pixels(size);
    if (p.shape == PadShape::Square) {
        picture_.fill(t.plane, t.mode,
                      BoxFigure{onCairoGrid(c.x - s / 2), onCairoGrid(c.y - s / 2), onCairoGrid(c.x + s / 2),
                                onCairoGrid(c.y + s / 2)});
    } else {
        picture_.fill(t.plane, t.mode, DiscFigure{onCairoGrid(c.x), onCairoGrid(c.y), s / 2});
    }
}

void GraphicsRoom::pointMark(int x, int y, Ink ink) {
    Target t = target(ink);
    if (t.plane < 0) return;
    ScreenPoint c = figureView().toScreen(x, y);
    double px = std::floor(c.x), py = std::floor(c.y);
    // A cross of five pixels each way in three pieces that share no pixel.
    picture_.fill(t.plane, t.mode, BoxFigure{px - 2, py, px + 3, py + 1});
    // Under XOR a second pass over the centre pixel would undo it, so the upright skips the bar's
    // row. With px and py at 10 the bar covers columns 8 to 12, and the upright rows 8, 9, 11 and
    // 12.
    picture_.fill(t.plane, t.mode, BoxFigure{px, py - 2, px + 1, py});
    picture_.fill(t.plane, t.mode, BoxFigure{px, py + 1, px + 1, py + 3});
}

void GraphicsRoom::referenceMark(int x, int y, Ink ink) {
    Target t = target(ink);
    if (t.plane < 0) return;
    ScreenPoint c = figureView().toScreen(x, y);
    double px = pixelCentre(c.x), py = pixelCentre(c.y);
    // Both diagonals go in as one union in a single fill, so that their crossing is not painted
    // twice, which XOR would cancel.
    picture_.fill(t.plane, t.mode,
                  UnionFigure<CapsuleFigure, CapsuleFigure>{CapsuleFigure(px - 5, py - 5, px + 5, py + 5, 0.5),
                              CapsuleFigure(px - 5, py + 5, px + 5, py - 5, 0.5)});
}

void GraphicsRoom::screenText(int x, int y, std::string_view text, int quarterTurns, TextLook look, Ink ink) {
    if (text.empty()) return;
    ScreenPoint o = figureView().toScreen(x, y);
    double size = look == TextLook::Label ? kLabelTextSize : kScreenTextSize;
    double advance = font_.advance() * size;
    double reach = static_cast<double>(text.size()) * advance + size;
    draw(ink, around(o, reach), [&](cairo_t* cr) {
        cairo_translate(cr, o.x, o.y);
        // The turn is about the text's corner, since the origin was moved there first. The sign is
        // negative because cairo's positive angles run clockwise on a screen with y down.
        cairo_rotate(cr, -(quarterTurns & 3) * kPi / 2);
        std::string glyphs(text);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i] != 11) continue;
            // The blank holds the cell, so the characters after it keep their places. At size 14
            // the marker's centre is 4.9 above the baseline and its radius 3.5.
            glyphs[i] = ' ';
            markerPath(cr, (static_cast<double>(i) + 0.5) * advance, -size * 0.35, size * 0.25);
        }
        cairo_set_line_width(cr, 1);
        // Stroking also clears the path, so the markers are finished before the characters are
        // drawn.
        cairo_stroke(cr);
        font_.drawCells(cr, size, 0, 0, advance, glyphs);
    });
}

void GraphicsRoom::layoutText(int x, int y, std::string_view text, int heightMils, int widthMils,
                              int quarterTurns, bool mirrored, Ink ink) {
    if (text.empty()) return;
    const ViewGeometry& v = figureView();
    ScreenPoint o = v.toScreen(x, y);
    double h = v.pixels(std::abs(heightMils));
    double w = v.pixels(std::abs(widthMils));
    double length = static_cast<double>(text.size()) * w;
    if (h < 4 || w < 1) {
        // Too small to read: a bar where the text stands, a pixel thick.
        Target t = target(ink);
        if (t.plane < 0) return;
        auto place = [&](double u, double up) {
            // Mirrored, then turned by quarter turns, from the text's corner; screen y points down.
            if (mirrored) u = -u;
            // Here u runs along the text and up is negative above the baseline. The cases match
            // the cairo rotation used for readable text: one quarter turn takes (10, -3) to (o.x -
            // 3, o.y - 10).
            switch (quarterTurns & 3) {
                case 1:
                    return ScreenPoint{o.x + up, o.y - u};
                case 2:
                    return ScreenPoint{o.x - u, o.y - up};
                case 3:
                    return ScreenPoint{o.x - up, o.y + u};
                default:
                    return ScreenPoint{o.x + u, o.y + up};
            }
        };
        const double up = -std::max(0.5, h / 2);
        // Five characters 0.8 pixels wide and 3 high give a bar 4 pixels long, 1.5 above the
        // baseline. Very short texts still get one pixel of length.
        stroke(t, place(0, up), place(std::max(1.0, length), up), 1);
        return;
    }
    draw(ink, around(o, length + h + 2), [&](cairo_t* cr) {
        cairo_translate(cr, o.x, o.y);
        cairo_rotate(cr, -(quarterTurns & 3) * kPi / 2);
        // Cairo applies the last transformation to the coordinates first, so the text is mirrored
        // and then turned, as in place() above.
        if (mirrored) cairo_scale(cr, -1, 1);
        cairo_matrix_t m;
        // Width and height scale separately. Dividing by the capital height makes capitals h
        // pixels tall: h = 7.3 gives a vertical scale of 10.
        cairo_matrix_init_scale(&m, w / font_.advance(), h / kCapHeight);
        font_.use(cr, 1);
        cairo_set_font_matrix(cr, &m);
        std::vector<cairo_glyph_t> run;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Without the unsigned cast, codes above 127 could turn negative where char is signed.
            // Blanks and zeros add no glyph, but i still counts them, so later characters keep
            // their cells.
            auto c = static_cast<unsigned char>(text[i]);
            if (c != ' ' && c != 0) run.push_back({font_.glyph(c), static_cast<double>(i) * w, 0});
        }
        if (!run.empty()) cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    });
}

void GraphicsRoom::layoutTextOfClass(int x, int y, std::string_view text, int textClass, int quarterTurns,
                                     bool mirrored, Ink ink) {
    const TextStyle& s = layoutStyles_.style(textClass);
    layoutText(x, y, text, TextStyleTable::heightMils(s), TextStyleTable::widthMils(s), quarterTurns,
               mirrored, ink);
}

void GraphicsRoom::panFrame(int x, int y, int halfWidth, int halfHeight) {
    ScreenPoint c = figureView().toScreen(x, y);
    // With the centre on a half pixel, whole half sizes put the edges on half pixels too: centre
    // 50.5 and half width 20 give a left edge at 30.5, which fills column 30.
    double cx = pixelCentre(c.x), cy = pixelCentre(c.y);
    double hw = std::abs(halfWidth), hh = std::abs(halfHeight);
    // This goes past target(), so the overlay and erase flags have no effect and only XOR counts.
    // The half sizes are pixels and do not change with the zoom.
    picture_.paint(Picture::kOverlay, xor_ ? PaintMode::Xor : PaintMode::Paint,
                   {cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + 2}, [&](cairo_t* cr) {
                       cairo_set_line_width(cr, 1);
                       cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                       cairo_rectangle(cr, cx - hw, cy - hh, 2 * hw, 2 * hh);
                       cairo_stroke(cr);
                   });
}

void GraphicsRoom::rubberFigure(int ax, int ay, int x, int y, int kind) {
    // The scope copies the flags, so it must stand before they are changed; it puts them back on
    // return.
    DrawStateScope scope(*this);
    overlay_ = true;
    erase_ = xor_ = false;
    if (kind == 1) {
        line(ax, ay, x, ay, 0, Ink::drawing());
        line(x, ay, x, y, 0, Ink::drawing());
    } else {
        line(ax, ay, x, y, 0, Ink::drawing());
    }
}

// --- The view content ------------------------------------------------------------------------------

void GraphicsRoom::clearView() {
    picture_.clearPermanent();
    picture_.clearOverlay();
    // The request is used up here even when there is no content callback, so it holds back one
    // redraw and no more.
    bool suppressed = redrawSuppressed_;
    redrawSuppressed_ = false;
    if (suppressed || !drawViewContent) return;
    // The content is drawn for good, in normal raster mode, whatever the program had set.
    DrawStateScope scope(*this);
    // All three flags false is the state (0, 1) with raster mode off. The callback draws through
    // the same figure calls, so an XOR or erase state left by the program would spoil the content.
    overlay_ = erase_ = xor_ = false;
    drawViewContent(kernel_);
}

}  // namespace aw::resident
