// The via program: its menu files against its rows, the start-up, the default via parameters form,
// the four add modes, moving and deleting vias, and the hand-overs.
#include "recreate/awholes.h"

#include <gtest/gtest.h>

#include <set>

#include "recreate/placement_helpers.h"
#include "resident/menus/menu_files.h"
#include "tests/recreate/awholes_session.h"
#include "tests/recreate/program_menus.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::ViaSession;
using Point = std::pair<int, int>;
using Points = std::vector<Point>;

// The number lookups matter beyond this test, because the scripts further down address the program
// only by menu and entry number, so a renumbered menu file would break them too.
TEST(ViaMenus, HoldEveryMenuAndEntryTheProgramNames) {
    const test::ProgramMenus files =
        test::CheckedProgramMenus<AwHoles::Row>("AWHOLES", std::span<const AwHoles::Row>(AwHoles::kRows));
    const auto& m = files.menus.menus;
    auto entry = [&](int menu, int e) { return files.entry(menu, e); };
    for (int menu : {0, 2, 3, 4, 5, 8, 9, 27, 40, 49, 50, 51, 52, 53, 54, 55, 56, 60, 100})
        EXPECT_EQ(m.count(static_cast<int16_t>(menu)), 1u) << menu;
    // The modes are the values of menu 2.
    for (const auto& [e, value] : {std::pair{10, 1}, {11, 2}, {12, 3}, {13, 4}}) {
        // An assertion rather than an expectation, since the next line dereferences the pointer.
        // Entry 10 must carry value 1 and entry 13 value 4, so a script's pick of 12 in menu 2
        // selects mode 3.
        ASSERT_NE(entry(2, e), nullptr) << e;
        EXPECT_EQ(entry(2, e)->value, value) << e;
    }
    // The picks that act on later drawing picks stay selected; the form is a command.
    for (int e : {4, 11, 12, 15}) {
        ASSERT_NE(entry(0, e), nullptr) << e;
        EXPECT_EQ(entry(0, e)->kind, EntryKind::Selectable) << e;
    }
    EXPECT_EQ(entry(0, 9)->kind, EntryKind::Command);
    // The form's edit entries are 3, 5, 8, 10, 12, 14 and 16, and the text of each value stands in
    // the entry one below, such as field 15 for edit entry 16.
    for (int e : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        EXPECT_NE(entry(49, e), nullptr) << "menu 49 entry " << e;
    EXPECT_TRUE(m.at(100).layerMenu);
}

TEST(Vias, StartWithModeOneAndWithoutEmptyPadComponents) {
    ViaSession s;
    // Even with no flashes given, padComponent() adds a reference entry at 0,0, so this symbol
    // holds one entry and not none. A start-up that looked for a count of zero would miss it.
    const int16_t empty = s.padComponent("D10_01", {});
    const int16_t kept = s.padComponent("D11_01", {{1000, 1000}});
    ASSERT_TRUE(s.componentExists(kept));
    ASSERT_EQ(s.entries(kept).size(), 2u);
    // With an empty script nothing is picked, so whatever changed on the board was done by the
    // start-up.
    s.run("");
    EXPECT_FALSE(s.componentExists(empty)) << "a pad component of only its reference entry";
    EXPECT_TRUE(s.componentExists(kept));
    // The current entry is an entry number and not a mode: entry 10 of menu 2 is the one with
    // value 1.
    EXPECT_EQ(s.menu(2).current, 10);
    EXPECT_EQ(s.menu(3).current, 8);
}

// ---------------------------------------------------------------------------------------------------
// The form

struct FormCase {
    const char* name;
    const char* script;  // after the form is open, in millimetres
    // The whole set is compared, so an edit that also touched a neighbouring value fails as well.
    ViaDefaults stored;
    // The entry of menu 49 whose text is read back after the edit, one below the edit entry in the
    // script.
    int16_t field;
    const char* shown;
    // Counts only the 800 Hz tones since the board was built, as beeps() does.
    int beeps;
    const char* message;
};

// Values are stored as whole mils whatever the unit, and the field shows the stored value
// converted back. So 0.6 mm is 23.62 mils, is stored as 24 and is shown as .610, and 1 mm is
// stored as 39 and shown as .991. What was typed is therefore not always what is shown.
TEST(ViaDefaultsForm, EditsEachValueInInchesOrMillimetres) {
    // Seven different values, so that one stored in the wrong member cannot pass for the right
    // one.
    const ViaDefaults start{10, 20, 30, 40, 50, 25, 2};
    // The form opens in millimetres and entry 17 switches it to inches, which is why the cases in
    // inches pick 17 first. The upper limit is 255 mils: .256 inch is refused, while 6.4 mm rounds
    // to 252 and is taken. A refused entry leaves the stored set equal to start and the field
    // showing the old value, for example .254 for 10 mils.
    const FormCase cases[] = {
        {"inch .025 for the component mask pad",
         "menu 49 17\nmenu 49 16\ntype .025\nkey ENTER\n",
         {25, 20, 30, 40, 50, 25, 2},
         15,
         ".025  ",
         0,
         ""},
        {"0.6 mm is 24 mils",
         "menu 49 16\ntype 0.6\nkey ENTER\n",
         {24, 20, 30, 40, 50, 25, 2},
         15,
         ".610  ",
         0,
         ""},
        {"6.4 mm is 252 mils",
         "menu 49 14\ntype 6.4\nkey ENTER\n",
         {10, 252, 30, 40, 50, 25, 2},
         13,
         "6.401  ",
         0,
         ""},
        {"inch .256 is out of range", "menu 49 17\nmenu 49 16\ntype .256\nkey ENTER\n", start, 15, ".010  ",
         1, "Out of range !!!"},
        {"a negative length", "menu 49 12\ntype -1\nkey ENTER\n", start, 11, ".762  ", 1, "Out of range !!!"},
        {"middle layers",
         "menu 49 12\ntype 1\nkey ENTER\n",
         {10, 20, 39, 40, 50, 25, 2},
         11,
         ".991  ",
         0,
         ""},
        {"solder layer",
         "menu 49 17\nmenu 49 10\ntype .1\nkey ENTER\n",
         {10, 20, 30, 100, 50, 25, 2},
         9,
         ".100  ",
         0,
         ""},
        {"solder mask",
         "menu 49 17\nmenu 49 8\ntype .2\nkey ENTER\n",
         {10, 20, 30, 40, 200, 25, 2},
         7,
         ".200  ",
         0,
         ""},
        {"hole",
         "menu 49 17\nmenu 49 5\ntype .035\nkey ENTER\n",
         {10, 20, 30, 40, 50, 35, 2},
         4,
         ".035  ",
         0,
         ""},
        {"category 7", "menu 49 3\ntype 7\nkey ENTER\n", {10, 20, 30, 40, 50, 25, 7}, 2, "7  ", 0, ""},
        {"category 8 is out of range", "menu 49 3\ntype 8\nkey ENTER\n", start, 2, "2  ", 1,
         "Out of range !!!"},
        // Mended: a text that is no number was read as 0.
        {"no number", "menu 49 16\ntype x1\nkey ENTER\n", start, 15, ".254  ", 1, "Out of range !!!"},
        {"no number for the category", "menu 49 3\ntype 1a\nkey ENTER\n", start, 2, "2  ", 1,
         "Out of range !!!"},
        {"an empty line cancels", "menu 49 16\nkey ENTER\n", start, 15, ".254  ", 0, ""},
        // Mended: only the edit entries edit; a field or a unit pick asks nothing.
        {"a field pick asks nothing", "menu 49 15\nmenu 49 2\n", start, 15, ".254  ", 0, ""},
        {"back to inches", "menu 49 17\n", start, 4, ".025  ", 0, ""},
    };
    for (const FormCase& c : cases) {
        // Each case gets a machine of its own, because the stored values, the unit chosen and the
        // beep count would otherwise carry over into the next.
        ViaSession s;
        s.defaults(start);
        // The form is opened before the case's script and left by its entry 1 afterwards, so the
        // checks see what remains once the form is finished.
        s.run(std::string("menu 0 9\n") + c.script + "menu 49 1\n");
        EXPECT_EQ(s.db().viaDefaults(), c.stored) << c.name;
        EXPECT_EQ(s.fieldText(49, c.field), c.shown) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
        // Input left over would mean that the program stopped or waited somewhere else than the
        // case intends, even if the stored values happen to agree.
        EXPECT_TRUE(s.machine().scriptUsedUp()) << c.name;
    }
}

TEST(ViaDefaultsForm, ShowsTheValuesAndTheRangeOfTheEntryPicked) {
    ViaSession s;
    s.defaults({40, 40, 0, 40, 0, 20, 1});
    // The script ends while the edit still waits for its text. This leaves the range in the prompt
    // field, where a finished edit could have replaced it.
    s.run("menu 0 9\nmenu 49 17\nmenu 49 16\nexpect Comp. mask pad - \n");
    EXPECT_EQ(s.promptField(), "Diameter range from .000 to .255\"");
    // The seven values appear from field 15 down to field 2 in the order of the ViaDefaults
    // members. A zero length is shown as .000 and not left blank, and the category is a plain
    // number without a decimal point.
    for (const auto& [field, text] : {std::pair{15, ".040  "},
                                      {13, ".040  "},
                                      {11, ".000  "},
                                      {9, ".040  "},
                                      {7, ".000  "},
                                      {4, ".020  "},
                                      {2, "1  "}})
        EXPECT_EQ(s.fieldText(49, static_cast<int16_t>(field)), text) << field;
    // A new machine starts in millimetres, but the category has no unit, so its range reads the
    // same in either.
    ViaSession mm;
    mm.run("menu 0 9\nmenu 49 3\nexpect Hole category - \n");
    EXPECT_EQ(mm.promptField(), "Hole Category range from 0 to 7");
    ViaSession mm2;
    mm2.run("menu 0 9\nmenu 49 5\n");
    EXPECT_EQ(mm2.promptField(), "Diameter range from .0 to  6.4 mm");
}

// ---------------------------------------------------------------------------------------------------
// Adding vias

constexpr ViaDefaults kVia{40, 40, 0, 40, 0, 20, 1};
// Only three of the four modes need a pick, since mode one is current from the start-up.
const char* const kModeBox = "menu 2 11\n";
const char* const kModeComponent = "menu 2 12\n";
const char* const kModeFree = "menu 2 13\n";

struct OneFlashCase {
    const char* name;
    const char* script;  // after the add command
    // In order of x and then y, because vias() returns a map keyed by position.
    Points vias;
    // Without the reference entry, which the test strips before it compares.
    Points flashesLeft;
    int beeps;
    const char* message;
};

TEST(ViasFromOneFlash, ConvertTheFlashPickedOnConfirmation) {
    // The first pick finds the flash and the second only confirms, so its place does not matter.
    // In the first case 1010,990 lies within the 60 wide pad around 1000,1000, the via lands on
    // the pad's centre and not on the pick, and 0,0 serves as the confirmation. The reference
    // entry and the placed component end the pick without a wait, but only the component brings a
    // beep and a message.
    const OneFlashCase cases[] = {
        {"confirmed", "pick 1010 990\npick 0 0\n", {{1000, 1000}}, {{2000, 2000}}, 0, ""},
        {"cancelled", "pick 1000 1000\nkey F10\n", {}, {{1000, 1000}, {2000, 2000}}, 0, ""},
        {"the reference entry is no flash", "pick 0 0\n", {}, {{1000, 1000}, {2000, 2000}}, 0, ""},
        {"a placed component",
         "pick 5000 5000\n",
         {},
         {{1000, 1000}, {2000, 2000}},
         1,
         "Not a GERBER artwork pad"},
        // Mended: a zoom during the wait converted the flash.
        {"a zoom is no confirmation",
         "pick 1000 1000\nmenu 50 15\nkey F10\nmenu 0 9\nmenu 49 1\n",
         {},
         {{1000, 1000}, {2000, 2000}},
         0,
         ""},
    };
    for (const OneFlashCase& c : cases) {
        ViaSession s;
        s.defaults(kVia);
        const int16_t pads = s.padComponent("D22_01", {{1000, 1000}, {2000, 2000}});
        // Built without the artwork mark, so a pick at 5000,5000 finds a component that must be
        // refused as a source of vias.
        s.component("R1", {{0, 0}}, 5000, 5000, false);
        s.run(std::string("menu 0 15\n") + c.script);
        Points vias;
        for (const auto& [at, v] : s.vias()) {
            vias.push_back(at);
            // A converted flash takes the default via parameters and not the size of its own pad,
            // which is 60 with a hole of 20.
            EXPECT_EQ(v.pads, kVia) << c.name;
        }
        EXPECT_EQ(vias, c.vias) << c.name;
        Points left = s.entries(pads);
        // entries() returns an empty list when the component is gone, and erasing the first
        // element of an empty vector is undefined, so the test has to stop here.
        ASSERT_FALSE(left.empty()) << c.name;
        left.erase(left.begin());
        EXPECT_EQ(left, c.flashesLeft) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
        EXPECT_EQ(s.messageLine(), c.message) << c.name;
        // In the zoom case this also covers the trailing form picks, which can be used up only if
        // F10 led back to the main menu.
        EXPECT_TRUE(s.machine().scriptUsedUp()) << c.name;
    }
}

TEST(ViasFromOneFlash, TheLastFlashTakesItsComponentAlong) {
    ViaSession s;
    const int16_t pads = s.padComponent("D22_01", {{1000, 1000}});
    // With its one flash converted, the symbol would hold only the reference entry, so the
    // component has nothing left to show and goes too.
    s.run("menu 0 15\npick 1000 1000\npick 1000 1000\n");
    EXPECT_EQ(s.vias().size(), 1u);
    EXPECT_FALSE(s.componentExists(pads));
}

// The wait's menu gives way to the main menu again: the next drawing pick goes on in the mode.
TEST(ViasFromOneFlash, OnePickAfterTheOther) {
    ViaSession s;
    const int16_t pads = s.padComponent("D22_01", {{1000, 1000}, {2000, 2000}, {3000, 3000}});
    // The add command is given once and serves three rounds: 1000,1000 is confirmed, 2000,2000 is
    // cancelled by F10, and 3000,3000 is confirmed by a pick elsewhere. Only the cancelled flash
    // is left.
    s.run("menu 0 15\npick 1000 1000\npick 1000 1000\npick 2000 2000\nkey F10\npick 3000 3000\npick 0 0\n");
    EXPECT_EQ(s.vias().size(), 2u);
    EXPECT_EQ(s.entries(pads), (Points{{0, 0}, {2000, 2000}}));
}

// Mended: a via already at the flash's centre got a second via beside it.
TEST(ViasFromOneFlash, AViaAlreadyThereTakesTheFlashsPlace) {
    ViaSession s;
    const int16_t pads = s.padComponent("D22_01", {{1000, 1000}, {2000, 2000}});
    // One unit off the flash's centre, which still counts as the same place. The offset also gives
    // a second via at 1000,1000 a key of its own in vias(), so the size check would notice it.
    s.via(1001, 1000);
    s.run("menu 0 15\npick 1000 1000\npick 1000 1000\n");
    EXPECT_EQ(s.vias().size(), 1u);
    EXPECT_EQ(s.entries(pads), (Points{{0, 0}, {2000, 2000}}));
}

TEST(ViasFromOneFlash, AFullViaTableSaysSoAndKeepsTheFlash) {
    // The two vias placed below fill the table, so the conversion is refused at its first create.
    // The flash must go only after its via exists, or a refusal would lose it.
    ViaSession s({"CAPACITY VIAS 2"});
    const int16_t pads = s.padComponent("D22_01", {{1000, 1000}, {2000, 2000}});
    s.via(3000, 3000);
    s.via(4000, 3000);
    s.run("menu 0 15\npick 1000 1000\npick 1000 1000\n");
    EXPECT_EQ(s.vias().size(), 2u);
    EXPECT_EQ(s.messageLine(), "No place for more VIAs");
    EXPECT_EQ(s.entries(pads).size(), 3u);
}

TEST(ViasFromABox, ConvertEveryFlashInTheBoxButThoseUnderAVia) {
    ViaSession s;
    s.defaults(kVia);
    // Two flashes of one symbol in the box, one outside after them; a flash under a via; two flashes
    // of another symbol at one spot.
    const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {1100, 1000}, {3000, 3000}, {1200, 1200}});
    const int16_t b = s.padComponent("D22_02", {{1300, 1300}, {1300, 1300}});
    s.via(1200, 1200);
    // Two picks span the box from 900,900 to 1400,1400 and the third confirms. The box holds two
    // free flashes, one under a via and two at 1300,1300, while 3000,3000 lies outside.
    s.run(std::string(kModeBox) + "menu 0 15\npick 900 900\npick 1400 1400\n" + "pick 0 0\n");
    Points vias;
    for (const auto& [at, v] : s.vias()) vias.push_back(at);
    EXPECT_EQ(vias, (Points{{1000, 1000}, {1100, 1000}, {1200, 1200}, {1300, 1300}}));
    // Mended: the second flash's stale pin number deleted the flash outside the box.
    EXPECT_EQ(s.entries(a), (Points{{0, 0}, {3000, 3000}, {1200, 1200}}));
    EXPECT_FALSE(s.componentExists(b)) << "both flashes at one spot went, under one via";
    // The candidate item and the scratch symbol exist only for the length of the command. One left
    // behind would stay in the kernel's database after the program has finished.
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kViaCandidateItem), nullptr);
    EXPECT_EQ(s.db().symbols().find(kBlockScratchSymbol), nullptr);
}

TEST(ViasFromABox, ACancelAndAnEmptyBoxChangeNothing) {
    // The first ending cancels a box that holds both flashes. The second closes a box from
    // 4000,4000 to 5000,5000 with nothing in it, which must end by itself, as its script has
    // neither a confirmation nor an F10.
    for (const char* end : {"pick 1400 1400\nkey F10\n", "pick 5000 5000\n"}) {
        ViaSession s;
        const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {1100, 1000}});
        const char* start = std::string(end).starts_with("pick 5000") ? "pick 4000 4000\n" : "pick 900 900\n";
        s.run(std::string(kModeBox) + "menu 0 15\n" + start + end);
        EXPECT_TRUE(s.vias().empty()) << end;
        EXPECT_EQ(s.entries(a).size(), 3u) << end;
        EXPECT_EQ(s.db().symbols().find(kBlockScratchSymbol), nullptr) << end;
        EXPECT_TRUE(s.machine().scriptUsedUp()) << end;
    }
}

TEST(ViasFromABox, MoreFlashesThanTheItemStoreHoldsConvertNothing) {
    // Three flashes lie in the box but the store takes two entries. The run must give up as a
    // whole and not convert the two that fitted.
    ViaSession s({"CAPACITY ITEMENTRIES 2"});
    const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {1100, 1000}, {1200, 1000}});
    s.run(std::string(kModeBox) + "menu 0 15\npick 900 900\npick 1400 1400\n");
    EXPECT_EQ(s.messageLine(), "No place in memory");
    EXPECT_EQ(s.beeps(), 0);
    EXPECT_TRUE(s.vias().empty());
    // The reference entry and all three flashes.
    EXPECT_EQ(s.entries(a).size(), 4u);
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kViaCandidateItem), nullptr);
    EXPECT_EQ(s.db().symbols().find(kBlockScratchSymbol), nullptr);
}

// As the kernel is configured: the item store holds 16,384 entries.
TEST(ViasFromABox, ABoxOverMoreFlashesThanTheConfiguredItemStoreConvertsNothing) {
    // The symbol store is enlarged so that it can take the 16,400 flashes; the item store keeps
    // its configured size and is the one to run out.
    ViaSession s({"CAPACITY SYMBOLS 100000"});
    std::vector<ViaSession::Pad> flashes;
    // The flashes form rows of 160 at a step of 100, so x runs from -8000 to 7900 and y from 0 to
    // 10200, well within 16 bits. The count is 16 more than the item store holds, and the box
    // picked below encloses them all.
    for (int n = 0; n < 16400; ++n)
        flashes.push_back(
            {static_cast<int16_t>(-8000 + (n % 160) * 100), static_cast<int16_t>((n / 160) * 100)});
    const int16_t a = s.padComponent("D22_01", flashes);
    s.run(std::string(kModeBox) + "menu 0 15\npick -8050 -50\npick 8050 10500\n");
    EXPECT_EQ(s.messageLine(), "No place in memory");
    EXPECT_TRUE(s.vias().empty());
    EXPECT_EQ(s.entries(a).size(), 16401u);
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kViaCandidateItem), nullptr);
    EXPECT_TRUE(s.machine().scriptUsedUp());
}

TEST(ViasFromAPadComponent, ConvertEveryFlashAndRemoveTheComponent) {
    ViaSession s;
    s.defaults(kVia);
    const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {2000, 1000}, {3000, 1000}});
    const int16_t b = s.padComponent("D22_02", {{1000, 3000}});
    s.via(3000, 1000);
    // A pick on any flash stands for its whole component: 2000,1000 is picked, yet all three
    // flashes are handled. The component b has no flash picked and must stay.
    s.run(std::string(kModeComponent) + "menu 0 15\npick 2000 1000\npick 0 0\n");
    Points vias;
    for (const auto& [at, v] : s.vias()) vias.push_back(at);
    // Mended: the flash under a via got a second one.
    EXPECT_EQ(vias, (Points{{1000, 1000}, {2000, 1000}, {3000, 1000}}));
    EXPECT_FALSE(s.componentExists(a));
    EXPECT_TRUE(s.componentExists(b));
    EXPECT_EQ(s.messageLine(), "");
}

TEST(ViasFromAPadComponent, ACancelShowsTheComponentAgain) {
    ViaSession s;
    const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {2000, 1000}});
    s.run(std::string(kModeComponent) + "menu 0 15\npick 2000 1000\nkey F10\n");
    EXPECT_TRUE(s.vias().empty());
    ASSERT_TRUE(s.componentExists(a));
    // The component is hidden while the program waits for the confirmation, so a cancel has to
    // show it again as well as keep its entries.
    EXPECT_EQ(s.db().components().find(a)->shown, true);
    EXPECT_EQ(s.entries(a).size(), 3u);
}

// Mended: the square stood around the reference entry, at the board's origin, not around the flash
// picked.
TEST(ViasFromAPadComponent, TheSquareDuringTheWaitMarksTheFlashPicked) {
    ViaSession s;
    s.padComponent("D22_01", {{1000, 1000}, {2000, 1000}, {3000, 1000}});
    test::InterceptingVector vector(s.machine()->kernel());
    // The script stops after a cursor move and before any confirmation, so the calls recorded are
    // those of the wait itself.
    s.runOver(vector, std::string(kModeComponent) + "menu 0 15\npick 2000 1000\nmove 2100 1100\n");
    std::vector<std::vector<int16_t>> squares;
    for (const test::RecordedCall& c : vector.callsOf("Gfx.DrawRect")) squares.push_back(c.words);
    // Exactly one square is expected, reaching 60 to each side of the flash picked: 2000 - 60 is
    // 1940, 1000 - 60 is 940, and each side is 120 long.
    EXPECT_EQ(squares, (std::vector<std::vector<int16_t>>{{1940, 940, 120, 120}}));
    EXPECT_TRUE(s.vias().empty()) << "the script ended during the wait";
}

// Mended: after a full via table the rest of the component stayed hidden.
TEST(ViasFromAPadComponent, AFullViaTableLeavesTheRestShown) {
    // One via is already there, so there is room for just one more. The flashes are taken in entry
    // order and not from the one picked: 1000,1000 is converted, 2000,1000 is refused and stays
    // behind the reference entry.
    ViaSession s({"CAPACITY VIAS 2"});
    const int16_t a = s.padComponent("D22_01", {{1000, 1000}, {2000, 1000}});
    s.via(4000, 3000);
    s.run(std::string(kModeComponent) + "menu 0 15\npick 2000 1000\npick 0 0\n");
    EXPECT_EQ(s.messageLine(), "No place for more VIAs");
    EXPECT_EQ(s.vias().size(), 2u);
    ASSERT_TRUE(s.componentExists(a));
    EXPECT_TRUE(s.db().components().find(a)->shown);
    EXPECT_EQ(s.entries(a), (Points{{0, 0}, {2000, 1000}}));
}

// ---------------------------------------------------------------------------------------------------
// Placing, moving and deleting

struct PlacementCase {
    const char* name;
    const char* script;
    Points vias;
    int beeps;
};

// A via being placed or moved hangs on the cursor until a pick drops it. A pick on a pin or
// another via beeps and keeps it there, so the script can try again, as with 5500,5500 after
// 5000,5000, or give up with F10. F10 returns a moved via to its old place and discards a new one.
TEST(ViaPlacement, PlacesMovesAndPutsBack) {
    const PlacementCase cases[] = {
        {"a new via placed",
         "menu 2 13\nmenu 0 15\npick 4000 4000\nmove 4500 4500\npick 4600 4600\n",
         {{2000, 2000}, {4600, 4600}},
         0},
        {"a new via cancelled", "menu 2 13\nmenu 0 15\npick 4000 4000\nkey F10\n", {{2000, 2000}}, 0},
        {"moved", "menu 0 12\npick 2010 2000\npick 3000 3000\n", {{3000, 3000}}, 0},
        {"onto a pin beeps, F10 puts it back",
         "menu 0 12\npick 2000 2000\npick 5000 5000\nkey F10\n",
         {{2000, 2000}},
         1},
        {"onto a pin beeps, then placed",
         "menu 0 12\npick 2000 2000\npick 5000 5000\npick 5500 5500\n",
         {{5500, 5500}},
         1},
        {"onto a via beeps",
         "menu 2 13\nmenu 0 15\npick 4000 4000\npick 2000 2000\npick 2100 2000\n",
         {{2000, 2000}, {2100, 2000}},
         1},
        {"nothing to move", "menu 0 12\npick 7000 7000\n", {{2000, 2000}}, 0},
        {"deleted", "menu 0 11\npick 2000 2000\npick 2000 2000\n", {}, 0},
        {"deletion cancelled", "menu 0 11\npick 2000 2000\nkey F10\n", {{2000, 2000}}, 0},
        // Mended: a zoom during the wait deleted the via.
        {"a zoom is no confirmation",
         "menu 0 11\npick 2000 2000\nmenu 50 15\nkey F10\nmenu 0 9\nmenu 49 1\n",
         {{2000, 2000}},
         0},
    };
    for (const PlacementCase& c : cases) {
        ViaSession s;
        // Supplies the pin at 5000,5000 on which the cases try to drop a via.
        s.component("R1", {{0, 0}}, 5000, 5000, false);
        s.via(2000, 2000);
        s.run(c.script);
        Points vias;
        for (const auto& [at, v] : s.vias()) {
            vias.push_back(at);
            // A via must not stay hidden after a move or a deletion, whether it was finished or
            // cancelled.
            EXPECT_TRUE(v.shown) << c.name;
        }
        EXPECT_EQ(vias, c.vias) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
        EXPECT_TRUE(s.machine().scriptUsedUp()) << c.name;
    }
}

TEST(ViaInformation, TellsOfTheComponentPicked) {
    ViaSession s;
    s.component("R1", {{0, 0}}, 5000, 5000, false);
    s.run("menu 0 4\npick 5000 5000\n");
    EXPECT_EQ(s.promptField(), "COMPONENT: R1 prm: ");
}

// ---------------------------------------------------------------------------------------------------
// Hand-overs

TEST(ViaHandOvers, TheNextStepsAndTheCaller) {
    struct Case {
        const char* pick;
        const char* program;
        bool returnAddress;
        bool built;
    } const cases[] = {{"menu 60 3\n", "AWSWEEP", true, true}, {"menu 60 12\n", "AWTRACKS", false, true}};
    for (const Case& c : cases) {
        ViaSession s;
        if (c.built) {
            // A program that took the return address goes back by it.
            s.run(std::string(c.pick) + (c.returnAddress ? "menu 0 1\n" : ""));
            // The history lists the programs in the order they were started, so a return shows up
            // as a second AWHOLES at the end. AWTRACKS is started without a return address and
            // ends the list.
            const std::vector<std::string> expected =
                c.returnAddress ? std::vector<std::string>{"AWHOLES", c.program, "AWHOLES"}
                                : std::vector<std::string>{"AWHOLES", c.program};
            EXPECT_EQ(s.history(), expected);
            continue;
        }
        s.run(std::string(c.pick) + "expect 53\n");
        EXPECT_EQ(s.history().back(), "AWHOLES") << c.program << ": not built yet, the error trap";
        const NamedItem* item = s.machine()->kernel().items().find(kernel_item::kReturnModuleItem);
        EXPECT_EQ(item != nullptr, c.returnAddress) << c.program;
        if (item) {
            EXPECT_EQ(item->name, "AWHOLES");
        }
    }
    {
        // The statistics program takes the return address and comes back with it.
        ViaSession s;
        s.run("menu 27 10\nexpect Board statistics\n");
        // Must stop the test here, because size() is unsigned and size() - 2 would wrap round to a
        // huge index for a shorter history.
        ASSERT_GE(s.history().size(), 2u);
        EXPECT_EQ(s.history()[s.history().size() - 2], "AWHOLES");
        EXPECT_EQ(s.history().back(), "AWCOUNT");
    }
    ViaSession s;
    // This session was started directly and no program called it, so leaving it leads to the main
    // menu.
    s.run("menu 0 1\nexpect M A I N    M E N U\n");
    EXPECT_EQ(s.history().back(), "AWMENU");
}

TEST(ViaHandOvers, TheMainMenusRecreateViasStartsTheProgram) {
    ViaSession s;
    const int16_t pads = s.padComponent("D22_01", {{1000, 1000}});
    // One script feeds several programs in turn: the first lines bring the machine from the boot
    // program through the main menu into AWHOLES, the middle converts the flash, and the last pick
    // goes back.
    s.run(
        "type C\nzone 7\nmenu 0 15\npick 1000 1000\npick 1000 1000\nmenu 0 1\n"
        "expect M A I N    M E N U\n",
        "AWBOOT");
    const auto& h = s.history();
    ASSERT_GE(h.size(), 2u);
    // Only the last two programs are compared, as the boot sequence puts others before them.
    EXPECT_EQ(std::vector<std::string>(h.end() - 2, h.end()),
              (std::vector<std::string>{"AWHOLES", "AWMENU"}));
    EXPECT_EQ(s.vias().size(), 1u);
    EXPECT_FALSE(s.componentExists(pads));
}

}  // namespace
}  // namespace aw
