// The statistics over the database benchmark's board: 100,000 pins in components of up to 1000,
// and 50,000 trace segments on one layer, with the builder's menu set loaded for the layer names.
#include <gtest/gtest.h>

#include <random>

#include "apertures/awcount.h"
#include "apertures/awdcodes.h"
#include "kernel/parameter_map.h"
#include "statistics_fixture.h"

namespace aw {
namespace {

using namespace aw::resident;

constexpr int kPins = 100000;
constexpr int kPinsPerComponent = 1000;
constexpr int kSegments = 50000;
constexpr int kSegmentsPerTrace = 5;

void buildBoard(Database& db) {
    std::mt19937 rng(7);
    int made = 0;
    for (int serial = 1; made < kPins; ++serial) {
        const std::string name = "D" + std::to_string(10 + serial % 90) + "_" + std::to_string(serial % 100);
        const int16_t s = db.symbols().create(0, name);
        const int16_t c = db.components().create(name);
        db.components().setSymbol(c, s);
        db.symbols().addEntry(s, -1, PadEntry{});
        ++made;
        for (int k = 1; k < kPinsPerComponent && made < kPins; ++k, ++made) {
            PadEntry e;
            e.x = static_cast<int16_t>(-15000 + (made % 320) * 94);
            e.y = static_cast<int16_t>(-15000 + (made / 320) * 94);
            e.cl = 60;
            e.sl = 60;
            e.hole = 32;
            db.symbols().addEntry(s, -1, e);
        }
    }
    std::uniform_int_distribution<int> start(-15000, 15000), step(-400, 400);
    for (int segments = 0; segments < kSegments; segments += kSegmentsPerTrace) {
        const int16_t t = db.traces().create(0);
        int x = start(rng), y = start(rng);
        for (int k = 0; k <= kSegmentsPerTrace; ++k) {
            db.traces().addPoint(t, -1,
                                 TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, 20, {}});
            x = std::clamp(x + step(rng), -16000, 16000);
            y = std::clamp(y + step(rng), -16000, 16000);
        }
    }
}

class BigBoard : public test::StatisticsMachine {
public:
    BigBoard() {
        buildBoard(db());
        // The builder's menu set, as the kernel holds it when the builder hands over.
        m().test().script("");
        Shell sh(m()->context(), ProgramProfile{.name = "AWBUILD"});
        sh.InitCommon();
        sh.kernel().Menu.LoadFile(0, "AWBUILD.MEN");
        sh.kernel().Menu.LoadFile(1, "AWBUILD.TXT");
        m()->kernel().dropRegistrations();
    }
};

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
    EXPECT_EQ(s.text(8).substr(10), std::string(54, ' ') + "100.00% ( 50000)");

    s.runAlone<AwCount>("zone 1\n");
    const int16_t traces = s.db().traces().usage().permille;
    const int16_t symbols = s.db().symbols().usage().permille;
    EXPECT_EQ(s.row(6).substr(32, 12), UsageText(symbols)) << "as the kernel reports it";
    EXPECT_EQ(s.row(9).substr(32, 12), UsageText(traces));
}

TEST(StatisticsSession, TheApertureProgramShowsTheSameCounts) {
    BigBoard s;
    s.caller("AWBUILD");
    s.m().run("AWDCODES",
              "zone 8\nexpect Total number of Trace Segments:  50000 = 100%\nexpect Layer 14\nzone 1\n"
              "zone 7\nexpect NUMBER OF COMPONENTS DEFINED ON THE BOARD:          100\n");
    EXPECT_EQ(s.text(13), "NUMBER OF PADS/HOLES FOR COMPONENT PINS:            100000");
}

}  // namespace
}  // namespace aw
