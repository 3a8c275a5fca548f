// The pick model: what Cursor.Track reports for picks of entries of each kind, of headings, of the
// drawing area, and how Menu.Show and the links decide which menu is active.
#include "graphics_test_support.h"
#include "resident/menus/menu_layout.h"

namespace aw {

using namespace aw::resident;
namespace {

// Menu 0 links to 50. Menus 50 and 100 name no return menu, while menu 4 names 0. Entry 12 of menu
// 50 carries its own text, and in the LAYERS menu 100 an entry's value is a layer number. The
// expected numbers in the tests below are taken from here, so a change to a record needs a look at
// each of them.
constexpr const char* kMenus =
    "MENUFILE\n"
    "VERSION 1\n"
    "MENU 0 100 0 -\n"
    "ENTRY 0 1 101 0 COMMAND\n"
    "ENTRY 0 2 102 0 LINK 50\n"
    "ENTRY 0 3 103 7 SELECT\n"
    "MENU 50 150 9 -\n"
    "ENTRY 50 4 154 0 COMMAND\n"
    "ENTRY 50 11 151 5 SELECT\n"
    "ENTRY 50 12 152 10 SELECT | 1:1\n"
    "MENU 4 140 0 0\n"
    "ENTRY 4 1 141 0 COMMAND\n"
    "ENTRY 4 2 142 0 COMMAND\n"
    "MENU 100 160 0 - LAYERS\n"
    "ENTRY 100 1 161 3 COMMAND\n";

constexpr const char* kTexts =
    "TEXTFILE\n"
    "VERSION 1\n"
    "OWNER AWTEST\n"
    "TEXT 100 MAIN\n"
    "TEXT 101 Redraw\n"
    "TEXT 102 View\n"
    "TEXT 150 VIEW\n"
    "TEXT 151 Zoom 5\n";

class MenuPickTest : public test::GraphicsTest {
protected:
    // Both files must be on the drive before they are loaded. Each load is checked at once because
    // the next kernel call writes its own status into the same result block. Showing menu 0 last
    // gives each test the root as its active menu.
    void SetUp() override {
        writeSystemFile("AWTEST.MEN", kMenus);
        writeSystemFile("AWTEST.TXT", kTexts);
        k.Menu.LoadFile(0, "AWTEST.MEN");
        ASSERT_EQ(w.result.status, 0) << menus().loadProblem();
        k.Menu.LoadFile(1, "AWTEST.TXT");
        ASSERT_EQ(w.result.status, 0) << menus().loadProblem();
        k.Menu.Show(0, 0);
    }
    // One Cursor.Track over one scripted step.
    ResultBlock track(const std::string& step) {
        // Each step gets a new script, but the kernel keeps its menus, marks and last position, so
        // successive calls build on one another. The result is returned as a copy that later
        // kernel calls do not change.
        script(step + "\n");
        k.Cursor.Track(1);
        return w.result;
    }
};

struct PickCase {
    const char* name;
    const char* step;
    int16_t event, menu, item, value;
};

class EntryKinds : public MenuPickTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(EntryKinds, APickReportsWhatItsKindSays) {
    const PickCase& c = GetParam();
    // Puts the last drawing-area position at 30,40, which the menu pick must then report although
    // it has no board position of its own.
    track("move 30 40");
    ResultBlock r = track(c.step);
    EXPECT_EQ(r.event, c.event);
    EXPECT_EQ(r.menu, c.menu);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.x, 30) << "a menu pick reports the last drawing-area position";
    EXPECT_EQ(r.y, 40);
}

// A command or selectable entry reports event 1 with its own menu, number and value. A link
// reports event 0 and the menu it opens, here 50. A heading counts as entry 0 and reports the
// heading value, 9 for menu 50. Picks that hit nothing leave all four words at 0.
INSTANTIATE_TEST_SUITE_P(Picks, EntryKinds,
                         ::testing::Values(PickCase{"command", "menu 0 1", 1, 0, 1, 0},
                                           PickCase{"selectable", "menu 0 3", 1, 0, 3, 7},
                                           PickCase{"link", "menu 0 2", 0, 50, 0, 0},
                                           PickCase{"heading", "menu 50 0", 1, 50, 0, 9},
                                           PickCase{"an entry that is not there", "menu 0 9", 0, 0, 0, 0},
                                           PickCase{"a menu that is not there", "menu 77 1", 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<PickCase>& row) {
                             std::string n = row.param.name;
                             // Test names may hold only letters, digits and underscores, so "an
                             // entry that is not there" becomes "an_entry_that_is_not_there". The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(MenuPickTest, ASelectableEntryBecomesCurrentACommandDoesNot) {
    track("menu 0 3");
    // Asked about entry 0, GetEntry puts the number of the menu's current entry in the menu word,
    // or 0 when there is none.
    k.Menu.GetEntry(0, 0);
    EXPECT_EQ(w.result.menu, 3);
    track("menu 0 1");
    k.Menu.GetEntry(0, 0);
    EXPECT_EQ(w.result.menu, 3);
}

TEST_F(MenuPickTest, ADrawingAreaPickReportsTheActiveMenuAndItsCurrentEntry) {
    ResultBlock r = track("pick 100 -200");
    EXPECT_EQ(r.event, 1);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.item, 0) << "no current entry";
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, -200);

    track("menu 0 2");  // opens 50
    // Entry 12 is selectable with value 10, so it becomes current in menu 50 and the board pick
    // after it reports 50, 12 and 10.
    track("menu 50 12");
    r = track("pick 5 6");
    EXPECT_EQ(r.menu, 50);
    EXPECT_EQ(r.item, 12);
    EXPECT_EQ(r.value, 10);
}

// A click on the board and a pick of the entry it reports look alike in the result words: byte 972
// tells them apart, on every return.
TEST_F(MenuPickTest, TheKernelSaysWhetherAPickWasMadeInTheDrawingArea) {
    track("menu 0 3");
    EXPECT_EQ(k.Param.Get(972), 0);
    ResultBlock r = track("pick 40 40");
    ASSERT_EQ(r.menu, 0);
    ASSERT_EQ(r.item, 3) << "the click reports the current entry";
    EXPECT_EQ(k.Param.Get(972), 1);
    r = track("menu 0 3");
    ASSERT_EQ(r.item, 3);
    EXPECT_EQ(k.Param.Get(972), 0) << "the same entry picked in the menu";
    // Sets the byte to 1 again, so that the movement that follows has something to clear.
    track("pick 40 40");
    track("move 10 10");
    EXPECT_EQ(k.Param.Get(972), 0) << "a movement";
}

TEST_F(MenuPickTest, RemovedEntriesAreNeverReported) {
    track("menu 50 11");
    // A link of all zeros removes the entry: picks no longer find it and its text number reads 0.
    k.Menu.SetEntryLink(50, 11, 0, 0, 0);
    ResultBlock r = track("menu 50 11");
    EXPECT_EQ(r.event, 0);
    // Marks the removed entry as current on purpose. The board pick must still report item 0, and
    // GetEntry must name no current entry.
    k.Menu.Select(50, 11);
    r = track("pick 0 0");
    EXPECT_EQ(r.menu, 50);
    EXPECT_EQ(r.item, 0) << "the removed current entry is not reported";
    k.Menu.GetEntry(50, 0);
    EXPECT_EQ(w.result.menu, 0);
    k.Menu.GetEntry(50, 11);
    EXPECT_EQ(w.result.status, 0);

    // A link brings it back.
    k.Menu.SetEntryLink(50, 11, 16, 4, 151);
    r = track("menu 50 11");
    EXPECT_EQ(r.event, 0);
    EXPECT_EQ(r.menu, 4) << "now a link to menu 4";
}

TEST_F(MenuPickTest, APickOfAMenuNotOnTheScreenOpensItFirst) {
    // Only menu 0 is open at this point. Menu 4 opens on top of it, its return menu, before the
    // pick is reported.
    ResultBlock r = track("menu 4 2");
    EXPECT_EQ(r.event, 1);
    EXPECT_EQ(r.menu, 4);
    EXPECT_EQ(r.item, 2);
    EXPECT_EQ(menus().active(), 4);
    EXPECT_EQ(menus().path(), (std::vector<int16_t>{0, 4}));
}

TEST_F(MenuPickTest, ShowModesDecideTheActiveMenu) {
    // Menu 50 names no return menu, yet the root stays at the bottom of the path.
    k.Menu.Show(50, 0);
    EXPECT_EQ(menus().path(), (std::vector<int16_t>{0, 50}));
    k.Menu.Show(4, 0);  // its file names menu 0 as its return menu
    EXPECT_EQ(menus().path(), (std::vector<int16_t>{0, 4}));
    k.Menu.Show(0, 1);
    EXPECT_EQ(menus().active(), 4) << "(0, 1) redraws and keeps the active menu";
    // Entry 0 is the heading, and its link replaces the return menu 0 from the file with 50.
    // Showing menu 4 then opens 50 beneath it.
    k.Menu.SetEntryLink(4, 0, 0, 50, 0);
    k.Menu.Show(4, 0);
    EXPECT_EQ(menus().path(), (std::vector<int16_t>{0, 50, 4})) << "the heading link names the return menu";
    k.Menu.Show(50, 1);
    EXPECT_EQ(menus().path(), (std::vector<int16_t>{0, 50})) << "the boxes above 50 close";
    k.Menu.Show(0, 0);
    EXPECT_EQ(menus().active(), 0);
    k.Menu.Show(99, 0);
    EXPECT_EQ(menus().active(), 0) << "a menu that is not loaded is not shown";
}

TEST_F(MenuPickTest, AHeadingLinkWithoutTextKeepsTheHeading) {
    k.Menu.SetEntryLink(4, 0, 0, 50, 0);
    k.Menu.GetEntry(4, 0);
    // GetEntry returns a text number in the status word, so 140 is the heading's text here and not
    // an error. Text 0 in the link left it alone, while 151 below replaces it.
    EXPECT_EQ(w.result.status, 140);
    k.Menu.SetEntryLink(4, 0, 0, 50, 151);
    k.Menu.GetEntry(4, 0);
    EXPECT_EQ(w.result.status, 151);
}

TEST_F(MenuPickTest, GetEntryReportsTextNumbersValuesAndTheCurrentEntry) {
    k.Menu.GetEntry(50, 11);
    EXPECT_EQ(w.result.status, 151);
    EXPECT_EQ(w.result.value, 5);
    k.Menu.Select(50, 12);
    k.Menu.GetEntry(50, 0);
    EXPECT_EQ(w.result.menu, 12);
    EXPECT_EQ(w.result.status, 150) << "the heading's text number";
    EXPECT_EQ(w.result.value, 9);
    k.Menu.SetEntryState(50, 12, 0);
    k.Menu.GetEntry(50, 0);
    EXPECT_EQ(w.result.menu, 0) << "state 0 takes the mark away";
    // An entry that does not exist reads as zeros, just as a removed one does.
    k.Menu.GetEntry(50, 99);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(w.result.value, 0);
}

TEST_F(MenuPickTest, EntryTextsComeFromTheFileAndTheProgramsAndSurviveUntilCleared) {
    k.Menu.GetEntryText(50, 12);
    EXPECT_EQ(k.Xfer.Get(), "1:1");
    k.Menu.SetEntryText(50, 11, "C:\\JOBS\\");
    k.Menu.GetEntryText(50, 11);
    EXPECT_EQ(k.Xfer.Get(), "C:\\JOBS\\");
    k.Menu.Show(50, 0);
    // The call names an entry but no menu, so menu 50 has to be shown first for the text to reach
    // its entry 4.
    k.Gfx.PutFieldText(4, 2, "12");
    k.Menu.GetEntryText(50, 4);
    EXPECT_EQ(k.Xfer.Get(), "12") << "the field text goes to the active menu";

    // Stored before the clear to show that text 0 outlives it, while texts 151 and 801 from the
    // file do not.
    k.Text.Put(0, "  ");
    k.Menu.Clear();
    k.Menu.GetEntryText(50, 11);
    EXPECT_EQ(k.Xfer.Get(), "");
    k.Text.Get(801);
    EXPECT_NE(w.result.status, 0) << "the set's texts are dropped";
    k.Text.Get(151);
    EXPECT_NE(w.result.status, 0);
    k.Text.Get(0);
    EXPECT_EQ(w.result.status, 0) << "the general text stays";
}

TEST_F(MenuPickTest, TheMenuAreaShowsTheActiveBoxWithMarksAndSwatches) {
    k.Layer.SetColour(3, 12);
    k.Menu.SetEntryState(100, 1, 3);
    k.Menu.Show(100, 0);
    auto rows =
        layoutMenus(menus(), kernel.texts(), g().layers(), g().layout().menu, FrameLayout::kMenuRowHeight);
    // Rows 0 to 3 are the heading and entries of menu 0, row 4 is the heading of menu 100 and row
    // 5 its one entry. That entry's value is 3, so its mark and swatch follow layer 3.
    ASSERT_EQ(rows.size(), 6u) << "menu 0 (heading and three entries) and the heading and entry of menu 100";
    EXPECT_EQ(rows[0].text, "MAIN");
    EXPECT_EQ(rows[2].text, "View");
    EXPECT_FALSE(rows[0].activeBox);
    EXPECT_TRUE(rows[5].activeBox);
    EXPECT_TRUE(rows[5].marked) << "layer 3 is shown";
    EXPECT_EQ(rows[5].swatch, 12);
    k.Layer.SetVisible(3, 0);
    // The rows are a snapshot, so the hidden layer shows only after a new layout.
    rows = layoutMenus(menus(), kernel.texts(), g().layers(), g().layout().menu, FrameLayout::kMenuRowHeight);
    EXPECT_FALSE(rows[5].marked);

    // The window finds the entry under the mouse in the same rows.
    const MenuRow* hit = menuRowAt(rows, rows[2].rect.x + 5, rows[2].rect.y + 5);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->menu, 0);
    EXPECT_EQ(hit->entry, 2);
}

}  // namespace
}  // namespace aw
