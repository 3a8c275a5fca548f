// Sessions one after another on one drive, through the `aw` executable, for what one session leaves
// to the next: a write cut short, the files of the system directory an operator deleted, the names
// of the drive that are links out of it. The scripts are under tests/scenarios/sessions/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/board_generator.h"
#include "support/aw_process.h"
#include "support/test_machine.h"

namespace aw {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(AW_SOURCE_DIR) / "tests" / "scenarios";
const fs::path kSessions = kScenarios / "sessions";
const fs::path kData = fs::path(AW_SOURCE_DIR) / "data";

// Runs one session of a script on the root; a failure says which session it was.
void session(const fs::path& root, const fs::path& script, const std::string& extra = {}) {
    std::string out;
    EXPECT_EQ(
        test::runAw("--headless --root " + root.string() + " --script " + script.string() + extra, &out), 0)
        << script.filename() << ":\n"
        << out;
}

// The hidden host files under the root (no DOS name begins with a dot) but those named.
std::vector<fs::path> hiddenFilesBut(const fs::path& root, const std::vector<fs::path>& known) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".") &&
            std::find(known.begin(), known.end(), entry.path()) == known.end())
            found.push_back(entry.path());
    return found;
}

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A conversion killed while it writes the new artwork file leaves the old one whole and its own
// temporary file behind; the next session's start removes that, and nothing that only looks like it.
TEST(DriveSessions, TheNextStartRemovesWhatAKilledWriteLeft) {
    test::TempDir dir;
    const fs::path root = dir.path() / "root";
    const fs::path job = root / "CADJOB";
    fs::create_directories(job);
    fs::create_directories(root / "AW");
    WriteBoard(BoardSpecForSize(20'000'000), job.string(), "BOARD");
    fs::rename(job / "BOARD.APT", root / "AW" / "BOARD.APT");
    const std::string old = "the artwork of an earlier conversion";
    test::writeFile(job / "BOARDC.ART", old);
    const std::vector<fs::path> lookAlikes{job / ".aw-notes.tmp", job / ".AW-0123456789AB.TMP",
                                           job / ".aw-0123456789ab.tmp.keep", job / "AW-01234.TMP"};
    for (const fs::path& file : lookAlikes) test::writeFile(file, "the operator's");
    std::vector<fs::path> known = lookAlikes;
    known.push_back(root / "AW" / ".aw-shipped");

    {
        test::BackgroundAw cut(root, kSessions / "convert_over_old_artwork.aws", dir.path() / "cut.log");
        // Cut short once the new artwork file is well on its way, as a kill or a power cut would.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool writing = false;
        while (!writing && cut.running() && std::chrono::steady_clock::now() < giveUp) {
            for (const fs::path& file : hiddenFilesBut(job, known)) {
                std::error_code error;
                writing = writing || fs::file_size(file, error) > 2'000'000;
            }
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        cut.kill();
        ASSERT_TRUE(writing) << "the conversion ended before it could be cut short:\n"
                             << test::readFile(dir.path() / "cut.log");
    }
    const std::vector<fs::path> left = hiddenFilesBut(root, known);
    ASSERT_EQ(left.size(), 1u) << "the kill leaves the temporary file";
    EXPECT_EQ(left[0].parent_path(), job);
    EXPECT_EQ(test::readFile(job / "BOARDC.ART"), old);
    const fs::path deeper = root / "LIB" / "OLD" / ".aw-0123456789ab.tmp";
    test::writeFile(deeper, "a leftover of another folder");

    session(root, kScenarios / "boot_and_exit.aws");
    EXPECT_EQ(hiddenFilesBut(root, known), std::vector<fs::path>{});
    EXPECT_TRUE(fs::is_directory(deeper.parent_path()));
    EXPECT_EQ(test::readFile(job / "BOARDC.ART"), old);
    for (const fs::path& file : lookAlikes) EXPECT_EQ(test::readFile(file), "the operator's") << file;
}

// The operator's files are filled into a new root once; the suite's own follow the version of aw.
// The first session runs an aw that did not ship the database builder yet, the second the one built.
TEST(DriveSessions, DeletedOperatorsFilesStayDeletedAndANewProgramGetsItsMenus) {
    test::TempDir dir;
    const fs::path root = dir.path() / "root";
    const fs::path older = dir.path() / "older-data";
    fs::create_directories(older);
    for (const auto& entry : fs::directory_iterator(kData))
        if (!entry.path().filename().string().starts_with("AWBUILD."))
            fs::copy_file(entry.path(), older / entry.path().filename());

    session(root, kSessions / "before_the_builder.aws", " --data " + older.string());
    EXPECT_FALSE(fs::exists(root / "AW" / "AWBUILD.MEN"));
    const ino_t menu = inodeOf(root / "AW" / "AWMENU.MEN");
    fs::remove(root / "AW" / "A_PER.PRM");
    fs::remove(root / "AW" / "AWBOOT.PRM");

    session(root, kSessions / "after_the_builder.aws");
    EXPECT_FALSE(fs::exists(root / "AW" / "A_PER.PRM"));
    EXPECT_FALSE(fs::exists(root / "AW" / "AWBOOT.PRM"));
    EXPECT_EQ(test::readFile(root / "AW" / "AWBUILD.MEN"), test::readFile(kData / "AWBUILD.MEN"));
    EXPECT_EQ(inodeOf(root / "AW" / "AWMENU.MEN"), menu) << "an unchanged shipped file is not written again";
}

// Names of the system directory that are links out of the drive, in a new root: the start-up fill
// neither writes through them nor replaces them, and every program reads them as missing files.
TEST(DriveSessions, LinksOutOfTheDriveAreNamesThatAreNotThere) {
    test::TempDir dir;
    const fs::path root = dir.path() / "root";
    const fs::path outside = dir.path() / "outside";
    test::writeFile(outside / "PRODUCT", "\"FOREIGN\",\"Product\",\"9\",\"9\"\r\n");
    test::writeFile(outside / "APERTURE", "STANDARD\r\n");
    test::writeFile(outside / "CONFIG", "NOT A SETTING\r\n");
    test::writeFile(outside / "SETUP", "1,2,3\r\n");
    fs::create_directories(root / "AW");
    fs::create_symlink("/etc/x", root / "AW" / "DRIVER.LST");
    fs::create_symlink(outside / "PRODUCT", root / "AW" / "AWBOOT.PRM");
    fs::create_symlink(outside / "APERTURE", root / "AW" / "A_PER.PRM");
    fs::create_symlink(outside / "CONFIG", root / "AW" / "AWKERNEL.CFG");
    fs::create_symlink(outside / "HELP", root / "AW" / "AWINFO1.LAY");

    std::string out;
    const std::string args = "--headless --root " + root.string() + " --script ";
    EXPECT_EQ(test::runAw(args + (kSessions / "refused_links.aws").string(), &out), 0) << out;
    EXPECT_EQ(out.find("AWKERNEL.CFG"), std::string::npos)
        << "the configuration out of the drive is not read:\n"
        << out;

    fs::create_symlink(outside / "SETUP", root / "AW" / "GSETUP.PRM.NEW");
    fs::rename(root / "AW" / "GSETUP.PRM.NEW", root / "AW" / "GSETUP.PRM");
    EXPECT_EQ(test::runAw(args + (kSessions / "refused_setup_file.aws").string(), &out), 0) << out;

    for (const char* name :
         {"DRIVER.LST", "AWBOOT.PRM", "A_PER.PRM", "AWKERNEL.CFG", "AWINFO1.LAY", "GSETUP.PRM"})
        EXPECT_TRUE(fs::is_symlink(root / "AW" / name)) << name;
    EXPECT_EQ(test::readFile(outside / "PRODUCT"), "\"FOREIGN\",\"Product\",\"9\",\"9\"\r\n");
    EXPECT_EQ(test::readFile(outside / "SETUP"), "1,2,3\r\n");
    EXPECT_FALSE(fs::exists(outside / "HELP"));
    EXPECT_FALSE(fs::exists("/etc/x"));
}

}  // namespace
}  // namespace aw
