// The generated board of the fixtures: its component side converts into the golden artwork file byte
// for byte, and the copper of both converted layers joins exactly the pins of its netlist.
// The TINY files come from
//   gen_board tests/fixtures/artwork TINY --seed 2 --columns 2 --rows 1 --fill 1 --origin -1400 -500
// and TINYC.ART is TINYC.GBR converted with the apertures of TINY.APT.
#include <gtest/gtest.h>

#include "tests/artwork/artwork_test_support.h"
#include "tests/artwork/board_connectivity.h"

namespace aw {
namespace {

using namespace testing_support;

Converted ConvertFixture(const std::string& gerber_name) {
    const std::string gerber = ReadFile(FixturePath(gerber_name));
    EXPECT_FALSE(gerber.empty()) << gerber_name;
    const ApertureDcodes apertures = ParseApertureTable(ReadFile(FixturePath("TINY.APT")));
    return Convert(gerber, ArtworkTablesFromApertures(apertures));
}

TEST(BoardFixture, ComponentSideGivesTheGoldenArtwork) {
    auto converted = ConvertFixture("TINYC.GBR");
    ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    const std::string golden = ReadFile(FixturePath("TINYC.ART"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(converted.artwork.bytes(), std::vector<uint8_t>(golden.begin(), golden.end()));
    // The board lies partly left of and below the origin.
    EXPECT_LT(converted.result.header.xmin, 0);
    EXPECT_LT(converted.result.header.ymin, 0);
}

TEST(BoardFixture, CopperJoinsThePinsOfTheNetlist) {
    auto component = ConvertFixture("TINYC.GBR");
    auto solder = ConvertFixture("TINYS.GBR");
    std::vector<Shape> component_shapes, solder_shapes;
    ASSERT_TRUE(ArtworkShapes(component.artwork, component_shapes));
    ASSERT_TRUE(ArtworkShapes(solder.artwork, solder_shapes));
    std::string problems;
    const Nets copper =
        CopperNets(component_shapes, solder_shapes, ReadFile(FixturePath("TINY.PLC")), problems);
    EXPECT_EQ(problems, "");
    const Nets netlist = NetlistNets(ReadFile(FixturePath("TINY.NET")));
    EXPECT_GE(netlist.size(), 8u);
    EXPECT_EQ(copper, netlist);
}

}  // namespace
}  // namespace aw
