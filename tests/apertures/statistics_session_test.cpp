// The statistics over the database benchmark's board: 100,000 pins in components of up to 1000,
// and 50,000 trace segments on one layer, with the builder's menu set loaded for the layer names.
// Its symbols carry conductors (more than a word holds on layer 1) and two groundplanes copper.
#include <gtest/gtest.h>

#include <random>

#include "apertures/awcount.h"
#include "apertures/awdcodes.h"
#include "apertures/statistics_screens.h"
#include "artwork/awbuild.h"
#include "kernel/parameter_map.h"
#include "statistics_fixture.h"

namespace aw {
namespace {

using namespace aw::resident;

// 100,000 pins at 1000 each make exactly 100 components, and 50,000 segments at 5 each make 10,000
// traces. The literal counts in the tests' expected texts and in the charts follow from these
// constants, so changing one means working those out again.
constexpr int kPins = 100000;
constexpr int kPinsPerComponent = 1000;
constexpr int kSegments = 50000;
constexpr int kSegmentsPerTrace = 5;
// Each symbol's conductors: 360 on layer 1 and 10 on layer 2; every twentieth component is
// mirrored, so 5 of the 100 count on layers 14 and 13.
constexpr int kConductorsOn1 = 360;
// Layer 2 gets a small share on purpose: with 5 components mirrored it gives 950 on layer 2 and 50
// on layer 13, and 50 of 37000 brings a percentage below 1 onto the chart.
constexpr int kConductorsOn2 = 10;
constexpr int kMirroredEvery = 20;

// Fills an empty database with one symbol per component, both under the same name. The outer loop
// ends on the number of pins made, not on the serial, so the count of components follows from the
// pin constants.
void buildBoard(Database& db) {
    std::mt19937 rng(7);
    int made = 0;
    for (int serial = 1; made < kPins; ++serial) {
        // The two remainders together keep the names distinct for serials 1 to 100: serial 1 gives
        // D11_1 and serial 91 gives D11_91, which share only the first part.
        const std::string name = "D" + std::to_string(10 + serial % 90) + "_" + std::to_string(serial % 100);
        const int16_t s = db.symbols().create(0, name);
        const int16_t c = db.components().create(name);
        db.components().setSymbol(c, s);
        if (serial % kMirroredEvery == 0) db.components().setOrientation(c, 4, 0, 1, -1);
        for (int k = 0; k < kConductorsOn1 + kConductorsOn2; ++k)
            db.symbols().addElement(s, test::lineOn(k < kConductorsOn1 ? 1 : 2));
        // The first pin of each symbol is a default pad and takes no grid position. It is counted
        // here, which is why the loop below starts at 1 and adds at most 999 more.
        db.symbols().addEntry(s, -1, PadEntry{});
        ++made;
        for (int k = 1; k < kPinsPerComponent && made < kPins; ++k, ++made) {
            PadEntry e;
            // The pads lie on a grid 320 wide with a pitch of 94. The last column is at -15000 +
            // 319 x 94 = 14986 and pin 99999 falls in row 312, at y 14328, so both coordinates fit
            // the 16-bit fields.
            e.x = static_cast<int16_t>(-15000 + (made % 320) * 94);
            e.y = static_cast<int16_t>(-15000 + (made / 320) * 94);
            e.cl = 60;
            e.sl = 60;
            e.hole = 32;
            db.symbols().addEntry(s, -1, e);
        }
    }
    // The generator has a fixed seed, and the expected counts depend on the number of points
    // alone, not on where the random walk goes.
    std::uniform_int_distribution<int> start(-15000, 15000), step(-400, 400);
    for (int segments = 0; segments < kSegments; segments += kSegmentsPerTrace) {
        const int16_t t = db.traces().create(0);
        int x = start(rng), y = start(rng);
        // A trace of n segments needs n + 1 points, hence the inclusive bound: 6 points for 5
        // segments, all on layer 1.
        for (int k = 0; k <= kSegmentsPerTrace; ++k) {
            db.traces().addPoint(t, -1,
                                 TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, 20, {}});
            // Steps of up to 400 could carry the walk past its starting range, so it is held
            // within 16000 either way, which keeps the casts to 16 bits exact.
            x = std::clamp(x + step(rng), -16000, 16000);
            y = std::clamp(y + step(rng), -16000, 16000);
        }
    }
    // Groundplane copper: 2000 on layer 3 and 500 on layer 4; -10001 is no groundplane.
    for (auto [handle, layer, n] : {std::tuple{-10000, 3, 2000}, {-10003, 4, 500}, {-10001, 5, 100}}) {
        // The symbols are named PLANE3, PLANE4 and PLANE5 after their layers. The 100 lines of
        // PLANE5 are there to be left out: were they counted, the groundplane total would be 2600
        // instead of 2500 and layer 5 would show a bar.
        const int16_t g = db.symbols().create(static_cast<int16_t>(handle), "PLANE" + std::to_string(layer));
        for (int i = 0; i < n; ++i) db.symbols().addElement(g, test::lineOn(static_cast<int16_t>(layer)));
    }
}

// The database's own conductor count per layer (1..14), each placed symbol's primitives counted
// on the layer it lands on.
std::map<int, int> databaseConductors(const Database& db) {
    // Walks the components rather than the symbols, so a symbol counts once for each placement and
    // the groundplane symbols, which no component places, add nothing. Layers without conductors
    // get no key, which lets the map be compared directly with a chart's counts.
    std::map<int, int> on;
    db.components().forEach([&](int16_t, const Component& c) {
        const Symbol* s = db.symbols().find(c.symbol);
        if (!s) return;
        s->elements.forEach([&](int, auto, const Element& e) {
            // Mirroring swaps layer k with 15 - k, so 1 becomes 14 and 2 becomes 13. Elements on
            // layers outside 1 to 14 are skipped before the swap.
            if (e.layer >= 1 && e.layer <= 14) ++on[c.place.mirrored() ? 15 - e.layer : e.layer];
        });
    });
    return on;
}

// Counts the elements of the two groundplane symbols directly, with no component involved. Both
// handles must already exist, as buildBoard leaves them, because the result of find is used at
// once.
std::map<int, int> databaseGroundplanes(const Database& db) {
    std::map<int, int> on;
    for (int16_t h : {-10000, -10003})
        db.symbols().find(h)->elements.forEach([&](int, auto, const Element& e) { ++on[e.layer]; });
    return on;
}

class BigBoard : public test::StatisticsMachine {
public:
    BigBoard() {
        buildBoard(db());
        // The builder's menu set, as the kernel holds it when the builder hands over.
        m().test().script("");
        // The shell is needed only to load the two menu files into the kernel. Registrations are
        // dropped afterwards, before a test starts its own program on the same machine.
        Shell sh(m()->context(), ProgramProfile{.name = "AWBUILD"});
        sh.InitCommon();
        sh.kernel().Menu.LoadFile(0, "AWBUILD.MEN");
        sh.kernel().Menu.LoadFile(1, "AWBUILD.TXT");
        m()->kernel().dropRegistrations();
    }
    // The builder itself in place of the fixture's stand-in.
    void realBuilder() {
        // The factory keeps a pointer to this board, so the board has to outlive every run that
        // may start the builder. It is registered under the name in the builder's own profile.
        m()->programs().add(std::string(AwBuild::kProfile.program.name),
                            [this] { return std::make_unique<AwBuild>(m()->context()); });
    }
};

// Checks the built board first, so that a wrong screen text points at the counting and not at the
// setup. Each run then leaves its last screen standing for the row checks that follow it.
TEST(StatisticsSession, TheBenchmarkBoardIsCountedWhole) {
    BigBoard s;
    ASSERT_EQ(s.db().components().usage().records, 100);
    ASSERT_EQ(s.db().traces().layerCounts().perLayer[1], kSegments);

    s.runAlone<AwCount>("zone 2\n");
    EXPECT_EQ(s.text(7), "NUMBER OF COMPONENTS DEFINED ON THE BOARD:          100");
    EXPECT_EQ(s.text(9), "NUMBER OF SYMBOLS DEFINED IN LOCAL LIBRARY:         100");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            100000");
    EXPECT_EQ(s.text(17), "NUMBER OF PADS/HOLES IN THE BOARD:                  100000");

    s.runAlone<AwCount>("zone 3\n");
    EXPECT_EQ(s.text(5), " Total number of Trace Segments:  50000 = 100%");
    EXPECT_EQ(s.row(8).substr(0, 10), "Layer 1   ") << "named by the builder's layer menu";
    EXPECT_EQ(s.row(21).substr(0, 10), "Layer 14  ");
    // The chart area is the 70 columns from 11 to 80. The label takes 16 of them and is set flush
    // right, which leaves 54 blanks before it.
    EXPECT_EQ(s.text(8).substr(10), std::string(54, ' ') + "100.00% ( 50000)");

    s.runAlone<AwCount>("zone 1\n");
    // The usage figures are read from the database instead of being written out, since they depend
    // on the kernel's capacities as well as on the board.
    const int16_t traces = s.db().traces().usage().permille;
    const int16_t symbols = s.db().symbols().usage().permille;
    EXPECT_EQ(s.row(6).substr(32, 12), UsageText(symbols)) << "as the kernel reports it";
    EXPECT_EQ(s.row(9).substr(32, 12), UsageText(traces));
}

// The expect lines check screens that later picks replace, while the check after the run sees only
// the last one. Zone 1 leaves the trace chart so that zone 7 can be picked.
TEST(StatisticsSession, TheApertureProgramShowsTheSameCounts) {
    BigBoard s;
    s.caller("AWBUILD");
    s.m().run("AWDCODES",
              "zone 8\nexpect Total number of Trace Segments:  50000 = 100%\nexpect Layer 14\nzone 1\n"
              "zone 7\nexpect NUMBER OF COMPONENTS DEFINED ON THE BOARD:          100\n");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            100000");
}

// A chart as the database holds it: its count per layer as built, and what the screen shows.
struct Chart {
    const char* title;
    const char* total;
    std::map<int, int> counts;
    std::map<int, std::string> labels;  // layer -> the bar's label
    int longest;                        // the layer of the longest bar
    int barEnd;                         // its last column
};

// The 95 unmirrored components give 95 x 360 = 34200 on layer 1 and 950 on layer 2, the 5 mirrored
// ones 1800 on layer 14 and 50 on layer 13. Percentages are rounded to two places, 2.567 to 2.57,
// and lose the zero before the point. The bar is 64.7 columns long with the fraction dropped, so
// it ends at 10 + 64 = 74.
const Chart kConductorChart{
    "STATISTICS OF CONDUCTOR SEGMENTS SPREAD ON LAYERS",
    " Total number of Conductor Segments:  37000 = 100%",
    {{1, 34200}, {2, 950}, {13, 50}, {14, 1800}},
    {{1, "92.43% ( 34200)"}, {2, "2.57% ( 950)"}, {13, ".14% ( 50)"}, {14, "4.86% ( 1800)"}},
    1,
    74};  // 70 x 34200 / 37000 columns from 11
// 2000 of 2500 is 80 percent of 70 columns, so the bar covers 56 columns and ends at 66.
const Chart kGroundplaneChart{"STATISTICS OF GROUNDPLANE SEGMENTS SPREAD ON LAYERS",
                              " Total number of Groundplane/Copper Segments:  2500 = 100%",
                              {{3, 2000}, {4, 500}},
                              {{3, "80.00% ( 2000)"}, {4, "20.00% ( 500)"}},
                              3,
                              66};

// The conductor and groundplane charts as the aperture program's zones 9 and 10 and the
// builder's statistics entry reach them.
TEST(StatisticsSession, TheConductorAndGroundplaneChartsCountTheBenchmarkBoardFromEveryEntry) {
    struct Walk {
        const char* name;
        const char* first;  // the program started
        const char* picks;  // its picks that show the chart
        const Chart& chart;
    };
    const Walk walks[] = {
        {"AWDCODES zone 9", "AWDCODES", "zone 9\n", kConductorChart},
        {"AWDCODES zone 10", "AWDCODES", "zone 10\n", kGroundplaneChart},
        {"builder conductors", "AWBUILD", "menu 0 9\nzone 4\n", kConductorChart},
        {"builder groundplanes", "AWBUILD", "menu 0 9\nzone 5\n", kGroundplaneChart},
    };
    // Every walk gets a fresh board, so no menu state or screen carries over from the one before.
    for (const Walk& w : walks) {
        BigBoard s;
        const Chart& c = w.chart;
        // The expected counts are first compared with a separate count over the database. The
        // chart's address tells which count applies, which works because Walk holds a reference
        // and not a copy.
        ASSERT_EQ(&c == &kGroundplaneChart ? databaseGroundplanes(s.db()) : databaseConductors(s.db()),
                  c.counts)
            << w.name;
        s.caller("AWBUILD");
        s.realBuilder();
        s.m().run(w.first, w.picks);
        EXPECT_EQ(s.text(3).substr(14), c.title) << w.name;
        EXPECT_EQ(s.text(5), c.total) << w.name;
        for (int layer = 1; layer <= kChartLayers; ++layer) {
            std::string bar = s.row(7 + layer).substr(10);
            // On a blank row find_first_not_of gives npos, and the minimum turns that into erasing
            // the whole string. A layer without a label therefore compares equal to the empty
            // text.
            bar.erase(0, std::min(bar.size(), bar.find_first_not_of(' ')));
            while (!bar.empty() && bar.back() == ' ') bar.pop_back();
            const auto label = c.labels.find(layer);
            EXPECT_EQ(bar, label == c.labels.end() ? "" : label->second) << w.name << " layer " << layer;
        }
        // The bar is drawn in background colour and leaves no trace in the row's text, so its end
        // is checked on two neighbouring cells.
        EXPECT_EQ(s.cell(7 + c.longest, c.barEnd).bg, 4) << w.name << ": the bar in red";
        EXPECT_EQ(s.cell(7 + c.longest, c.barEnd + 1).bg, 3) << w.name << ": the track after it";
        EXPECT_EQ(s.row(8).substr(0, 10), "Layer 1   ") << w.name << ": named by the builder's layer menu";
        EXPECT_EQ(s.row(21).substr(0, 10), "Layer 14  ") << w.name;
    }
}

TEST(StatisticsSession, TheBuildersStatisticsEntryCountsTheBenchmarkBoardAndComesBack) {
    BigBoard s;
    int pins = 0;
    // Adds up the pads of each component's symbol, so the 100000 on the screen is held against the
    // database's content and not only against the constant.
    s.db().components().forEach([&](int16_t, const Component& c) {
        if (const Symbol* symbol = s.db().symbols().find(c.symbol)) pins += symbol->entries.size();
    });
    ASSERT_EQ(pins, kPins) << "the database's own count";
    ASSERT_EQ(s.db().components().usage().records, 100);
    s.realBuilder();
    s.m().run(
        "AWBUILD",
        "menu 0 9\nexpect CURRENT LAYOUT DATABASE STATISCTICS\n"
        "zone 3\nexpect Total number of Trace Segments:  50000 = 100%\nexpect 100.00% ( 50000)\nzone 1\n"
        "zone 2\n");
    EXPECT_EQ(s.text(7), "NUMBER OF COMPONENTS DEFINED ON THE BOARD:          100");
    EXPECT_EQ(s.text(9), "NUMBER OF SYMBOLS DEFINED IN LOCAL LIBRARY:         100");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            100000");
    EXPECT_EQ(s.text(17), "NUMBER OF PADS/HOLES IN THE BOARD:                  100000");
    s.m().run("AWBUILD", "menu 0 9\nzone 1\n");
    EXPECT_EQ(s.row(6).substr(32, 12), UsageText(s.db().symbols().usage().permille))
        << "as the kernel reports it";
    EXPECT_EQ(s.row(8).substr(32, 12), UsageText(s.db().components().usage().permille));
    EXPECT_EQ(s.row(9).substr(32, 12), UsageText(s.db().traces().usage().permille));
    // Zone 100 leaves the statistics. This test never calls caller(), so the fixture has stored no
    // return item for the way back.
    s.m().run("AWBUILD", "menu 0 9\nzone 100\n");
    const std::vector<std::string>& h = s.m().history();
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[h.size() - 2], "AWCOUNT");
    EXPECT_EQ(h.back(), "AWBUILD") << "the return address brings the builder back";
}

}  // namespace
}  // namespace aw
