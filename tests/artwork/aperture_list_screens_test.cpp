// The aperture list and dimension screens, reached from the Gerber input's menu 3 on the artwork that
// its menu 5 names: what they show, how sizes and shapes are corrected and written back.
#include "artwork/aperture_list_screens.h"

#include <gtest/gtest.h>

#include "import_test_support.h"
#include "platform/basic_number.h"
#include "resident/text_zones.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::Flash;
using test::ImportMachine;
using test::MakeArtwork;

// The tests name only BOARD in the menu; the directory and extension here are the ones under which
// the program looks for it.
constexpr const char* kArtwork = "C:\\JOB\\BOARD.ART";

// The four cells are 4, 4, 5 and 6 characters wide, which with the closing bar makes the 20
// columns of one list column. A text of another width would shift everything to its right.
TEST(ApertureCellTexts, FitTheirColumns) {
    EXPECT_EQ(ApertureDcodeText(12, false), "D12 ");
    EXPECT_EQ(ApertureDcodeText(12, true), "D12*");
    EXPECT_EQ(ApertureDcodeText(123, true), "D123");
    // A D-code above three digits is cut, so 1234 reads like 123, and the square mark is dropped
    // when three digits already fill the cell.
    EXPECT_EQ(ApertureDcodeText(1234, false), "D123");
    EXPECT_EQ(ApertureInchText(62), ".062");
    EXPECT_EQ(ApertureInchText(255), ".255");
    EXPECT_EQ(ApertureMillimetreText(62), " 1.57");
    EXPECT_EQ(ApertureMillimetreText(39.37f), " 1.00");
    EXPECT_EQ(ApertureCountText(75), "    75");
    EXPECT_EQ(ApertureCountText(123456), "123456") << "the sign blank gives way to a sixth digit";
    EXPECT_EQ(ApertureCountText(1234567), "******") << "never a wrong number";
}

// Pads D20.. with one flash each, a line D10 with two draws.
ArtworkApertureTables Apertures(int pads) {
    // Pad i has size 10 + i mils and D-code 20 + i, so each entry on the screen can be told from
    // its neighbours. With 70 pads they run from D20 at 10 mils to D89 at 79. All start round.
    ArtworkApertureTables tables;
    for (int i = 0; i < pads; ++i) {
        PadAperture pad =
            NewPadAperture(static_cast<float>(10 + i), static_cast<int16_t>(20 + i), PadShape::Round);
        pad.count = 1;
        tables.pads.push_back(pad);
    }
    tables.lines.push_back({62, 10, 2});
    return tables;
}

// The constructor only sets up the menus and the artwork's name. The file appears when a test
// calls board(), so a test that leaves this out runs without one.
class ListScreens : public ::testing::Test {
protected:
    ListScreens() {
        m.loadMenus();
        m.setShown(import_menu::kArtworks, import_menu::kArtworkNameEntry, "BOARD");
    }
    void board(int pads) {
        std::vector<ArtworkItem> items;
        for (int i = 0; i < pads; ++i) items.push_back(Flash(static_cast<int16_t>(20 + i), 100.0f * i, 50));
        // The move and the two draws match the count of 2 that the tables give line D10. The
        // header's 6900 and 2000 are the extent of the 70-pad board and stay the same for fewer
        // pads.
        items.push_back({ArtworkItemType::Move, 0, 0, 0});
        items.push_back({ArtworkItemType::Draw, 10, 500, 0});
        items.push_back({ArtworkItemType::Draw, 10, 500, 2000});
        m.write(kArtwork, MakeArtwork({0, 0, 6900, 2000, 0, 0, 0}, items, Apertures(pads)));
        original = m.read(kArtwork);
    }
    // The tables of the artwork file as it is now.
    ArtworkApertureTables lists() { return test::ArtworkListsOf(m.read(kArtwork)); }
    TextScreen& screen() { return m->screen(); }

    ImportMachine m;
    std::string original;
};

// The screen has four columns of 16 entries in rows 6 to 21, so 6 of the 70 pads have no place on
// it. Comparing the whole tables after the update proves that those 6 are written back too.
TEST_F(ListScreens, PadScreenShowsTheFirst64AndAnUpdateKeepsTheRest) {
    board(70);
    m.run("menu 3 10\n");
    EXPECT_EQ(screen().textAt(1, 1, 23), " PAD (FLASH) APERTURES ");
    EXPECT_EQ(screen().cell(1, 1).bg, 4);
    EXPECT_EQ(screen().rowText(1).substr(23),
              "             ARTWORK file: BOARD.ART" + std::string(80 - 23 - 36, ' '));
    EXPECT_EQ(screen().textAt(2, 1, 61), "ARTWORK  X-size:   6.900\" 175.26mm  Y-size:   2.000\" 50.80mm ");
    EXPECT_EQ(screen().textAt(4, 1, 20), "Dcode inch mm   nbr|");
    // Entry 1 at the top of the first column, entry 17 at the top of the second, 64 last.
    EXPECT_EQ(screen().textAt(6, 1, 20), "D20 .010  .25     1|");
    EXPECT_EQ(screen().textAt(6, 21, 4), "D36 ");
    EXPECT_EQ(screen().textAt(21, 61, 4), "D83 ");
    EXPECT_EQ(screen().cell(6, 5).bg, 2) << "inches: the current unit";
    EXPECT_EQ(screen().cell(6, 9).bg, 0);
    EXPECT_EQ(screen().cell(6, 14).bg, 3);
    // Entry n answers to zone n. Entry 64 starts at column 61, so its inch cell begins at column
    // 65, and there is no zone 65 for the entries that are not shown. Return and Update have zones
    // 1000 and 1001.
    TextZones& zones = m.kernel().room<TextZones>();
    ASSERT_NE(zones.find(64), nullptr);
    EXPECT_TRUE(zones.find(64)->contains(65, 21)) << "the inch size of entry 64";
    EXPECT_EQ(zones.find(65), nullptr);
    EXPECT_EQ(screen().textAt(23, 2, 6), "Return");
    EXPECT_EQ(screen().textAt(23, 20, 30), "Update ARTWORK file and Return");
    EXPECT_EQ(screen().textAt(24, 55, 25), "Dnn - square pad aperture");

    // Entry 2 made 255 mils, then written back.
    m.run("menu 3 10\nzone 2\ntype .255\nkey ENTER\nkey ENTER\nzone 1001\n");
    ArtworkApertureTables written = lists();
    ArtworkApertureTables expected = Apertures(70);
    expected.pads[1].size = 255;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(m.read(kArtwork).size(), original.size()) << "the list fills the records it filled";
    EXPECT_EQ(m.read(kArtwork).substr(0, 4 * kArtworkRecordSize), original.substr(0, 4 * kArtworkRecordSize))
        << "the graphics part is untouched";
    EXPECT_EQ(m.message(), "");
}

// Sizes are kept as floats in mils because a millimetre entry rarely gives a whole number: 1 mm is
// 39.37. A refused entry leaves the 10 mils that the first pad starts with.
struct SizeCase {
    const char* typed;
    int unit;    // byte 21: 1 inches, 0 millimetres
    float size;  // the entry's size afterwards
    int beeps;
    const char* inches;  // the cell's texts afterwards
    const char* millimetres;
};

class TypedSizes : public ListScreens, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TypedSizes, AreTakenInTheUnitOfTheProgramWithin1To255Mils) {
    const SizeCase& c = GetParam();
    board(2);
    m.kernel().params().setByte(21, c.unit);
    // A refused size asks no shape; an accepted or empty one does (answered empty).
    const bool asksShape = c.beeps == 0;
    // This run stops before the update so that the cells and beeps can be checked. The same entry
    // is then typed again in a second run that writes the file, since the first run's correction
    // was never saved.
    m.run(std::string("menu 3 10\nzone 1\ntype ") + c.typed + "\nkey ENTER\n" +
          (asksShape ? "key ENTER\n" : "") + "");
    EXPECT_EQ(m.beeps(), c.beeps) << c.typed;
    // The highlighted cell is the one in the current unit, inches at column 5 or millimetres at
    // column 9. Both cells are filled whichever unit was typed.
    const int column = c.unit ? 5 : 9;
    EXPECT_EQ(screen().textAt(6, 5, 4), c.inches) << c.typed;
    EXPECT_EQ(screen().textAt(6, 9, 5), c.millimetres) << c.typed;
    EXPECT_EQ(screen().cell(6, column).bg, 2);
    m.run("menu 3 10\nzone 1\ntype " + std::string(c.typed) + "\nkey ENTER\n" +
          (asksShape ? "key ENTER\n" : "") + "zone 1001\n");
    // The fraction lasts only until the file is written: 39.37 mils comes back as 39.
    EXPECT_EQ(lists().pads[0].size, std::nearbyint(c.size)) << "written whole mils";
}

// The limit applies to the exact value, not to the text shown. 0.2555 inch is 255.5 mils and is
// refused, and so is 6.48 mm, which is 255.12 mils, although an accepted 255 is displayed as 6.48.
// Zero and text that is no number are refused in the same way.
INSTANTIATE_TEST_SUITE_P(Sizes, TypedSizes,
                         ::testing::Values(SizeCase{".255", 1, 255, 0, ".255", " 6.48"},
                                           SizeCase{"0.2555", 1, 10, 1, ".010", "  .25"},
                                           SizeCase{"0", 1, 10, 1, ".010", "  .25"},
                                           SizeCase{"abc", 1, 10, 1, ".010", "  .25"},
                                           SizeCase{"1", 0, 39.37f, 0, ".039", " 1.00"},
                                           SizeCase{"6.48", 0, 10, 1, ".010", "  .25"}));

// The first ENTER leaves the size as it is and leads to the shape question. Only a capital S is
// taken there: the small s brings the question back, and the prompt row is cleared once an answer
// is accepted.
TEST_F(ListScreens, TheShapeIsAskedUntilItIsRoundOrSquare) {
    board(2);
    m.run("menu 3 10\nzone 1\nkey ENTER\ntype s\nkey ENTER\n");
    EXPECT_EQ(screen().rowText(22),
              "    Flash Aperture D20* shape <R>ound <S>quare - " + std::string(31, ' '))
        << "asked again";
    m.run("menu 3 10\nzone 1\nkey ENTER\ntype s\nkey ENTER\ntype S\nkey ENTER\n");
    EXPECT_EQ(screen().textAt(6, 1, 4), "D20*");
    EXPECT_EQ(screen().cell(6, 1).bg, 5) << "a square pad aperture";
    EXPECT_EQ(screen().rowText(22), std::string(80, ' '));
    EXPECT_EQ(lists().pads[0].shape, PadShape::Round) << "nothing written before the update";
    m.run("menu 3 10\nzone 1\nkey ENTER\ntype S\nkey ENTER\nzone 1001\n");
    EXPECT_EQ(lists().pads[0].shape, PadShape::Square);
    EXPECT_EQ(lists().pads[1].shape, PadShape::Round);
}

// The click at column 70 meets no entry because two pads fill only the first list column. The size
// typed next changes just the list in memory, so leaving by zone 1000 must keep the file the same
// byte for byte.
TEST_F(ListScreens, ReturnWritesNothingAndAPickBesideTheEntriesNamesNone) {
    board(2);
    m.run("menu 3 10\nclick 70 12\nzone 1\ntype .1\nkey ENTER\nkey ENTER\nzone 1000\n");
    EXPECT_EQ(m.read(kArtwork), original);
    EXPECT_TRUE(m->kernel().graphics().holdsScreen) << "back on the graphics screen";
}

// One ENTER completes the entry here, as no shape question follows. The update writes the lines
// back at 20 mils and must leave the pad table of the same file alone.
TEST_F(ListScreens, LineScreenAsksTheWidthOnly) {
    board(1);
    m.run("menu 3 8\nzone 1\ntype .02\nkey ENTER\n");
    EXPECT_EQ(screen().textAt(1, 1, 16), " LINE APERTURES ");
    EXPECT_EQ(screen().textAt(6, 1, 20), "D10 .020  .51     2|") << "the D-code stays unmarked";
    EXPECT_EQ(screen().textAt(23, 55, 3), "   ") << "no legend";
    m.run("menu 3 8\nzone 1\ntype .02\nkey ENTER\nzone 1001\n");
    EXPECT_EQ(lists().lines, (std::vector<LineAperture>{{20, 10, 2}}));
    EXPECT_EQ(lists().pads, Apertures(1).pads);
}

// The figures come from the artwork's header and not from its items: this board has nothing beyond
// x 500, yet the screen shows 6.900 inches. 6900 mils x 0.0254 gives the 175.26 mm beside it.
TEST_F(ListScreens, DimensionsScreen) {
    board(1);
    m.run("menu 3 4\n");
    EXPECT_EQ(screen().textAt(1, 1, 20), " ARTWORK DIMENSIONS ");
    EXPECT_EQ(screen().rowText(3), std::string(80, ' '));
    EXPECT_EQ(screen().textAt(4, 1, 33), "ARTWORK  X-offset:  .000\" .00mm  ");
    EXPECT_EQ(screen().textAt(5, 1, 33), "         Y-offset:  .000\" .00mm  ");
    EXPECT_EQ(screen().textAt(7, 1, 40), "ARTWORK  X-maxcoord: 6.900\" 175.26mm    ");
    EXPECT_EQ(screen().textAt(8, 1, 40), "         Y-maxcoord: 2.000\" 50.80mm     ");
    EXPECT_EQ(screen().textAt(20, 2, 12), "Continue....");
    m.run("menu 3 4\nzone 1\n");
    EXPECT_TRUE(m->kernel().graphics().holdsScreen);
}

// Two different failures are told apart: no file at all, since board() is not called, and then a
// file of three whole records that is no artwork. The first sounds one tone of 100 and returns to
// the graphics screen.
TEST_F(ListScreens, AnArtworkThatCannotBeReadLeavesTheGraphicsScreenAndSaysWhy) {
    m.run("menu 3 10\n");
    EXPECT_EQ(m.message(), "C:\\JOB\\BOARD.ART not found");
    EXPECT_TRUE(m->kernel().graphics().holdsScreen);
    EXPECT_EQ(m.tones(100), 1);
    m.write(kArtwork, std::string(3 * kArtworkRecordSize, '\0'));
    m.run("menu 3 8\n");
    EXPECT_EQ(m.message(), "ARTWRK file - wrong format");
}

TEST_F(ListScreens, AnUpdateOfAFileRemovedMeanwhileWritesNothing) {
    board(2);
    test::InterceptingVector vector(m.kernel());
    bool removed = false;
    // The handler sees the calls made during the run and deletes the file at the first Input.Poll;
    // the flag keeps this to one time. It returns false for every call, including the one that
    // removes the file.
    vector.answer([&](const test::RecordedCall& c, test::InterceptingVector&) {
        if (c.name == "Input.Poll" && !removed) {
            removed = true;
            std::filesystem::remove(m->drive().hostPath(kArtwork));
        }
        return false;
    });
    m.runOver(vector, "menu 3 10\nzone 1001\n");
    EXPECT_FALSE(m.exists(kArtwork)) << "no artwork made up from the screen's lists";
    EXPECT_EQ(m.message(), std::string(kArtwork) + " not found");
}

}  // namespace
}  // namespace aw
