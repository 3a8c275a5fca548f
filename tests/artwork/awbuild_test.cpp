// The builder around its loaders: start-up, the dispatch of its menus, its inputs, its display of
// database and artwork, and its ways out to the other programs.
#include "artwork/awbuild.h"

#include <gtest/gtest.h>

#include <set>

#include "browser/handover_items.h"
#include "recreate/menu_files.h"
#include "resident/menus/menu_files.h"
#include "resident/menus/menu_set.h"
#include "support/suite_profiles.h"
#include "tests/artwork/awbuild_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::ArtworkDraft;
using test::BuilderSession;

// Two round flashes and one square one, plus a single draw, all between 1000 and 2000 mils. The
// tests that build it count on exactly three flashes in the database.
ArtworkDraft smallBoard() {
    ArtworkDraft d;
    d.pad(10, 60).pad(11, 60, PadShape::Square).line(20, 12);
    d.flash(10, 1000, 1000).flash(11, 2000, 1000).flash(10, 1500, 2000);
    d.move(1000, 1000).draw(20, 2000, 1000);
    return d;
}

std::string dataFile(const char* name) {
    return test::readFile(std::string(AW_SOURCE_DIR) + "/data/" + name);
}

TEST(BuilderMenus, HoldEveryMenuAndEntryTheBuilderNames) {
    // The ASSERT after each reading matters: the data is dereferenced further down and is used
    // only once the reading is known to be good.
    FileReading<MenuFileData> menus = readMenuFile(dataFile("AWBUILD.MEN"));
    ASSERT_TRUE(menus.ok()) << describeProblem("AWBUILD.MEN", menus.problem);
    FileReading<TextFileData> texts = readTextFile(dataFile("AWBUILD.TXT"));
    ASSERT_TRUE(texts.ok()) << describeProblem("AWBUILD.TXT", texts.problem);
    EXPECT_EQ(texts.data->owner, "AWBUILD");
    FileReading<CommentFileData> comments = readCommentFile(dataFile("AWBUILD.CMT"));
    ASSERT_TRUE(comments.ok()) << describeProblem("AWBUILD.CMT", comments.problem);
    const auto& m = menus.data->menus;
    auto entry = [&](int menu, int e) -> const MenuEntry* {
        auto it = m.find(static_cast<int16_t>(menu));
        return it == m.end() ? nullptr : it->second.live(static_cast<int16_t>(e));
    };
    for (const AwBuild::Row& row : AwBuild::kRows) {
        ASSERT_EQ(m.count(row.menu), 1u) << row.menu;
        // A row with entry 0 names only a menu, so the check that the menu exists is enough for
        // it.
        if (row.entry != 0) {
            EXPECT_NE(entry(row.menu, row.entry), nullptr) << row.menu << "," << row.entry;
        }
    }
    // The values the builder takes from its entries.
    struct Value {
        int menu, entry, value;
    };
    // Each triple is menu, entry and the value stored in that entry. On menu 100, for example,
    // entry 1 holds 0 and entry 16 holds 15, so an entry there stands for the layer one below its
    // own number.
    const Value values[] = {{1, 11, 1}, {1, 14, 10}, {1, 17, 100}, {2, 11, 1},   {2, 13, 3},  {2, 15, 5},
                            {6, 11, 0}, {6, 26, 15}, {101, 15, 2}, {101, 4, 13}, {13, 11, 1}, {13, 12, 0},
                            {14, 9, 0}, {14, 10, 1}, {100, 1, 0},  {100, 16, 15}};
    for (const Value& v : values) {
        const MenuEntry* e = entry(v.menu, v.entry);
        ASSERT_NE(e, nullptr) << v.menu << "," << v.entry;
        EXPECT_EQ(e->value, v.value) << v.menu << "," << v.entry;
    }
    EXPECT_TRUE(m.at(100).layerMenu);
    for (int e : {1, 2}) EXPECT_NE(entry(7, e), nullptr) << "the question box";
    EXPECT_NE(entry(8, 1), nullptr) << "the message box";
    // Entries whose texts the builder rewrites each have a text of their own.
    std::set<int16_t> used;
    for (const auto& [number, menu] : m)
        for (const auto& [e, item] : menu.entries) {
            EXPECT_EQ(texts.data->texts.count(item.text), 1u) << number << "," << e;
            // The insert fails on a text number already seen. If two entries shared one text,
            // rewriting it for the first would change what the second shows.
            EXPECT_TRUE(used.insert(item.text).second) << number << "," << e;
        }
}

TEST(Builder, StartsWithItsInitialSettings) {
    BuilderSession s;
    s.run("");
    EXPECT_EQ(s.entryText(4, 2), "C:\\CADJOB\\");
    EXPECT_EQ(s.entryText(5, 13), "C:\\CADJOB\\");
    EXPECT_EQ(s.entryText(4, 12), "BACKUP");
    EXPECT_EQ(s.entryText(5, 5), ".000\" ");
    EXPECT_EQ(s.entryText(5, 3), ".000\" ");
    const MenuSet& menus = s.machine()->kernel().room<MenuSet>();
    for (const auto& [menu, entry] : {std::pair{2, 11}, {6, 11}, {101, 15}, {13, 11}, {14, 9}})
        EXPECT_EQ(menus.find(static_cast<int16_t>(menu))->current, entry) << menu;
    EXPECT_EQ(menus.find(1)->current, 14) << "the zoom 10 of a new kernel";
    s.machine().script("");
    // A shell opened on the same machine reads what the builder left in the kernel. The get calls
    // put their answers in sh.result(), so each must be checked before the next one is made.
    Shell sh(s.machine()->context(), test::profileOf("AWCOMPS"));
    sh.InitCommon();
    EXPECT_EQ(sh.kernel().Param.Get(24), 1);
    EXPECT_EQ(sh.kernel().Param.Get(19), 0);
    sh.kernel().Grid.Get(0);
    EXPECT_EQ(sh.result().item, 1);
    EXPECT_EQ(sh.result().x, 100) << "grid 1 of 100 mils, selected";
}

struct OffsetCase {
    const char* name;
    bool direct;  // without the main menu's set-up: millimetres
    const char* typed;
    const char* shown;
    int beeps;
};

// Both units have the same limit, since 406.4 mm is 16 inches. The last case shows the rounding to
// whole mils: 1 mm is 39.37 mils, kept as 39, and 39 x 0.0254 gives the .991mm shown.
TEST(Builder, OffsetsAreTypedInTheUnitOfMeasure) {
    const OffsetCase cases[] = {
        {"16 inches", false, "16", "16.000\" ", 0},
        {"16.5 inches are refused", false, "16.5\nkey ENTER\ntype -3.25", "-3.250\" ", 1},
        {"406.4 millimetres", true, "406.4", "406.400mm", 0},
        {"406.5 millimetres are refused", true, "406.5\nkey ENTER\ntype 1", ".991mm", 1},
    };
    for (const OffsetCase& c : cases) {
        BuilderSession s({}, c.direct);
        const std::string prompt = c.direct ? "X offset <mm> - " : "X offset <inch> - ";
        // A case that tries two values carries the first ENTER inside its typed text; the ENTER
        // added here closes the last value. The expected prompt also proves which unit is in
        // force.
        s.run("menu 5 6\nexpect " + prompt + "\ntype " + c.typed + "\nkey ENTER\n");
        EXPECT_EQ(s.entryText(5, 5), c.shown) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

TEST(Builder, TheOffsetOfTheArtworkAtTheBoardsEdge) {
    BuilderSession s({}, true);
    ArtworkDraft d;
    d.pad(10, 60).flash(10, 0, 0);
    s.artwork("ONE", d);
    // The offset must be typed before the build, which applies it to each flash: 406.4 mm is 16000
    // mils, so the flash at 0,0 has to land at x 16000.
    s.run("menu 5 6\ntype 406.4\nkey ENTER\n" + s.select("ONE") + "menu 12 15\n");
    EXPECT_TRUE(s.flashAt(16000, 0));
}

TEST(Builder, TheJobDirectoryIsCheckedAndKept) {
    BuilderSession s;
    s.run(
        "menu 4 3\nexpect Job dir - \ntype C\nkey ENTER\ntype C:\\NOWHERE\nkey ENTER\nkey ENTER\n"
        "type C:\\AW\nkey ENTER\n");
    // The path is typed without a closing backslash, while the kernel slot and the menu entry must
    // both hold it with one.
    EXPECT_EQ(s.machine()->kernel().slot(8).text, "C:\\AW\\");
    EXPECT_EQ(s.entryText(4, 2), "C:\\AW\\");
    EXPECT_EQ(s.entryText(5, 13), "C:\\CADJOB\\") << "the artwork directory is a field of its own";
    EXPECT_EQ(s.beeps(), 1) << "a directory that does not exist";
}

TEST(Builder, ACancelledArtworkChoiceLeavesNoName) {
    BuilderSession s;
    s.artwork("TOPC", smallBoard());
    // The first choice succeeds; the second visit to the browser leaves through zone -1400 instead
    // of the -1500 that select uses. The cancel must clear the earlier name too, so the build that
    // follows looks for a file with no name and makes no components.
    s.run(s.select("TOPC") + "menu 5 12\nzone -1400\nmenu 12 15\n");
    EXPECT_EQ(s.entryText(5, 11), "af:");
    EXPECT_NE(s.messageLine().find("af:.ART"), std::string::npos) << s.messageLine();
    EXPECT_EQ(s.db().components().count(), 0u);
}

TEST(Builder, TheDisplaySwitches) {
    BuilderSession s;
    s.artwork("TOPC", smallBoard());
    // Entry 4 of the layer menu carries layer 3, which is why layer 3 is the one checked below.
    s.run(s.select("TOPC") + "menu 12 15\nmenu 11 12\nmenu 100 4\n");
    s.machine().script("");
    Shell sh(s.machine()->context(), test::profileOf("AWCOMPS"));
    sh.InitCommon();
    EXPECT_EQ(sh.kernel().Param.Get(24), 0) << "pads as marks";
    sh.kernel().Layer.GetVisible(3);
    EXPECT_EQ(sh.result().x, 0) << "layer 3 hidden";
}

TEST(Builder, TheArtworkDisplayTellsOfItemsOffTheBoard) {
    BuilderSession s;
    ArtworkDraft d = smallBoard();
    d.flash(10, 40000, 1000).flash(10, -30000, 1000);
    // Set by hand because extents taken from the items would stretch from -30000 to 40000 with the
    // two far flashes. The frame stays on the board and only those flashes fall outside it.
    d.extents = std::array<float, 4>{1000, 1000, 2000, 2000};
    s.artwork("OFF", d);
    s.artwork("TOPC", smallBoard());
    s.run(s.select("OFF") + "menu 5 2\n");
    EXPECT_EQ(s.messageLine(), "ARTWRK file - cordinates off range");
    EXPECT_EQ(s.beeps(), 2) << "one beep for every item off the board";

    BuilderSession t;
    t.artwork("TOPC", smallBoard());
    // Menu 14 entry 10 holds the value 1 and turns the artwork display on. The test never asks for
    // the display itself, so the single 100 Hz tone can only come from the redraw after the zoom
    // pick.
    t.run(t.select("TOPC") + "menu 14 10\nmenu 1 15\n");
    EXPECT_EQ(t.tonesOf(100), 1) << "the redraw of a zoom draws the artwork too";
}

TEST(Builder, ComingFromTheGerberInputTheViewIsShownAfresh) {
    BuilderSession s({}, true);
    s.machine().script("");
    {
        // Plays the part of the Gerber input: it leaves a shifted view, a 1 in parameter 12 and a
        // zoom in parameter 10. The block closes this shell before the builder runs on the same
        // kernel.
        Shell sh(s.machine()->context(), test::profileOf("AWIMPORT"));
        sh.InitCommon();
        sh.kernel().View.Set(3000, 3000, 2);
        sh.kernel().Param.Set(12, 1);
        sh.kernel().Param.Set(10, 20);
    }
    s.run("");
    const GraphicsState& g = s.machine()->kernel().graphics();
    EXPECT_EQ(g.centreX, 0);
    EXPECT_EQ(g.centreY, 0);
    // The zoom expected is the 20 from parameter 10, not the 2 set with the view.
    EXPECT_EQ(g.zoom, 20);
    Shell sh(s.machine()->context(), test::profileOf("AWCOMPS"));
    s.machine().script("");
    sh.InitCommon();
    // The builder must put the parameter back to 0 once it has acted on it, or the next start
    // would reset the view again.
    EXPECT_EQ(sh.kernel().Param.Get(12), 0);
}

// The pick that leaves the builder and the program it should start. With returnAddress set, that
// program finds its way back to the builder, which adds one more name to the history.
struct HandOver {
    const char* pick;
    const char* program;
    bool returnAddress;
    bool built;
};

TEST(Builder, TheHandOverToTheComponentProgramStartsItOnTheDatabase) {
    BuilderSession s;
    s.artwork("TOPC", smallBoard());
    s.run(s.select("TOPC") + "menu 12 15\nmenu 60 12\n");
    EXPECT_EQ(s.history().back(), "AWCOMPS");
    EXPECT_EQ(s.flashCount(), 3) << "the database stays in the kernel";
    // The component program is not expected to come back, so no return item may be left in the
    // kernel for a later program to follow.
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kReturnModuleItem), nullptr);
}

TEST(Builder, TheHandOverToTheRecreationProgramsFailsCleanlyUntilTheyExist) {
    const HandOver cases[] = {{"menu 60 6\n", "AWTRACKS", false, true},
                              {"menu 60 3\n", "AWSWEEP", true, true}};
    for (const HandOver& c : cases) {
        BuilderSession s;
        s.artwork("TOPC", smallBoard());
        if (c.built) {
            // A program that took the return address goes back by it.
            s.run(s.select("TOPC") + "menu 12 15\n" + c.pick + (c.returnAddress ? "menu 0 1\n" : ""));
            const std::vector<std::string>& h = s.history();
            ASSERT_GE(h.size(), 2u);
            // After a return the builder is last in the history and the program stands just before
            // it; without one the program itself is last.
            EXPECT_EQ(c.returnAddress ? h[h.size() - 2] : h.back(), c.program);
            if (c.returnAddress) {
                EXPECT_EQ(h.back(), "AWBUILD") << c.program;
            }
            EXPECT_EQ(s.flashCount(), 3) << c.program << ": the database stays in the kernel";
            continue;
        }
        s.run(s.select("TOPC") + "menu 12 15\n" + c.pick + "expect 53\nexpect C:\\AW>\n");
        EXPECT_EQ(s.history().back(), "AWBUILD") << c.program << ": the builder stopped in its error trap";
        EXPECT_EQ(s.flashCount(), 3) << c.program << ": the database stays in the kernel";
        const NamedItem* item = s.machine()->kernel().items().find(kernel_item::kReturnModuleItem);
        EXPECT_EQ(item != nullptr, c.returnAddress) << c.program;
        if (item) {
            EXPECT_EQ(item->name, "AWBUILD") << c.program;
        }
    }
}

TEST(Builder, TheStatisticsEntryReachesTheStatisticsProgramAndComesBack) {
    BuilderSession s;
    s.artwork("TOPC", smallBoard());
    s.run(s.select("TOPC") +
          "menu 12 15\nmenu 0 9\nexpect CURRENT LAYOUT DATABASE STATISCTICS\nzone 3\n"
          // The board outline's four sides, on layer 0, are all the builder's trace segments.
          "expect Total number of Trace Segments:  4 = 100%\nexpect Layer 14\nzone 1\nzone 100\n");
    const std::vector<std::string>& h = s.history();
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[h.size() - 2], "AWCOUNT");
    EXPECT_EQ(h.back(), "AWBUILD");
    EXPECT_EQ(s.flashCount(), 3) << "the database stays in the kernel";
    // The return item has served its purpose once the builder runs again, so it must be gone by
    // now.
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kReturnModuleItem), nullptr);
}

TEST(Builder, TheMainMenuAndTheUtilitiesAreReached) {
    BuilderSession s;
    s.artwork("TOPC", smallBoard());
    // Saved through the utilities, which come back to the builder; then to the main menu.
    s.run(s.select("TOPC") +
          "menu 12 15\nmenu 4 14\ntype BOARD1\nkey ENTER\nmenu 0 1\n"
          "expect M A I N    M E N U\n");
    const auto& h = s.history();
    ASSERT_GE(h.size(), 5u);
    // Saving goes out to AWTOOLS and back, which gives the builder its second place; menu 0 1 then
    // leads on to the main menu. The size check above keeps the step back of four names inside the
    // list.
    EXPECT_EQ(std::vector<std::string>(h.end() - 4, h.end()),
              (std::vector<std::string>{"AWBUILD", "AWTOOLS", "AWBUILD", "AWMENU"}));
    EXPECT_TRUE(std::filesystem::exists(s.machine().hostFile("C:\\CADJOB\\BOARD1.FLA")));
}

}  // namespace
}  // namespace aw
