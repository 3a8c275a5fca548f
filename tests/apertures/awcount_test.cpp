/*
 * Runs the database statistics program on a simulated machine and reads the screen it leaves
 * behind. A script picks a zone from the menu: 1 is memory usage, 2 the board counts, 3 to 5 the
 * layer charts and 100 the return to the caller. Tests about the chain to another program start it
 * by name with m().run and compare history(); tests of a single screen use runAlone. LayerBarOf,
 * UsageText and UsageBackground are also checked directly, since the charts and the memory screen
 * show the same bars, texts and colours. Screen rows and columns count from 1 in cell(), while
 * substr() on a row counts from 0.
 */
#include "apertures/awcount.h"

#include <gtest/gtest.h>

#include "apertures/statistics_screens.h"
#include "kernel/parameter_map.h"
#include "statistics_fixture.h"

namespace aw {
namespace {

using test::StatisticsMachine;

// The return item decides where zone 100 leads: without one the program chains to AWMENU, with one
// to the module it names.
TEST(AwCount, TheMenuNamesTheDatabaseAndReturnsToTheCaller) {
    struct Case {
        const char* returnItem;  // nullptr: no return item
        const char* caller;
    };
    for (const Case c : {Case{nullptr, "AWMENU"}, Case{"AWBUILD", "AWBUILD"}}) {
        StatisticsMachine s;
        s.knownBoard();
        if (c.returnItem) s.m()->kernel().items().store(kernel_item::kReturnModuleItem, c.returnItem);
        s.m().run("AWCOUNT",
                  "expect CURRENT LAYOUT DATABASE STATISCTICS\n"
                  "zone 100\n");
        EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWCOUNT", c.caller}));
        // The item must be used up, or a later program would find a caller that no longer applies.
        EXPECT_EQ(s.m()->kernel().items().find(kernel_item::kReturnModuleItem), nullptr)
            << "the return item is taken";
        EXPECT_EQ(s.row(22).substr(14, 44), "Currently loaded Layout Database:  BOARD7   ");
        // Column 50 is the first letter of the job name: the line starts at column 15 and its
        // label takes 35 characters.
        EXPECT_EQ(s.cell(22, 50).bg, 0) << "the job name grey on black";
        EXPECT_EQ(s.row(6).substr(19, 12), "Memory usage");
        EXPECT_EQ(s.row(17).substr(19, 6), "Return");
        EXPECT_EQ(s.cell(6, 20).fg, 14);
        EXPECT_EQ(s.m().tones(50), 1) << "the pick's click";
    }
}

// The last figure is a sum: 8 component pins and 2 vias make 10 pads or holes in the board.
TEST(AwCount, BoardStatisticsCountTheDatabase) {
    StatisticsMachine s;
    s.knownBoard();
    s.runAlone<AwCount>("zone 2\n");
    EXPECT_EQ(s.text(1), "FILE: BOARD7          BOARD STATISTICS       DATE: 03-14-1991");
    EXPECT_EQ(s.text(4), "MAXIMAL BOARD DIMENSIONS:              VERTICAL:   1.500\"/38.10mm");
    EXPECT_EQ(s.text(5), "                                       HORIZ0NTAL: 2.000\"/50.80mm");
    EXPECT_EQ(s.text(7), "NUMBER OF COMPONENTS DEFINED ON THE BOARD:          3");
    EXPECT_EQ(s.text(9), "NUMBER OF SYMBOLS DEFINED IN LOCAL LIBRARY:         1");
    EXPECT_EQ(s.text(11), "NUMBER OF DEVICE DESCRIPTIONS IN LOCAL LIBRARY:     0");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            8");
    EXPECT_EQ(s.text(15), "NUMBER OF VIA PAD/HOLES:                            2");
    EXPECT_EQ(s.text(17), "NUMBER OF PADS/HOLES IN THE BOARD:                  10");
    EXPECT_EQ(s.row(24).substr(4, 14), " Continue.... ");
    // The label takes 42 characters and ten blanks follow, so the count itself stands in column
    // 53.
    EXPECT_EQ(s.cell(7, 53).fg, 10) << "the numbers in green";
    EXPECT_EQ(s.cell(7, 1).fg, 15);
}

// One chart to pick, with its heading, its total line and the layers that must show a bar. Layers
// that are not listed in bars must be blank.
struct ChartCase {
    const char* pick;
    const char* title;
    const char* total;
    // Expected rows 8..21 from column 11 on: "" for an empty layer.
    std::vector<std::pair<int, std::string>> bars;
};

TEST(AwCount, TheChartsSpreadTheSegmentsOverTheNamedLayers) {
    // The leading blanks of an expected text place the label. A bar of 11 columns just holds
    // "16.67% ( 1)", so that label starts in column 11 without blanks; 33.33% gives 23 columns,
    // and its 11 characters begin after 12.
    const ChartCase cases[] = {
        // Traces: 3, 1 and 1 of 9 segments (the outline's 4 on layer 0 count in the total).
        {"zone 3\n",
         "STATISTICS OF TRACE SEGMENTS SPREAD ON LAYERS",
         " Total number of Trace Segments:  9 = 100%",
         {{1, std::string(12, ' ') + "33.33% ( 3)"},
          {2, std::string(9, ' ') + "11.11% ( 1)"},
          {14, std::string(9, ' ') + "11.11% ( 1)"}}},
        // Conductors: C1's 2 on 1 and 1 on 2; C2 mirrored onto 14 and 13; C3 has no symbol.
        {"zone 4\n",
         "STATISTICS OF CONDUCTOR SEGMENTS SPREAD ON LAYERS",
         " Total number of Conductor Segments:  6 = 100%",
         {{1, std::string(12, ' ') + "33.33% ( 2)"},
          {2, "16.67% ( 1)"},
          {13, "16.67% ( 1)"},
          {14, std::string(12, ' ') + "33.33% ( 2)"}}},
        // Groundplanes: -10000's two, not -10001's five.
        {"zone 5\n",
         "STATISTICS OF GROUNDPLANE SEGMENTS SPREAD ON LAYERS",
         " Total number of Groundplane/Copper Segments:  2 = 100%",
         {{3, std::string(58, ' ') + "100.00% ( 2)"}}},
    };
    for (const ChartCase& c : cases) {
        StatisticsMachine s;
        s.knownBoard();
        s.layerMenu();
        s.runAlone<AwCount>(c.pick);
        EXPECT_EQ(s.text(1), "FILE: BOARD7                                     DT:03-14-1991 TM: 09:26:53");
        EXPECT_EQ(s.text(3).substr(14), c.title);
        EXPECT_EQ(s.text(5), c.total);
        // Every layer is checked, not just those with segments, so a count that lands on a wrong
        // layer shows up as text where none is expected.
        for (int layer = 1; layer <= kChartLayers; ++layer) {
            const int row = 7 + layer;
            std::string expected;
            for (const auto& [l, text] : c.bars)
                if (l == layer) expected = text;
            std::string name = "L" + std::to_string(layer);
            name.resize(10, ' ');
            EXPECT_EQ(s.row(row).substr(0, 10), name) << c.pick << " layer " << layer;
            // Only characters are compared here; the bar and its track are colours, which a blank
            // row text cannot tell apart. The next test looks at those.
            std::string rest = s.row(row).substr(10);
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
            EXPECT_EQ(rest, expected) << c.pick << " layer " << layer;
        }
        EXPECT_EQ(s.row(24).substr(4, 11), "Continue ..");
    }
}

// Three of nine segments give 70 * 3 / 9 = 23 full columns, enough for the 11 characters of the
// label. One of nine gives 7, too few, so the label moves behind the bar.
TEST(AwCount, BarsAreRedOnTheCyanTrackAndTheirLabelsInsideOrAfter) {
    StatisticsMachine s;
    s.knownBoard();
    s.runAlone<AwCount>("zone 3\n");
    // Layer 1: a bar of 23 columns (11..33) with its label inside, white on red.
    EXPECT_EQ(s.cell(8, 11).bg, 4);
    // Column 33 is the bar's last one and carries the closing bracket: an inside label ends flush
    // with its bar.
    EXPECT_EQ(s.cell(8, 33).bg, 4);
    EXPECT_EQ(s.cell(8, 34).bg, 3);
    EXPECT_EQ(s.cell(8, 33).ch, ')');
    // Layer 2: 7 columns, the label after it on blue.
    EXPECT_EQ(s.cell(9, 17).bg, 4);
    // Two columns of track stay free between the bar's end at 17 and the label at 20.
    EXPECT_EQ(s.cell(9, 18).bg, 3);
    EXPECT_EQ(s.cell(9, 20).bg, 1);
    EXPECT_EQ(s.cell(9, 20).ch, '1');
    // An empty layer keeps the bare track; the names are on dark grey, the scale too.
    EXPECT_EQ(s.cell(10, 11).bg, 3);
    EXPECT_EQ(s.cell(10, 80).bg, 3);
    EXPECT_EQ(s.cell(10, 1).bg, 8);
    EXPECT_EQ(s.text(7), "          0%              25%              50%              75%             100%");
    EXPECT_EQ(s.cell(22, 1).bg, 8);
}

// A total of zero must not be divided by: the bars and labels are left out, while the total line
// still says 100%.
TEST(AwCount, AnEmptyDatabaseShowsOnlyTracksAndNames) {
    StatisticsMachine s;
    s.layerMenu();
    s.runAlone<AwCount>("zone 3\n");
    EXPECT_EQ(s.text(5), " Total number of Trace Segments:  0 = 100%");
    for (int row = 8; row <= 21; ++row) {
        EXPECT_EQ(s.cell(row, 11).bg, 3) << row;
        EXPECT_EQ(s.row(row).substr(10), std::string(70, ' ')) << row;
    }
    EXPECT_EQ(s.row(1).substr(0, 13), "FILE: BACKUP ");
}

// The full scale is 70 columns, 11 to 80. The length is rounded down but is at least 1 for a count
// above zero, as with 1 of 1000. An inside label starts at 11 + length - its size: 70 columns and
// 15 characters give 66. An outside one starts at 11 + length + 2, hence 14 for a length of 1.
TEST(LayerBar, LengthLabelAndPlace) {
    struct Case {
        int64_t count, total;
        int length;
        const char* label;
        int column;
        bool inside;
    };
    const Case cases[] = {
        {1000, 1000, 70, "100.00% ( 1000)", 66, true},  // ends at column 80
        {1, 1000, 1, ".10% ( 1)", 14, false},           // at least one column, label after it
        {0, 1000, 0, "", 0, false},
        {5, 0, 0, "", 0, false},
        {1, 2, 35, "50.00% ( 1)", 35, true},
        // Counts beyond a word: 50,000 of 100,000 segments.
        {50000, 100000, 35, "50.00% ( 50000)", 31, true},
        {39996, 40000, 69, "99.99% ( 39996)", 65, true},
    };
    for (const Case& c : cases) {
        const LayerBar bar = LayerBarOf(c.count, c.total);
        EXPECT_EQ(bar.length, c.length) << c.count << "/" << c.total;
        EXPECT_EQ(bar.label, c.label) << c.count << "/" << c.total;
        EXPECT_EQ(bar.labelColumn, c.column) << c.count << "/" << c.total;
        EXPECT_EQ(bar.labelInside, c.inside) << c.count << "/" << c.total;
    }
}

// The value is in tenths of a percent and the text is 12 characters wide in each case, with no
// zero before the point. Exactly 900 is still green (2); red (4) starts at 901.
TEST(AwCount, UsageTextAndColour) {
    struct Case {
        int16_t permille;
        const char* text;
        int background;
    };
    const Case cases[] = {{900, "      90.0% ", 2},
                          {901, "      90.1% ", 4},
                          {0, "        .0% ", 2},
                          {1000, "     100.0% ", 4},
                          {125, "      12.5% ", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(UsageText(c.permille), c.text) << c.permille;
        EXPECT_EQ(UsageBackground(c.permille), c.background) << c.permille;
    }
}

// Usage beyond nine tenths turns red, on the partition's own line.
TEST(AwCount, TheMemoryScreenShowsAFullPartitionInRed) {
    struct Case {
        int vias, components;  // of 20 and of 40
        const char* viaText;
        int viaBackground;
        const char* componentText;
        int componentBackground;
    };
    const Case cases[] = {
        {18, 36, "      90.0% ", 2, "      90.0% ", 2},
        {19, 37, "      95.0% ", 4, "      92.5% ", 4},
        {20, 5, "     100.0% ", 4, "      12.5% ", 2},
    };
    for (const Case& c : cases) {
        // The small capacities make single records count: 18 of 20 vias are exactly 90.0%, one
        // more is 95.0%, and 37 of 40 components are 92.5%.
        StatisticsMachine s({"CAPACITY VIAS 20", "CAPACITY COMPONENTS 40"});
        for (int i = 0; i < c.vias; ++i)
            s.db().vias().create(static_cast<int16_t>(100 * i), 0, resident::ViaDefaults{});
        for (int i = 0; i < c.components; ++i) s.db().components().create("C" + std::to_string(i));
        s.runAlone<AwCount>("zone 1\n");
        // The usage field fills columns 33 to 44, so the background is checked at both of its
        // ends.
        EXPECT_EQ(s.row(10).substr(32, 12), c.viaText) << c.vias << " vias";
        EXPECT_EQ(s.cell(10, 33).bg, c.viaBackground) << c.vias << " vias";
        EXPECT_EQ(s.cell(10, 44).bg, c.viaBackground) << c.vias << " vias";
        EXPECT_EQ(s.row(8).substr(32, 12), c.componentText) << c.components << " components";
        EXPECT_EQ(s.cell(8, 33).bg, c.componentBackground) << c.components << " components";
        // No trace is created, so this line proves that the colour is chosen for each partition
        // and not for the whole screen.
        EXPECT_EQ(s.cell(9, 33).bg, 2) << "the traces' line stays green";
    }
}

TEST(AwCount, TheMemoryScreenShowsEachPartition) {
    StatisticsMachine s;
    s.knownBoard();
    s.runAlone<AwCount>("zone 1\n");
    EXPECT_EQ(s.text(1), "FILE: BOARD7     SYSTEM MEMORY USAGE STATISTICS       DATE: 03-14-1991");
    EXPECT_EQ(s.row(4).substr(0, 41), "      MEMORY PARTITION:            USAGE:");
    const char* labels[] = {"    Library Symbol Memory:      ", "    Device Descriptions:        ",
                            "    Components:                 ", "    Traces:                     ",
                            "    Vias:                       ", "    Nets:                       ",
                            "    Texts:                      "};
    // The partitions take rows 6 to 12 in the order of labels. The figures themselves depend on
    // the capacities, so only the percent sign's place and the green background are compared.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.row(6 + i).substr(0, 32), labels[i]) << i;
        EXPECT_EQ(s.row(6 + i).substr(42, 2), "% ") << i;
        EXPECT_EQ(s.cell(6 + i, 33).bg, 2) << i;
    }
    EXPECT_EQ(s.row(22).substr(19, 14), " Continue.... ");
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

using namespace aw::resident;

// More segments on a layer and more pads than a word holds: the counts stay whole.
TEST(AwCount, CountsBeyondAWordStayWhole) {
    test::StatisticsMachine s;
    Database& d = s.db();
    // Adds one trace of the given number of segments on a layer. It takes segments + 1 points,
    // hence the <= in the loop; folding the index at 2000 keeps the coordinates small.
    auto trace = [&](int16_t layer, int segments) {
        const int16_t t = d.traces().create(0);
        for (int i = 0; i <= segments; ++i)
            d.traces().addPoint(
                t, -1,
                TracePoint{static_cast<int16_t>(i % 2000), static_cast<int16_t>(i / 2000), 1, layer, 10, {}});
    };
    // Eight traces of 5000 segments put 40000 on layer 1 and two put 10000 on layer 2. The first
    // count and the total of 50000 both exceed 32767, the largest signed 16-bit value.
    for (int i = 0; i < 8; ++i) trace(1, 5000);
    for (int i = 0; i < 2; ++i) trace(2, 5000);
    // The pads are counted per placed component: 40 components sharing one symbol of 999 pads give
    // 39960.
    const int16_t sym = d.symbols().create(0, "BIG");
    for (int i = 0; i < 999; ++i) d.symbols().addEntry(sym, -1, PadEntry{});
    for (int i = 0; i < 40; ++i)
        d.components().setSymbol(d.components().create("C" + std::to_string(i)), sym);
    // Stops here if the database count itself is wrong, so that a failure further down points at
    // the screen.
    ASSERT_EQ(d.traces().layerCounts().perLayer[1], 40000);
    s.runAlone<AwCount>("zone 3\n");
    EXPECT_EQ(s.text(5), " Total number of Trace Segments:  50000 = 100%");
    // 80% of 70 columns is 56, the exact width read here; the label of 15 characters ends it after
    // 41 blanks.
    EXPECT_EQ(s.row(8).substr(10, 56), std::string(41, ' ') + "80.00% ( 40000)");
    // 20% is a bar of 14 columns, one short of the label's 15 characters, so the label goes
    // outside: 14 columns of bar and two of track make the 16 blanks.
    EXPECT_EQ(s.text(9).substr(10), std::string(16, ' ') + "20.00% ( 10000)");
    s.runAlone<AwCount>("zone 2\n");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            39960");
    EXPECT_EQ(s.text(17), "NUMBER OF PADS/HOLES IN THE BOARD:                  39960");
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A caller that is not there: the chain back fails and the general error trap says so and ends.
TEST(AwCount, TheErrorTrapReportsAFailedChainBack) {
    test::StatisticsMachine s;
    s.knownBoard();
    s.m()->kernel().items().store(kernel_item::kReturnModuleItem, "NOSUCH  ");
    s.m().run("AWCOUNT",
              "expect CURRENT LAYOUT DATABASE STATISCTICS\n"
              "zone 100\n");
    EXPECT_EQ(s.row(1).substr(0, 12), "ERR:53/0    ") << "the chaining error and its place";
    EXPECT_EQ(s.row(17).find("Return"), std::string::npos) << "the menu is cleared";
    // A failed chain does not fall back to AWMENU; that is only the target when no return item
    // exists.
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWCOUNT"}));
}

}  // namespace
}  // namespace aw
