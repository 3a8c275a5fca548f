// The presentation of artwork files through the Gerber input's present command (0, 8): what is
// drawn where, with which aperture, and what the message line says.
#include "artwork/artwork_presentation.h"

#include <gtest/gtest.h>

#include "import_test_support.h"

namespace aw {
namespace {

using test::Draw;
using test::Flash;
using test::ImportMachine;
using test::InterceptingVector;
using test::MakeArtwork;
using test::Move;
using test::RecordedCall;

ArtworkApertureTables Tables(std::vector<LineAperture> lines, std::vector<PadAperture> pads) {
    return ArtworkApertureTables{std::move(lines), std::move(pads)};
}

PadAperture Pad(float size, int16_t dcode, PadShape shape = PadShape::Round, int32_t count = 1) {
    PadAperture pad = NewPadAperture(size, dcode, shape);
    pad.count = count;
    return pad;
}

class Presentation : public ::testing::Test {
protected:
    Presentation() {
        m.loadMenus();
        m.setShown(import_menu::kArtworks, import_menu::kArtworkNameEntry, "FIRST");
        m.setShown(import_menu::kArtworks, import_menu::kCoverNameEntry, "COVER");
    }
    void artwork(const std::string& name, const ArtworkHeader& extents, const std::vector<ArtworkItem>& items,
                 const ArtworkApertureTables& tables) {
        m.write(std::string(test::kJob) + name + ".ART", MakeArtwork(extents, items, tables));
    }
    // Presents (with the cover when asked) and keeps the calls made.
    void present(bool cover = false, InterceptingVector::Answer answer = {}) {
        vector.answer(std::move(answer));
        m->speaker().clearRecord();
        m.runOver(vector, std::string(cover ? "menu 9 5\n" : "") + "menu 0 8\n");
    }
    std::vector<RecordedCall> draws() {
        std::vector<RecordedCall> out;
        for (const auto& c : vector.calls)
            if (c.name == "Gfx.DrawArtworkLine" || c.name == "Gfx.DrawPad") out.push_back(c);
        return out;
    }

    ImportMachine m;
    InterceptingVector vector{m.kernel()};
};

TEST_F(Presentation, TheArtworkIsCentredOnItsExtentsWithTheSizesOfItsLists) {
    // The same D-code drawn and flashed: the draw takes the line width, the flash the pad's size and
    // shape. A draw after a flash starts where the last move or draw ended.
    artwork("FIRST", {0, 0, 1000, 600, 0, 0, 0},
            {Move(0, 0), Flash(10, 1000, 600), Draw(10, 1000, 0), Flash(10, 500, 300)},
            Tables({{8, 10, 1}}, {Pad(60, 10, PadShape::Square, 2)}));
    present();
    const auto d = draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].words, (std::vector<int16_t>{500, 300, 60, 1}));
    EXPECT_EQ(d[1].words, (std::vector<int16_t>{-500, -300, 500, -300, 8, 0, 0}));
    EXPECT_EQ(d[2].words, (std::vector<int16_t>{0, 0, 60, 1}));
    EXPECT_EQ(m.message(), "Display ready");
    EXPECT_EQ(m.tones(100), 1);
    EXPECT_EQ(vector.callsOf("Grid.Op23").size(), 1u);
}

TEST_F(Presentation, ACoverIsDrawnInTheFirstArtworksFrameOverTheFirstInTheCoverColour) {
    artwork("FIRST", {0, 0, 1000, 1000, 0, 0, 0}, {Flash(20, 0, 0), Flash(20, 1000, 1000)},
            Tables({}, {Pad(50, 20, PadShape::Round, 2)}));
    // Smaller than the first one: it stays at its place relative to the first one's centre.
    artwork("COVER", {600, 700, 600, 700, 0, 0, 0}, {Flash(21, 600, 700)},
            Tables({}, {Pad(40, 21, PadShape::Round, 1)}));
    int16_t byte40_at_first = -1;
    int16_t byte40_at_cover = -1;
    present(true, [&](const RecordedCall& c, InterceptingVector& v) {
        if (c.name != "Gfx.DrawPad") return false;
        (c.words[0] == 100 ? byte40_at_cover : byte40_at_first) = v.kernel().params().byte(40);
        return false;
    });
    const auto d = draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].words, (std::vector<int16_t>{-500, -500, 50, 0}));
    EXPECT_EQ(d[1].words, (std::vector<int16_t>{500, 500, 50, 0}));
    EXPECT_EQ(d[2].words, (std::vector<int16_t>{100, 200, 40, 0}));
    EXPECT_EQ(byte40_at_first, 1) << "the first artwork in the cover colour";
    EXPECT_EQ(byte40_at_cover, 0);
    EXPECT_EQ(m.kernel().params().byte(40), 0) << "the drawing mode is restored";
    const auto states = vector.callsOf("Gfx.SetDrawState");
    std::vector<std::vector<int16_t>> drawing_states;
    for (const auto& s : states) drawing_states.push_back(s.words);
    EXPECT_NE(std::find(drawing_states.begin(), drawing_states.end(), std::vector<int16_t>{0, 0}),
              drawing_states.end());
    EXPECT_EQ(m.message(), "Display ready");
    EXPECT_EQ(m.tones(100), 2) << "a tone after each artwork";
}

TEST_F(Presentation, F10StopsTheFirstArtworkAndItsCoverAtOnce) {
    artwork("FIRST", {0, 0, 1000, 0, 0, 0, 0},
            {Move(0, 0), Draw(10, 100, 0), Draw(10, 200, 0), Draw(10, 300, 0)}, Tables({{8, 10, 3}}, {}));
    artwork("COVER", {0, 0, 1000, 0, 0, 0, 0}, {Move(0, 0), Draw(10, 500, 0)}, Tables({{8, 10, 1}}, {}));
    present(true, [&](const RecordedCall& c, InterceptingVector&) {
        if (c.name == "Gfx.DrawArtworkLine") m->keyboard().notePendingTrap(10);
        return false;
    });
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(m.message(), "Display ready");
}

struct FaultCase {
    const char* name;
    ArtworkHeader extents;
    std::vector<ArtworkItem> items;
    std::size_t draws;
    const char* message;
};

class PresentationFaults : public Presentation, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PresentationFaults, AreToldOnTheMessageLine) {
    const FaultCase& c = GetParam();
    artwork("FIRST", c.extents, c.items, Tables({{8, 10, 1}}, {Pad(50, 20)}));
    present();
    EXPECT_EQ(draws().size(), c.draws);
    EXPECT_EQ(m.message(), c.message);
    EXPECT_EQ(m.tones(100), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, PresentationFaults,
    ::testing::Values(
        FaultCase{"NoGraphics", {0, 0, 0, 0, 0, 0, 0}, {}, 0, "Display ready"},
        // What was drawn before the fault stays.
        FaultCase{"UnknownLineDcode",
                  {0, 0, 100, 100, 0, 0, 0},
                  {Flash(20, 0, 0), Draw(11, 100, 100)},
                  1,
                  "ARTWRK file - wrong format"},
        FaultCase{
            "UnknownPadDcode", {0, 0, 100, 100, 0, 0, 0}, {Flash(21, 0, 0)}, 0, "ARTWRK file - wrong format"},
        FaultCase{"ItemOfNoGraphicsType",
                  {0, 0, 100, 100, 0, 0, 0},
                  {Flash(20, 0, 0), {ArtworkItemType::RoundPad, 0, 0, 0}},
                  1,
                  "ARTWRK file - wrong format"},
        // Items beyond 32000 mils of the centre are left out and told once at the end.
        FaultCase{"OffRange",
                  {0, 0, 100, 100, 0, 0, 0},
                  {Flash(20, 40000, 0), Flash(20, 0, 0), Flash(20, 0, -40000)},
                  1,
                  "ARTWRK file - cordinates off range"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Presentation, AFileThatIsNotThereOrNoArtworkDrawsNothing) {
    present();
    EXPECT_EQ(m.message(), "C:\\JOB\\FIRST.ART not found");
    EXPECT_EQ(m.tones(100), 1) << "the tone sounds all the same";

    // A header whose lists lie past the end of the file, and a file of blanks.
    std::vector<uint8_t> bytes =
        MakeArtwork({0, 0, 0, 0, 0, 0, 0}, {Flash(20, 0, 0)}, Tables({}, {Pad(50, 20)}));
    bytes.resize(2 * kArtworkRecordSize);
    m.write("C:\\JOB\\FIRST.ART", bytes);
    present();
    EXPECT_EQ(m.message(), "ARTWRK file - wrong format");
    m.write("C:\\JOB\\FIRST.ART", std::string(kArtworkRecordSize, ' '));
    present();
    EXPECT_EQ(m.message(), "ARTWRK file - wrong format");
    EXPECT_TRUE(draws().empty());
}

TEST_F(Presentation, AGraphicsPartWithoutItsEndStopsAtTheFirstItemThatIsNoGraphics) {
    // Far from 0,0 everything that is read as a position is off range; an item that is no graphics
    // item must end the drawing, or the zeros past the end of the file would be read for ever.
    const float far = 40000;
    std::vector<ArtworkItem> items(16, Flash(20, far, far));
    std::vector<uint8_t> bytes =
        MakeArtwork({far, far, far, far, 0, 0, 0}, items, Tables({}, {Pad(50, 20, PadShape::Round, 16)}));
    // The end item 9 is the first item of record 2; make it a list item.
    ASSERT_EQ(bytes[kArtworkRecordSize], static_cast<uint8_t>(ArtworkItemType::GraphicsEnd));
    bytes[kArtworkRecordSize] = static_cast<uint8_t>(ArtworkItemType::RoundPad);
    m.write("C:\\JOB\\FIRST.ART", bytes);
    present();
    EXPECT_EQ(draws().size(), 16u);
    EXPECT_EQ(m.message(), "ARTWRK file - wrong format");
}

}  // namespace
}  // namespace aw
