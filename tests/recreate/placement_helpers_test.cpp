/*
 * Drives the interactive placement of a component with scripted moves, keys and picks, and checks
 * the steps around it: the offset of a pin under turns and mirrors, the gathering of flashes into
 * a scratch symbol, and the removal of pad components left without flashes. Board creates symbols
 * and components through the kernel client and looks them up directly in the database. A session
 * has to be started before its board is filled, and a script set before the call that consumes it.
 */
#include "recreate/placement_helpers.h"

#include <gtest/gtest.h>

#include "recreate/frame_session.h"
#include "recreate/menu_files.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::FrameSession;

// Holds the session only by reference, so the session has to be declared first and outlive the
// board.
class Board {
public:
    explicit Board(FrameSession& s) : s_(s) {}

    struct Pad {
        int16_t x, y, size = 60, hole = 35;
        int16_t shape = 0;
    };
    // Returns the handle of the new symbol. An empty pad list is allowed and gives a symbol
    // without entries.
    int16_t symbol(const std::string& name, const std::vector<Pad>& pads) {
        KernelClient& k = s_.k();
        k.DbSymbols.Create(0, name);
        // The handle comes back in a register, so it is saved before the calls that add entries.
        const int16_t h = s_.sh().words().R(10);
        for (const Pad& p : pads) {
            // A size of 40 gives two fields of 40, two of 50 and a further 40; the flash test
            // finds the 50 again in sm.
            k.DbSymbols.AddEntry(h, -1, p.x, p.y, p.size, p.size, p.size + 10, p.size + 10, p.size, p.hole,
                                 1);
            // Refreshes register 1, which the next call uses as the number of the entry just
            // appended.
            k.DbSymbols.Info(h);
            k.DbSymbols.SetEntryShape(h, s_.sh().words().R(1), p.shape, 63);
        }
        return h;
    }
    // Symbol 0 makes a component without a symbol. With artwork set, the component gets the mark
    // that tells pad components from ordinary ones.
    int16_t component(const std::string& name, int16_t symbol, int16_t x = 0, int16_t y = 0,
                      bool artwork = false) {
        KernelClient& k = s_.k();
        k.DbComponents.Create(0, name);
        const int16_t c = s_.sh().words().R(10);
        k.DbComponents.SetSymbol(c, symbol);
        k.DbComponents.Move(c, x, y);
        if (artwork) ArtworkPadMarkSet(k, c);
        return c;
    }
    // An artwork pad component at 0,0: its reference entry, then the flashes.
    int16_t padComponent(const std::string& name, const std::vector<Pad>& flashes) {
        // The reference entry takes number 1, so the first flash is entry 2.
        std::vector<Pad> entries{{0, 0, 0, 0, 0}};
        entries.insert(entries.end(), flashes.begin(), flashes.end());
        return component(name, symbol(name, entries), 0, 0, true);
    }
    Database& db() { return kernelDatabase(s_.kernel()); }
    // Gives null once the component is deleted, which the cancel and removal tests rely on.
    const Component* find(int16_t c) { return db().components().find(c); }

private:
    FrameSession& s_;
};

TEST(PlacementOffset, ThePickedPinUnderEveryTurnAndMirror) {
    struct Case {
        int16_t px, py, r, m;
        BoardPosition offset;
    };
    // The turn comes before the mirror. For 30,40 with one turn and a mirror, the turn gives
    // -40,30 and negating x gives 40,30; the other order would give -40,-30. Turns count modulo
    // four, so 5 acts like 1.
    const Case cases[] = {
        {100, 0, 0, 0, {100, 0}},   {100, 0, 1, 0, {0, 100}},  {100, 0, 2, 0, {-100, 0}},
        {100, 0, 3, 0, {0, -100}},  {100, 0, 0, 1, {-100, 0}}, {30, 40, 1, 1, {40, 30}},
        {30, 40, 3, 1, {-40, -30}}, {30, 40, 5, 0, {-40, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementOffset(c.px, c.py, c.r, c.m), c.offset)
            << c.px << "," << c.py << " r" << c.r << " m" << c.m;
}

class Placement : public ::testing::Test {
protected:
    Placement() : board(s) {
        s.start();
        const int16_t dip = board.symbol("DIP2", {{0, 0}, {100, 0}});
        u1 = board.component("U1", dip, 2000, 3000);
    }
    int16_t place(const std::string& script, const PlacementStart& start) {
        s.script(script);
        return InteractivePlacement(s.sh(), s.frame().events(), start, 0);
    }
    // Describes U1 held at its second pin, with x and y equal to where it really stands, as
    // cancelling has to return it there. The created flag decides whether cancelling restores the
    // component or deletes it.
    PlacementStart picked(bool created = false) const {
        PlacementStart p;
        p.component = u1;
        p.x = 2000;
        p.y = 3000;
        p.pinX = 100;
        p.pinY = 0;
        p.created = created;
        return p;
    }

    FrameSession s;
    Board board;
    int16_t u1 = 0;
};

TEST_F(Placement, APickPlacesThePickedPinUnderTheCursor) {
    // The origin is the cursor less the turned pin offset: 1000,1000 less 0,100 gives 1000,900.
    // The result 0 means placed, 1 cancelled.
    EXPECT_EQ(place("move 500 500\nkey F9\nmove 700 700\npick 1000 1000\n", picked()), 0);
    const Component* c = board.find(u1);
    EXPECT_EQ(c->place.x, 1000);
    EXPECT_EQ(c->place.y, 900) << "turned once: the pin at 100,0 lies 100 above the origin";
    EXPECT_EQ(c->place.r, 1);
    EXPECT_TRUE(c->shown);
    EXPECT_EQ(s.sh().result().status, 0);
}

TEST_F(Placement, FourTurnsAndTwoMirrorsComeBackToTheStart) {
    // The two mirrors enclose the last turn, so turns made while mirrored must count too. F7 and
    // F4 must leave the orientation alone. The unturned offset 100,0 then puts the origin at
    // 900,1000.
    place("key F9\nkey F9\nkey F9\nkey F8\nkey F9\nkey F8\nkey F7\nkey F4\npick 1000 1000\n", picked());
    const Component* c = board.find(u1);
    EXPECT_EQ(c->place.r, 0);
    EXPECT_EQ(c->place.mi, 0);
    EXPECT_EQ(c->place.x, 900);
    EXPECT_EQ(c->place.y, 1000);
}

TEST_F(Placement, CancellingPutsAMovedComponentBackAsItWas) {
    EXPECT_EQ(place("key F9\nkey F8\nmove 400 400\nkey F10\n", picked()), 1);
    const Component* c = board.find(u1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->place.x, 2000);
    EXPECT_EQ(c->place.y, 3000);
    EXPECT_EQ(c->place.r, 0);
    EXPECT_EQ(c->place.mi, 0);
    EXPECT_TRUE(c->shown);
    EXPECT_EQ(s.sh().result().status, 1);
}

TEST_F(Placement, CancellingRemovesAComponentMadeForThePlacement) {
    // The list is kept under the negated component number. It is made here so that the deletion at
    // the end can fail, which shows that cancelling had already removed it.
    s.k().DbPinNets.Create(-u1, "U1");
    ASSERT_EQ(s.sh().result().status, 0);
    EXPECT_EQ(place("move 400 400\nkey F10\n", picked(true)), 1);
    EXPECT_EQ(board.find(u1), nullptr);
    s.k().DbPinNets.Delete(-u1);
    EXPECT_NE(s.sh().result().status, 0) << "its pin-net list went with it";
}

class FlashCollection : public ::testing::Test {
protected:
    explicit FlashCollection(std::vector<std::string> config = {})
        : s("AWHOLES", std::move(config)), board(s) {
        s.start();
        // Two flashes lie close together and the third far off at 5000,5000. U9 below has a pin
        // between the first two, which must not be offered because its component carries no pad
        // mark.
        pads = board.padComponent("D10_01", {{100, 100, 60, 35, 4}, {150, 120, 40, 32, 0}, {5000, 5000}});
        const int16_t other = board.symbol("SO2", {{120, 110}});
        board.component("U9", other, 0, 0);
    }
    std::vector<PadEntry> scratch() {
        std::vector<PadEntry> out;
        // A missing scratch symbol gives an empty list just as an empty one does, so the test
        // looks for the symbol itself after Discard.
        if (const Symbol* sym = board.db().symbols().find(kBlockScratchSymbol))
            sym->entries.forEach([&](int, auto, const PadEntry& e) { out.push_back(e); });
        return out;
    }

    FrameSession s;
    Board board;
    int16_t pads = 0;
};

TEST_F(FlashCollection, TheFlashesInTheBoxButNotTheReferenceEntry) {
    BoxFlashCollection collection(s.sh(), s.frame().picking());
    std::vector<int16_t> offered;
    const int count = collection.Collect(PickBox{100, 100, 100, 100}, [&](int16_t component, int16_t pin) {
        // Recorded before the answer is given, so pins that are then refused would show up here as
        // well.
        offered.push_back(pin);
        return component == pads;
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(offered, (std::vector<int16_t>{2, 3}));
    const auto entries = scratch();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].x, 100);
    EXPECT_EQ(entries[0].cl, 60);
    EXPECT_EQ(entries[0].hole, 35);
    EXPECT_EQ(entries[0].shape, 4);
    EXPECT_EQ(entries[1].x, 150);
    EXPECT_EQ(entries[1].sm, 50);
    EXPECT_EQ(s.tonesOf(38), 2);

    // What the program refuses is left out; every collection starts afresh.
    EXPECT_EQ(collection.Collect(PickBox{100, 100, 100, 100}, [](int16_t, int16_t pin) { return pin == 3; }),
              1);
    EXPECT_EQ(scratch().size(), 1u);
    collection.Discard();
    EXPECT_EQ(board.db().symbols().find(kBlockScratchSymbol), nullptr);
}

// The capacity covers symbols and entries together: 2 symbols, 4 + 1 entries, the scratch symbol
// and its single entry make 9. Adding a pad to the base fixture means raising it.
class FullScratch : public FlashCollection {
protected:
    // Two symbols, four and one entries, and the scratch symbol with room for one entry.
    FullScratch() : FlashCollection({"CAPACITY SYMBOLS 9"}) {}
};

TEST_F(FullScratch, TheCollectionEndsAtTheFirstEntryRefused) {
    BoxFlashCollection collection(s.sh(), s.frame().picking());
    // An empty function refuses nothing, so the collection is ended by the capacity alone.
    EXPECT_EQ(collection.Collect(PickBox{100, 100, 100, 100}, {}), 1);
    EXPECT_TRUE(collection.full());
    EXPECT_EQ(s.messageLine(), "Local symbol library full");
    EXPECT_EQ(s.tonesOf(800), 1);
}

TEST(LeftoverPadComponents, OnlyPadComponentsWithoutFlashesGo) {
    FrameSession s;
    s.start();
    Board board(s);
    const int16_t empty = board.padComponent("D10_01", {});
    const int16_t kept = board.padComponent("D10_02", {{100, 100}});
    const int16_t noEntries = board.component("D11_01", board.symbol("D11_01", {}), 0, 0, true);
    const int16_t noSymbol = board.component("D12_01", 0, 0, 0, true);
    const int16_t part = board.component("U1", board.symbol("ONEPIN", {{0, 0}}));
    // Saved now, because the component can no longer be asked for its symbol after the removal.
    const int16_t emptySymbol = board.find(empty)->symbol;
    LeftoverPadComponentRemoval(s.sh());
    EXPECT_EQ(board.find(empty), nullptr);
    EXPECT_EQ(board.db().symbols().find(emptySymbol), nullptr) << "removed with its symbol";
    EXPECT_EQ(board.find(noEntries), nullptr);
    EXPECT_EQ(board.find(noSymbol), nullptr);
    EXPECT_NE(board.find(kept), nullptr);
    EXPECT_NE(board.find(part), nullptr) << "an ordinary component of one pin stays";
}

}  // namespace
}  // namespace aw
