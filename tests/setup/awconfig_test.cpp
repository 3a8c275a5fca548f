#include "setup/awconfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resident/menus/menu_files.h"
#include "setup/directory_check.h"
#include "setup_machine.h"

namespace aw {
namespace {

namespace fs = std::filesystem;
namespace pos = setup_position;
using test::SetupMachine;

// What the directory screen does with a typed job directory: taken as typed (with its "\"), made
// first, or refused with the beep and, where it names no folder of the drive, the message.
struct DirectoryCase {
    const char* typed;
    const char* stored;  // the job directory afterwards
    int beeps;
    const char* row23;  // what row 23 tells; "" for nothing
};

TEST(DirectorySetup, TypedDirectories) {
    const DirectoryCase cases[] = {
        {"C:\\CADLIB", "C:\\CADLIB\\", 0, ""},
        {"\\CADDEV\\", "\\CADDEV\\", 0, ""},
        {"\\NEW\\DEEPER", "\\NEW\\DEEPER\\", 0, "Made \\NEW\\DEEPER\\ Disk/Subdirectory"},
        {"X", "C:\\CADJOB\\", 1, ""},
        {"D:\\JOBS", "C:\\CADJOB\\", 1, "Unable to find D:\\JOBS\\ Disk/Subdirectory"},
        {"..\\..\\OUT", "C:\\CADJOB\\", 1, "Unable to find ..\\..\\OUT\\ Disk/Subdirectory"},
        {"\\PRN", "C:\\CADJOB\\", 1, "Unable to find \\PRN\\ Disk/Subdirectory"},
        {"\\JO*", "C:\\CADJOB\\", 1, "Unable to find \\JO*\\ Disk/Subdirectory"},
        {"\\A,B", "C:\\CADJOB\\", 1, "Unable to find \\A,B\\ Disk/Subdirectory"},
        {" \\CADLIB", "C:\\CADJOB\\", 1, "Unable to find  \\CADLIB\\ Disk/Subdirectory"},
        {"\\AW\\GSETUP.PRM", "C:\\CADJOB\\", 1, "Unable to find \\AW\\GSETUP.PRM\\ Disk/Subdirectory"},
        {"\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDD", "C:\\CADJOB\\", 1, ""},
        {"\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDD", "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDD\\", 0,
         "Made \\AAAAAAAA"},
    };
    for (const DirectoryCase& c : cases) {
        SetupMachine s;
        const std::string told = *c.row23 ? std::string("expect ") + c.row23 + "\n" : std::string();
        s.run("AWCONFIG",
              std::string("zone 12\nzone 3\ntype ") + c.typed + "\nkey ENTER\n" + told + "zone 5\n");
        EXPECT_EQ(s.file().directories.jobFiles, c.stored) << c.typed;
        EXPECT_EQ(s.beeps(), c.beeps) << c.typed;
    }
}

TEST(DirectorySetup, AFolderTakenOrMadeIsAFolderOfTheDrive) {
    SetupMachine s;
    DosDrive& drive = s.m()->drive();
    EXPECT_EQ(DirectoryProbeOrMake(drive, "\\CADJOB\\"), DirectoryCheck::Exists);
    EXPECT_EQ(DirectoryProbeOrMake(drive, "\\A\\B\\"), DirectoryCheck::Made);
    EXPECT_TRUE(fs::is_directory(s.m().test().hostFile("C:\\A\\B\\")));
    EXPECT_EQ(DirectoryProbeOrMake(drive, "\\A\\B\\"), DirectoryCheck::Exists);
    EXPECT_EQ(DirectoryProbeOrMake(drive, "E:\\"), DirectoryCheck::Refused);
}

TEST(DirectorySetup, AcceptingWithoutAChangeWritesNothing) {
    SetupMachine s;
    const std::string before = s.setupText();
    fs::last_write_time(s.m().test().hostFile("C:\\AW\\GSETUP.PRM"), fs::file_time_type{});
    s.run("AWCONFIG", "zone 12\nzone 3\nkey ENTER\nzone 5\n");
    EXPECT_EQ(fs::last_write_time(s.m().test().hostFile("C:\\AW\\GSETUP.PRM")), fs::file_time_type{});
    EXPECT_EQ(s.setupText(), before);
}

// A setup file that cannot be written is told of, and the changes go with the next accept that can
// write: here the file's name is taken by a folder while the backup screen is accepted.
TEST(SetupAccept, AFailedWriteKeepsTheChangesForTheNextAccept) {
    SetupMachine s;
    const fs::path host = s.m().test().hostFile("C:\\AW\\GSETUP.PRM");
    const std::string before = s.setupText();
    int clicks = 0;
    s.m()->speaker().setListener([&](const Tone& tone) {
        if (tone.hertz != 50) return;
        ++clicks;
        if (clicks == 3) {  // the accept zone of the backup screen
            fs::remove(host);
            fs::create_directories(host / "IN-THE-WAY");
        }
        if (clicks == 4) {  // the next pick in the main menu
            fs::remove_all(host);
            test::writeFile(host, before);
        }
    });
    s.run("AWCONFIG",
          "zone 11\nzone 1\nzone 3\nexpect Strike any key to continue\nkey ENTER\n"
          "expect DEFAULT PARAMETERS SETUP\nzone 10\nzone 3\n");
    s.m()->speaker().setListener({});
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(s.P(pos::kBackupInterval), 0) << "the backup switched off reached the file at the next accept";
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// The graphics display options, from the shipped setup file: background 0, text colour 15, layer 3
// shown in colour 9.
TEST(DisplayOptions, OnlyAColourOfThePaletteSetsAColour) {
    SetupMachine s;
    // While the background is chosen, a layer pick waits again: layer 3 stays shown.
    s.run("AWCONFIG", "zone 8\nmenu 0 4\nmenu 102 12\nmenu 100 4\nmenu 102 1\nmenu 0 1\n");
    EXPECT_EQ(s.P(pos::kBackgroundColour), 5);
    EXPECT_EQ(s.kernel().params().byte(42), 5) << "in force at once";
    EXPECT_EQ(s.P(pos::kFirstLayerShown + 3), 1);
    EXPECT_EQ(s.beeps(), 0);
}

TEST(DisplayOptions, TheBackgroundIsNeverTheTextColour) {
    SetupMachine s;
    s.run("AWCONFIG",
          "zone 8\nmenu 0 4\nmenu 102 2\nmenu 102 1\nmenu 0 3\nmenu 102 17\nmenu 102 1\nmenu 0 1\n");
    EXPECT_EQ(s.beeps(), 2) << "15 for the background, 0 for the text";
    EXPECT_EQ(s.P(pos::kBackgroundColour), 0);
    EXPECT_EQ(s.P(pos::kHelpTextColour), 15);
}

TEST(DisplayOptions, ALayerToggledTwiceIsAsItWas) {
    SetupMachine s;
    s.run("AWCONFIG", "zone 8\nmenu 0 10\nmenu 100 4\nmenu 100 4\nmenu 100 6\nmenu 0 1\n");
    EXPECT_EQ(s.P(pos::kFirstLayerShown + 3), 1);
    EXPECT_EQ(s.P(pos::kFirstLayerShown + 5), 0);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

using namespace aw::resident;

std::string dataFile(const char* name) {
    return test::readFile(std::string(AW_SOURCE_DIR) + "/data/" + name);
}

// The menus the display options pick from, with the values the program takes from their entries.
TEST(AwConfigMenuSet, TheMenusOfTheDisplayOptions) {
    FileReading<MenuFileData> menus = readMenuFile(dataFile("AWCONFIG.MEN"));
    ASSERT_TRUE(menus.ok()) << describeProblem("AWCONFIG.MEN", menus.problem);
    FileReading<TextFileData> texts = readTextFile(dataFile("AWCONFIG.TXT"));
    ASSERT_TRUE(texts.ok()) << describeProblem("AWCONFIG.TXT", texts.problem);
    EXPECT_EQ(texts.data->owner, "AWCONFIG");
    ASSERT_TRUE(readCommentFile(dataFile("AWCONFIG.CMT")).ok());
    const auto& m = menus.data->menus;
    for (int16_t e : {1, 3, 4, 7, 10, 11, 15}) EXPECT_EQ(m.at(0).entries.count(e), 1u) << e;
    for (int16_t layer = 0; layer < 16; ++layer) {
        EXPECT_EQ(m.at(100).entries.at(static_cast<int16_t>(layer + 1)).value, layer);
        EXPECT_EQ(m.at(101).entries.at(static_cast<int16_t>(17 - layer)).value, layer);
        EXPECT_EQ(m.at(102).entries.at(static_cast<int16_t>(17 - layer)).value, layer) << "colour " << layer;
    }
    EXPECT_EQ(m.at(102).entries.count(1), 1u) << "the end of a colour choice";
    EXPECT_EQ(m.at(103).entries.size(), 12u) << "layers 11..0 of the second set";
    EXPECT_EQ(m.at(103).entries.at(6).value, 11);
    for (const auto& [number, menu] : m)
        for (const auto& [e, entry] : menu.entries)
            if (entry.text) EXPECT_EQ(texts.data->texts.count(entry.text), 1u) << number << "," << e;
}

// F1 three times opens the device selection at the next poll; a pick clears the count.
TEST(AwConfigMainMenu, F1ThreeTimesForTheDevices) {
    SetupMachine s;
    s.run("AWCONFIG", "key F1\nkey F1\nkey F1\nexpect SELECT INTERACTION DEVICE\n");
    SetupMachine u;
    u.run("AWCONFIG", "key F1\nkey F1\nzone 10\nzone 3\nkey F1\nzone 0\nexpect DEFAULT PARAMETERS SETUP\n");
    EXPECT_EQ(u.m().tones(37), 3) << "each press clicks";
}

TEST(AwConfigMainMenu, TheAperturePickerCancelledChangesNothing) {
    SetupMachine s;
    const std::string name = test::readFile(s.m().test().hostFile("C:\\AW\\A_PER.PRM"));
    s.run("AWCONFIG",
          "zone 6\nexpect Select Current Aperture Table file:\nzone -1400\n"
          "expect Selected Aperture Table file: STANDARD\n");
    EXPECT_EQ(test::readFile(s.m().test().hostFile("C:\\AW\\A_PER.PRM")), name);
}

TEST(AwConfigMainMenu, TheApertureEditorGetsTheReturnAddress) {
    SetupMachine s;
    s.m().stub("AWDCODES");
    s.run("AWCONFIG", "zone 7\n");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWCONFIG", "AWDCODES"}));
    ASSERT_NE(s.kernel().items().find(kernel_item::kReturnModuleItem), nullptr);
    EXPECT_EQ(s.kernel().items().find(kernel_item::kReturnModuleItem)->name, "AWCONFIG");
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A driver is taken only when the kernel loads it, and the setup file is written after the load.
TEST(DeviceSelection, ADriverThatLoadsIsTakenAndWritten) {
    SetupMachine s;
    s.run("AWCONFIG",
          "key F1\nkey F1\nkey F1\ntype PLOTTER\nkey ENTER\ntype KEYCURS\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(s.beeps(), 1) << "the printer driver is no pointer driver";
    EXPECT_EQ(s.file().drivers.interaction, "KEYCURS");
    EXPECT_EQ(s.kernel().slot(2).text, "KEYCURS");
    EXPECT_EQ(s.m().history(), (std::vector<std::string>{"AWCONFIG", "AWCONFIG"})) << "started again";
}

TEST(DeviceSelection, ADriverTheKernelRefusesNeverReachesTheFile) {
    SetupMachine s;
    SetupFileContents values = s.file();
    values.drivers.interaction = "NOSUCH";
    writeSetupFile(s.m()->drive(), "C:\\AW\\", values);
    const std::string before = s.setupText();
    s.run("AWCONFIG",
          "key F1\nkey F1\nkey F1\nkey ENTER\ntype 2\nkey ENTER\n"
          "expect MODULE: NOSUCH.BIN MISSING ON DEFAULT DISK\nexpect Cannot continue\n");
    EXPECT_EQ(s.setupText(), before) << "the ratio typed is not written over a driver that cannot load";
}

// Values of the setup file that name no grid, zoom or box are shown as they are.
TEST(WorkingOptions, ValuesOutsideTheirTablesAreShownAsTheyAre) {
    SetupMachine s;
    SetupFileContents values = s.file();
    values.parameters.P(pos::kSelectedGrid) = 300;
    values.parameters.P(pos::kZoomCode) = 3;
    values.parameters.P(pos::kTraceWidthBox) = -1;
    writeSetupFile(s.m()->drive(), "C:\\AW\\", values);
    s.run("AWCONFIG", "zone 1\n");
    EXPECT_EQ(s.row(24), "DEFAULT SETTINGS: ZOOM scale: 3  Grid:Gr 300  INVISIBLE  T.Width Menu Box:-1");
}

}  // namespace
}  // namespace aw
