// Sessions with the symbol editor as the library program hands a symbol over: the usage message,
// the view, grid and unit menus with the read-out, construction and reference points, the layer
// and width picks, the connections with select mode, every exit into the chaining error while the
// next program is missing, and a layout object entered as the trace program would. The pictures go
// to editor_snapshots/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;

// Scripts write their pictures through this path, so the folder is created before a script string
// is built. Calling it again is harmless, because create_directories accepts a folder that already
// exists.
std::string snapshotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(AW_BINARY_DIR) / "editor_snapshots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Grid.Get returns nothing here; its two answers are left in the shell's result, one in item and
// one in x. The flag picks which to read, and each call repeats the Get, so an earlier kernel call
// cannot leave a stale result.
int16_t gridGet(EditorSession& s, int16_t k, bool value) {
    s.kernel().Grid.Get(k);
    return value ? s.shell().result().x : s.shell().result().item;
}

// Cursor positions are in mils, so the read-out can be checked by hand: 3000, 4000 gives the 3-4-5
// triangle, 1000 mils reads 25.40 after the switch to mm, and 1000, 500 gives the root of 1.25,
// 1.118.
TEST(EditorSession, ViewGridUnitsAndTheReadOut) {
    EditorSession s;
    s.run(
        "expect LIB MEMORY USED IN\n"
        "menu 21 15\n"
        "expect LIB MEMORY USED IN\n"
        "menu 22 14\n"
        "menu 22 11\n"
        "expect Grid value (.001 - 1.000 inch ) -\n"
        "type .025\n"
        "key ENTER\n"
        "key F1\n"
        "move 1000 0\n"
        "expect dX=  1.000 dY=   .000 D=  1.000\n"
        "move 3000 4000\n"
        "expect dX=  3.000 dY=  4.000 D=  5.000\n"
        "menu 9 13\n"
        "move 1000 0\n"
        "expect dX=  25.40 dY=    .00 D=  25.40\n"
        "menu 9 14\n"
        "move 1000 500\n"
        "expect dX=  1.000 dY=   .500 D=  1.118\n");
    KernelClient& k = s.kernel();
    EXPECT_EQ(k.Param.Get(param_byte::kSymbolZoom), 20);
    EXPECT_EQ(s.menu(21).current, 15);
    // The typed .025 inch is stored as 25 in x, that is in mils, while item holds 2.
    EXPECT_EQ(gridGet(s, 0, false), 2);
    EXPECT_EQ(gridGet(s, 0, true), 25);
    EXPECT_EQ(k.Param.Get(param_byte::kCoordinateUnit), 0);
    EXPECT_EQ(s.menu(9).current, 14);
}

// F6 takes the cursor as the first point and F5 adds the typed .5, .25 to the reference at 0,0,
// giving 500, 250. F4, F2 and F3 then all land in the third slot, each replacing the one before.
// The later entry of 20 and 0 is refused and must leave the points as they were.
TEST(EditorSession, ConstructionAndReferencePoints) {
    EditorSession s;
    s.runAndLook<AwEdit>("snapshot " + snapshotPath("symbol.png") +
                             "\n"
                             "move 500 500\n"
                             "key F6\n"
                             "key F5\n"
                             "expect DX <inch>-\n"
                             "type .5\n"
                             "key ENTER\n"
                             "type .25\n"
                             "key ENTER\n"
                             "key F4\n"
                             "expect Select Pad/Entry\n"
                             "pick 2005 5\n"
                             "key F2\n"
                             "expect Select End of Primitive\n"
                             "pick 990 5\n"
                             "key F3\n"
                             "expect Select Center of Primitive\n"
                             "pick 1000 1705\n"
                             "menu 40 7\n"
                             "type 20\n"
                             "key ENTER\n"
                             "type 0\n"
                             "key ENTER\n"
                             "expect Out of Range !!  <ENTER> to continue\n"
                             "key ENTER\n"
                             "move 1500 500\n"
                             "snapshot " +
                             snapshotPath("markers.png") +
                             "\n"
                             "menu 41 5\n"
                             "move 1500 500\n"
                             "expect dX=  1.000 dY=   .000 D=  1.000\n",
                         [&](AwEdit& edit, const std::string& chained) {
                             // An empty name means the script ended inside the editor without
                             // chaining, so the editing state seen here is the one the last step
                             // left.
                             EXPECT_EQ(chained, "");
                             const SymbolEditing& ed = edit.editing();
                             EXPECT_EQ(ed.Cp[0].x, 500);
                             EXPECT_EQ(ed.Cp[0].y, 500);
                             EXPECT_EQ(ed.Cp[1].x, 500) << "typed from the reference at 0,0";
                             EXPECT_EQ(ed.Cp[1].y, 250);
                             EXPECT_EQ(ed.Cp[2].x, 1000)
                                 << "the circle's centre replaced the end, which replaced the entry";
                             EXPECT_EQ(ed.Cp[2].y, 1500);
                             // The reference now lies on Cp[0], which is why the script's last
                             // move to 1500, 500 reads dX 1.000: 1500 less 500.
                             EXPECT_EQ(ed.ReferenceX, 500);
                             EXPECT_EQ(ed.ReferenceY, 500);
                             // The refused "Out of Range" entry is the one step that beeps.
                             EXPECT_EQ(s.beeps(), 1);
                         });
}

// The item picked in menu 20 decides which settings the later picks change: after item 12 they go
// to the conductors, after item 13 to the outlines. The stored numbers are not the item numbers:
// item 9 of menu 25 gives width index 7, and items 14 and 2 of the layer menus give layers 3 and
// 15, which is 17 less the item.
TEST(EditorSession, LayerAndWidthPicks) {
    EditorSession s;
    // Layer 3 is hidden first, so that the visibility found at the end can only come from picking
    // it as the conductor layer.
    s.kernel().Layer.SetVisible(3, 0);
    s.run("menu 20 12\nmenu 101 14\nmenu 25 9\nmenu 20 13\nmenu 103 2\n");
    KernelClient& k = s.kernel();
    EXPECT_EQ(k.Param.Get(param_byte::kConductorLayer), 3);
    EXPECT_EQ(k.Param.Get(param_byte::kConductorWidthIndex), 7);
    EXPECT_EQ(k.Param.Get(param_byte::kOutlineLayer), 15);
    EXPECT_EQ(k.Param.Get(param_byte::kOutlineWidth), 5);
    EXPECT_EQ(s.menu(101).current, 14);
    EXPECT_EQ(s.menu(25).current, 9);
    EXPECT_EQ(s.menu(103).current, 2);
    k.Layer.GetVisible(3);
    EXPECT_EQ(s.shell().result().x, 1);
}

// Three connections are tried: one ends on a pad, one on nothing and stays free, and one is
// stopped by the outline. F7 then makes a pick offer its candidate first, so F10 skips it and the
// same pick has to be repeated before pad 1 is connected.
TEST(EditorSession, ConnectionsAndSelectMode) {
    EditorSession s;
    s.run(
        "menu 20 12\n"
        "move 1800 -1000\n"
        "menu 6 7\n"
        "expect LIB MEMORY USED IN\n"
        "pick 500 5\n"
        "expect Connected to PAD # 2  <HIT> to continue\n"
        "snapshot " +
        snapshotPath("connection.png") +
        "\n"
        "pick 1800 -1000\n"
        "pick 3200 1000\n"
        "expect Free connection # 0  <HIT> to continue\n"
        "pick 1800 -1000\n"
        "pick 4000 0\n"
        "expect Outline !!\n"
        "key F7\n"
        "pick 0 -5\n"
        "expect HIT - select   F10 - skip\n"
        "key F10\n"
        "pick 0 -5\n"
        "expect Connected to PAD # 1  <HIT> to continue\n"
        "pick 1800 -1000\n"
        "expect LIB MEMORY USED IN\n");
    // Elements are numbered from 1. Comparing the whole flags value with 1 also shows that no
    // temporary bit is left on after the connections.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(s.element(n).flags, 1) << n;
}

// Each exit sets its bytes and text 801 and chains; the library is there (a stand-in shows what
// the editor leaves for it), the other programs end in the chaining error while they are missing.
TEST(EditorSession, EveryExitSetsItsBytesAndChains) {
    struct Case {
        const char* name;
        int16_t handle;  // 0: the fixture
        int16_t byte14;
        const char* script;
        const char* message;
        // What the run must leave: byte6 is compared with kBlockEditMode and byte14After with
        // kLayoutObjectEdit. The starting value of the latter is byte14 above.
        int16_t byte6, byte14After;
        const char* owner;
        const char* reached;  // the program chained to, nullptr: the chaining error
    };
    const Case cases[] = {
        {"back to the library", 0, 0, "menu 20 1\n", "Normalization... ", 2, 0, "AWSYMLIB  ", "AWSYMLIB"},
        {"to the block program", 0, 0, "menu 20 13\nmenu 30 6\n", "WAIT", 2, 0, "AWSYMLIB  ", "AWBLOCK"},
        {"to the block program with byte 14", 0, 1, "menu 20 11\nmenu 31 5\n", "WAIT", 1, 1, "AWSYMLIB  ",
         "AWBLOCK"},
        {"to the shape program", 0, 1, "menu 20 10\n", "WAIT", 0, 1, "AWSYMLIB  ", nullptr},
        {"back to the trace program", -10011, 1, "menu 36 1\n", "WAIT", 2, 0, "", "AWTRACKS"},
    };
    for (const Case& c : cases) {
        // Each case gets its own session, so bytes, texts and tones from one exit cannot satisfy
        // the checks of the next.
        EditorSession s;
        std::vector<std::string> ran;
        // The stub notes its name in ran when the chain reaches it. It holds ran and c by
        // reference, so both have to live until the run is over. Without a target, AWSHAPE is
        // registered with an empty factory, which makes the chain fail.
        if (c.reached)
            s.machine()->programs().add(
                c.reached, [&ran, &c] { return std::make_unique<test::StubProgram>(ran, c.reached); });
        else
            s.machine()->programs().add("AWSHAPE", {});  // the next program taken out of the machine
        KernelClient& k = s.kernel();
        // A case with a handle edits a layout object made here; with 0 the session's own symbol
        // stays selected.
        if (c.handle != 0) {
            k.DbSymbols.Create(c.handle, "OBJECT");
            k.AuxParam.Set(param_word::kEditSymbol, c.handle);
        }
        k.Param.Set(param_byte::kLayoutObjectEdit, c.byte14);
        k.Param.Set(param_byte::kBlockEditMode, 2);
        s.run(c.script + std::string(c.reached ? ""
                                               : "expect INTERNAL CHAINING ERROR. MISSING MODULE\nexpect "
                                                 "CANNOT CONTINUE\n"));
        EXPECT_EQ(s.kernel().Param.Get(param_byte::kBlockEditMode), c.byte6) << c.name;
        EXPECT_EQ(s.kernel().Param.Get(param_byte::kLayoutObjectEdit), c.byte14After) << c.name;
        // Text.Get passes the string through the transfer buffer, so Xfer.Get has to follow
        // directly, before another call can overwrite it.
        s.kernel().Text.Get(801);
        EXPECT_EQ(s.kernel().Xfer.Get(), c.owner) << c.name;
        EXPECT_EQ(s.kernel().AuxParam.Get(param_word::kEditSymbol), c.handle != 0 ? c.handle : s.symbol())
            << c.name;
        if (c.reached) {
            EXPECT_EQ(ran, (std::vector<std::string>{c.reached})) << c.name;
            continue;
        }
        // A failed chain leaves the editor as the sole program in the loader's history.
        EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT"})) << c.name;
        const std::vector<Tone>& tones = s.machine()->speaker().tones();
        // The assertion stops the test before back() is called on an empty list, which would be
        // undefined.
        ASSERT_FALSE(tones.empty());
        EXPECT_EQ(tones.back().hertz, 2000) << c.name;
    }
}

TEST(EditorSession, ALayoutObjectEnteredAsTheTraceProgramWould) {
    // The zoom bytes start apart, 20 for the layout and 10 for the symbol, to show which one the
    // view menu changes while a layout object is edited: the layout's goes to 50 and the symbol's
    // stays at 10. Leaving must also clear the layout object byte that was set to 1 on entry.
    EditorSession s;
    s.standIns();
    KernelClient& k = s.kernel();
    // The trace program's own menu set is loaded; its zoom is the layout's.
    ModuleResourceLoader(s.shell(), "AWHOLES");
    k.DbSymbols.Create(-10003, "GROUND");
    // One LINE from -2000, 0 to 2000, 0 is enough to give the object something to show.
    k.DbSymbols.AddElement(-10003, 3, -2000, 0, 2000, 0, 2, 20);
    k.AuxParam.Set(param_word::kEditSymbol, -10003);
    k.Param.Set(param_byte::kLayoutObjectEdit, 1);
    k.Param.Set(param_byte::kLayoutZoom, 20);
    k.Param.Set(param_byte::kSymbolZoom, 10);
    s.run(
        "expect LIB MEMORY USED IN\n"
        "menu 21 16\n"
        "menu 30 1\n");
    EXPECT_EQ(s.ran(), std::vector<std::string>{"AWTRACKS"}) << "back to the trace program";
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kLayoutZoom), 50);
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kSymbolZoom), 10);
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kLayoutObjectEdit), 0);
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kViewContent), 0);
    s.kernel().Text.Get(801);
    EXPECT_EQ(s.kernel().Xfer.Get(), "") << "the trace program loads its own set again";
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

TEST(EditorSession, FitAllShowsTheSymbolAndPansWhereThePickIs) {
    test::EditorSession s;
    s.run("menu 21 4\nmove 1500 0\npick 1500 0\nexpect LIB MEMORY USED IN\nsnapshot " +
          (std::filesystem::path(AW_BINARY_DIR) / "editor_snapshots" / "fit.png").string() + "\n");
    // The pan is handled inside the editor, so no other program appears in the history.
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT"}));
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kSymbolZoom), 10) << "the pan comes back at the selected zoom";
}

}  // namespace
}  // namespace aw
