#include "apertures/awdcodes.h"

#include <gtest/gtest.h>

#include "apertures/host_programs.h"
#include "kernel/parameter_map.h"
#include "resident/aperture_table.h"
#include "statistics_fixture.h"

namespace aw {
namespace {

using namespace aw::resident;

// Traces of widths 7 (no line D-code in STANDARD.APT) and 10 (D12); one component whose pad is a
// square 60 on the component layer and a round 61 (no round D-code) on the solder layer, hole 30;
// vias of 45 on the layers and none on the masks.
class DcodesMachine : public test::StatisticsMachine {
public:
    // `hostStandIns`: the host's programs run as the suite has them, else they only note their run.
    explicit DcodesMachine(bool hostStandIns = false) {
        if (!hostStandIns) {
            m().stub("ZORPLOT");
            m().stub("ZORBOARD");
        }
        m().stub("AWCONFIG");
    }
    // Fills the database; a test that leaves this out runs with no vias, traces or components.
    // Sizes are in thousandths of an inch, and together they need bits 0x01, 0x02, 0x04 and 0x08.
    // The outline has width 10 but adds no 0x10 to the expected words.
    void board() {
        Database& d = db();
        const int16_t outline = d.traces().create(1);
        for (auto [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}, {0, 0}})
            d.traces().addPoint(outline, -1,
                                TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 0, 10, {}});
        for (int16_t width : {7, 10}) {
            const int16_t t = d.traces().create(0);
            d.traces().addPoint(t, -1, TracePoint{100, 100, 1, 1, width, {}});
            d.traces().addPoint(t, -1, TracePoint{400, 100, 1, 1, width, {}});
        }
        const int16_t s = d.symbols().create(0, "PAD");
        PadEntry e;
        e.cl = 60;
        e.sl = 61;
        e.hole = 30;
        e.shape = 4;  // square on the component layer
        d.symbols().addEntry(s, -1, e);
        d.components().setSymbol(d.components().create("U1"), s);
        ViaDefaults v;
        v.cl = 45;
        v.ml = 45;
        v.sl = 45;
        v.hole = 20;
        d.viaDefaults() = v;
        d.vias().create(500, 500, v);
        d.job().setName("BOARD7");
    }
    // The item is the result passed to the caller, or null if none was stored, so tests assert on
    // the pointer before they read it. Field 2 of its entry is the doubled airgap, field 3 the
    // needed bits and field 4 the missing ones.
    const NamedItem* checkItem() { return m()->kernel().items().find(kernel_item::kApertureCheckItem); }
    std::string file(const std::string& dos) { return test::readFile(m().test().hostFile(dos)); }
};

// The heading says SETUP although BOARD7 is loaded, because the editor on its own works on the
// table and not on a design.
TEST(AwDcodes, WithoutAReturnItemOnlyTheEditorRunsForTheSetup) {
    DcodesMachine s;
    s.board();
    s.m().run("AWDCODES",
              "expect Update selected Aperture Table file:  STANDARD\n"
              "expect Design:  SETUP\n"
              "zone 1000\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWMENU"}));
    EXPECT_EQ(s.checkItem(), nullptr) << "no diagnostics, no check item";
}

TEST(AwDcodes, ForThePlotProgramTheCheckListsTheMissingSizesAndTheItemCarriesThem) {
    DcodesMachine s;
    s.board();
    s.caller("ZORPLOT");
    // Zone 1 opens the check, 1000 leaves it and 100 chains back to the caller. The closing picks
    // of the other scripts here follow the same numbering.
    s.m().run("AWDCODES",
              "expect LIST OF POSTPROCESSING PARAMETERS\n"
              "expect Board statistics\n"
              "zone 1\n"
              "expect Database check against Aperture Table file:  STANDARD\n"
              "zone 1000\n"
              "zone 100\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "ZORPLOT"}));
    const NamedItem* item = s.checkItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "STANDARD");
    ASSERT_EQ(item->entries.size(), 1u);
    // Needed: trace 0x01 (7, 10), round 0x02 (61), square 0x04 (60), via 0x08 (45); missing: the
    // line of 7 and the round flash of 61.
    EXPECT_EQ(item->entries[0], (ItemEntry{0, 1, 0, 0x0F, 0x03}));
}

// Each need has its D-code field and its mark: lines at 15 and 23, round flashes at 45 and 53,
// square ones at 65 and 73. Vias have their own mark at 59 but share the round D-code column,
// which is why 45 shows D35* at 45.
TEST(AwDcodes, TheCheckScreenShowsEachNeededSizeWithItsMarks) {
    DcodesMachine s;
    s.board();
    s.caller("ZORPLOT");
    s.runAlone<AwDcodes>("zone 1\n");
    // Sizes 7, 10, 45, 60, 61 in that order from row 9.
    EXPECT_EQ(s.row(9).substr(1, 12), " .007/  .178");
    EXPECT_EQ(s.row(9).substr(15, 5), "undef");
    EXPECT_EQ(s.cell(9, 16).bg, 4);
    EXPECT_EQ(s.row(9).substr(23, 1), "S");
    // Column 24 is the mark itself, offset 23 in the row text. The same cell one row lower stays
    // blue because size 10 has D12.
    EXPECT_EQ(s.cell(9, 24).bg, 4) << "a need without its D-code is red";
    EXPECT_EQ(s.row(10).substr(1, 12), " .010/  .254");
    EXPECT_EQ(s.row(10).substr(15, 5), "D12* ");
    EXPECT_EQ(s.cell(10, 24).bg, 1);
    EXPECT_EQ(s.row(11).substr(1, 5), " .045");
    EXPECT_EQ(s.row(11).substr(59, 1), "S") << "the via mark";
    EXPECT_EQ(s.row(11).substr(45, 5), "D35* ");
    EXPECT_EQ(s.row(12).substr(1, 5), " .060");
    EXPECT_EQ(s.row(12).substr(65, 5), "D51* ");
    EXPECT_EQ(s.row(12).substr(73, 1), "S");
    EXPECT_EQ(s.row(13).substr(1, 5), " .061");
    EXPECT_EQ(s.row(13).substr(45, 5), "undef");
    EXPECT_EQ(s.row(13).substr(53, 1), "S");
    EXPECT_EQ(s.row(13).substr(15, 5), "     ") << "61 needs no line D-code";
    EXPECT_EQ(s.row(14).substr(1, 12), std::string(12, ' ')) << "no more needed sizes";
    EXPECT_EQ(s.row(24).substr(2, 40), " S - missing D-code for standard plot.  ");
}

// Setting an airgap stores the check item even for the layout program, which gets none when it
// only looks and returns.
TEST(AwDcodes, TheLayoutProgramsScreenHasNoStatisticsAndTheAirgapIsStored) {
    DcodesMachine s;
    s.board();
    s.caller("ZORBOARD");
    s.m()->kernel().params().setByte(param_byte::kUnitOfMeasure, 1);  // inch
    s.m().run("AWDCODES",
              "expect LIST OF POSTPROCESSING PARAMETERS\n"
              "zone 6\n"
              "type abc\nkey ENTER\n"  // not a number: asked again
              "type .06\nkey ENTER\n"  // above .050: asked again
              "type .05\nkey ENTER\n"
              "expect .050\"/1.270mm\n"
              "zone 100\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "ZORBOARD"}));
    EXPECT_EQ(s.row(15).substr(19, 6), "Return");
    // The rows below Return stay empty for this caller; for AWBUILD the program takes picks for
    // the statistics screens, as a later test shows.
    for (int row = 16; row <= 18; ++row) EXPECT_EQ(s.text(row), "") << row;
    EXPECT_EQ(s.m().tones(50), 2) << "the two picks";
    EXPECT_EQ(s.m().tones(800), 2) << "a beep for each refused airgap";
    const NamedItem* item = s.checkItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->entries.size(), 1u);
    // The airgap is held doubled and in thousandths: 0.05 inch is 50, stored as 100. The limit of
    // .050 therefore keeps the stored value at 100 or below.
    EXPECT_EQ(item->entries[0][2], 100) << "the doubled airgap of 0.05 inch";
    // Airgap bits: 7 + 100 needs a line (0x100), 61 + 100 a round flash (0x200).
    EXPECT_EQ(item->entries[0][4] & 0x0300, 0x0300);
}

// Zone 7 is the line column of size 7 and 2002 starts the save. Answering N leads to a question
// for a new name, which is asked again until it is a plain DOS name.
TEST(AwDcodes, TheEditorSavesUnderANewNameAndTheTableBecomesCurrent) {
    DcodesMachine s;
    s.board();
    s.m().run("AWDCODES",
              "zone 7\ntype D70*\nkey ENTER\n"
              "zone 2002\ntype N\nkey ENTER\n"
              "type ..\\X\nkey ENTER\n"  // a path: asked again
              "type LPT1\nkey ENTER\n"   // a device: asked again
              "type NEWTAB\nkey ENTER\n"
              "expect Update selected Aperture Table file:  NEWTAB\n"
              "zone 1000\n");
    const std::string saved = s.file("C:\\AW\\NEWTAB.APT");
    // A record is size, line, round and square D-code, in rising order of size. The new 7,70 has
    // to land between 5 and 8, not at the end.
    EXPECT_EQ(saved.substr(0, 30), "5,10,0,0\r\n7,70,0,0\r\n8,11,0,0\r\n");
    // The record with size 999 closes the table; a file without it is reported as an error when
    // read.
    EXPECT_EQ(saved.substr(saved.size() - 11), "999,0,0,0\r\n");
    // The name file remembers the current table, so it must change together with a successful
    // save.
    EXPECT_EQ(s.file("C:\\AW\\A_PER.PRM"), "NEWTAB\r\n");
    EXPECT_EQ(s.file("C:\\AW\\STANDARD.APT").find("7,70"), std::string::npos) << "the old file is kept";
    EXPECT_EQ(s.m().tones(800), 2) << "a beep for each refused name";
}

// The round trip: the first check finds 7 without a line D-code and 61 without a round one, the
// editor adds D70 and D71, and the second check is clean. Zone 2001 brings size .061 into view
// first, and 361 is 61 + 300, its round column.
TEST(HostStandIns, ThePlotProgramSeesTheCheckBeforeAndAfterTheTableIsMended) {
    DcodesMachine s(true);
    s.board();
    s.m()->kernel().params().setByte(param_byte::kUnitOfMeasure, 1);
    s.m().run("ZORMENU",
              "zone 4\n"
              "expect POSTPROCESSING (ZORPLOT)\n"
              "expect belongs to the host CAD system, not to this workstation\n"
              "expect Aperture check: none yet\n"
              "zone 1\n"
              "expect LIST OF POSTPROCESSING PARAMETERS\n"
              "zone 100\n"
              "expect Aperture table: STANDARD\n"
              "expect D-codes missing for: traces, round pads\n"
              "expect This board would not be plotted.\n"
              "zone 1\n"
              "zone 5\n"
              "zone 7\ntype D70*\nkey ENTER\n"
              "zone 2001\ntype .061\nkey ENTER\n"
              "expect  .061/ 1.549\n"
              "zone 361\ntype D71*\nkey ENTER\n"
              "zone 1000\n"
              "zone 100\n"
              "expect No D-code missing - this board would be plotted.\n"
              "zone 2\n");
    // The edits were never written to a file, yet the second check sees them: it works on the
    // table in memory.
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"ZORMENU", "ZORPLOT", "AWDCODES", "ZORPLOT",
                                                         "AWDCODES", "ZORPLOT", "AWMENU"}));
    const NamedItem* item = s.checkItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->entries.at(0), (ItemEntry{0, 1, 0, 0x0F, 0}));
}

// The layout program is the caller here and must be found again on return, although its name is
// handed over with padding. AWDCODES is left without setting an airgap, so no item appears.
TEST(HostStandIns, TheLayoutProgramHandsOverWithItsPaddedName) {
    DcodesMachine s(true);
    s.board();
    s.m().run("ZORBOARD",
              "expect LAYOUT (ZORBOARD)\n"
              "zone 1\n"
              "expect LIST OF POSTPROCESSING PARAMETERS\n"
              "zone 100\n"
              "zone 2\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"ZORBOARD", "AWDCODES", "ZORBOARD", "AWMENU"}));
    EXPECT_EQ(s.checkItem(), nullptr) << "only the plot program's check is stored";
}

// Names come out in bit order, with the airgap needs after the standard ones: 0x1070 is 0x10, 0x20
// and 0x40, then 0x1000.
TEST(HostStandIns, MissingUsageNames) {
    EXPECT_EQ(MissingUsageText(0), "");
    EXPECT_EQ(MissingUsageText(0x03), "traces, round pads");
    EXPECT_EQ(MissingUsageText(0x1070), "board outline, silk screen, texts, airgap board outline");
    EXPECT_EQ(MissingUsageText(0x0080), "") << "bit 7 is no usage";
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// Splits printer output at CR LF. A tail without a line end is kept as a last line, but text that
// ends in CR LF gives no extra empty one.
std::vector<std::string> spoolLines(const std::string& spool) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < spool.size()) {
        const std::size_t end = spool.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(spool.substr(at));
            break;
        }
        lines.push_back(spool.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(AwDcodes, ThePrintedUsedTableListsTheNeedsWithUndefWhereAColumnIsNeeded) {
    DcodesMachine s;
    s.board();
    s.caller("ZORPLOT");
    // The page length is in inches; at six lines to the inch, 11 becomes the 66 sent to the
    // printer in the first line.
    s.m()->kernel().params().setByte(param_byte::kPrinterPageLength, 11);
    s.m().run("AWDCODES", "zone 1\nzone 1003\nzone 1000\nzone 100\n");
    const std::vector<std::string> lines = spoolLines(test::readFile(s.m()->drive().printerSpool()));
    ASSERT_GE(lines.size(), 16u);
    // The literals are split on purpose: a hex escape takes every hex digit that follows, so a C
    // or 3 written directly after \x1B would become part of that escape. The std::string in front
    // makes each + append text, where a bare literal plus a char would move a pointer.
    EXPECT_EQ(lines[0], std::string("\x1B"
                                    "C") +
                            static_cast<char>(66) +
                            "\x1B"
                            "3" +
                            static_cast<char>(36));
    EXPECT_EQ(lines[1], "Design:  BOARD7    Database check against Aperture Table file: STANDARD");
    EXPECT_EQ(lines[2], "Defined Airgap:   .000\"/ .000mm   All sizes expressed in: <inch>/<mm>");
    EXPECT_EQ(lines[3].substr(0, 3), "\xD5\xCD\xCD");
    // The needed sizes 7, 10, 45, 60 and 61, each with its D-codes and marks.
    EXPECT_EQ(lines[9],
              "\xB3 .007/  .178\xBA undef \xB3 S   \xB3    \xB3     \xB3    \xBA       \xB3     \xB3     "
              "\xBA       \xB3      \xB3");
    EXPECT_EQ(lines[10],
              "\xB3 .010/  .254\xBA D12*  \xB3 S   \xB3    \xB3     \xB3    \xBA       \xB3     \xB3     "
              "\xBA       \xB3      \xB3");
    // A blank column means that no D-code exists and none is needed; undef stands only where a
    // need is not met.
    EXPECT_EQ(lines[11],
              "\xB3 .045/ 1.143\xBA       \xB3     \xB3    \xB3     \xB3    \xBA D35*  \xB3     \xB3 S   "
              "\xBA       \xB3      \xB3");
    // D38* is printed for size 60 although only the square flash is needed: existing D-codes are
    // listed in any case, and the mark S tells which one the board uses.
    EXPECT_EQ(lines[12],
              "\xB3 .060/ 1.524\xBA       \xB3     \xB3    \xB3     \xB3    \xBA D38*  \xB3     \xB3     "
              "\xBA D51*  \xB3 S    \xB3");
    EXPECT_EQ(lines[13],
              "\xB3 .061/ 1.549\xBA       \xB3     \xB3    \xB3     \xB3    \xBA undef \xB3 S   \xB3     "
              "\xBA       \xB3      \xB3");
    EXPECT_EQ(lines[14].substr(0, 3), "\xD4\xCD\xCD") << "the closing line";
    EXPECT_EQ(lines[15], "\f");
    EXPECT_EQ(lines[9].size(), 79u);
}

// The name file is compared too, since a failed save must not make BLOCKED the current table for
// the next start.
TEST(AwDcodes, AFailedSaveShowsItsNumberAndKeepsTheFileAndTheName) {
    DcodesMachine s;
    s.board();
    const std::string before = s.file("C:\\AW\\STANDARD.APT");
    // A folder where the file would go: the table cannot be written under that name.
    std::filesystem::create_directories(s.m().test().hostFile("C:\\AW\\BLOCKED.APT"));
    s.m().run("AWDCODES",
              "zone 7\ntype D70*\nkey ENTER\n"
              "zone 2002\ntype N\nkey ENTER\n"
              "type BLOCKED\nkey ENTER\n"
              "expect writing file: BLOCKED. <Enter> to cont.\n"
              "key ENTER\n"
              "expect Update selected Aperture Table file:  STANDARD\n"
              "zone 1000\n");
    EXPECT_EQ(s.file("C:\\AW\\STANDARD.APT"), before);
    EXPECT_EQ(s.file("C:\\AW\\A_PER.PRM"), "STANDARD\r\n");
}

TEST(AwDcodes, ForThePlotProgramTheItemIsStoredAgainFromThisStart) {
    DcodesMachine s;
    s.board();
    s.caller("ZORPLOT");
    // An item left by an earlier database and table: its airgap is kept, nothing else.
    s.m()->kernel().items().store(kernel_item::kApertureCheckItem, "OLD");
    // Both words are set to 0x7F so that a bit left over from the old item would show in the
    // result. The 20 is the one value that must survive.
    s.m()->kernel().items().append(kernel_item::kApertureCheckItem, ItemEntry{0, 1, 20, 0x7F, 0x7F});
    // The check screen is not opened: the item has to be worked out when the program starts, not
    // when someone looks at the check.
    s.m().run("AWDCODES", "zone 100\n");
    const NamedItem* item = s.checkItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "STANDARD");
    // 7 + 20 = 27 needs a line and 61 + 20 = 81 a round flash, neither in the table; 10 + 20 = 30
    // has its line (D19*), 60 + 20 = 80 its square flash (D55*), 45 + 20 = 65 its round flash (D40*).
    EXPECT_EQ(item->entries.at(0), (ItemEntry{0, 1, 20, 0x0F0F, 0x0303}));
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// Two machines, because each run shows one screen and leaves it standing to be read.
TEST(AwDcodes, ThePadHoleAndViaScreens) {
    DcodesMachine s;
    s.board();
    s.caller("ZORPLOT");
    s.runAlone<AwDcodes>("zone 2\n");
    EXPECT_EQ(s.text(1), "Design:  BOARD7    Component Pad/Drilled Hole diameter combinations");
    // The pad of 60 on the component layer (group 2) and of 61 on the solder layer (group 4), hole
    // 30; the layers without a pad are no combination.
    EXPECT_EQ(s.text(5), "  .060 \"/ 1.524mm  .030 \"/  .762mm C.L");
    EXPECT_EQ(s.text(6), "  .061 \"/ 1.549mm  .030 \"/  .762mm S.L");
    EXPECT_EQ(s.text(7), "");
    EXPECT_EQ(s.cell(5, 20).bg, 2) << "hole smaller than the pad";
    EXPECT_EQ(s.row(24).substr(4, 14), " Continue.... ");

    DcodesMachine v;
    v.board();
    v.caller("ZORPLOT");
    v.runAlone<AwDcodes>("zone 3\n");
    EXPECT_EQ(v.text(1), "Design:  BOARD7    Via pad sizes and corresponding D-CODES");
    // The masks have via size 0, which means nothing is plotted there, so no D-code is looked up
    // and none is reported as missing.
    EXPECT_EQ(v.text(6), " COMP.MASK:        .000\"/  .000mm     <not plotted>");
    EXPECT_EQ(v.text(7), " COMP.LAYER:       .045\"/ 1.143mm     aperture:        D35*");
    EXPECT_EQ(v.text(8), " MIDDLE LAYERS:    .045\"/ 1.143mm     aperture:        D35*");
    EXPECT_EQ(v.text(14), "Maximunm Via pad/hole combination:");
    EXPECT_EQ(v.cell(6, 40).bg, 3);
}

TEST(AwDcodes, WithoutViasTheViaScreenSaysSo) {
    DcodesMachine s;
    s.caller("ZORPLOT");
    s.runAlone<AwDcodes>("zone 3\n");
    EXPECT_EQ(s.text(3), "No vias defined in database");
}

// The table is replaced after the machine is set up, by one with good records but without the
// closing 999. A bad table is not used: after the message the program goes to the selection of
// another.
TEST(AwDcodes, ATableWithoutItsEndRecordIsReportedAndAnotherIsAskedFor) {
    DcodesMachine s;
    s.m().write("C:\\AW\\STANDARD.APT", "10,12,0,0\r\n20,17,30,0\r\n");
    s.caller("ZORPLOT");
    s.m().run("AWDCODES",
              "expect Error:  62/0  reading file: STANDARD.APT\n"
              "expect Strike any key to continue\n"
              "key ENTER\n"
              "expect Select Current Aperture Table file:\n");
}

// The same counts as in the AWCOUNT tests on the known board: 8 pins, then 9, 6 and 2 segments.
// Each zone 1 only leaves the statistics screen, and zone 100 ends the program.
TEST(AwDcodes, TheStatisticsScreensAreReachedFromTheMainScreen) {
    DcodesMachine s;
    s.knownBoard();
    s.layerMenu();
    s.caller("AWBUILD");
    s.m().run("AWDCODES",
              "zone 7\n"
              "expect NUMBER OF PADS/HOLES FOR COMPONENT PINS:            8\n"
              "zone 1\n"
              "zone 8\n"
              "expect Total number of Trace Segments:  9 = 100%\n"
              "zone 1\n"
              "zone 9\n"
              "expect Total number of Conductor Segments:  6 = 100%\n"
              "zone 1\n"
              "zone 10\n"
              "expect Total number of Groundplane/Copper Segments:  2 = 100%\n"
              "zone 1\n"
              "zone 100\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWBUILD"}));
    EXPECT_EQ(s.checkItem(), nullptr) << "a caller other than the plot program gets no check item";
}

TEST(AwDcodes, APickBesideEveryCellWaitsAgain) {
    DcodesMachine s;
    // Zone 900 lies above 855, the last cell of column 2. If either stray pick ended the wait or
    // chose a cell, D70* would not reach size 7.
    s.board();
    // Zone 0 and a zone of no cell change nothing: the next pick is taken as usual.
    s.m().run("AWDCODES", "zone 0\nzone 900\nzone 7\ntype D70*\nkey ENTER\nzone 1000\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWMENU"}));
    s.m()->kernel().dropRegistrations();
    // Nothing was saved, so 70 is found only because the table stays resident in the kernel after
    // the program has ended.
    EXPECT_EQ(s.m()->kernel().room<resident::ApertureTableState>().get(7, 0), 70);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

TEST(AwDcodes, AFailedWriteOfTheTableNameFileIsTold) {
    DcodesMachine s;
    s.caller("AWBUILD");
    // The name file's folder is not there: it is neither read nor written, and the table is chosen.
    s.m()->kernel().slot(string_slot::kSystemDirSlot).text = "C:\\GONE\\";
    // The failed write is reported but costs nothing else: STANDARD is still selected, and the
    // main screen follows as usual.
    s.m().run("AWDCODES",
              "expect Select Current Aperture Table file:\n"
              "zone 1\nzone -1500\n"
              "expect writing file: C:\\GONE\\A_PER.PRM. <Enter> to cont.\n"
              "key ENTER\n"
              "expect Selected Aperture Table file:  STANDARD\n"
              "zone 100\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWBUILD"}));
    EXPECT_EQ(s.m().tones(800), 1);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A search needs the D-code and its kind. D35 is a round flash, so R finds size .045 and S finds
// nothing, although the number exists.
TEST(AwDcodes, TheEditorFindsADcodeAndSaysWhenThereIsNone) {
    DcodesMachine s;
    s.m().run("AWDCODES",
              "zone 2000\ntype D9*\nkey ENTER\n"           // below 10: refused
              "type D35*\nkey ENTER\ntype X\nkey ENTER\n"  // no such kind: asked again
              "type R\nkey ENTER\n"
              "expect  .045/ 1.143\n"
              "zone 2000\ntype D35*\nkey ENTER\ntype S\nkey ENTER\n"
              "expect D-code: D35* Square flash  not found. <Enter> to continue\n"
              "key ENTER\n"
              "zone 1000\n");
    // The two beeps are for D9* and X. The message about a D-code that is not found makes none.
    EXPECT_EQ(s.m().tones(800), 2);
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWMENU"}));
}

TEST(AwDcodes, ThePrintedTableOfAllSizesBreaksItsPages) {
    DcodesMachine s;
    s.m()->kernel().params().setByte(param_byte::kPrinterPageLength, 11);  // 66 lines, 54 of body
    // Zone 1006 prints every size and 1005 only those that have a D-code. Both reports go to the
    // same spool, one after the other.
    s.m().run("AWDCODES", "zone 1006\nzone 1005\nzone 1000\n");
    const std::string spool = test::readFile(s.m()->drive().printerSpool());
    // The search starts at 10 to pass the heading of the first report: the setup sequence and its
    // line end take eight characters.
    const std::size_t defined = spool.find("Design:  SETUP    Aperture Table file: STANDARD", 10);
    // Must hold before the split, because substr() throws when it is given npos as its start.
    ASSERT_NE(defined, std::string::npos) << "the second report";
    const std::string all = spool.substr(0, defined);
    // 255 sizes: 47 on the first page, 49 on each next one.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\f'), 6);
    EXPECT_NE(all.find("\xB3 .255/ 6.477\xBA"), std::string::npos);
    const std::string def = spool.substr(defined);
    EXPECT_EQ(std::count(def.begin(), def.end(), '\f'), 1) << "the 27 sizes of the table fit one page";
    EXPECT_NE(def.find("\xB3 .200/ 5.080\xBA D29*  "), std::string::npos);
    // Size 201 has no D-code, so it may appear in the first report but not in this one.
    EXPECT_EQ(def.find("\xB3 .201/"), std::string::npos);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// The setup program counts as a caller for the way back, but gets the same screen as a start
// without a caller: the editor, not the main screen.
TEST(AwDcodes, TheSetupProgramGetsTheEditorAloneAndTheChainBack) {
    DcodesMachine s;
    s.board();
    s.caller("AWCONFIG");
    s.m().run("AWDCODES",
              "expect Design:  SETUP    Update selected Aperture Table file:  STANDARD\nzone 1000\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWCONFIG"}));
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

TEST(AwDcodes, APrinterThatCannotPrintEndsTheReportWithABeep) {
    DcodesMachine s;
    // A folder in the place of the spool file makes opening it for writing fail on any host
    // system.
    std::filesystem::create_directories(s.m()->drive().printerSpool());  // the spool cannot be written
    s.m().run("AWDCODES", "zone 1006\nzone 1000\n");
    EXPECT_EQ(s.m().tones(800), 1);
    // Zone 1000 is still taken after the failed report, so the error has not ended the editor.
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES", "AWMENU"})) << "the editor waits again";
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A caller that is not there: "Return" fails to chain and the general error trap reports it on a
// cleared screen and ends the program.
TEST(AwDcodes, TheErrorTrapReportsAFailedChainBack) {
    DcodesMachine s;
    s.board();
    s.caller("NOSUCH");
    s.m().run("AWDCODES",
              "expect LIST OF POSTPROCESSING PARAMETERS\n"
              "zone 100\n");
    // This program's trap prints the number and place without the ERR: prefix that AWCOUNT puts in
    // front.
    EXPECT_EQ(s.row(1).substr(0, 12), "53 0        ") << "the chaining error and its place";
    EXPECT_EQ(s.row(20).find("Return"), std::string::npos) << "the main screen is cleared";
    EXPECT_EQ(s.cell(1, 1).fg, 10);
    EXPECT_EQ(s.cell(1, 1).bg, 1) << "light green on blue";
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWDCODES"}));
}

}  // namespace
}  // namespace aw
