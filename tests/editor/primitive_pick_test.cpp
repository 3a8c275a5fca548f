// The editors' pick: the hit tests by type, the pick over the kernel's candidates with select mode,
// the entry pick, the store of new items and the re-orientation before a drag.
#include "editor/primitive_pick.h"

#include <gtest/gtest.h>

#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using namespace primitive_type;
using test::EditorSession;
namespace fx = test::fixture;

// The five words of g are read by type: a line is two points, a rectangle a corner and a signed
// size, a circle a centre and a radius, and an arc adds its two angles in quarter degrees. A
// shorter list leaves the remaining words 0.
Primitive make(int16_t type, std::array<int16_t, 5> g) {
    Primitive p;
    p.type = type;
    p.g = g;
    return p;
}

// The centre is (0, 0), so the result lies on a ring only for the arcs below that are centred
// there too.
RealPoint polar(double r, double degrees) {
    const double a = Radians(degrees);
    return {r * std::cos(a), r * std::sin(a)};
}

// The tolerance passed to the hit test is 20 and counts as a hit itself, so the pairs in the table
// stand one unit either side of it: 20 hits and 21 misses on an outline or a line.
TEST(PrimitiveHitTest, TableOfTypesAndCursors) {
    struct Case {
        const char* name;
        Primitive p;
        RealPoint cursor;
        bool hit;
    };
    const Primitive rect = make(kRect, {0, 0, 1000, 600});
    // Angles count quarter degrees, so 360 is 90 degrees. At radius 1000 a cursor at 91 degrees is
    // about 17 units past the end, within the tolerance, while one at 93 degrees is about 52 units
    // past it.
    const Primitive quarter = make(kArc, {0, 0, 1000, 0, 360});
    const Primitive backwards = make(kArc, {0, 0, 1000, 0, -360});  // 0 down to -90 degrees
    // Some rows hold results that are easy to break by tidying the geometry. A line is measured
    // without regard to its ends, so (3000, 5) hits a line that stops at 1000; a line without
    // length is missed even with the cursor on it; a text accepts whatever cursor it is given,
    // which leaves its choice to the kernel's candidates.
    const Case cases[] = {
        {"a rectangle in its middle", rect, {500, 300}, false},
        {"a rectangle just inside the tolerance", rect, {500, 21}, false},
        {"a rectangle on its outline", rect, {500, 20}, true},
        {"a rectangle at its corner", rect, {1005, 605}, true},
        {"a rectangle of negative size on its outline",
         make(kRect, {1000, 600, -1000, -600}),
         {990, 300},
         true},
        {"a zero-length line", make(kLine, {100, 100, 100, 100}), {100, 100}, false},
        {"a line within the tolerance", make(kLine, {0, 0, 1000, 0}), {500, 20}, true},
        {"a line beyond the tolerance", make(kLine, {0, 0, 1000, 0}), {500, 21}, false},
        {"a line's infinite extension", make(kLine, {0, 0, 1000, 0}), {3000, 5}, true},
        {"a circle on its ring", make(kCircle, {0, 0, 500}), {0, 519}, true},
        {"a circle inside its ring", make(kCircle, {0, 0, 500}), {0, 479}, false},
        {"a circle at its centre", make(kCircle, {0, 0, 500}), {0, 0}, false},
        {"an arc of 0..90 at 45 degrees", quarter, polar(1000, 45), true},
        {"an arc of 0..90 at 91 degrees", quarter, polar(1000, 91), true},
        {"an arc of 0..90 at 93 degrees", quarter, polar(1000, 93), false},
        {"an arc of 0..90 off its ring", quarter, polar(1030, 45), false},
        {"an arc of 0..-90 at -45 degrees", backwards, polar(1000, -45), true},
        {"an arc of 0..-90 at 45 degrees", backwards, polar(1000, 45), false},
        {"a sweep of 0 anywhere on the ring", make(kArc, {0, 0, 1000, 0, 0}), polar(1000, 200), true},
        {"a text anywhere", make(kText, {0, 0, 3}), {5000, 5000}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(PrimitiveHitTest(c.p, c.cursor, 20), c.hit) << c.name;
}

// PrimitivePick fills ed.Item and returns 0 on success. The last two words of Pick are the cursor.
// The picks that must succeed use ASSERT, since the lines after them read the item.
TEST(PrimitivePick, TakesTheCandidateTheHitTestAccepts) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.Pick = {20, 0, 500, 5};
    ASSERT_EQ(PrimitivePick(ed), 0);
    EXPECT_EQ(ed.Item.number, fx::kPadTwoLine);
    EXPECT_EQ(ed.Item.kind, kLine);
    // A negative connection names an entry: -2 is entry 2, and a free connection has a number from
    // 0 up.
    EXPECT_EQ(ed.Item.primitive.connection, -2);
    EXPECT_EQ(ed.Item.primitive.layer, 1);
    EXPECT_EQ(ed.Item.primitive.flags, 1);
    EXPECT_DOUBLE_EQ(ed.Item.ends.picked.x, 0);
    // The rectangle's middle is no pick of it; its outline is.
    ed.Pick = {20, 0, 1800, -1200};
    EXPECT_NE(PrimitivePick(ed), 0);
    ed.Pick = {20, 0, 1800, -1495};
    ASSERT_EQ(PrimitivePick(ed), 0);
    EXPECT_EQ(ed.Item.number, fx::kFrame);
    // The picked point is an end of the item and not the cursor: x was 1800 at the pick and comes
    // back as 4000.
    EXPECT_DOUBLE_EQ(ed.Item.ends.picked.x, 4000);
    EXPECT_DOUBLE_EQ(ed.Item.ends.picked.y, -1500);
    // A text comes with its characters.
    ed.Pick = {20, 0, 200, 200};
    // The first candidate here need not be the text, so the loop steps on with PrimitivePickNext
    // until one is. The ASSERT inside it ends the test when the candidates run out, where a bare
    // loop would spin on the same item.
    ASSERT_EQ(PrimitivePick(ed), 0);
    while (ed.Item.kind != kText) ASSERT_EQ(PrimitivePickNext(ed), 0);
    EXPECT_EQ(ed.Item.primitive.text, "COMPNAME");
}

TEST(PrimitivePick, SelectModeOffersTheNextCandidateOnF10) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    // Two lines meet at (0, 0): F10 skips the first, a pick takes the second.
    s.script("key F10\npick 0 0\n");
    // Select mode takes its answers from the script, so the keys have to be queued before
    // PrimitivePick is called.
    ed.SelectMode = true;
    ed.Pick = {20, 0, 0, -5};
    ASSERT_EQ(PrimitivePick(ed), 0);
    EXPECT_EQ(ed.Item.number, fx::kPadOneLine);
    EXPECT_FALSE(ed.SelectMode) << "a pick that succeeds ends select mode";
    // Nothing of the dialogue is left in the message line once a candidate is taken.
    EXPECT_EQ(s.messageLine(), "");
    // F10 on every candidate: the pick fails.
    s.script("key F10\nkey F10\nkey F10\nkey F10\n");
    // The successful pick above has switched select mode off, so it is set again; without it the
    // first candidate would be taken and the keys would not be asked for.
    ed.SelectMode = true;
    ed.Pick = {20, 0, 0, -5};
    EXPECT_NE(PrimitivePick(ed), 0);
}

TEST(EntryPick, TakesTheEntryWithItsPads) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    // The cursor is 10 units off the entry's x of 1000, so the pick has to find it by nearness,
    // not by an exact match.
    ed.Pick = {31, 0, 1010, -10};
    ASSERT_EQ(EntryPick(ed), 0);
    EXPECT_EQ(ed.Item.kind, kEntry);
    EXPECT_EQ(ed.Item.number, 2);
    EXPECT_EQ(ed.Item.entry.x, 1000);
    // The first five words are the pad sizes, the sixth is the hole and the seventh the hole's
    // category.
    EXPECT_EQ(ed.Item.entry.pads, (std::array<int16_t, 7>{60, 60, 60, 60, 60, 30, 1}));
    EXPECT_EQ(s.messageLine(), "ENTRY # 2");
    ed.Pick = {31, 0, 500, 500};
    EXPECT_NE(EntryPick(ed), 0);
}

TEST(AddElement, StoresRangeChecksAndTellsAFullLibrary) {
    {
        // Two sessions are used because the second needs a library with other limits from the
        // start.
        EditorSession s;
        SymbolEditing& ed = s.editing();
        ItemInHand item;
        item.primitive = make(kArc, {100, 100, 50, 0, 720});
        item.primitive.layer = 4;
        item.primitive.width = 12;
        // The layer is hidden first, so that finding it shown afterwards can only come from
        // AddElement.
        s.kernel().Layer.SetVisible(4, 0);
        ASSERT_EQ(AddElement(ed, item), 0);
        // The symbol starts with 12 elements, and the new number goes back into the caller's item.
        EXPECT_EQ(item.number, 13);
        const resident::Element& e = s.element(13);
        EXPECT_EQ(e.type, kArc);
        EXPECT_EQ(e.g, (std::array<int16_t, 5>{100, 100, 50, 0, 720}));
        EXPECT_EQ(e.layer, 4);
        EXPECT_EQ(e.width, 12);
        // GetVisible puts its answer in the x word of the result block, which must be read before
        // another kernel call writes there.
        s.kernel().Layer.GetVisible(4);
        EXPECT_EQ(s.shell().result().x, 1) << "the layer of a new primitive is shown";
        ItemInHand pad;
        pad.kind = kEntry;
        pad.entry.x = 3000;
        // The seven values differ from one another, so a pad size stored in a neighbour's place
        // would show.
        pad.entry.pads = {70, 71, 72, 73, 74, 35, 2};
        pad.entry.shape = 4;
        ASSERT_EQ(AddElement(ed, pad), 0);
        EXPECT_EQ(pad.number, 4);
        const resident::PadEntry& stored = s.stored().entries.at(4);
        EXPECT_EQ(stored.cl, 70);
        EXPECT_EQ(stored.ml, 74);
        EXPECT_EQ(stored.hole, 35);
        EXPECT_EQ(stored.category, 2);
        EXPECT_EQ(stored.shape, 4);
        // Out of range: the message waits for Enter and nothing is stored.
        s.script("key ENTER\n");
        // One unit beyond the limit of 16000. The other words are those just stored, so the
        // position alone causes the refusal.
        pad.entry.x = 16001;
        EXPECT_EQ(AddElement(ed, pad), 1);
        EXPECT_EQ(s.stored().entries.size(), 4);
    }
    {
        EditorSession s({"CAPACITY SYMBOLS 16"});
        SymbolEditing& ed = s.editing();
        ItemInHand item;
        item.primitive = make(kLine, {0, 0, 10, 10});
        // A full library returns the same 1 as a position out of range; the message tells the two
        // apart, and this one stays in the line.
        EXPECT_EQ(AddElement(ed, item), 1);
        EXPECT_EQ(s.messageLine(), "Library full");
        EXPECT_EQ(s.beeps(), 1);
        EXPECT_EQ(s.stored().elements.size(), 12);
    }
}

// A stretch moves the second point of a line or the size of a rectangle, so the picked end is
// turned to be the second; a move starts from the first point, so there the picked end becomes the
// first. The shape itself stays where it is: {0, 0, 100, 50} turned as a rectangle is {100, 50,
// -100, -50}, the same outline seen from the other corner.
TEST(PrimitiveNormalisation, TurnsLinesAndRectanglesByThePickedEnd) {
    struct Case {
        const char* name;
        Primitive p;
        RealPoint picked;
        DragKind kind;
        std::array<int16_t, 5> stored;
    };
    const Case cases[] = {
        {"a line stretched at its first point",
         make(kLine, {0, 0, 100, 50}),
         {0, 0},
         DragKind::Stretch,
         {100, 50, 0, 0, 0}},
        {"a line stretched at its second point",
         make(kLine, {0, 0, 100, 50}),
         {100, 50},
         DragKind::Stretch,
         {0, 0, 100, 50, 0}},
        {"a line moved by its second point",
         make(kLine, {0, 0, 100, 50}),
         {100, 50},
         DragKind::Move,
         {100, 50, 0, 0, 0}},
        {"a rectangle stretched at its far corner",
         make(kRect, {0, 0, 100, 50}),
         {100, 50},
         DragKind::Stretch,
         {0, 0, 100, 50, 0}},
        {"a rectangle stretched at its corner",
         make(kRect, {0, 0, 100, 50}),
         {0, 0},
         DragKind::Stretch,
         {100, 50, -100, -50, 0}},
        {"a rectangle moved by its far corner",
         make(kRect, {0, 0, 100, 50}),
         {100, 50},
         DragKind::Move,
         {100, 50, -100, -50, 0}},
    };
    for (const Case& c : cases) {
        EditorSession s;
        SymbolEditing& ed = s.editing();
        ed.Item.kind = c.p.type;
        // The result is also written to the stored element, so the number has to name one of the
        // same type as the primitive in hand.
        ed.Item.number = c.p.type == kLine ? fx::kLoneLine : fx::kFrame;
        ed.Item.primitive = c.p;
        ed.Item.ends.picked = c.picked;
        PrimitiveNormalisation(ed, c.kind);
        EXPECT_EQ(ed.Item.primitive.g, c.stored) << c.name;
        EXPECT_EQ(s.element(ed.Item.number).g, c.stored) << c.name << ": stored before the drag";
        // The vector runs from the turned line's first point to its second: from (100, 50) to (0,
        // 0) it is (-100, -50).
        if (c.kind == DragKind::Move && c.p.type == kLine) {
            EXPECT_EQ(ed.Item.vx, -100);
            EXPECT_EQ(ed.Item.vy, -50);
        }
    }
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// Element numbers are 16-bit words, and 32767 is the largest. A search that goes on from the
// number after it would wrap, so the pick has to stop there by itself.
TEST(PrimitivePick, EndsAfterTheLastNumberAWordHolds) {
    test::EditorSession s({"CAPACITY SYMBOLS 40000"});
    KernelClient& k = s.kernel();
    // A full symbol whose last element is a rectangle picked in its middle: a miss.
    k.DbSymbols.Create(0, "FULL");
    const int16_t full = s.shell().words().R(10);
    // These 32766 short elements lie far from both cursors, which leaves the rectangle added next
    // as the candidate and gives it number 32767.
    for (int n = 1; n < 32767; ++n) k.DbSymbols.AddElement(full, 3, -15000, -15000, -14990, -15000, 1, 1);
    k.DbSymbols.AddElement(full, 4, 0, 0, 4000, 4000, 0, 1);
    ASSERT_EQ(s.shell().words().R(14), 32767);
    SymbolEditing& ed = s.editing();
    ed.Symbol = full;
    ed.Pick = {30, 8, 2000, 2000};
    EXPECT_NE(PrimitivePick(ed), 0) << "no endless search from the first candidate again";
    // The cursor is now 10 units from the lower edge, so the last number can still be picked.
    ed.Pick = {30, 8, 2000, 10};
    ASSERT_EQ(PrimitivePick(ed), 0);
    EXPECT_EQ(ed.Item.number, 32767);
}

}  // namespace
}  // namespace aw
