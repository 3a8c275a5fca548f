/*
 * Checks three passes over a symbol's primitives: the removal of collapsed ones, the shift that
 * puts entry 1 at the origin, and the grouping of touching conductors. The tests build a symbol in
 * a fresh EditorKernel, run one pass through its shell and read back the stored elements, entries
 * and message line. The passes meet in the connection field: the shift ends by grouping, so its
 * tests read that field to tell whether the grouping ran. There a positive value is the number of
 * a group without an entry, a negative one is minus the number of the entry the group touches, and
 * 0 marks an element that was not grouped.
 */
#include "editor/exit_passes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_kernel.h"

namespace aw {
namespace {

using resident::Element;
using test::EditorKernel;

// Degenerate removal: which primitives go, what the operator is told, and that two collapsed
// neighbours both go (the walk goes on at the number of the one deleted).
TEST(DegenerateItemCleanup, RemovesCollapsedPrimitivesAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::function<void(EditorKernel&, int16_t)> add;  // between two kept lines
        int removed;                                      // how many of the added ones go
        const char* message;
    };
    // A line goes when both ends coincide, a rectangle when both sizes are 0, so 0 x 5 stays, and
    // an arc when either its radius or its sweep is 0. With several removals the message names the
    // last one: rectangle, line, arc in a row leave "**ARC".
    const Case cases[] = {
        {"zero-length line", [](EditorKernel& e, int16_t h) { e.line(h, 5, 5, 5, 5); }, 1, "**LINE"},
        {"line of length 1", [](EditorKernel& e, int16_t h) { e.line(h, 5, 5, 6, 5); }, 0, ""},
        {"rect 0 x 0", [](EditorKernel& e, int16_t h) { e.rect(h, 5, 5, 0, 0); }, 1, "**RECT"},
        {"rect 0 x 5 stays", [](EditorKernel& e, int16_t h) { e.rect(h, 5, 5, 0, 5); }, 0, ""},
        {"arc of radius 0", [](EditorKernel& e, int16_t h) { e.arc(h, 5, 5, 0, 0, 360); }, 1, "**ARC"},
        {"arc of sweep 0", [](EditorKernel& e, int16_t h) { e.arc(h, 5, 5, 50, 90, 0); }, 1, "**ARC"},
        {"circle of radius 0", [](EditorKernel& e, int16_t h) { e.circle(h, 5, 5, 0); }, 1, "**CIRCLE"},
        {"empty text", [](EditorKernel& e, int16_t h) { e.text(h, 5, 5, ""); }, 1, "**TXT"},
        {"two collapsed neighbours",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 7, 7, 7, 7);
             e.circle(h, 9, 9, 0);
         },
         2, "**CIRCLE"},
        {"three collapsed neighbours",
         [](EditorKernel& e, int16_t h) {
             e.rect(h, 1, 1, 0, 0);
             e.line(h, 7, 7, 7, 7);
             e.arc(h, 9, 9, 20, 0, 0);
         },
         3, "**ARC"},
    };
    for (const Case& c : cases) {
        EditorKernel e;
        const int16_t h = e.symbol("SYM");
        // The two kept lines take the first and the last number, so the collapsed primitives start
        // at number 2 and the walk has to go on past them to a live element.
        e.line(h, 0, 0, 100, 0);
        c.add(e, h);
        e.line(h, 0, 0, 0, 100);
        // Counted with the two kept lines included, so "three collapsed neighbours" starts at 5
        // and must end at 2.
        const int before = static_cast<int>(e.elements(h).size());
        std::vector<int16_t> erased;
        DegenerateItemCleanup(e.sh(), h, [&](int16_t n) { erased.push_back(n); });
        const std::vector<Element> left = e.elements(h);
        EXPECT_EQ(static_cast<int>(left.size()), before - c.removed) << c.name;
        EXPECT_EQ(static_cast<int>(erased.size()), c.removed) << c.name;
        for (int16_t n : erased) EXPECT_EQ(n, 2) << c.name;  // each one moved down to number 2
        // An assertion rather than an expectation, because front() and back() below are undefined
        // on an empty vector.
        ASSERT_GE(left.size(), 2u) << c.name;
        // Five geometry words are compared; a line fills four of them and the fifth stays 0.
        EXPECT_EQ(left.front().g, (std::array<int16_t, 5>{0, 0, 100, 0, 0})) << c.name;
        EXPECT_EQ(left.back().g, (std::array<int16_t, 5>{0, 0, 0, 100, 0})) << c.name;
        EXPECT_EQ(e.messageLine(), c.message) << c.name;
    }
}

// The two texts get the same flags, and the connection number 1 on the first is what makes it
// special. With 8 + 2 + 1 = 11 set on both, the cleanup must bring the special one back to 8 and
// leave the other at 11.
TEST(DegenerateItemCleanup, ProtectsTheSpecialTexts) {
    EditorKernel e;
    const int16_t h = e.symbol("SYM");
    const int16_t name = e.text(h, 200, 200, "COMPNAME");
    const int16_t other = e.text(h, 300, 300, "NOTE");
    e.k().DbSymbols.SetElementConnection(h, name, 1);
    e.k().DbSymbols.SetElementFlags(h, name, 8 + 2 + 1, 15);
    e.k().DbSymbols.SetElementFlags(h, other, 8 + 2 + 1, 15);
    // Nothing here is collapsed, so the callback can be empty: there is no removal to report.
    DegenerateItemCleanup(e.sh(), h, {});
    EXPECT_EQ(e.elements(h)[0].flags, 8);          // the special text: low bits 8 alone
    EXPECT_EQ(e.elements(h)[1].flags, 8 + 2 + 1);  // not a special text: untouched
}

class NormalizationTest : public ::testing::Test {
protected:
    // The kernel must be declared before the handle, since members are initialized in declaration
    // order and the initializer of the handle calls into it.
    EditorKernel e;
    int16_t h = e.symbol("SYM");
};

// Entry 1 at (100, 50) makes the shift (-100, -50) for the whole symbol. A line moves at both
// ends, -1000 becoming -1100 and 1000 becoming 900. A rectangle, an arc and a circle move at their
// reference point alone, so the sizes -50 and 40, the radii and the angles must come out
// unchanged.
TEST_F(NormalizationTest, MovesEntryOneToTheOriginWithEveryPrimitive) {
    e.entry(h, 100, 50);
    e.entry(h, 300, 50);
    e.line(h, -1000, -1000, 1000, 1000);
    e.rect(h, 200, 200, -50, 40);
    e.arc(h, 10, 20, 30, 40, 360);
    e.circle(h, -10, -20, 100);
    e.text(h, 500, 600, "T");
    EXPECT_TRUE(Normalization(e.sh(), h));
    const resident::Symbol& s = e.stored(h);
    EXPECT_EQ(s.entries.at(1).x, 0);
    EXPECT_EQ(s.entries.at(1).y, 0);
    EXPECT_EQ(s.entries.at(2).x, 200);
    EXPECT_EQ(s.entries.at(2).y, 0);
    const std::vector<Element> el = e.elements(h);
    EXPECT_EQ(el[0].g, (std::array<int16_t, 5>{-1100, -1050, 900, 950, 0}));
    EXPECT_EQ(el[1].g, (std::array<int16_t, 5>{100, 150, -50, 40, 0}));
    EXPECT_EQ(el[2].g, (std::array<int16_t, 5>{-90, -30, 30, 40, 360}));
    EXPECT_EQ(el[3].g, (std::array<int16_t, 5>{-110, -70, 100, 0, 0}));
    EXPECT_EQ(el[4].g[0], 400);
    EXPECT_EQ(el[4].g[1], 550);
    // The pass after it grouped the conductors.
    EXPECT_GT(el[0].connection, 0);
}

// The shift by -100 would take x = -16000 to -16100, beyond the limit of 16000. The refusal has to
// come before anything is written, so entry and line are checked at their old places.
TEST_F(NormalizationTest, TooLargeWaitsForEnterAndLeavesTheSymbolUngrouped) {
    e.entry(h, 100, 0);
    e.line(h, -16000, 0, 0, 0);
    // A mark to detect the grouping by: had it run, this lone line, which does not touch the
    // entry, would carry 1 instead of 5.
    e.k().DbSymbols.SetElementConnection(h, 1, 5);
    e.script("key ENTER\n");
    EXPECT_FALSE(Normalization(e.sh(), h));
    EXPECT_TRUE(e.testMachine().scriptUsedUp());  // the Enter was waited for
    // rfind with position 0 matches at the start of the string alone, which makes this a prefix
    // test that leaves the rest of the message open.
    EXPECT_EQ(e.messageLine().rfind("Too large to normalize", 0), 0u) << e.messageLine();
    EXPECT_EQ(e.stored(h).entries.at(1).x, 100);
    EXPECT_EQ(e.elements(h)[0].g, (std::array<int16_t, 5>{-16000, 0, 0, 0, 0}));
    EXPECT_EQ(e.elements(h)[0].connection, 5);
}

// The limit itself is allowed: -15900 - 100 = -16000, one step short of being refused.
TEST_F(NormalizationTest, AtTheLimitTheMoveIsMade) {
    e.entry(h, 100, 0);
    e.line(h, -15900, 0, 0, 0);
    EXPECT_TRUE(Normalization(e.sh(), h));
    EXPECT_EQ(e.elements(h)[0].g, (std::array<int16_t, 5>{-16000, 0, -100, 0, 0}));
}

// Entry 1 is the reference of the shift, so without it the pass returns false, and the connection
// still at 0 shows that the grouping was left out as well.
TEST_F(NormalizationTest, WithoutEntryOneNothingHappens) {
    e.line(h, 10, 10, 20, 20);
    EXPECT_FALSE(Normalization(e.sh(), h));
    EXPECT_EQ(e.elements(h)[0].connection, 0);
    EXPECT_EQ(e.elements(h)[0].g, (std::array<int16_t, 5>{10, 10, 20, 20, 0}));
}

// A shift of zero still counts as success and still leads to the grouping: the line starts on
// entry 1 and so gets -1, with its geometry as it was.
TEST_F(NormalizationTest, EntryOneAtTheOriginOnlyGroups) {
    e.entry(h, 0, 0);
    e.line(h, 0, 0, 20, 20);
    EXPECT_TRUE(Normalization(e.sh(), h));
    EXPECT_EQ(e.elements(h)[0].connection, -1);
    EXPECT_EQ(e.elements(h)[0].g, (std::array<int16_t, 5>{0, 0, 20, 20, 0}));
}

// The connection numbers the pass leaves, by element, for symbols built of a few primitives.
TEST(ConnectivityPass, GroupsTouchingConductorsAndAttachesThemToEntries) {
    // The expected numbers stand in the order the primitives were added. Groups are numbered by
    // their first member, so a later primitive that joins group 1 takes 1 even when groups 2 and 3
    // were begun before it.
    struct Case {
        const char* name;
        std::function<void(EditorKernel&, int16_t)> build;
        std::vector<int16_t> connections;
    };
    const Case cases[] = {
        {"crossing lines on one layer",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 0, 0, 100, 100);
             e.line(h, 0, 100, 100, 0);
         },
         {1, 1}},
        {"crossing lines on two layers",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 0, 0, 100, 100, 1);
             e.line(h, 0, 100, 100, 0, 2);
         },
         {1, 2}},
        {"lines 2 apart touch, 3 apart do not",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 0, 0, 100, 0);
             e.line(h, 0, 2, 100, 2);
             e.line(h, 0, 5, 100, 5);
         },
         {1, 1, 2}},
        {"a chain joins through its middle",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 0, 0, 100, 0);
             e.line(h, 500, 0, 600, 0);
             // The first two lines lie 400 apart and do not touch. This one meets both, so the
             // pass must merge what began as separate groups and not merely compare each line with
             // the one before.
             e.line(h, 100, 0, 500, 0);
         },
         {1, 1, 1}},
        {"rectangles edge to edge and apart",
         [](EditorKernel& e, int16_t h) {
             e.rect(h, 0, 0, 100, 100);
             e.rect(h, 200, 0, -100, 50);
             // The second rectangle has a negative width and covers x from 100 to 200, sharing the
             // edge at 100 with the first. This one starts at 201, and a gap of 1 already
             // separates rectangles, while lines still touch at 2.
             e.rect(h, 201, 0, 10, 10);
         },
         {1, 1, 2}},
        {"a line by its box against a rectangle",
         [](EditorKernel& e, int16_t h) {
             e.rect(h, 0, 0, 100, 100);
             e.line(h, 100, 50, 300, 50);
             e.line(h, 101, 150, 300, 150);
         },
         {1, 1, 2}},
        {"outline and texts stay out",
         [](EditorKernel& e, int16_t h) {
             e.line(h, 0, 0, 100, 0, 0);
             e.line(h, 0, 0, 100, 0, 1);
             // The three lines coincide and differ in their layer alone: layers 0 and 15 take no
             // part and keep 0, while layer 1 gets a group.
             e.line(h, 0, 0, 100, 0, 15);
         },
         {0, 1, 0}},
        {"an arc joins by its end points",
         [](EditorKernel& e, int16_t h) {
             e.arc(h, 0, 0, 100, 0, 360);  // from (100, 0) to (0, 100)
             e.line(h, 100, 0, 300, 0);    // at its start
             e.line(h, 0, 101, 0, 300);    // 1 from its end
             // This diagonal crosses the arc near (71, 71), far from both end points, so it must
             // form group 2.
             e.line(h, 0, 0, 200, 200);    // through its middle only
         },
         {1, 1, 1, 2}},
        {"a circle joins by its ring",
         [](EditorKernel& e, int16_t h) {
             e.circle(h, 0, 0, 100);
             e.line(h, 90, 0, 200, 0);       // crosses the ring
             // The line reaches about 22 from the centre, short of the ring at 50 and of the one
             // at 100. The inside of a circle is therefore not conductor for this pass.
             e.line(h, -20, 10, 20, 10);     // inside, short of it
             e.circle(h, 0, 0, 50);          // inside it, concentric
             e.circle(h, 0, 201, 100);       // ring to ring, 1 apart
             e.rect(h, 350, -50, 100, 100);  // apart from them all
         },
         {1, 1, 2, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        // A new kernel for every case, so neither elements nor the message line of the case before
        // can reach this one.
        EditorKernel e;
        const int16_t h = e.symbol("SYM");
        c.build(e, h);
        ConnectivityPass(e.sh(), h);
        std::vector<int16_t> got;
        for (const Element& el : e.elements(h)) got.push_back(el.connection);
        EXPECT_EQ(got, c.connections) << c.name;
        EXPECT_EQ(e.messageLine(), "Establishing connectivity ...") << c.name;
    }
}

// The first two lines form one group that touches entry 2 at (0, 0) and entry 5 at (400, 0); the
// lower number wins and both lines get -2. The far line gets 2 and not 1, because a group attached
// to an entry still uses up its place in the count.
TEST(ConnectivityPass, AGroupThroughTwoEntriesTakesTheFirst) {
    EditorKernel e;
    const int16_t h = e.symbol("SYM");
    e.entry(h, -500, -500);
    e.entry(h, 0, 0);  // 2
    e.entry(h, 900, 900);
    e.entry(h, 950, 0);
    e.entry(h, 400, 0);  // 5
    e.line(h, 0, 0, 200, 0);
    e.line(h, 200, 0, 600, 0);
    e.line(h, 2000, 2000, 2100, 2000);
    ConnectivityPass(e.sh(), h);
    const std::vector<Element> el = e.elements(h);
    EXPECT_EQ(el[0].connection, -2);
    EXPECT_EQ(el[1].connection, -2);
    EXPECT_EQ(el[2].connection, 2);
}

// Pairs primitive n with entry n. The rectangle takes an entry anywhere inside it, but the circle
// does so at its ring alone: entry 4 at the centre leaves the fourth group unattached, with its
// plain number 4. Entries 3 and 5 lie 1 off their outline and still attach.
TEST(ConnectivityPass, EntriesAttachByEachKindsOutline) {
    EditorKernel e;
    const int16_t h = e.symbol("SYM");
    e.entry(h, 1000, 1000);  // 1: inside a rectangle
    e.entry(h, 3100, 3000);  // 2: at an arc's start
    e.entry(h, 5000, 5101);  // 3: on a circle's ring, 1 off
    e.entry(h, 7000, 7000);  // 4: at a circle's centre
    e.entry(h, 9001, 9050);  // 5: 1 beside a line
    e.rect(h, 900, 900, 200, 200);
    e.arc(h, 3000, 3000, 100, 0, 360);
    e.circle(h, 5000, 5000, 100);
    e.circle(h, 7000, 7000, 100);
    e.line(h, 9000, 9000, 9000, 9100);
    ConnectivityPass(e.sh(), h);
    std::vector<int16_t> got;
    for (const Element& el : e.elements(h)) got.push_back(el.connection);
    EXPECT_EQ(got, (std::vector<int16_t>{-1, -2, -3, 4, -5}));
}

TEST(ConnectivityPass, LeavesTextsLayersAndFlagsAsItFoundThem) {
    EditorKernel e;
    const int16_t h = e.symbol("SYM");
    const int16_t name = e.text(h, 0, 0, "COMPNAME", 1);  // a special text on a conductor layer
    e.k().DbSymbols.SetElementConnection(h, name, 2);
    const int16_t outline = e.line(h, 0, 0, 100, 0, 15);
    e.k().DbSymbols.SetElementConnection(h, outline, 7);
    const int16_t hidden = e.line(h, 0, 0, 100, 0, 3);
    // Meets the line before it at (0, 0) and ends on the entry at (0, 100), so that line gets -1
    // through this one without touching the entry itself.
    e.line(h, 0, 0, 0, 100, 3);
    // 64 + 16 + 1 = 81. The pass must clear the high four bits (mask 240) and keep the low ones,
    // which leaves 1.
    e.k().DbSymbols.SetElementFlags(h, hidden, 64 + 16 + 1, 255);  // a drag mark left over
    e.entry(h, 0, 100);
    e.k().Layer.SetVisible(3, 0);
    ConnectivityPass(e.sh(), h);
    const std::vector<Element> el = e.elements(h);
    EXPECT_EQ(el[0].connection, 2);
    EXPECT_EQ(el[1].connection, 7);
    EXPECT_EQ(el[2].connection, -1);  // found on a hidden layer
    EXPECT_EQ(el[3].connection, -1);
    for (const Element& x : el) EXPECT_EQ(x.flags & 240, 0);
    EXPECT_EQ(el[2].flags, 1);
    e.k().Layer.GetVisible(3);
    // The elements on layer 3 were grouped although it is hidden, and afterwards the layer must
    // read as hidden again, while layer 4 must still read as visible.
    EXPECT_EQ(e.sh().result().x, 0);
    e.k().Layer.GetVisible(4);
    EXPECT_EQ(e.sh().result().x, 1);
}

TEST(ConnectivityPass, RunsAgainToTheSameNumbers) {
    EditorKernel e;
    const int16_t h = e.symbol("SYM");
    e.entry(h, 0, 0);
    e.line(h, 0, 0, 100, 0);
    e.line(h, 500, 0, 600, 0);
    e.line(h, 700, 0, 800, 0);
    ConnectivityPass(e.sh(), h);
    // The second run starts with the numbers of the first in the elements. It must not build on
    // them: the attached line stays -1 and the two free ones stay 2 and 3.
    ConnectivityPass(e.sh(), h);
    std::vector<int16_t> got;
    for (const Element& el : e.elements(h)) got.push_back(el.connection);
    EXPECT_EQ(got, (std::vector<int16_t>{-1, 2, 3}));
}

}  // namespace
}  // namespace aw
