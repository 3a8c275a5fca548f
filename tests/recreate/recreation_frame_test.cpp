/*
 * Takes the frame shared by the graphics programs through start-up, the wait for a menu pick, the
 * serving of that pick and the way out to another program. State passes between programs through
 * the kernel's items, slots and parameters, which leaveState fills before the frame starts.
 * WaitForPick stores the pick in the frame, and Serve looks it up in a table of rows, which either
 * call a handler or chain to a program. A chain surfaces here as a ChainRequest exception, and a
 * chain to a missing program as ProgramEnd.
 */
#include "recreate/recreation_frame.h"

#include <gtest/gtest.h>

#include "browser/handover_items.h"
#include "platform/program_loader.h"
#include "recreate/frame_session.h"
#include "recreate/menu_files.h"
#include "recreate/parameter_items.h"

namespace aw {
namespace {

using test::chainTarget;
using test::FrameProgram;
using test::FrameSession;
using test::frameText;
using test::kSharedRows;

// Gives 1 for a visible layer and 0 for a hidden one. The answer arrives in the shell's shared
// result, so it is read right after the query.
int16_t layerShown(FrameSession& s, int layer) {
    s.k().Layer.GetVisible(layer);
    return s.sh().result().x;
}

// The state a program before leaves behind: a hidden layer in item 2011, an interrupted utility
// call, directories in the slots, a zoom and a view.
void leaveState(FrameSession& s, int16_t viewResetPending) {
    KernelClient& k = s.k();
    // The shell has to be set up before the kernel calls below, and all of this has to happen
    // before the frame starts, as start-up is what reads it.
    s.sh().InitCommon();
    k.Item.Store(kernel_item::kLayerVisibilityItem, "LAYERS");
    // One entry per layer, 16 in all; only layer 3 gets a 0 and is hidden.
    for (int l = 0; l < 16; ++l)
        k.Item.AppendEntry(kernel_item::kLayerVisibilityItem, -1, 0, 0, 0, l == 3 ? 0 : 1, 0);
    k.Item.Store(kernel_item::kUtilityCallItem, "AWCOMPS");
    k.Item.Store(kernel_item::kUtilityArgItems[4], "ARG5");
    for (const auto& [slot, text] :
         {std::pair{7, "C:\\LIB\\"}, std::pair{8, "C:\\JOBS\\"}, std::pair{9, "C:\\DEV\\"}}) {
        // Slot.Write stores what the transfer buffer holds, so the text is put there first.
        k.Xfer.Put(text);
        k.Slot.Write(slot);
    }
    // The kept zoom is 20 while the view is set to 5, so the tests can tell which of the two
    // start-up used.
    k.Param.Set(10, 20);
    k.View.Set(100, 200, 5);
    k.Param.Set(12, viewResetPending);
}

TEST(FrameStartUp, TakesOverWhatThePreviousProgramLeft) {
    FrameSession s;
    leaveState(s, 0);
    s.start();
    RecreationFrame& f = s.frame();
    EXPECT_EQ(layerShown(s, 3), 0) << "the layer states come back";
    EXPECT_EQ(layerShown(s, 4), 1);
    // The interrupted call and its argument are cleared, so they cannot be taken for a call of
    // this program.
    EXPECT_EQ(s.kernel().items().find(kernel_item::kUtilityCallItem), nullptr);
    EXPECT_EQ(s.kernel().items().find(kernel_item::kUtilityArgItems[4]), nullptr);
    for (int16_t item :
         {kernel_item::kTraceWidthItem, kernel_item::kTextSizeItem, kernel_item::kOutlineWidthItem,
          kernel_item::kDefaultPadItem, kernel_item::kParamSyncItem})
        EXPECT_NE(s.kernel().items().find(item), nullptr) << item;
    EXPECT_EQ(s.k().Param.Get(19), 0);
    EXPECT_EQ(s.k().Param.Get(24), 1);
    EXPECT_EQ(f.SystemDirectory, "C:\\AW\\");
    EXPECT_EQ(f.Directories.job, "C:\\JOBS\\");
    EXPECT_EQ(f.Directories.device, "C:\\DEV\\");
    EXPECT_EQ(s.kernel().texts()[frameText(8, 2)], "C:\\JOBS\\");
    EXPECT_EQ(s.kernel().texts()[frameText(8, 6)], "C:\\LIB\\");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 3), "C:\\JOBS\\");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 7), "C:\\LIB\\");
    EXPECT_EQ(s.kernel().texts()[frameText(8, 12)], "BACKUP") << "no board: the backup job";
    EXPECT_EQ(f.view().Zoom, 20);
    EXPECT_EQ(f.view().PickTolerance, 40);
    // Without a reset pending the view stays as the program before left it.
    EXPECT_EQ(s.kernel().graphics().centreX, 100);
    // The view keeps its 5 although the frame's own zoom above took the kept 20.
    EXPECT_EQ(s.kernel().graphics().zoom, 5);
    EXPECT_EQ(s.messageLine(), "");
}

TEST(FrameStartUp, APendingResetShowsTheWholeBoardAtTheKeptZoom) {
    FrameSession s;
    leaveState(s, 1);
    s.start();
    EXPECT_EQ(s.kernel().graphics().centreX, 0);
    EXPECT_EQ(s.kernel().graphics().centreY, 0);
    EXPECT_EQ(s.kernel().graphics().zoom, 20);
    // The request is used up, so the next start does not reset the view again.
    EXPECT_EQ(s.k().Param.Get(12), 0);
}

TEST(FrameStartUp, TheBuilderFormKeepsItsOwnDirectoriesAndRedrawsAfterItsMenus) {
    FrameSession s("AWBUILD");
    leaveState(s, 1);
    std::vector<std::string> order;
    // Each hook adds a word to the list, which turns the order of the start-up steps into
    // something that can be compared.
    RecreationFrame::StartUpSteps steps;
    steps.beforeMenus = [&] { order.push_back("before menus"); };
    steps.menuFields = [&] { order.push_back("fields"); };
    steps.afterShow = [&] { order.push_back("shown"); };
    // Set before the start, because the redraw under test happens during it.
    s.frame().view().redraw = [&] { order.push_back("redraw"); };
    s.start("", steps);
    EXPECT_EQ(layerShown(s, 3), 1) << "the builder restores no layer states";
    // Unlike in the reset test above, the flag is still set after the start.
    EXPECT_EQ(s.frame().ViewResetPending, 1);
    EXPECT_EQ(s.frame().Directories.job, "C:\\JOBS\\");
    // Slot 7 holds a directory, but this form does not take it over.
    EXPECT_EQ(s.frame().Directories.symbol, "");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 3), "") << "no file menu of the recreation programs";
    EXPECT_EQ(order, (std::vector<std::string>{"before menus", "fields", "redraw", "shown"}));
}

TEST(FrameLoop, WaitsForAPickOfAnEntryAndReadsIt) {
    FrameSession s;
    s.start();
    // A pick in the drawing area with no entry selected and a pick of the view menu are not the
    // program's; the view pick changes the zoom on the way.
    s.script("pick 100 100\nmenu 50 15\nmove 10 10\nmenu 60 9\n");
    s.frame().WaitForPick();
    RecreationFrame& f = s.frame();
    EXPECT_EQ(f.Pick.menu, 60);
    EXPECT_EQ(f.Pick.entry, 9);
    EXPECT_EQ(f.EntryText, "Tracks");
    EXPECT_EQ(f.view().Zoom, 20);
    EXPECT_EQ(f.Location, 7009) << "1000 + menu x 100 + entry";
}

struct SharedRowCase {
    const char* name;
    const char* script;
    const char* chainedTo;  // nullptr: the pick is served without a chain
};

TEST(FrameLoop, SharedRows) {
    const SharedRowCase cases[] = {
        {"main menu", "menu 0 1\n", "AWMENU"},
        {"file list", "menu 27 12\n", "AWTOOLS"},
        {"load by name", "menu 8 16\ntype JOB7\nkey ENTER\n", "AWTOOLS"},
        {"directory", "menu 8 5\ntype C:\\AW\nkey ENTER\n", nullptr},
    };
    for (const SharedRowCase& c : cases) {
        // A session per case, since a chain or a typed input leaves the kernel changed.
        FrameSession s;
        s.start();
        s.script(c.script);
        s.frame().WaitForPick();
        if (!c.chainedTo) {
            // The row without a chain is looked up and its handler called directly, so its return
            // value can be checked. The handler reads the rest of the script, the typed directory
            // and ENTER.
            const FrameProgram::Row* row = RowFor<FrameProgram>(kSharedRows, s.frame().Pick, false);
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_TRUE((s.program().*row->handler)()) << c.name;
            continue;
        }
        try {
            s.frame().Serve<FrameProgram>(s.program(), kSharedRows);
            // Reached only if Serve returns, which a chaining row must not do.
            ADD_FAILURE() << c.name << ": no chain";
        } catch (const ChainRequest& chain) {
            EXPECT_EQ(chain.program(), c.chainedTo) << c.name;
        }
    }
}

TEST(FrameLoop, TheDirectoryInputOfTheFileMenu) {
    FrameSession s;
    s.start();
    // The directory is typed without its final backslash and must come out with one in the frame,
    // in slot 9 and in both menu texts.
    s.script("menu 8 5\nexpect File entry - \ntype C:\\AW\nkey ENTER\n");
    s.frame().WaitForPick();
    s.frame().Serve<FrameProgram>(s.program(), kSharedRows);
    EXPECT_EQ(s.frame().Directories.device, "C:\\AW\\");
    EXPECT_EQ(s.kernel().slot(9).text, "C:\\AW\\");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 5), "C:\\AW\\");
    EXPECT_EQ(s.kernel().texts()[frameText(8, 4)], "C:\\AW\\");
}

TEST(FrameLoop, BackToTheCaller) {
    FrameSession s;
    s.start();
    // The same session serves both ways out: the exception ends the first chain, and the frame can
    // then leave again under another name.
    s.frame().ReturnName = "AWTOOLS";
    EXPECT_EQ(chainTarget([&] { s.frame().LeaveToCaller(); }), "AWTOOLS");
    EXPECT_TRUE(s.kernel().graphics().holdsScreen) << "only the main menu gets the text screen first";
    s.frame().ReturnName = "AWMENU";
    EXPECT_EQ(chainTarget([&] { s.frame().LeaveToCaller(); }), "AWMENU");
    EXPECT_FALSE(s.kernel().graphics().holdsScreen);
}

// Neither target exists. Only the first row asks for a return address, so the test can see that
// the running program's name is stored for that row alone.
constexpr FrameProgram::Row kSteps[] = {
    {.menu = 60, .entry = 3, .chainTo = "AWGONE", .returnAddress = true},
    {.menu = 60, .entry = 9, .chainTo = "AWMISSNG"},
};

// The shared rows, then `own` rows, then the next steps.
std::vector<FrameProgram::Row> rowsOf(std::span<const FrameProgram::Row> own) {
    // The order decides who serves a pick: an own row placed ahead of a next step takes a pick
    // that both match.
    std::vector<FrameProgram::Row> rows(std::begin(kSharedRows), std::end(kSharedRows));
    rows.insert(rows.end(), own.begin(), own.end());
    rows.insert(rows.end(), std::begin(kSteps), std::end(kSteps));
    return rows;
}

TEST(FrameLoop, ANextStepToAProgramThatIsMissingEndsInTheErrorTrap) {
    // The trap reports the pick being served: 1000 + menu x 100 + entry.
    const struct {
        const FrameProgram::Row& step;
        const char* location;
    } cases[] = {{kSteps[0], "7003"}, {kSteps[1], "7009"}};
    for (const auto& [step, location] : cases) {
        FrameSession s;
        s.start();
        s.script("menu 60 " + std::to_string(step.entry) + "\n");
        EXPECT_THROW(s.program().run(rowsOf({})), ProgramEnd) << step.chainTo;
        EXPECT_FALSE(s.kernel().graphics().holdsScreen);
        EXPECT_NE(s.screenText().find("53"), std::string::npos) << s.screenText();
        // For entry 3 of menu 60 this is 1000 + 6000 + 3 = 7003.
        EXPECT_NE(s.screenText().find(location), std::string::npos) << s.screenText();
        EXPECT_EQ(s.itemText(kernel_item::kReturnModuleItem), step.returnAddress ? "AWHOLES" : "<none>")
            << step.chainTo;
    }
}

TEST(FrameLoop, TheProgramsOwnRowsComeBeforeTheNextSteps) {
    FrameSession s;
    s.start();
    s.script("menu 0 12\nmenu 60 9\n");
    std::vector<CursorPick> taken;
    s.program().own = [&] {
        taken.push_back(s.frame().Pick);
        // Reports the pick as served, and the loop goes on to the next wait.
        return true;
    };
    // The second row covers every entry of menu 60, including entry 9, which the next steps would
    // otherwise chain.
    constexpr FrameProgram::Row own[] = {{0, 12, &FrameProgram::ownRow},
                                         {60, kAnyEntry, &FrameProgram::ownRow}};
    // The script runs out in the third wait.
    EXPECT_ANY_THROW(s.program().run(rowsOf(own)));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].entry, 12);
    EXPECT_EQ(taken[1].entry, 9) << "taken by the program, not chained";
}

}  // namespace
}  // namespace aw
