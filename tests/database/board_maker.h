/*
 * Draws values from one seeded generator, builds records from them, and lets fill() put these into
 * a database through the partitions' own calls before it removes a few again. Every draw moves the
 * shared generator on, so a seed repeats a board only for the same sequence of calls, and a new
 * draw in the middle changes all later records. items() uses the same generator, so its result
 * depends on what was drawn before it. expectSameDatabase() then compares two databases by handle,
 * order and content, for example one that was filled and one restored from it.
 */
#pragma once
// Random boards for the database tests, and a record-by-record comparison of two databases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "resident/database/database.h"
#include "resident/database/database_items.h"

namespace aw::testing {

using namespace aw::resident;

class BoardMaker {
public:
    // The seed fixes the engine's sequence, but the standard leaves the distribution's method and
    // the order of evaluating call arguments open. A board is therefore repeatable with one
    // toolchain and can differ on another.
    explicit BoardMaker(uint32_t seed) : rng_(seed) {}

    // Both ends are included, and lo must not be greater than hi.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // The reach must stay within 32767 for the cast to keep the value.
    int16_t coord(int reach = 16000) { return static_cast<int16_t>(pick(-reach, reach)); }
    // Draws 1 to 100, so 20 is true for 20 of the 100 values, 0 is never true and 100 always is.
    bool chance(int percent) { return pick(1, 100) <= percent; }
    std::string name() {
        static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@";
        std::string s;
        // The array's size counts the closing zero byte: 38 characters give a size of 39, and 39 -
        // 2 = 37 is the last usable index. The length is drawn once, at the start of the loop, so
        // a name has 1 to 8 characters and is never empty.
        for (int i = pick(1, 8); i > 0; --i) s.push_back(kChars[pick(0, sizeof kChars - 2)]);
        return s;
    }
    // Any bytes, quotes, backslashes and controls included.
    std::string text() {
        std::string s;
        // Zero bytes can occur too, so the length must be taken from the string object and not
        // from a terminator. The text may also be empty.
        for (int i = pick(0, 24); i > 0; --i) s.push_back(static_cast<char>(pick(0, 255)));
        return s;
    }
    PadEntry entry(int reach = 2000) {
        PadEntry e;
        e.x = coord(reach);
        e.y = coord(reach);
        e.cl = static_cast<int16_t>(pick(0, 200));
        e.cm = static_cast<int16_t>(pick(0, 200));
        e.sl = static_cast<int16_t>(pick(0, 200));
        e.sm = static_cast<int16_t>(pick(0, 200));
        e.ml = static_cast<int16_t>(pick(0, 200));
        e.hole = static_cast<int16_t>(pick(0, 100));
        e.category = static_cast<int16_t>(pick(-5, 20));
        e.shape = static_cast<int16_t>(pick(0, 63));
        e.labelX = coord(reach);
        e.labelY = coord(reach);
        return e;
    }
    Element element(int reach = 2000) {
        static const int16_t kTypes[] = {kLine, kRect, kText, kArc, kCircle};
        Element e;
        // The upper bound 4 is the last index of the five types above; a type added to the table
        // needs a higher bound to be drawn.
        e.type = kTypes[pick(0, 4)];
        e.g = {coord(reach), coord(reach), coord(reach), coord(reach),
               static_cast<int16_t>(pick(-1440, 1440))};
        // Replaces the value drawn above, because for arcs and circles this one must not be
        // negative.
        if (e.type == kArc || e.type == kCircle) e.g[2] = static_cast<int16_t>(pick(0, 500));
        // Rectangles get smaller third and fourth values, which may be negative or zero.
        if (e.type == kRect) {
            e.g[2] = static_cast<int16_t>(pick(-800, 800));
            e.g[3] = static_cast<int16_t>(pick(-800, 800));
        }
        e.flags = static_cast<int16_t>(pick(0, 127));
        e.layer = static_cast<int16_t>(pick(0, 15));
        e.width = static_cast<int16_t>(e.type == kText ? pick(1, 7) : pick(0, 60));
        e.rotation = static_cast<int16_t>(pick(0, 3));
        e.connection = static_cast<int16_t>(pick(0, 9));
        if (e.type == kText) {
            e.text = text();
            // For text the third value is the length in bytes, so it can only be set once the text
            // is drawn; 24 bytes give 24, and an empty text gives 0.
            e.g[2] = static_cast<int16_t>(e.text.size());
        }
        return e;
    }

    // A board with every kind of record.
    void fill(Database& db, int symbols = 12, int components = 30, int traces = 40) {
        // Collects the handles that create() returns, so that components can refer to symbols that
        // were really made.
        std::vector<int16_t> syms;
        for (int i = 0; i < symbols; ++i) {
            int16_t h = db.symbols().create(0, name());
            db.symbols().setFlags(h, static_cast<int16_t>(pick(0, 255)), -1);
            for (int k = pick(0, 12); k > 0; --k) db.symbols().addEntry(h, -1, entry());
            for (int k = pick(0, 10); k > 0; --k) db.symbols().addElement(h, element());
            syms.push_back(h);
        }
        // These symbols get fixed handles instead of asking for a new one with 0. They receive
        // elements but no pad entries, and they are not added to syms, so no component is given
        // one of them.
        for (int16_t special : {int16_t(-10001), int16_t(-10010), int16_t(-10003)}) {
            db.symbols().create(special, special == -10001 ? "@DES" : name());
            for (int k = pick(5, 40); k > 0; --k) db.symbols().addElement(special, element(8000));
        }
        for (int i = 0; i < 3; ++i) {
            DeviceDescription d{
                name(), static_cast<int16_t>(pick(0, 9)), static_cast<int16_t>(pick(0, 40)), {}};
            // These names are drawn freely and need not match a symbol created above.
            for (int k = pick(0, 3); k > 0; --k) d.symbols.push_back(name());
            db.devices().add(0, d);
        }
        for (int i = 0; i < components; ++i) {
            int16_t c = db.components().create(name());
            // About one component in twenty gets 999 instead of a handle from the list. The test
            // for an empty list comes first, because size() - 1 would otherwise wrap round and
            // give pick() an invalid range.
            db.components().setSymbol(
                c, syms.empty() || chance(5) ? int16_t(999) : syms[pick(0, syms.size() - 1)]);
            db.components().move(c, coord(12000), coord(12000));
            db.components().setOrientation(c, 4, static_cast<int16_t>(pick(0, 3)),
                                           static_cast<int16_t>(pick(0, 1)), 7);
            db.components().setTextAt(c, coord(300), coord(300));
            db.components().setText(c, static_cast<int16_t>(pick(0, 2)), static_cast<int16_t>(pick(1, 7)),
                                    static_cast<int16_t>(pick(0, 3)));
            db.components().setFlags(c, static_cast<int16_t>(pick(0, 255)), -1);
            // The added letter keeps the string from being empty, since text() may return nothing.
            // About 40 in 100 components get string 1, and half of those get the fixed value.
            if (chance(40)) db.components().setString(c, 1, chance(50) ? "@GRB" : text() + "x");
            if (chance(20)) db.components().setString(c, pick(2, 32), text() + "y");
            if (chance(15)) db.components().setShown(c, false);
            if (chance(20)) db.components().setDevice(c, static_cast<int16_t>(pick(0, 3)));
        }
        ViaDefaults pads{30, 40, 50, 40, 30, 20, 1};
        for (int i = 0; i < 25; ++i) {
            int16_t v = db.vias().create(coord(), coord(), pads);
            if (chance(15)) db.vias().setShown(v, false);
        }
        // Handle 1 is asked for by number, before the loop below lets the partition choose
        // handles, so that it is still free.
        db.traces().create(1);  // the board outline
        // The outline has four corners, and the first one is not repeated at the end.
        for (auto [x, y] : {std::pair{-15000, -15000}, {15000, -15000}, {15000, 15000}, {-15000, 15000}})
            db.traces().addPoint(1, -1, TracePoint{int16_t(x), int16_t(y), 1, 0, 10, {}});
        for (int i = 0; i < traces; ++i) {
            int16_t t = db.traces().create(0);
            db.traces().setFlags(t, static_cast<int16_t>(pick(0, 127)), -1);
            db.traces().setNet(t, static_cast<int16_t>(pick(0, 4)));
            int16_t x = coord(), y = coord();
            // A trace is a walk of 1 to 8 points: the first is anywhere on the board, and the next
            // ones are at most 900 away in each direction.
            for (int k = pick(1, 8); k > 0; --k) {
                db.traces().addPoint(t, -1,
                                     TracePoint{x,
                                                y,
                                                static_cast<int16_t>(pick(0, 15)),
                                                static_cast<int16_t>(pick(0, 15)),
                                                static_cast<int16_t>(pick(0, 80)),
                                                {}});
                // The sum is limited as an int before it is narrowed. From 15800 a step of 900
                // gives 16700, which becomes 16000.
                x = static_cast<int16_t>(std::clamp(x + pick(-900, 900), -16000, 16000));
                y = static_cast<int16_t>(std::clamp(y + pick(-900, 900), -16000, 16000));
            }
            // Links the first point, which exists because a trace has at least one. The target is
            // drawn from 1 to 25, the number of vias created above.
            if (chance(20)) db.traces().linkPoint(t, 1, static_cast<int16_t>(pick(1, 25)), 0);
        }
        for (int i = 0; i < 6; ++i) {
            int16_t n = db.nets().create(name());
            db.nets().setFlags(n, static_cast<int16_t>(pick(0, 31)), -1);
            // The first net is left out, and later ones refer to the number just below their own
            // place: the third net, where i is 2, gets 2.
            if (i > 0 && chance(30)) db.nets().setBusMember(n, 1, static_cast<int16_t>(i));
            for (int k = pick(0, 6); k > 0; --k)
                db.nets().addPin(n, -1, static_cast<int16_t>(pick(0, 1)), coord(), coord());
        }
        // Handles -1 to -4 are chosen here and not by the partition, so each later call can name
        // its record without keeping a return value.
        for (int i = 1; i <= 4; ++i) {
            db.pinNets().create(static_cast<int16_t>(-i), name());
            for (int k = pick(0, 5); k > 0; --k)
                db.pinNets().append(static_cast<int16_t>(-i), -1,
                                    {static_cast<int16_t>(pick(0, 9)), static_cast<int16_t>(pick(0, 9)), 0});
            if (chance(50)) db.pinNets().bind(static_cast<int16_t>(-i), 1, static_cast<int16_t>(pick(0, 8)));
        }
        for (int i = 0; i < 8; ++i)
            db.texts().add(0, LayoutText{coord(), coord(), static_cast<int16_t>(pick(0, 15)),
                                         static_cast<int16_t>(pick(1, 7)), static_cast<int16_t>(pick(0, 3)),
                                         static_cast<int16_t>(pick(0, 9)), text()});
        // Some deletions, so that handles and positions have gaps.
        db.components().remove(3);
        // Removes the third symbol created, which components may have been given above. The size
        // is checked first because fill() can be called with fewer than three symbols; 0 is passed
        // then.
        db.symbols().remove(syms.size() > 2 ? syms[2] : 0);
        db.traces().remove(5);
        db.vias().remove(7);
        db.job().setName("JOB" + std::to_string(pick(1, 99)));
        db.job().setFileName(name());
    }

    std::vector<SavedItem> items() {
        std::vector<SavedItem> out;
        for (int16_t n : {int16_t(2001), int16_t(2002), int16_t(2008)}) {
            // Item 2008 is kept empty, with neither name nor entries, so that a save and load also
            // meets that case. It uses no draws; the other two get 1 to 16 entries.
            SavedItem item{n, n == 2008 ? "" : text(), {}};
            for (int k = n == 2008 ? 0 : pick(1, 16); k > 0; --k)
                item.entries.push_back({0, static_cast<int16_t>(pick(-9, 9)), 1,
                                        static_cast<int16_t>(pick(-32768, 32767)),
                                        static_cast<int16_t>(pick(0, 255))});
            out.push_back(item);
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

// Record lists of every partition in creation order, compared field by field.
inline void expectSameSymbols(const SymbolPartition& a, const SymbolPartition& b) {
    std::vector<int16_t> ha, hb;
    a.forEach([&](int16_t h, const Symbol&) { ha.push_back(h); });
    b.forEach([&](int16_t h, const Symbol&) { hb.push_back(h); });
    // Stops on a difference, because the loop looks up each handle in both partitions and uses the
    // result without a null check. The order of the handles counts too.
    ASSERT_EQ(ha, hb);
    for (int16_t h : ha) {
        const Symbol& x = *a.find(h);
        const Symbol& y = *b.find(h);
        EXPECT_EQ(x.name, y.name) << h;
        EXPECT_EQ(x.flags, y.flags) << h;
        // The sizes must agree before the loop, which uses the first symbol's count to read the
        // second one. Positions start at 1.
        ASSERT_EQ(x.entries.size(), y.entries.size()) << h;
        for (int n = 1; n <= x.entries.size(); ++n)
            EXPECT_EQ(x.entries.at(n), y.entries.at(n)) << h << "/" << n;
        ASSERT_EQ(x.elements.size(), y.elements.size()) << h;
        for (int n = 1; n <= x.elements.size(); ++n)
            EXPECT_EQ(x.elements.at(n), y.elements.at(n)) << h << "/" << n;
    }
    // Two partitions can hold the same records and still differ here, for example after a removal,
    // and would then give different handles to the next record.
    EXPECT_EQ(a.handleCounter(), b.handleCounter());
}

// Works for a partition with forEach() and find() whose records can be compared with ==. find(0)
// stands inside decltype and is never run; it only yields the record type, with const and
// reference stripped.
template <class Partition>
void expectSameRecords(const Partition& a, const Partition& b) {
    using Record = std::remove_cvref_t<decltype(*a.find(0))>;
    // Copies handles and records in walking order, so one comparison covers missing records,
    // changed fields and a different order.
    std::vector<std::pair<int16_t, Record>> ra, rb;
    a.forEach([&](int16_t h, const Record& r) { ra.emplace_back(h, r); });
    b.forEach([&](int16_t h, const Record& r) { rb.emplace_back(h, r); });
    EXPECT_EQ(ra, rb);
}

inline void expectSameTraces(const TracePartition& a, const TracePartition& b) {
    std::vector<int16_t> ha, hb;
    a.forEach([&](int16_t h, const Trace&) { ha.push_back(h); });
    b.forEach([&](int16_t h, const Trace&) { hb.push_back(h); });
    // The same guard as for symbols: a handle found in only one partition would give a null
    // pointer in the loop.
    ASSERT_EQ(ha, hb);
    for (int16_t h : ha) {
        const Trace& x = *a.find(h);
        const Trace& y = *b.find(h);
        EXPECT_EQ(x.net, y.net) << h;
        EXPECT_EQ(x.flags, y.flags) << h;
        // A failure here ends this function only, and the caller goes on with the next partition.
        ASSERT_EQ(x.points.size(), y.points.size()) << h;
        for (int n = 1; n <= x.points.size(); ++n) EXPECT_EQ(x.points.at(n), y.points.at(n)) << h << "/" << n;
    }
    EXPECT_EQ(a.handleCounter(), b.handleCounter());
}

// Every partition is compared even after one has failed, since an ASSERT in a helper returns from
// that helper alone. One run can thus report differences in several partitions.
inline void expectSameDatabase(const Database& a, const Database& b) {
    expectSameSymbols(a.symbols(), b.symbols());
    expectSameRecords(a.components(), b.components());
    expectSameRecords(a.vias(), b.vias());
    expectSameTraces(a.traces(), b.traces());
    expectSameRecords(a.nets(), b.nets());
    expectSameRecords(a.pinNets(), b.pinNets());
    expectSameRecords(a.devices(), b.devices());
    expectSameRecords(a.texts(), b.texts());
    EXPECT_EQ(a.job().name(), b.job().name());
    EXPECT_EQ(a.job().fileName(), b.job().fileName());
    // The general record comparison does not look at handle counters, so those of components and
    // nets are checked here; symbols and traces check theirs in their own functions.
    EXPECT_EQ(a.components().handleCounter(), b.components().handleCounter());
    EXPECT_EQ(a.nets().handleCounter(), b.nets().handleCounter());
}

}  // namespace aw::testing
