/*
 * Runs the setup program's parameter screens from scripts and checks what they store and what they
 * draw. A test chooses the unit of measure, and where needed writes a setup file or asks for the
 * standard table, before run() starts the program; afterwards it reads stored words, screen rows,
 * cell colours or the number of beeps. Widths are kept in mils whatever the unit, so a millimetre
 * entry is converted and rounded before it is range checked and shown again.
 */
#include "setup/parameter_editors.h"

#include <gtest/gtest.h>

#include "setup/awconfig.h"
#include "setup_machine.h"

namespace aw {
namespace {

namespace pos = setup_position;
using test::SetupMachine;

// What a typed value does on each screen of the setup program, from the shipped setup file: the word
// it leaves in its position (the old one when refused) and whether it beeped.
struct BadValue {
    const char* what;
    int inch;  // the unit of measure
    // One command to a line: zone picks a screen zone by number, type enters text and key presses
    // a key. The first zone is picked on the main menu.
    const char* script;
    int position;
    // Some words pack two values. A text size has its height code in the high byte, in steps of 6
    // mils, and its width code in the low byte, in steps of 4 mils: 0x0A64 is height 10 (.060
    // inch) and width 100 (.400 inch). Changing one must leave the other as it was.
    int16_t stored;
    int beeps;
};
// GoogleTest finds this overload through the namespace of BadValue and prints the description in
// its messages instead of the raw bytes of the struct.
void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.what;
}

class BadValues : public testing::TestWithParam<BadValue> {};

TEST_P(BadValues, TheScreenTakesOrRefusesIt) {
    const BadValue& c = GetParam();
    SetupMachine s;
    // Set before the run because the same digits mean different sizes: with 0 the typed 6.4 is
    // millimetres, 6.4 / 25.4 x 1000 = 251.97, and 252 is stored.
    s.unit(c.inch);
    s.run("AWCONFIG", c.script);
    EXPECT_EQ(s.P(c.position), c.stored);
    // Counted over the whole script, so the case that types NOSUCH and then PLOTTER expects 2.
    EXPECT_EQ(s.beeps(), c.beeps);
}

// Main menu zones: 3 trace widths (box B is zone 1, accept 100), 2 text sizes (class 1 height zone 1,
// width zone 11, accept 20), 5 text line widths (accept 100), 4 pad sizes (accept 5), 1 working
// options (grid Gr1 value zone 14, accept 100), 11 backup (accept 3).
INSTANTIATE_TEST_SUITE_P(
    Screens, BadValues,
    testing::Values(
        BadValue{"trace width .025 mm is 0.98 mils", 0, "zone 3\nzone 1\ntype .025\nkey ENTER\nzone 100\n",
                 30, 5, 1},
        BadValue{"trace width 6.4 mm is 252 mils", 0, "zone 3\nzone 1\ntype 6.4\nkey ENTER\nzone 100\n", 30,
                 252, 0},
        BadValue{"trace width .255 inch", 1, "zone 3\nzone 1\ntype .255\nkey ENTER\nzone 100\n", 30, 255, 0},
        BadValue{"trace width .256 inch", 1, "zone 3\nzone 1\ntype .256\nkey ENTER\nzone 100\n", 30, 5, 1},
        BadValue{"trace width abc", 1, "zone 3\nzone 16\ntype abc\nkey ENTER\nzone 100\n", 45, 200, 1},
        BadValue{"trace width empty line", 1, "zone 3\nzone 1\nkey ENTER\nzone 100\n", 30, 5, 0},
        BadValue{"text height .15 mm", 0, "zone 2\nzone 1\ntype .15\nkey ENTER\nzone 20\n", 51, 0x0A0A, 1},
        BadValue{"text height .16 mm is code 1", 0, "zone 2\nzone 1\ntype .16\nkey ENTER\nzone 20\n", 51,
                 0x010A, 0},
        BadValue{"text width .400 inch is code 100", 1, "zone 2\nzone 11\ntype .400\nkey ENTER\nzone 20\n",
                 51, 0x0A64, 0},
        BadValue{"text width .404 inch is code 101", 1, "zone 2\nzone 11\ntype .404\nkey ENTER\nzone 20\n",
                 51, 0x0A0A, 1},
        BadValue{"text line width .025 mm", 0, "zone 5\nzone 1\ntype .025\nkey ENTER\nzone 100\n", 71, 13, 1},
        BadValue{"text line width .02 inch", 1, "zone 5\nzone 7\ntype .02\nkey ENTER\nzone 100\n", 77, 20, 0},
        BadValue{"pad size .256 inch", 1, "zone 4\nzone 1\ntype .256\nkey ENTER\nzone 5\n", 80, 75, 1},
        BadValue{"pad size abc is no size of 0", 1, "zone 4\nzone 2\ntype abc\nkey ENTER\nzone 5\n", 81, 62,
                 1},
        BadValue{"pad size 0 is a size", 1, "zone 4\nzone 3\ntype 0\nkey ENTER\nzone 5\n", 82, 0, 0},
        BadValue{"hole 1 mm", 0, "zone 4\nzone 4\ntype 1\nkey ENTER\nzone 5\n", 83, 39, 0},
        BadValue{"backup 0 asks again", 1, "zone 11\nzone 2\ntype 0\nkey ENTER\ntype 45\nkey ENTER\nzone 3\n",
                 20, 45, 1},
        BadValue{"backup 32001 asks again", 1, "zone 11\nzone 2\ntype 32001\nkey ENTER\nkey ENTER\nzone 3\n",
                 20, 1, 1},
        BadValue{"grid 1.5 inch", 1, "zone 1\nzone 14\ntype 1.5\nkey ENTER\nzone 100\n", 1, 5, 0},
        BadValue{"grid .0004 rounds to no grid", 1, "zone 1\nzone 14\ntype .0004\nkey ENTER\nzone 100\n", 1,
                 5, 0},
        BadValue{"grid 0", 1, "zone 1\nzone 15\ntype 0\nkey ENTER\nzone 100\n", 2, 10, 0},
        BadValue{"grid .05", 1, "zone 1\nzone 16\ntype .05\nkey ENTER\nzone 100\n", 3, 50, 0},
        BadValue{"device ratio 10: the screen again", 1,
                 "key F1\nkey F1\nkey F1\nkey ENTER\ntype 10\nkey ENTER\nkey ENTER\ntype 1.5\nkey ENTER\n",
                 28, 384, 0},
        BadValue{"a driver that cannot load", 1,
                 "key F1\nkey F1\nkey F1\ntype NOSUCH\nkey ENTER\ntype PLOTTER\nkey ENTER\nkey ENTER\n"
                 "key ENTER\n",
                 28, 256, 2}),
    [](const testing::TestParamInfo<BadValue>& param) { return "Case" + std::to_string(param.index); });

TEST(TraceWidthTableEditor, ARowShowsTheWidthInBothUnitsAndKeepsTheHighByte) {
    SetupMachine s;
    SetupFileContents values = s.file();
    // The width is the low byte: 0x14 = 20 mils, shown as .020 inch and .508 mm. The 3 in the high
    // byte is not part of the width and has to survive an edit.
    values.parameters.P(pos::kFirstTraceWidth + 4) = 0x0314;  // box F
    writeSetupFile(s.m()->drive(), "C:\\AW\\", values);
    s.unit(1);
    s.standardTable();
    s.run("AWCONFIG", "zone 3\n");
    // The boxes run up the screen: B is on row 23 and F, four boxes on, is on row 19.
    EXPECT_EQ(s.row(19), "    F       D17*      .508mm                     .020\"");
    EXPECT_EQ(s.row(23), "    B       D10*      .127mm                     .005\"");
    EXPECT_EQ(s.row(4), "in range: .001 to .255\"         correct photoplotted results (APERTURE TABLES)");
    EXPECT_EQ(s.cell(19, 47).bg, 2) << "the inch column is picked and typed into";
    EXPECT_EQ(s.cell(19, 20).bg, 0);
    EXPECT_EQ(s.cell(19, 12).bg, 4) << "the D-code on red";

    // A second machine starts from the same file, so the edit does not depend on the first run.
    SetupMachine t;
    writeSetupFile(t.m()->drive(), "C:\\AW\\", values);
    t.unit(1);
    t.run("AWCONFIG", "zone 3\nzone 5\ntype .030\nkey ENTER\nzone 100\n");
    // .030 inch is 30 mils, 0x1E. Only the low byte changes and the 3 above it stays.
    EXPECT_EQ(t.P(pos::kFirstTraceWidth + 4), 0x031E);
}

TEST(TraceWidthTableEditor, InMillimetresTheMillimetreColumnIsTheOne) {
    SetupMachine s;
    s.unit(0);
    s.run("AWCONFIG", "zone 3\nzone 1\ntype 6.4\nkey ENTER\n");
    // The row shows the stored width, not the typed one: 252 mils x .0254 = 6.4008, hence 6.401
    // for an entry of 6.4.
    EXPECT_EQ(s.row(23), "    B       None     6.401mm                     .252\"");
    EXPECT_EQ(s.row(4), "in range: .025 to 6.4 mm        correct photoplotted results (APERTURE TABLES)");
    EXPECT_EQ(s.cell(23, 20).bg, 2);
    EXPECT_EQ(s.cell(23, 47).bg, 0);
}

TEST(TextSizeTableEditor, AWidthThatIsNotProportionalShowsOnRed) {
    SetupMachine s;
    SetupFileContents values = s.file();
    // Class 2 gets height code 10 and width code 8, which is 10 x 6 = 60 mils by 8 x 4 = 32 mils.
    // The proportional width for that height is 40 mils, as in the last column.
    values.parameters.P(pos::kFirstLayoutTextSize + 1) = 0x0A08;
    writeSetupFile(s.m()->drive(), "C:\\AW\\", values);
    s.unit(1);
    s.run("AWCONFIG", "zone 2\n");
    EXPECT_EQ(s.row(8), " 1   1.52mm/.060\"             1.02mm/.040\"                  1.02mm/.040\"");
    EXPECT_EQ(s.row(9), " 2   1.52mm/.060\"              .81mm/.032\"                  1.02mm/.040\"");
    EXPECT_EQ(s.cell(8, 5).bg, 0);
    EXPECT_EQ(s.cell(8, 13).bg, 2);
    // The four columns are the height and the width, each in millimetres and in inches. All of
    // them turn red, also the inch halves that are green in a proportional row.
    for (int column : {5, 13, 30, 38}) EXPECT_EQ(s.cell(9, column).bg, 4) << column;
    EXPECT_EQ(s.cell(9, 60).bg, 5);
}

TEST(TextLineWidthTableEditor, ARowShowsTheClassTheDcodeAndTheWidth) {
    SetupMachine s;
    s.unit(0);
    s.standardTable();
    s.run("AWCONFIG", "zone 5\n");
    EXPECT_EQ(s.row(8), "  1  1.52mm/.060\"  1.02mm/.040\"  D14*     .330mm             .013\"");
    // With millimetres as the unit the green column is the millimetre one, and the inch column
    // stays black.
    EXPECT_EQ(s.cell(8, 41).bg, 2);
    EXPECT_EQ(s.cell(8, 61).bg, 0);
    EXPECT_EQ(s.row(20).substr(17, 15), "Accept settings");
}

TEST(PadSizeDefaultsEditor, TheShapeChoosesTheDcodeAndTheHoleHasNeither) {
    SetupMachine s;
    s.unit(1);
    s.standardTable();
    s.run("AWCONFIG", "zone 4\n");
    EXPECT_EQ(s.row(8), "COMP./SOLD. Mask:   D42*     1.905mm                .075\"             <round>");
    // Zone 101 switches the shape of the first pad. The size stays 75 mils, but a square pad of
    // that size has another D-code than a round one.
    s.run("AWCONFIG", "zone 4\nzone 101\n");
    EXPECT_EQ(s.row(8), "COMP./SOLD. Mask:   D54*     1.905mm                .075\"             <square>");
    EXPECT_EQ(s.row(11), "HOLE Diameter:                .889mm                .035\"");
    SetupMachine t;
    t.run("AWCONFIG", "zone 4\nzone 101\nzone 103\nzone 101\nzone 5\n");
    // Zone 101 is picked twice and so ends where it began, while zone 103 is picked once and
    // leaves its bit set. The third pad has bit 2, which is the value 4.
    EXPECT_EQ(t.P(pos::kPadShapeBits), 4);
}

}  // namespace
}  // namespace aw
