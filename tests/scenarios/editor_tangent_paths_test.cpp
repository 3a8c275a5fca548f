// The builder's board, then the symbol editor handed a layout object as the trace program hands it
// one: the artwork symbol gets a path with tangent arcs (a pick on the line through the last LINE
// and a turn of 9 degrees give LINEs, a turn of 11 degrees an ARC), a groundplane object a straight
// path that F6 turns into tangent arcs; each exit goes back to the trace program, which loads its
// own menu set again.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/parameter_map.h"
#include "resident/database_ops.h"
#include "shell/shell.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

using G = std::array<int16_t, 5>;

constexpr ProgramProfile kHandOverProfile{.name = "AWTRACKS", .shell = kGraphicsShellTraits};
constexpr int16_t kArtworkSymbol = -10001;
constexpr int16_t kGroundplane = -10003;

class EditorTangentPaths : public ::testing::Test {
protected:
    // The pictures of the paths, in the build folder.
    static std::filesystem::path snapshots() {
        const std::filesystem::path dir = std::filesystem::path(AW_BINARY_DIR) / "editor_snapshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
    Database& db() { return kernelDatabase(machine->kernel()); }

    // The bytes the trace program sets before it hands a layout object to the editor.
    void handOver(int16_t symbol) {
        machine.script("");
        Shell sh(machine->context(), kHandOverProfile);
        sh.InitCommon();
        KernelClient& k = sh.kernel();
        if (!db().symbols().find(symbol)) k.DbSymbols.Create(symbol, "GROUND");
        k.Param.Set(param_byte::kConductorWidthIndex, 3);
        k.Param.Set(param_byte::kConductorLayer, 2);
        k.Param.Set(param_byte::kOutlineWidth, 0);
        k.Param.Set(param_byte::kTextSizeIndex, 1);
        k.AuxParam.Set(param_word::kEditSymbol, symbol);
        k.Param.Set(param_byte::kLayoutObjectEdit, 1);
        k.Grid.Get(0);
        grid = sh.result().x;
        machine->kernel().dropRegistrations();
    }
    // What the trace program found on its arrival: the owner of the menu set and the layout-object flag.
    std::pair<std::string, int16_t> arrival() {
        machine.script("");
        Shell sh(machine->context(), kHandOverProfile);
        sh.InitCommon();
        sh.kernel().Text.Get(801);
        const std::string owner = sh.kernel().Xfer.Get();
        const int16_t flag = sh.kernel().Param.Get(param_byte::kLayoutObjectEdit);
        machine->kernel().dropRegistrations();
        return {owner, flag};
    }
    std::vector<std::string> lastTwoRun() {
        const std::vector<std::string>& ran = machine->loader().history();
        if (ran.size() < 2) return ran;
        return {ran.end() - 2, ran.end()};
    }

    test::TestMachine machine;
    int16_t grid = 0;
};

TEST_F(EditorTangentPaths, OnTheBuildersBoardAndBackToTheTracePrograms) {
    test::RunOnBuilderBoard(machine, test::BuilderSessionUpToHandOver());
    ASSERT_FALSE(HasFailure()) << "the builder's session failed";
    ASSERT_NE(db().symbols().find(kArtworkSymbol), nullptr);
    const std::size_t artworkLines = db().symbols().find(kArtworkSymbol)->elements.size();

    handOver(kArtworkSymbol);
    EXPECT_EQ(grid, 100) << "the board's grid, which every pick snaps to";
    machine.run("AWEDIT",
                "expect LIB MEMORY USED IN\n"
                "move 1000 1000\n"
                "menu 47 10\n"      // the path with tangent arcs from the cursor
                "pick 2000 1000\n"  // its direction only
                "pick 4800 1300\n"  // the arc's centre would lie beyond 16000: nothing
                "pick 2300 1100\n"  // a turn of 9 degrees (8.8): a LINE
                "pick 3600 1200\n"  // on the line through it: a LINE
                "pick 5900 1600\n"  // a turn of 11 degrees (10.9) to the left: an ARC
                "key F10\n"
                "expect LIB MEMORY USED IN\n"
                "snapshot " +
                    (snapshots() / "artwork_path.png").string() +
                    "\n"
                    "menu 30 1\n");  // back to the trace program
    EXPECT_EQ(lastTwoRun(), (std::vector<std::string>{"AWEDIT", "AWTRACKS"}));
    const Symbol& artwork = *db().symbols().find(kArtworkSymbol);
    ASSERT_EQ(artwork.elements.size(), artworkLines + 3);
    const auto& e = [&](std::size_t i) { return artwork.elements.at(static_cast<int>(artworkLines + i)); };
    EXPECT_EQ(e(1).type, 3);
    EXPECT_EQ(e(1).g, (G{1000, 1000, 2300, 1100, 0}));
    EXPECT_EQ(e(2).type, 3);
    EXPECT_EQ(e(2).g, (G{2300, 1100, 3600, 1200, 0}));
    EXPECT_EQ(e(3).type, 28);
    EXPECT_EQ(e(3).g, (G{2660, 13416, 12252, 1098, 44}));
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(e(i).layer, 0) << "the outline layer, as the artwork's own lines";
        EXPECT_EQ(e(i).width, 0) << i;
    }
    EXPECT_EQ(arrival(), (std::pair<std::string, int16_t>{"AWTRACKS  ", 0}))
        << "the trace program loaded its own set again; the layout-object flag is cleared";

    handOver(kGroundplane);
    machine.run("AWEDIT",
                "expect LIB MEMORY USED IN\n"
                "move 1000 -1000\n"
                "menu 42 14\n"  // a straight path from the cursor
                "pick 2000 -1000\n"
                "key F6\n"  // tangent arcs from here on
                "pick 3000 -500\n"
                "key F8\n"  // straight again, from the arc's end
                "pick 3000 500\n"
                "key F10\n"
                "snapshot " +
                    (snapshots() / "groundplane_path.png").string() +
                    "\n"
                    "menu 36 1\n");
    EXPECT_EQ(lastTwoRun(), (std::vector<std::string>{"AWEDIT", "AWTRACKS"}));
    const Symbol& ground = *db().symbols().find(kGroundplane);
    ASSERT_EQ(ground.elements.size(), 3);
    EXPECT_EQ(ground.elements.at(1).type, 3);
    EXPECT_EQ(ground.elements.at(1).g, (G{1000, -1000, 2000, -1000, 0}));
    // Centre 1250 above the line's end, 53 degrees counter-clockwise from straight below it.
    EXPECT_EQ(ground.elements.at(2).type, 28);
    EXPECT_EQ(ground.elements.at(2).g, (G{2000, 250, 1250, 1080, 213}));
    EXPECT_EQ(ground.elements.at(3).type, 3);
    EXPECT_EQ(ground.elements.at(3).g, (G{3002, -498, 3000, 500, 0}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ground.elements.at(i).layer, 2) << "the trace program's conductor layer";
        EXPECT_EQ(ground.elements.at(i).width, 16) << "the board's fourth trace width, of index 3";
    }
    EXPECT_EQ(arrival(), (std::pair<std::string, int16_t>{"AWTRACKS  ", 0}));
}

}  // namespace
}  // namespace aw
