/*
 * Runs scripted builder sessions that change hole diameters and hole categories, then looks at the
 * loaded flashes, the prompts and the tones. The HoleScreen tests edit by D-code in the artwork
 * and load the pads afterwards, so the flashes show what was written. The PickedPad tests must
 * load first, since a pick needs a loaded flash to hit, and the change then applies to that flash
 * alone. Expected texts give inches and millimetres side by side, while flashAt gives holes in
 * mils.
 */
#include "artwork/hole_assignment.h"

#include <gtest/gtest.h>

#include "tests/artwork/awbuild_session.h"

namespace aw {
namespace {

using test::ArtworkDraft;
using test::BuilderSession;

// Flashes land at -500,-500 (D12), 500,-500 (D11) and 0,500 (D12).
ArtworkDraft board() {
    // The flashes span 1000 to 2000 both ways, so their middle is 1500,1500; measured from there
    // 1000,1000 becomes -500,-500. D12 is left with the defaults of pad, which the tests expect to
    // be a hole of 35 and category 0, and D11 gets 35 and 1 explicitly.
    ArtworkDraft d;
    d.pad(12, 62).pad(11, 40, PadShape::Square, 35, 1);
    d.flash(12, 1000, 1000).flash(11, 2000, 1000).flash(12, 1500, 2000);
    return d;
}

constexpr const char* kLoadPads = "menu 12 15\n";

TEST(HoleScreen, EditedHolesAreWrittenIntoTheArtworkAndLoadedWithItsFlashes) {
    BuilderSession s;
    s.artwork("TOPC", board());
    // Zones 1 and 2 take the hole of the first and second row, 101 and 102 their category, and
    // 1001 leaves the screen with the edits kept. D12 has one row for its two flashes. The pads
    // are loaded last, so they carry the edited values.
    s.run(s.select("TOPC") +
          "menu 10 15\nexpect ASSIGN HOLE DIAMETERS\nexpect Dcode inch mm   H.C|\n"
          // The pad size of the entry is shown while its hole is asked for.
          "zone 1\nexpect Hole Diam. for\nexpect  Pad Size:  .062\"/1.575mm \nexpect (range 0.0-0.255\") - \n"
          "type .040\nkey ENTER\nexpect D12 .0401.016     0|\n"
          "zone 101\nexpect  (range 0-7) - \ntype 2.5\nkey ENTER\nexpect D12 .0401.016     3|\n"
          // Beyond the ranges: a beep, and nothing changes.
          "zone 2\ntype .3\nkey ENTER\nzone 102\ntype 8\nkey ENTER\nexpect D11 .035 .889     1|\n"
          "zone 1001\n" +
          kLoadPads);
    // One beep for .3, above .255, and one for 8, above 7.
    EXPECT_EQ(s.beeps(), 2);
    const auto d12 = s.flashAt(-500, -500);
    ASSERT_TRUE(d12);
    EXPECT_EQ(d12->hole, 40);
    EXPECT_EQ(d12->category, 3) << "categories are whole numbers in the artwork's hole list";
    const auto d11 = s.flashAt(500, -500);
    ASSERT_TRUE(d11);
    EXPECT_EQ(d11->hole, 35);
    EXPECT_EQ(d11->category, 1);
}

TEST(HoleScreen, ReturnDropsTheEdits) {
    BuilderSession s;
    s.artwork("TOPC", board());
    // Zone 1000 leaves without writing, so the pads loaded next still have the 35 mils of the
    // draft and not the typed 50.
    s.run(s.select("TOPC") + "menu 10 15\nzone 1\ntype .050\nkey ENTER\nzone 1000\n" + kLoadPads);
    EXPECT_EQ(s.flashAt(-500, -500)->hole, 35);
}

TEST(HoleScreen, MillimetresAreTypedAndShownWithThreeDecimals) {
    BuilderSession s({}, true);
    s.artwork("TOPC", board());
    // The .900 on the screen is what tells the typed hole from the 35 mils already there, which
    // would show as .889.
    s.run(
        s.select("TOPC") +
        "menu 10 15\nzone 1\nexpect (range 0.0-6.47mm) - \ntype 0.9\nkey ENTER\nexpect D12 .035 .900     0|\n"
        "zone 1001\n" +
        kLoadPads);
    EXPECT_EQ(s.flashAt(-500, -500)->hole, 35) << "35.43 mils, rounded as the flashes are loaded";
}

TEST(HoleScreen, AMissingArtworkShowsNoScreen) {
    BuilderSession s;
    s.run("menu 10 15\n");
    EXPECT_NE(s.messageLine().find("not found"), std::string::npos) << s.messageLine();
    EXPECT_EQ(s.tonesOf(100), 1);
}

TEST(PickedPad, TheHoleOfOneLoadedPad) {
    BuilderSession s;
    s.artwork("TOPC", board());
    // The pick is 10 and 5 units off the centre of the pad and still finds it.
    s.run(s.select("TOPC") + kLoadPads +
          "menu 10 8\npick -490 -505\nexpect D12 P.062\"/1.575mm H.035\"/.889mm H.C 0\n"
          "expect New Diam. (range 0.0-0.255\") - \ntype .040\nkey ENTER\n");
    EXPECT_EQ(s.flashAt(-500, -500)->hole, 40);
    EXPECT_EQ(s.flashAt(0, 500)->hole, 35) << "the other flash of the aperture keeps its hole";
    // The prompt is built anew from the changed flash: 40 mils are 1.016 mm.
    EXPECT_EQ(s.promptField(), "D12 P.062\"/1.575mm H.040\"/1.016mm H.C 0");
    EXPECT_EQ(s.tonesOf(58), 1);
}

TEST(PickedPad, TheHoleCategoryOfOneLoadedPad) {
    BuilderSession s;
    s.artwork("TOPC", board());
    s.run(s.select("TOPC") + kLoadPads +
          "menu 10 7\npick 500 -500\nexpect D11 P.040\"/1.016mm H.035\"/.889mm H.C 1\n"
          "expect New H.Cat.(range 0-7) - \ntype 2.5\nkey ENTER\n"
          "pick 500 -500\ntype 9\nkey ENTER\n");
    // 2.5 was rounded up to 3, and the refused 9 of the second pick has left that in place.
    EXPECT_EQ(s.flashAt(500, -500)->category, 3);
    EXPECT_EQ(s.beeps(), 1) << "9 is refused";
}

// The builder picks a pad within twice its zoom of the pick in X and in Y: at the setup's zoom of 10
// that is 20 mils, at a zoom of 5 set up instead 10 mils.
TEST(PickedPad, APickFindsAPadUpToTheToleranceAndNoFurther) {
    // The tolerance is a square and includes its edge: at zoom 10 an offset of -20,20 is found
    // although it is some 28 units away, while 21 along one axis is not.
    const struct {
        int zoom;
        int dx, dy;
        bool found;
    } cases[] = {
        {10, 20, 0, true},   {10, 0, -20, true}, {10, -20, 20, true}, {10, 21, 0, false}, {10, 0, 21, false},
        {10, -21, 0, false}, {5, 10, -10, true}, {5, 11, 0, false},   {5, 0, -11, false},
    };
    for (const auto& c : cases) {
        BuilderSession s;
        std::string setup = test::readFile(std::string(AW_SOURCE_DIR) + "/data/GSETUP.PRM");
        // P(11), the layout zoom: the eleventh number of the line.
        std::size_t at = 0;
        // Each round steps past one comma, so after ten of them at is the start of the eleventh
        // number. The setup text must have at least that many commas.
        for (int comma = 0; comma < 10; ++comma) at = setup.find(',', at) + 1;
        // Replaces up to the next comma but not the comma itself, so the numbers behind keep their
        // places.
        setup.replace(at, setup.find(',', at) - at, " " + std::to_string(c.zoom) + " ");
        test::writeFile(s.machine().hostFile("C:\\AW\\GSETUP.PRM"), setup);
        s.artwork("TOPC", board());
        s.run(s.select("TOPC") + kLoadPads + "menu 10 8\npick " + std::to_string(-500 + c.dx) + " " +
              std::to_string(-500 + c.dy) + "\n");
        EXPECT_EQ(s.promptField(), c.found ? "D12 P.062\"/1.575mm H.035\"/.889mm H.C 0" : "")
            << "zoom " << c.zoom << ", " << c.dx << "," << c.dy;
    }
}

TEST(PickedPad, APickBesideEveryPadChangesNothing) {
    // A miss leaves the prompt and the message line empty, so it is told apart from a hit by the
    // missing prompt.
    BuilderSession s;
    s.artwork("TOPC", board());
    s.run(s.select("TOPC") + kLoadPads + "menu 10 8\npick 3000 3000\n");
    EXPECT_EQ(s.promptField(), "");
    EXPECT_EQ(s.messageLine(), "");
    EXPECT_EQ(s.flashAt(-500, -500)->hole, 35);
}

}  // namespace
}  // namespace aw
