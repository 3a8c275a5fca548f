/*
 * Exercises the drive that maps DOS paths onto a host folder, using real files in a temporary
 * directory. The fixture places the drive's root next to a second folder outside it, so that tests
 * can watch both sides. Failures are read through errorOf, which turns a RunError into its number,
 * and the host files are then inspected directly to see what really changed. The tests go from
 * path resolution and confinement through links, letter case and file operations to wildcard
 * listing, printer names and errno translation.
 */
#include "platform/dos_drive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace aw {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X characters in place and creates the folder, so it needs a writable
// string. The unique name keeps parallel test runs apart.
fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "aw-drive-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Binary mode keeps CR LF exactly as given. The unnamed stream closes at the end of the statement,
// so the content is on the host before the next step reads it.
void writeHostFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Gives the number of the RunError that the action throws, or 0 when it returns normally. An
// exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

// A drive over a fresh folder with C:\AW\ made, and a folder beside it that is outside the drive.
class DosDriveTest : public testing::Test {
protected:
    // drive_ is already constructed when this runs, so the folders below its root are made after
    // the drive itself.
    void SetUp() override {
        root_ = base_ / "root";
        outside_ = base_ / "outside";
        fs::create_directories(root_ / "AW");
        fs::create_directories(outside_);
        writeHostFile(outside_ / "SECRET.TXT", "secret\r\n");
    }
    void TearDown() override { fs::remove_all(base_); }

    // Must stay above drive_: members are initialised in declaration order, and drive_ takes its
    // path from this one.
    fs::path base_ = makeTemporaryFolder();
    fs::path root_, outside_;
    // root_ is still empty at this point and is filled in SetUp, so the path is built from base_
    // again.
    DosDrive drive_{base_ / "root"};
};

TEST_F(DosDriveTest, CurrentDirectoryStartsAtAwAndFollowsChanges) {
    EXPECT_EQ(drive_.currentDirectory(), "C:\\AW\\");
    EXPECT_EQ(drive_.hostPath("GSETUP.PRM"), root_ / "AW" / "GSETUP.PRM");
    drive_.makeDirectory("\\CADJOB");
    // Letter case and a closing backslash make no difference on the way in; the directory is
    // reported in upper case with the backslash.
    drive_.setCurrentDirectory("\\cadjob\\");
    EXPECT_EQ(drive_.currentDirectory(), "C:\\CADJOB\\");
    EXPECT_EQ(drive_.canonical("X.FLA"), "C:\\CADJOB\\X.FLA");
    // A refused change must leave the current directory as it was, or later relative names would
    // resolve somewhere else.
    EXPECT_EQ(errorOf([&] { drive_.setCurrentDirectory("\\NOPE"); }), kPathNotFound);
    EXPECT_EQ(drive_.currentDirectory(), "C:\\CADJOB\\");
}

struct ConfinementCase {
    const char* path;
    int error;
};

// Takes only the parameter interface, because TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class DosDriveConfinement : public DosDriveTest, public testing::WithParamInterface<ConfinementCase> {};

// Every refused path is refused by every way into the host, and nothing is written anywhere.
TEST_P(DosDriveConfinement, RefusesAndWritesNothing) {
    const char* path = GetParam().path;
    EXPECT_EQ(errorOf([&] { drive_.hostPath(path); }), GetParam().error) << path;
    // fileExists answers false for a refused path, where the calls around it raise an error.
    EXPECT_FALSE(drive_.fileExists(path));
    // Opening and closing in one action means the refusal counts whether the constructor or close
    // raises it.
    EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, path).close(); }), GetParam().error) << path;
    EXPECT_EQ(errorOf([&] { RandomFile(drive_, path, 8).close(); }), GetParam().error) << path;
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, path); }), GetParam().error) << path;
    EXPECT_TRUE(fs::is_empty(root_ / "AW"));
    // The one entry is the SECRET.TXT written in SetUp.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
    // This is where ..\..\X would land: up from AW to the root, then up to base_.
    EXPECT_FALSE(fs::exists(base_ / "X"));
}

// Leaving the root or naming another drive is path not found. Device names, characters that the
// drive does not take and an empty name are bad file names. A device name counts in either letter
// case, inside a folder, with an extension and even as a folder, as in con.txt, C:\AW\LPT1 and
// \AUX\X.
INSTANTIATE_TEST_SUITE_P(
    Table, DosDriveConfinement,
    testing::Values(ConfinementCase{"..\\..\\X", kPathNotFound},
                    ConfinementCase{"..\\..\\outside\\SECRET.TXT", kPathNotFound},
                    ConfinementCase{"D:\\X", kPathNotFound}, ConfinementCase{"a:X", kPathNotFound},
                    ConfinementCase{"NUL", kBadFileName}, ConfinementCase{"con.txt", kBadFileName},
                    ConfinementCase{"C:\\AW\\LPT1", kBadFileName}, ConfinementCase{"LPT1.TXT", kBadFileName},
                    ConfinementCase{"COM1", kBadFileName}, ConfinementCase{"\\AUX\\X", kBadFileName},
                    ConfinementCase{"A B.TXT", kBadFileName}, ConfinementCase{"A*.TXT", kBadFileName},
                    ConfinementCase{"A\x07.TXT", kBadFileName},
                    ConfinementCase{"\xE9T\xE9.TXT", kBadFileName}, ConfinementCase{"", kBadFileName}));

// A forward slash separates folders as a backslash does, and a leading one means the root of the
// drive. hostPath gives the upper-case host path even though neither the folder nor the file
// exists.
TEST_F(DosDriveTest, HostAbsolutePathsStayInTheRoot) {
    EXPECT_EQ(drive_.hostPath("/etc/passwd"), root_ / "ETC" / "PASSWD");
    EXPECT_FALSE(drive_.fileExists("/etc/passwd"));
}

TEST_F(DosDriveTest, SymbolicLinksOutOfTheRootAreRefused) {
    fs::create_directory_symlink(outside_, root_ / "AW" / "OUT");
    fs::create_symlink(outside_ / "SECRET.TXT", root_ / "AW" / "SECRET.TXT");
    // Writing through a dangling link would create its target, so the end of the test checks that
    // base_ / "missing" is still absent.
    fs::create_symlink(base_ / "missing", root_ / "AW" / "DANGLING.TXT");
    EXPECT_EQ(errorOf([&] { drive_.hostPath("C:\\AW\\OUT\\"); }), kPathNotFound);
    // A refused folder is a folder that is not there.
    for (const char* path : {"OUT\\SECRET.TXT", "OUT\\NEW.TXT"}) {
        EXPECT_EQ(errorOf([&] { drive_.hostPath(path); }), kPathNotFound) << path;
        EXPECT_EQ(errorOf([&] { SequentialInput(drive_, path); }), kPathNotFound) << path;
        EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, path).close(); }), kPathNotFound) << path;
        EXPECT_EQ(errorOf([&] { RandomFile(drive_, path, 8).close(); }), kPathNotFound) << path;
    }
    // A refused file is a file that is not there, so that its reader takes the way of a missing file;
    // the name is taken, so it cannot be written either.
    for (const char* path : {"SECRET.TXT", "secret.txt", "DANGLING.TXT"}) {
        EXPECT_EQ(errorOf([&] { drive_.hostPath(path); }), kFileNotFound) << path;
        EXPECT_EQ(errorOf([&] { SequentialInput(drive_, path); }), kFileNotFound) << path;
        EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, path).close(); }), kPermissionDenied) << path;
        EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, path, OutputMode::Append).close(); }),
                  kPermissionDenied)
            << path;
        EXPECT_EQ(errorOf([&] { RandomFile(drive_, path, 8).close(); }), kPermissionDenied) << path;
        EXPECT_EQ(errorOf([&] { drive_.removeFile(path); }), kFileNotFound) << path;
        EXPECT_EQ(errorOf([&] { drive_.renameFile(path, "MOVED.TXT"); }), kFileNotFound) << path;
        // is_symlink looks at the link without following it, which shows that remove and rename
        // left it alone. The drive accepts secret.txt for this entry, but the host needs the real
        // spelling.
        EXPECT_TRUE(fs::is_symlink(root_ / "AW" / (std::string(path) == "secret.txt" ? "SECRET.TXT" : path)));
    }
    EXPECT_FALSE(drive_.fileExists("SECRET.TXT"));
    EXPECT_FALSE(drive_.directoryExists("OUT"));
    EXPECT_TRUE(drive_.findFiles("*.*", false).empty());
    // Listing a refused folder raises an error, while listing a folder that simply does not exist,
    // such as \NOPE further down, gives an empty list.
    EXPECT_EQ(errorOf([&] { drive_.findFiles("OUT\\*.*", false); }), kPathNotFound);
    EXPECT_EQ(readHostFile(outside_ / "SECRET.TXT"), "secret\r\n");
    EXPECT_FALSE(fs::exists(outside_ / "NEW.TXT"));
    EXPECT_FALSE(fs::exists(base_ / "missing"));
}

// A link is judged by where it ends: JOBS works as a folder because its target CADJOB lies under
// the root.
TEST_F(DosDriveTest, SymbolicLinksInsideTheRootAreFollowed) {
    fs::create_directories(root_ / "CADJOB");
    writeHostFile(root_ / "CADJOB" / "A.FLA", "MARK75\r\n");
    fs::create_directory_symlink(root_ / "CADJOB", root_ / "AW" / "JOBS");
    EXPECT_TRUE(drive_.fileExists("JOBS\\A.FLA"));
    EXPECT_EQ(SequentialInput(drive_, "JOBS\\A.FLA").lineInput(), "MARK75");
}

TEST_F(DosDriveTest, HandMadeLowerCaseNamesAreFoundAndNewNamesAreUpperCase) {
    writeHostFile(root_ / "AW" / "gsetup.prm", "1,2\r\n");
    fs::create_directories(root_ / "cadJob");
    // An existing entry is matched without regard to case and keeps its host spelling; upper case
    // is used only for names that are new.
    EXPECT_EQ(drive_.hostPath("GSETUP.PRM"), root_ / "AW" / "gsetup.prm");
    EXPECT_TRUE(drive_.fileExists("C:\\AW\\GSETUP.PRM"));
    EXPECT_TRUE(drive_.directoryExists("\\CADJOB\\"));
    EXPECT_EQ(SequentialInput(drive_, "GSetup.Prm").inputInteger(), 1);

    SequentialOutput out(drive_, "\\cadjob\\new.txt");
    out.printLine("X");
    out.close();
    EXPECT_TRUE(fs::exists(root_ / "cadJob" / "NEW.TXT"));
    // Replacing a hand-made file keeps its host name, so no second spelling appears.
    SequentialOutput(drive_, "GSETUP.PRM").close();
    EXPECT_EQ(readHostFile(root_ / "AW" / "gsetup.prm"), "");
    // This holds only on a host file system that tells upper and lower case apart.
    EXPECT_FALSE(fs::exists(root_ / "AW" / "GSETUP.PRM"));
}

// A program could not open such a file by its listed name, since the drive cuts a request to eight
// characters and a three-character extension. The listing therefore leaves it out.
TEST_F(DosDriveTest, HostNamesThatAreNoDosNamesAreInvisible) {
    writeHostFile(root_ / "AW" / "LongFileName.text", "x");
    EXPECT_FALSE(drive_.fileExists("LONGFILENAME.TEXT"));  // that is LONGFILE.TEX
    EXPECT_TRUE(drive_.findFiles("*.*", false).empty());
}

TEST_F(DosDriveTest, MakeDirectory) {
    drive_.makeDirectory("C:\\CADJOB\\");
    EXPECT_TRUE(fs::is_directory(root_ / "CADJOB"));
    EXPECT_TRUE(drive_.directoryExists("\\CADJOB"));
    // An existing directory and an existing file of that name give the same access error; a parent
    // that is not there gives path not found.
    EXPECT_EQ(errorOf([&] { drive_.makeDirectory("\\cadjob"); }), kPathFileAccessError);
    EXPECT_EQ(errorOf([&] { drive_.makeDirectory("\\NOPE\\SUB"); }), kPathNotFound);
    writeHostFile(root_ / "AW" / "FILE", "");
    EXPECT_EQ(errorOf([&] { drive_.makeDirectory("FILE"); }), kPathFileAccessError);
}

TEST_F(DosDriveTest, RemoveFile) {
    writeHostFile(root_ / "AW" / "old.bak", "x");
    drive_.removeFile("OLD.BAK");
    EXPECT_FALSE(fs::exists(root_ / "AW" / "old.bak"));
    // The folder exists and the file is gone, so this is file not found. On the next line the
    // folder itself is absent, which gives the path error.
    EXPECT_EQ(errorOf([&] { drive_.removeFile("OLD.BAK"); }), kFileNotFound);
    EXPECT_EQ(errorOf([&] { drive_.removeFile("\\NOPE\\OLD.BAK"); }), kPathNotFound);
    fs::create_directories(root_ / "AW" / "SUB");
    // removeFile treats a directory as no file at all, so it reports file not found and leaves the
    // directory standing.
    EXPECT_EQ(errorOf([&] { drive_.removeFile("SUB"); }), kFileNotFound);
    EXPECT_TRUE(fs::is_directory(root_ / "AW" / "SUB"));
}

TEST_F(DosDriveTest, RenameFile) {
    fs::create_directories(root_ / "CADJOB");
    writeHostFile(root_ / "AW" / "A.TXT", "a");
    writeHostFile(root_ / "AW" / "B.TXT", "b");

    EXPECT_EQ(errorOf([&] { drive_.renameFile("NONE.TXT", "C.TXT"); }), kFileNotFound);
    // b.txt matches B.TXT in spite of its case. A plain POSIX rename would silently replace the
    // target, so the drive has to look for it first.
    EXPECT_EQ(errorOf([&] { drive_.renameFile("A.TXT", "b.txt"); }), kFileAlreadyExists);
    EXPECT_EQ(errorOf([&] { drive_.renameFile("A.TXT", "\\NOPE\\A.TXT"); }), kPathNotFound);
    EXPECT_EQ(readHostFile(root_ / "AW" / "B.TXT"), "b");

    // The target may lie in another folder, which makes the rename a move.
    drive_.renameFile("a.txt", "\\CADJOB\\C.TXT");
    EXPECT_FALSE(fs::exists(root_ / "AW" / "A.TXT"));
    EXPECT_EQ(readHostFile(root_ / "CADJOB" / "C.TXT"), "a");
}

// The programs tell an existing directory by renaming a probe file onto itself: "file not found"
// means the folder is there.
TEST_F(DosDriveTest, RenameOntoItselfProbesADirectory) {
    fs::create_directories(root_ / "CADJOB");
    writeHostFile(root_ / "AW" / "B.TXT", "b");
    // Source and target are one file in two spellings, which must not be taken for a target that
    // already exists.
    EXPECT_EQ(errorOf([&] { drive_.renameFile("B.TXT", "C:\\AW\\b.txt"); }), 0);
    EXPECT_EQ(readHostFile(root_ / "AW" / "B.TXT"), "b");
    EXPECT_EQ(errorOf([&] { drive_.renameFile("\\CADJOB\\$$$.$$$", "\\CADJOB\\$$$.$$$"); }), kFileNotFound);
    // CADBCK was not made, and only this different number tells the program so.
    EXPECT_EQ(errorOf([&] { drive_.renameFile("\\CADBCK\\$$$.$$$", "\\CADBCK\\$$$.$$$"); }), kPathNotFound);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "CADJOB"), fs::directory_iterator()), 0);
}

// Names match in either case and are listed in upper case. The long name, the one starting with a
// point and the directory SUB.ART must stay out of every list.
TEST_F(DosDriveTest, FindFilesMatchesSortsAndListsFilesOnly) {
    for (const char* name : {"B.ART", "a.art", "A-B.ART", "C.APT", "README", "LongFileName.art", ".aw-1.tmp"})
        writeHostFile(root_ / "AW" / name, "");
    fs::create_directories(root_ / "AW" / "SUB.ART");

    using Names = std::vector<std::string>;
    EXPECT_EQ(drive_.findFiles("*.ART", false), (Names{"A-B.ART", "A.ART", "B.ART"}));
    // With true the extension is dropped and the short names decide the order: A precedes A-B
    // here, while A-B.ART precedes A.ART above because a hyphen sorts before a point.
    EXPECT_EQ(drive_.findFiles("*.art", true), (Names{"A", "A-B", "B"}));
    EXPECT_EQ(drive_.findFiles("C:\\AW\\*.*", false),
              (Names{"A-B.ART", "A.ART", "B.ART", "C.APT", "README"}));
    EXPECT_EQ(drive_.findFiles("*.???", true), (Names{"A", "A-B", "B", "C", "README"}));
    EXPECT_EQ(drive_.findFiles("?.A*", false), (Names{"A.ART", "B.ART", "C.APT"}));
    EXPECT_EQ(drive_.findFiles("*", false), (Names{"README"}));
    EXPECT_TRUE(drive_.findFiles("\\NOPE\\*.*", false).empty());
    EXPECT_EQ(errorOf([&] { drive_.findFiles("D:\\*.*", false); }), kPathNotFound);
}

// Only the bare device name, with or without a colon, means the printer. An extension or a folder
// in front turns it into a path, and LPT1.TXT is then refused as a bad file name.
TEST(DosDrivePrinter, PrinterNames) {
    for (const char* name : {"LPT1", "lpt1:", "PRN", "prn:"}) EXPECT_TRUE(DosDrive::isPrinter(name)) << name;
    for (const char* name : {"LPT1.TXT", "C:\\LPT1", "\\X\\PRN", "LPT2", "CON"})
        EXPECT_FALSE(DosDrive::isPrinter(name)) << name;
}

TEST(DosErrorOf, HostFailuresKeepTheirDosNumbers) {
    EXPECT_EQ(dosErrorOf(ENOENT), kFileNotFound);
    // The host reports ENOENT for an absent file and an absent folder alike, so the caller passes
    // the number to use when it was looking for a folder.
    EXPECT_EQ(dosErrorOf(ENOENT, kPathNotFound), kPathNotFound);
    EXPECT_EQ(dosErrorOf(ENOTDIR), kPathNotFound);
    EXPECT_EQ(dosErrorOf(ENOSPC), kDiskFull);
    EXPECT_EQ(dosErrorOf(EDQUOT), kDiskFull);
    EXPECT_EQ(dosErrorOf(EACCES), kPermissionDenied);
    EXPECT_EQ(dosErrorOf(EROFS), kPermissionDenied);
    EXPECT_EQ(dosErrorOf(EIO), kDeviceIoError);
}

}  // namespace
}  // namespace aw
