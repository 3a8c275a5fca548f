// The layout as the view content draws it, seen up close: what lies off the view is left out by
// its box before it is drawn, and nothing that reaches into the view goes with it; a view moved
// elsewhere shows what a redraw there from the start shows.
#include <vector>

#include "graphics_test_support.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::GraphicsTest;

// A small layout in a database: a symbol of two pads far apart under an outline across them,
// traces and vias.
struct LayoutMaker {
    Database& db;

    int16_t symbol(std::vector<PadEntry> pads, std::vector<Element> elements) {
        const int16_t s = db.symbols().create(0, "S" + std::to_string(db.symbols().count() + 1));
        for (const PadEntry& e : pads) db.symbols().addEntry(s, -1, e);
        for (const Element& e : elements) db.symbols().addElement(s, e);
        return s;
    }
    int16_t component(const std::string& name, int16_t symbol, int16_t x, int16_t y) {
        const int16_t c = db.components().create(name);
        db.components().setSymbol(c, symbol);
        db.components().move(c, x, y);
        return c;
    }
    void trace(std::vector<LayoutPoint> points, int16_t layer, int16_t width) {
        const int16_t t = db.traces().create(0);
        for (const LayoutPoint& p : points)
            db.traces().addPoint(
                t, -1, TracePoint{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), 1, layer, width, {}});
    }
};

PadEntry pad(int16_t x, int16_t y, int16_t size) {
    PadEntry e;
    e.x = x;
    e.y = y;
    e.cl = e.sl = size;
    return e;
}

Element outline(int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t layer) {
    Element e;
    e.type = kRect;
    e.g = {x, y, dx, dy, 0};
    e.layer = layer;
    return e;
}

// Some of everything around the origin, in reach of the views of the tests.
void makeBoard(Database& db) {
    LayoutMaker m{db};
    Element line;
    line.g = {-100, -150, 900, -150, 0};
    line.layer = 15;
    line.width = 10;
    const int16_t dip =
        m.symbol({pad(0, 0, 60), pad(100, 0, 60), pad(200, 0, 80), pad(0, 300, 60), pad(200, 300, 60)},
                 {outline(-50, -50, 300, 400, 15), line});
    for (int i = 0; i < 30; ++i)
        m.component("U" + std::to_string(i + 1), dip, static_cast<int16_t>(-3000 + (i % 6) * 1100),
                    static_cast<int16_t>(-2500 + (i / 6) * 1000));
    for (int i = 0; i < 20; ++i)
        m.trace({{-3500 + i * 350, -3000}, {-3000 + i * 300, 0}, {-2500 + i * 400, 2800}}, i % 2 ? 1 : 14,
                12);
    for (int i = 0; i < 12; ++i)
        db.vias().create(static_cast<int16_t>(-2800 + i * 500), static_cast<int16_t>(1500 - i * 250),
                         ViaDefaults{.cl = 50, .sl = 50, .hole = 25});
}

class LayoutView : public GraphicsTest {
protected:
    LayoutView() : maker{kernelDatabase(kernel)} {
        kernel.params().setByte(24, 1);  // pads true to size
        k.View.Set(0, 0, 1);             // 800 x 560 mils about the origin
    }
    uint32_t layerColour(int l) { return colour(g().layers().colour(l)); }
    // The pixels of a colour in a board box, looked at on a raster of 2 mils.
    int inked(uint32_t c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; y += 2)
            for (int x = x0; x <= x1; x += 2) n += at(x, y) == c;
        return n;
    }

    LayoutMaker maker;
};

TEST_F(LayoutView, TracesThroughTheViewWithEveryPointOutsideItAreDrawn) {
    maker.trace({{-3000, 100}, {3000, 100}}, 1, 20);
    maker.trace({{-3000, -2000}, {-600, -150}, {600, -150}, {3000, 2000}}, 14, 20);
    maker.trace({{-2000, 3000}, {2000, -3000}}, 1, 0);
    maker.trace({{-3000, 330}, {3000, 330}}, 14, 120);  // its points lie above the view, its width reaches in
    k.Gfx.ClearView();
    EXPECT_EQ(at(0, 100), layerColour(1));
    EXPECT_EQ(at(200, 275), layerColour(14));
    EXPECT_EQ(at(-300, -150), layerColour(14));
    EXPECT_EQ(at(0, 0), layerColour(1)) << "the hairline across the middle";
    EXPECT_EQ(at(0, 200), background());
}

TEST_F(LayoutView, AComponentWithItsPadsOffTheViewShowsItsOutlineAndItsTexts) {
    // Both pads to the left of the view, the outline across it.
    const int16_t wide =
        maker.symbol({pad(-3000, 0, 60), pad(-2600, 0, 60)}, {outline(-3000, -50, 6000, 100, 15)});
    const int16_t c = maker.component("U1", wide, 0, 0);
    kernelDatabase(kernel).components().setTextAt(c, -3000, 200);
    // U2 far above the view, its name and the text of its symbol in it.
    Element text;
    text.type = kText;
    text.g = {-200, -5000, 0, 0, 0};
    text.width = 1;  // the text class
    text.layer = 3;
    text.text = "T";
    const int16_t labelled = maker.symbol({pad(0, 0, 60)}, {text});
    const int16_t far = maker.component("U2", labelled, 0, 5000);
    kernelDatabase(kernel).components().setTextAt(far, 0, -5000);
    k.Layer.SetColour(0, 9);
    k.Layer.SetColour(3, 12);
    k.Gfx.ClearView();
    EXPECT_EQ(at(0, 50), layerColour(15)) << "the outline runs across the view";
    EXPECT_EQ(at(-300, -50), layerColour(15));
    EXPECT_EQ(at(0, 200), background()) << "the name of U1 lies off the view";
    EXPECT_GT(inked(colour(9), 0, 0, 40, 30), 10) << "the name of U2 is in the view though U2 is not";
    EXPECT_GT(inked(colour(12), -200, 0, -180, 30), 10) << "and so is the text of its symbol";
}

TEST_F(LayoutView, AViaJustOffTheEdgeShowsWhatReachesIn) {
    kernelDatabase(kernel).vias().create(430, 0, ViaDefaults{.cl = 100});
    kernelDatabase(kernel).vias().create(0, 320, ViaDefaults{.sl = 120});
    kernelDatabase(kernel).vias().create(560, 0, ViaDefaults{.cl = 100});
    k.Gfx.ClearView();
    EXPECT_EQ(at(390, 0), layerColour(1));
    EXPECT_EQ(at(0, 275), layerColour(14));
}

// The view moved or zoomed after a drawing shows, pixel for pixel, what a kernel that drew
// there at once shows.
TEST_F(LayoutView, AMovedViewShowsWhatARedrawThereFromTheStartShows) {
    makeBoard(kernelDatabase(kernel));
    ResidentKernel fresh(KernelDevices{});
    fresh.graphics().holdsScreen = true;
    fresh.params().setByte(24, 1);
    makeBoard(kernelDatabase(fresh));
    struct View {
        int16_t x, y, zoom;
    };
    k.View.Set(0, 0, 2);
    k.Gfx.ClearView();
    for (const View& v : {View{1500, -800, 2}, View{-2000, 900, 2}, View{-2000, 900, 7}, View{0, 0, 13}}) {
        k.View.Set(v.x, v.y, v.zoom);
        k.Gfx.ClearView();
        fresh.graphics().centreX = v.x;
        fresh.graphics().centreY = v.y;
        fresh.graphics().zoom = v.zoom;
        fresh.room<GraphicsRoom>().clearView();
        FramePixels moved = g().compose(), there = fresh.room<GraphicsRoom>().compose();
        const PixelRect& area = g().layout().drawing;
        int differing = 0, inked = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                differing += moved.at(x, y) != there.at(x, y);
                inked += there.at(x, y) != background();
            }
        }
        EXPECT_EQ(differing, 0) << "view " << v.x << ", " << v.y << " at zoom " << v.zoom;
        EXPECT_GT(inked, 1000) << "the view shows part of the board";
    }
}

}  // namespace
}  // namespace aw
