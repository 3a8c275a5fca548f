// The component program: its menu files against its rows, the start-up, the symbol recreation with
// its refusals and marks, the lookups of symbols and devices, placing with the exchange, and the
// hand-overs.
#include "recreate/awcomps.h"

#include <gtest/gtest.h>

#include <sstream>

#include "resident/database/device_file.h"
#include "resident/database/symbol_file.h"
#include "resident/menus/menu_files.h"
#include "tests/recreate/awcomps_session.h"
#include "tests/recreate/program_menus.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::CompsSession;
using Rows = std::vector<std::vector<int>>;

// The helper compares the menu files with the program's two row tables. The checks after it pin
// the menu numbers, entry kinds and texts that the scripts and comparisons of the later tests
// depend on, so a renumbered menu shows up here first.
TEST(CompsMenus, HoldEveryMenuAndEntryTheProgramNames) {
    const test::ProgramMenus files = test::CheckedProgramMenus<AwComps::Row, AwComps::RecreationRow>(
        "AWCOMPS", std::span<const AwComps::Row>(AwComps::kRows),
        std::span<const AwComps::RecreationRow>(AwComps::kRecreationRows));
    const auto& m = files.menus.menus;
    auto entry = [&](int menu, int e) { return files.entry(menu, e); };
    auto text = [&](int menu, int e) {
        const MenuEntry* en = entry(menu, e);
        return en ? files.texts.texts.at(en->text) : std::string("<none>");
    };
    ASSERT_FALSE(m.empty());
    for (int menu : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 27, 40, 41, 50, 51, 52, 53, 54, 55, 56, 60, 100})
        EXPECT_EQ(m.count(static_cast<int16_t>(menu)), 1u) << menu;
    // The selection modes are the values of menu 2.
    ASSERT_NE(entry(2, 10), nullptr);
    // These two are ASSERTs because the next lines dereference both entries. A missing one has to
    // end the test here.
    ASSERT_NE(entry(2, 11), nullptr);
    // Entry 10 carries zero and is the one-by-one mode. Entry 11 carries a non-zero value and
    // makes the following ENTRY, CONDUCTOR or PRIMITIVE pick open a box. Scripts below switch with
    // "menu 2 11" and go back with "menu 2 10".
    EXPECT_EQ(entry(2, 10)->value, 0);
    EXPECT_NE(entry(2, 11)->value, 0);
    // The entries that act on later drawing picks stay selected.
    const std::vector<std::pair<int, int>> selectable = {
        {0, 4},  {0, 15}, {1, 9}, {1, 10}, {1, 11}, {6, 6},  {6, 9},  {6, 10}, {6, 12}, {6, 13},
        {6, 14}, {7, 6},  {7, 9}, {7, 10}, {7, 12}, {7, 13}, {7, 14}, {10, 6}, {10, 9}};
    for (const auto& [menu, e] : selectable) {
        ASSERT_NE(entry(menu, e), nullptr) << menu << "," << e;
        EXPECT_EQ(entry(menu, e)->kind, EntryKind::Selectable) << menu << "," << e;
    }
    // These three texts are the idle state of the name and reference fields. Later tests read the
    // same entries to tell a refused or cleared name from an accepted one.
    EXPECT_EQ(text(1, 14), "undef.");
    EXPECT_EQ(text(6, 4), "sr:");
    EXPECT_EQ(text(7, 4), "dr:");
    EXPECT_TRUE(m.at(100).layerMenu);
}

// An empty script runs only the start-up, so these values are the defaults that the other tests
// begin with. The prefix "IC" is why a script that types just 1 gets a component called IC1, and
// the mark on entry 10 of menu 2 is why picks go one by one until a script changes it.
TEST(Comps, StartWithTheirMarksAndThePrefix) {
    CompsSession s;
    s.run("");
    EXPECT_EQ(s.menu(2).current, 10);
    EXPECT_EQ(s.menu(3).current, 8);
    EXPECT_EQ(s.menu(10).current, 9);
    EXPECT_EQ(s.entryText(6, 2), "IC");
    EXPECT_EQ(s.entryText(1, 14), "undef.");
    EXPECT_EQ(s.history().back(), "AWCOMPS");
}

// ---------------------------------------------------------------------------------------------------
// The symbol recreation

constexpr const char* kName = "menu 0 15\nmenu 1 15\ntype DIP4\nkey ENTER\n";
// The pick lands on the flash at 1000,1000, which becomes ENTRY #1 and so the origin of the
// symbol. A name has to be given first, so scripts put kName in front of this; without it the
// start is refused.
constexpr const char* kStartAtFlash = "menu 10 9\npick 1000 1000\n";

// Four flashes form a package 100 wide and 300 high, and the fifth at 3000,3000 lies outside the
// boxes the tests draw. GoogleTest builds a new fixture for each test, so a session that has been
// run is not carried over to the next one.
class Recreation : public ::testing::Test {
protected:
    Recreation() {
        pads =
            s.padComponent("D10_01", {{1000, 1000}, {1100, 1000}, {1000, 1300}, {1100, 1300}, {3000, 3000}});
    }
    CompsSession s;
    int16_t pads = 0;
};

// Each refusal is checked in four ways: its message, exactly one beep, a script that was read to
// its end, and, for some, the state of menu 1. The cases use a session of their own, not the
// fixture's.
TEST_F(Recreation, RefusalsBeforeAndDuringARecreation) {
    struct Case {
        const char* name;
        std::string script;
        const char* message;
        // When true, menu 1 must have no current entry left after the refusal. When false, nothing
        // is checked about it, so false does not mean that the mark stays.
        bool recreationMenuReset;
    };
    // Several scripts wrap one part in std::string because two plain character pointers cannot be
    // added. At least one operand of the first plus has to be a string object.
    const Case cases[] = {
        {"ENTRY before a start", "menu 0 15\nmenu 1 11\n", "Select ENTRY #1 first", false},
        {"CONDUCTOR before a start", "menu 0 15\nmenu 1 10\n", "Select ENTRY #1 first", false},
        {"PRIMITIVE before a start", "menu 0 15\nmenu 1 9\n", "Select ENTRY #1 first", false},
        {"CANCEL before a start", "menu 0 15\nmenu 1 4\n", "No Symbol Recreation in progress", true},
        {"FINISH before a start", "menu 0 15\nmenu 1 5\n", "No Symbol Recreation in progress", true},
        {"a start without a name", "menu 0 15\n" + std::string(kStartAtFlash), "NAME the symbol first", true},
        {"a start on a placed component", kName + std::string("menu 10 9\npick 5000 5000\n"),
         "Not a GERBER artwork pad", false},
        {"leaving while on", kName + std::string(kStartAtFlash) + "menu 1 1\n",
         "FINISH or CANCEL current symbol recreation", false},
        {"NAME while on", kName + std::string(kStartAtFlash) + "menu 1 15\n",
         "FINISH or CANCEL current symbol recreation", false},
        {"a second start", kName + std::string(kStartAtFlash) + "menu 10 6\n",
         "FINISH or CANCEL current symbol recreation", false},
        {"the library while on", kName + std::string(kStartAtFlash) + "menu 1 2\n",
         "FINISH or CANCEL current symbol recreation", false},
        {"the starting flash as ENTRY", kName + std::string(kStartAtFlash) + "menu 1 11\npick 1000 1000\n",
         "Already selected as ENTRY # 1", false},
    };
    // The board holds one flash at 1000,1000 for the starts and the component R1 at 5000,5000,
    // which the case of a start on a placed component picks. A new board per case keeps the beep
    // count at one.
    for (const Case& c : cases) {
        CompsSession t;
        t.padComponent("D10_01", {{1000, 1000}});
        t.component("R1", t.symbol("R", {{0, 0}}), 5000, 5000);
        t.run(c.script);
        EXPECT_EQ(t.messageLine(), c.message) << c.name;
        EXPECT_EQ(t.beeps(), 1) << c.name;
        EXPECT_TRUE(t.machine().scriptUsedUp()) << c.name;
        if (c.recreationMenuReset) EXPECT_EQ(t.menu(1).current, 0) << c.name;
    }
}

// "menu 1 5" is FINISH and "menu 4 2" confirms the question it asks. The picked flash at 1000,1000
// becomes the entry at 0,0, and the three texts are present although the script adds none.
TEST_F(Recreation, AStartMakesEntryOneAndTheThreeSpecialTexts) {
    s.run(std::string(kName) + kStartAtFlash + "menu 1 5\nmenu 4 2\n");
    const Symbol* dip = s.symbolNamed("DIP4");
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(s.entries(dip), (Rows{{0, 0, 60, 30, 0}}));
    EXPECT_EQ(
        s.elements(dip),
        (Rows{{22, 200, 200, 8, 0, 0, 8, 1}, {22, 400, 400, 8, 0, 0, 8, 2}, {22, 0, 0, 10, 0, 0, 8, 3}}));
    std::vector<std::string> texts;
    dip->elements.forEach([&](int, auto, const Element& e) { texts.push_back(e.text); });
    // The hex escape ends at the letter u because u is not a hex digit. A text beginning with a to
    // f straight after \x0b would be read as part of the number and change the byte.
    EXPECT_EQ(texts, (std::vector<std::string>{"COMPNAME", "COMPDESC", "\x0buser ref."}));
    EXPECT_EQ(s.entryText(1, 14), "undef.") << "FINISH leaves no name";
    EXPECT_EQ(s.flashCount(), 5) << "the artwork stays until a component is placed";
}

// Entry places are board places minus ENTRY #1: 1100,1000 gives 100,0 and 1100,1300 gives 100,300.
// A pick away from the flashes, here 5000,5000, confirms what was selected. The flash cancelled
// with F10 stays available, and the box picks it up later together with 1000,1300.
TEST_F(Recreation, EntriesOneByOneAndInABoxStandRelativeToEntryOne) {
    s.run(std::string(kName) + kStartAtFlash +
          // One flash, confirmed; one cancelled with F10.
          "menu 1 11\npick 1100 1000\npick 5000 5000\npick 1100 1300\nkey F10\n"
          // A box over all four: only the two the symbol lacks are taken.
          "menu 2 11\nmenu 1 11\npick 900 900\npick 1200 1400\npick 5000 5000\n"
          "menu 1 5\nmenu 4 2\n");
    const Symbol* dip = s.symbolNamed("DIP4");
    ASSERT_NE(dip, nullptr);
    // The rows stand in the order of taking: the start, the single pick, then the two from the
    // box. The flash cancelled first therefore comes last and appears once.
    EXPECT_EQ(s.entries(dip),
              (Rows{{0, 0, 60, 30, 0}, {100, 0, 60, 30, 0}, {0, 300, 60, 30, 0}, {100, 300, 60, 30, 0}}));
    EXPECT_TRUE(s.machine().scriptUsedUp());
}

// Finding nothing differs from a refusal: no beep, no message and no wait for a confirming pick.
// In the first case the box spans 950 to 1150 and covers both flashes, but the symbol already has
// both, so nothing is left to take.
TEST_F(Recreation, NothingToTakeEndsQuietly) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"a box over entries only",
         "menu 1 11\npick 1100 1000\npick 5000 5000\nmenu 2 11\nmenu 1 11\npick 950 950\npick 1150 1050\n"},
        {"an ENTRY pick on empty board", "menu 1 11\npick 8000 8000\n"},
        {"a CONDUCTOR pick on empty board", "menu 1 10\npick 8000 8000\n"},
        {"a PRIMITIVE pick on empty board", "menu 1 9\npick 8000 8000\n"},
        {"an empty CONDUCTOR box", "menu 2 11\nmenu 1 10\npick 7000 7000\npick 8000 8000\n"},
        {"an empty PRIMITIVE box", "menu 2 11\nmenu 1 9\npick 7000 7000\npick 8000 8000\n"},
    };
    for (const Case& c : cases) {
        CompsSession t;
        t.padComponent("D10_01", {{1000, 1000}, {1100, 1000}});
        t.run(std::string(kName) + kStartAtFlash + c.script);
        EXPECT_EQ(t.messageLine(), "") << c.name << ": no wait, no message";
        EXPECT_EQ(t.beeps(), 0) << c.name;
    }
}

// The extra component puts a second flash exactly on 1100,1300. The box then covers five flashes
// on four spots, and the symbol must end with four entries, so duplicates are judged by place and
// not by the component they come from.
TEST_F(Recreation, TwoFlashesOnOneSpotAreOneEntry) {
    s.padComponent("D11_01", {{1100, 1300}});
    s.run(std::string(kName) + kStartAtFlash +
          "menu 2 11\nmenu 1 11\npick 900 900\npick 1200 1400\npick 5000 5000\n"
          "menu 1 5\nmenu 4 2\n");
    EXPECT_EQ(s.entries(s.symbolNamed("DIP4")).size(), 4u);
}

// The name already exists, so each naming is followed by "menu 4 2" to accept it. The first round
// ends with two entries and the second with only ENTRY #1, which shows that a new start empties
// the symbol instead of adding to it. The handle has to stay the same because components refer to
// their symbol by handle.
TEST_F(Recreation, StartingTwiceRecreatesTheSymbolUnderItsOldHandle) {
    const int16_t old = s.symbol("DIP4", {{0, 0}, {100, 0}});
    s.run(std::string(kName) + "menu 4 2\n" + kStartAtFlash +
          "menu 1 11\npick 1100 1000\npick 5000 5000\nmenu 1 5\nmenu 4 2\n" +
          "menu 1 15\ntype DIP4\nkey ENTER\nmenu 4 2\n" + kStartAtFlash + "menu 1 5\nmenu 4 2\n");
    EXPECT_EQ(s.db().symbols().findByName("DIP4"), old);
    EXPECT_EQ(s.entries(s.symbolNamed("DIP4")), (Rows{{0, 0, 60, 30, 0}}));
}

// CANCEL asks first: "menu 4 1" declines and "menu 4 2" accepts. Declined, both the symbol and its
// name stay. Accepted, the symbol is deleted and the name field goes back to "undef.".
TEST_F(Recreation, CancelDeletesTheSymbolAndRefusalsKeepIt) {
    s.run(std::string(kName) + kStartAtFlash + "menu 1 4\nmenu 4 1\n");
    EXPECT_NE(s.symbolNamed("DIP4"), nullptr) << "CANCEL refused";
    EXPECT_EQ(s.entryText(1, 14), "DIP4");
    CompsSession t;
    t.padComponent("D10_01", {{1000, 1000}});
    t.run(std::string(kName) + kStartAtFlash + "menu 1 4\nmenu 4 2\n");
    EXPECT_EQ(t.symbolNamed("DIP4"), nullptr);
    EXPECT_EQ(t.entryText(1, 14), "undef.");
}

// A refusal gives one beep and leaves the field at "undef.". A name that is only too long is no
// refusal: LONGNAME1 is cut to its first eight characters without a beep. D10_01 has a harmless
// form but is already the name of the artwork on the board.
TEST_F(Recreation, NameRefusesWhatWouldOverwriteTheArtworkOrLeaveItsDirectory) {
    struct Case {
        const char* typed;
        const char* field;
        int beeps;
    };
    const Case cases[] = {
        {"DIP14", "DIP14", 0},        {"DIP14/2", "undef.", 1}, {"A.B", "undef.", 1},
        {"@DES", "undef.", 1},        {"D10_01", "undef.", 1},  {"..\\X", "undef.", 1},
        {"LONGNAME1", "LONGNAME", 0},
    };
    for (const Case& c : cases) {
        CompsSession t;
        t.padComponent("D10_01", {{1000, 1000}});
        t.run(std::string("menu 0 15\nmenu 1 15\ntype ") + c.typed + "\nkey ENTER\n");
        EXPECT_EQ(t.entryText(1, 14), c.field) << c.typed;
        EXPECT_EQ(t.beeps(), c.beeps) << c.typed;
    }
    // An existing symbol's name asks first; refused, the field stays.
    CompsSession t;
    // The symbol needs no entries for this: its name alone brings up the question, which "menu 4
    // 1" declines.
    t.symbol("DIP8", {});
    t.run("menu 0 15\nmenu 1 15\ntype DIP8\nkey ENTER\nmenu 4 1\n");
    EXPECT_EQ(t.entryText(1, 14), "undef.");
}

// Of the 9 units 6 are taken, which leaves 3, while a start needs 5: the symbol, ENTRY #1 and
// three texts. It fails at the second text, and the half-made symbol must be removed instead of
// being left without its texts.
TEST(RecreationFull, AStartThatCannotAddItsTextsLeavesNoSymbol) {
    // The pad component's symbol (5 units) and the artwork symbol (1): room for the new symbol, its
    // ENTRY #1 and one text only.
    CompsSession s({"CAPACITY SYMBOLS 9"});
    s.padComponent("D10_01", {{1000, 1000}, {1100, 1000}, {1200, 1000}, {1300, 1000}});
    s.run(std::string(kName) + kStartAtFlash);
    EXPECT_EQ(s.messageLine(), "Local symbol library full");
    EXPECT_EQ(s.symbolNamed("DIP4"), nullptr);
    EXPECT_EQ(s.entryText(1, 14), "DIP4") << "the name stays for another start";
}

// The box covers all three flashes, of which the first is already ENTRY #1. The one at 100,0 still
// fits and the one at 200,0 does not. Unlike a failed start, this keeps the symbol with the
// entries that were added before the library filled up.
TEST(RecreationFull, ABoxThatFillsTheLibraryKeepsWhatWasAdded) {
    // Room for the symbol, its four first records, the box's two flashes in the scratch symbol and
    // one more entry.
    CompsSession s({"CAPACITY SYMBOLS 15"});
    s.padComponent("D10_01", {{1000, 1000}, {1100, 1000}, {1200, 1000}});
    s.run(std::string(kName) + kStartAtFlash +
          "menu 2 11\nmenu 1 11\npick 900 900\npick 1400 1100\npick 5000 5000\n");
    EXPECT_EQ(s.messageLine(), "Local symbol library full");
    const Symbol* dip = s.symbolNamed("DIP4");
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(s.entries(dip), (Rows{{0, 0, 60, 30, 0}, {100, 0, 60, 30, 0}}));
}

// Each kind goes through the same steps: cancel with F10, take the same piece again, then draw a
// box over everything. If F10 left the piece marked as taken, the second pick would find nothing;
// if taking left no mark, the box would add the piece twice.
TEST_F(Recreation, ConductorsAndPrimitivesAreTakenOnceAndF10LeavesNoMark) {
    s.trace({{1000, 1000}, {1000, 1100}, {1100, 1100}, {1100, 1200}});
    s.artworkLine(900, 900, 1300, 900);
    s.artworkLine(900, 1500, 1300, 1500);
    s.run(std::string(kName) + kStartAtFlash +
          // The first segment, cancelled, then taken; picked again: refused.
          "menu 1 10\npick 1000 1050\nkey F10\npick 1000 1050\npick 5000 5000\npick 1000 1050\n"
          // A box over the whole trace takes the two segments left, both of them.
          "menu 2 11\nmenu 1 10\npick 950 950\npick 1150 1250\npick 5000 5000\n"
          // One artwork line cancelled, then taken; a box takes only the other.
          "menu 2 10\nmenu 1 9\npick 1100 900\nkey F10\npick 1100 900\npick 5000 5000\n"
          "menu 2 11\nmenu 1 9\npick 800 800\npick 1400 1600\npick 5000 5000\n"
          "menu 1 5\nmenu 4 2\n");
    Rows lines;
    // Only rows of type 3, the lines, are compared. The three texts every start adds have type 22
    // and would otherwise stand in front.
    for (const auto& e : s.elements(s.symbolNamed("DIP4")))
        if (e[0] == 3) lines.push_back({e[1], e[2], e[3], e[4], e[5]});
    // Places are again relative to 1000,1000, so the artwork line from 900,900 to 1300,900 becomes
    // -100,-100 to 300,-100. The order is that of taking: the single segment, the two from the
    // box, then the two artwork lines.
    EXPECT_EQ(lines, (Rows{{0, 0, 0, 100, 2},
                           {0, 100, 100, 100, 2},
                           {100, 100, 100, 200, 2},
                           {-100, -100, 300, -100, 0},
                           {-100, 500, 300, 500, 0}}));
    EXPECT_TRUE(s.machine().scriptUsedUp());
}

}  // namespace
}  // namespace aw

namespace aw {

using namespace aw::resident;
namespace {

using test::CompsSession;
using Points = std::vector<std::pair<int, int>>;

// ---------------------------------------------------------------------------------------------------
// Placing

constexpr const char* kSymbolRef = "menu 6 5\ntype R2\nkey ENTER\n";
// This sets the prefix to U, picks a place and types 1, which gives the name U1. It ends while the
// component still follows the cursor, so a script must go on with a pick that puts it down or with
// F10. A symbol reference has to be set before it.
constexpr const char* kPlaceU1 =
    "menu 6 3\ntype U\nkey ENTER\nmenu 6 14\npick 2000 2000\ntype 1\nkey ENTER\n";

// Two copies of a two-pin package in the artwork, the library symbol R2 and a placed component C9.
std::unique_ptr<CompsSession> placingBoard(std::vector<std::string> config = {}) {
    auto s = std::make_unique<CompsSession>(std::move(config));
    s->padComponent("D10_01", {{2000, 2000}, {2100, 2000}, {3000, 2000}, {3100, 2000}});
    s->symbol("R2", {{0, 0}, {100, 0}});
    s->component("C9", s->symbol("C", {{0, 0}, {100, 0}}), 5000, 5000);
    return s;
}
// Handle 0 means that no component has this name, so it is turned into a null pointer before the
// lookup by handle.
const Component* named(CompsSession& s, const std::string& name) {
    const int16_t c = s.db().components().findByName(name);
    return c == 0 ? nullptr : s.db().components().find(c);
}
// The place comes as a list of one point, or an empty list when the component is absent. One
// comparison can then check both whether the component exists and where it stands.
Points at(CompsSession& s, const std::string& name) {
    const Component* c = named(s, name);
    return c ? Points{{c->place.x, c->place.y}} : Points{};
}
// Collects the flashes still left in the artwork. Artwork components are known by the string
// "@GRB" under key 1, and the return in the lambda skips just the one component. Entry 1 of their
// symbol is left out. The coordinates are taken as stored, without adding the component's place.
Points flashes(CompsSession& s) {
    Points out;
    s.db().components().forEach([&](int16_t, const Component& c) {
        auto mark = c.strings.find(1);
        if (mark == c.strings.end() || mark->second != "@GRB") return;
        s.db().symbols().find(c.symbol)->entries.forEach([&](int n, auto, const PadEntry& e) {
            if (n > 1) out.push_back({e.x, e.y});
        });
    });
    return out;
}

// Placing takes two picks: the first puts the component down and compares its pads with the
// artwork, the second confirms the exchange, which removes the flashes under its pads. The prompt
// tells how many pads matched. Each case checks the component, the remaining flashes and the last
// prompt together.
TEST(Placing, PlacedMovedAndCancelled) {
    struct Case {
        const char* name;
        std::string script;
        Points u1;  // where U1 stands, empty when it is not there
        Points flashes;
        const char* prompt;
    };
    const Points all{{2000, 2000}, {2100, 2000}, {3000, 2000}, {3100, 2000}};
    const Points second{{3000, 2000}, {3100, 2000}};
    // R2 has pads at 0 and 100, so at 2000,2000 it covers 2000 and 2100, and the flashes at 3000
    // and 3100 remain. The cases for moving and deleting begin from this state.
    const std::string placed = std::string(kSymbolRef) + kPlaceU1 + "pick 2000 2000\npick 2000 2000\n";
    // Half on the artwork, U1 at 2100 has pads at 2100 and 2200, so only the flash at 2100 goes. A
    // move keeps the grabbed offset: picked at 2100 and dropped at 3100, the component lands at
    // 3000. Where a move brings no exchange, the expected prompt is still the one from the first
    // placing.
    const Case cases[] = {
        {"placed and exchanged", placed, {{2000, 2000}}, second, "ALL pads cover ARTWORK pads"},
        // A zoom or a layer pick while it follows the cursor or while the exchange waits does nothing.
        {"a zoom during the drag and the wait",
         std::string(kSymbolRef) + kPlaceU1 + "menu 50 17\npick 2000 2000\nmenu 100 3\npick 2000 2000\n",
         {{2000, 2000}},
         second,
         "ALL pads cover ARTWORK pads"},
        {"F10 during the drag", std::string(kSymbolRef) + kPlaceU1 + "key F10\n", {}, all, ""},
        {"F10 at the exchange",
         std::string(kSymbolRef) + kPlaceU1 + "pick 2000 2000\nkey F10\n",
         {},
         all,
         "ALL pads cover ARTWORK pads"},
        {"placed where nothing is",
         std::string(kSymbolRef) + kPlaceU1 + "pick 7000 7000\npick 7000 7000\n",
         {{7000, 7000}},
         all,
         "NO pads cover ARTWORK pads"},
        {"half on the artwork",
         std::string(kSymbolRef) + kPlaceU1 + "pick 2100 2000\npick 2100 2000\n",
         {{2100, 2000}},
         {{2000, 2000}, {3000, 2000}, {3100, 2000}},
         "NOT ALL pads cover ARTWORK pads"},
        // Moved onto the second copy and exchanged there.
        {"moved",
         placed + "menu 6 13\npick 2000 2000\npick 3000 2000\npick 3000 2000\n",
         {{3000, 2000}},
         {},
         "ALL pads cover ARTWORK pads"},
        // F10 at the exchange goes back to the drag; F10 there puts it back exactly.
        {"a move cancelled",
         placed + "menu 6 13\npick 2100 2000\npick 3100 2000\nkey F10\nkey F10\n",
         {{2000, 2000}},
         second,
         "ALL pads cover ARTWORK pads"},
        // Onto another component's pins only: a beep, and the drag starts again.
        {"moved onto another component",
         placed + "menu 6 13\npick 2000 2000\npick 5000 5000\nkey F10\n",
         {{2000, 2000}},
         second,
         "ALL pads cover ARTWORK pads"},
        // Where some pins cover nothing: it stays there without an exchange.
        {"moved where nothing is",
         placed + "menu 6 13\npick 2000 2000\npick 8000 8000\n",
         {{8000, 8000}},
         second,
         "ALL pads cover ARTWORK pads"},
        {"deleted",
         placed + "menu 6 12\npick 2000 2000\npick 9000 9000\n",
         {},
         second,
         "ALL pads cover ARTWORK pads"},
        // A zoom during the deletion's wait deletes nothing; F10 then still reaches the wait.
        {"a zoom at the deletion",
         placed + "menu 6 12\npick 2000 2000\nmenu 50 17\nkey F10\n",
         {{2000, 2000}},
         second,
         "ALL pads cover ARTWORK pads"},
        {"deletion cancelled",
         placed + "menu 6 12\npick 2000 2000\nkey F10\n",
         {{2000, 2000}},
         second,
         "ALL pads cover ARTWORK pads"},
    };
    for (const Case& c : cases) {
        auto s = placingBoard();
        s->run(c.script);
        EXPECT_EQ(at(*s, "U1"), c.u1) << c.name;
        EXPECT_EQ(flashes(*s), c.flashes) << c.name;
        EXPECT_EQ(s->promptField(), c.prompt) << c.name;
        EXPECT_TRUE(s->machine().scriptUsedUp()) << c.name;
    }
}

// The symbol or device is looked up when a component is placed, not when its reference is typed,
// so the messages about missing files come after the placing steps. The names are completed to
// paths with a directory and an extension, as NOPE becomes C:\CADLIB\NOPE.LAY.
TEST(Lookups, SymbolsAndDevicesFromTheDatabaseOrTheirLibraryFiles) {
    struct Case {
        const char* name;
        std::string script;
        const char* message;
        bool placed;
    };
    const std::string place = "menu 6 14\npick 2000 2000\ntype 1\nkey ENTER\n";
    const std::string placeByDevice = "menu 7 14\npick 2000 2000\ntype 1\nkey ENTER\n";
    const Case cases[] = {
        {"no symbol reference", place, "Symbol reference undefined", false},
        {"no device reference", placeByDevice, "Device reference undefined", false},
        {"a symbol file", "menu 6 5\ntype SO2\nkey ENTER\n" + place + "pick 2000 2000\npick 2000 2000\n", "",
         true},
        {"a symbol file of another format", "menu 6 5\ntype BAD\nkey ENTER\n" + place,
         "BAD - incorrect file format", false},
        {"no symbol file", "menu 6 5\ntype NOPE\nkey ENTER\n" + place, "C:\\CADLIB\\NOPE.LAY not found",
         false},
        {"a device file",
         "menu 7 5\ntype DV2\nkey ENTER\n" + placeByDevice + "pick 2000 2000\npick 2000 2000\n", "", true},
        {"no device file", "menu 7 5\ntype NODEV\nkey ENTER\n" + placeByDevice,
         "C:\\CADDEV\\NODEV.DEV not found", false},
        {"a name in use", "menu 6 5\ntype R2\nkey ENTER\nmenu 6 14\npick 2000 2000\ntype 9\nkey ENTER\n",
         "IC9 already exists", false},
    };
    for (const Case& c : cases) {
        auto s = placingBoard();
        // With the prefix IC, typing 9 gives IC9, which this component already uses. The other
        // cases type 1 and get IC1, so the check on IC1 tells whether the placing went through.
        s->component("IC9", s->symbol("X", {}), 9000, 9000);
        // SO2 as a symbol file; BAD a file of another kind; DV2 a device of two pins on SO2.
        {
            Symbol so2;
            // The name stored in the file differs from the file name SO2, so these cases run with
            // the two in disagreement.
            so2.name = "OTHER";
            so2.entries.append(PadEntry{.x = 0, .y = 0, .cl = 50});
            so2.entries.append(PadEntry{.x = 100, .y = 0, .cl = 50});
            std::ostringstream out;
            ASSERT_TRUE(writeSymbolFile(so2, SymbolFileKind::Symbol, out).ok());
            test::writeFile(s->machine().hostFile("C:\\CADLIB\\SO2.LAY"), out.str());
            test::writeFile(s->machine().hostFile("C:\\CADLIB\\BAD.LAY"), "MARK76\r\n");
            std::ostringstream dev;
            ASSERT_TRUE(writeDeviceFile(DeviceDescription{"DV2", 0, 2, {"SO2"}}, dev).ok());
            test::writeFile(s->machine().hostFile("C:\\CADDEV\\DV2.DEV"), dev.str());
        }
        s->run(c.script);
        EXPECT_EQ(s->messageLine(), c.message) << c.name;
        EXPECT_EQ(named(*s, "IC1") != nullptr, c.placed) << c.name;
        EXPECT_TRUE(s->machine().scriptUsedUp()) << c.name;
    }
    // The loaded symbol takes the name it was asked by; the device's component gets a pin-net list.
    auto s = placingBoard();
    Symbol so2;
    so2.entries.append(PadEntry{.x = 0, .y = 0, .cl = 50});
    so2.entries.append(PadEntry{.x = 100, .y = 0, .cl = 50});
    std::ostringstream out;
    ASSERT_TRUE(writeSymbolFile(so2, SymbolFileKind::Symbol, out).ok());
    test::writeFile(s->machine().hostFile("C:\\CADLIB\\SO2.LAY"), out.str());
    std::ostringstream dev;
    ASSERT_TRUE(writeDeviceFile(DeviceDescription{"DV2", 0, 2, {"SO2"}}, dev).ok());
    test::writeFile(s->machine().hostFile("C:\\CADDEV\\DV2.DEV"), dev.str());
    // The second placing types no device because the reference stays set after the first. IC1 is
    // confirmed and exchanged; IC2 is put on the second copy and then cancelled with F10 at the
    // exchange.
    s->run("menu 7 5\ntype DV2\nkey ENTER\n" + placeByDevice + "pick 2000 2000\npick 2000 2000\n" +
           "menu 7 14\npick 3000 2000\ntype 2\nkey ENTER\npick 3000 2000\nkey F10\n");
    ASSERT_NE(s->symbolNamed("SO2"), nullptr);
    const Component* ic1 = named(*s, "IC1");
    ASSERT_NE(ic1, nullptr);
    EXPECT_EQ(ic1->symbol, s->db().symbols().findByName("SO2"));
    // A component's pin-net list is stored under the negative of the component's handle. Negating
    // an int16_t gives an int, hence the cast back.
    const PinNetList* nets =
        s->db().pinNets().find(static_cast<int16_t>(-s->db().components().findByName("IC1")));
    ASSERT_NE(nets, nullptr);
    EXPECT_EQ(nets->name, "IC1");
    EXPECT_EQ(nets->pinCount, 2);
    EXPECT_EQ(named(*s, "IC2"), nullptr) << "F10 at the exchange";
    int lists = 0;
    s->db().pinNets().forEach([&](int16_t, const PinNetList&) { ++lists; });
    EXPECT_EQ(lists, 1) << "the cancelled component's pin-net list is gone with it";
    // The first copy was exchanged for IC1. The second is complete because the exchange for IC2
    // was not confirmed.
    EXPECT_EQ(flashes(*s), (Points{{3000, 2000}, {3100, 2000}}));
}

// Symbol references are typed in menu 6 and device references in menu 7, and both show up in entry
// 4 of their menu. A refused name beeps once and leaves the label "sr:" or "dr:" there.
TEST(References, TakeOnlyFileNamesOfSymbolsThatAreNoArtwork) {
    struct Case {
        const char* menu;
        const char* typed;
        const char* field;
        int beeps;
    };
    const Case cases[] = {
        {"6", "SO8", "SO8", 0},  {"6", "SO8.LAY", "sr:", 1}, {"6", "..\\SO8", "sr:", 1},
        {"6", "@DES", "sr:", 1}, {"6", "D10_01", "sr:", 1},  {"7", "DV2", "dr:", 1 - 1},
        {"7", "A:B", "dr:", 1},
    };
    for (const Case& c : cases) {
        auto s = placingBoard();
        s->run(std::string("menu ") + c.menu + " 5\ntype " + c.typed + "\nkey ENTER\n");
        // Turns the menu digit into its number, as '6' - '0' gives 6. This works for menus of one
        // digit only.
        const int16_t menu = static_cast<int16_t>(c.menu[0] - '0');
        // The row for DV2 holds "dr:" as its field, but the name is accepted, so the expected text
        // is replaced by the typed name. Every other row is compared with its field as written.
        const std::string expected = c.beeps == 0 && std::string(c.typed) == "DV2" ? "DV2" : c.field;
        EXPECT_EQ(s->entryText(menu, 4), expected) << c.typed;
        EXPECT_EQ(s->beeps(), c.beeps) << c.typed;
    }
    // The prefix: 4 characters at most, written also when empty; an empty prefix asks for the name.
    auto s = placingBoard();
    // ENTER without typing empties the prefix. The prompt then asks for the whole component name,
    // so R7 is typed instead of a number alone.
    s->run(
        "menu 6 5\ntype R2\nkey ENTER\nmenu 6 3\ntype ABCDEF\nkey ENTER\nmenu 6 3\nkey ENTER\n"
        "menu 6 14\npick 2000 2000\nexpect Component Name - \ntype R7\nkey ENTER\npick 2000 2000\nkey F10\n");
    EXPECT_EQ(s->entryText(6, 2), "");
}

// Size starts at 1 and stays within 1 to 7: F8 at 1 changes nothing, and eight times F7 stops at 7
// instead of reaching 9. Rotation wraps after four steps, so five times F9 leaves 1.
TEST(NameTexts, TurnAndSizeWithinTheirClasses) {
    struct Case {
        const char* keys;
        int16_t size, rotation;
    };
    const Case cases[] = {{"key F8\n", 1, 0},
                          {"key F7\nkey F7\n", 3, 0},
                          {"key F9\nkey F9\nkey F9\nkey F9\nkey F9\n", 1, 1},
                          {"key F7\nkey F7\nkey F7\nkey F7\nkey F7\nkey F7\nkey F7\nkey F7\n", 7, 0}};
    for (const Case& c : cases) {
        auto s = placingBoard();
        s->run(std::string(kSymbolRef) + kPlaceU1 +
               "pick 2000 2000\npick 2000 2000\nmenu 6 10\npick 2050 2000\n" + c.keys + "pick 2500 2500\n");
        const Component* u1 = named(*s, "U1");
        ASSERT_NE(u1, nullptr);
        EXPECT_EQ(u1->textSize, c.size) << c.keys;
        EXPECT_EQ(u1->textRotation, c.rotation) << c.keys;
        // The text place is relative to the component: the last pick at 2500,2500 minus U1 at
        // 2000,2000 gives 500,500. The pick at 2050,2000 only selects the text and does not count
        // as an offset.
        EXPECT_EQ(std::pair(u1->textX, u1->textY), std::pair(int16_t{500}, int16_t{500})) << c.keys;
    }
    // F10 puts the text back.
    auto s = placingBoard();
    s->run(std::string(kSymbolRef) + kPlaceU1 +
           "pick 2000 2000\npick 2000 2000\nmenu 6 10\npick 2050 2000\nkey F7\nkey F10\n");
    const Component* u1 = named(*s, "U1");
    ASSERT_NE(u1, nullptr);
    // F7 had already raised the size to 2, so F10 has to restore the size as well as the place.
    EXPECT_EQ(u1->textSize, 1);
    EXPECT_EQ(std::pair(u1->textX, u1->textY), std::pair(int16_t{0}, int16_t{0}));
}

// The flag is the bit with value 4. One menu choice serves several picks: the first sets the bit,
// the second clears it, and the third, on the artwork, changes nothing on C9 and gives the
// message.
TEST(FlagToggle, SwitchesFlagFourOfTheComponent) {
    auto s = placingBoard();
    s->run("menu 6 9\npick 5000 5000\n");
    EXPECT_EQ(named(*s, "C9")->flags & 4, 4);
    auto t = placingBoard();
    t->run("menu 6 9\npick 5000 5000\npick 5000 5000\npick 2000 2000\n");
    EXPECT_EQ(named(*t, "C9")->flags & 4, 0);
    EXPECT_EQ(t->messageLine(), "GERBER artwork pad");
}

// ---------------------------------------------------------------------------------------------------
// Hand-overs

TEST(CompsHandOvers, TheNextStepsTheLibraryAndTheCaller) {
    struct Case {
        const char* script;
        const char* program;
        // When true, the called program comes back, so the history ends with its name followed by
        // AWCOMPS. When false, the called program is the last one in it.
        bool returnAddress;
    } const cases[] = {{"menu 60 3\nmenu 0 1\n", "AWSWEEP", true}, {"menu 60 9\n", "AWTRACKS", false}};
    for (const Case& c : cases) {
        CompsSession s;
        s.run(c.script);
        // A program that took the return address goes back by it.
        const std::vector<std::string>& h = s.history();
        // Without this the index h.size() - 2 would wrap around for a shorter history, because the
        // size is unsigned.
        ASSERT_GE(h.size(), 2u);
        EXPECT_EQ(c.returnAddress ? h[h.size() - 2] : h.back(), c.program);
        if (c.returnAddress) EXPECT_EQ(h.back(), "AWCOMPS") << c.program;
    }
    {
        CompsSession s;
        s.run("menu 60 12\n");
        EXPECT_EQ(s.history().back(), "AWHOLES");
    }
    // The library program with the symbol to edit, the one named, else the first: its browser opens
    // on it.
    struct Library {
        std::string script;
        int16_t handle;
    };
    // Without a named symbol the library gets handle 1, that of A, which was made first. With B
    // named, and the question about the existing name accepted, it gets handle 2. The parameters
    // are read after the hand-over, so they are the values left for the called program.
    for (const Library& l :
         {Library{"menu 0 15\nmenu 1 2\nexpect Symbol ( 1 of 2):  A\n", 1},
          Library{
              "menu 0 15\nmenu 1 15\ntype B\nkey ENTER\nmenu 4 2\nmenu 1 2\nexpect Symbol ( 2 of 2):  B\n",
              2}}) {
        CompsSession s;
        s.symbol("A", {});
        s.symbol("B", {});
        s.run(l.script);
        EXPECT_EQ(s.history().back(), "AWSYMLIB");
        EXPECT_EQ(s.machine()->kernel().params().word(param_word::kEditSymbol), l.handle) << l.script;
        EXPECT_EQ(s.machine()->kernel().params().byte(param_byte::kLibraryCallFlag), 1);
        EXPECT_EQ(s.machine()->kernel().params().byte(param_byte::kLibraryCallFlag51), 0);
        EXPECT_NE(s.machine()->kernel().items().find(kernel_item::kLayerVisibilityItem), nullptr);
    }
    CompsSession s;
    s.run("menu 0 1\nexpect M A I N    M E N U\n");
    EXPECT_EQ(s.history().back(), "AWMENU");
}

// The line is taken from the first copy and becomes 0,0 to 200,0 in the symbol. Placed at
// 3000,1000 it lies exactly on the second copy's trace, and the exchange removes that trace along
// with the two flashes. The recreation has to be finished before "menu 1 1", which is refused
// while one is on.
TEST(LayerOne, AConductorTakenFromATraceOnLayerOneTakesItsCopyOutOfTheTraces) {
    // Two copies of a package of two pads joined by a trace loaded on layer 1.
    CompsSession s;
    s.padComponent("D10_01", {{1000, 1000}, {1200, 1000}, {3000, 1000}, {3200, 1000}});
    s.trace({{1000, 1000}, {1200, 1000}}, 1);
    s.trace({{3000, 1000}, {3200, 1000}}, 1);
    s.run(std::string("menu 0 15\nmenu 1 15\ntype PAIR\nkey ENTER\nmenu 10 9\npick 1000 1000\n") +
          "menu 1 11\npick 1200 1000\npick 5000 5000\nmenu 1 10\npick 1100 1000\npick 5000 5000\n"
          "menu 1 5\nmenu 4 2\nmenu 1 1\nmenu 6 5\ntype PAIR\nkey ENTER\n"
          "menu 6 14\npick 3000 1000\ntype 1\nkey ENTER\npick 3000 1000\npick 3000 1000\n");
    Rows lines;
    for (const auto& e : s.elements(s.symbolNamed("PAIR")))
        if (e[0] == 3) lines.push_back({e[1], e[2], e[3], e[4], e[5]});
    EXPECT_EQ(lines, (Rows{{0, 0, 200, 0, 1}}));
    std::vector<int> traces;
    s.db().traces().forEach([&](int16_t t, const Trace&) { traces.push_back(t); });
    // Two traces were loaded. The one left belongs to the first copy, which recreation reads
    // without removing, and its two flashes remain as well.
    EXPECT_EQ(traces.size(), 1u) << "the copy under the component's conductor line is gone";
    EXPECT_EQ(flashes(s), (Points{{1000, 1000}, {1200, 1000}}));
}

}  // namespace
}  // namespace aw
