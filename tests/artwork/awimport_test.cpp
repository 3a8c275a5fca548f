// The Gerber input program: its start-up, the input parameters, the files it picks and converts,
// and where it hands over.
#include "artwork/awimport.h"

#include <gtest/gtest.h>

#include "import_test_support.h"
#include "resident/menus/menu_files.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::ArtworkListsOf;
using test::ImportMachine;
using testing_support::AsBytes;
using testing_support::Convert;
namespace m = import_menu;

// Both paths are put together by the program from the job directory, the name and the extension,
// so they match only while the name chosen in chooseT() is T and the extension is still .GBR.
constexpr const char* kGerber = "C:\\JOB\\T.GBR";
constexpr const char* kArtwork = "C:\\JOB\\T.ART";
// A draw with D10 and a flash with D70: both in the built-in apertures.
constexpr const char* kSmallBoard = "D10*X100Y100D02*X200Y100D01*D70*X300Y300D03*M02*";

// Gives a converted artwork the same type as ImportMachine::read(), so that a file can be compared
// whole, byte for byte, with what Convert() produces.
std::string BytesOf(const MemoryRecordStore& store) {
    return std::string(store.bytes().begin(), store.bytes().end());
}

// GoogleTest builds a new fixture for every test, so drive, kernel and menus start afresh each
// time; within one test, several calls of run() work on the same machine and see what the earlier
// ones left.
class GerberInput : public ::testing::Test {
protected:
    // The program's menus loaded, with the Gerber file and the artwork T chosen.
    void chooseT() {
        // The menus are loaded before a name is set, since a name is the text of a menu entry. The
        // names stay in place when the program then starts, which is how convert() comes to find
        // T.GBR.
        m.loadMenus();
        m.setShown(m::kGerber, m::kGerberNameEntry, "T");
        m.setShown(m::kArtworks, m::kArtworkNameEntry, "T");
    }
    // `more` is script that runs before the conversion is asked for. The next command is appended
    // directly to it, so it must end with a newline. The script expects a completed conversion
    // with no question on the way; tests that overwrite, continue or fail write their own.
    void convert(const std::string& more = "") {
        m.run(more + "menu 0 11\nexpect Preprocessing Completed\nmenu 8 1\n");
    }

    ImportMachine m;
};

TEST_F(GerberInput, StartsWithTheDefaultParametersAndTheJobDirectory) {
    m.run("");
    EXPECT_EQ(m.shown(m::kMain, m::kTableNameEntry), "STANDARD");
    EXPECT_EQ(m.shown(m::kGerber, m::kBlockEndEntry), "EOB:*");
    EXPECT_EQ(m.shown(m::kGerber, m::kFormatEntry), " 2. 3");
    EXPECT_EQ(m.shown(m::kGerber, m::kScaleEntry), "Sc: 1");
    EXPECT_EQ(m.shown(m::kGerber, m::kExtensionEntry), ".GBR");
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberDirEntry), "C:\\JOB\\");
    // A directory is kept twice, as the text the entry shows and as the value of the field, so
    // both are checked; a change that updates just one of them would show here.
    EXPECT_EQ(m.field(m::kGerber, m::kGerberDirField), "C:\\JOB\\");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkDirEntry), "C:\\JOB\\");
    EXPECT_EQ(m.field(m::kArtworks, m::kArtworkDirField), "C:\\JOB\\");
    // "gf:" and "af:" mean that no file is chosen. The later tests for missing files depend on
    // these exact texts, because they turn up inside the messages.
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberNameEntry), "gf:");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkNameEntry), "af:");
    EXPECT_EQ(m.current(m::kDefaults), m::kDefaultsEntry);
    EXPECT_EQ(m.current(m::kZeros), m::kLeadingZerosEntry);
    EXPECT_EQ(m.current(m::kPresentation), m::kOneArtworkEntry);
    EXPECT_EQ(m.current(m::kView), 14) << "no zoom set: 10 mils a pixel";
    EXPECT_EQ(m.kernel().params().byte(19), 0);
    EXPECT_EQ(m.kernel().params().byte(24), 1);
    EXPECT_EQ(m.kernel().slot(8).text, "C:\\JOB\\");
    EXPECT_EQ(m.kernel().words().unregisteredWrites(), 0);
}

TEST_F(GerberInput, WithoutAnApertureTableTheBuiltInAperturesGiveTheSizes) {
    // An empty name file leaves the program without the name of an aperture table, and so without
    // a table.
    m.write("C:\\AW\\A_PER.PRM", "");
    m.write(kGerber, kSmallBoard);
    chooseT();
    EXPECT_EQ(m.shown(m::kMain, m::kTableNameEntry), "undef.");
    convert();
    // The expected artwork comes from calling the converter directly with the built-in tables. The
    // comparison therefore checks which tables and parameters the program hands over, while the
    // conversion itself has its own tests.
    EXPECT_EQ(m.read(kArtwork), BytesOf(Convert(kSmallBoard, DefaultArtworkApertureTables()).artwork));
    const ArtworkApertureTables lists = ArtworkListsOf(m.read(kArtwork));
    // The artwork lists just the apertures in use: D10 as a line of 5 and D70 as a pad of 40,
    // although the built-in tables hold ten lines and fourteen pads.
    ASSERT_EQ(lists.lines.size(), 1u);
    EXPECT_EQ(lists.lines[0].width, 5);
    ASSERT_EQ(lists.pads.size(), 1u);
    EXPECT_EQ(lists.pads[0].size, 40);
    EXPECT_EQ(m.message(), "");
}

TEST_F(GerberInput, TheKernelsApertureTableGivesARoundAndASquarePadOfOneSizeRoundFirst) {
    // The arguments are the size, then the D-codes of its line, round pad and square pad, with 0
    // for none. Size 60 thus has D20 round and D21 square, and size 8 has D10 as a line.
    m.apertureTable(60, 0, 20, 21);
    m.apertureTable(8, 10, 0, 0);
    // The square D21 is flashed before the round D20 on purpose: if the lists followed the order
    // of use, the square pad would come first and the checks below would fail.
    const std::string gerber = "D21*X1Y1D03*D20*X2Y2D03*D10*X3Y3D01*M02*";
    m.write(kGerber, gerber);
    chooseT();
    convert();
    ApertureDcodes apertures;
    apertures.by_size[60] = {0, 20, 21};
    apertures.by_size[8] = {10, 0, 0};
    EXPECT_EQ(m.read(kArtwork), BytesOf(Convert(gerber, ArtworkTablesFromApertures(apertures)).artwork));
    const ArtworkApertureTables lists = ArtworkListsOf(m.read(kArtwork));
    ASSERT_EQ(lists.pads.size(), 2u);
    EXPECT_EQ(lists.pads[0].dcode, 20);
    EXPECT_EQ(lists.pads[0].shape, PadShape::Round);
    EXPECT_EQ(lists.pads[1].dcode, 21);
    EXPECT_EQ(lists.pads[1].shape, PadShape::Square);
}

TEST_F(GerberInput, TheTypedParametersGovernTheConversion) {
    // The coordinates have different lengths so that the choice of zeros matters. With trailing
    // zeros omitted in 3.3, X12 is filled up on the right to 120000; with leading zeros omitted it
    // would be 000012.
    const std::string gerber = "D10*X1Y2D02*X12Y120D01*M02*";
    m.write(kGerber, gerber);
    chooseT();
    // Menu 2 entry 7 asks for the format, menu 6 entry 12 chooses trailing zeros omitted, and menu
    // 2 entry 9 asks for the scale. Each typed value needs its Enter before the next pick.
    convert("menu 2 7\ntype 3.3\nkey ENTER\nmenu 6 12\nmenu 2 9\ntype 2\nkey ENTER\n");
    const GerberFormat format{3, 3, ZeroSuppression::Trailing, 2};
    EXPECT_EQ(m.read(kArtwork),
              BytesOf(Convert(gerber, ArtworkTablesFromApertures(ApertureDcodes{}), format).artwork));
}

TEST_F(GerberInput, AnExistingArtworkIsOverwrittenOnlyWhenConfirmed) {
    m.write(kGerber, kSmallBoard);
    // "old" is no artwork at all, so a single byte written before the question is answered would
    // be noticed.
    m.write(kArtwork, "old");
    chooseT();
    // In menu 7 entry 1 refuses and entry 2 agrees. After a refusal the program goes back to its
    // menus without a further message to acknowledge.
    m.run("menu 0 11\nexpect Overwrite C:\\JOB\\T.ART?\nmenu 7 1\n");
    EXPECT_EQ(m.read(kArtwork), "old");
    m.run("menu 0 11\nmenu 7 2\nexpect Preprocessing Completed\nmenu 8 1\n");
    EXPECT_EQ(m.read(kArtwork), BytesOf(Convert(kSmallBoard, ArtworkTablesFromApertures({})).artwork));
}

TEST_F(GerberInput, AContinuationFileAddsToTheSameArtwork) {
    // There is no M02 in this part, so the end of the file is reached with the job still open, and
    // that raises the question about a continuation.
    const std::string first = "D10*X100Y100D02*X200Y100D01*";
    // The part begins with bare coordinates: they can be a draw with D10 only if the operation and
    // the aperture of the first file are still in force.
    const std::string second = "X300Y100*D11*X300Y300D03*M02*";
    m.write(kGerber, first);
    m.write("C:\\JOB\\U.GBR", second);
    chooseT();
    m.run(
        "menu 0 11\nexpect Continuation file ?\nmenu 7 2\nzone 2\nzone -1500\n"
        "expect Preprocessing Completed\nmenu 8 1\n");
    // Converting the two texts joined into one gives the expected result, so the seam between the
    // files must leave no trace in the artwork.
    const std::string whole = BytesOf(Convert(first + second, ArtworkTablesFromApertures({})).artwork);
    EXPECT_EQ(m.read(kArtwork), whole);

    // Refused, the artwork ends with what was read.
    m.run("menu 0 11\nmenu 7 2\nmenu 7 1\nexpect Preprocessing Completed\nmenu 8 1\n");
    // T.ART exists by now, so in this run the first answer, entry 2, agrees to overwrite it and
    // the second, entry 1, refuses the continuation.
    EXPECT_EQ(m.read(kArtwork), BytesOf(Convert(first, ArtworkTablesFromApertures({})).artwork));
}

TEST_F(GerberInput, AFileThatCannotBeOpenedLeavesItsMessageStanding) {
    chooseT();
    m.run("menu 0 11\n");
    EXPECT_EQ(m.message(), "T.GBR not found") << "the directory is not part of the message";
    m.write(kGerber, kSmallBoard);
    // With the Gerber file now in place, putting the placeholder back makes the artwork name the
    // one thing that is missing.
    m.setShown(m::kArtworks, m::kArtworkNameEntry, "af:");
    m.run("menu 0 11\n");
    EXPECT_EQ(m.message(), "C:\\JOB\\af:.ART not found") << "no artwork chosen yet";
    EXPECT_FALSE(m.exists(kArtwork));
}

// Before any file is picked the name fields hold their placeholders: every command that needs the
// file says it is not found, as for a missing file, never a disk error of the placeholder.
TEST_F(GerberInput, NoFileChosenYetIsAFileNotFound) {
    m.run("menu 0 11\n");
    // Neither name is chosen here, yet the message is about the Gerber file: it is looked for
    // before the artwork name is used.
    EXPECT_EQ(m.message(), "gf:.GBR not found");
    for (const char* command : {"menu 0 8\n", "menu 3 10\n", "menu 3 8\n", "menu 3 4\n"}) {
        m.run(command);
        EXPECT_EQ(m.message(), "C:\\JOB\\af:.ART not found") << command;
    }
}

TEST_F(GerberInput, AConversionThatCannotCompleteKeepsTheOldArtwork) {
    std::string gerber = "X1Y1D02*";
    // D10 to D265 are 256 different codes, each used for a draw, which is one more than the 255
    // line apertures an artwork can list.
    for (int d = 10; d < 10 + 256; ++d)
        gerber += "D" + std::to_string(d) + "*X" + std::to_string(d) + "Y1D01*";
    m.write(kGerber, gerber + "M02*");
    m.write(kArtwork, "old");
    chooseT();
    // Overwriting has been agreed to here, and still the old file must survive, so the new artwork
    // may not take its place before the conversion has completed.
    m.run("menu 0 11\nmenu 7 2\n");
    EXPECT_EQ(m.message(), "More than 255 line apertures - Preprocessing stopped");
    EXPECT_EQ(m.read(kArtwork), "old");
}

// One row is a dialogue with a single prompt: `pick` opens it, the lines of `typed` answer it in
// turn, and `shown` is what the entry reads at the end.
struct InputCase {
    const char* name;
    const char* pick;
    std::vector<const char*> typed;  // each ended by Enter
    int16_t menu;
    int16_t entry;
    const char* shown;
    // One beep for each refused line: the four extensions of "BadExtensions" give 3, because the
    // last one is accepted.
    int beeps;
};

class ParameterInputs : public ::testing::TestWithParam<InputCase> {};

// The entry is picked once only, so a refused line must leave the prompt open for the next one. If
// it closed, the lines that follow would go astray.
TEST_P(ParameterInputs, AreCheckedAndShown) {
    const InputCase& c = GetParam();
    ImportMachine m;
    std::string script = std::string(c.pick) + "\n";
    // An empty line becomes Enter alone, which leaves the prompt with the value unchanged. {"0.3",
    // ""} gives "type 0.3", Enter, Enter: one refusal, then the cancel, and the entry still shows
    // 2.3.
    for (const char* line : c.typed)
        script += std::string(*line ? "type " : "") + line + (*line ? "\n" : "") + "key ENTER\n";
    m.run(script);
    EXPECT_EQ(m.shown(c.menu, c.entry), c.shown);
    EXPECT_EQ(m.beeps(), c.beeps);
}

// The rows mark the limits. An extension is a dot with one to three characters, shown filled up
// with blanks to four. A format needs its point, with 4.5 the widest: 5.3 and 2.6 are each one
// digit over, and 0.3 has no digit before the point. A scale lies above 0 and goes up to 10
// inclusive.
INSTANTIATE_TEST_SUITE_P(
    Typed, ParameterInputs,
    ::testing::Values(InputCase{"ShortExtension", "menu 2 15", {".C"}, 2, 14, ".C  ", 0},
                      InputCase{
                          "BadExtensions", "menu 2 15", {".GBRX", "GBR", ".", ".ABC"}, 2, 14, ".ABC", 3},
                      InputCase{"ExtensionCancelled", "menu 2 15", {""}, 2, 14, ".GBR", 0},
                      InputCase{"BadFormats", "menu 2 7", {"5.3", "2.6", "23", "1.5"}, 2, 6, " 1. 5", 3},
                      InputCase{"WidestFormat", "menu 2 7", {"4.5"}, 2, 6, " 4. 5", 0},
                      InputCase{"FormatCancelled", "menu 2 7", {"0.3", ""}, 2, 6, " 2. 3", 1},
                      InputCase{"BadScales", "menu 2 9", {"0", "10.5", "abc", "0.5"}, 2, 8, "Sc: .5", 3},
                      InputCase{"LargestScale", "menu 2 9", {"10"}, 2, 8, "Sc: 10", 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(GerberInput, ADirectoryMustExistAndGoesIntoTheFieldOnly) {
    m->drive().makeDirectory("C:\\JOB\\SUB\\");
    // The missing directory is reported with a backslash the user did not type, so it is added
    // before the check. The first Enter after the message acknowledges it, and the prompt then
    // takes the second directory.
    m.run(
        "menu 2 13\ntype C:\\NODIR\nkey ENTER\nexpect <C:\\NODIR\\> not available\nkey ENTER\n"
        "type C:\\JOB\\SUB\nkey ENTER\n");
    EXPECT_EQ(m.field(m::kGerber, m::kGerberDirField), "C:\\JOB\\SUB\\");
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberDirEntry), "C:\\JOB\\SUB\\");
    EXPECT_EQ(m.kernel().slot(8).text, "C:\\JOB\\") << "no string slot is written";
    EXPECT_EQ(m.beeps(), 1);

    // Typed with its backslash this time: the result must not end in two.
    m.run("menu 5 11\ntype C:\\JOB\\SUB\\\nkey ENTER\n");
    EXPECT_EQ(m.field(m::kArtworks, m::kArtworkDirField), "C:\\JOB\\SUB\\");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkDirEntry), "C:\\JOB\\SUB\\");
}

TEST_F(GerberInput, TheDefaultsRestoreTheParametersButNoDirectoryOrFileName) {
    m->drive().makeDirectory("C:\\JOB\\SUB\\");
    chooseT();
    // This changes everything the defaults cover, and the artwork directory as well, which they
    // must leave alone. It is played again before each pick in menu 4, so that every check starts
    // from changed values.
    const std::string changes =
        "menu 2 15\ntype .C\nkey ENTER\nmenu 2 7\ntype 3.4\nkey ENTER\nmenu 2 9\ntype 2\nkey ENTER\n"
        "menu 6 12\nmenu 9 5\nmenu 5 11\ntype C:\\JOB\\SUB\nkey ENTER\n";
    // The other entry of menu 4 only keeps its value.
    m.run(changes + "menu 4 10\n");
    // This also proves that the changes took effect; without it the checks for default values
    // below could pass on parameters that never changed.
    EXPECT_EQ(m.shown(m::kGerber, m::kExtensionEntry), ".C  ");
    m.run(changes + "menu 4 9\n");
    EXPECT_EQ(m.shown(m::kGerber, m::kExtensionEntry), ".GBR");
    EXPECT_EQ(m.shown(m::kGerber, m::kFormatEntry), " 2. 3");
    EXPECT_EQ(m.shown(m::kGerber, m::kScaleEntry), "Sc: 1");
    EXPECT_EQ(m.current(m::kZeros), m::kLeadingZerosEntry);
    EXPECT_EQ(m.current(m::kPresentation), m::kOneArtworkEntry);
    EXPECT_EQ(m.field(m::kArtworks, m::kArtworkDirField), "C:\\JOB\\SUB\\");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkDirEntry), "C:\\JOB\\SUB\\")
        << "it shows the directory in use";
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberNameEntry), "T");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkNameEntry), "T");

    // And the presentation shows the artwork alone again: one artwork, one tone.
    m->speaker().clearRecord();
    // The changes choose the other presentation once more, so the single tone counted below can
    // come only from the defaults having put it back.
    m.run(changes + "menu 4 9\nmenu 0 8\n");
    EXPECT_EQ(m.tones(100), 1);
}

TEST_F(GerberInput, PickingFiles) {
    m.write(kGerber, kSmallBoard);
    m.loadMenus();
    m.run("menu 2 17\nexpect Select GERBER ASCII (.GBR) file for PREPROCESSING:\nzone 1\nzone -1500\n");
    // In the browser, zone 1 takes the first file and zone -1500 accepts it; zone -1400, used
    // further down for the cover, cancels.
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberNameEntry), "T");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkNameEntry), "T") << "the artwork takes the Gerber file's name";
    EXPECT_TRUE(m->kernel().graphics().holdsScreen);

    // Cancelled (here: nothing to choose from): no artwork and no Gerber file any more; the cover alike.
    m.run("menu 5 13\nexpect Select Artwork file for PRESENTATION:\nexpect No file(s)\nzone 1\n");
    // T.GBR is still on the drive; only the choice is gone. Leaving the artwork browser without a
    // file clears both names, not just the artwork's.
    EXPECT_EQ(m.shown(m::kGerber, m::kGerberNameEntry), "gf:");
    EXPECT_EQ(m.shown(m::kArtworks, m::kArtworkNameEntry), "af:");
    m.setShown(m::kArtworks, m::kCoverNameEntry, "T");
    // The file has to exist so that the cover browser has something to offer. It is then left by
    // cancelling, and not because the list is empty as above.
    m.write(kArtwork, "");
    m.run("menu 5 9\nexpect Select Artwork Cover file PRESENTATION:\nzone -1400\n");
    EXPECT_EQ(m.shown(m::kArtworks, m::kCoverNameEntry), "cf:");
}

TEST_F(GerberInput, ChoosingAnApertureTable) {
    // The row starting with 999 closes a table. BAD.APT has the same first row but lacks the
    // closing one, and that alone makes it unreadable.
    m.write("C:\\AW\\NEW.APT", "60,0,20,21\r\n999,0,0,0\r\n");
    m.write("C:\\AW\\BAD.APT", "60,0,20,21\r\n");
    // BAD, NEW, STANDARD in the browser.
    m.run("menu 0 14\nexpect Select Aperture Table file:\nzone 2\nzone -1500\n");
    EXPECT_EQ(m.shown(m::kMain, m::kTableNameEntry), "NEW");
    EXPECT_EQ(m.read("C:\\AW\\A_PER.PRM"), "NEW\r\n");
    // Columns count from 0 as line, round, square, so column 2 of size 60 is the square pad D21.
    EXPECT_EQ(m.kernel().room<ApertureTableState>().get(60, 2), 21);

    // A table that cannot be read names none and leaves the name file as it was; the conversion then
    // takes the built-in apertures.
    m.write(kGerber, kSmallBoard);
    m.setShown(m::kGerber, m::kGerberNameEntry, "T");
    m.setShown(m::kArtworks, m::kArtworkNameEntry, "T");
    m.run("menu 0 14\nzone 1\nzone -1500\nmenu 0 11\nexpect Preprocessing Completed\nmenu 8 1\n");
    EXPECT_EQ(m.shown(m::kMain, m::kTableNameEntry), "undef.");
    EXPECT_EQ(m.read("C:\\AW\\A_PER.PRM"), "NEW\r\n");
    // The table NEW, in force until the second pick, must not linger: after a failed choice the
    // sizes come from the built-in apertures, even though the name file still says NEW.
    EXPECT_EQ(m.read(kArtwork), BytesOf(Convert(kSmallBoard, DefaultArtworkApertureTables()).artwork));
}

TEST_F(GerberInput, AViewResetAskedForOnlyClearsTheView) {
    for (int pending : {0, 1}) {
        ImportMachine fresh;
        // Parameter byte 12 carries the request from one program to the next, so it has to be set
        // before the program starts.
        fresh.kernel().params().setByte(12, pending);
        test::InterceptingVector vector(fresh.kernel());
        fresh.runOver(vector, "");
        std::vector<std::string> clears;
        // Other calls are left out but the order is kept, so the comparison below requires the
        // reset to come before the clearing, and each to happen once.
        for (const auto& c : vector.calls)
            if (c.name == "View.Reset9" || c.name == "Gfx.ClearView") clears.push_back(c.name);
        const std::vector<std::string> expected =
            pending ? std::vector<std::string>{"View.Reset9", "Gfx.ClearView"} : std::vector<std::string>{};
        EXPECT_EQ(clears, expected);
        EXPECT_EQ(fresh.kernel().params().byte(12), pending) << "the request is left for the next program";
    }
}

TEST_F(GerberInput, HandsOverToTheMainMenuTheBuilderAndTheUtilities) {
    {
        // Each hand-over gets its own machine, because it ends the program and leaves parameters
        // and items behind that would blur the next case.
        ImportMachine fresh;
        fresh.run("menu 0 1\n");
        EXPECT_EQ(fresh.stubRuns(), std::vector<std::string>{"AWMENU"});
        // While the program runs it holds the screen, as the test of picking files checks; it has
        // to let go before the next program takes over.
        EXPECT_FALSE(fresh->kernel().graphics().holdsScreen);
    }
    {
        ImportMachine fresh;
        fresh.run("menu 0 4\n");
        EXPECT_EQ(fresh.stubRuns(), std::vector<std::string>{"AWBUILD"});
        EXPECT_EQ(fresh.kernel().params().byte(12), 1) << "the builder shows its database afresh";
    }
    {
        ImportMachine fresh;
        fresh.run("menu 0 2\n");
        EXPECT_EQ(fresh.stubRuns(), std::vector<std::string>{"AWTOOLS"});
        // The utilities learn what is wanted from two named items, 9980 with the name of the
        // calling program and 9981 with the kind of request.
        const NamedItem* request = fresh.kernel().items().find(9980);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->name, "AWIMPORT");
        ASSERT_EQ(request->entries.size(), 1u);
        EXPECT_EQ(request->entries[0], (std::array<int16_t, 5>{0, 0, 0, 3, 0}));
        ASSERT_NE(fresh.kernel().items().find(9981), nullptr);
        // The name is filled up with blanks to nine characters, and the comparison is exact, so
        // the blanks count.
        EXPECT_EQ(fresh.kernel().items().find(9981)->name, "FILE     ");
    }
}

TEST_F(GerberInput, APickWithoutAnEntryIsPassedOver) {
    m.run("pick 100 100\n");
    EXPECT_EQ(m.tones(50), 0) << "no click";
}

// Every row of the dispatch names a menu and an entry of the program's menu file, and the entries
// the program reads values from carry them.
TEST(GerberInputMenus, TheMenuFileHoldsWhatTheProgramPicksAndReads) {
    const std::string dir = std::string(AW_SOURCE_DIR) + "/data/";
    const auto menus = readMenuFile(test::readFile(dir + "AWIMPORT.MEN"));
    ASSERT_TRUE(menus.ok()) << menus.problem.message;
    const auto texts = readTextFile(test::readFile(dir + "AWIMPORT.TXT"));
    ASSERT_TRUE(texts.ok()) << texts.problem.message;
    EXPECT_EQ(texts.data->owner, "AWIMPORT");
    ASSERT_TRUE(readCommentFile(test::readFile(dir + "AWIMPORT.CMT")).ok());
    const auto& all = menus.data->menus;
    // Gives null both for a menu that does not exist and for an entry that is not live, so one
    // check covers either mistake in the menu file.
    auto entry = [&](int16_t menu, int16_t e) -> const MenuEntry* {
        auto it = all.find(menu);
        return it == all.end() ? nullptr : it->second.live(e);
    };
    for (const AwImport::Row& row : AwImport::kRows) {
        ASSERT_TRUE(all.count(row.menu)) << row.menu;
        // A row with entry 0 stands for its menu as a whole, so there is no single entry to look
        // up.
        if (row.entry != 0) {
            EXPECT_NE(entry(row.menu, row.entry), nullptr) << row.menu << "," << row.entry;
        }
    }
    for (const auto& [menu, e] : std::vector<std::pair<int16_t, int16_t>>{{0, 13},
                                                                          {2, 2},
                                                                          {2, 6},
                                                                          {2, 8},
                                                                          {2, 12},
                                                                          {2, 14},
                                                                          {2, 16},
                                                                          {5, 8},
                                                                          {5, 10},
                                                                          {5, 12},
                                                                          {7, 1},
                                                                          {7, 2},
                                                                          {8, 1}}) {
        // This has to stop the test, since the next line reads through the pointer.
        ASSERT_NE(entry(menu, e), nullptr) << menu << "," << e;
        EXPECT_TRUE(texts.data->texts.count(entry(menu, e)->text)) << menu << "," << e;
    }
    EXPECT_EQ(entry(4, 9)->value, 0);
    EXPECT_EQ(entry(6, 11)->value, 0);
    EXPECT_EQ(entry(6, 12)->value, 1);
    EXPECT_EQ(entry(9, 12)->value, 0);
    EXPECT_EQ(entry(9, 5)->value, 1);
    EXPECT_EQ(entry(1, 14)->value, 10) << "the zoom the view falls back to";
    // A zoom value is a number of mils a pixel, so zero or less would make no view.
    for (int16_t e = 11; e <= 17; ++e) EXPECT_GT(entry(1, e)->value, 0) << e;
    // Captions the values are written behind.
    EXPECT_EQ(texts.data->texts.at(entry(2, 8)->text).substr(0, 3), "Sc:");
    // Five characters is the length of "EOB:*": a text of another length would move the place of
    // the character behind the caption.
    EXPECT_EQ(texts.data->texts.at(entry(2, 2)->text).size(), 5u);
}

}  // namespace
}  // namespace aw
