// One session from the library's "edit" by a new name to the library again: the symbol drawn from
// nothing in inch and mm (entries typed and added, LINEs, RECTs, ARCs, a CIRCLE, a TEXT, the marker,
// a conductor path), then edited (moves, a stretch cancelled, an ARC's radius and end, a LINE swung,
// steps, repeat, rotate-copy, parallel copies, a polygon, deletes, attributes, renumbering, the pad
// editor), left through the normal exit and saved as a symbol file that loads back equal. The
// pictures after drawing and after editing go to editor_snapshots/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "browser/trace_width_item.h"
#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "recreate/parameter_items.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryShell;
using G = std::array<int16_t, 5>;

std::string snapshotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(AW_BINARY_DIR) / "editor_snapshots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A new symbol by name: the library gives it the two special texts and entry 1 at (0, 0).
const char* const kLibrary =
    "menu 8 17\n"
    "type NEWSYM\n"
    "key ENTER\n"
    "expect Edit new symbol <NEWSYM> ?\n"
    "menu 15 2\n"
    "expect LIB MEMORY USED IN\n";

// The only entry is not deleted; entry 2 typed in inch (an invalid line asked again), entry 3 in mm,
// entry 4 added at the cursor.
const char* const kEntries =
    "menu 20 11\n"
    "move 0 0\n"
    "menu 31 10\n"
    "menu 31 11\n"
    "expect X,Y<inch> for entry 2 - \n"
    "type 1.5,-0.25\n"
    "key ENTER\n"
    "expect X,Y<inch> for entry 3 - \n"
    "type ,5\n"
    "key ENTER\n"
    "expect Invalid. <ENTER> to continue\n"
    "key ENTER\n"
    "type /\n"
    "key ENTER\n"
    "menu 9 13\n"
    "menu 31 11\n"
    "expect X,Y<mm> for entry 3 - \n"
    "type 25.4,0\n"
    "key ENTER\n"
    "type /\n"
    "key ENTER\n"
    "menu 9 14\n"
    "move 2000 -1000\n"
    "menu 31 14\n"
    "move 2000 -1000\n"
    "pick 2000 -1000\n";

// On the conductor layer: a LINE by picks from entry 1, one from CP1 to CP2 up from entry 3, one typed
// down from entry 2, a typed one of no length, the typed ARC -.5, 350, -30, a RECT (a zero size
// refused first), and a path whose second segment takes the width picked on menu 25.
const char* const kConductors =
    "menu 20 12\n"
    "menu 42 15\n"
    "pick 0 0\n"
    "pick 0 -800\n"
    "menu 40 5\n"
    "move 1000 0\n"
    "key F6\n"
    "move 1000 800\n"
    "key F6\n"
    "menu 42 15\n"
    "menu 43 13\n"
    "menu 40 5\n"
    "move 1500 -250\n"
    "key F6\n"
    "menu 42 15\n"
    "expect L <inch>- \n"
    "type .5\n"
    "key ENTER\n"
    "expect < DEG:\n"
    "type 270\n"
    "key ENTER\n"
    "menu 40 5\n"
    "move 2500 -800\n"
    "key F6\n"
    "menu 42 15\n"
    "type 0\n"
    "key ENTER\n"
    "type 0\n"
    "key ENTER\n"
    "menu 40 5\n"
    "move 1000 800\n"
    "key F6\n"
    "menu 42 12\n"
    "expect R <inch>- \n"
    "type -.5\n"
    "key ENTER\n"
    "type 350\n"
    "key ENTER\n"
    "type -30\n"
    "key ENTER\n"
    "menu 43 14\n"
    "menu 40 5\n"
    "menu 42 13\n"
    "pick -300 500\n"
    "pick -300 700\n"
    "expect Zero size(s) rectangle\n"
    "menu 42 13\n"
    "pick -300 500\n"
    "pick -100 700\n"
    "move 0 -800\n"
    "menu 42 14\n"
    "pick 500 -800\n"
    "menu 25 6\n"
    "pick 500 -500\n"
    "key F10\n";

// On the outline layer: the frame (a zero size refused first), a notch through three construction
// points, a CIRCLE dragged to nothing, a TEXT turned with F9, the marker, a LINE and an ARC typed in
// mm, a small RECT and two LINEs by picks.
const char* const kOutlines =
    "menu 20 13\n"
    "menu 47 12\n"
    "pick -500 -1200\n"
    "pick -500 1000\n"
    "expect Zero size(s) rectangle\n"
    "menu 47 12\n"
    "pick -500 -1200\n"
    "pick 3000 1000\n"
    "menu 40 5\n"
    "move 1500 1000\n"
    "key F6\n"
    "move 1000 1000\n"
    "key F6\n"
    "move 1250 750\n"
    "key F6\n"
    "menu 42 12\n"
    "menu 42 11\n"
    "pick -250 250\n"
    "pick -250 250\n"
    "menu 42 9\n"
    "expect TXT - \n"
    "type ABC\n"
    "key ENTER\n"
    "expect <F9> to rotate 90 deg\n"
    "key F9\n"
    "pick 2000 -700\n"
    "menu 42 10\n"
    "pick 2800 800\n"
    "menu 9 13\n"
    "menu 37 13\n"
    "menu 40 5\n"
    "move -400 -1100\n"
    "key F6\n"
    "menu 47 14\n"
    "expect L <mm>- \n"
    "type 5.08\n"
    "key ENTER\n"
    "type 90\n"
    "key ENTER\n"
    "menu 40 5\n"
    "move 600 500\n"
    "key F6\n"
    "menu 43 13\n"
    "menu 42 12\n"
    "expect R <mm>- \n"
    "type 5.08\n"
    "key ENTER\n"
    "type 30\n"
    "key ENTER\n"
    "type 120\n"
    "key ENTER\n"
    "menu 43 14\n"
    "menu 37 14\n"
    "menu 9 14\n"
    "menu 40 5\n"
    "menu 47 12\n"
    "pick 2200 400\n"
    "pick 2400 600\n"
    "menu 47 14\n"
    "pick 200 -1000\n"
    "pick 600 -1000\n"
    "menu 47 14\n"
    "pick 1800 -900\n"
    "pick 2100 -900\n";

// Entry 4 dropped onto entry 3 and then beside it; the CIRCLE moved; the frame stretched and put back
// by F10; the typed ARC's radius and the notch's end; the LINE of entry 3 swung; the ARC at 30
// degrees and the TEXT stepped; the tick repeated; the small RECT rotate-copied about its centre and
// the solid one refused; parallel copies and the square; deletes; the inquiry, width and layer of
// entry 2's LINE and the TEXT's size; entries renumbered 3, 1, 2, 4 and a renumbering cancelled; the
// pad editor on the entry at the origin.
const char* const kEdits =
    "menu 20 11\n"
    "move 2000 -1000\n"
    "menu 31 7\n"
    "pick 1000 0\n"
    "expect Entry/Pad # 3 same position\n"
    "pick 2500 0\n"
    "menu 20 13\n"
    "move -150 250\n"
    "menu 30 8\n"
    "move -250 -250\n"
    "pick -250 -250\n"
    "move -500 -1200\n"
    "menu 38 15\n"
    "move -1000 -2000\n"
    "key F10\n"
    "menu 20 12\n"
    "move 1450 600\n"
    "menu 34 11\n"
    "move 1600 800\n"
    "pick 1600 800\n"
    "menu 20 13\n"
    "move 1500 1000\n"
    "menu 34 10\n"
    "move 1600 1000\n"
    "pick 1600 1000\n"
    "menu 20 12\n"
    "move 1000 750\n"
    "menu 34 7\n"
    "move 1600 800\n"
    "pick 1600 800\n"
    "menu 20 13\n"
    "move 600 700\n"
    "menu 34 9\n"
    "move 2000 -700\n"
    "menu 34 9\n"
    "move -400 -1000\n"
    "menu 14 15\n"
    "expect dX <inch>- \n"
    "type .1\n"
    "key ENTER\n"
    "type 0\n"
    "key ENTER\n"
    "type 3\n"
    "key ENTER\n"
    "menu 40 5\n"
    "key F3\n"
    "pick 2200 500\n"
    "move 2200 500\n"
    "menu 14 13\n"
    "expect Angle (deg) - \n"
    "type 45\n"
    "key ENTER\n"
    "type 2\n"
    "key ENTER\n"
    "menu 20 12\n"
    "move -300 600\n"
    "menu 17 13\n"
    "type 45\n"
    "key ENTER\n"
    "expect Only 90\n"
    "menu 20 13\n"
    "move 580 -1000\n"
    "menu 14 8\n"
    "expect distance <inch>-\n"
    "type .1\n"
    "key ENTER\n"
    "type 2\n"
    "key ENTER\n"
    "move 2080 -900\n"
    "menu 14 7\n"
    "expect N (polygon) - \n"
    "type 4\n"
    "key ENTER\n"
    "move 200 200\n"
    "menu 30 11\n"
    "pick 200 200\n"
    "move 2825 800\n"
    "menu 30 11\n"
    "pick 2825 800\n"
    "move 400 -1200\n"
    "menu 30 11\n"
    "expect HIT - select   F10 - skip\n"
    "key F10\n"
    "pick 400 -1200\n"
    "menu 20 12\n"
    "move 1500 -500\n"
    "menu 27 7\n"
    "expect WIDTH=\n"
    "menu 29 5\n"
    "menu 102 10\n"
    "move 2000 -700\n"
    "menu 32 12\n"
    "menu 20 11\n"
    "menu 31 12\n"
    "expect Select Pad/Entry No: 1\n"
    "pick 1000 0\n"
    "expect Select Pad/Entry No: 2\n"
    "pick 0 0\n"
    "pick 1500 -250\n"
    "pick 2500 0\n"
    "expect Renumbering Executed\n"
    "menu 31 12\n"
    "pick 0 0\n"
    "key F10\n"
    "expect CANCELED\n"
    "move 0 0\n"
    "menu 23 12\n"
    "menu 10 14\n"
    "type .3\n"
    "key ENTER\n"
    "expect P.CL - \n"
    "type .1\n"
    "key ENTER\n"
    "menu 10 3\n"
    "type 9\n"
    "key ENTER\n"
    "type 2\n"
    "key ENTER\n"
    "menu 10 1\n";

struct Stored {
    int16_t type;
    G g;
    int16_t layer, width, connection;
};

void expectElements(const resident::Symbol& sym, const std::vector<Stored>& expected) {
    ASSERT_EQ(sym.elements.size(), static_cast<int>(expected.size()));
    for (int n = 1; n <= sym.elements.size(); ++n) {
        const resident::Element& e = sym.elements.at(n);
        const Stored& x = expected[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(e.type, x.type) << n;
        EXPECT_EQ(e.g, x.g) << n;
        EXPECT_EQ(e.layer, x.layer) << n;
        EXPECT_EQ(e.width, x.width) << n;
        EXPECT_EQ(e.connection, x.connection) << n;
        EXPECT_EQ(e.flags & 240, 0) << n << ": no working bit left";
    }
}

TEST(EditorSymbolSession, DrawnFromNothingEditedLeftAndSaved) {
    LibraryShell s;
    KernelClient& k = s.k();  // the shell before the run
    // The job's pad defaults and trace widths 10, 15, 20, ... as the recreation leaves them.
    k.Param.Set(param_byte::kPadSizes[0], 70);
    k.Param.Set(param_byte::kPadSizes[1], 60);
    k.Param.Set(param_byte::kPadSizes[2], 50);
    k.Param.Set(param_byte::kPadHole, 30);
    k.Param.Set(param_byte::kPadShapeBits, 0);
    k.Param.Set(param_byte::kUnitOfMeasure, 1);
    DefaultPadItemCreate(s.sh());
    for (int i = 0; i < 16; ++i) k.Param.Set(param_byte::kTraceWidths[i], static_cast<int16_t>(10 + 5 * i));
    TraceWidthItemCreate(s.sh());

    std::vector<resident::Element> drawn;
    s.machine().onScreen = [&](const std::string&) {
        const resident::Symbol& sym = *s.symbolOf(s.handleOf("NEWSYM"));
        for (int n = 1; n <= sym.elements.size(); ++n) drawn.push_back(sym.elements.at(n));
    };
    s.run(std::string(kLibrary) + kEntries + kConductors + kOutlines + "snapshot " +
          snapshotPath("symbol_drawn.png") + "\nscreen drawn\n" + kEdits + "snapshot " +
          snapshotPath("symbol_edited.png") + "\nmenu 20 1\nexpect LIB MEMORY USED IN\n");

    EXPECT_EQ(s.machine()->loader().history(), (std::vector<std::string>{"AWSYMLIB", "AWEDIT", "AWSYMLIB"}));
    // As drawn: two special texts and eighteen primitives.
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(drawn[5].g, (G{2500, -800, 2500, -800, 0})) << "the typed LINE of no length";
    EXPECT_EQ(drawn[6].g, (G{1000, 800, 500, 1280, 120})) << "the typed ARC -.5, 350, -30";
    EXPECT_EQ(drawn[8].g, (G{0, -800, 500, -800, 0}));
    EXPECT_EQ(drawn[8].width, 20);
    EXPECT_EQ(drawn[9].width, 30) << "the path's width from menu 25";
    EXPECT_EQ(drawn[11].g, (G{1250, 1000, 250, 720, 720})) << "from CP1 through CP3 to CP2";
    EXPECT_EQ(drawn[12].g, (G{-250, 250, 100, 0, 0})) << "a CIRCLE dragged to 0";
    EXPECT_EQ(drawn[13].text, "ABC");
    EXPECT_EQ(drawn[13].rotation, 1) << "F9 while it was placed";
    EXPECT_EQ(drawn[14].g, (G{2800, 800, 25, 0, 0})) << "the marker";
    EXPECT_EQ(drawn[16].g, (G{600, 500, 200, 120, 480})) << "typed in mm: 5.08, 30 and 120";
    EXPECT_EQ(s.tones(800), 6) << "two zero sizes, the invalid line, the same position, the pad editor twice";
    const int16_t h = s.handleOf("NEWSYM");
    ASSERT_NE(h, 0);
    EXPECT_EQ(s.k().Param.Get(param_byte::kLayoutObjectEdit), 0);
    const resident::Symbol& sym = *s.symbolOf(h);

    // The exit moved everything by (-1000, 0) to put the new entry 1 at the origin, removed the LINE
    // of no length and grouped the conductors through the entries they touch.
    const std::vector<resident::PadEntry> entries = {
        {0, 0, 60, 70, 60, 70, 50, 30, 0, 0},       // typed as 25.4,0 mm, renumbered from 3
        {-1000, 0, 100, 70, 60, 70, 50, 30, 2, 0},  // the library's entry 1: P.CL .1, H.cat 2
        {500, -250, 60, 70, 60, 70, 50, 30, 0, 0},  // typed as 1.5,-0.25
        {1500, 0, 60, 70, 60, 70, 50, 30, 0, 0},    // added at (2000, -1000), moved to (2500, 0)
    };
    ASSERT_EQ(sym.entries.size(), 4);
    for (int n = 1; n <= 4; ++n) {
        const resident::PadEntry& e = sym.entries.at(n);
        const resident::PadEntry& x = entries[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ((std::array<int16_t, 9>{e.x, e.y, e.cl, e.cm, e.sl, e.sm, e.ml, e.hole, e.category}),
                  (std::array<int16_t, 9>{x.x, x.y, x.cl, x.cm, x.sl, x.sm, x.ml, x.hole, x.category}))
            << n;
    }
    expectElements(
        sym, {
                 {22, {-800, 200, 8, 0, 0}, 0, 1, 1},  // COMPNAME: its delete refused
                 {22, {-600, 400, 8, 0, 0}, 0, 1, 2},
                 {3, {-1000, 0, -1000, -800, 0}, 2, 20, -2},    // by picks from the library's entry
                 {3, {0, 0, 480, 640, 0}, 2, 20, -1},           // CP1 to CP2, swung about entry 1: 800 long
                 {3, {500, -250, 500, -750, 0}, 7, 25, -3},     // typed .5 at 270; layer and width changed
                 {28, {0, 800, 600, 1280, 120}, 2, 20, 4},      // typed -.5, 350, -30; radius to 600
                 {4, {-1300, 500, 200, 200, 0}, 2, 20, 5},      // the solid RECT
                 {3, {-1000, -800, -500, -800, 0}, 2, 20, -2},  // the path from the first LINE's end
                 {3, {-500, -800, -500, -500, 0}, 2, 30, -2},   // after width index 4 on menu 25
                 {4, {-1500, -1200, 3500, 2200, 0}, 0, 0, 0},   // the frame, its stretch cancelled
                 {28, {300, 1000, 300, 720, 720}, 0, 0, 0},     // the notch, its end moved by 100
                 {29, {-1250, -250, 100, 0, 0}, 0, 0, 0},       // dragged to 0, then moved
                 {22, {1000, -700, 3, 0, 0}, 0, 3, 0},          // ABC: F9, a step, size class 3
                 {3, {-1400, -1100, -1400, -900, 0}, 0, 0, 0},  // 5.08 mm at 90 degrees
                 {28, {-400, 500, 200, 360, 480}, 0, 0, 0},     // 5.08 mm, 30 and 120; stepped to 90
                 {4, {1200, 400, 200, 200, 0}, 0, 0, 0},
                 {3, {-800, -1000, -400, -1000, 0}, 0, 0, 0},
                 {3, {800, -900, 1100, -900, 0}, 0, 0, 0},
                 {3, {-1300, -1100, -1300, -900, 0}, 0, 0, 0},  // the repeat: dX .1, n 3
                 {3, {-1200, -1100, -1200, -900, 0}, 0, 0, 0},
                 {3, {-1100, -1100, -1100, -900, 0}, 0, 0, 0},
                 {3, {1300, 359, 1159, 500, 0}, 0, 0, 0},  // the small RECT's sides by 45 and 90 degrees
                 {3, {1400, 400, 1200, 400, 0}, 0, 0, 0},
                 {3, {1159, 500, 1300, 641, 0}, 0, 0, 0},
                 {3, {1200, 400, 1200, 600, 0}, 0, 0, 0},
                 {3, {1300, 641, 1441, 500, 0}, 0, 0, 0},
                 {3, {1200, 600, 1400, 600, 0}, 0, 0, 0},
                 {3, {1441, 500, 1300, 359, 0}, 0, 0, 0},
                 {3, {1400, 600, 1400, 400, 0}, 0, 0, 0},
                 {3, {-800, -1100, -400, -1100, 0}, 0, 0, 0},  // the parallel copy kept; the one on the frame
                                                               // deleted
                 {3, {1100, -900, 1100, -600, 0}, 0, 0, 0},    // the square above its LINE
                 {3, {1100, -600, 800, -600, 0}, 0, 0, 0},
                 {3, {800, -900, 800, -600, 0}, 0, 0, 0},
             });
    EXPECT_EQ(sym.elements.at(1).text, "COMPNAME");
    EXPECT_EQ(sym.elements.at(13).text, "ABC");
    EXPECT_EQ(sym.elements.at(13).rotation, 2);

    // Saved as a symbol file and loaded again in its place: the same symbol.
    const std::string name = sym.name;
    const std::vector<resident::PadEntry> savedEntries = [&] {
        std::vector<resident::PadEntry> v;
        for (int n = 1; n <= sym.entries.size(); ++n) v.push_back(sym.entries.at(n));
        return v;
    }();
    std::vector<resident::Element> savedElements;
    for (int n = 1; n <= sym.elements.size(); ++n) savedElements.push_back(sym.elements.at(n));
    s.k().DbSymbols.SaveFile(h, "C:\\NEWSYM.LAY");
    ASSERT_EQ(s.sh().result().status, 0);
    s.k().DbSymbols.Delete(h);
    ASSERT_EQ(s.symbolOf(h), nullptr);
    s.k().DbSymbols.LoadFile("C:\\NEWSYM.LAY");
    ASSERT_EQ(s.sh().result().status, 0);
    const resident::Symbol* loaded = s.symbolOf(s.w().R(10));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, name);
    ASSERT_EQ(loaded->entries.size(), static_cast<int>(savedEntries.size()));
    for (int n = 1; n <= loaded->entries.size(); ++n)
        EXPECT_EQ(loaded->entries.at(n), savedEntries[static_cast<std::size_t>(n - 1)]) << n;
    ASSERT_EQ(loaded->elements.size(), static_cast<int>(savedElements.size()));
    for (int n = 1; n <= loaded->elements.size(); ++n) {
        EXPECT_EQ(loaded->elements.at(n), savedElements[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(loaded->elements.at(n).flags & 240, 0) << n;
    }
}

}  // namespace
}  // namespace aw
