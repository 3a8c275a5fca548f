/*
 * Checks how the system folder of a DOS drive is filled from a folder of shipped files over
 * several starts. Each test ships a set of files, runs the fill, changes the drive as an operator
 * would, and fills again. Files that match the operator patterns are supplied once and then left
 * alone; the others are written again when their shipped content changes. A record kept in the
 * system folder carries this knowledge from one fill to the next, so the order of ship, fill and
 * edit is what each test is about.
 */
#include "platform/system_fill.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "support/test_machine.h"

namespace aw {
namespace {

namespace fs = std::filesystem;

// DOS patterns, not just names: "*.APT" puts both STANDARD.APT and BOARD.APT on the operator's
// side. Shipped files that match none of them belong to the suite.
constexpr std::array<std::string_view, 3> kOperatorFiles{"GSETUP.PRM", "A_PER.PRM", "*.APT"};
// Stands in for the content of an absent file, so presence and content are checked by one
// comparison. No test file may hold this very text.
constexpr const char* kMissing = "(missing)";

// Uses lstat, so a link gives its own inode and not that of its target. A path that cannot be
// examined gives 0. The tests compare the number before and after a fill to see that a file was
// not replaced by a new one.
ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

struct Expected {
    const char* name;
    const char* content;  // kMissing: no such file in C:\AW\.
};

// A data folder that plays the files one version of aw ships, and a root it fills.
class SystemFillTest : public testing::Test {
protected:
    // The data folder of a version: exactly these files.
    void ship(std::initializer_list<std::pair<const char*, const char*>> files) {
        // The folder is emptied first, so a file of the previous version cannot linger and pass as
        // part of the new one.
        fs::remove_all(data_);
        fs::create_directories(data_);
        for (const auto& [name, content] : files) test::writeFile(data_ / name, content);
    }
    std::vector<std::string> fill() { return fillSystemDirectory(drive_, data_, kOperatorFiles); }
    fs::path system(const std::string& name) const { return base_ / "root" / "AW" / name; }
    std::string onDrive(const std::string& name) const {
        // symlink_status looks at the link itself, so a dangling link is not reported as missing.
        return fs::exists(fs::symlink_status(system(name))) ? test::readFile(system(name)) : kMissing;
    }
    void expectDrive(std::initializer_list<Expected> expected, const std::string& when) const {
        for (const Expected& e : expected) EXPECT_EQ(onDrive(e.name), e.content) << e.name << " " << when;
    }

    // The order of these members matters: base_ is taken from temporary_, and data_ and drive_
    // from base_. Destruction runs the other way, so the drive is gone before the temporary
    // folder.
    test::TempDir temporary_;
    fs::path base_ = temporary_.path();
    fs::path data_ = base_ / "data";
    DosDrive drive_{base_ / "root"};
};

TEST_F(SystemFillTest, ANewRootGetsEveryShippedFileAndTheRecordStaysOffTheDrive) {
    ship({{"GSETUP.PRM", "setup\r\n"},
          {"STANDARD.APT", "table\r\n"},
          {"awmenu.men", "menu\r\n"},
          {"CMakeLists.txt", "not a DOS name"}});
    // Made after ship, which would have deleted it along with the rest of the data folder.
    fs::create_directories(data_ / "SUB");
    EXPECT_TRUE(fill().empty());
    expectDrive({{"GSETUP.PRM", "setup\r\n"}, {"STANDARD.APT", "table\r\n"}, {"AWMENU.MEN", "menu\r\n"}},
                "filled");
    // The comparison covers order as well as names. It also shows that CMakeLists.txt was passed
    // over and that awmenu.men is listed in upper case.
    EXPECT_EQ(drive_.findFiles("*.*", false),
              (std::vector<std::string>{"AWMENU.MEN", "GSETUP.PRM", "STANDARD.APT"}));
    // The record lies in the host folder all the same, though the listing through the drive above
    // does not show it.
    EXPECT_TRUE(fs::exists(system(std::string(kShippedRecordName))));
    EXPECT_FALSE(fs::exists(system("SUB")));

    // A second root, so that the failing fill cannot touch the one checked above.
    DosDrive other(base_ / "other");
    try {
        fillSystemDirectory(other, base_ / "no-data", kOperatorFiles);
        ADD_FAILURE() << "a missing data folder fills nothing";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), kPathNotFound);
    }
}

// Three starts: the first version fills a new root, the operator works on it, the same version
// starts again, then a newer version that changed some files and added others.
TEST_F(SystemFillTest, TheOperatorsFilesAreFilledOnceAndTheSuitesFollowTheShippedVersion) {
    ship({{"GSETUP.PRM", "setup 1"},
          {"A_PER.PRM", "STANDARD"},
          {"STANDARD.APT", "table 1"},
          {"AWMENU.MEN", "menu 1"},
          {"AWMENU.TXT", "text 1"},
          {"AWMENU.CMT", "comments 1"}});
    fill();
    const ino_t menu = inodeOf(system("AWMENU.MEN"));

    // The operator edits one file and removes others on each side: GSETUP.PRM, A_PER.PRM and
    // STANDARD.APT are the operator's, AWMENU.TXT and AWMENU.CMT the suite's.
    test::writeFile(system("GSETUP.PRM"), "operator's setup");
    fs::remove(system("A_PER.PRM"));
    fs::remove(system("STANDARD.APT"));
    test::writeFile(system("AWMENU.TXT"), "operator's text");
    fs::remove(system("AWMENU.CMT"));

    // The shipped content has not changed since the last fill, so even the suite's edited and
    // removed files stay as the operator left them.
    EXPECT_TRUE(fill().empty());
    expectDrive({{"GSETUP.PRM", "operator's setup"},
                 {"A_PER.PRM", kMissing},
                 {"STANDARD.APT", kMissing},
                 {"AWMENU.MEN", "menu 1"},
                 {"AWMENU.TXT", "operator's text"},
                 {"AWMENU.CMT", kMissing}},
                "at the next start of the same version");
    EXPECT_EQ(inodeOf(system("AWMENU.MEN")), menu) << "an unchanged shipped file is not written again";

    // Each file tests a different case. AWMENU.TXT changes from "text 1" to "text 2" and so
    // replaces the operator's text, while AWMENU.CMT is shipped unchanged and stays removed. The
    // changed operator files are ignored, but BOARD.APT is new and gets its one fill.
    ship({{"GSETUP.PRM", "setup 2"},
          {"A_PER.PRM", "OTHER"},
          {"STANDARD.APT", "table 2"},
          {"BOARD.APT", "board table"},
          {"AWMENU.MEN", "menu 1"},
          {"AWMENU.TXT", "text 2"},
          {"AWMENU.CMT", "comments 1"},
          {"AWBUILD.MEN", "build menu"}});
    EXPECT_TRUE(fill().empty());
    expectDrive({{"GSETUP.PRM", "operator's setup"},
                 {"A_PER.PRM", kMissing},
                 {"STANDARD.APT", kMissing},
                 {"BOARD.APT", "board table"},
                 {"AWMENU.MEN", "menu 1"},
                 {"AWMENU.TXT", "text 2"},
                 {"AWMENU.CMT", kMissing},
                 {"AWBUILD.MEN", "build menu"}},
                "at the first start of a newer version");
    EXPECT_EQ(inodeOf(system("AWMENU.MEN")), menu);

    fs::remove(system("BOARD.APT"));
    fill();
    EXPECT_EQ(onDrive("BOARD.APT"), kMissing) << "a new operator's file is filled once too";
}

// A root that an earlier aw filled without keeping the record: the operator's files it lacks are
// filled this once, the suite's are brought to the shipped content.
TEST_F(SystemFillTest, ARootFilledWithoutTheRecordKeepsTheOperatorsFiles) {
    test::writeFile(system("GSETUP.PRM"), "operator's setup");
    test::writeFile(system("AWMENU.MEN"), "old menu");
    test::writeFile(system("AWMENU.TXT"), "text");
    // Taken before the first fill, to tell a file left in place from one written again with the
    // same bytes.
    const ino_t text = inodeOf(system("AWMENU.TXT"));
    ship(
        {{"GSETUP.PRM", "setup"}, {"A_PER.PRM", "STANDARD"}, {"AWMENU.MEN", "menu"}, {"AWMENU.TXT", "text"}});
    fill();
    expectDrive({{"GSETUP.PRM", "operator's setup"},
                 {"A_PER.PRM", "STANDARD"},
                 {"AWMENU.MEN", "menu"},
                 {"AWMENU.TXT", "text"}},
                "after the first start with the record");
    EXPECT_EQ(inodeOf(system("AWMENU.TXT")), text)
        << "a file that holds the shipped content is left as it is";
    // The first fill has now made the record, so this removal is respected where the earlier
    // absence was not.
    fs::remove(system("A_PER.PRM"));
    fill();
    EXPECT_EQ(onDrive("A_PER.PRM"), kMissing);
}

// Links in C:\AW\ (out of the root, dangling, or inside it) are the host's own: the fill neither
// writes through them nor replaces them, whichever side their name is on.
TEST_F(SystemFillTest, LinksInTheSystemDirectoryAreNeverWrittenThroughOrReplaced) {
    const fs::path outside = base_ / "outside";
    test::writeFile(outside / "SETUP", "outside setup");
    test::writeFile(outside / "MENU", "outside menu");
    test::writeFile(base_ / "root" / "SHARED" / "TEXT", "shared text");
    // An empty name gives the system folder itself, which must exist before links can be made in
    // it.
    fs::create_directories(system(""));
    fs::create_symlink(outside / "SETUP", system("GSETUP.PRM"));
    fs::create_symlink(outside / "MENU", system("AWMENU.MEN"));
    fs::create_symlink(outside / "missing", system("AWMENU.CMT"));
    fs::create_symlink(base_ / "root" / "SHARED" / "TEXT", system("AWMENU.TXT"));
    // The second round ships changed content, which for an ordinary suite file would lead to a
    // rewrite.
    for (const char* version : {"1", "2"}) {
        ship({{"GSETUP.PRM", version},
              {"AWMENU.MEN", version},
              {"AWMENU.CMT", version},
              {"AWMENU.TXT", version}});
        EXPECT_TRUE(fill().empty());
        for (const char* name : {"GSETUP.PRM", "AWMENU.MEN", "AWMENU.CMT", "AWMENU.TXT"})
            EXPECT_TRUE(fs::is_symlink(system(name))) << name << " version " << version;
        EXPECT_EQ(test::readFile(outside / "SETUP"), "outside setup");
        EXPECT_EQ(test::readFile(outside / "MENU"), "outside menu");
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(outside / "missing"));
        EXPECT_EQ(test::readFile(base_ / "root" / "SHARED" / "TEXT"), "shared text");
    }
}

}  // namespace
}  // namespace aw
