// Whole sessions through the `aw` executable, as an operator's script drives them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/dos_drive.h"
#include "resident/database/database_file.h"
#include "setup/setup_file.h"
#include "support/aw_process.h"
#include "support/test_machine.h"

namespace aw {
namespace {

using test::runAw;

TEST(CommandLine, ExitStatus) {
    std::string out;
    EXPECT_EQ(runAw("--help", &out), 0);
    EXPECT_NE(out.find("usage: aw"), std::string::npos);
    EXPECT_EQ(runAw("--frobnicate", &out), 2);
    EXPECT_EQ(runAw("--headless", &out), 2) << "a headless run needs a script";
    EXPECT_EQ(runAw("--headless --script /nonexistent/script", &out), 2);

    test::TempDir dir;
    test::writeFile(dir.path() / "bad.aws", "jump 3\n");
    EXPECT_EQ(runAw("--headless --root " + (dir.path() / "r").string() + " --script " +
                        (dir.path() / "bad.aws").string(),
                    &out),
              2);
    EXPECT_NE(out.find("script line 1"), std::string::npos) << out;

    test::writeFile(dir.path() / "fail.aws", "expect NOT ON ANY SCREEN\n");
    EXPECT_EQ(runAw("--headless --root " + (dir.path() / "r").string() + " --script " +
                        (dir.path() / "fail.aws").string(),
                    &out),
              1);
    EXPECT_NE(out.find("NOT ON ANY SCREEN"), std::string::npos);
}

// Runs a session in a fresh root, from a fresh working folder (where its `screen` and `snapshot`
// files go, under out/). `prepare` puts the session's input files into the root first.
int runSession(const std::filesystem::path& script,
               const std::function<void(const std::filesystem::path&)>& prepare, std::string* out) {
    test::TempDir dir;
    const auto root = dir.path() / "root";
    std::filesystem::create_directories(dir.path() / "out");
    std::filesystem::create_directories(root);
    if (prepare) prepare(root);
    return runAw(
        "--headless --root " + root.string() + " --script " + std::filesystem::absolute(script).string(), out,
        dir.path());
}

// Every session under tests/scenarios/ runs to its end with all its expectations met. A folder
// NAME.root beside NAME.aws holds files the session finds on its drive (laid out as in the root).
TEST(Scenarios, EveryScriptRunsToItsEnd) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(AW_SOURCE_DIR) + "/tests/scenarios")) {
        if (entry.path().extension() != ".aws") continue;
        ++count;
        auto files = entry.path();
        files.replace_extension(".root");
        std::string out;
        int rc = runSession(
            entry.path(),
            [&](const std::filesystem::path& root) {
                if (std::filesystem::is_directory(files))
                    std::filesystem::copy(files, root, std::filesystem::copy_options::recursive);
            },
            &out);
        EXPECT_EQ(rc, 0) << entry.path().filename() << ":\n" << out;
    }
    EXPECT_GT(count, 0);
}

// The demonstration that ./run.sh shows, with the board it copies in.
TEST(Scenarios, TheDemonstrationOfTheMainRoad) {
    const std::filesystem::path demo = std::string(AW_SOURCE_DIR) + "/demo";
    std::string out;
    int rc = runSession(
        demo / "main_road.aws",
        [&](const std::filesystem::path& root) {
            std::filesystem::create_directories(root / "CADJOB");
            std::filesystem::create_directories(root / "AW");
            for (const char* f : {"DEMOC.GBR", "DEMOS.GBR"})
                std::filesystem::copy(demo / "board" / f, root / "CADJOB" / f);
            std::filesystem::copy(demo / "board" / "DEMO.APT", root / "AW" / "DEMO.APT");
        },
        &out);
    EXPECT_EQ(rc, 0) << out;
}

// Sessions one after the other on one drive, from the scripts of a folder of scenarios/.
struct OneDrive {
    explicit OneDrive(const char* folder)
        : scripts(std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios" / folder),
          root(dir.path() / "root") {
        std::filesystem::create_directories(root);
    }
    int session(const char* script, std::string* out) const {
        return runAw("--headless --root " + root.string() + " --script " + (scripts / script).string(), out,
                     dir.path());
    }
    test::TempDir dir;
    std::filesystem::path scripts, root;
};

// Three sessions on one drive (scenarios/backups/): the first leaves unsaved work, the second
// empties the database for a new board, the third is left while the main menu shows its help
// drawing. The first session's backup survives both.
TEST(Scenarios, ABackupNeverDestroysTheOneBefore) {
    OneDrive drive("backups");
    const auto& root = drive.root;
    std::filesystem::copy(std::string(AW_SOURCE_DIR) + "/tests/scenarios/build_database.root", root,
                          std::filesystem::copy_options::recursive);
    auto session = [&](const char* script, std::string* out) { return drive.session(script, out); };
    const auto exitBackup = root / "CADBCK" / "BACKUP.FLX";
    const auto kernelBackup = root / "CADBCK" / "BACKUP.FLA";

    std::string out;
    ASSERT_EQ(session("1_build_and_leave.aws", &out), 0) << out;
    EXPECT_NE(out.find("the unsaved work was backed up to C:\\CADBCK\\BACKUP.FLX"), std::string::npos) << out;
    const std::string work = test::readFile(exitBackup);
    std::istringstream in(work);
    resident::Database db;
    std::vector<resident::SavedItem> items;
    ASSERT_TRUE(resident::loadDatabaseFile(in, db, items).ok());
    std::size_t entries = 0;
    db.symbols().forEach([&](int16_t, const resident::Symbol& s) { entries += s.entries.size(); });
    EXPECT_EQ(db.components().count(), 7u) << "six pad apertures, the vias' in two components";
    EXPECT_EQ(entries, 3118u) << "the flashes and a reference entry of each component";

    ASSERT_EQ(session("2_new_database.aws", &out), 0) << out;
    EXPECT_EQ(out.find("backed up"), std::string::npos) << out;
    EXPECT_EQ(test::readFile(exitBackup), work);
    EXPECT_FALSE(std::filesystem::exists(kernelBackup)) << "an empty database is no backup";

    ASSERT_EQ(session("3_help_and_leave.aws", &out), 0) << out;
    EXPECT_EQ(out.find("backed up"), std::string::npos) << "the help drawing is no work:\n" << out;
    EXPECT_EQ(test::readFile(exitBackup), work);
    EXPECT_FALSE(std::filesystem::exists(kernelBackup));
}

// Two starts on one drive (scenarios/damaged_setup/) over a setup file cut to 100 bytes: the first
// goes through the setup program, which keeps it as GSETUP.BAD and writes the defaults as the new
// setup file.
TEST(Scenarios, ADamagedSetupFileIsKeptAndTheDefaultsTakeItsPlace) {
    OneDrive onDrive("damaged_setup");
    const auto& root = onDrive.root;
    const std::string damaged =
        test::readFile(std::string(AW_SOURCE_DIR) + "/data/GSETUP.PRM").substr(0, 100);
    test::writeFile(root / "AW" / "GSETUP.PRM", damaged);
    auto session = [&](const char* script, std::string* out) { return onDrive.session(script, out); };

    std::string out;
    ASSERT_EQ(session("1_damaged_start.aws", &out), 0) << out;
    EXPECT_EQ(test::readFile(root / "AW" / "GSETUP.BAD"), damaged);
    DosDrive drive(root);
    SetupFileRead setup = readSetupFile(drive, "C:\\AW\\");
    ASSERT_EQ(setup.state, SetupFileState::Read);
    EXPECT_EQ(setup.parse.values.parameters.P(setup_position::kZoomCode), 10);
    EXPECT_EQ(setup.parse.values.parameters.P(setup_position::kFirstTraceWidth + 15), 200);
    EXPECT_EQ(setup.parse.values.directories.backup, "\\CADBCK\\");
    EXPECT_EQ(setup.parse.values.drivers.interaction, "MOUSE");
    EXPECT_TRUE(std::filesystem::is_directory(root / "CADBCK")) << "the defaults' folders are there";

    ASSERT_EQ(session("2_next_start.aws", &out), 0) << out;
    EXPECT_EQ(test::readFile(root / "AW" / "GSETUP.BAD"), damaged);
}

}  // namespace
}  // namespace aw
