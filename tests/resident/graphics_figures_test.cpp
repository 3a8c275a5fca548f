// The figures drawn straight into the planes (flashes, strokes, rings, outlines, marks): none of
// them goes missing however small, each drawn twice in XOR mode vanishes, each erased leaves
// nothing of itself and all of the other layers, and they share their planes with what Cairo draws.
#include <cctype>
#include <functional>
#include <string>

#include "graphics_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::GraphicsTest;

// A case's description as the name of its test.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& c) {
    std::string name = c.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class FigureTest : public GraphicsTest {
protected:
    // How many pixels of the drawing area show a colour.
    int count(uint32_t c) {
        FramePixels f = g().compose();
        const PixelRect& area = g().layout().drawing;
        int n = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) n += f.at(x, y) == c;
        return n;
    }
};

struct TinyFlash {
    const char* what;
    int zoom;
    int x, y;
    int size;
    PadShape shape;
};

class SubPixelFlash : public FigureTest, public ::testing::WithParamInterface<TinyFlash> {};

// At the fit zoom of a large board a pad is smaller than a pixel: it is the one pixel under its
// centre, in the colour of its layer, so that the operator still sees it is there.
TEST_P(SubPixelFlash, IsOnePixelOfItsLayerColour) {
    const TinyFlash& t = GetParam();
    k.Layer.SetColour(3, 12);
    k.View.Set(0, 0, t.zoom);
    g().pad(t.x, t.y, t.size, t.shape, Ink::onLayer(3));
    EXPECT_EQ(count(colour(12)), 1);
    EXPECT_EQ(at(t.x, t.y), colour(12));
}

INSTANTIATE_TEST_SUITE_P(
    Flashes, SubPixelFlash,
    ::testing::Values(TinyFlash{"round, 60 mils at zoom 45", 45, 0, 0, 60, PadShape::Round},
                      TinyFlash{"square, 60 mils at zoom 45", 45, 900, -1800, 60, PadShape::Square},
                      TinyFlash{"between the raster points", 45, 23, 17, 40, PadShape::Round},
                      TinyFlash{"one mil", 10, 3, -4, 1, PadShape::Square},
                      TinyFlash{"just under one and a half pixels", 10, 0, 0, 14, PadShape::Round}),
    caseName<TinyFlash>);

// A hairline or a circle too small to reach the centre of any pixel (at zoom 10 the point (4, 4)
// lies 0.57 pixels from the nearest centre) is the pixel under it rather than nothing.
TEST_F(FigureTest, FiguresThatReachNoPixelCentreAreThePixelUnderThem) {
    const uint32_t ink = colour(g().drawingColour());
    const std::function<void()> figures[] = {
        [&] { g().line(4, 4, 4, 4, 0, Ink::drawing()); },
        [&] { g().line(4, 4, 5, 4, 0, Ink::drawing()); },
        [&] { g().circle(4, 4, 0, 0, Ink::drawing()); },
    };
    int n = 0;
    for (const auto& draw : figures) {
        k.View.Set(0, 0, 10);
        k.Gfx.ClearView();
        draw();
        EXPECT_EQ(count(ink), 1) << "figure " << n;
        EXPECT_EQ(at(4, 4), ink) << "figure " << n;
        ++n;
    }
}

struct Figure {
    const char* what;
    std::function<void(GraphicsRoom&, Ink)> draw;
};

const Figure kFigures[] = {
    {"round pad", [](GraphicsRoom& g, Ink i) { g.pad(40, 20, 100, PadShape::Round, i); }},
    {"square pad", [](GraphicsRoom& g, Ink i) { g.pad(40, 20, 100, PadShape::Square, i); }},
    {"sub-pixel pad", [](GraphicsRoom& g, Ink i) { g.pad(40, 20, 4, PadShape::Round, i); }},
    {"wide line", [](GraphicsRoom& g, Ink i) { g.line(-500, 10, 500, 310, 50, i); }},
    {"hairline", [](GraphicsRoom& g, Ink i) { g.line(-500, -300, 480, 290, 0, i); }},
    {"circle", [](GraphicsRoom& g, Ink i) { g.circle(30, -20, 200, 0, i); }},
    {"wide circle", [](GraphicsRoom& g, Ink i) { g.circle(30, -20, 200, 40, i); }},
    {"rectangle", [](GraphicsRoom& g, Ink i) { g.rectangle(-300, -200, 600, 400, i); }},
    {"point mark", [](GraphicsRoom& g, Ink i) { g.pointMark(40, 20, i); }},
    {"reference mark", [](GraphicsRoom& g, Ink i) { g.referenceMark(40, 20, i); }},
    {"text too small to read",
     [](GraphicsRoom& g, Ink i) { g.layoutText(-200, 0, "U17", 10, 10, 1, true, i); }},
    // Drawn through Cairo.
    {"arc", [](GraphicsRoom& g, Ink i) { g.arc(30, -20, 200, 0, 360, 0, i); }},
    {"readable text", [](GraphicsRoom& g, Ink i) { g.layoutText(-300, -200, "AB", 200, 150, 0, false, i); }},
};

class EveryFigure : public FigureTest, public ::testing::WithParamInterface<Figure> {};

TEST_P(EveryFigure, DrawnTwiceInXorModeVanishes) {
    const uint32_t ink = colour(g().drawingColour());
    k.Gfx.Mode8(3);
    GetParam().draw(g(), Ink::drawing());
    EXPECT_GT(count(ink), 0);
    GetParam().draw(g(), Ink::drawing());
    EXPECT_EQ(count(ink), 0);
    k.Gfx.Mode8(0);
    GetParam().draw(g(), Ink::drawing());
    k.Gfx.Mode8(3);
    GetParam().draw(g(), Ink::drawing());
    EXPECT_EQ(count(ink), 0) << "XOR takes off what normal mode drew";
}

TEST_P(EveryFigure, ErasedLeavesNothingOfItselfAndAllOfAnotherLayer) {
    k.Layer.SetColour(3, 12);
    k.Layer.SetColour(5, 10);
    g().line(-600, 20, 600, 20, 60, Ink::onLayer(5));
    const int other = count(colour(10));
    GetParam().draw(g(), Ink::onLayer(3));
    EXPECT_GT(count(colour(12)), 0);
    k.Gfx.SetDrawState(0, 0);
    GetParam().draw(g(), Ink::onLayer(3));
    EXPECT_EQ(count(colour(12)), 0);
    EXPECT_EQ(count(colour(10)), other);
}

INSTANTIATE_TEST_SUITE_P(Figures, EveryFigure, ::testing::ValuesIn(kFigures), caseName<Figure>);

// A circle is a ring as wide as its width (a pixel for width 0) about its radius, and an outline a
// frame a pixel wide: neither is filled.
TEST_F(FigureTest, CirclesAndOutlinesAreHollow) {
    const uint32_t ink = colour(g().drawingColour());
    g().circle(0, 0, 200, 0, Ink::drawing());  // 40 pixels at zoom 5
    EXPECT_EQ(at(200, 0), ink);
    EXPECT_EQ(at(0, -200), ink);
    EXPECT_EQ(at(0, 0), background());
    EXPECT_EQ(at(190, 0), background());
    EXPECT_EQ(at(210, 0), background());
    k.Gfx.ClearView();
    g().circle(0, 0, 200, 40, Ink::drawing());  // 8 pixels wide
    EXPECT_EQ(at(215, 0), ink);
    EXPECT_EQ(at(185, 0), ink);
    EXPECT_EQ(at(230, 0), background());
    EXPECT_EQ(at(170, 0), background());
    EXPECT_EQ(at(0, 0), background());
    k.Gfx.ClearView();
    g().rectangle(-300, -200, 600, 400, Ink::drawing());
    EXPECT_EQ(at(-300, 0), ink);
    EXPECT_EQ(at(0, 200), ink);
    EXPECT_EQ(at(-290, 0), background());
    EXPECT_EQ(at(0, 0), background());
}

// The two strokes of a reference mark cross on one pixel; an XOR drawing inverts it once.
TEST_F(FigureTest, TheCrossingOfAReferenceMarkStaysInXorMode) {
    k.Gfx.Mode8(3);
    g().referenceMark(0, 0, Ink::drawing());
    EXPECT_EQ(at(0, 0), colour(g().drawingColour()));
    EXPECT_EQ(count(colour(g().drawingColour())), 21) << "two diagonals of eleven pixels sharing one";
}

// What Cairo draws (a readable text) and what is drawn straight (pads) share the drawing plane:
// each sees the other's pixels, in whatever order they come.
TEST_F(FigureTest, CairoAndStraightFiguresShareAPlane) {
    const uint32_t ink = colour(g().drawingColour());
    g().pad(-1500, 0, 200, PadShape::Round, Ink::drawing());
    const int pad = count(ink);
    g().layoutText(0, -500, "W", 600, 600, 0, false, Ink::drawing());
    const int both = count(ink);
    EXPECT_GT(both, pad + 50);
    g().pad(1500, 0, 200, PadShape::Square, Ink::drawing());
    k.Gfx.SetDrawState(0, 0);
    g().pad(1500, 0, 200, PadShape::Square, Ink::drawing());
    EXPECT_EQ(count(ink), both) << "the erased pad took nothing of the text";
    g().pad(-1500, 0, 200, PadShape::Round, Ink::drawing());
    EXPECT_EQ(count(ink), both - pad);
    EXPECT_EQ(at(-1500, 0), background());
}

// The planes are composed in their order: the component side over the solder side, the figures
// of no layer over every layer; a hidden layer shows the one under it.
TEST_F(FigureTest, ThePlanesShowInTheirOrder) {
    k.Layer.SetColour(1, 12);
    k.Layer.SetColour(14, 9);
    g().pad(0, 0, 200, PadShape::Round, Ink::onLayer(14));
    g().pad(0, 0, 100, PadShape::Round, Ink::onLayer(1));
    g().pad(300, 0, 100, PadShape::Round, Ink::onLayer(1));
    g().pad(300, 0, 40, PadShape::Round, Ink::drawing());
    EXPECT_EQ(at(0, 0), colour(12));
    EXPECT_EQ(at(80, 0), colour(9));
    EXPECT_EQ(at(300, 0), colour(g().drawingColour()));
    EXPECT_EQ(at(340, 0), colour(12));
    k.Layer.SetVisible(1, 0);
    EXPECT_EQ(at(0, 0), colour(9));
    EXPECT_EQ(at(340, 0), background());
}

}  // namespace
}  // namespace aw
