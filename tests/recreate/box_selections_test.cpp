/*
 * Checks which trace segments and artwork lines a pick or a dragged box chooses, and what marks
 * that leaves behind. The tests fill a database through kernel calls, run a marking function or a
 * selection object, and read the flags back. A selection object takes the box's second corner and
 * the confirmation from a script, which must be set before the call that waits for it. The marks
 * are the link between the steps: the box or pick sets them, the wait asks for confirmation, and
 * the deletion works on what is marked. In a box 16 marks both ends of a chosen segment and 32 its
 * start, while 64 marks the trace or a chosen line.
 */
#include "recreate/box_selections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recreate/frame_session.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::FrameSession;

struct Pt {
    int16_t x, y;
    int16_t flags = 0;
};

// Holds one started session per test. The helpers read the results of kernel calls from the shared
// words, so a word has to be fetched before another call can replace it.
class Boxes : public ::testing::Test {
protected:
    Boxes() { s.start(); }

    // Builds a trace in the given point order and returns its handle, which the creation leaves in
    // word 10. It is read before the points are appended, since those calls need it.
    int16_t trace(const std::vector<Pt>& points, int16_t layer = 2, int16_t width = 10) {
        KernelClient& k = s.k();
        k.DbTraces.Create(0);
        const int16_t t = s.sh().words().R(10);
        for (const Pt& p : points) k.DbTraces.AppendPoint(t, -1, p.flags, layer, width, p.x, p.y);
        return t;
    }
    // Points are numbered from 1, and the loop runs until the kernel reports a status other than
    // 0, so no count is needed beforehand.
    std::vector<int16_t> pointFlags(int16_t t) {
        std::vector<int16_t> out;
        for (int16_t n = 1;; ++n) {
            s.k().DbTraces.GetPoint(t, n);
            if (s.sh().result().status != 0) return out;
            out.push_back(s.sh().words().R(6));
        }
    }
    // The handle must belong to an existing trace, because the pointer found is used without a
    // check.
    int16_t traceFlags(int16_t t) { return kernelDatabase(s.kernel()).traces().find(t)->flags; }

    void artworkSymbol() { s.k().DbSymbols.Create(kArtworkSymbol, "@DES"); }
    // Type 3 is a line; a case below passes 4 for a rectangle, which the line search has to
    // ignore.
    int16_t line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t type = 3) {
        s.k().DbSymbols.AddElement(kArtworkSymbol, type, x1, y1, x2, y2, 0, 8);
        s.k().DbSymbols.Info(kArtworkSymbol);
        return s.sh().words().R(2);
    }
    // The artwork symbol's elements as (x1, y1, flags), in element order.
    std::vector<std::vector<int>> elements() {
        std::vector<std::vector<int>> out;
        for (int16_t c = 1;;) {
            s.k().DbSymbols.NextElement(kArtworkSymbol, c);
            if (s.sh().result().status != 0) return out;
            RegisteredWords& w = s.sh().words();
            out.push_back({w.R(1), w.R(2), w.R(6)});
            // Word 15 tells where the walk goes on, so the position is taken from there and not
            // counted up.
            c = w.R(15);
        }
    }
    SegmentSelection segments(const SegmentSelectionForm& form) {
        return SegmentSelection(s.sh(), s.frame().events(), s.frame().picking(), form);
    }
    LineSelection lines(const LineSelectionForm& form) {
        return LineSelection(s.sh(), s.frame().events(), s.frame().picking(), form);
    }

    FrameSession s;
};

// Box (500, 500) half sizes 500: dragged from (0, 0) to (1000, 1000).
constexpr PickBox kBox{500, 500, 500, 500};

// Runs the marking alone, without picks or drawing. A segment counts when its two ends lie in the
// box; two inside points with an outside one between them give none, and no mark may be left on
// them.
TEST_F(Boxes, SegmentsWhoseTwoEndsLieInTheBox) {
    struct Case {
        const char* name;
        std::vector<Pt> points;
        // Chooses between the two treatments of a start point that already carries 64: passed over
        // when true, chosen like any other when false.
        bool skipsTaken;
        int count;
        std::vector<int16_t> flags;  // after the pass
        int16_t traceBit;
    };
    // In the first case points 3 and 4 start a segment and get 32 + 16 = 48, while point 5 only
    // ends one and gets 16. In the last case the start keeps its old 64 as well, which makes 112.
    const Case cases[] = {
        {"points 3, 4 and 5 in the box",
         {{-500, 0}, {-100, 100}, {100, 100}, {500, 100}, {900, 900}, {1500, 900}},
         false,
         2,
         {0, 0, 48, 48, 16, 0},
         64},
        {"points 3 and 5 in, point 4 outside",
         {{-500, 0}, {-100, 100}, {100, 100}, {2000, 100}, {900, 900}},
         false,
         0,
         {0, 0, 0, 0, 0},
         0},
        {"a single point in the box", {{-500, 0}, {500, 500}, {1500, 500}}, false, 0, {0, 0, 0}, 0},
        {"no point in the box", {{-500, 0}, {-500, 1500}}, false, 0, {0, 0}, 0},
        {"the whole trace", {{0, 0}, {1000, 1000}}, false, 1, {48, 16}, 64},
        // A point that already carries a box mark starts no segment; the next one does.
        {"a point marked before", {{100, 100, 16}, {200, 200}, {300, 300}}, false, 1, {16, 48, 16}, 64},
        {"a start point marked before", {{100, 100, 32}, {200, 200}}, false, 0, {32, 0}, 0},
        // The component program takes a segment once: a start taken (64) is passed over, the segment
        // that only shares its end point is taken.
        {"a taken start, component form",
         {{100, 100, 64}, {200, 200}, {300, 300}},
         true,
         1,
         {64, 48, 16},
         64},
        {"a taken start, other forms", {{100, 100, 64}, {200, 200}, {300, 300}}, false, 2, {112, 48, 16}, 64},
    };
    for (const Case& c : cases) {
        // The search goes through the traces of the whole database, so the trace of the case
        // before would be counted again without this.
        s.k().Db.Clear();
        const int16_t t = trace(c.points);
        EXPECT_EQ(BoxSegmentMarking(s.sh(), kBox, c.skipsTaken), c.count) << c.name;
        EXPECT_EQ(pointFlags(t), c.flags) << c.name;
        EXPECT_EQ(traceFlags(t), c.traceBit) << c.name;
    }
}

TEST_F(Boxes, TheSearchGoesOnWithTheNextTraceAfterOneWithoutPoints) {
    const int16_t outside = trace({{3000, 3000}, {4000, 3000}});
    const int16_t inside = trace({{100, 100}, {200, 100}});
    // Its first point is in the box and its second is 100 mils outside, so it must finish without
    // marks like the trace that misses the box altogether.
    const int16_t half = trace({{900, 900}, {1100, 900}});
    EXPECT_EQ(BoxSegmentMarking(s.sh(), kBox, false), 1);
    EXPECT_EQ(pointFlags(outside), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(pointFlags(inside), (std::vector<int16_t>{48, 16}));
    EXPECT_EQ(pointFlags(half), (std::vector<int16_t>{0, 0}));
}

// A line is chosen by its midpoint, and the edge of the box belongs to the box. A line from 0 to
// 2001 has its midpoint at 1000.5 and is refused; rounding that down to 1000 would wrongly let it
// in.
TEST_F(Boxes, ArtworkLinesByTheirMidpointAgainstTheBoxCentre) {
    struct Case {
        const char* name;
        int16_t x1, y1, x2, y2, type;
        // The value 129 is 128 + 1, where 128 says that the line was used before. Only the form
        // that skips used lines looks at it.
        int16_t preset;  // flags before
        bool skipsUsed;
        bool chosen;
    };
    const Case cases[] = {
        {"midpoint at the centre", 200, 500, 800, 500, 3, 1, false, true},
        {"midpoint on the far corner", 900, 900, 1100, 1100, 3, 1, false, true},
        {"midpoint on the near corner", -100, -100, 100, 100, 3, 1, false, true},
        // Within a box width of the first corner but outside the box.
        {"midpoint (-800, 300)", -1700, 300, 100, 300, 3, 1, false, false},
        {"midpoint (1100, 0)", 900, 0, 1300, 0, 3, 1, false, false},
        {"midpoint half a mil inside", 0, 0, 1001, 0, 3, 1, false, true},
        {"midpoint half a mil outside", 0, 0, 2001, 0, 3, 1, false, false},
        {"a rectangle", 100, 100, 200, 200, 4, 1, false, false},
        {"a line used before, component form", 200, 500, 800, 500, 3, 129, true, false},
        {"a line used before, cleanup form", 200, 500, 800, 500, 3, 129, false, true},
    };
    for (const Case& c : cases) {
        s.k().Db.Clear();
        artworkSymbol();
        line(c.x1, c.y1, c.x2, c.y2, c.type);
        // Puts a leftover 64 on the line, so that a line that is not chosen also proves that the
        // old mark was cleared.
        s.k().DbSymbols.SetElementFlags(kArtworkSymbol, 1, c.preset | 64, 255);
        EXPECT_EQ(BoxLineMarking(s.sh(), kBox, c.skipsUsed), c.chosen ? 1 : 0) << c.name;
        // Flag 64 is cleared on every element first; only a chosen line carries it.
        EXPECT_EQ(elements().at(0).at(2), c.preset | (c.chosen ? 64 : 0)) << c.name;
    }
}

TEST_F(Boxes, TheBoxDraggedEitherWayChoosesTheSameLines) {
    artworkSymbol();
    line(200, 500, 800, 500);
    line(-1700, 300, 100, 300);
    struct Drag {
        int16_t x0, y0;
        const char* to;
    };
    // The same box is drawn from its lower and from its upper corner. The second line has its
    // midpoint at (-800, 300) and must stay out either way.
    for (const Drag& d : {Drag{0, 0, "pick 1000 1000\n"}, Drag{1000, 1000, "pick 0 0\n"}}) {
        CursorPick pick{0, 0, d.x0, d.y0};
        s.script(d.to);
        EXPECT_EQ(lines(kCleanupProgramLines).Box(pick, 0), 1) << d.to;
        EXPECT_EQ(elements().at(0).at(2) & 64, 64) << d.to;
        EXPECT_EQ(elements().at(1).at(2) & 64, 0) << d.to;
    }
}

TEST_F(Boxes, ConfirmedLinesAreAllDeletedAndF10KeepsThemMarked) {
    artworkSymbol();
    line(100, 100, 200, 100);
    line(300, 300, 400, 300);
    line(3000, 3000, 3100, 3000);
    line(500, 500, 600, 500);
    {
        // The first script line ends the box, and the zoom and F10 go to the wait. Three of the
        // four lines are marked, and none may be deleted by a wait that was not confirmed.
        CursorPick pick{0, 0, 0, 0};
        s.script("pick 1000 1000\nmenu 50 17\nkey F10\n");
        LineSelection sel = lines(kCleanupProgramLines);
        ASSERT_EQ(sel.Box(pick, 0), 3);
        // The zoom during the wait confirms nothing.
        EXPECT_FALSE(sel.Confirm(0));
        EXPECT_EQ(elements().size(), 4u);
        EXPECT_EQ(elements().at(1).at(2) & 64, 64) << "the flags stay until the next box";
    }
    CursorPick pick{0, 0, 0, 0};
    // The confirming pick lies far outside the box: its position does not matter, just that it is
    // a pick.
    s.script("pick 1000 1000\npick 5000 5000\n");
    LineSelection sel = lines(kCleanupProgramLines);
    ASSERT_EQ(sel.Box(pick, 0), 3);
    ASSERT_TRUE(sel.Confirm(0));
    sel.DeleteMarked(0);
    // Consecutive marked lines go too: the elements renumber as one is deleted.
    EXPECT_EQ(elements(), (std::vector<std::vector<int>>{{3000, 3000, 1}}));
}

TEST_F(Boxes, AnEmptyOrCancelledBoxEndsWithoutMarks) {
    artworkSymbol();
    line(3000, 3000, 3100, 3000);
    const int16_t t = trace({{3000, 0}, {3100, 0}});
    // The first script completes a box with nothing in it and the second gives up the drag. Both
    // must return 0, so a caller can end the command on that value alone.
    for (const char* script : {"pick 1000 1000\n", "key F10\n"}) {
        CursorPick pick{0, 0, 0, 0};
        s.script(script);
        EXPECT_EQ(lines(kComponentProgramLines).Box(pick, 1), 0) << script;
        pick = CursorPick{0, 0, 0, 0};
        s.script(script);
        EXPECT_EQ(segments(kComponentProgramSegments).Box(pick), 0) << script;
    }
    EXPECT_EQ(elements().at(0).at(2), 1);
    EXPECT_EQ(pointFlags(t), (std::vector<int16_t>{0, 0}));
}

TEST_F(Boxes, TheBoxClearsTheMarksOfItsForm) {
    // The flags start at 113, 17 and 96, and the trace has both 32 and 64 set, so each form shows
    // exactly which bits it clears.
    const int16_t t = trace({{100, 100, 64 | 32 | 16 | 1}, {200, 100, 16 | 1}, {5000, 100, 64 | 32}});
    kernelDatabase(s.kernel()).traces().setFlags(t, 96, 96);
    struct Case {
        const SegmentSelectionForm* form;
        std::vector<int16_t> flags;
        int16_t traceFlags;
    };
    // The cases share one trace, so their order counts. The component form clears 16 and 32 on the
    // points and leaves 65, 1 and 64. The trace form then clears the 64 too, chooses the first
    // segment and gives 1 + 48 = 49 and 1 + 16 = 17.
    const Case cases[] = {
        // The component program keeps 64 (taken as a conductor) and takes no segment from there.
        {&kComponentProgramSegments, {65, 1, 64}, 32},
        {&kTraceProgramSegments, {49, 17, 0}, 64},
    };
    for (const Case& c : cases) {
        CursorPick pick{0, 0, 0, 0};
        s.script("pick 1000 1000\n");
        segments(*c.form).Box(pick);
        EXPECT_EQ(pointFlags(t), c.flags);
        EXPECT_EQ(traceFlags(t), c.traceFlags);
    }
}

TEST_F(Boxes, SegmentWaitsConfirmOnAPickOnlyAndF10DrawsTheSegmentsAgain) {
    const int16_t t = trace({{100, 100}, {200, 100}, {300, 300}});
    struct Case {
        const char* name;
        std::string script;
        bool confirmed;
    };
    const Case cases[] = {
        {"pick", "pick 5000 5000\n", true},
        {"F10", "key F10\n", false},
        {"a zoom, then F10", "menu 50 17\nkey F10\n", false},
        {"a layer, then a pick", "menu 100 3\npick 5000 5000\n", true},
    };
    for (const Case& c : cases) {
        CursorPick pick{0, 0, 0, 0};
        // The first line completes the box and the rest reaches the wait. A zoom or a layer choice
        // does not end the wait, so a later pick can still confirm and F10 can still cancel.
        s.script("pick 1000 1000\n" + c.script);
        SegmentSelection sel = segments(kTraceProgramSegments);
        ASSERT_EQ(sel.Box(pick), 2) << c.name;
        EXPECT_EQ(sel.Confirm(true, 0), c.confirmed) << c.name;
        // An unread line would mean that the wait had ended too early, for example at the zoom.
        EXPECT_TRUE(s.testMachine().scriptUsedUp()) << c.name;
        EXPECT_EQ(s.messageLine(), "") << c.name;
    }
    // Marks stay after the box, for the command to act on.
    EXPECT_EQ(pointFlags(t), (std::vector<int16_t>{48, 48, 16}));
}

// A single segment is marked with 64 on both its ends and on its trace, not with the 16 and 32 of
// the box. A cancelled wait takes these marks off again, whereas those of a box stay.
TEST_F(Boxes, TheSingleSegmentIsMarkedAndACancelLeavesNoMarksInTheTraceForms) {
    const int16_t t = trace({{100, 100}, {1100, 100}, {1100, 1100}});
    struct Case {
        const SegmentSelectionForm* form;
        std::vector<int16_t> afterCancel;
    };
    for (const Case& c :
         {Case{&kTraceProgramSegments, {0, 0, 0}}, Case{&kCleanupProgramSegments, {0, 0, 0}}}) {
        s.script("key F10\n");
        SegmentSelection sel = segments(*c.form);
        ASSERT_TRUE(sel.Single(600, 100));
        EXPECT_EQ(pointFlags(t), (std::vector<int16_t>{64, 64, 0}));
        EXPECT_EQ(traceFlags(t), 64);
        EXPECT_FALSE(sel.Confirm(false, 0));
        EXPECT_EQ(pointFlags(t), c.afterCancel);
        EXPECT_EQ(traceFlags(t), 0);
    }
    bool asked = false;
    // The comma expression records that the question was asked and then returns false. The refusal
    // comes before any mark is set, so there is nothing to take back.
    EXPECT_FALSE(segments(kTraceProgramSegments).Single(600, 100, [&] { return asked = true, false; }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(pointFlags(t), (std::vector<int16_t>{0, 0, 0})) << "a refusal marks nothing";
    EXPECT_FALSE(segments(kTraceProgramSegments).Single(5000, 5000)) << "nothing under the cursor";
}

}  // namespace
}  // namespace aw
