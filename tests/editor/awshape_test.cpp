// AWSHAPE: its rows against the menu set, the rules of its file names and turned copies, and
// scripted sessions from the editor into the shape program on the fixture symbol with one more pad:
// a group moved, turned, repeated and deleted; saved, loaded and placed; the buffer kept over a
// chain; and the refusals that change nothing.
#include "editor/awshape.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <sstream>

#include "editor/block_frame.h"
#include "resident/database/symbol_file.h"
#include "resident/menus/menu_files.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using namespace aw::resident;
using test::EditorSession;
namespace f = test::fixture;

using Geometry = std::array<int16_t, 5>;

// The fixture with one more pad: entry 4 at (2000, 2500) with a LINE on to (2500, 2500) and up to
// (2500, 2900), on layer 1, above the frame; the editor's exit joins the two under -4. The other groups of
// the fixture after that exit: entry 1 holds elements 1, 2 and 4, the rest are free connections.
constexpr int16_t kPadFourLine = 13;
constexpr int16_t kPadFourRiser = 14;
constexpr const char* kIntoShapes = "menu 20 10\nexpect LIB MEMORY USED IN\n";
constexpr const char* kShapeDir = "C:\\CADLIB\\";

void addPadFour(EditorSession& s) {
    KernelClient& k = s.kernel();
    RegisteredWords& w = s.shell().words();
    k.DbSymbols.AddEntry(s.symbol(), -1, 2000, 2500, 70, 70, 70, 70, 70, 35, 2);
    for (const Geometry& g : {Geometry{2000, 2500, 2500, 2500, 0}, Geometry{2500, 2500, 2500, 2900, 0}}) {
        k.DbSymbols.AddElement(s.symbol(), 3, g[0], g[1], g[2], g[3], 1, 10);
        // As the editor's exit leaves them, for the program started alone.
        k.DbSymbols.SetElementConnection(s.symbol(), w.R(14), -4);
    }
    k.Xfer.Put(kShapeDir);
    k.Slot.Write(string_slot::kSymbolDirSlot);
}

Geometry geometry(EditorSession& s, int n) {
    const Element& e = s.element(n);
    return {e.g[0], e.g[1], e.g[2], e.g[3], e.g[4]};
}

std::string shapeFile(EditorSession& s, const std::string& name) {
    return test::readFile(s.machine().hostFile(kShapeDir + name + ".SHP"));
}

// The kernel text of an entry of menu 13 (the caption of entry 14, the directory of entry 13).
std::string shapeMenuText(EditorSession& s, int16_t entry) {
    s.kernel().Text.Get(static_cast<int16_t>(2300 + entry));
    return s.kernel().Xfer.Get();
}

SymbolContent readShape(const std::string& text) {
    std::istringstream in(text);
    SymbolContent content;
    EXPECT_TRUE(readSymbolFile(in, content, 1000).ok());
    return content;
}

TEST(ShapeRows, NameEntriesOfTheMenuSet) {
    FileReading<MenuFileData> menus =
        readMenuFile(test::readFile(std::string(AW_SOURCE_DIR) + "/data/AWSYMLIB.MEN"));
    ASSERT_TRUE(menus.ok());
    std::vector<std::pair<int16_t, int16_t>> rows;
    for (const AwShape::Row& row : AwShape::kRows) rows.emplace_back(row.menu, row.entry);
    for (const BlockSharedRow& row : kBlockSharedRows) rows.emplace_back(row.menu, row.entry);
    for (const auto& [menu, entry] : rows) {
        auto it = menus.data->menus.find(menu);
        ASSERT_NE(it, menus.data->menus.end()) << menu;
        if (entry == kAnyEntry) continue;
        const MenuEntry* e = it->second.live(entry);
        ASSERT_NE(e, nullptr) << menu << "," << entry;
        EXPECT_NE(e->kind, EntryKind::Link) << menu << "," << entry << " must be reported";
        EXPECT_FALSE(AwShape::RowOf(menu, entry) && BlockSharedRowOf(menu, entry)) << menu << "," << entry;
    }
    // Menu 13 reaches every menu the program serves.
    const auto& main = menus.data->menus.at(13);
    for (int16_t target : {21, 22, 26, 100, 40, 41, 6, 18}) {
        bool linked = false;
        for (const auto& [n, e] : main.entries)
            linked = linked || (e.kind == EntryKind::Link && e.target == target);
        EXPECT_TRUE(linked) << target;
    }
    // Grid off and on come before the grid selection.
    EXPECT_EQ(BlockSharedRowOf(22, 6)->handler, BlockSharedRowOf(26, 9)->handler);
    EXPECT_NE(BlockSharedRowOf(22, 6)->handler, BlockSharedRowOf(22, 14)->handler);
}

TEST(ShapeRules, TheFileNameIsADosBaseNameCutAtItsFirstBlank) {
    struct Case {
        const char* typed;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"PAD4", "PAD4"},         {"AB CD", "AB"},
        {"ABCDEFGH", "ABCDEFGH"}, {"ABCDEFGHI", std::nullopt},
        {"A.B", std::nullopt},    {"C:AB", std::nullopt},
        {"\\AB", std::nullopt},   {"NUL", std::nullopt},
        {" AB", std::nullopt},    {"AB\\..", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ShapeFileName(c.typed), c.name) << c.typed;
}

TEST(ShapeRules, TurnedCopiesStopBeforeAFullTurn) {
    struct Case {
        float angle;
        int steps;
        int copies;
    };
    const Case cases[] = {{45, 10, 7}, {-45, 10, 7}, {90, 4, 3}, {90, 2, 2}, {30, 20, 11},
                          {0, 5, 0},   {360, 3, 0},  {45, 0, 0}, {100, 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ShapeTurnCopies(c.angle, c.steps), c.copies) << c.angle << " " << c.steps;
}

TEST(ShapeRules, ElementsTurnAboutThePivotAndStayInTheField) {
    const RealPoint pivot{1000, 0};
    struct Case {
        const char* name;
        Primitive p;
        double degrees;
        int quarters;
        std::optional<Geometry> g;
    };
    const Case cases[] = {
        {"line a quarter turn",
         {.type = 3, .g = {1000, 0, 2000, 0, 0}},
         90,
         1,
         Geometry{1000, 0, 1000, 1000, 0}},
        {"line back", {.type = 3, .g = {1000, 0, 2000, 0, 0}}, -90, -1, Geometry{1000, 0, 1000, -1000, 0}},
        {"rect (-h, w)", {.type = 4, .g = {2000, 0, 300, 100, 0}}, 90, 1, Geometry{1000, 1000, -100, 300, 0}},
        {"rect (h, -w)",
         {.type = 4, .g = {2000, 0, 300, 100, 0}},
         -90,
         -1,
         Geometry{1000, -1000, 100, -300, 0}},
        {"rect two quarters",
         {.type = 4, .g = {2000, 0, 300, 100, 0}},
         180,
         2,
         Geometry{0, 0, -300, -100, 0}},
        {"arc start turns with it",
         {.type = 28, .g = {2000, 0, 300, 0, 720}},
         45,
         1,
         Geometry{1707, 707, 300, 180, 720}},
        {"arc start wraps",
         {.type = 28, .g = {2000, 0, 300, 1400, 100}},
         90,
         1,
         Geometry{1000, 1000, 300, 320, 100}},
        {"circle centre", {.type = 29, .g = {1000, 500, 200, 0, 0}}, 90, 1, Geometry{500, 0, 200, 0, 0}},
        {"leaves the field", {.type = 3, .g = {1000, 0, 1000, -16000, 0}}, 90, 1, std::nullopt},
        {"a rim beyond the field", {.type = 29, .g = {1000, -14900, 200, 0, 0}}, 90, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Primitive> t = ShapeTurnedElement(c.p, pivot, c.degrees, c.quarters);
        ASSERT_EQ(t.has_value(), c.g.has_value()) << c.name;
        if (t) EXPECT_EQ(t->g, *c.g) << c.name;
    }
    EXPECT_EQ(ShapeMovedElement(Primitive{.type = 3, .g = {0, 0, 500, 0, 0}}, 15500, 0)->g,
              (Geometry{15500, 0, 16000, 0, 0}));
    EXPECT_FALSE(ShapeMovedElement(Primitive{.type = 3, .g = {0, 0, 500, 0, 0}}, 15501, 0));
    EXPECT_FALSE(ShapeMovedElement(Primitive{.type = 4, .g = {0, 0, 500, 100, 0}}, 15600, 0));
}

// The hand-over both ways: the editor's exit runs its passes, sets byte 6 to 0 and chains here;
// entry 1 of menu 13 runs the passes again and chains back with the same symbol.
TEST(ShapeSession, TheEditorHandsOverAndEntryOneHandsBack) {
    EditorSession s;
    s.kernel().Param.Set(param_byte::kBlockEditMode, 2);
    s.run(std::string(kIntoShapes) + "expect LIB MEMORY USED IN\nmenu 13 1\nexpect LIB MEMORY USED IN\n");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT", "AWSHAPE", "AWEDIT"}));
    EXPECT_EQ(s.kernel().AuxParam.Get(param_word::kEditSymbol), s.symbol());
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kBlockEditMode), 0);
    EXPECT_EQ(s.menu(6).parent, 20) << "the connection menu belongs to the editor's again";
    EXPECT_EQ(s.element(f::kPadTwoLine).connection, -1);
}

TEST(ShapeSession, WithoutASymbolGoesBackToTheEditor) {
    EditorSession s;
    std::vector<std::string> ran;
    s.machine()->programs().add("AWEDIT",
                                [&ran] { return std::make_unique<test::StubProgram>(ran, "AWEDIT"); });
    s.kernel().AuxParam.Set(param_word::kEditSymbol, 0);
    s.buildingDone();
    s.machine().run("AWSHAPE", "");
    EXPECT_EQ(ran, (std::vector<std::string>{"AWEDIT"}));
}

// A placing component that a fatal error left behind is gone once the program starts again.
TEST(ShapeSession, AComponentLeftFromAPlacementIsDeletedAtTheStart) {
    EditorSession s;
    KernelClient& k = s.kernel();
    k.Xfer.Put("@PLC");
    k.DbComponents.Create(0);
    ASSERT_EQ(s.shell().result().status, 0);
    s.run(std::string(kIntoShapes) + "menu 13 1\n");
    s.kernel().Xfer.Put("@PLC");
    s.kernel().DbComponents.FindByName();
    EXPECT_NE(s.shell().result().status, 0);
}

TEST(ShapeSession, ShowsTheGroupOfAPickedElement) {
    struct Case {
        const char* name;
        const char* cursor;
        const char* message;
    };
    const Case cases[] = {
        {"a pad's group", "move 2500 2700\n", "Connected to PAD # 4  <HIT> to Continue "},
        {"a free group", "move 2700 1500\n", "Free connection # 4  <HIT> to Continue "},
    };
    for (const Case& c : cases) {
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) + c.cursor + "menu 6 7\nexpect " + c.message +
              "\npick 0 0\nmenu 13 1\n");
        EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT", "AWSHAPE", "AWEDIT"})) << c.name;
        for (int n = 1; n <= s.stored().elements.size(); ++n) EXPECT_EQ(s.element(n).flags & 64, 0) << c.name;
    }
}

// MOVE follows the cursor from the picked end; towards the edge of the field it stops where every
// member and the entry were still inside, with a BEEP.
TEST(ShapeSession, MovesAGroupWithItsPadAndStopsAtTheEdgeOfTheField) {
    struct Case {
        const char* name;
        const char* moves;
        Geometry line, riser;
        int16_t entryX, entryY;
        int beeps;
    };
    const Case cases[] = {
        {"moved by (1000, -500)",
         "move 3000 2000\npick 3000 2000\n",
         {3000, 2000, 3500, 2000, 0},
         {3500, 2000, 3500, 2400, 0},
         3000,
         2000,
         0},
        {"towards the edge",
         "move 15500 2500\nmove 16000 2500\npick 16000 2500\n",
         {15500, 2500, 16000, 2500, 0},
         {16000, 2500, 16000, 2900, 0},
         15500,
         2500,
         1},
        {"F10 puts it back",
         "move 3000 2000\nkey F10\nmove 3000 2000\n",
         {2000, 2500, 2500, 2500, 0},
         {2500, 2500, 2500, 2900, 0},
         2000,
         2500,
         0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        addPadFour(s);
        // The pick near the line's end at the pad makes the pad's point (2000, 2500) the pivot.
        s.run(std::string(kIntoShapes) + "move 2050 2500\nmenu 18 14\n" + c.moves +
              "expect LIB MEMORY USED IN\nmenu 13 1\n");
        EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT", "AWSHAPE", "AWEDIT"})) << c.name;
        const Geometry line = geometry(s, kPadFourLine);
        // The line is stored from its picked end.
        const Geometry swapped{line[2], line[3], line[0], line[1], 0};
        EXPECT_TRUE(line == c.line || swapped == c.line) << c.name;
        EXPECT_EQ(geometry(s, kPadFourRiser), c.riser) << c.name;
        EXPECT_EQ(s.stored().entries.at(4).x, c.entryX) << c.name;
        EXPECT_EQ(s.stored().entries.at(4).y, c.entryY) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
        EXPECT_EQ(s.element(kPadFourLine).connection, -4) << c.name;
    }
}

// ROTATE about the picked end at the pad: F9 turns by the angle, F8 back; a RECT in the group asks
// no angle and turns by 90 degrees.
TEST(ShapeSession, RotatesAGroupAboutItsPickedEnd) {
    struct Case {
        const char* name;
        const char* answer;
        const char* keys;
        Geometry line, riser;
    };
    const Case cases[] = {
        {"the default quarter turn",
         "key ENTER\n",
         "key F9\nmove 2050 2500\n",
         {2000, 2500, 2000, 3000, 0},
         {2000, 3000, 1600, 3000, 0}},
        {"and back",
         "key ENTER\n",
         "key F9\nmove 2050 2500\nkey F8\nmove 2050 2500\n",
         {2000, 2500, 2500, 2500, 0},
         {2500, 2500, 2500, 2900, 0}},
        {"a half turn typed",
         "type -180\nkey ENTER\n",
         "key F9\nmove 2050 2500\n",
         {2000, 2500, 1500, 2500, 0},
         {1500, 2500, 1500, 2100, 0}},
        {"an angle beyond a turn is asked again",
         "type 400\nkey ENTER\ntype 90\nkey ENTER\n",
         "key F8\nmove 2050 2500\n",
         {2000, 2500, 2000, 2000, 0},
         {2000, 2000, 2400, 2000, 0}},
    };
    for (const Case& c : cases) {
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) + "move 2050 2500\nmenu 18 13\n" + c.answer + c.keys +
              "pick 2050 2500\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
        const Geometry line = geometry(s, kPadFourLine);
        const Geometry swapped{line[2], line[3], line[0], line[1], 0};
        EXPECT_TRUE(line == c.line || swapped == c.line) << c.name;
        EXPECT_EQ(geometry(s, kPadFourRiser), c.riser) << c.name;
        EXPECT_EQ(s.stored().entries.at(4).x, 2000) << c.name;
        EXPECT_EQ(s.stored().entries.at(4).y, 2500) << c.name;
    }
}

// ROTATE&REPEAT of 45 degrees and 10 steps about the entry (CP1 at the pad): 7 copies of each
// member and of the entry, none on the group itself.
TEST(ShapeSession, RotateAndRepeatMakesCopiesBelowAFullTurn) {
    EditorSession s;
    addPadFour(s);
    const std::size_t elements = 14, entries = 4;
    s.run(std::string(kIntoShapes) +
          "move 2000 2500\nkey F6\nmove 2500 2700\nmenu 18 11\n"
          "type 45\nkey ENTER\ntype 10\nkey ENTER\npick 2500 2700\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
    ASSERT_EQ(s.stored().elements.size(), elements + 14);
    ASSERT_EQ(s.stored().entries.size(), entries + 7);
    // The first copy of the line turned by 45 degrees about (2000, 2500), the last by 315.
    std::vector<Geometry> copies;
    for (std::size_t n = elements + 1; n <= elements + 14; ++n)
        copies.push_back(geometry(s, static_cast<int>(n)));
    auto has = [&](Geometry g) {
        const Geometry back{g[2], g[3], g[0], g[1], 0};
        return std::find(copies.begin(), copies.end(), g) != copies.end() ||
               std::find(copies.begin(), copies.end(), back) != copies.end();
    };
    EXPECT_TRUE(has({2000, 2500, 2354, 2854, 0}));
    EXPECT_TRUE(has({2000, 2500, 2354, 2146, 0}));
    EXPECT_FALSE(has({2000, 2500, 2500, 2500, 0})) << "no copy at 360 degrees";
    // The entry is the pivot: its copies lie on it.
    for (std::size_t e = entries + 1; e <= entries + 7; ++e) {
        EXPECT_EQ(s.stored().entries.at(static_cast<int>(e)).x, 2000);
        EXPECT_EQ(s.stored().entries.at(static_cast<int>(e)).y, 2500);
    }
}

// REPEAT in inches: each member and the entry copied Steps times one step further; a step beyond
// the field's size is asked again after a BEEP; no step makes no copies.
TEST(ShapeSession, RepeatsAGroupStepByStep) {
    struct Case {
        const char* name;
        const char* answers;
        std::vector<Geometry> copies;
        std::vector<std::pair<int16_t, int16_t>> entries;
        int beeps;
    };
    const Case cases[] = {
        {"two steps right",
         "type 1\nkey ENTER\ntype 0\nkey ENTER\ntype 2\nkey ENTER\n",
         {{3000, 2500, 3500, 2500, 0},
          {4000, 2500, 4500, 2500, 0},
          {3500, 2500, 3500, 2900, 0},
          {4500, 2500, 4500, 2900, 0}},
         {{3000, 2500}, {4000, 2500}},
         0},
        {"a step of 20 inches is asked again",
         "type 20\nkey ENTER\ntype 0.5\nkey ENTER\ntype -1\nkey ENTER\ntype 1\nkey ENTER\n",
         {{2500, 1500, 3000, 1500, 0}, {3000, 1500, 3000, 1900, 0}},
         {{2500, 1500}},
         1},
        {"no step", "type 0\nkey ENTER\ntype 0\nkey ENTER\ntype 3\nkey ENTER\n", {}, {}, 0},
        {"no count", "type 1\nkey ENTER\ntype 0\nkey ENTER\nkey ENTER\n", {}, {}, 0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) + "move 2500 2700\nmenu 18 12\n" + c.answers +
              "pick 2500 2700\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
        ASSERT_EQ(s.stored().elements.size(), 14 + c.copies.size()) << c.name;
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            EXPECT_EQ(geometry(s, static_cast<int>(15 + i)), c.copies[i]) << c.name << " " << i;
        ASSERT_EQ(s.stored().entries.size(), 4 + c.entries.size()) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(s.stored().entries.at(static_cast<int>(5 + i)).x, c.entries[i].first) << c.name;
            EXPECT_EQ(s.stored().entries.at(static_cast<int>(5 + i)).y, c.entries[i].second) << c.name;
        }
        if (!c.copies.empty()) EXPECT_EQ(s.element(15).connection, -5) << c.name << ": a group of its own";
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

TEST(ShapeSession, AnOutlineElementIsNoShape) {
    EditorSession s;
    addPadFour(s);
    s.run(std::string(kIntoShapes) + "move -500 0\nmenu 18 14\nexpect Outline !!\nmenu 13 1\n");
    EXPECT_EQ(geometry(s, f::kFrame), (Geometry{-500, -1500, 4500, 3500, 0}));
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT", "AWSHAPE", "AWEDIT"}));
}

TEST(ShapeSession, DeleteRemovesTheGroupAndKeepsASymbolsOnlyEntry) {
    {
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) +
              "move 2500 2700\nmenu 18 10\npick 2500 2700\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
        EXPECT_EQ(s.stored().elements.size(), 12);
        EXPECT_EQ(s.stored().entries.size(), 3);
    }
    {
        // A free group has no entry: only its elements go.
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) +
              "move 2700 1500\nmenu 18 10\npick 2700 1500\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
        EXPECT_EQ(s.stored().elements.size(), 12);
        EXPECT_EQ(s.stored().entries.size(), 4);
    }
    {
        // A symbol of one entry keeps it.
        EditorSession s;
        KernelClient& k = s.kernel();
        for (int16_t e : {3, 2}) k.DbSymbols.DeleteEntry(s.symbol(), e);
        s.run(std::string(kIntoShapes) +
              "move 0 -400\nmenu 18 10\npick 0 -400\nexpect LIB MEMORY USED IN\nmenu 13 1\n");
        EXPECT_EQ(s.stored().entries.size(), 1);
        EXPECT_EQ(s.stored().elements.size(), 9) << "the three lines of entry 1 are gone";
    }
}

// The group of pad 4 saved: entry 1 at (0, 0) with the pad's sizes, the lines relative to it; then
// loaded into the buffer, placed turned once, the buffer kept over a chain to the editor and back
// and placed again turned three times.
TEST(ShapeSession, SavesLoadsAndPlacesAShapeAndKeepsTheBufferOverAChain) {
    EditorSession s;
    addPadFour(s);
    s.run(
        std::string(kIntoShapes) +
        "move 2500 2700\nmenu 18 8\npick 2500 2700\n"
        "expect P/C Shape file name -\ntype PAD4\nkey ENTER\nexpect Saved O.K.\n"
        "menu 13 15\nexpect Select/Load P/C Shape file\nclick 2 4\nexpect Sel. for Place: PAD4\nzone -1500\n"
        "expect P/C Shape selected O.K.\n"
        "move -3000 -3000\nmenu 13 11\nkey F9\nmove -3000 -3000\npick -3000 -3000\nexpect Placed O.K.\n"
        "menu 13 1\nexpect LIB MEMORY USED IN\n" +
        kIntoShapes +
        "move 3000 -3000\nmenu 13 11\nkey F9\nmove 3000 -3000\nkey F9\nmove 3000 -3000\nkey F9\n"
        "move 3000 -3000\npick 3000 -3000\nexpect Placed O.K.\nmenu 13 1\n");
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT", "AWSHAPE", "AWEDIT", "AWSHAPE", "AWEDIT"}));

    const std::string text = shapeFile(s, "PAD4");
    EXPECT_EQ(text.rfind("MARK75\n", 0), 0u);
    const SymbolContent saved = readShape(text);
    EXPECT_EQ(saved.name, "PAD4");
    ASSERT_EQ(saved.entries.size(), 1u);
    EXPECT_EQ(saved.entries[0].x, 0);
    EXPECT_EQ(saved.entries[0].y, 0);
    EXPECT_EQ(saved.entries[0].cl, 70);
    EXPECT_EQ(saved.entries[0].hole, 35);
    EXPECT_EQ(saved.entries[0].category, 2);
    ASSERT_EQ(saved.elements.size(), 2u);
    EXPECT_EQ(saved.elements[0].g, (Geometry{0, 0, 500, 0, 0}));
    EXPECT_EQ(saved.elements[1].g, (Geometry{500, 0, 500, 400, 0}));
    EXPECT_EQ(saved.elements[1].connection, -1) << "joined to entry 1 in the file";

    // The buffer, named after the file, in the kernel after the session.
    const Symbol* buffer = s.db().symbols().find(kShapeBuffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->name, "PAD4");
    EXPECT_EQ(shapeMenuText(s, 14), "PAD4");

    // Two copies: a quarter turn at (-3000, -3000), three quarter turns at (3000, -3000).
    ASSERT_EQ(s.stored().entries.size(), 6);
    EXPECT_EQ(s.stored().entries.at(5).x, -3000);
    EXPECT_EQ(s.stored().entries.at(5).y, -3000);
    EXPECT_EQ(s.stored().entries.at(5).cl, 70);
    EXPECT_EQ(s.stored().entries.at(6).x, 3000);
    EXPECT_EQ(s.stored().entries.at(6).y, -3000);
    ASSERT_EQ(s.stored().elements.size(), 18);
    EXPECT_EQ(geometry(s, 15), (Geometry{-3000, -3000, -3000, -2500, 0}));
    EXPECT_EQ(geometry(s, 16), (Geometry{-3000, -2500, -3400, -2500, 0}));
    EXPECT_EQ(geometry(s, 17), (Geometry{3000, -3000, 3000, -3500, 0}));
    EXPECT_EQ(geometry(s, 18), (Geometry{3000, -3500, 3400, -3500, 0}));
    EXPECT_EQ(s.element(18).connection, -6);
    EXPECT_EQ(s.kernel().AuxParam.Get(param_word::kEditSymbol), s.symbol()) << "the load never clears it";
}

// With CP1 set the shape lands with its pad on CP1 wherever the cursor is.
TEST(ShapeSession, PlacesOnConstructionPointOne) {
    EditorSession s;
    addPadFour(s);
    s.run(std::string(kIntoShapes) +
          "move 2500 2700\nmenu 18 8\npick 2500 2700\ntype PAD4\nkey ENTER\nexpect Saved O.K.\n"
          "menu 13 15\nclick 2 4\nzone -1500\nexpect P/C Shape selected O.K.\n"
          "move -2000 -2000\nkey F6\nmove 5000 -4000\nmenu 13 11\nmove 6000 -5000\npick 6000 -5000\n"
          "expect Placed O.K.\nmenu 13 1\n");
    ASSERT_EQ(s.stored().entries.size(), 5);
    EXPECT_EQ(s.stored().entries.at(5).x, -2000);
    EXPECT_EQ(s.stored().entries.at(5).y, -2000);
    EXPECT_EQ(geometry(s, 15), (Geometry{-2000, -2000, -1500, -2000, 0}));
    EXPECT_EQ(geometry(s, 16), (Geometry{-1500, -2000, -1500, -1600, 0}));
    s.kernel().Xfer.Put("@PLC");
    s.kernel().DbComponents.FindByName();
    EXPECT_NE(s.shell().result().status, 0) << "the placing component is gone again";
}

TEST(ShapeSession, SaveRefusesAFreeGroupAndAsksAgainForABadName) {
    {
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) + "move 2700 1500\nmenu 18 8\npick 2700 1500\n" +
              "expect No Pad/Entry connected - can't SAVE\nmenu 13 1\n");
        EXPECT_EQ(s.machine()->drive().findFiles("C:\\CADLIB\\*.SHP", false), std::vector<std::string>{});
        EXPECT_EQ(s.beeps(), 1);
    }
    {
        // Nine characters, a dot and a drive are asked again; two words save under the first.
        EditorSession s;
        addPadFour(s);
        s.run(std::string(kIntoShapes) + "move 2500 2700\nmenu 18 8\npick 2500 2700\n" +
              "type ABCDEFGHI\nkey ENTER\nexpect P/C Shape file name -\ntype A.B\nkey ENTER\n"
              "type C:AB\nkey ENTER\ntype AB CD\nkey ENTER\nexpect Saved O.K.\nmenu 13 1\n");
        EXPECT_EQ(s.machine()->drive().findFiles("C:\\CADLIB\\*.SHP", false),
                  std::vector<std::string>{"AB.SHP"});
        EXPECT_EQ(s.beeps(), 3);
    }
}

TEST(ShapeSession, SavingOverAFileAsksAndAFailedSaveKeepsTheOldFile) {
    EditorSession s;
    addPadFour(s);
    const std::string old = "MARK75\nOLD\n";
    test::writeFile(s.machine().hostFile("C:\\CADLIB\\PAD4.SHP"), old);
    const std::string save = "move 2500 2700\nmenu 18 8\npick 2500 2700\ntype PAD4\nkey ENTER\n";
    // Declined: nothing is written.
    s.run(std::string(kIntoShapes) + save + "expect Overwrite C:\\CADLIB\\PAD4.SHP\nmenu 15 1\nmenu 13 1\n");
    EXPECT_EQ(shapeFile(s, "PAD4"), old);

    // Confirmed, but the disk takes no more than 40 bytes: "DISK ERROR", the old file stays whole.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &small);
    // The shape program alone, so that nothing but its save writes to the disk.
    s.runAndLook<AwShape>(save + "menu 15 2\nexpect DISK ERROR\n", [](AwShape&, const std::string&) {});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(shapeFile(s, "PAD4"), old);
    EXPECT_EQ(s.machine()->drive().findFiles("C:\\CADLIB\\*.*", false), std::vector<std::string>{"PAD4.SHP"});
}

// A file that is no symbol file is refused: the buffer loaded before stays as it was.
TEST(ShapeSession, AFileNotStartingWithTheMarkerIsRefusedAndTheBufferKept) {
    EditorSession s;
    addPadFour(s);
    test::writeFile(s.machine().hostFile("C:\\CADLIB\\BAD.SHP"), "NOT A SHAPE\n");
    s.run(std::string(kIntoShapes) +
          "move 2500 2700\nmenu 18 8\npick 2500 2700\ntype PAD4\nkey ENTER\nexpect Saved O.K.\n"
          "menu 13 15\nclick 12 4\nexpect Sel. for Place: PAD4\nzone -1500\nexpect P/C Shape selected O.K.\n"
          "menu 13 15\nclick 2 4\nexpect Sel. for Place: BAD\nzone -1500\nexpect INCORRECT FILE FORMAT\n"
          "menu 13 1\n");
    const Symbol* buffer = s.db().symbols().find(kShapeBuffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->name, "PAD4");
    EXPECT_EQ(buffer->elements.size(), 2);
    EXPECT_EQ(shapeMenuText(s, 14), "PAD4");
}

// Entry 7 of menu 13 shows the entry numbers and hides them again; a full redraw (F8) hides them.
TEST(ShapeSession, EntryNumbersAreToggledAndGoWithAFullRedraw) {
    struct Case {
        const char* script;
        bool shown;
    };
    const Case cases[] = {
        {"menu 13 7\n", true}, {"menu 13 7\nmenu 13 7\n", false}, {"menu 13 7\nkey F8\nmove 0 0\n", false}};
    for (const Case& c : cases) {
        EditorSession s;
        s.runAndLook<AwShape>(c.script, [&](AwShape& shape, const std::string&) {
            EXPECT_EQ(shape.editing().EntryNumbersShown, c.shown) << c.script;
        });
    }
}

TEST(ShapeSession, PlacingWithoutABufferIsTold) {
    EditorSession s;
    s.run(std::string(kIntoShapes) + "menu 13 11\nexpect No selected P/C Shape\nmenu 13 1\n");
    EXPECT_EQ(shapeMenuText(s, 14), "sh:");
    EXPECT_EQ(s.stored().elements.size(), 12);
}

// Entry 13 of menu 13 shows the shape directory and changes it through the library's probe.
TEST(ShapeSession, TheDirectoryEntryShowsAndSetsTheSymbolDirectory) {
    EditorSession s;
    addPadFour(s);
    s.machine()->drive().makeDirectory("C:\\SHAPES");
    s.run(std::string(kIntoShapes) + "menu 13 13\nexpect C:\\CADLIB\\ new -\ntype C:\\NOWHERE\nkey ENTER\n" +
          "key ENTER\ntype C:\\SHAPES\nkey ENTER\nexpect LIB MEMORY USED IN\n" +
          "move 2500 2700\nmenu 18 8\npick 2500 2700\ntype PAD4\nkey ENTER\nexpect Saved O.K.\nmenu 13 1\n");
    s.kernel().Slot.Read(string_slot::kSymbolDirSlot);
    EXPECT_EQ(s.kernel().Xfer.Get(), "C:\\SHAPES\\");
    EXPECT_EQ(shapeMenuText(s, 13), "C:\\SHAPES\\");
    EXPECT_EQ(s.machine()->drive().findFiles("C:\\SHAPES\\*.SHP", false),
              std::vector<std::string>{"PAD4.SHP"});
}

}  // namespace
}  // namespace aw
