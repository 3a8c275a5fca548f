/*
 * Checks the setup file from its text form up to the screens shown when it cannot be read or
 * written. The text holds 200 numbers, six directories and three driver names; parsing and
 * formatting are tested on strings alone, reading, writing and loading on a test machine. Three
 * ways of failing are kept apart: the parser names the first bad field and its error, the plain
 * reader shows a message and leaves the caller's values alone, and the load fills in defaults.
 * Those defaults come partly from fixed values and partly from the kernel's state, so tests change
 * the kernel after the shell has started and before they load.
 */
#include "support/suite_profiles.h"
#include "setup/setup_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/run_error.h"
#include "setup/field_reader.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {
namespace {

namespace fs = std::filesystem;
// The trailing backslash is needed: GSETUP.PRM belongs directly behind it, as the full name of the
// kept copy below shows.
constexpr std::string_view kSystem = "C:\\AW\\";

// Read from the source tree and not from the test machine, so it remains the reference after a
// test has overwritten the machine's own file.
std::string fixture() {
    return test::readFile(fs::path(AW_SOURCE_DIR) / "tests/fixtures/setup/GSETUP.PRM");
}

// The 200 numbers of a file line, all `value`.
std::string numbers(int count, const std::string& each = " 7 ,") {
    // Each item brings its own blanks and its closing comma, so results can be joined to one
    // another or to kStrings without a separator.
    std::string text;
    for (int i = 0; i < count; ++i) text += each;
    return text;
}
// Six directories, then the printer, slot 3 (empty here) and the interaction driver: fields 201 to
// 209 when they follow 200 numbers.
const std::string kStrings =
    "\\CADLIB\\,\\CADLIB\\,\\CADDEV\\,\\CADJOB\\,\\CADBCK\\,\\CADPRM\\,DOTPRINT,,MOUSE\r\n";

SetupParse parseText(const std::string& text) {
    FieldReader fields = FieldReader::overText(text);
    return parseSetupFile(fields);
}

class SetupFileTest : public testing::Test {
protected:
    fs::path setupHost() { return m.hostFile("C:\\AW\\GSETUP.PRM"); }
    // The script is handed over before the shell is built, so its keys are there for any later
    // wait. A second call replaces the shell, and a reference returned by the first one is then no
    // longer valid.
    Shell& shell(const std::string& program, const std::string& script) {
        m.script(script);
        sh = std::make_unique<Shell>(m->context(), test::profileOf(program));
        sh->InitCommon();
        return *sh;
    }
    // Declared before sh so that it outlives the shell built on its context.
    test::TestMachine m;
    std::unique_ptr<Shell> sh;
};

TEST_F(SetupFileTest, HandWrittenFileReadsAndWritesBackByteForByte) {
    test::writeFile(setupHost(), fixture());
    SetupFileRead read = readSetupFile(m->drive(), kSystem);
    // The values are looked at only after a full read; on failure the message names the field
    // where parsing stopped.
    ASSERT_EQ(read.state, SetupFileState::Read) << "field " << read.parse.failedField;
    const ParameterBlock& p = read.parse.values.parameters;
    EXPECT_EQ(p.P(1), 25);
    EXPECT_EQ(p.P(2), -126);
    EXPECT_EQ(p.P(5), 2);
    EXPECT_EQ(p.P(setup_position::kBackupInterval), 0) << "backup off";
    EXPECT_EQ(p.P(21), -5);
    EXPECT_EQ(p.P(setup_position::kDeviceRatio), 384);
    // Positions 100 and 101 hold both ends of the 16-bit range, so a narrower or unsigned
    // conversion would show here.
    EXPECT_EQ(p.P(100), 32767);
    EXPECT_EQ(p.P(101), -32768);
    EXPECT_EQ(p.P(200), -1);
    const DirectoryStrings& d = read.parse.values.directories;
    EXPECT_EQ(d.schematicLibrary, "\\CADLIB\\");
    EXPECT_EQ(d.layoutLibrary, "C:\\LIB\\");
    EXPECT_EQ(d.deviceLibrary, "\\CADDEV\\");
    EXPECT_EQ(d.jobFiles, "C:\\JOBS\\");
    EXPECT_EQ(d.backup, "\\CADBCK\\");
    EXPECT_EQ(d.parameter, "\\CADPRM\\");
    EXPECT_EQ(read.parse.values.drivers.printer, "DOTPRINT");
    EXPECT_EQ(read.parse.values.drivers.slot3, "") << "an empty field between commas";
    EXPECT_EQ(read.parse.values.drivers.interaction, "KEYCURS");

    EXPECT_EQ(formatSetupFile(read.parse.values), fixture());
    // The file is removed first, so the bytes compared next can only come from the write.
    fs::remove(setupHost());
    writeSetupFile(m->drive(), kSystem, read.parse.values);
    EXPECT_EQ(test::readFile(setupHost()), fixture());
    // The file now exists, so this write has to replace it; appending would double the content.
    writeSetupFile(m->drive(), kSystem, read.parse.values);
    EXPECT_EQ(test::readFile(setupHost()), fixture()) << "a second write gives the same bytes";
}

TEST_F(SetupFileTest, TheDefaultFileOfTheSuiteReadsBackAsItIs) {
    // No file is written first: this is the one the test machine starts with, and formatting its
    // values must give the same bytes again.
    std::string shipped = test::readFile(setupHost());
    SetupFileRead read = readSetupFile(m->drive(), kSystem);
    ASSERT_EQ(read.state, SetupFileState::Read) << "field " << read.parse.failedField;
    EXPECT_EQ(formatSetupFile(read.parse.values), shipped);
    EXPECT_EQ(read.parse.values.directories.jobFiles, "C:\\CADJOB\\");
    EXPECT_EQ(read.parse.values.drivers.interaction, "MOUSE");
    EXPECT_EQ(read.parse.values.parameters.P(setup_position::kDeviceRatio), 256);
}

TEST(SetupFileFormat, NumbersTakeTheSignPlaceAndATrailingBlank) {
    SetupFileContents values;
    values.parameters.P(1) = 0;
    values.parameters.P(2) = -5;
    values.parameters.P(3) = 32767;
    values.parameters.P(4) = -32768;
    values.parameters.P(200) = 12;
    std::string text = formatSetupFile(values);
    // A number that is not negative has a blank in the place of the sign, and every number is
    // followed by a blank and its comma. The four items take 4 + 4 + 8 + 8 = 24 characters.
    EXPECT_EQ(text.substr(0, 24), " 0 ,-5 , 32767 ,-32768 ,");
    EXPECT_NE(text.find(" 12 ,\\CADLIB\\,"), std::string::npos);
    EXPECT_TRUE(text.ends_with(",\\CADPRM\\,,,\r\n")) << "three empty driver strings";
    SetupParse back = parseText(text);
    ASSERT_TRUE(back.complete);
    // The text ends in commas straight before the line end. The reader must count an empty field
    // after the last one, or the ninth string would be missing and the parse incomplete.
    EXPECT_EQ(back.values, values) << "empty last strings read back empty";
}

struct DefectCase {
    const char* what;
    std::string text;
    // Counted from 1 through the whole file: 1 to 200 are the numbers, 201 to 206 the directories,
    // 207 to 209 the drivers.
    int failedField;
    int errorNumber;
};

TEST(SetupFileFormat, DefectiveFilesSayWhereAndWhy) {
    const DefectCase cases[] = {
        {"empty file", "", 1, kInputPastEnd},
        {"150 numbers", numbers(150) + "\r\n", 151, kInputPastEnd},
        {"150 numbers and the strings", numbers(150) + kStrings, 151, kTypeMismatch},
        {"a word for a number", numbers(6) + " x ," + numbers(193) + kStrings, 7, kTypeMismatch},
        {"a decimal", numbers(2) + " 5.5 ," + numbers(197) + kStrings, 3, kTypeMismatch},
        {"an empty number", numbers(9) + "," + numbers(190) + kStrings, 10, kTypeMismatch},
        {"too large", numbers(3) + " 40000 ," + numbers(196) + kStrings, 4, kOverflow},
        {"too small", numbers(3) + "-32769 ," + numbers(196) + kStrings, 4, kOverflow},
        {"five strings", numbers(200) + "A,B,C,D,E\r\n", 206, kInputPastEnd},
        {"eight strings", numbers(200) + "A,B,C,D,E,F,G,H\r\n", 209, kInputPastEnd},
        {"a line too long", numbers(200) + "\r\n" + std::string(40000, 'A') + "," + kStrings, 201,
         kDeviceIoError},
    };
    for (const auto& c : cases) {
        SetupParse parse = parseText(c.text);
        EXPECT_FALSE(parse.complete) << c.what;
        EXPECT_EQ(parse.failedField, c.failedField) << c.what;
        EXPECT_EQ(parse.errorNumber, c.errorNumber) << c.what;
    }
}

TEST(SetupFileFormat, FieldsAreReadAsTheProgramsReadThem) {
    // Line ends separate fields like commas; blanks before a field are passed over.
    std::string lines;
    // Each number equals its position, and the line ends alternate between two forms. One field
    // lost or added along the way would put another value in position 200.
    for (int i = 1; i <= 200; ++i) lines += std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    SetupParse parse = parseText(lines + "  \\A\\ ,\\B\\,\\C\\,\\D\\,\\E\\,\\F\\\rPRN,X,MOUSE");
    ASSERT_TRUE(parse.complete) << parse.failedField;
    EXPECT_EQ(parse.values.parameters.P(200), 200);
    EXPECT_EQ(parse.values.directories.schematicLibrary, "\\A\\ ") << "blanks after a text stay";
    EXPECT_EQ(parse.values.directories.parameter, "\\F\\");
    EXPECT_EQ(parse.values.drivers.printer, "PRN");
    EXPECT_EQ(parse.values.drivers.interaction, "MOUSE");

    // A blank ends a number, and what follows on the line is the next field: the strings shift.
    SetupParse blanks = parseText(numbers(199) + " 1 2 ,-3," + kStrings);
    ASSERT_TRUE(blanks.complete);
    EXPECT_EQ(blanks.values.parameters.P(200), 1);
    EXPECT_EQ(blanks.values.directories.schematicLibrary, "2 ");
    EXPECT_EQ(blanks.values.directories.layoutLibrary, "-3");
    EXPECT_EQ(blanks.values.drivers.interaction, "DOTPRINT");
}

TEST(SetupFileFormat, StringsTheFileCannotCarryAreRefusedBeforeAnythingIsWritten) {
    // Each would come back changed: the comma splits it into two fields, the leading blank is
    // passed over, and the line end closes the field early.
    for (const char* bad : {"\\A,B\\", " \\LEAD\\", "X\r\n"}) {
        EXPECT_FALSE(isSetupString(bad)) << bad;
        SetupFileContents values;
        values.directories.jobFiles = bad;
        try {
            formatSetupFile(values);
            ADD_FAILURE() << "written: " << bad;
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), kIllegalFunctionCall);
        }
    }
    EXPECT_TRUE(isSetupString("C:\\JOBS\\"));
    // An empty string can be carried, as two commas in a row read back as one.
    EXPECT_TRUE(isSetupString(""));
}

TEST_F(SetupFileTest, AStringThatCannotBeCarriedLeavesTheOldFile) {
    // Taken before the attempt. The writer has to reject the string before it touches the file, or
    // the last good setup would be lost.
    std::string before = test::readFile(setupHost());
    SetupFileContents values;
    values.drivers.interaction = "MOUSE,2";
    // The scripted ENTER answers the wait for a key that follows the error text.
    Shell& s = shell("AWCONFIG", "key ENTER");
    EXPECT_FALSE(SetupFileWriter(s, kSystem, values));
    EXPECT_EQ(test::readFile(setupHost()), before);
    EXPECT_EQ(m->screen().rowText(1).substr(0, 2), " 5");
    EXPECT_EQ(m->screen().rowText(2).substr(0, 26), std::string(kStrikeAnyKeyText));
}

TEST_F(SetupFileTest, AFailedWriteShowsTheErrorAndWaitsForAKey) {
    Shell& s = shell("AWCONFIG", "key ENTER");
    // The directory does not exist on the machine, so here the write itself fails, with error 76,
    // and not the formatting.
    EXPECT_FALSE(SetupFileWriter(s, "C:\\NOWHERE\\", SetupFileContents{}));
    EXPECT_EQ(m->screen().rowText(1).substr(0, 3), " 76") << m->screen().dump();
    // Only that something stands in columns 15 to 20 is checked, not which location it is. The
    // index 14 counts from 0.
    EXPECT_NE(m->screen().rowText(1).substr(14, 6).find_first_not_of(' '), std::string::npos)
        << "a program location at column 15";
    EXPECT_EQ(m->screen().rowText(2).substr(0, 26), std::string(kStrikeAnyKeyText));
    EXPECT_EQ(m->screen().cell(1, 1).fg, 10);
    EXPECT_EQ(m->screen().cell(1, 1).bg, 1);
    // An empty buffer shows that the wait took the scripted ENTER.
    EXPECT_EQ(m->keyboard().buffered(), 0u);
}

TEST_F(SetupFileTest, MissingAndDefectiveFilesGiveTheMessageOfTheReader) {
    // Both rounds must look the same to the user: the reader makes no difference between a file
    // that is absent and one that stops after 150 numbers.
    for (bool defective : {false, true}) {
        if (defective)
            test::writeFile(setupHost(), numbers(150) + "\r\n");
        else
            fs::remove(setupHost());
        Shell& s = shell("AWMENU",
                         "expect GSETUP.PRM file not available or defective\n"
                         "expect Strike any key to continue\n"
                         "key ENTER");
        SetupFileContents values;
        // A marker in the caller's values. The defective file holds a 7 at this position, so a
        // partly taken read would replace the 99.
        values.parameters.P(7) = 99;
        EXPECT_FALSE(SetupFileReader(s, kSystem, values));
        EXPECT_EQ(values.parameters.P(7), 99) << "nothing read is taken";
        EXPECT_EQ(m->screen().rowText(1).substr(0, 42), std::string(kSetupUnavailableText));
        EXPECT_EQ(m->screen().cell(1, 1).fg, 4);
        EXPECT_EQ(m->screen().rowText(3).substr(0, 26), std::string(kStrikeAnyKeyText));
        EXPECT_FALSE(fs::exists(m.hostFile("C:\\AW\\GSETUP.BAD"))) << "the reader keeps no copy";
    }
}

TEST_F(SetupFileTest, TheUtilitiesBeepBeforeTheMessage) {
    fs::remove(setupHost());
    Shell& s = shell("AWTOOLS", "key ENTER");
    // Drops tones recorded so far, so the first one checked below belongs to the reader.
    m->speaker().clearRecord();
    SetupFileContents values;
    // The last argument asks for the beep; the calls that leave it out are the ones without a
    // sound check.
    EXPECT_FALSE(SetupFileReader(s, kSystem, values, true));
    // Asserted because front() on an empty record is undefined.
    ASSERT_FALSE(m->speaker().tones().empty());
    EXPECT_EQ(m->speaker().tones().front().hertz, 800);
}

TEST_F(SetupFileTest, ADefectiveFileIsKeptAsACopyAndTheDefaultsTakeItsPlace) {
    // 150 numbers, the 46th (an unused position) 4321.
    std::string damaged = numbers(45) + " 4321 ," + numbers(104) + "\r\n";
    // 45 + 1 + 104 = 150 numbers, so the read stops at field 151 with the first 150 positions
    // filled.
    test::writeFile(setupHost(), damaged);
    Shell& s = shell("AWCONFIG",
                     "expect GSETUP.PRM file not available or defective\n"
                     "expect C:\\AW\\GSETUP.BAD\n"
                     "key ENTER");
    SetupFileContents values;
    SetupLoad load = SetupFileLoad(s, kSystem, values);
    EXPECT_EQ(load.outcome, SetupLoadOutcome::Defective);
    EXPECT_EQ(load.keptCopy, "C:\\AW\\GSETUP.BAD");
    EXPECT_EQ(test::readFile(m.hostFile("C:\\AW\\GSETUP.BAD")), damaged);
    EXPECT_EQ(test::readFile(setupHost()), damaged) << "the file itself is rewritten by the device selection";

    const ParameterBlock& p = values.parameters;
    EXPECT_EQ(p.P(46), 4321) << "an unused position keeps what was read";
    EXPECT_EQ(p.P(47), 7);
    // Position 180 lies beyond the 150 numbers read.
    EXPECT_EQ(p.P(180), 0) << "unused positions past the damage are 0";
    EXPECT_EQ(p.P(setup_position::kZoomCode), 10) << "a read value the defaults set is overwritten";
    EXPECT_EQ(p.P(setup_position::kFirstTraceWidth + 15), 200);
    // A text size packs two codes into one word, height x 256 + width, here 30 for both.
    EXPECT_EQ(p.P(setup_position::kFirstLayoutTextSize + 2), 30 * 256 + 30);
    EXPECT_EQ(p.P(setup_position::kFirstSchematicTextSize + 6), 35 * 256 + 35);
    EXPECT_EQ(p.P(setup_position::kPadSizeInner), 55);
    // The damage comes before the strings, so none of the directories was read and all have their
    // default values.
    EXPECT_EQ(values.directories, DirectoryStrings{});
    EXPECT_EQ(values.drivers.printer, "DOTPRINT") << "the text of slot 6";
    EXPECT_EQ(values.drivers.interaction, "MOUSE") << "the text of slot 2";

    // The load itself only reports the outcome and the name of the copy. Showing the message and
    // waiting for the key is this separate step, which needs the result of the load.
    SetupDefectiveNotice(s, load);
    EXPECT_EQ(m->screen().rowText(1).substr(0, 42), std::string(kSetupUnavailableText));
}

TEST_F(SetupFileTest, AMissingFileGetsTheDefaultsWithoutACopyOrAMessage) {
    fs::remove(setupHost());
    // The script is empty, so there is no key to answer a wait: a missing file has to load without
    // stopping.
    Shell& s = shell("AWCONFIG", "");
    // Low byte 128 and high byte 1 make 1 x 256 + 128 = 384, a ratio of 1.5. The default is taken
    // from the running kernel and is not a fixed 256.
    m->kernel().params().setByte(0, 128);
    m->kernel().params().setByte(1, 1);
    m->kernel().params().setByte(196, 0x8F);
    SetupFileContents values;
    // With no file, the 55 already in the caller's values must not survive: unused positions
    // become 0.
    values.parameters.P(46) = 55;
    SetupLoad load = SetupFileLoad(s, kSystem, values);
    EXPECT_EQ(load.outcome, SetupLoadOutcome::Missing);
    EXPECT_TRUE(load.keptCopy.empty());
    EXPECT_FALSE(fs::exists(m.hostFile("C:\\AW\\GSETUP.BAD")));
    EXPECT_EQ(values.parameters.P(46), 0);
    EXPECT_EQ(values.parameters.P(setup_position::kDeviceRatio), 384) << "byte 1 x 256 + byte 0";
    EXPECT_EQ(values.parameters.P(setup_position::kMenuCursorAttribute), 0x8F);
    EXPECT_EQ(values.parameters.P(setup_position::kBackupInterval), 1);
    EXPECT_EQ(values.parameters.P(22), 31);
    EXPECT_EQ(m->screen().dump().find("GSETUP"), std::string::npos);
}

TEST_F(SetupFileTest, TheDefaultsTakeTheKernelsGridsAndLayers) {
    fs::remove(setupHost());
    Shell& s = shell("AWCONFIG", "");
    KernelClient& k = s.kernel();
    // Grid 2 belongs in the second of the first grid positions and grid 11 in the second of the
    // further ones, so those begin at grid 10. Index 0 holds the number of the selected grid,
    // which is stored in two positions.
    k.Grid.Set(2, 77);
    k.Grid.Set(11, 33);
    k.Grid.Set(0, 4);
    // One layer setting fills two sets of positions, so the hidden layer 4 and the colour of layer
    // 3 are each checked twice. Layer 5 is untouched and stays visible.
    k.Layer.SetVisible(4, 0);
    k.Layer.SetColour(3, 9);
    SetupFileContents values;
    SetupFileLoad(s, kSystem, values);
    const ParameterBlock& p = values.parameters;
    EXPECT_EQ(p.P(setup_position::kGrid1 + 1), 77);
    EXPECT_EQ(p.P(setup_position::kFurtherGrid1 + 1), 33);
    EXPECT_EQ(p.P(setup_position::kSelectedGrid), 4);
    EXPECT_EQ(p.P(setup_position::kSelectedGridCopy), 4);
    EXPECT_EQ(p.P(setup_position::kFirstLayerShown + 4), 0);
    EXPECT_EQ(p.P(setup_position::kFirstSecondSetShown + 4), 0);
    EXPECT_EQ(p.P(setup_position::kFirstLayerShown + 5), 1);
    EXPECT_EQ(p.P(setup_position::kFirstLayerColour + 3), 9);
    EXPECT_EQ(p.P(setup_position::kFirstSecondSetColour + 3), 9);
}

TEST_F(SetupFileTest, AGoodFileLoadsAsItIs) {
    test::writeFile(setupHost(), fixture());
    // With no scripted key, a good file must load without a message that waits for one.
    Shell& s = shell("AWCONFIG", "");
    SetupFileContents values;
    SetupLoad load = SetupFileLoad(s, kSystem, values);
    EXPECT_EQ(load.outcome, SetupLoadOutcome::Loaded);
    // Comparing the formatted text covers all 209 fields at once and shows that no default was
    // mixed in.
    EXPECT_EQ(formatSetupFile(values), fixture());
}

}  // namespace
}  // namespace aw
