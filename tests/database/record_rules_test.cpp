// The rules every partition keeps: handles, creation-order walks with stable positions, numbering of
// entries, elements and points, names, capacities and the last element read.
#include <gtest/gtest.h>

#include "resident/database/database.h"

namespace aw {

using namespace aw::resident;
namespace {

// Collects the handles of a whole symbol walk. Each step restarts at the position of the last hit
// plus one, so the walk carries nothing but a number from step to step.
std::vector<int16_t> walkSymbols(const Database& db) {
    std::vector<int16_t> out;
    for (int p = 0;;) {
        auto hit = db.symbols().next(p);
        if (!hit) break;
        out.push_back(hit->handle);
        p = hit->position + 1;
    }
    return out;
}

TEST(Handles, CreateTakesTheNextFreeOrExactlyTheOneAsked) {
    Database db;
    EXPECT_EQ(db.symbols().create(0, "A"), 1);
    // Asking for 5 by number does not push the counter on: the next create(0) gives 2, not 6. A
    // handle already in use is refused with 0.
    EXPECT_EQ(db.symbols().create(5, "B"), 5);
    EXPECT_EQ(db.symbols().create(5, "C"), 0);  // in use
    EXPECT_EQ(db.symbols().create(0, "D"), 2);
    EXPECT_EQ(db.symbols().create(-10010, "BUF"), -10010);
    // Handles go on counting: a deleted handle is not given again at once.
    db.symbols().remove(2);
    EXPECT_EQ(db.symbols().create(0, "E"), 3);
    // Trace 1 is the board outline, never given by Create (0).
    EXPECT_EQ(db.traces().create(0), 2);
    // Only the automatic choice passes over 1; asking for it by number works.
    EXPECT_EQ(db.traces().create(1), 1);
}

TEST(Handles, ANewSymbolNeverTakesAHandleThatComponentsStillUse) {
    Database db;
    db.symbols().create(0, "A");  // 1
    const int16_t c = db.components().create("C");
    db.components().setSymbol(c, 2);  // a symbol that does not exist yet
    // Turns the counter back to 2, the number the component already points at. If create looked at
    // the symbols alone, the new one would become 2 and the component would suddenly take on its
    // pins.
    db.symbols().setHandleCounter(2);
    const int16_t s = db.symbols().create(0, "B");
    EXPECT_EQ(s, 3);
    // It shows again only when a symbol of that handle is made on purpose.
    EXPECT_FALSE(db.components().pin(c, 1));
    // Asked for by number, handle 2 is given although a component uses it. Once the symbol has an
    // entry, pin 1 of that component resolves without setting the symbol again.
    db.symbols().create(2, "UNDEF");
    db.symbols().addEntry(2, -1, PadEntry{10, 20});
    EXPECT_TRUE(db.components().pin(c, 1));
}

TEST(Walks, CreationOrderWithStablePositions) {
    Database db;
    for (int16_t h : {int16_t(7), int16_t(3), int16_t(-10001), int16_t(9), int16_t(1)})
        db.symbols().create(h, "S");
    EXPECT_EQ(walkSymbols(db), (std::vector<int16_t>{7, 3, 9, 1}));  // library symbols only

    // Delete the record a walk stands on and go on from R13.
    std::vector<int16_t> seen;
    for (int p = 0;;) {
        auto hit = db.symbols().next(p);
        if (!hit) break;
        seen.push_back(hit->handle);
        // The record goes while the walk stands on it. The position in the hit is then the only
        // way on, and position + 1 must still lead to 9.
        if (hit->handle == 3) db.symbols().remove(3);
        // The new symbol gets handle 2, since 1 is taken, and joins behind the newest record, so
        // the walk meets it last.
        if (hit->handle == 9) db.symbols().create(0, "NEW");  // created during the walk: still visited
        p = hit->position + 1;
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{7, 3, 9, 1, 2}));
    // Positions of the records after a deletion do not move.
    EXPECT_EQ(db.symbols().positionOf(1), 4);
}

TEST(Walks, PositionsSqueezeOnlyWhenTheWordRunsOut) {
    Database db;
    ViaDefaults pads;
    const int16_t keep = db.vias().create(1, 1, pads);
    int16_t last = db.vias().create(2, 2, pads);
    // Each round leaves a deleted place behind the newest via, until the positions run out.
    for (int i = 0; i < 40000; ++i) {
        // At most three vias exist at once, yet 40000 creations are more than the 32767 positive
        // values of an int16_t. Handles must therefore come round again, and create must not fail
        // for want of a position.
        const int16_t v = db.vias().create(3, 3, pads);
        ASSERT_NE(v, 0) << i;
        ASSERT_TRUE(db.vias().remove(last));
        last = v;
    }
    std::vector<int16_t> order;
    db.vias().forEach([&](int16_t h, const Via&) { order.push_back(h); });
    // A squeeze may change positions but not the order: the via made first still comes first.
    EXPECT_EQ(order, (std::vector<int16_t>{keep, last}));

    // The trace walks by flag and by net keep up when the positions are squeezed.
    const int16_t first = db.traces().create(0);
    // The last argument is the mask of bits to write, so only bit 32 changes. Flag and net are set
    // before the long run, to see that both ways of finding this trace outlive it.
    db.traces().setFlags(first, 32, 32);
    db.traces().setNet(first, 4);
    int16_t t = db.traces().create(0);
    for (int i = 0; i < 33000; ++i) {
        const int16_t u = db.traces().create(0);
        ASSERT_NE(u, 0) << i;
        db.traces().remove(t);
        t = u;
    }
    // Flagged only after the run, so the flag walk below has to join a mark made before it with
    // one made after it, still in creation order.
    db.traces().setFlags(t, 32, 32);
    auto a = db.traces().nextFlagged(0, 32, 32);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->handle, first);
    auto b = db.traces().nextFlagged(a->position + 1, 32, 32);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->handle, t);
    EXPECT_EQ(db.traces().nextOfNet(0, 4)->handle, first);
}

TEST(Walks, TracesByFlagsAndByNet) {
    Database db;
    std::vector<int16_t> t;
    for (int i = 0; i < 8; ++i) t.push_back(db.traces().create(0));
    // Mask -1 writes the whole flag word: t[1] holds 36, t[4] holds 32 and t[6] holds 96.
    db.traces().setFlags(t[1], 32 | 4, -1);
    db.traces().setFlags(t[4], 32, -1);
    db.traces().setFlags(t[6], 32 | 64, -1);
    db.traces().setNet(t[2], 5);
    db.traces().setNet(t[6], 5);
    auto walk = [&](auto next) {
        std::vector<int16_t> out;
        for (int p = 0;;) {
            auto hit = next(p);
            if (!hit) break;
            out.push_back(hit->handle);
            p = hit->position + 1;
        }
        return out;
    };
    // A trace matches when its flags under the mask equal the value. Under 96, 36 and 32 both give
    // 32, while 96 gives 96, so t[6] is left out.
    EXPECT_EQ(walk([&](int p) { return db.traces().nextFlagged(p, 32, 96); }),
              (std::vector<int16_t>{t[1], t[4]}));
    // Value 0 asks for traces with the bit clear, which leaves five of the eight.
    EXPECT_EQ(walk([&](int p) { return db.traces().nextFlagged(p, 0, 32); }).size(), 5u);
    // Value 8 lies outside mask 4, so no flag word can match; the walk must end at once rather
    // than ignore the stray bit.
    EXPECT_TRUE(walk([&](int p) { return db.traces().nextFlagged(p, 8, 4); }).empty());
    EXPECT_EQ(walk([&](int p) { return db.traces().nextOfNet(p, 5); }), (std::vector<int16_t>{t[2], t[6]}));
    // The first pair selects and the second writes: t[1] and t[4] lose bit 32, and t[6] keeps it
    // because its bit 64 is set.
    db.traces().massUpdate(32, 96, 0, 32);  // clear 32 where 64 is not set
    EXPECT_EQ(walk([&](int p) { return db.traces().nextFlagged(p, 32, 32); }), (std::vector<int16_t>{t[6]}));
    // Removing a trace must also take it out of the net walk, or the walk would return a handle
    // without a record.
    db.traces().remove(t[6]);
    EXPECT_TRUE(walk([&](int p) { return db.traces().nextOfNet(p, 5); }) == (std::vector<int16_t>{t[2]}));
}

TEST(Numbering, EntriesElementsAndPointsRenumberOnDelete) {
    Database db;
    const int16_t h = db.symbols().create(0, "S");
    for (int16_t x : {int16_t(10), int16_t(20), int16_t(30)}) db.symbols().addEntry(h, -1, PadEntry{x, 0});
    // The entries now have x 10, 15, 20, 30. Deleting the first moves the rest down to 15, 20, 30,
    // so number 4 no longer exists.
    EXPECT_EQ(db.symbols().addEntry(h, 2, PadEntry{15, 0}), 2);  // inserted as entry 2
    EXPECT_EQ(db.symbols().entry(h, 3)->x, 20);
    ASSERT_TRUE(db.symbols().deleteEntry(h, 1));
    EXPECT_EQ(db.symbols().entry(h, 1)->x, 15);
    EXPECT_FALSE(db.symbols().entry(h, 4));
    // With three entries, 4 would be the last number accepted, and it would append. Number 0 is
    // refused too; appending without a number is asked for with -1.
    EXPECT_EQ(db.symbols().addEntry(h, 5, PadEntry{}), 0);  // past the end + 1
    EXPECT_EQ(db.symbols().addEntry(h, 0, PadEntry{}), 0);

    for (int16_t x : {int16_t(1), int16_t(2), int16_t(3)})
        db.symbols().addElement(h, Element{kLine, {x, 0, x, 10, 0}, 1, 1, 5, 0, 0, ""});
    ASSERT_TRUE(db.symbols().deleteElement(h, 2));
    auto next = db.symbols().nextElement(h, 2);
    ASSERT_TRUE(next);
    // The element with x 3 has moved from number 3 to 2, so a search from 2 finds it there.
    EXPECT_EQ(next->number, 2);
    EXPECT_EQ(next->element->g[0], 3);
    EXPECT_EQ(db.symbols().nextElement(h, -5)->number, 1);  // c <= 0 counts as 1

    const int16_t t = db.traces().create(0);
    for (int16_t x : {int16_t(0), int16_t(100), int16_t(200)})
        db.traces().addPoint(t, -1, TracePoint{x, 0, 0, 1, 10, {}});
    ASSERT_TRUE(db.traces().deletePoint(t, 2));
    EXPECT_EQ(db.traces().point(t, 2)->x, 200);
    // The points either side of the deleted one now make one segment.
    auto seg = db.traces().findSegmentAt(-1, 100, 0, 1);
    ASSERT_TRUE(seg);
    // A segment is named by its end point: the one from point 1 to point 2 is 2. The place
    // searched is where the deleted point lay, now inside the segment from x 0 to 200.
    EXPECT_EQ(seg->point, 2);
}

TEST(Numbering, SearchesWithContinuationResume) {
    Database db;
    const int16_t h = db.symbols().create(0, "S");
    const int16_t flags[] = {1, 8, 9, 8, 2};
    const int16_t keys[] = {0, 1, 1, 2, 1};
    for (int i = 0; i < 5; ++i)
        db.symbols().addElement(h, Element{kCircle, {0, 0, 5, 0, 0}, flags[i], 1, 1, 0, keys[i], ""});
    std::vector<int> byKey;
    for (int c = 0;;) {
        // Only elements with bit 8 and key 1 count. Element 4 has the bit but key 2, element 5 has
        // the key but not the bit, so 2 and 3 remain.
        auto hit = db.symbols().nextByKey(h, c, 8, 1);
        if (!hit) break;
        byKey.push_back(hit->number);
        c = hit->number + 1;
    }
    EXPECT_EQ(byKey, (std::vector<int>{2, 3}));
    // Sharing one bit with the mask is enough: element 4 has flags 8 and fails mask 3, element 5
    // has flags 2 and passes.
    EXPECT_EQ(db.symbols().nextFlagged(h, 4, 3)->number, 5);
    // Numbers are counted apart for each flag. Elements with bit 8 use 1, 1 and 2, so 3 is free;
    // the one with bit 2 uses 1, so 2 is free.
    EXPECT_EQ(db.symbols().newConnection(h, 8), 3);
    EXPECT_EQ(db.symbols().newConnection(h, 2), 2);
}

TEST(LastRead, ElementMemoryFollowsTheElementAndForgetsItsDeletion) {
    Database db;
    const int16_t a = db.symbols().create(0, "A");
    const int16_t b = db.symbols().create(0, "B");
    db.symbols().addElement(a, Element{kLine, {0, 0, 5, 5, 0}, 1, 1, 5, 0, 0, ""});
    db.symbols().addElement(a, Element{kText, {1, 2, 0, 0, 0}, 8, 15, 3, 1, 4, "REF"});
    // The text is element 2 when it is noted and element 1 after the deletion below. A memory that
    // kept only the number would lose it.
    db.symbols().noteElementRead(a, 2);
    db.symbols().deleteElement(a, 1);  // renumbering does not lose it
    ASSERT_TRUE(db.symbols().lastElementRead());
    EXPECT_EQ(db.symbols().lastElementRead()->text, "REF");
    // Copy with every attribute.
    const Element copy = *db.symbols().lastElementRead();
    EXPECT_EQ(db.symbols().addElement(b, copy), 1);
    EXPECT_EQ(db.symbols().nextElement(b, 1)->element->connection, 4);
    // The memory also follows its symbol to a new handle. Element 1 of symbol 50 is the noted
    // text, so deleting that one empties the memory.
    db.symbols().renumber(a, 50);
    EXPECT_TRUE(db.symbols().lastElementRead());
    db.symbols().deleteElement(50, 1);
    EXPECT_FALSE(db.symbols().lastElementRead());
}

// One name as given to create, one as asked for, and whether the search should find it.
struct NameCase {
    const char* stored;
    const char* asked;
    bool found;
};

TEST(Names, CutToEightTrailingBlanksIgnoredCaseKept) {
    const NameCase cases[] = {
        {"R1", "R1      ", true}, {"R1   ", "R1", true}, {"LONGNAME99", "LONGNAME", true},
        {"abc", "ABC", false},    {" R1", "R1", false},  {"R1", "R1X", false},
    };
    // A fresh database for each case keeps a name stored earlier from answering for a later one.
    for (const auto& c : cases) {
        Database db;
        db.components().create(c.stored);
        EXPECT_EQ(db.components().findByName(c.asked) != 0, c.found) << c.stored << " / " << c.asked;
    }
    Database db;
    db.components().create("DUP");
    db.components().create("DUP");
    // The third DUP is newer than the second, so whichever handle it gets, the search must settle
    // on 2.
    db.components().remove(1);
    db.components().create("DUP");
    EXPECT_EQ(db.components().findByName("DUP"), 2);  // the oldest that is left
    EXPECT_EQ(db.symbols().findByName("X"), 0);
    db.symbols().create(-10001, "X");
    EXPECT_EQ(db.symbols().findByName("X"), 0);  // special objects are not library symbols
}

TEST(Names, PrefixMarksAndTheNextFreeSuffix) {
    Database db;
    for (const char* n : {"N1", "N12", "N3A", "NET", "X5"}) db.nets().create(n);
    // Blanks at the end of the prefix are dropped. N3A and NET are marked as well, but the number
    // returned is one past the 12 of N12, the highest plain number after the prefix.
    EXPECT_EQ(db.nets().markByPrefix("N  "), 13);
    std::vector<bool> marked;
    db.nets().forEach([&](int16_t, const Net& n) { marked.push_back(n.flags & 64); });
    EXPECT_EQ(marked, (std::vector<bool>{true, true, true, true, false}));
    // With no net under the prefix, numbering starts at 1.
    EXPECT_EQ(db.nets().markByPrefix("Q"), 1);
}

TEST(Capacity, FullIsRefusedAndUsageIsInTenthsOfAPercent) {
    DatabaseSettings s;
    s.capacities.symbols = 8;
    s.capacities.vias = 3;
    Database db(s);
    const int16_t h = db.symbols().create(0, "S");
    // Symbols, entries and elements share one capacity: one symbol, six entries and the element
    // below make 8, after which both another entry and another symbol are refused.
    for (int i = 0; i < 6; ++i) EXPECT_NE(db.symbols().addEntry(h, -1, PadEntry{}), 0);
    EXPECT_EQ(db.symbols().addElement(h, Element{kCircle, {0, 0, 1, 0, 0}, 1, 1, 1, 0, 0, ""}), 1);
    EXPECT_EQ(db.symbols().addEntry(h, -1, PadEntry{}), 0);
    EXPECT_EQ(db.symbols().create(0, "T"), 0);
    EXPECT_EQ(db.symbols().usage(), (Usage{1000, 1}));
    db.symbols().deleteEntry(h, 1);
    // Seven of eight places are used, 87.5 percent, given as 875.
    EXPECT_EQ(db.symbols().usage(), (Usage{875, 1}));
    ViaDefaults pads;
    EXPECT_NE(db.vias().create(0, 0, pads), 0);
    // One of three is 333.3 tenths of a percent, given as the whole number 333.
    EXPECT_EQ(db.vias().usage(), (Usage{333, 1}));
    db.vias().create(0, 0, pads);
    db.vias().create(0, 0, pads);
    EXPECT_EQ(db.vias().create(0, 0, pads), 0);
}

TEST(Ranges, OutOfRangeValuesAreRefused) {
    Database db;
    const int16_t h = db.symbols().create(0, "S");
    EXPECT_EQ(db.symbols().addEntry(h, -1, PadEntry{16001, 0}), 0);
    EXPECT_EQ(db.symbols().addEntry(h, -1, PadEntry{0, 0, -1}), 0);
    EXPECT_EQ(db.symbols().addElement(h, Element{kLine, {0, 0, 0, -16001, 0}, 1, 1, 1, 0, 0, ""}), 0);
    // The value after the flags goes up to 15, which the text element above uses; 16 is one too
    // many.
    EXPECT_EQ(db.symbols().addElement(h, Element{kLine, {0, 0, 0, 0, 0}, 1, 16, 1, 0, 0, ""}), 0);
    EXPECT_EQ(db.symbols().addElement(h, Element{99, {}, 1, 1, 1, 0, 0, ""}), 0);
    // The third and fourth numbers of a rectangle may reach -32000, although a line is refused at
    // -16001. From a corner at 16000, that is just the way across to -16000.
    EXPECT_NE(
        db.symbols().addElement(h, Element{kRect, {16000, 16000, -32000, -32000, 0}, 1, 1, 1, 0, 0, ""}), 0);
    const int16_t c = db.components().create("C");
    EXPECT_FALSE(db.components().move(c, 0, 20000));
    EXPECT_FALSE(db.components().setString(c, 33, "X"));
    const int16_t t = db.traces().create(0);
    // Layer -1 means any layer in the searches, so no point may carry it.
    EXPECT_FALSE(db.traces().addPoint(t, -1, TracePoint{0, 0, 0, -1, 0, {}}));
}

}  // namespace
}  // namespace aw
