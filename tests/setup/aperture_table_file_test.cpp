/*
 * Follows aperture tables between their text files, the kernel's table and the name file
 * A_PER.PRM. A test usually fills the kernel table with a marker value, loads through an
 * ApertureTableLoader and reads cells back, so a surviving marker shows a cell the load did not
 * touch. The loader form passed in decides what a failure does to the table, which text stands for
 * no name, and whether a load writes the name file. The closing tests cover saving a table and
 * turning a size into its D-code text.
 */
#include "support/suite_profiles.h"
#include "setup/aperture_table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/run_error.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {
namespace {

namespace fs = std::filesystem;
// Where the loader keeps the name file. The tables themselves are found in the current directory,
// which on this machine is the same folder.
constexpr const char* kSystem = "C:\\AW\\";

class ApertureTest : public testing::Test {
protected:
    ApertureTest() {
        sh = std::make_unique<Shell>(m->context(), test::profileOf("AWCONFIG"));
        sh->InitCommon();
    }
    KernelClient& k() { return sh->kernel(); }
    // Get leaves its answer in the shell's result registers, so x is read before another kernel
    // call can replace it.
    int16_t cell(int size, int column) {
        k().ApertureTable.Get(size, column);
        return sh->result().x;
    }
    // Marks every cell, including size 0 and the usage flags in column 3, which some loads must
    // leave alone and others must clear.
    void fill(int16_t value) {
        for (int s = 0; s < kApertureSizes; ++s)
            for (int c = 0; c < 4; ++c) k().ApertureTable.Set(s, c, value);
    }
    void write(const std::string& dos, const std::string& text) { test::writeFile(m.hostFile(dos), text); }
    std::string read(const std::string& dos) { return test::readFile(m.hostFile(dos)); }

    // Declared before sh: the shell is built on this machine's context and must be destroyed
    // first.
    test::TestMachine m;
    std::unique_ptr<Shell> sh;
};

// One table file and its outcome. The rows are compared only when status is 0; a failing case is
// held to the marker value instead.
struct TableCase {
    const char* what;
    std::string file;
    int16_t status;
    std::map<int, ApertureRow> rows;  // every other size 1..255 has no D-code
};
// googletest finds this by argument-dependent lookup and names the case by its description in
// failure messages.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.what;
}

// Each column gets its own offset so that swapped columns show: size 1 gives "1,1,301,601" and
// size 255 gives "255,255,555,855".
std::string everySize() {
    std::string text;
    for (int s = 1; s <= 255; ++s)
        text += std::to_string(s) + "," + std::to_string(s) + "," + std::to_string(300 + s) + "," +
                std::to_string(600 + s) + "\r\n";
    return text + "999,0,0,0\r\n";
}
std::map<int, ApertureRow> everySizeRows() {
    std::map<int, ApertureRow> rows;
    for (int s = 1; s <= 255; ++s)
        rows[s] = {static_cast<int16_t>(s), static_cast<int16_t>(300 + s), static_cast<int16_t>(600 + s)};
    return rows;
}

class ApertureTableCases : public ApertureTest, public testing::WithParamInterface<TableCase> {};

TEST_P(ApertureTableCases, LoadIntoTheKernel) {
    const TableCase& c = GetParam();
    write("C:\\AW\\T.APT", c.file);
    write("C:\\AW\\A_PER.PRM", "OLD\r\n");
    // 77 is in none of the expected zero cells, so a size absent from the file passes only if the
    // load really cleared it.
    fill(77);
    ApertureTableLoader loader(*sh, kSystem, kSetupProgramLoader);
    EXPECT_EQ(loader.ApertureTableLoad("T"), c.status);
    for (int s = 0; s < kApertureSizes; ++s) {
        if (c.status != 0) {
            // A table that fails while it is read never reaches the kernel.
            for (int col = 0; col < 4; ++col)
                ASSERT_EQ(cell(s, col), 77) << "size " << s << " column " << col;
            continue;
        }
        auto it = c.rows.find(s);
        // A size without a record is expected as three zeros.
        ApertureRow want = it == c.rows.end() ? ApertureRow{} : it->second;
        for (int col = 0; col < 3; ++col)
            ASSERT_EQ(cell(s, col), want[static_cast<std::size_t>(col)]) << "size " << s << " column " << col;
        ASSERT_EQ(cell(s, 3), 0) << "usage flags of size " << s << " cleared";
    }
    // The name file follows the table: a good load writes the new name, a failed one leaves the
    // old line although the loader's own name becomes "undefined".
    if (c.status == 0) {
        EXPECT_EQ(loader.currentName(), "T");
        EXPECT_EQ(read("C:\\AW\\A_PER.PRM"), "T\r\n");
    } else {
        EXPECT_EQ(loader.currentName(), "undefined");
        EXPECT_EQ(read("C:\\AW\\A_PER.PRM"), "OLD\r\n");
    }
}

// Records are four fields in a row, wherever the lines break: "10 11", "12 13 20,21," and "22,23"
// give sizes 10 and 20. The end record needs its four fields too, so "999" with nothing after it
// fails. Sizes 0, -4, 256 and 300 are skipped without an error, but 70000 does not fit 16 bits and
// fails the whole file. Cases are named by index because googletest does not allow blanks in test
// names.
INSTANTIATE_TEST_SUITE_P(
    Files, ApertureTableCases,
    testing::Values(
        TableCase{"one record", "10,11,12,13\r\n999,0,0,0\r\n", 0, {{10, {11, 12, 13}}}},
        TableCase{"every size", everySize(), 0, everySizeRows()},
        TableCase{"sizes outside the table skipped, the last record wins",
                  "0,1,1,1\r\n300,2,2,2\r\n-4,3,3,3\r\n10,5,5,5\r\n10,6,0,7\r\n256,4,4,4\r\n999,0,0,0\r\n",
                  0,
                  {{10, {6, 0, 7}}}},
        TableCase{"blanks and line ends separate fields too",
                  "10 11\r\n12 13 20,21,\r\n22,23\r\n999\r\n0 0 0\r\n",
                  0,
                  {{10, {11, 12, 13}}, {20, {21, 22, 23}}}},
        TableCase{"what follows the end record is not read",
                  "10,11,12,13\r\n999,0,0,0\r\n20,1,1,1\r\ngarbage\r\n",
                  0,
                  {{10, {11, 12, 13}}}},
        TableCase{
            "no end record", "10,11,12,13\r\n20,21,22,23\r\n", 1, {{10, {11, 12, 13}}, {20, {21, 22, 23}}}},
        TableCase{"an end record cut short", "10,11,12,13\r\n999\r\n", 1, {{10, {11, 12, 13}}}},
        TableCase{"a field that is no number",
                  "10,11,12,13\r\n20,2x,22,23\r\n999,0,0,0\r\n",
                  1,
                  {{10, {11, 12, 13}}}},
        TableCase{
            "a number too large", "10,11,12,13\r\n20,70000,0,0\r\n999,0,0,0\r\n", 1, {{10, {11, 12, 13}}}},
        TableCase{"a decimal", "10,1.5,0,0\r\n999,0,0,0\r\n", 1, {}},
        TableCase{"an over-long line",
                  "10,11,12,13\r\n" + std::string(40000, ' ') + "\r\n999,0,0,0\r\n",
                  1,
                  {{10, {11, 12, 13}}}},
        TableCase{"an empty file", "", 1, {}}),
    [](const testing::TestParamInfo<TableCase>& param) { return "Case" + std::to_string(param.index); });

// With this form a file that does not open costs only the current name; the kernel keeps the table
// it had. The main menu's form, tested below, clears it.
TEST_F(ApertureTest, AFileThatCannotBeOpenedLeavesTheKernelTable) {
    fill(5);
    ApertureTableLoader loader(*sh, kSystem, kBoardParametersLoader);
    loader.setCurrentName("STANDARD");
    EXPECT_EQ(loader.ApertureTableLoad("NOSUCH"), 1);
    EXPECT_EQ(loader.currentName(), "undef.");
    EXPECT_FALSE(loader.defined());
    EXPECT_EQ(cell(10, 0), 5);
    EXPECT_EQ(cell(0, 3), 5);
}

TEST_F(ApertureTest, NamesThatLeaveTheCurrentDirectoryAreRefused) {
    // A good table lies in the root directory, so the names that point there would load if they
    // were followed. Status 1 therefore means the name was refused, not that the file was missing.
    write("C:\\T.APT", "10,11,12,13\r\n999,0,0,0\r\n");
    fill(5);
    ApertureTableLoader loader(*sh, kSystem, kSetupProgramLoader);
    for (const char* name : {"..\\T", "C:\\T", "\\T", "/T", "..\\..", "T.APT", "CON", "", "T X"}) {
        EXPECT_EQ(loader.ApertureTableLoad(name), 1) << name;
        EXPECT_EQ(cell(10, 0), 5) << name;
    }
}

TEST_F(ApertureTest, TheMainMenuClearsAgainOnFailureAndNeverWritesTheNameFile) {
    write("C:\\AW\\A_PER.PRM", "OLD\r\n");
    write("C:\\AW\\T.APT", "10,11,12,13\r\n999,0,0,0\r\n");
    write("C:\\AW\\BAD.APT", "10,11,12,13\r\n20,x\r\n");
    ApertureTableLoader loader(*sh, kSystem, kMainMenuLoader);
    // Sizes 1 to 255 are cleared before loading, which is why size 11, absent from the file, reads
    // 0 while size 0 keeps its 5.
    fill(5);
    EXPECT_EQ(loader.ApertureTableLoad("T"), 0);
    EXPECT_EQ(cell(10, 1), 12);
    EXPECT_EQ(cell(11, 1), 0);
    EXPECT_EQ(cell(0, 1), 5) << "size 0 is left alone";
    EXPECT_EQ(read("C:\\AW\\A_PER.PRM"), "OLD\r\n");

    for (const char* failing : {"BAD", "NOSUCH"}) {
        // Filled again for each name, since the failure before it has already cleared the table.
        // BAD has a good record for size 10 before the broken one, and that must not stay either.
        fill(5);
        EXPECT_EQ(loader.ApertureTableLoad(failing), 1) << failing;
        EXPECT_EQ(loader.currentName(), "undef.  ");
        EXPECT_EQ(cell(10, 1), 0) << failing << ": cleared again";
        EXPECT_EQ(cell(255, 3), 0) << failing;
        EXPECT_EQ(cell(0, 1), 5) << failing;
    }
}

TEST_F(ApertureTest, ANameFileThatCannotBeWrittenLeavesTheTableLoaded) {
    write("C:\\AW\\T.APT", "10,11,12,13\r\n999,0,0,0\r\n");
    // Only the name file goes to this missing directory; the table still comes from the current
    // one. Status 1 thus does not prove that the kernel table is unchanged: here the name and the
    // cells are those of T.
    ApertureTableLoader loader(*sh, "C:\\NOWHERE\\", kSetupProgramLoader);
    EXPECT_EQ(loader.ApertureTableLoad("T"), 1);
    EXPECT_EQ(loader.currentName(), "T");
    EXPECT_EQ(cell(10, 2), 13);
}

TEST_F(ApertureTest, TheNameFileNamesATableOfTheCurrentDirectory) {
    struct NameCase {
        const char* content;  // nullptr: no file
        ApertureNameFileForm form;
        const char* name;  // nullptr: none
    };
    using enum ApertureNameFileForm;
    // Both forms stop at a blank, but only FirstField also stops at a comma or takes off quotes:
    // "STD,OTHER" gives STD there and no name with WholeLine. A name must be a plain DOS base name
    // of at most eight characters, so paths, drives, devices, extensions and wildcards all count
    // as none.
    const NameCase cases[] = {
        {"STANDARD\r\n", FirstField, "STANDARD"},
        {"STD more words\r\n", FirstField, "STD"},
        {"  STD\r\n", FirstField, "STD"},
        {"STD,OTHER\r\n", FirstField, "STD"},
        {"\"STD\",X\r\n", FirstField, "STD"},
        {"STD more words\r\n", WholeLine, "STD"},
        {"STD,OTHER\r\n", WholeLine, nullptr},
        {"\r\n", FirstField, nullptr},
        {"", FirstField, nullptr},
        {nullptr, FirstField, nullptr},
        {"..\\..\\X\r\n", FirstField, nullptr},
        {"..\\..\r\n", FirstField, nullptr},
        {"/etc/passwd\r\n", FirstField, nullptr},
        {"C:\\AW\\STANDARD\r\n", FirstField, nullptr},
        {"D:X\r\n", FirstField, nullptr},
        {"CON\r\n", FirstField, nullptr},
        {"A.APT\r\n", FirstField, nullptr},
        {"TOOLONGNAME\r\n", FirstField, nullptr},
        {"A*\r\n", FirstField, nullptr},
    };
    for (const auto& c : cases) {
        // An empty string means an empty file, nullptr no file at all. The removal is needed
        // because the cases share one machine and the previous one left its file behind.
        if (c.content)
            write("C:\\AW\\A_PER.PRM", c.content);
        else
            fs::remove(m.hostFile("C:\\AW\\A_PER.PRM"));
        // The way of reading is part of the loader form, so each case picks a loader that reads in
        // the way it asks for.
        ApertureLoaderForm form = c.form == WholeLine ? kGerberInputLoader : kSetupProgramLoader;
        ApertureTableLoader loader(*sh, kSystem, form);
        int16_t status = loader.ApertureNameRead();
        std::string label = c.content ? c.content : "(no file)";
        if (c.name) {
            EXPECT_EQ(status, 0) << label;
            EXPECT_EQ(loader.currentName(), c.name) << label;
        } else {
            EXPECT_EQ(status, 1) << label;
            // Every form has its own text for no name, so the expectation comes from the form
            // itself.
            EXPECT_EQ(loader.currentName(), form.noneName) << label;
        }
    }
}

TEST_F(ApertureTest, TheNameForNoneIsNeverWritten) {
    write("C:\\AW\\A_PER.PRM", "OLD\r\n");
    ApertureTableLoader loader(*sh, kSystem, kSetupProgramLoader);
    // A new loader still holds its text for no name, and writing that would make it look like a
    // table called so. The old line must survive this and the path tried next.
    EXPECT_EQ(loader.ApertureNameWrite(), 1);
    loader.setCurrentName("..\\X");
    EXPECT_EQ(loader.ApertureNameWrite(), 1);
    EXPECT_EQ(read("C:\\AW\\A_PER.PRM"), "OLD\r\n");
    loader.setCurrentName("NEW");
    EXPECT_EQ(loader.ApertureNameWrite(), 0);
    EXPECT_EQ(read("C:\\AW\\A_PER.PRM"), "NEW\r\n");
}

TEST_F(ApertureTest, TheSuitesSampleTableIsTheCurrentOne) {
    ApertureTableLoader loader(*sh, kSystem, kMainMenuLoader);
    ASSERT_EQ(loader.ApertureNameRead(), 0);
    EXPECT_EQ(loader.currentName(), "STANDARD");
    EXPECT_EQ(loader.ApertureTableLoad(loader.currentName()), 0);
    // The shipped table gives size 10 the D-code 12 for lines.
    EXPECT_EQ(DcodeLine(*sh, 10), "D12* ");
}

// Rows come out in ascending size whatever order they were set in, and a row of three zeros is
// left out. A single nonzero column is enough to keep one. The 999 in size 1 is a D-code and ends
// nothing, because only a 999 in the first field marks the end record.
TEST_F(ApertureTest, ASavedTableReadsBackToTheSameColumns) {
    ApertureRows rows{};
    rows[10] = {10, 11, 0};
    rows[1] = {0, 0, 999};
    rows[255] = {12, 13, 14};
    EXPECT_EQ(formatApertureTable(rows), "1,0,0,999\r\n10,10,11,0\r\n255,12,13,14\r\n999,0,0,0\r\n");
    EXPECT_EQ(formatApertureTable(ApertureRows{}), "999,0,0,0\r\n");

    writeApertureTableFile(m->drive(), "SAVED", rows);
    // The marker makes sure that the zero rows, which the file does not mention, come from the
    // load and not from a table that was empty anyway.
    fill(3);
    ApertureTableLoader loader(*sh, kSystem, kSetupProgramLoader);
    ASSERT_EQ(loader.ApertureTableLoad("SAVED"), 0);
    EXPECT_EQ(ApertureTableFromKernel(*sh), rows);

    // The refusal is an exception here, not a status; a call that returns has accepted the name
    // and reaches ADD_FAILURE.
    try {
        writeApertureTableFile(m->drive(), "..\\SAVED", rows);
        ADD_FAILURE() << "a name outside the current directory was written";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), kBadFileName);
    }
}

// The text is padded or cut to five characters, so 7 gives "D7*" and two blanks, while 1000 fills
// the field and loses its asterisk. 0 means no D-code.
TEST(DcodeText, DThenTheDigitsThenAnAsteriskInFiveCharacters) {
    const std::pair<int, const char*> cases[] = {{0, "None "},   {7, "D7*  "},   {10, "D10* "},
                                                 {255, "D255*"}, {999, "D999*"}, {1000, "D1000"}};
    for (const auto& [dcode, text] : cases) EXPECT_EQ(dcodeText(dcode), text) << dcode;
}

// Columns 0, 1 and 2 hold the D-codes for lines, round and square flashes. Size 0 is given 40 and
// still reads "None ", so the lookup must turn it away itself, as it does 256 and -1. Size 255 has
// only a round code, so asking for its line gives "None " as well.
TEST_F(ApertureTest, TheLookupOfASizeAsksTheKernelOnlyForSizesOfTheTable) {
    fill(0);
    k().ApertureTable.Set(0, 0, 40);
    k().ApertureTable.Set(1, 0, 41);
    k().ApertureTable.Set(255, 1, 42);
    k().ApertureTable.Set(100, 2, 43);
    EXPECT_EQ(DcodeLine(*sh, 0), "None ");
    EXPECT_EQ(DcodeLine(*sh, 1), "D41* ");
    EXPECT_EQ(DcodeRound(*sh, 255), "D42* ");
    EXPECT_EQ(DcodeLine(*sh, 255), "None ");
    EXPECT_EQ(DcodeSquare(*sh, 100), "D43* ");
    EXPECT_EQ(DcodeSquare(*sh, 256), "None ");
    EXPECT_EQ(DcodeSquare(*sh, -1), "None ");
}

}  // namespace
}  // namespace aw
