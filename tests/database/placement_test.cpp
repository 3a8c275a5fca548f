// Placement of symbols on the board: pins, mirrored sides, elements seen through a placement, and the
// frame a board point takes in a component.
#include <gtest/gtest.h>

#include "resident/database/database.h"

namespace aw {

using namespace aw::resident;
namespace {

// Here r counts quarter turns and mi is 1 for a component seen from the other side.
struct PlacementCase {
    int16_t r, mi;
    LayoutPoint expected;  // where the entry (30, 10) of a component at (1000, 2000) lands
};

class Placed : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placed, EntryLandsWhereTheRuleSays) {
    const auto& c = GetParam();
    Database db;
    const int16_t s = db.symbols().create(0, "S");
    // The pad values are all different, so an exchange shows which value went where. Just one of
    // the two sides has its shape bit set, so that the bit can be seen to change sides.
    db.symbols().addEntry(s, -1, PadEntry{30, 10, 1, 2, 3, 4, 5, 6, 7, shape_bits::kCL | shape_bits::kML});
    const int16_t comp = db.components().create("C");
    db.components().setSymbol(comp, s);
    db.components().move(comp, 1000, 2000);
    db.components().setOrientation(comp, 4, c.r, c.mi, 7);
    auto pin = db.components().pin(comp, 1);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->at, c.expected);
    // The pin is found where it lies, and the inverse takes the point back into the frame.
    auto hit = db.components().findPinAt(c.expected.x, c.expected.y, 0, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->pin, 1);
    // Turn, mirror and move are all undone, so each case must give back the same (30, 10).
    EXPECT_EQ(db.components().find(comp)->place.invert(c.expected.x, c.expected.y), (LayoutPoint{30, 10}));
    // Seen from the other side, component and solder groups change places, shape bits too.
    if (c.mi) {
        EXPECT_EQ(std::tuple(pin->pad.cl, pin->pad.cm, pin->pad.sl, pin->pad.sm, pin->pad.ml),
                  std::tuple(3, 4, 1, 2, 5));
        EXPECT_EQ(pin->pad.shape, shape_bits::kSL | shape_bits::kML);
    } else {
        EXPECT_EQ(pin->pad.cl, 1);
        EXPECT_EQ(pin->pad.shape, shape_bits::kCL | shape_bits::kML);
    }
}

// A quarter turn takes (x, y) to (-y, x): (30, 10) becomes (-10, 30) and lands on (990, 2030).
// Mirroring negates x after the turn, not before: with r 1 and mi 1 the result is (10, 30) and so
// (1010, 2030). The other order would give (990, 1970), which is what r 3 with mi 1 yields.
INSTANTIATE_TEST_SUITE_P(
    Rule, Placed,
    ::testing::Values(PlacementCase{0, 0, {1030, 2010}}, PlacementCase{1, 0, {990, 2030}},
                      PlacementCase{2, 0, {970, 1990}}, PlacementCase{3, 0, {1010, 1970}},
                      PlacementCase{0, 1, {970, 2010}}, PlacementCase{1, 1, {1010, 2030}},
                      PlacementCase{5, 0, {990, 2030}},  // r taken in quarter turns mod 4
                      PlacementCase{3, 1, {990, 1970}}));

// An element in the symbol's frame, the placement it is seen through (x, y, 4, quarter turns,
// mirror) and the element expected on the board.
struct ScanCase {
    const char* name;
    Element in;
    Placement place;
    Element out;
};

std::ostream& operator<<(std::ostream& os, const ScanCase& c) {
    return os << c.name;
}

class PlacedElement : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PlacedElement, GeometryOnTheBoard) {
    const auto& c = GetParam();
    // Compares whole elements, so width, text and the other fields that a placement does not touch
    // must come through unchanged as well.
    EXPECT_EQ(placeElement(c.in, c.place), c.out);
}

// Points are turned, mirrored and then moved, while a rectangle's size is turned with its sign but
// not moved: (30, 40) becomes (-40, 30). Mirroring maps a layer to 15 minus itself, 2 to 13. Arc
// angles have 360 units to a quarter turn, so two turns take 100 to 820. With one turn and a
// mirror the start is 720 - 460 = 260 and the sweep changes sign. A text's rotation just adds up,
// 1 + 3 = 4.
INSTANTIATE_TEST_SUITE_P(Types, PlacedElement,
                         ::testing::Values(ScanCase{"LineTurned",
                                                    {kLine, {10, 0, 20, 5, 0}, 1, 3, 8, 0, 0, ""},
                                                    {100, 0, 4, 1, 0},
                                                    {kLine, {100, 10, 95, 20, 0}, 1, 3, 8, 0, 0, ""}},
                                           ScanCase{"RectCornerAndSignedSize",
                                                    {kRect, {10, 20, 30, 40, 0}, 1, 1, 0, 0, 0, ""},
                                                    {0, 0, 4, 1, 0},
                                                    {kRect, {-20, 10, -40, 30, 0}, 1, 1, 0, 0, 0, ""}},
                                           ScanCase{"RectMirroredFlipsTheLayer",
                                                    {kRect, {10, 20, 30, 40, 0}, 1, 2, 0, 0, 0, ""},
                                                    {0, 0, 4, 0, 1},
                                                    {kRect, {-10, 20, -30, 40, 0}, 1, 13, 0, 0, 0, ""}},
                                           ScanCase{"ArcTurned",
                                                    {kArc, {5, 0, 50, 100, 300}, 1, 0, 0, 0, 0, ""},
                                                    {0, 0, 4, 2, 0},
                                                    {kArc, {-5, 0, 50, 820, 300}, 1, 0, 0, 0, 0, ""}},
                                           ScanCase{"ArcMirrored",
                                                    {kArc, {5, 0, 50, 100, 300}, 1, 15, 0, 0, 0, ""},
                                                    {0, 0, 4, 1, 1},
                                                    {kArc, {0, 5, 50, 260, -300}, 1, 0, 0, 0, 0, ""}},
                                           ScanCase{"TextRotationTurns",
                                                    {kText, {7, 8, 2, 0, 0}, 8, 15, 2, 1, 0, "AB"},
                                                    {10, 10, 4, 3, 0},
                                                    {kText, {18, 3, 2, 0, 0}, 8, 15, 2, 4, 0, "AB"}},
                                           ScanCase{"CircleMoved",
                                                    {kCircle, {-5, 5, 9, 0, 0}, 1, 14, 3, 0, 0, ""},
                                                    {100, 200, 4, 0, 1},
                                                    {kCircle, {105, 205, 9, 0, 0}, 1, 1, 3, 0, 0, ""}}));

TEST(Extents, ElementsAndEntriesUnderAPlacement) {
    Database db;
    const int16_t s = db.symbols().create(0, "S");
    db.symbols().addEntry(s, -1, PadEntry{0, 0});
    db.symbols().addEntry(s, -1, PadEntry{100, 50});
    // The third numbers, 1 and 2 here and 8 for the text, are bits that elementExtents() selects
    // by. Each element has a bit of its own, so it can be measured alone.
    db.symbols().addElement(s, Element{kCircle, {0, 0, 30, 0, 0}, 1, 1, 10, 0, 0, ""});
    db.symbols().addElement(s, Element{kArc, {200, 0, 100, 0, 360}, 2, 1, 10, 0, 0, ""});  // a quarter arc
    db.symbols().addElement(s, Element{kText, {0, 100, 3, 0, 0}, 8, 1, 2, 1, 0, "ABC"});
    const Placement place{1000, 0, 4, 1, 0};
    // Under the quarter turn entry (100, 50) goes to (950, 100) and entry (0, 0) to (1000, 0).
    // Asked with 1 the box spans both; asked with 3, past the last entry, there is no box.
    EXPECT_EQ(*db.symbols().entryExtents(s, 1, place), (LayoutBox{950, 0, 1000, 100}));
    // The box reaches exactly to the radius of 30: the line width of 10 is not added.
    EXPECT_EQ(*db.symbols().elementExtents(s, Placement{}, 1), (LayoutBox{-30, -30, 30, 30}));
    // The arc runs from (300, 0) to (200, 100), and the box holds just that quarter, not the full
    // circle around (200, 0).
    EXPECT_EQ(*db.symbols().elementExtents(s, Placement{}, 2), (LayoutBox{200, 0, 300, 100}));
    // TEXT: three characters of class 2 (20 mils wide, 20 high) turned a quarter.
    EXPECT_EQ(*db.symbols().elementExtents(s, Placement{}, 8), (LayoutBox{-20, 100, 0, 160}));
    // The mask 3 takes circle and arc together. Turned and moved, the circle spans x 970 to 1030
    // and the arc x 900 to 1000 and y 200 to 300, which gives the joint box. A mask that matches
    // no element, such as 64, gives none.
    EXPECT_EQ(*db.symbols().elementExtents(s, place, 3), (LayoutBox{900, -30, 1030, 300}));
    EXPECT_FALSE(db.symbols().elementExtents(s, place, 64));
    EXPECT_FALSE(db.symbols().entryExtents(s, 3, place));
}

TEST(Components, FindAtPrefersTheNameTextThenTheExtent) {
    Database db;
    const int16_t s = db.symbols().create(0, "S");
    db.symbols().addEntry(s, -1, PadEntry{-100, 0, 40});
    db.symbols().addEntry(s, -1, PadEntry{100, 0, 40});
    const int16_t a = db.components().create("A");
    const int16_t b = db.components().create("B");
    for (int16_t c : {a, b}) db.components().setSymbol(c, s);
    db.components().move(a, 0, 0);
    db.components().move(b, 150, 0);
    // The text position is relative to the component: 150 - 150 puts it at x 0, straight above A's
    // origin.
    db.components().setTextAt(b, -150, 300);  // B's name text lies over A
    EXPECT_EQ(db.components().findAt(0, 300, 10, 10), b);
    // The point is 30 from A's origin and 120 from B's.
    EXPECT_EQ(db.components().findAt(30, 0, 10, 10), a);  // in both extents: the nearer origin
    // Ten mils beyond B's right pin at 250, which the reach of 10 still covers; A's pins end at
    // 100.
    EXPECT_EQ(db.components().findAt(260, 0, 10, 10), b);
    // Hiding B takes away its name text as well as its extent, and 0 means that no component was
    // found.
    db.components().setShown(b, false);
    EXPECT_EQ(db.components().findAt(0, 300, 10, 10), 0);
    EXPECT_EQ(db.components().findAt(260, 0, 10, 10), 0);
}

TEST(Components, RenumberedSymbolShowsUnderTheOldHandle) {
    Database db;
    const int16_t oldSym = db.symbols().create(0, "OLD");
    db.symbols().addEntry(oldSym, -1, PadEntry{0, 0});
    const int16_t c = db.components().create("C");
    db.components().setSymbol(c, oldSym);
    // A reloaded symbol replaces the old one: delete the old, give the new its handle.
    const int16_t fresh = db.symbols().create(0, "NEW");
    db.symbols().addEntry(fresh, -1, PadEntry{500, 0});
    // The component goes on holding the handle of the removed symbol. Until another symbol takes
    // that handle it has no pins to find.
    ASSERT_TRUE(db.symbols().remove(oldSym));
    EXPECT_FALSE(db.components().findPinAt(0, 0, 1, 1));
    // The component is not touched: it finds the new symbol because it looks it up by handle, and
    // so its pin is now at (500, 0).
    ASSERT_TRUE(db.symbols().renumber(fresh, oldSym));
    auto hit = db.components().findPinAt(500, 0, 1, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->component, c);
    // Renumbering a symbol to the handle it already has is refused.
    EXPECT_FALSE(db.symbols().renumber(oldSym, oldSym));
    EXPECT_EQ(db.components().nextUsingSymbol(0, oldSym)->handle, c);
}

}  // namespace
}  // namespace aw
