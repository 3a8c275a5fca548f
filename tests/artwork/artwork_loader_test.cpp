// The builder's loaders as the operator runs them: pads merged over the layer groups, traces and
// artwork lines, the board outline and frame, and the ways a load fails.
#include "artwork/artwork_loader.h"

#include <gtest/gtest.h>

#include <set>

#include "artwork/artwork_pad_loader.h"
#include "tests/artwork/awbuild_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::ArtworkDraft;
using test::BuilderSession;

// Lines of operator input, each ended by a newline so that they can be strung together into one
// script.
constexpr const char* kLoadPads = "menu 12 15\n";
constexpr const char* kLoadTraces = "menu 12 12\n";
constexpr const char* kLoadLines = "menu 12 9\n";
// Answers the question a load asks when the database already holds something; a load into a new
// database asks nothing.
constexpr const char* kConfirm = "menu 7 2\n";
constexpr const char* kRefuse = "menu 7 1\n";
constexpr const char* kSolderSide = "menu 2 13\n";  // layer group 3

// n flashes of one aperture on a 50-mil grid.
ArtworkDraft gridOfFlashes(int16_t dcode, int n) {
    // Rows of 100: flash 250 lands at X 2500, Y 100.
    ArtworkDraft d;
    d.pad(dcode, 60);
    for (int i = 0; i < n; ++i)
        d.flash(dcode, static_cast<float>(i % 100 * 50), static_cast<float>(i / 100 * 50));
    return d;
}

// A name is D, the D-code filled up with underscores to three places, and the serial in two
// digits. There is none for a serial outside 1 to 99, nor where it would exceed eight characters,
// as D-1234501 would with nine.
TEST(ArtworkPadSymbolName, NamesOfTheDcodes) {
    struct Case {
        int16_t dcode;
        int serial;
        const char* name;  // "" for none
    };
    const Case cases[] = {{5, 1, "D5__01"},   {12, 1, "D12_01"},    {12, 2, "D12_02"},
                          {123, 1, "D12301"}, {1234, 1, "D123401"}, {12345, 7, "D1234507"},
                          {12, 99, "D12_99"}, {12, 100, ""},        {12, 0, ""},
                          {-12345, 1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ArtworkPadSymbolName(c.dcode, c.serial).value_or(""), c.name) << c.dcode << "/" << c.serial;
}

// The last two characters are the serial, so D12301 can be read in one way, as D123 with serial
// 01. The set drops duplicates, so its size equals the number made only if no two names are alike.
TEST(ArtworkPadSymbolName, NoTwoDcodesShareAName) {
    std::set<std::string> names;
    int made = 0;
    for (int d = 1; d <= 12000; d += d < 2000 ? 1 : 7)
        for (int serial = 1; serial <= kMaxPadSerial; serial += 7) {
            const auto name = ArtworkPadSymbolName(static_cast<int16_t>(d), serial);
            ASSERT_TRUE(name) << d << "/" << serial;
            EXPECT_LE(name->size(), 8u);
            names.insert(*name);
            ++made;
        }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(made));
}

// Flashes are counted from 1 and a new component opens when the count reaches a multiple of 1000.
// The first therefore takes numbers 1 to 999, the second 1000 to 1999, and with 2500 flashes the
// third has 2000 to 2500, which is 501.
TEST(PadLoader, EachStartedThousandOfAnApertureIsAComponent) {
    struct Case {
        int flashes;
        std::vector<int> perComponent;
    };
    const Case cases[] = {{999, {999}}, {1000, {999, 1}}, {2500, {999, 1000, 501}}};
    for (const Case& c : cases) {
        BuilderSession s;
        s.artwork("TOP", gridOfFlashes(12, c.flashes));
        s.run(s.select("TOP") + kLoadPads);
        const auto pads = s.padComponents();
        ASSERT_EQ(pads.size(), c.perComponent.size()) << c.flashes;
        int serial = 1;
        for (const auto& [name, p] : pads) {
            EXPECT_EQ(name, *ArtworkPadSymbolName(12, serial)) << c.flashes;
            EXPECT_EQ(static_cast<int>(p.flashes.size()),
                      c.perComponent[static_cast<std::size_t>(serial - 1)])
                << c.flashes << " " << name;
            EXPECT_TRUE(p.referenceEntry) << name;
            const Component* comp = s.db().components().find(p.handle);
            EXPECT_EQ(comp->place.x, 0);
            EXPECT_EQ(comp->place.y, 0);
            EXPECT_EQ(comp->flags & 15, 9);
            EXPECT_EQ(s.db().symbols().find(p.symbol)->name, name);
            ++serial;
        }
    }
}

// The component side (layer group 1) and the solder side (group 3) of one board. The solder side's
// extents are larger than the component side's: it flashes a pad the component side does not.
ArtworkDraft componentSide() {
    ArtworkDraft d;
    d.pad(10, 60).pad(11, 60, PadShape::Square).pad(12, 40);
    d.flash(10, 1000, 1000).flash(11, 2000, 1000).flash(12, 1500, 2000);
    return d;
}
ArtworkDraft solderSide() {
    // Its own centre would be 2000,2000. The flash at 3000,3000 tells the frames apart: it lands
    // at 1500,1500 in the component side's frame but would land at 1000,1000 in its own.
    ArtworkDraft d;
    d.pad(20, 70, PadShape::Square, 32).pad(21, 50);
    d.flash(20, 1000, 1000).flash(21, 2000, 1000).flash(21, 3000, 3000);
    return d;
}

// The component side's extents put its centre, artwork 1500,1500, on the board's 0,0.
constexpr int kShift = -1500;

// Two of the solder side's three flashes fall on pins of the first load and the third becomes a
// pin of its own, which makes 3 + 1 = 4. A merge changes just the values of its own layer group
// and the hole: the pin at 1000,1000 keeps 60 from D10 and gains 70 from D20.
TEST(PadLoader, OnePinCollectsTheSizesOfEveryLayerGroupItWasFlashedOn) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.artwork("TOPS", solderSide());
    s.run(s.select("TOPC") + kLoadPads + s.select("TOPS") + kSolderSide + kLoadPads + kConfirm);
    EXPECT_EQ(s.messageLine(), "Database BACKUP appended OK ");

    const auto round = s.flashAt(1000 + kShift, 1000 + kShift);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->cl, 60);
    EXPECT_EQ(round->sl, 70);
    EXPECT_EQ(round->cm, 0);
    EXPECT_EQ(round->hole, 32) << "the later flash's hole";
    EXPECT_EQ(round->shape, shape_bits::kSL) << "square on the solder side only";

    const auto square = s.flashAt(2000 + kShift, 1000 + kShift);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->cl, 60);
    EXPECT_EQ(square->sl, 50);
    EXPECT_EQ(square->shape, shape_bits::kCL) << "a round flash leaves the other group's bit";

    const auto solderOnly = s.flashAt(3000 + kShift, 3000 + kShift);
    ASSERT_TRUE(solderOnly) << "the solder side lands in the component side's frame";
    EXPECT_EQ(solderOnly->cl, 0);
    EXPECT_EQ(solderOnly->sl, 50);
    EXPECT_EQ(s.flashCount(), 4);
    // D20's only flash merged: its component went at the end of the load.
    const auto pads = s.padComponents();
    EXPECT_EQ(pads.count("D20_01"), 0u);
    EXPECT_EQ(pads.at("D21_01").flashes.size(), 1u);
}

// A flash merges into a pin up to 1 mil away in X and in Y; 2 mils off it is a flash of its own.
TEST(PadLoader, AFlashMergesIntoAPinUpToOneMilAway) {
    // The tolerance applies to each axis by itself: 1,-1 merges although it is 1.41 away, and 2,1
    // does not although its Y is within reach.
    const struct {
        float dx, dy;
        bool merges;
    } cases[] = {{0, 0, true},  {1, 0, true},  {0, 1, true},   {-1, -1, true}, {1, -1, true},
                 {2, 0, false}, {0, 2, false}, {-2, 0, false}, {0, -2, false}, {2, 1, false}};
    for (const auto& c : cases) {
        BuilderSession s;
        ArtworkDraft top;
        // Both layers declare the same extents, so 1000,1000 falls on 0,0 and dx,dy is the second
        // flash's place on the board.
        top.pad(10, 60).flash(10, 1000, 1000).extents = std::array<float, 4>{0, 0, 2000, 2000};
        ArtworkDraft bottom;
        bottom.pad(20, 70).flash(20, 1000 + c.dx, 1000 + c.dy).extents =
            std::array<float, 4>{0, 0, 2000, 2000};
        s.artwork("TOPC", top);
        s.artwork("TOPS", bottom);
        s.run(s.select("TOPC") + kLoadPads + s.select("TOPS") + kSolderSide + kLoadPads + kConfirm);
        const auto pin = s.flashAt(0, 0);
        ASSERT_TRUE(pin) << c.dx << "," << c.dy;
        EXPECT_EQ(pin->sl, c.merges ? 70 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(s.flashCount(), c.merges ? 1 : 2) << c.dx << "," << c.dy;
        if (!c.merges) {
            const auto own = s.flashAt(static_cast<int16_t>(c.dx), static_cast<int16_t>(c.dy));
            ASSERT_TRUE(own) << c.dx << "," << c.dy;
            EXPECT_EQ(own->cl, 0);
            EXPECT_EQ(own->sl, 70);
        }
    }
}

// If the second run centred the solder side anew, its flashes would lie 500 off in X and Y, none
// would merge, and there would be six instead of four.
TEST(PadLoader, LayersOfOneBoardStayAlignedAcrossRunsOfTheBuilder) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.artwork("TOPS", solderSide());
    // The solder side is loaded in a later run: the board's frame stays in the database.
    s.run(s.select("TOPC") + kLoadPads + "menu 0 1\nzone 5\n" + s.select("TOPS") + kSolderSide + kLoadPads +
          kConfirm);
    EXPECT_EQ(s.flashCount(), 4);
    EXPECT_EQ(s.flashAt(1000 + kShift, 1000 + kShift)->sl, 70);
}

// The first load's components still hold their flashes, so the removal of components left empty
// spares them.
TEST(PadLoader, TheSameArtworkTwiceMergesEveryFlash) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.run(s.select("TOPC") + kLoadPads + kLoadPads + kConfirm);
    EXPECT_EQ(s.flashCount(), 3);
    EXPECT_EQ(s.padComponents().size(), 3u);
}

// The flashes land at X -1000, 0 and 1000, and the middle one shares its place with the reference
// entries, so position alone cannot tell them apart. A search that took a reference entry for the
// pin would put the 70 there, and one that passed over 0,0 would leave a fourth flash.
TEST(PadLoader, AFlashAtTheOriginIsAFlashLikeAnyOther) {
    BuilderSession s;
    // The centre of the extents, 1000,0, is flashed last, when every reference entry lies at 0,0.
    ArtworkDraft top;
    top.pad(10, 60).pad(11, 40);
    top.flash(10, 0, 0).flash(11, 2000, 0).flash(10, 1000, 0);
    ArtworkDraft bottom;
    bottom.pad(20, 70).flash(20, 0, 0).flash(20, 1000, 0).flash(20, 2000, 0);
    s.artwork("TOPC", top);
    s.artwork("TOPS", bottom);
    s.run(s.select("TOPC") + kLoadPads + s.select("TOPS") + kSolderSide + kLoadPads + kConfirm);
    const auto origin = s.flashAt(0, 0);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->cl, 60);
    EXPECT_EQ(origin->sl, 70) << "the solder side's flash merged into it";
    EXPECT_EQ(s.flashCount(), 3);
    for (const auto& [name, p] : s.padComponents()) EXPECT_TRUE(p.referenceEntry) << name << " kept nothing";
}

// The second artwork repeats flashes of the first and adds one. The count, at most 3 in that load,
// leads back to serial 1 but cannot give the new entry's position: that is the fourth, behind the
// three already there.
TEST(PadLoader, TheRunningCountStartsAfreshInEveryLoad) {
    BuilderSession s;
    s.artwork("ONE", gridOfFlashes(12, 3));
    ArtworkDraft more = gridOfFlashes(12, 3);
    more.items.erase(more.items.begin());
    // These are the first artwork's extents, with the centre at 50,0, so 50,50 comes to lie at
    // 0,50.
    more.flash(12, 50, 50).extents = std::array<float, 4>{0, 0, 100, 0};
    s.artwork("TWO", more);
    s.run(s.select("ONE") + kLoadPads + s.select("TWO") + kLoadPads + kConfirm);
    const auto pads = s.padComponents();
    ASSERT_EQ(pads.size(), 1u);
    const auto& flashes = pads.at("D12_01").flashes;
    ASSERT_EQ(flashes.size(), 4u);
    EXPECT_EQ(flashes[3].x, 0);
    EXPECT_EQ(flashes[3].y, 50) << "added after the entries of the first load";
}

// The offsets are typed in inches: 2 and -1 move the centre to 2000,-1000 mils. The artwork
// measures 1000 by 1000, so the outline runs 500 to each side of that.
TEST(LoadFrame, ANewDatabaseGetsItsOutlineAroundTheArtwork) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.run("menu 5 6\ntype 2\nkey ENTER\nmenu 5 4\ntype -1\nkey ENTER\n" + s.select("TOPC") + kLoadPads);
    const auto outline = s.outline();
    ASSERT_EQ(outline.size(), 5u);
    // The fifth point repeats the first and closes the outline.
    const int corners[5][2] = {{1500, -1500}, {1500, -500}, {2500, -500}, {2500, -1500}, {1500, -1500}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(outline[static_cast<std::size_t>(i)].x, corners[i][0]) << i;
        EXPECT_EQ(outline[static_cast<std::size_t>(i)].y, corners[i][1]) << i;
        EXPECT_EQ(outline[static_cast<std::size_t>(i)].flags, 1);
        EXPECT_EQ(outline[static_cast<std::size_t>(i)].layer, 0);
        EXPECT_EQ(outline[static_cast<std::size_t>(i)].width, 0);
    }
    EXPECT_TRUE(s.flashAt(1000 + kShift + 2000, 1000 + kShift - 1000)) << "the offset moves the flashes too";
}

// A load that must fail: offsets is the script that runs before the artwork is chosen, empty for
// no offset.
struct FailedLoad {
    const char* name;
    ArtworkDraft artwork;
    const char* offsets;
    const char* message;
};

// The two flashes make the artwork exactly this wide and 0 high.
ArtworkDraft wide(float width) {
    ArtworkDraft d;
    d.pad(10, 60).flash(10, 0, 0).flash(10, width, 0);
    return d;
}

// The 30000 board fits, but shifted by 2000 it reaches 15000 + 2000 = 17000, past the edge at
// 16000. The third artwork declares extents of 1000 by 1000, so its size passes and the flash at
// 40000 fails; the fourth fails at D13, which has no pad entry. In these two, good flashes come
// before the bad one, so the empty database shows that they do not stay.
TEST(LoadFrame, AFailedFirstLoadLeavesAnEmptyBackupDatabase) {
    ArtworkDraft offBoard = gridOfFlashes(10, 20);
    offBoard.flash(10, 40000, 0).extents = std::array<float, 4>{0, 0, 1000, 1000};
    ArtworkDraft unknown = gridOfFlashes(10, 5);
    unknown.flash(13, 100, 100);
    const FailedLoad cases[] = {
        {"32.002 inches wide", wide(32002), "", "ARTWRK file - board too large"},
        {"pushed off the board", wide(30000), "menu 5 6\ntype 2\nkey ENTER\n",
         "ARTWRK file - coordinates of range"},
        {"an item off the board", offBoard, "", "ARTWRK file - coordinates of range"},
        {"a D-code the lists do not hold", unknown, "", "ARTWRK file - wrong format"},
    };
    for (const FailedLoad& c : cases) {
        BuilderSession s;
        s.artwork("BAD", c.artwork);
        test::writeFile(s.machine().hostFile("C:\\CADBCK\\BACKUP.FLA"), "EARLIER WORK\n");
        s.run(std::string(c.offsets) + s.select("BAD") + kLoadPads);
        EXPECT_EQ(test::readFile(s.machine().hostFile("C:\\CADBCK\\BACKUP.FLA")), "EARLIER WORK\n")
            << c.name << ": the emptied database is backed up over no work";
        EXPECT_EQ(s.messageLine(), c.message) << c.name;
        EXPECT_EQ(s.db().components().count(), 0u) << c.name;
        EXPECT_EQ(s.db().symbols().count(), 0u) << c.name;
        EXPECT_EQ(s.db().traces().count(), 0u) << c.name;
        EXPECT_EQ(s.db().job().name(), "BACKUP") << c.name;
        EXPECT_EQ(s.entryText(4, 12), "BACKUP") << c.name;
    }
}

// The limit is inclusive: centred, the board runs from -16000 to 16000.
TEST(LoadFrame, ABoardOf32InchesFitsExactly) {
    BuilderSession s;
    s.artwork("WIDE", wide(32000));
    s.run(s.select("WIDE") + kLoadPads);
    EXPECT_EQ(s.messageLine(), "Database BACKUPcreated OK ");
    EXPECT_TRUE(s.flashAt(-16000, 0));
    EXPECT_TRUE(s.flashAt(16000, 0));
}

// In the first load's frame the grid lands at X -1500 to -1050, clear of the three pins, so its
// ten flashes count in full before the one at 40000 ends the load. Unlike after a failed first
// load, nothing is taken back.
TEST(LoadFrame, AFailedLoadIntoAnExistingDatabaseKeepsWhatItHeld) {
    ArtworkDraft offBoard = gridOfFlashes(30, 10);
    offBoard.flash(30, 40000, 0).extents = std::array<float, 4>{0, 0, 500, 500};
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.artwork("BAD", offBoard);
    s.run(s.select("TOPC") + kLoadPads + s.select("BAD") + kLoadPads + kConfirm);
    EXPECT_EQ(s.messageLine(), "ARTWRK file - coordinates of range");
    EXPECT_EQ(s.flashCount(), 3 + 10) << "what the failed load added before the bad item stays";
}

// Creating the component directly gives a database with work in it but no board. The clearing that
// follows a failed first load must spare U1.
TEST(LoadFrame, AFailedFirstLoadNeverTakesTheWorkOfADatabaseWithoutABoard) {
    BuilderSession s;
    s.artwork("BAD", wide(40000));
    s.db().components().create("U1");
    s.run(s.select("BAD") + kLoadPads + kConfirm);
    EXPECT_EQ(s.messageLine(), "ARTWRK file - board too large");
    EXPECT_NE(s.db().components().findByName("U1"), 0);
}

// The expect lines check the screen while the question stands. D21_01 is looked for because its
// flash at 3000,3000 merges with nothing, so a completed load would have left it.
TEST(LoadFrame, AppendingIsAskedAndCanBeRefused) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.artwork("TOPS", solderSide());
    s.run(s.select("TOPC") + kLoadPads + s.select("TOPS") + kLoadPads + "expect Do You wish to proceed\n" +
          "expect Appending Existing Database\n" + kRefuse);
    EXPECT_EQ(s.flashCount(), 3);
    EXPECT_EQ(s.padComponents().count("D21_01"), 0u) << "nothing of the refused load";
    EXPECT_GE(s.beeps(), 1);
}

// The first request is refused, the second confirmed. The load after it has no answer in its
// script, and its message says created, not appended: the old board is gone.
TEST(LoadFrame, ANewDatabaseIsAskedForAndEmptiesTheOldOne) {
    BuilderSession s;
    s.artwork("TOPC", componentSide());
    s.run(s.select("TOPC") + kLoadPads + "menu 0 8\nexpect Existing Database will be erased\n" + kRefuse +
          "menu 0 8\n" + kConfirm + kLoadPads);
    // The load after the new database asks nothing and creates the database again.
    EXPECT_EQ(s.messageLine(), "Database BACKUPcreated OK ");
    EXPECT_EQ(s.flashCount(), 3);
}

// A capacity small enough for this load to run into it, and the message that results.
struct FullMemory {
    const char* capacity;
    const char* load;
    const char* message;
};

// The draft has work for each loader: flashes of two apertures, and a run of three draws. The
// overflow ends a first load, so neither components nor traces remain.
TEST(LoadFrame, AFullPartitionEndsTheLoad) {
    ArtworkDraft d = gridOfFlashes(10, 10);
    d.pad(11, 40)
        .flash(11, 2000, 2000)
        .line(20, 12)
        .move(0, 0)
        .draw(20, 100, 0)
        .draw(20, 200, 0)
        .draw(20, 300, 0);
    // A symbol and its entries, a component and its pins, a trace and its points all take room.
    const FullMemory cases[] = {
        {"CAPACITY SYMBOLS 5", kLoadPads, "Symbol Memory Full"},
        {"CAPACITY COMPONENTS 1", kLoadPads, "Component Memory Full"},
        {"CAPACITY TRACES 9", kLoadTraces, "Trace Memory Full"},
        {"CAPACITY SYMBOLS 2", kLoadLines, "Symbol Memory Full"},
    };
    for (const FullMemory& c : cases) {
        BuilderSession s({c.capacity});
        s.artwork("ONE", d);
        s.run(s.select("ONE") + c.load);
        EXPECT_EQ(s.messageLine(), c.message) << c.capacity;
        EXPECT_EQ(s.db().components().count() + s.db().traces().count(), 0u)
            << c.capacity << ": a new database";
    }
}

// Holds the special cases of a run: a change of aperture within it, two moves in a row, a flash
// between draws, and a last move with no draw after it.
ArtworkDraft tracks() {
    ArtworkDraft d;
    d.line(20, 12).line(21, 25);
    d.move(0, 0).draw(20, 100, 0).draw(20, 200, 0).draw(21, 200, 100);
    d.move(500, 500).move(500, 400).draw(20, 600, 400).draw(20, 700, 400);
    d.flash(10, 800, 800).pad(10, 60);
    d.draw(20, 700, 300).move(0, 800);
    return d;
}

// A move starts a trace and draws add its points. The second of two moves replaces the start, so
// 500,500 leaves nothing behind, and the flash does not break the run: the draw to 700,300
// continues it.
TEST(TraceLoader, EachRunOfDrawsIsATraceOnTheTraceLayer) {
    BuilderSession s;
    s.artwork("TRK", tracks());
    s.run(s.select("TRK") + "menu 101 4\n" + kLoadTraces);
    const auto traces = s.traces();
    ASSERT_EQ(traces.size(), 3u) << "two runs and the empty trace the last move started";
    // The artwork's centre, 400,400, lands on 0,0.
    struct P {
        int16_t x, y, width;
    };
    // A point carries the width of the segment that leaves it, the last point that of the segment
    // before it. The corner 200,0 becomes -200,-400 with 25 because the 25-mil draw starts there.
    const std::vector<std::vector<P>> expected = {
        {{-400, -400, 12}, {-300, -400, 12}, {-200, -400, 25}, {-200, -300, 25}},
        {{100, 0, 12}, {200, 0, 12}, {300, 0, 12}, {300, -100, 12}},
        {}};
    for (std::size_t t = 0; t < expected.size(); ++t) {
        ASSERT_EQ(traces[t].size(), expected[t].size()) << t;
        for (std::size_t i = 0; i < expected[t].size(); ++i) {
            const TracePoint& p = traces[t][i];
            EXPECT_EQ(p.x, expected[t][i].x) << t << "/" << i;
            EXPECT_EQ(p.y, expected[t][i].y) << t << "/" << i;
            EXPECT_EQ(p.width, expected[t][i].width) << t << "/" << i;
            EXPECT_EQ(p.layer, 13) << t << "/" << i;
            EXPECT_EQ(p.flags, 1) << t << "/" << i;
        }
    }
    EXPECT_EQ(s.flashCount(), 0) << "flashes are no traces";
}

// A draw becomes one line element, whatever run it is in: 3 + 3 from the first artwork and 2 from
// the second make 8 in the same symbol.
TEST(LineLoader, DrawsOfTwoArtworksBecomeLinesOfTheArtworkSymbol) {
    BuilderSession s;
    s.artwork("TRK", tracks());
    s.artwork("SILK", ArtworkDraft{}.line(22, 8).move(0, 0).draw(22, 800, 0).draw(22, 800, 800));
    s.run(s.select("TRK") + "menu 6 13\n" + kLoadLines + s.select("SILK") + kLoadLines + kConfirm);
    const Symbol* art = s.db().symbols().find(-10001);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->name, "@DES");
    ASSERT_EQ(art->elements.size(), 8);
    // Elements count from 1. The first draw went from 0,0 to 100,0, which the shift of -400 turns
    // into -400 and -300. The aperture's 12 mils are not carried over: the width is 0.
    const Element& first = art->elements.at(1);
    EXPECT_EQ(first.type, kLine);
    EXPECT_EQ(first.g[0], -400);
    EXPECT_EQ(first.g[2], -300);
    EXPECT_EQ(first.layer, 2);
    EXPECT_EQ(first.width, 0);
    // The last draw, from 800,0 to 800,800, becomes 400,-400 to 400,400 by the same shift.
    const Element& last = art->elements.at(8);
    EXPECT_EQ(last.g[0], 400);
    EXPECT_EQ(last.g[1], -400);
    EXPECT_EQ(last.g[3], 400);
    EXPECT_TRUE(s.traces().empty());
}

}  // namespace
}  // namespace aw
