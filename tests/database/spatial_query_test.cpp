// The searches on the spatial indexes agree with a scan of every record, on random boards and after
// every kind of change that moves what the indexes hold.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <tuple>

#include "resident/database/database_file.h"
#include "tests/database/board_maker.h"

namespace aw {

using namespace aw::resident;
namespace {

using testing::BoardMaker;

// ---- the scans the indexes must agree with ----

std::optional<std::tuple<int16_t, int>> scanPinAt(const Database& db, int x, int y, int tx, int ty) {
    // Keys compare by squared distance, then component, then pin, so the least key is the answer
    // the index must give, ties included.
    std::optional<std::tuple<int64_t, int16_t, int>> best;
    db.components().forEach([&](int16_t c, const Component& comp) {
        if (!comp.shown) return;
        // A component may point at a symbol that does not exist; it then has no pins to find.
        const Symbol* s = db.symbols().find(comp.symbol);
        if (!s) return;
        for (int n = 1; n <= s->entries.size(); ++n) {
            // Entries are kept relative to the symbol, so each is put through the component's
            // placement before it is measured on the board.
            const LayoutPoint at = comp.place.apply(s->entries.at(n).x, s->entries.at(n).y);
            // The tolerance is a box, checked per axis with its edges included. Distance only
            // ranks the pins inside it, so a pin in a corner may lie further off than tx or ty.
            if (std::abs(at.x - x) > tx || std::abs(at.y - y) > ty) continue;
            auto key = std::tuple(distanceSquared(at, {x, y}), c, n);
            if (!best || key < *best) best = key;
        }
    });
    if (!best) return std::nullopt;
    return std::tuple(std::get<1>(*best), std::get<2>(*best));
}

// Pins are numbered without gaps from 1, so the first missing number ends the scan. Hidden
// components are not left out here, unlike in the search for the nearest pin.
std::vector<int> scanPinsInBox(const Database& db, int16_t c, const LayoutBox& box) {
    std::vector<int> out;
    for (int n = 1;; ++n) {
        auto pin = db.components().pin(c, n);
        if (!pin) break;
        if (box.contains(pin->at)) out.push_back(n);
    }
    return out;
}

int16_t scanViaAt(const Database& db, int x, int y, int tx, int ty) {
    std::optional<std::pair<int64_t, int16_t>> best;
    db.vias().forEach([&](int16_t h, const Via& v) {
        if (!v.shown || std::abs(v.x - x) > tx || std::abs(v.y - y) > ty) return;
        auto key = std::pair(distanceSquared({v.x, v.y}, {x, y}), h);
        if (!best || key < *best) best = key;
    });
    // No handle is 0, so 0 can stand for nothing found.
    return best ? best->second : 0;
}

std::optional<std::tuple<int16_t, int>> scanVertexAt(const Database& db, int layer, int x, int y, int tol) {
    std::optional<std::tuple<int64_t, int16_t, int>> best;
    db.traces().forEach([&](int16_t t, const Trace& tr) {
        for (int n = 1; n <= tr.points.size(); ++n) {
            const TracePoint& p = tr.points.at(n);
            // Layer -1 takes points on every layer.
            if ((layer != -1 && p.layer != layer) || std::abs(p.x - x) > tol || std::abs(p.y - y) > tol)
                continue;
            auto key = std::tuple(distanceSquared({p.x, p.y}, {x, y}), t, n);
            if (!best || key < *best) best = key;
        }
    });
    if (!best) return std::nullopt;
    return std::tuple(std::get<1>(*best), std::get<2>(*best));
}

std::optional<std::tuple<int16_t, int>> scanSegmentAt(const Database& db, int layer, int x, int y, int tol) {
    std::optional<std::tuple<double, int16_t, int>> best;
    db.traces().forEach([&](int16_t t, const Trace& tr) {
        // Stops one short of the last point, which starts no segment; a trace with a single point
        // has none.
        for (int n = 1; n < tr.points.size(); ++n) {
            const TracePoint& a = tr.points.at(n);
            const TracePoint& b = tr.points.at(n + 1);
            // A segment takes its layer and width from the point it starts at.
            if (layer != -1 && a.layer != layer) continue;
            const double d = pointSegmentDistance({x, y}, {a.x, a.y}, {b.x, b.y});
            // The reach is the larger of half the width and the tolerance: width 40 with tolerance
            // 1 reaches 20, with tolerance 30 it reaches 30.
            if (d > std::max(a.width / 2.0, double(tol))) continue;
            // Segments go by the number of their end point, hence n + 1, as findSegmentAt reports
            // them.
            auto key = std::tuple(d, t, n + 1);
            if (!best || key < *best) best = key;
        }
    });
    if (!best) return std::nullopt;
    return std::tuple(std::get<1>(*best), std::get<2>(*best));
}

// Lists the numbers of the elements that share a bit with the mask, lie on a layer whose bit is
// set and whose extent meets the box. The symbol must exist, as it is used without a check.
std::vector<int> scanElementsAt(const Database& db, int16_t h, int16_t mask, const LayoutBox& box,
                                uint16_t layers) {
    std::vector<int> out;
    const Symbol& s = *db.symbols().find(h);
    for (int n = 1; n <= s.elements.size(); ++n) {
        const Element& e = s.elements.at(n);
        if ((e.flags & mask) && ((layers >> e.layer) & 1) &&
            elementExtent(e, db.symbols().textMetrics()).meets(box))
            out.push_back(n);
    }
    return out;
}

// ---- the comparison of every search at random places ----

void expectSearchesAgree(Database& db, BoardMaker& maker, int rounds) {
    // Random places mix hits and misses. Both matter, since the index has to agree on finding
    // nothing too.
    for (int i = 0; i < rounds; ++i) {
        const int x = maker.coord(), y = maker.coord();
        // Unequal tolerances in some rounds catch a search that uses one of them for both axes.
        const int tx = maker.pick(0, 1500), ty = maker.chance(50) ? tx : maker.pick(0, 1500);
        // Names the place and tolerances in the message of a failed check, so that the round can
        // be repeated by hand.
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y << " tol " << tx << "," << ty);

        auto pin = db.components().findPinAt(x, y, tx, ty);
        auto want = scanPinAt(db, x, y, tx, ty);
        // Presence is compared first and ends the function on a difference; otherwise reading
        // *want below could touch an empty optional.
        ASSERT_EQ(pin.has_value(), want.has_value());
        if (pin) {
            EXPECT_EQ(std::tuple(pin->component, pin->pin), *want);
        }

        EXPECT_EQ(db.vias().findAt(x, y, tx, ty), scanViaAt(db, x, y, tx, ty));

        const int layer = maker.chance(30) ? -1 : maker.pick(0, 15);
        auto vertex = db.traces().findVertexAt(layer, x, y, tx);
        auto wantVertex = scanVertexAt(db, layer, x, y, tx);
        ASSERT_EQ(vertex.has_value(), wantVertex.has_value());
        if (vertex) {
            EXPECT_EQ(std::tuple(vertex->trace, vertex->point), *wantVertex);
        }

        // Segments get a smaller tolerance of their own, so that half the width of a trace can
        // still decide the reach.
        const int tol = maker.pick(0, 300);
        auto segment = db.traces().findSegmentAt(layer, x, y, tol);
        auto wantSegment = scanSegmentAt(db, layer, x, y, tol);
        ASSERT_EQ(segment.has_value(), wantSegment.has_value());
        if (segment) {
            EXPECT_EQ(std::tuple(segment->trace, segment->point), *wantSegment);
        }
    }
}

// Walks with continuation return every match once, in number order.
void expectWalksAgree(Database& db, BoardMaker& maker, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        const LayoutBox box =
            LayoutBox::around(maker.coord(), maker.coord(), maker.pick(0, 4000), maker.pick(0, 4000));
        std::vector<int16_t> comps;
        db.components().forEach([&](int16_t c, const Component&) { comps.push_back(c); });
        // Needs at least one component on the board, since the pick runs from 0 to the count less
        // one.
        const int16_t c = comps[static_cast<std::size_t>(maker.pick(0, static_cast<int>(comps.size()) - 1))];
        std::vector<int> got;
        for (int k = 1;;) {
            auto hit = db.components().pinInBox(c, k, box);
            if (!hit) break;
            got.push_back(hit->pin);
            // Going on from the pin after the hit is what a caller does; a walk that repeated or
            // skipped a pin would show up in the comparison.
            k = hit->pin + 1;
        }
        EXPECT_EQ(got, scanPinsInBox(db, c, box));

        // The mask starts at 1, as a mask of 0 would match no element and test nothing.
        const auto mask = static_cast<int16_t>(maker.pick(1, 127));
        const auto layers = static_cast<uint16_t>(maker.chance(50) ? 0xFFFF : maker.pick(0, 0xFFFF));
        std::vector<int> elements;
        // Starting numbers below 1 count as 1, so a walk begun at -2 must still list the same
        // elements as the full scan.
        for (int k = maker.pick(-2, 1);;) {
            auto hit = db.symbols().findElementAt(-10001, k, mask, box, layers);
            if (!hit) break;
            elements.push_back(hit->number);
            k = hit->number + 1;
        }
        EXPECT_EQ(elements, scanElementsAt(db, -10001, mask, box, layers));
    }
}

// Changes that move what the indexes hold.
void shake(Database& db, BoardMaker& maker) {
    // The handles are gathered once, before the changes. They stay good because no case below
    // removes one of these records; only case 7 changes a handle, and it corrects the list.
    std::vector<int16_t> comps, syms, traces, vias;
    db.components().forEach([&](int16_t c, const Component&) { comps.push_back(c); });
    db.symbols().forEach([&](int16_t h, const Symbol&) {
        if (h > 0) syms.push_back(h);  // the artwork symbol stays where the element walks look
    });
    db.traces().forEach([&](int16_t t, const Trace&) { traces.push_back(t); });
    db.vias().forEach([&](int16_t v, const Via&) { vias.push_back(v); });
    auto any = [&](const std::vector<int16_t>& v) {
        return v[static_cast<std::size_t>(maker.pick(0, int(v.size()) - 1))];
    };
    for (int i = 0; i < 60; ++i) {
        // The pick includes both ends, so 0 to 13 covers the fourteen cases.
        switch (maker.pick(0, 13)) {
            case 0:
                db.components().move(any(comps), maker.coord(12000), maker.coord(12000));
                break;
            case 1:
                db.components().setOrientation(any(comps), 4, int16_t(maker.pick(0, 7)),
                                               int16_t(maker.pick(0, 1)), 6);
                break;
            case 2:
                db.components().setSymbol(any(comps), any(syms));
                break;
            case 3:
                db.components().setShown(any(comps), maker.chance(70));
                break;
            case 4:
                db.symbols().addEntry(any(syms), maker.pick(-1, 4), maker.entry());
                // Number -1 appends, while 0 or a number past the end is refused. Refused changes
                // are wanted here as well: they must leave the index as it was.
                break;
            case 5:
                db.symbols().deleteEntry(any(syms), maker.pick(1, 6));
                break;
            case 6:
                // One entry moves a pin on every component that uses the symbol, so a single
                // change can reach many places in the pin index.
                db.symbols().moveEntry(any(syms), maker.pick(1, 6), maker.coord(2000), maker.coord(2000));
                break;
            case 7: {
                const int16_t s = any(syms), to = int16_t(maker.pick(900, 999));
                // The renumbering can fail, for instance when the new handle is taken. The list
                // changes only on success, so later picks still name a real symbol.
                if (db.symbols().renumber(s, to)) std::replace(syms.begin(), syms.end(), s, to);
                break;
            }
            case 8:
                // A point put between two others splits their segment, so the index has to drop
                // one segment and take in two.
                db.traces().addPoint(any(traces), maker.pick(-1, 4),
                                     TracePoint{maker.coord(),
                                                maker.coord(),
                                                0,
                                                int16_t(maker.pick(0, 15)),
                                                int16_t(maker.pick(0, 90)),
                                                {}});
                break;
            case 9:
                // Taking out an inner point joins its neighbours, so two segments give way to one.
                db.traces().deletePoint(any(traces), maker.pick(1, 5));
                break;
            case 10:
                db.traces().linkPoint(any(traces), maker.pick(1, 3), any(vias), 0);
                break;
            case 11:
                db.vias().move(any(vias), maker.coord(), maker.coord());
                break;
            case 12:
                db.symbols().addElement(-10001, maker.element(8000));
                break;
            case 13:
                // The number may lie beyond the last element; the call then has nothing to delete.
                db.symbols().deleteElement(-10001, maker.pick(1, 30));
                break;
        }
    }
}

// The parameter is the seed of the random board, so a failure repeats under the same test name.
class SpatialQueries : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SpatialQueries, AgreeWithAScanOnARandomBoard) {
    BoardMaker maker(GetParam());
    Database db;
    maker.fill(db, 15, 60, 80);
    expectSearchesAgree(db, maker, 400);
    expectWalksAgree(db, maker, 60);
}

TEST_P(SpatialQueries, StayInStepThroughChanges) {
    // The offset gives this test boards of its own instead of those of the test above.
    BoardMaker maker(GetParam() + 100);
    Database db;
    maker.fill(db, 10, 40, 60);
    for (int round = 0; round < 8; ++round) {
        // Comparing after each round of sixty changes, not just at the end, shows an error before
        // later changes can cover it.
        shake(db, maker);
        expectSearchesAgree(db, maker, 80);
        expectWalksAgree(db, maker, 15);
    }
}

// A load fills the indexes in one batch; they answer and take later changes as those filled record
// by record do.
TEST_P(SpatialQueries, LoadedIndexesStayInStepThroughChanges) {
    BoardMaker maker(GetParam() + 300);
    Database original;
    maker.fill(original, 10, 40, 60);
    std::ostringstream out;
    // The original serves only to write the file; the searches below run on the copy read back
    // from it.
    ASSERT_TRUE(writeDatabaseFile(original, {}, out).ok());
    Database db;
    std::vector<SavedItem> items;
    std::istringstream in(out.str());
    ASSERT_TRUE(loadDatabaseFile(in, db, items).ok());
    // Compared once before any change, so that a fault of the load is told apart from one of the
    // later changes.
    expectSearchesAgree(db, maker, 80);
    for (int round = 0; round < 6; ++round) {
        shake(db, maker);
        expectSearchesAgree(db, maker, 80);
        expectWalksAgree(db, maker, 15);
    }
}

TEST_P(SpatialQueries, FollowNewTextMetrics) {
    BoardMaker maker(GetParam() + 200);
    Database db;
    maker.fill(db, 2, 2, 2);
    // Two hundred texts of random place and size make it likely that many boxes depend on the
    // metrics.
    for (int i = 0; i < 200; ++i) {
        Element e = maker.element(8000);
        e.type = kText;
        e.text = "TEXT" + std::to_string(i);
        db.symbols().addElement(-10001, e);
    }
    TextMetrics big;
    // Sizes 1 to 7 get widths and heights of 100 to 700; size 0 keeps its default.
    for (std::size_t k = 1; k < 8; ++k) big.charWidth[k] = big.height[k] = static_cast<int16_t>(100 * k);
    // Set after the texts are in, so the index has to renew the extents it already holds. Set
    // earlier, the metrics would simply be used as each text is added.
    db.setTextMetrics(big);
    expectWalksAgree(db, maker, 60);
}

// Each seed runs through the four parameterised tests above, sixteen runs in all.
INSTANTIATE_TEST_SUITE_P(Seeds, SpatialQueries, ::testing::Values(11u, 12u, 13u, 14u));

// Boards with everything stacked on a few points: ties go to the lowest handle, then number.
TEST(SpatialTies, LowestHandleThenNumber) {
    Database db;
    const int16_t s = db.symbols().create(0, "S");
    for (int i = 0; i < 3; ++i) db.symbols().addEntry(s, -1, PadEntry{});  // three pins at the origin
    for (int i = 0; i < 3; ++i) {
        const int16_t c = db.components().create("C");
        db.components().setSymbol(c, s);
        db.components().move(c, 100, 100);
    }
    // All nine pins lie on (100, 100). Hiding component 1 leaves the tie to 2 and 3, and pin 1 of
    // component 2 wins.
    db.components().setShown(1, false);
    auto hit = db.components().findPinAt(101, 100, 5, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(std::tuple(hit->component, hit->pin), std::tuple(int16_t(2), 1));

    ViaDefaults pads;
    db.vias().create(10, 10, pads);
    db.vias().create(10, 10, pads);
    db.vias().create(12, 10, pads);
    // All three vias are exactly 1 away from x 11, two on the left and one on the right, so the
    // handle alone decides.
    EXPECT_EQ(db.vias().findAt(11, 10, 2, 2), 1);
    db.vias().setShown(1, false);  // hidden vias are not found
    EXPECT_EQ(db.vias().findAt(11, 10, 2, 2), 2);
}

TEST(SpatialTies, SegmentMidpointHitsAndWidthWidensTheReach) {
    Database db;
    const int16_t t = db.traces().create(0);
    db.traces().addPoint(t, -1, TracePoint{0, 0, 0, 1, 40, {}});
    db.traces().addPoint(t, -1, TracePoint{1001, 333, 0, 1, 40, {}});
    // The midpoint (500.5, 166.5) rounded to whole mils still hits with the least tolerance.
    auto hit = db.traces().findSegmentAt(-1, 501, 167, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->point, 2);
    // Half the width (20) reaches further than the tolerance.
    EXPECT_TRUE(db.traces().findSegmentAt(1, 500, 186, 1));
    EXPECT_FALSE(db.traces().findSegmentAt(1, 500, 200, 1));
    EXPECT_FALSE(db.traces().findSegmentAt(2, 501, 167, 1));  // another layer
}

}  // namespace
}  // namespace aw
