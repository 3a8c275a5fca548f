/*
 * Tests sequential and random files on the DOS drive by comparing what a program reads and writes
 * with the exact bytes on the host. The fixture gives each test its own root with an AW folder,
 * where relative names land. One rule runs through the writing tests: new content appears under
 * the real name only at close, so an object destroyed earlier must leave the old file whole and no
 * temporary file behind. Further groups cover the printer spool, the sweep of temporary files left
 * by killed processes, and fixed-length records.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/run_error.h"

namespace aw {
namespace {

namespace fs = std::filesystem;

// Returns a folder that exists and is empty, or throws when the host cannot make one. mkdtemp
// writes the final name over the X characters of pattern.
fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "aw-files-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A normal return counts as 0, so one comparison covers both success and a numbered failure.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

// Thrown to leave a scope while files are still open, so that their destructors run and close does
// not. It is a type of its own so that EXPECT_THROW cannot mistake a real file error for it.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

class DosFilesTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(root_ / "AW"); }
    void TearDown() override { fs::remove_all(root_); }

    // Goes straight to the host, past the drive's rules for case and name length, so a test sees
    // what is really stored.
    fs::path host(const std::string& name) const { return root_ / "AW" / name; }
    void writeHost(const std::string& name, const std::string& content) const {
        std::ofstream(host(name), std::ios::binary) << content;
    }
    std::string readHost(const std::string& name) const {
        std::ifstream in(host(name), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // What C:\AW\ holds on the host, temporary files included.
    std::vector<std::string> hostEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "AW"))
            names.push_back(entry.path().filename());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each call rewrites the same IN.TXT, so finish with one reader before asking for the next.
    SequentialInput input(const std::string& content) {
        writeHost("IN.TXT", content);
        return SequentialInput(drive_, "IN.TXT");
    }

    // Must stay above drive_, whose initialiser uses it.
    fs::path root_ = makeTemporaryFolder();
    DosDrive drive_{root_};
};

// ----------------------------------------------------------------------------------------------
// Sequential input

TEST_F(DosFilesTest, LineInputEndsAtCrLfLfOrCr) {
    // CR LF counts as one line end, so exactly one empty line stands between four and last. A
    // final line without a line end is still returned.
    SequentialInput in = input("one\r\ntwo\nthree\rfour\r\n\r\nlast");
    for (const char* line : {"one", "two", "three", "four", "", "last"}) {
        ASSERT_FALSE(in.eof());
        EXPECT_EQ(in.lineInput(), line);
    }
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(errorOf([&] { in.lineInput(); }), kInputPastEnd);
}

struct FieldCase {
    const char* content;
    std::vector<std::string> fields;
};

class InputField : public DosFilesTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(InputField, ReadsTheFieldsThenInputPastEnd) {
    SequentialInput in = input(GetParam().content);
    for (const std::string& field : GetParam().fields)
        EXPECT_EQ(in.inputField(), field) << GetParam().content;
    // A field takes the comma or line end after it along, so the end of the file shows as soon as
    // the last field has been read.
    EXPECT_TRUE(in.eof()) << GetParam().content;
    EXPECT_EQ(errorOf([&] { in.inputField(); }), kInputPastEnd);
}

// A bare field runs to the next comma or line end. Blanks before it are dropped but those after it
// stay, so trail keeps its two. Two commas in a row give an empty field, and text between a
// closing quote and the next comma is thrown away.
INSTANTIATE_TEST_SUITE_P(
    Table, InputField,
    testing::Values(FieldCase{"abc,def\r\nghi\r\n", {"abc", "def", "ghi"}}, FieldCase{"x\ny", {"x", "y"}},
                    FieldCase{"   lead,trail  \r\n", {"lead", "trail  "}}, FieldCase{"a,,b", {"a", "", "b"}},
                    // blank lines and line ends before a field are passed over
                    FieldCase{"a,\r\n\r\n  b", {"a", "b"}},
                    // a quoted field keeps its commas and blanks; the comma after it is skipped
                    FieldCase{"  \"a, b\" , c\r\n", {"a, b", "c"}},
                    FieldCase{"\"quoted\"junk,next", {"quoted", "next"}},
                    FieldCase{"\"\",\"x\"\r\n", {"", "x"}},
                    // an unclosed quote ends with its line
                    FieldCase{"\"open quote\r\nnext", {"open quote", "next"}},
                    // the setup file's strings are bare and may not start with a blank
                    FieldCase{"\\CADLIB\\,\\CADDEV\\,EPSON\r\n", {"\\CADLIB\\", "\\CADDEV\\", "EPSON"}}));

TEST_F(DosFilesTest, NumbersEndAtBlankCommaOrLineEnd) {
    // Blanks before a comma belong to the end of the number, so " 5 ," is one item and not a 5
    // followed by an empty one. In "12x 3," the blank ends the first item: 12x reads as 12, and
    // the 3 is left for the next call.
    SequentialInput in = input(" 5 , 6 ,-7 \r\n1.5E2,abc,12x 3,\r\n  .25\n");
    EXPECT_EQ(in.inputInteger(), 5);
    EXPECT_EQ(in.inputInteger(), 6);
    EXPECT_EQ(in.inputInteger(), -7);
    EXPECT_FLOAT_EQ(in.inputSingle(), 150.0f);
    EXPECT_FLOAT_EQ(in.inputSingle(), 0.0f);   // not a number reads as 0
    EXPECT_EQ(in.inputInteger(), 12);          // the digits that start the field count
    EXPECT_EQ(in.inputInteger(), 3);           // a blank separates numbers too
    EXPECT_FLOAT_EQ(in.inputSingle(), 0.25f);  // the line end after "3," is passed over
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(errorOf([&] { in.inputSingle(); }), kInputPastEnd);
    EXPECT_EQ(errorOf([&] { in.inputInteger(); }), kInputPastEnd);
}

// As in the original language, blank lines left at the end are not the end of the file, but there is
// no item in them.
TEST_F(DosFilesTest, TrailingBlankLinesHoldNoItem) {
    SequentialInput in = input("x, 1\r\n \r\n\r\n");
    EXPECT_EQ(in.inputField(), "x");
    EXPECT_EQ(in.inputInteger(), 1);
    // The line with a single blank and the empty line after it are still unread here.
    EXPECT_FALSE(in.eof());
    // The failed read passes over the blank lines in search of an item, which is why eof is true
    // afterwards.
    EXPECT_EQ(errorOf([&] { in.inputInteger(); }), kInputPastEnd);
    EXPECT_TRUE(in.eof());
}

TEST_F(DosFilesTest, NumbersOutOfRangeOverflow) {
    // A value that overflows is still consumed: after 32768 and -32769 have failed, the next read
    // gets 2.5 and rounds it to 3. 1E39 is past the largest single, about 3.4E38.
    SequentialInput in = input("32767,-32768,32768,-32769,2.5,1E39,-1E39\r\n");
    EXPECT_EQ(in.inputInteger(), 32767);
    EXPECT_EQ(in.inputInteger(), -32768);
    EXPECT_EQ(errorOf([&] { in.inputInteger(); }), kOverflow);
    EXPECT_EQ(errorOf([&] { in.inputInteger(); }), kOverflow);
    EXPECT_EQ(in.inputInteger(), 3);
    EXPECT_EQ(errorOf([&] { in.inputSingle(); }), kOverflow);
    EXPECT_EQ(errorOf([&] { in.inputSingle(); }), kOverflow);
}

// The setup file: integers in PRINT # style with a comma after each, then bare strings.
TEST_F(DosFilesTest, PrintedNumbersAndFieldsReadBack) {
    {
        SequentialOutput out(drive_, "GSETUP.PRM");
        for (int v : {0, 12, -3, 32767, -32768}) {
            // printInteger adds a blank behind the number as well as the sign place in front, so
            // 12 is stored as " 12 " before its comma and the reader must skip both blanks.
            out.printInteger(v);
            out.print(",");
        }
        out.printNumber(-2.5f);
        out.print(",\\CADLIB\\,EPSON");
        out.printLine();
        // The file does not exist under its name until this call, so the reader below depends on
        // it.
        out.close();
    }
    EXPECT_EQ(readHost("GSETUP.PRM"), " 0 , 12 ,-3 , 32767 ,-32768 ,-2.5 ,\\CADLIB\\,EPSON\r\n");
    SequentialInput in(drive_, "GSETUP.PRM");
    for (int v : {0, 12, -3, 32767, -32768}) EXPECT_EQ(in.inputInteger(), v);
    EXPECT_FLOAT_EQ(in.inputSingle(), -2.5f);
    EXPECT_EQ(in.inputField(), "\\CADLIB\\");
    EXPECT_EQ(in.inputField(), "EPSON");
    EXPECT_TRUE(in.eof());
}

TEST_F(DosFilesTest, ALineLongerThanTheLimitIsADeviceError) {
    // The limit counts the characters before the line end: exactly kMaxLine of them pass with
    // their CR LF, and one more fails.
    std::string longest(SequentialInput::kMaxLine, 'x');
    SequentialInput in = input(longest + "\r\n" + longest + "x\r\n" + longest + "x,1\r\n");
    EXPECT_EQ(in.lineInput(), longest);
    EXPECT_EQ(errorOf([&] { in.lineInput(); }), kDeviceIoError);
    // Fields and numbers obey the same limit. The last case has no comma or line end at all, so
    // the reader must stop by counting.
    SequentialInput fields = input(longest + "x,1\r\n");
    EXPECT_EQ(errorOf([&] { fields.inputField(); }), kDeviceIoError);
    SequentialInput numbers = input(std::string(SequentialInput::kMaxLine + 1, '1'));
    EXPECT_EQ(errorOf([&] { numbers.inputSingle(); }), kDeviceIoError);
}

TEST_F(DosFilesTest, OpeningForInputThatCannotBe) {
    fs::create_directories(host("SUB"));
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, "NONE.TXT"); }), kFileNotFound);
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, "\\NOPE\\A$$$"); }), kPathNotFound);
    // A directory is an access error because the name is there but is no file. The printer cannot
    // be read, and a path that ends in a backslash names no file, so those two are bad file names.
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, "SUB"); }), kPathFileAccessError);
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, "LPT1:"); }), kBadFileName);
    EXPECT_EQ(errorOf([&] { SequentialInput(drive_, "C:\\AW\\"); }), kBadFileName);
}

// ----------------------------------------------------------------------------------------------
// Sequential output

TEST_F(DosFilesTest, PrintAndWriteStyles) {
    SequentialOutput out(drive_, "OUT.TXT");
    out.printNumber(5);
    out.printNumber(-2.5f);
    out.printInteger(7);
    out.printLine("X");
    out.writeFields({std::string_view("A,B"), 1.5f, -3, 0, 0.25f, std::string_view("")});
    out.close();
    // The two blanks before 7 are the one that follows -2.5 and the sign place of 7. writeFields
    // adds no padding: it quotes strings, even an empty one, and puts bare commas between the
    // items.
    EXPECT_EQ(readHost("OUT.TXT"), " 5 -2.5  7 X\r\n\"A,B\",1.5,-3,0,.25,\"\"\r\n");
}

TEST_F(DosFilesTest, OutputReachesTheDriveOnlyAtClose) {
    writeHost("OLD.TXT", "OLD\r\n");
    SequentialOutput fresh(drive_, "NEW.TXT");
    SequentialOutput replacing(drive_, "OLD.TXT");
    fresh.printLine("NEW");
    replacing.printLine("REPLACED");
    // Both writers hold data by now, yet the drive shows nothing of it. The listing below must
    // also hide the temporary files that lie in the same folder.
    EXPECT_FALSE(drive_.fileExists("NEW.TXT"));
    EXPECT_EQ(readHost("OLD.TXT"), "OLD\r\n");
    EXPECT_TRUE(drive_.findFiles("*.*", false) == std::vector<std::string>{"OLD.TXT"});
    fresh.close();
    replacing.close();
    EXPECT_EQ(readHost("NEW.TXT"), "NEW\r\n");
    EXPECT_EQ(readHost("OLD.TXT"), "REPLACED\r\n");
    // No temporary names may remain once both files are closed.
    EXPECT_EQ(hostEntries(), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));
}

TEST_F(DosFilesTest, AWriteInterruptedBeforeCloseLeavesTheOldFileWhole) {
    std::string old = "OLD CONTENT\r\n";
    writeHost("JOB.TXT", old);
    // Append is tried as well, since adding to the old file in place would leave half a record of
    // the job after an interruption.
    for (OutputMode mode : {OutputMode::Output, OutputMode::Append}) {
        // The exception destroys the writer without a close, so the destructor has to discard the
        // temporary file.
        EXPECT_THROW(
            {
                SequentialOutput out(drive_, "JOB.TXT", mode);
                out.printLine("half");
                out.print(std::string(300 * 1024, 'x'));  // more than is kept in memory
                throw Interrupted();
            },
            Interrupted);
        EXPECT_EQ(readHost("JOB.TXT"), old);
        EXPECT_EQ(hostEntries(), std::vector<std::string>{"JOB.TXT"});
    }
}

TEST_F(DosFilesTest, AppendKeepsTheOldContent) {
    writeHost("LOG.TXT", "A\r\n");
    SequentialOutput out(drive_, "LOG.TXT", OutputMode::Append);
    out.printLine("B");
    out.close();
    EXPECT_EQ(readHost("LOG.TXT"), "A\r\nB\r\n");
    // Appending to a file that does not exist starts from empty content and creates it.
    SequentialOutput created(drive_, "NEW.LOG", OutputMode::Append);
    created.printLine("C");
    created.close();
    EXPECT_EQ(readHost("NEW.LOG"), "C\r\n");
}

TEST_F(DosFilesTest, OpeningForOutputThatCannotBe) {
    fs::create_directories(host("SUB"));
    // There is no close in these actions: the constructor itself must refuse, before the program
    // has printed anything.
    EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, "\\NOPE\\X.TXT"); }), kPathNotFound);
    EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, "SUB"); }), kPathFileAccessError);
    // The superuser may write whatever the permission bits say, so the refusal cannot be provoked.
    // The skip stands after the checks that hold for every user.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    // SUB can still be read and entered but takes no new entry, so opening X.TXT for output fails
    // at once.
    fs::permissions(host("SUB"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, "SUB\\X.TXT"); }), kPermissionDenied);
    // Gives the folder its write permission back before TearDown removes the tree.
    fs::permissions(host("SUB"), fs::perms::owner_all);
}

TEST_F(DosFilesTest, PrinterJobsJoinTheSpoolWhole) {
    // LPT1:, prn and LPT1 are three spellings of one printer, and each job is added to the same
    // spool when it closes.
    SequentialOutput test(drive_, "LPT1:");
    test.print("   ");
    test.close();
    SequentialOutput listing(drive_, "prn");
    listing.printLine("LIST");
    EXPECT_FALSE(fs::exists(root_ / "AW" / "LPT1.SPL"));
    listing.close();
    EXPECT_THROW(
        {
            SequentialOutput broken(drive_, "LPT1");
            broken.printLine("never printed");
            throw Interrupted();
        },
        Interrupted);
    std::ifstream spool(drive_.printerSpool(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(spool)), std::istreambuf_iterator<char>());
    // Nothing is put between jobs, so the three blanks of the first run straight into LIST. The
    // interrupted job leaves no trace.
    EXPECT_EQ(content, "   LIST\r\n");
    // The spool lies in the root whatever the current directory is. Its name is a device name, so
    // fileExists denies it although the host file is there.
    EXPECT_EQ(drive_.printerSpool(), root_ / "LPT1.SPL");
    EXPECT_FALSE(drive_.fileExists("C:\\LPT1.SPL"));
}

// A printer spool that is a link is followed only inside the root; a link out of it takes no job,
// and the program hears so when it opens the printer, before it prints anything.
TEST_F(DosFilesTest, APrinterSpoolLinkedOutOfTheRootTakesNoJob) {
    const fs::path outside = makeTemporaryFolder();
    std::ofstream(outside / "CAPTURED", std::ios::binary) << "before";
    // One target exists and the other does not, because writing through a link to an absent file
    // would create that file.
    for (const fs::path& target : {outside / "CAPTURED", outside / "NEW"}) {
        fs::create_symlink(target, root_ / "LPT1.SPL");
        EXPECT_EQ(errorOf([&] { SequentialOutput(drive_, "LPT1"); }), kDeviceIoError) << target;
        fs::remove(root_ / "LPT1.SPL");
    }
    // CAPTURED is the only entry allowed here; a created NEW would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    std::ifstream captured(outside / "CAPTURED", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(captured), {}), "before");
    fs::remove_all(outside);

    fs::create_directories(root_ / "SPOOL");
    std::ofstream(root_ / "SPOOL" / "JOBS", std::ios::binary) << "EARLIER\r\n";
    // Putting a new file in place of LPT1.SPL would turn the link into a plain file. The job has
    // to be added to JOBS, behind the link, and the link has to survive.
    fs::create_symlink(root_ / "SPOOL" / "JOBS", root_ / "LPT1.SPL");
    SequentialOutput job(drive_, "PRN");
    job.printLine("INSIDE");
    job.close();
    std::ifstream jobs(root_ / "SPOOL" / "JOBS", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(jobs), {}), "EARLIER\r\nINSIDE\r\n");
    EXPECT_TRUE(fs::is_symlink(root_ / "LPT1.SPL"));
}

// ----------------------------------------------------------------------------------------------
// Leftovers of writes cut short

TEST(ReplacingTemporaryName, OnlyThePatternOfTheDrivesOwnTemporaryFiles) {
    // A matching name is .aw-, exactly twelve lower-case hexadecimal digits and .tmp, with nothing
    // before or after.
    for (const char* name : {".aw-0123456789ab.tmp", ".aw-ffffffffffff.tmp", ".aw-000000000000.tmp"})
        EXPECT_TRUE(isReplacingTemporaryName(name)) << name;
    // Each of these misses the pattern by a little: capitals, eleven or thirteen digits, the
    // letter g, a lost point or an extra ending. A looser match would let the sweep delete files
    // that the drive did not make.
    for (const char* name :
         {".aw-0123456789AB.tmp", ".AW-0123456789AB.TMP", ".aw-0123456789a.tmp", ".aw-0123456789abc.tmp",
          ".aw-0123456789ag.tmp", ".aw-notes.tmp", "aw-0123456789ab.tmp", ".aw-0123456789ab.tmp~",
          ".aw-0123456789ab.tm", ".aw-shipped", "X.TMP", "AW-01234.TMP", ""})
        EXPECT_FALSE(isReplacingTemporaryName(name)) << name;
}

TEST_F(DosFilesTest, AWriteNamesItsTemporaryFileInTheSweptPattern) {
    // Ties the writers to the sweep: if their naming changed without the pattern, leftovers would
    // no longer be recognised.
    SequentialOutput out(drive_, "NEW.TXT");
    RandomFile random(drive_, "NEW.DAT", 4);
    std::vector<std::string> entries = hostEntries();
    // Neither real name exists before close, so the two entries are the temporary files. The
    // random file has made its own at opening, without a put.
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string& name : entries) EXPECT_TRUE(isReplacingTemporaryName(name)) << name;
}

// Where a killed process leaves its temporary files, anywhere in the root: they go, and nothing
// else does, however much it looks like them.
TEST_F(DosFilesTest, TheLeftoversOfKilledWritesAreSweptAndNothingElse) {
    const fs::path outside = makeTemporaryFolder();
    // Makes the parent folders first, because an ofstream does not create them and would fail
    // without a sound.
    auto plant = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "half written";
    };
    const std::vector<fs::path> leftovers{root_ / "AW" / ".aw-0123456789ab.tmp",
                                          root_ / ".aw-aaaaaaaaaaaa.tmp",
                                          root_ / "CADJOB" / "DEEP" / "ER" / ".aw-bbbbbbbbbbbb.tmp"};
    // Some of these only resemble the pattern. The name with twelve c's fits it but is a folder,
    // whose content must survive, and the one with twelve d's fits too but lies outside the root.
    const std::vector<fs::path> kept{root_ / "CADJOB" / ".aw-notes.tmp",
                                     root_ / "CADJOB" / ".AW-0123456789AB.TMP",
                                     root_ / "CADJOB" / ".aw-0123456789ab.tmp.keep",
                                     root_ / "CADJOB" / "AW-01234.TMP",
                                     root_ / "CADJOB" / ".aw-cccccccccccc.tmp" / "INSIDE.TXT",
                                     outside / ".aw-dddddddddddd.tmp"};
    for (const fs::path& file : leftovers) plant(file);
    for (const fs::path& file : kept) plant(file);
    // A link with a fitting name must stay, and the linked folder OUT must not lead the sweep to
    // the matching file outside.
    fs::create_symlink(outside / ".aw-dddddddddddd.tmp", root_ / "CADJOB" / ".aw-eeeeeeeeeeee.tmp");
    fs::create_directory_symlink(outside, root_ / "CADJOB" / "OUT");

    removeLeftoverTemporaries(root_);
    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_symlink(root_ / "CADJOB" / ".aw-eeeeeeeeeeee.tmp"));
    // Only files are swept; a folder that becomes empty is kept.
    EXPECT_TRUE(fs::is_directory(root_ / "CADJOB" / "DEEP" / "ER"));
    fs::remove_all(outside);
}

// The temporary files of writes still going on (another session's, or this one's) are not leftovers.
TEST_F(DosFilesTest, ASweepLeavesTheWritesInProgressAlone) {
    writeHost("OLD.TXT", "old");
    SequentialOutput out(drive_, "OLD.TXT");
    out.print("new");
    RandomFile random(drive_, "R.DAT", 4);
    random.put(1, std::vector<uint8_t>(4, 7));
    // Both open temporary files fit the pattern, so the name alone cannot decide; the sweep must
    // also recognise that they are in use.
    removeLeftoverTemporaries(root_);
    // The three are OLD.TXT and the two temporary files; R.DAT itself appears only at close.
    EXPECT_EQ(hostEntries().size(), 3u);
    out.close();
    random.close();
    EXPECT_EQ(readHost("OLD.TXT"), "new");
    EXPECT_EQ(readHost("R.DAT"), std::string(4, '\x07'));
    EXPECT_EQ(hostEntries(), (std::vector<std::string>{"OLD.TXT", "R.DAT"}));
}

// ----------------------------------------------------------------------------------------------
// Random files

std::vector<uint8_t> record(uint8_t fill, size_t length = 4) {
    return std::vector<uint8_t>(length, fill);
}

TEST_F(DosFilesTest, RandomRecordsNumberFromOneAndReadZerosPastTheEnd) {
    RandomFile file(drive_, "ART.ART", 4);
    EXPECT_EQ(file.recordCount(), 0);
    file.put(1, record(1));
    // Record n starts at byte (n - 1) * 4, so record 3 fills bytes 8 to 11 and the skipped record
    // 2, bytes 4 to 7, becomes zeros.
    file.put(3, record(3));
    EXPECT_EQ(file.recordCount(), 3);
    // Filled with 0xFF so that a get which leaves the buffer untouched cannot pass for one that
    // read zeros.
    std::vector<uint8_t> data(4, 0xFF);
    file.get(2, data);
    EXPECT_EQ(data, record(0));
    file.get(3, data);
    EXPECT_EQ(data, record(3));
    // Reading past the end is no error and does not lengthen the file, as the twelve bytes on the
    // host show afterwards.
    file.get(99, data);
    EXPECT_EQ(data, record(0));
    EXPECT_EQ(errorOf([&] { file.put(0, record(1)); }), kBadRecordNumber);
    EXPECT_EQ(errorOf([&] { file.get(-1, data); }), kBadRecordNumber);
    // A buffer of three bytes for a record of four is a mistake in the calling code, so it raises
    // invalid_argument instead of a numbered DOS error.
    EXPECT_THROW(file.put(1, record(1, 3)), std::invalid_argument);
    file.close();

    // The explicit length of 12 is needed because the text contains zero bytes; without it the
    // string would end at the first one.
    EXPECT_EQ(readHost("ART.ART"), std::string("\1\1\1\1\0\0\0\0\3\3\3\3", 12));
    RandomFile again(drive_, "ART.ART", 4);
    EXPECT_EQ(again.recordCount(), 3);
    again.get(1, data);
    EXPECT_EQ(data, record(1));
}

TEST_F(DosFilesTest, APartialLastRecordCountsAndIsFilledWithZeros) {
    writeHost("ODD.DAT", "ABCDE");
    RandomFile file(drive_, "ODD.DAT", 4);
    // Five bytes in records of four count as two records, since the count rounds up. Record 2 has
    // only the E, and get fills in the other three bytes.
    EXPECT_EQ(file.recordCount(), 2);
    std::vector<uint8_t> data(4);
    file.get(2, data);
    EXPECT_EQ(data, (std::vector<uint8_t>{'E', 0, 0, 0}));
}

TEST_F(DosFilesTest, RandomWritesInterruptedBeforeCloseChangeNothing) {
    std::string old("AAAABBBBCCCC", 12);
    writeHost("ART.ART", old);
    // One put changes a record in the middle and the other would lengthen the file from 12 to 40
    // bytes; without a close neither may show.
    EXPECT_THROW(
        {
            RandomFile file(drive_, "ART.ART", 4);
            file.put(2, record('X'));
            file.put(10, record('Y'));
            throw Interrupted();
        },
        Interrupted);
    EXPECT_EQ(readHost("ART.ART"), old);
    EXPECT_EQ(hostEntries(), std::vector<std::string>{"ART.ART"});
}

TEST_F(DosFilesTest, ARandomFileOnlyReadIsLeftInPlace) {
    writeHost("ART.ART", "AAAABBBB");
    struct stat before, after;
    ASSERT_EQ(::stat(host("ART.ART").c_str(), &before), 0);
    RandomFile file(drive_, "ART.ART", 4);
    std::vector<uint8_t> data(4);
    file.get(2, data);
    file.close();
    ASSERT_EQ(::stat(host("ART.ART").c_str(), &after), 0);
    // Replacing a file through a temporary one gives the name a new inode. Equal numbers show that
    // close left the original in place when nothing was put.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(hostEntries(), std::vector<std::string>{"ART.ART"});

    // A missing file is made at close, as opening a random file makes it.
    RandomFile created(drive_, "EMPTY.ART", 220);
    created.close();
    EXPECT_EQ(readHost("EMPTY.ART"), "");
    EXPECT_EQ(errorOf([&] { RandomFile(drive_, "\\NOPE\\X.ART", 220); }), kPathNotFound);
    // With a record length of 0 there is no way to place or count records, so opening is refused.
    EXPECT_EQ(errorOf([&] { RandomFile(drive_, "X.ART", 0); }), kIllegalFunctionCall);
}

}  // namespace
}  // namespace aw
