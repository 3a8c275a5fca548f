/*
 * Checks what happens when a component is placed over imported artwork: which pads it covers, and
 * which flashes, trace segments, lines and boxes it takes away. Each test builds a small board
 * with kernel calls, runs PadCoverTest or ExchangeAndPlace on one component, then reads back what
 * is left in the database. The kernel answers through a shared set of registered words and a
 * status, so the helpers fetch the words they need before the next call. A status other than zero
 * ends the reading loops.
 */
#include "recreate/artwork_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recreate/frame_session.h"
#include "recreate/menu_files.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "view/picking.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::FrameSession;

struct Xy {
    int16_t x, y;
    bool operator==(const Xy&) const = default;
};
// For type 3 the second pair is the end point. For type 4 it is the signed width and height, so
// {4, 501, 301, -401, -201} covers x 100 to 501 and y 100 to 301.
struct Line {
    int16_t type, x1, y1, x2, y2, layer;
};
struct Pt {
    int16_t x, y, flags = 0, width = 10;
};

// A board built with kernel calls: artwork flashes, components, traces and artwork lines.
class Covered : public ::testing::Test {
protected:
    // The session must be started before the first kernel call. The artwork symbol has to exist
    // before a test adds lines to it.
    Covered() {
        s.start();
        k().DbSymbols.Create(kArtworkSymbol, "@DES");
    }
    KernelClient& k() { return s.k(); }
    // The words hold the answer to the latest kernel call, so a handle must be copied out of them
    // before another call is made.
    RegisteredWords& w() { return s.sh().words(); }

    // Returns the handle of a new symbol with the given pads and lines. Coordinates are relative
    // to the component that will use it.
    int16_t symbol(const std::string& name, const std::vector<Xy>& pads,
                   const std::vector<Line>& lines = {}) {
        k().DbSymbols.Create(0, name);
        const int16_t h = w().R(10);
        for (const Xy& p : pads) {
            k().DbSymbols.AddEntry(h, -1, p.x, p.y, 60, 60, 60, 60, 60, 30, 1);
            // Info leaves in word 1 the entry number that SetEntryShape needs next, so the shape
            // goes to the pad just added.
            k().DbSymbols.Info(h);
            k().DbSymbols.SetEntryShape(h, w().R(1), 0, 63);
        }
        for (const Line& l : lines) k().DbSymbols.AddElement(h, l.type, l.x1, l.y1, l.x2, l.y2, l.layer, 8);
        return h;
    }
    // Pads land at the symbol's coordinates plus x and y: a pad at (100, 0) in a component at
    // (3000, 3000) lies at (3100, 3000). With artwork set, the component is marked as a holder of
    // flashes.
    int16_t component(const std::string& name, int16_t sym, int16_t x = 0, int16_t y = 0,
                      bool artwork = false) {
        k().DbComponents.Create(0, name);
        const int16_t c = w().R(10);
        k().DbComponents.SetSymbol(c, sym);
        k().DbComponents.Move(c, x, y);
        if (artwork) ArtworkPadMarkSet(k(), c);
        return c;
    }
    // An artwork pad component at (0, 0): its reference entry, then the flashes.
    int16_t flashes(const std::string& name, std::vector<Xy> at) {
        // The list is taken by value, so the caller's copy is untouched. The extra entry becomes
        // pin 1, and the real flashes count from pin 2.
        at.insert(at.begin(), Xy{0, 0});
        return component(name, symbol(name, at), 0, 0, true);
    }
    int16_t trace(const std::vector<Pt>& points, int16_t layer = 2) {
        k().DbTraces.Create(0);
        const int16_t t = w().R(10);
        for (const Pt& p : points) k().DbTraces.AppendPoint(t, -1, p.flags, layer, p.width, p.x, p.y);
        return t;
    }
    void artwork(const Line& l) {
        k().DbSymbols.AddElement(kArtworkSymbol, l.type, l.x1, l.y1, l.x2, l.y2, l.layer, 8);
    }

    // The flashes left, by position.
    std::vector<Xy> flashesLeft() {
        std::vector<Xy> out;
        // Word 13 carries the position from which Next goes on. It is saved before the string and
        // pin calls below put their own answers into the words.
        for (int16_t position = 0;;) {
            k().DbComponents.Next(position);
            if (s.sh().result().status != 0) return out;
            const int16_t c = w().R(10);
            position = w().R(13);
            if (ComponentStringGet(s.sh(), c, 1) != kArtworkPadMark) continue;
            // Starts at 2 to leave out the reference entry; the first pin that does not exist ends
            // the component.
            for (int16_t pin = 2;; ++pin) {
                k().DbComponents.GetPin(c, pin);
                if (s.sh().result().status != 0) break;
                out.push_back({w().R(1), w().R(2)});
            }
        }
    }
    // Every trace as its points (x, y, flags, width), in creation order.
    std::vector<std::vector<std::vector<int>>> traces() {
        return eachPoint([&] { return std::vector<int>{w().R(1), w().R(2), w().R(6), w().R(8)}; });
    }
    // Every trace as the links of its points, in the words DbTraces.LinkPoint takes.
    std::vector<std::vector<std::vector<int>>> links() {
        return eachPoint([&] { return std::vector<int>{w().R(4), w().R(5)}; });
    }
    // `read` after DbTraces.GetPoint of each point of each trace.
    template <class Read>
    std::vector<std::vector<std::vector<int>>> eachPoint(Read read) {
        std::vector<std::vector<std::vector<int>>> out;
        for (int16_t position = 0;;) {
            k().DbTraces.Next(position);
            if (s.sh().result().status != 0) return out;
            const int16_t t = w().R(10);
            position = w().R(13);
            out.emplace_back();
            for (int16_t n = 1;; ++n) {
                k().DbTraces.GetPoint(t, n);
                if (s.sh().result().status != 0) break;
                out.back().push_back(read());
            }
        }
    }
    // The artwork symbol's elements as (type, x1, y1).
    std::vector<std::vector<int>> artworkLeft() {
        std::vector<std::vector<int>> out;
        for (int16_t c = 1;;) {
            k().DbSymbols.NextElement(kArtworkSymbol, c);
            if (s.sh().result().status != 0) return out;
            out.push_back({w().R(10), w().R(1), w().R(2)});
            // Word 15 is where the next search starts; it is read last, after the values of this
            // element, and before another call.
            c = w().R(15);
        }
    }

    FrameSession s;
};

// The result is a sum of three bits: 1 if some pad lies on a flash, 2 if some pad lies on neither,
// 4 if some pad lies on another component's pad. Pads on F2, N and L1 thus give 1 + 2 + 4 = 7. A
// pad on the reference entry at (0, 0) counts as lying on nothing and gives 2.
TEST_F(Covered, PadCoverBitsAndTheirTexts) {
    flashes("@GRB1", {{1000, 1000}, {1100, 1000}});
    component("R1", symbol("R", {{0, 0}, {100, 0}}), 3000, 3000);
    constexpr Xy F1{1000, 1000}, F2{1100, 1000}, L1{3000, 3000}, L2{3100, 3000}, N{5000, 5000}, Ref{0, 0};
    struct Case {
        std::vector<Xy> pins;
        int16_t bits;
        std::string text;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {{F1, F2}, 1, "ALL pads cover ARTWORK pads"},
        {{N, N}, 2, "NO pads cover ARTWORK pads"},
        {{Ref}, 2, "NO pads cover ARTWORK pads"},
        {{F1, N}, 3, "NOT ALL pads cover ARTWORK pads"},
        {{F1, Ref}, 3, "NOT ALL pads cover ARTWORK pads"},
        {{L1, L2}, 4, "ALL pads cover other LAYOUT component pads"},
        {{F1, L1}, 5, "ALL pads cover LAYOUT component&ARTWORK pads"},
        {{N, L2}, 6, "SOME pads cover LAYOUT component pads"},
        {{F2, N, L1}, 7, "SOME pads cover LAYOUT component&ARTWORK pads"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        // Placed at (0, 0), so the pins of the case are board positions as they stand.
        const int16_t placed = component(name, symbol(name, c.pins));
        EXPECT_EQ(PadCoverTest(s.sh(), placed), c.bits) << name;
        EXPECT_EQ(kPadCoverMessages.at(c.bits), c.text) << name;
        // The component is shown again and finds itself.
        k().DbComponents.FindPinAt(0, 1, 7000, 7000, 1, 1);
        // Without this the next case would find the pads of this component under its own and
        // report bit 4.
        k().DbComponents.Delete(placed);
    }
}

TEST_F(Covered, TheFlashesUnderThePinsGoAndNoOther) {
    // Two flashes on one spot (two apertures flashed at one place) both go.
    flashes("@GRB1", {{1000, 1000}, {1100, 1000}, {1300, 1000}});
    flashes("@GRB2", {{1000, 1000}});
    component("R1", symbol("R", {{0, 0}}), 1200, 1000);
    // Pin 1 over the reference entry at (0, 0) of a pad component, pin 4 over another component's pin.
    const int16_t u = component("U1", symbol("U", {{0, 0}, {1000, 1000}, {1100, 1000}, {1200, 1000}}));
    ExchangeAndPlace(s.sh(), u);
    // Pins 2 and 3 take both flashes at (1000, 1000) and the one at (1100, 1000); no pin lies at
    // (1300, 1000).
    EXPECT_EQ(flashesLeft(), (std::vector<Xy>{{1300, 1000}}));
    // The sum is 2 + 4: the pins whose flashes are gone now cover nothing, and pin 4 still lies on
    // R1.
    EXPECT_EQ(PadCoverTest(s.sh(), u), 6) << "the other component's pin is kept";
}

// A line of the symbol on a trace layer removes the trace segment with the same two ends, in
// either direction. An end segment shortens the trace, a middle one splits it in two, and a trace
// of a single segment disappears. A line that differs by one unit or lies on another layer leaves
// the trace alone.
TEST_F(Covered, ConductorLinesTakeTheirSegmentsOutOfTheTraces) {
    struct Case {
        const char* name;
        std::vector<Pt> points;
        int16_t traceLayer;
        Line line;  // of the symbol, at (0, 0)
        std::vector<std::vector<std::vector<int>>> left;
    };
    // Each point has its own flags and width, so the expected pieces show that points keep their
    // attributes and do not take over those of a neighbour.
    const std::vector<Pt> four{{0, 0, 1, 10}, {1000, 0, 2, 12}, {1000, 1000, 4, 14}, {2000, 1000, 0, 16}};
    const Case cases[] = {
        {"the first segment",
         four,
         2,
         {3, 0, 0, 1000, 0, 2},
         {{{1000, 0, 2, 12}, {1000, 1000, 4, 14}, {2000, 1000, 0, 16}}}},
        {"the middle segment, reversed",
         four,
         2,
         {3, 1000, 1000, 1000, 0, 2},
         {{{0, 0, 1, 10}, {1000, 0, 2, 12}}, {{1000, 1000, 4, 14}, {2000, 1000, 0, 16}}}},
        {"the last segment",
         four,
         2,
         {3, 1000, 1000, 2000, 1000, 2},
         {{{0, 0, 1, 10}, {1000, 0, 2, 12}, {1000, 1000, 4, 14}}}},
        {"a whole two-point trace", {{0, 0}, {1000, 0}}, 2, {3, 0, 0, 1000, 0, 2}, {}},
        {"one mil off", {{0, 0}, {1000, 0}}, 2, {3, 0, 0, 1001, 0, 2}, {{{0, 0, 0, 10}, {1000, 0, 0, 10}}}},
        {"another layer", {{0, 0}, {1000, 0}}, 3, {3, 0, 0, 1000, 0, 2}, {{{0, 0, 0, 10}, {1000, 0, 0, 10}}}},
        {"a box on a conductor layer",
         {{0, 0}, {1000, 0}},
         2,
         {4, 0, 0, 1000, 0, 2},
         {{{0, 0, 0, 10}, {1000, 0, 0, 10}}}},
        // A line on layer 1 stands for a trace loaded on that layer.
        {"layer 1", {{0, 0}, {1000, 0}}, 1, {3, 0, 0, 1000, 0, 1}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Clearing the database also removes the artwork symbol, so it is made again before the
        // case is built.
        k().Db.Clear();
        k().DbSymbols.Create(kArtworkSymbol, "@DES");
        trace(c.points, c.traceLayer);
        const std::string name = "C" + std::to_string(++n);
        // The symbol has no pads, so only its line can change the board.
        ExchangeAndPlace(s.sh(), component(name, symbol(name, {}, {c.line})));
        EXPECT_EQ(traces(), c.left) << c.name;
    }
}

// The pieces left of a trace whose middle segment a conductor line covers keep the links of their
// points: the first point to via 1, the last to pin 1 of component 1.
TEST_F(Covered, ThePiecesOfACoveredTraceKeepTheirLinks) {
    k().DbVias.Create(0, 0);
    const int16_t via = w().R(10);
    const int16_t pin = component("U1", symbol("U1", {{0, 0}}), 3000, 0);
    // The expected links below are written with the literal number 1 for both the via and the
    // component, so the test stops here if the kernel numbers them otherwise.
    ASSERT_EQ(via, 1);
    ASSERT_EQ(pin, 1);
    // Points 2 and 3 are the ends of the segment to be covered. Points 1 and 4 carry the links and
    // end up in different pieces.
    const int16_t t = trace({{0, 0, 2}, {1000, 0}, {2000, 0}, {3000, 0, 4}});
    k().DbTraces.LinkPoint(t, 1, via, 0);
    k().DbTraces.LinkPoint(t, 4, pin, 1);
    ExchangeAndPlace(s.sh(), component("C1", symbol("C1", {}, {{3, 1000, 0, 2000, 0, 2}})));
    EXPECT_EQ(traces(), (std::vector<std::vector<std::vector<int>>>{{{0, 0, 2, 10}, {1000, 0, 0, 10}},
                                                                    {{2000, 0, 0, 10}, {3000, 0, 4, 10}}}));
    // The pair {1, 0} is via 1 and {1, 1} is component 1 with pin 1. The latter belonged to point
    // 4 of the old trace and is now on point 2 of the second piece. The points at the cut have no
    // link.
    EXPECT_EQ(links(), (std::vector<std::vector<std::vector<int>>>{{{1, 0}, {0, 0}}, {{0, 0}, {1, 1}}}));
}

// Symbol coordinates are shifted by (100, 100) before they are compared, so a line from (0, 0) to
// (500, 0) matches artwork from (100, 100) to (600, 100). For a box, four separate artwork lines
// along its edges count as well: with size 401 by 201 they join x 100 and 501 with y 100 and 301.
// The line to (900, 900) is no edge and stays.
TEST_F(Covered, OutlineLinesAndBoxesTakeTheirArtworkLinesAndBoxes) {
    struct Case {
        const char* name;
        std::vector<Line> artwork;
        Line line;  // of the symbol, placed at (100, 100)
        std::vector<std::vector<int>> left;
    };
    const Case cases[] = {
        {"an equal line", {{3, 100, 100, 600, 100, 0}}, {3, 0, 0, 500, 0, 0}, {}},
        {"an equal line reversed", {{3, 600, 100, 100, 100, 15}}, {3, 0, 0, 500, 0, 15}, {}},
        {"one mil off", {{3, 100, 100, 601, 100, 0}}, {3, 0, 0, 500, 0, 0}, {{3, 100, 100}}},
        {"another layer", {{3, 100, 100, 600, 100, 15}}, {3, 0, 0, 500, 0, 0}, {{3, 100, 100}}},
        {"layer 1 without a trace there", {{3, 100, 100, 600, 100, 1}}, {3, 0, 0, 500, 0, 1}, {}},
        {"a box", {{4, 100, 100, 400, 200, 0}}, {4, 0, 0, 400, 200, 0}, {}},
        // Of odd size: the centres compared doubled match (a rounded centre never would).
        {"a box of odd size", {{4, 100, 100, 401, 201, 0}}, {4, 0, 0, 401, 201, 0}, {}},
        {"a box from its other corner", {{4, 501, 301, -401, -201, 0}}, {4, 0, 0, 401, 201, 0}, {}},
        {"a box of another size", {{4, 100, 100, 402, 201, 0}}, {4, 0, 0, 401, 201, 0}, {{4, 100, 100}}},
        {"a box drawn as four lines",
         {{3, 100, 100, 501, 100, 0},
          {3, 100, 100, 100, 301, 0},
          {3, 100, 301, 501, 301, 0},
          {3, 501, 100, 501, 301, 0},
          {3, 100, 100, 900, 900, 0}},
         {4, 0, 0, 401, 201, 0},
         {{3, 100, 100}}},
        {"an arc is passed over", {{3, 100, 100, 600, 100, 0}}, {29, 0, 0, 500, 0, 0}, {{3, 100, 100}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        k().Db.Clear();
        k().DbSymbols.Create(kArtworkSymbol, "@DES");
        for (const Line& l : c.artwork) artwork(l);
        const std::string name = "O" + std::to_string(++n);
        const int16_t sym = symbol(name, {});
        // Type 29 goes through a call with one value fewer, where 250 takes the place of x2 and
        // y2.
        if (c.line.type == 29)
            k().DbSymbols.AddElement(sym, 29, c.line.x1, c.line.y1, 250, c.line.layer, 8);
        else
            k().DbSymbols.AddElement(sym, c.line.type, c.line.x1, c.line.y1, c.line.x2, c.line.y2,
                                     c.line.layer, 8);
        ExchangeAndPlace(s.sh(), component(name, sym, 100, 100));
        EXPECT_EQ(artworkLeft(), c.left) << c.name;
    }
}

// The expected matches follow from a quarter turn that takes (x, y) to (-y, x) about the
// component's place. Pad (100, 0) lands on the flash at (1000, 1100), the outline line runs up to
// (1000, 1500), and the line to (0, 100) ends at (900, 1000), where the trace ends. Unturned, the
// second pad would lie at (1100, 1000) and none of these would be hit.
TEST_F(Covered, ATurnedComponentIsMatchedAsItLies) {
    flashes("@GRB1", {{1000, 1100}});
    artwork({3, 1000, 1000, 1000, 1500, 0});
    trace({{1000, 1000}, {900, 1000}});
    const int16_t sym = symbol("T", {{0, 0}, {100, 0}}, {{3, 0, 0, 500, 0, 0}, {3, 0, 0, 0, 100, 2}});
    const int16_t c = component("T1", sym, 1000, 1000);
    k().DbComponents.SetOrientation(c, 4, 1, 0, 7);
    ExchangeAndPlace(s.sh(), c);
    EXPECT_EQ(flashesLeft(), (std::vector<Xy>{}));
    EXPECT_EQ(artworkLeft(), (std::vector<std::vector<int>>{}));
    EXPECT_EQ(traces(), (std::vector<std::vector<std::vector<int>>>{}));
}

}  // namespace
}  // namespace aw
