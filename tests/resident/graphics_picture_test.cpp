// The picture of the drawing area: figures true to size, layers, draw states, XOR, the view content
// hook, and the pictures written as PNG files.
#include <cairo.h>

#include "graphics_test_support.h"
#include "resident/graphics/snapshot.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::GraphicsTest;

struct WidthCase {
    int width;  // mils
    int zoom;   // mils per pixel
};

class ArtworkLineWidth : public GraphicsTest, public ::testing::WithParamInterface<WidthCase> {};

// A line of width w covers the pixels within w / 2 of it, ends rounded, and nothing beyond.
TEST_P(ArtworkLineWidth, CoversTheBandOfItsWidth) {
    const auto [width, zoom] = GetParam();
    k.View.Set(0, 0, zoom);
    k.Gfx.ClearView();
    k.Gfx.DrawArtworkLine(-100 * zoom, 0, 100 * zoom, 0, width, 0, 0);
    const uint32_t ink = colour(g().drawingColour());
    // A line is at least one pixel wide. The 0.75 pixel margins leave the edge itself unchecked,
    // where rounding decides. Width 50 at zoom 5 gives half 5, inside 4 and outside 6; width 3 at
    // zoom 10 gives half 0.5, inside 0 and outside 2.
    double half = std::max(1.0, static_cast<double>(width) / zoom) / 2;  // pixels
    int inside = std::max(0, static_cast<int>(std::floor(half - 0.75)));
    int outside = static_cast<int>(std::ceil(half + 0.75));
    // Stops 10 pixels short of each end, which keeps clear of the end points; the caps are checked
    // separately.
    for (int px = -90; px <= 90; px += 15) {
        for (int d = 0; d <= inside; ++d) {
            EXPECT_EQ(at(px * zoom, d * zoom), ink) << "x " << px << " px, " << d << " px above";
            EXPECT_EQ(at(px * zoom, -d * zoom), ink) << "x " << px << " px, " << d << " px below";
        }
        EXPECT_EQ(at(px * zoom, outside * zoom), background()) << "x " << px << " px, beyond the band";
        EXPECT_EQ(at(px * zoom, -outside * zoom), background()) << "x " << px << " px, beyond the band";
    }
    // Round ends: the cap reaches half the width past the end point, not further.
    EXPECT_EQ(at((100 + inside) * zoom, 0), ink);
    EXPECT_EQ(at((100 + outside) * zoom, 0), background());
    // For width 50 at zoom 5 this is 4 pixels along and 5 up from the end point, about 6.4 pixels
    // away and so beyond a cap of radius 5.
    EXPECT_EQ(at((100 + inside) * zoom, (inside + 1) * zoom), background()) << "the corner of a square end";
}

INSTANTIATE_TEST_SUITE_P(Widths, ArtworkLineWidth,
                         ::testing::Values(WidthCase{50, 5}, WidthCase{200, 10}, WidthCase{24, 1},
                                           WidthCase{3, 10}, WidthCase{0, 5}));

TEST_F(GraphicsTest, PadsAreTrueToSizeAndShape) {
    // At 2 mils per pixel a size of 100 reaches 25 pixels from the centre, so 23 is inside and 27
    // outside. The point 20 across and 20 up is about 28.3 pixels away: outside the circle, though
    // within a square.
    k.View.Set(0, 0, 2);
    k.Gfx.DrawPad(-200, 0, 100, 0);  // round, 50 pixels across
    k.Gfx.DrawPad(200, 0, 100, 1);   // square, 50 pixels a side
    const uint32_t ink = colour(g().drawingColour());
    EXPECT_EQ(at(-200 + 2 * 23, 0), ink);
    EXPECT_EQ(at(-200 + 2 * 27, 0), background());
    EXPECT_EQ(at(-200 + 2 * 20, 2 * 20), background()) << "a round pad has no corners";
    EXPECT_EQ(at(200 + 2 * 23, 2 * 23), ink) << "a square pad has";
    EXPECT_EQ(at(200 + 2 * 27, 0), background());
}

TEST_F(GraphicsTest, FiguresFarOutsideTheViewAreAccepted) {
    k.View.Set(0, 0, 1);
    // The pad reaches 16000 mils beyond its centre, to 48000, which no longer fits in 16 bits; the
    // extents of a figure need a wider type than its coordinates.
    k.Gfx.DrawPad(32000, -32000, 32000, 0);
    k.Gfx.DrawArtworkLine(-32000, -32000, 32000, 32000, 32000, 0, 0);
    k.Gfx.DrawArc(0, 0, 32000, 0, 1440);
    EXPECT_EQ(at(0, 0), colour(g().drawingColour())) << "the wide line runs through the view";
}

TEST_F(GraphicsTest, LayoutTextsTooSmallToReadStandAsABar) {
    k.View.Set(0, 0, 10);
    g().layoutText(-500, 0, "U1", 20, 0, 0, false, Ink::drawing());  // no width at all
    // At zoom 10 this is 2 pixels high and 40 wide. The bar is looked for at y = 10, half the
    // height of the text.
    g().layoutText(0, 0, "U2", 20, 400, 0, false, Ink::drawing());   // 2 pixels high
    EXPECT_EQ(at(-500 + 30, 10), background()) << "nothing to read";
    EXPECT_EQ(at(300, 10), colour(g().drawingColour())) << "the bar of the small text";
    g().layoutText(0, -1000, "W", 600, 600, 0, false, Ink::drawing());
    int inked = 0;
    // Steps of 10 mils at zoom 10 visit each pixel of the text box once.
    for (int y = -1000; y <= -400; y += 10)
        for (int x = 0; x <= 600; x += 10) inked += at(x, y) == colour(g().drawingColour());
    EXPECT_GT(inked, 50) << "a readable text is drawn as glyphs";
}

// Gives layers 3 and 5 different colours, so the colour of a pixel tells which layer shows there.
class LayerPicture : public GraphicsTest {
protected:
    void SetUp() override {
        k.Layer.SetColour(3, 12);
        k.Layer.SetColour(5, 10);
    }
};

TEST_F(LayerPicture, AHiddenLayerDrawsNothingAndShowsAtTheNextRefresh) {
    k.Layer.SetVisible(3, 0);
    // The figure is kept in its layer although the layer is hidden, which is why Refresh alone can
    // bring it up later.
    g().line(-500, 0, 500, 0, 50, Ink::onLayer(3));
    EXPECT_EQ(at(0, 0), background()) << "hidden";
    k.Layer.SetVisible(3, 1);
    k.Gfx.Refresh();
    EXPECT_EQ(at(0, 0), colour(12)) << "shown without a redraw";
    k.Layer.SetColour(3, 14);
    EXPECT_EQ(at(0, 0), colour(14)) << "recoloured without a redraw";
}

TEST_F(LayerPicture, HiddenLayersAreLeftOutOfTheOverlay) {
    k.Layer.SetVisible(3, 0);
    // The first argument sends figures to the overlay, the second chooses drawing (1) or erasing
    // (0).
    k.Gfx.SetDrawState(1, 1);
    g().line(-500, 0, 500, 0, 50, Ink::onLayer(3));
    EXPECT_EQ(at(0, 0), background());
    // In the overlay a layer figure takes the highlight colour, not the colour 10 of its layer.
    g().line(-500, 0, 500, 0, 50, Ink::onLayer(5));
    EXPECT_EQ(at(0, 0), colour(g().highlightColour()));
}

TEST_F(LayerPicture, ErasingTakesAFigureOffItsOwnLayerOnly) {
    g().line(-500, 0, 500, 0, 50, Ink::onLayer(3));
    // Crosses the first line at the origin, the pixel where erasing without regard to layers would
    // leave a gap.
    g().line(0, -500, 0, 500, 50, Ink::onLayer(5));
    k.Gfx.SetDrawState(0, 0);
    g().line(-500, 0, 500, 0, 50, Ink::onLayer(3));
    EXPECT_EQ(at(300, 0), background()) << "erased";
    EXPECT_EQ(at(0, 0), colour(10)) << "the crossing trace of the other layer stays";
    EXPECT_EQ(at(0, 300), colour(10));
}

TEST_F(GraphicsTest, ErasingUnderTheCoverDrawsInTheCoverColour) {
    // While this parameter is 1, erasing leaves cover colour behind instead of background.
    k.Param.Set(40, 1);
    k.Gfx.SetDrawState(0, 0);
    k.Gfx.DrawPad(0, 0, 100, 0);
    EXPECT_EQ(at(0, 0), colour(g().coverColour()));
    k.Param.Set(40, 0);
    k.Gfx.SetDrawState(0, 1);
    // This pad reaches 20 mils from the centre and the first one 50, so (40, 0) still shows the
    // cover colour around it.
    k.Gfx.DrawPad(0, 0, 40, 0);
    EXPECT_EQ(at(0, 0), colour(g().drawingColour())) << "the cover artwork over the first";
    EXPECT_EQ(at(40, 0), colour(g().coverColour()));
}

TEST_F(GraphicsTest, TheSameFigureDrawnTwiceInXorModeVanishes) {
    // Mode 3 inverts pixels and mode 0 sets them; the outline has vanished again before the second
    // half starts, so that half begins on an empty view.
    k.Gfx.Mode8(3);
    k.Gfx.DrawRect(-100, -100, 200, 200);
    EXPECT_EQ(at(-100, 0), colour(g().drawingColour()));
    k.Gfx.DrawRect(-100, -100, 200, 200);
    EXPECT_EQ(at(-100, 0), background());
    k.Gfx.Mode8(0);
    k.Gfx.DrawRect(-100, -100, 200, 200);
    k.Gfx.DrawRect(-100, -100, 200, 200);
    EXPECT_EQ(at(-100, 0), colour(g().drawingColour())) << "normal mode draws twice";
}

TEST_F(GraphicsTest, ClearViewDrawsTheContentForGoodUnlessReset9CameFirst) {
    int drawn = 0;
    // Stands in for the drawing of the layout. It must find plain drawing in force, whatever state
    // the program has set, since the content belongs in the picture and not in the overlay or in
    // XOR.
    g().drawViewContent = [&](ResidentKernel& owner) {
        ++drawn;
        GraphicsRoom& room = owner.room<GraphicsRoom>();
        EXPECT_FALSE(room.drawsOverlay());
        EXPECT_FALSE(room.erases());
        EXPECT_FALSE(room.xorMode());
        room.pad(0, 0, 100, PadShape::Round, Ink::onLayer(1));
    };
    k.Gfx.DrawPad(300, 0, 100, 0);
    // Overlay and XOR are switched on to show that ClearView puts them aside for the hook and has
    // them back in force when it returns.
    k.Gfx.SetDrawState(1, 1);
    k.Gfx.Mode8(3);
    k.Gfx.ClearView();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(at(0, 0), colour(g().layers().colour(1)));
    EXPECT_EQ(at(300, 0), background()) << "cleared first";
    EXPECT_TRUE(g().drawsOverlay()) << "the program's draw state is kept";
    EXPECT_TRUE(g().xorMode());

    // Makes the next ClearView skip the hook; that call uses the request up, so the one after it
    // draws the content again.
    k.View.Reset9(0, 0);
    k.Gfx.ClearView();
    EXPECT_EQ(drawn, 1) << "only cleared";
    EXPECT_EQ(at(0, 0), background());
    k.Gfx.ClearView();
    EXPECT_EQ(drawn, 2) << "Reset9 holds for one ClearView";
}

TEST_F(GraphicsTest, TheGraphicsScreenKeepsItsPictureWhileTheTextScreenIsShown) {
    k.Gfx.DrawPad(0, 0, 100, 0);
    // From here compose gives the text screen, while the pad stays in the planes and comes back
    // with Screen(1) without being redrawn.
    k.Gfx.Screen(0);
    screen.print("HELLO");
    FramePixels text = g().compose();
    EXPECT_NE(text.at(g().layout().textX + 2, g().layout().textY + 2), colour(g().drawingColour()));
    k.Gfx.Screen(1);
    EXPECT_EQ(at(0, 0), colour(g().drawingColour()));
}

TEST_F(GraphicsTest, ASnapshotIsThePictureOfTheFrame) {
    k.Gfx.DrawArtworkLine(-500, 0, 500, 0, 50, 0, 0);
    k.Layer.SetColour(2, 9);
    g().pad(0, 300, 200, PadShape::Square, Ink::onLayer(2));
    std::filesystem::path file = dir.path() / "shot.png";
    ASSERT_TRUE(writeScreenPicture(kernel, file.string()));

    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    // Cairo reports a failed load through the status of the surface, so it is checked before the
    // pixel data is used.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    FramePixels f = g().compose();
    EXPECT_EQ(cairo_image_surface_get_width(png), f.width);
    EXPECT_EQ(cairo_image_surface_get_height(png), f.height);
    const unsigned char* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    // A view onto memory owned by the Cairo surface, so the surface may be destroyed only after
    // the last look at a pixel.
    FramePixels shot{data, f.width, f.height, stride};
    auto pixel = [&](int x, int y) { return shot.at(x, y); };
    int differing = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) differing += pixel(x, y) != f.at(x, y);
    EXPECT_EQ(differing, 0);
    // Where the centre of the square pad falls on the screen; its colour there shows that the
    // picture has content, which two equally blank frames would not.
    ScreenPoint pad = g().view().toScreen(0, 300);
    EXPECT_EQ(pixel(static_cast<int>(pad.x), static_cast<int>(pad.y)), colour(9));
    cairo_surface_destroy(png);

    // A folder that does not exist makes the writer return false.
    EXPECT_FALSE(writeScreenPicture(kernel, (dir.path() / "no-such-folder" / "x.png").string()));
}

TEST(GraphicsSnapshot, TheScriptCommandWritesThePicture) {
    test::TestMachine m;
    // Placed beside the machine's root folder, not in it.
    std::filesystem::path file = m.root().parent_path() / "boot.png";
    m.run("AWBOOT", "snapshot " + file.string() + "\n");
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << "the picture of the start-up banner";
    EXPECT_EQ(cairo_image_surface_get_width(png), m->kernel().room<GraphicsRoom>().layout().width);
    cairo_surface_destroy(png);
}

}  // namespace
}  // namespace aw
