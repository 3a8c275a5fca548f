/*
 * Drives the system files function, number 3, from its chooser of file kinds through the paged
 * name lists to deleting, displaying and typed specifications. A script gives the picks and keys;
 * at each "screen" step the fixture keeps a copy of the screen under the given name and may run a
 * hook that changes the host's files in mid-session. The checks run after the session has ended,
 * on those copies and on the files left behind. The splitting of a typed specification into
 * pattern and directory is also tested by itself.
 */
#include "utilities/system_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "utility_test_support.h"

namespace aw {

namespace {

using test::TestRequest;
using test::UtilityMachine;

const std::vector<std::string> kRoundTrip{"TCALLER", "AWTOOLS", "TCALLER"};

TEST(OtherFilesSpecification, TypedSpecificationsAndTheirDirectories) {
    // The directory is what was typed up to and including the last backslash or colon, and is
    // empty without either. If nothing follows it, the pattern *.* is added: "X\" becomes "X\*.*"
    // with directory "X\". An answer of blanks counts as empty.
    const struct {
        const char* typed;
        FileSpecification spec;
    } cases[] = {
        {"", {"*.*", ""}},
        {"   ", {"*.*", ""}},
        {"C:", {"C:*.*", "C:"}},
        {"X\\", {"X\\*.*", "X\\"}},
        {"A\\B\\*.TXT", {"A\\B\\*.TXT", "A\\B\\"}},
        {"C:\\CADJOB\\*.GBR", {"C:\\CADJOB\\*.GBR", "C:\\CADJOB\\"}},
        {"C:*.PRM", {"C:*.PRM", "C:"}},
        {"*.TXT", {"*.TXT", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(OtherFilesSpecification(c.typed), c.spec) << c.typed;
}

class SystemFilesTest : public ::testing::Test {
protected:
    SystemFilesTest() {
        u.m.onScreen = [this](const std::string& name) {
            // The copy is taken before the hook runs, so it shows the screen as the user saw it
            // when the files changed. A name used twice keeps the later screen.
            shots.insert_or_assign(name, u.m->screen());
            if (auto step = steps.find(name); step != steps.end()) step->second();
        };
    }
    void files(const std::string& script) {
        TestRequest r;
        r.function = 3;
        r.arguments = {"FILE"};
        u.call(r, script);
    }
    void write(const std::string& dos, const std::string& text = "X\r\n") {
        test::writeFile(u.m.hostFile(dos), text);
    }
    // Screen rows are padded with blanks to their full width; without them a row compares with
    // plain text.
    std::string trimmed(const TextScreen& s, int row) {
        std::string text = s.rowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The names of a files page, cell by cell.
    std::vector<std::string> pageNames(const TextScreen& s) {
        std::vector<std::string> names;
        // 17 rows of 5 columns make 85 names a page, read across each row. A cell is 12
        // characters, the longest 8.3 name. Empty cells are skipped, so the result does not show
        // where a deleted name left a gap; check that with textAt.
        for (int row = 4; row <= 20; ++row)
            for (int column = 1; column <= 65; column += 16) {
                std::string cell = s.textAt(row, column, 12);
                while (!cell.empty() && cell.back() == ' ') cell.pop_back();
                if (!cell.empty()) names.push_back(cell);
            }
        return names;
    }

    UtilityMachine u;
    std::map<std::string, TextScreen> shots;
    std::map<std::string, std::function<void()>> steps;
};

TEST_F(SystemFilesTest, TheChooserShowsEveryKindWithItsDirectory) {
    // Back from a list of no files at a click on the second kind, the cursor stands over it.
    files("screen 1\nzone 15\ntype D:\nkey ENTER\nclick 3 5\nkey DOWN\nscreen 2\nzone 400\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 0);
    const TextScreen& s = shots.at("1");
    EXPECT_EQ(trimmed(s, 1), "     SYSTEM FILES DIRECTORIES - Select Directory Specification:");
    const struct {
        int row, column;
        const char* text;
        int bg;
    } kinds[] = {{3, 1, "*.F??", 7 /* the current zone */},
                 {5, 1, "*.FLA", 1},
                 {21, 1, "*.ART", 1},
                 {3, 17, "*.LAY", 0},
                 {5, 17, "*.SHP", 0},
                 {7, 17, "*.SCH", 0},
                 {9, 17, "*.DEV", 0},
                 {11, 17, "*.???", 6}};
    for (const auto& k : kinds) {
        EXPECT_EQ(s.textAt(k.row, k.column, 5), k.text);
        EXPECT_EQ(int{s.cell(k.row, k.column + 1).bg}, k.bg) << k.text;
        // The first kind is left out because the current zone is drawn in colours of its own.
        if (k.row != 3 || k.column != 1) EXPECT_EQ(int{s.cell(k.row, k.column + 1).fg}, 15) << k.text;
    }
    EXPECT_EQ(s.textAt(24, 72, 8), " Return ");
    // Clicks give column, then row: "click 3 5" hits *.FLA, which stands at row 5 from column 1.
    const TextScreen& moved = shots.at("2");
    EXPECT_EQ(trimmed(moved, 23), " Disk/subdirectory: C:\\CADJOB\\");
    // 1 blank, 33 characters of text and 35 blanks fill the 69 columns of the field.
    EXPECT_EQ(moved.textAt(24, 1, 69),
              " " + std::string("File type: Layout Data Base files") + std::string(35, ' '));
    EXPECT_EQ(moved.textAt(23, 69, 1), " ");
    EXPECT_EQ(int{moved.cell(23, 2).bg}, 3);
    EXPECT_EQ(int{moved.cell(24, 69).bg}, 4) << "69 characters wide";
}

TEST_F(SystemFilesTest, AKindIsListedPagedDisplayedAndDeleted) {
    // Five files more than a page holds, so a second page is needed. The number inside each file
    // shows later which one the viewer opened.
    for (int n = 1; n <= 90; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "C:\\CADJOB\\F%03d.FLA", n);
        write(name, "MARK75\r\nFILE " + std::to_string(n) + "\r\n");
    }
    // A folder whose name fits the pattern must be neither listed, counted nor deleted.
    std::filesystem::create_directories(u.m.hostFile("C:\\CADJOB\\SUB.FLA"));
    // In the list, zones 1 and up are names, -1400 returns, -1401 and -1402 turn the page, -1403
    // sets the delete mode and -1404 the display mode. -1500 and -1501 answer YES and NO, and 400
    // leaves the chooser.
    files(
        "zone 2\nscreen p1\n"
        // A name cannot be picked before a mode.
        "zone 3\nscreen none\n"
        "zone -1401\nscreen p2\nzone -1402\n"
        // Display F001, YES.
        "zone -1404\nzone 1\nscreen ask\nzone -1500\nscreen shown\nzone 1\nscreen back\n"
        // Delete F002, YES; F003, NO.
        "zone -1403\nzone 2\nscreen del\nzone -1500\nscreen deleted\n"
        "zone -1403\nzone 2\nzone 3\nscreen ask3\nzone -1501\nscreen kept\n"
        "zone -1400\nzone 400\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 0);

    const TextScreen& p1 = shots.at("p1");
    EXPECT_EQ(trimmed(p1, 1).substr(0, 25), "Layout Data Base files   ");
    EXPECT_EQ(p1.textAt(1, 60, 16), " Total: 90 files");
    EXPECT_EQ(trimmed(p1, 2), " Below listed files are in:  C:\\CADJOB\\  directory");
    std::vector<std::string> first;
    for (int n = 1; n <= 85; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.FLA", n);
        first.push_back(name);
    }
    EXPECT_EQ(pageNames(p1), first) << "the folder SUB.FLA is no file";
    // The second name stands to the right of the first, not below it.
    EXPECT_EQ(p1.textAt(4, 17, 8), "F002.FLA");
    EXPECT_EQ(p1.textAt(22, 1, 21), " Return     Next page");
    EXPECT_EQ(p1.textAt(22, 40, 28), "Delete file    Display file ");
    // Without a mode the pick raises no question, so the message row stays empty.
    EXPECT_EQ(trimmed(shots.at("none"), 23), "");
    EXPECT_EQ(pageNames(shots.at("p2")),
              (std::vector<std::string>{"F086.FLA", "F087.FLA", "F088.FLA", "F089.FLA", "F090.FLA"}));
    // The last page offers no next page; that button's place is blank and the previous page button
    // keeps its own place.
    EXPECT_EQ(shots.at("p2").textAt(22, 1, 34), " Return                 Prev.page ");
    EXPECT_EQ(shots.at("p2").textAt(22, 40, 28), "Delete file    Display file ");

    EXPECT_EQ(trimmed(shots.at("ask"), 23).substr(0, 28), "  Display C:\\CADJOB\\F001.FLA");
    EXPECT_EQ(shots.at("ask").textAt(23, 50, 5), " YES ");
    EXPECT_EQ(shots.at("ask").textAt(23, 60, 4), " NO ");
    EXPECT_EQ(trimmed(shots.at("shown"), 1), "MARK75");
    EXPECT_EQ(trimmed(shots.at("shown"), 2), "FILE 1");
    EXPECT_EQ(trimmed(shots.at("shown"), 3), "****  END OF FILE ****");
    EXPECT_EQ(pageNames(shots.at("back")), first);

    EXPECT_EQ(trimmed(shots.at("del"), 23).substr(0, 27), "  Delete C:\\CADJOB\\F002.FLA");
    const TextScreen& deleted = shots.at("deleted");
    EXPECT_FALSE(u.m->drive().fileExists("C:\\CADJOB\\F002.FLA"));
    // The deleted name leaves a blank cell and the others do not move up: F003 is still found at
    // column 33 further down.
    EXPECT_EQ(deleted.textAt(4, 17, 12), std::string(12, ' '));
    EXPECT_EQ(deleted.textAt(1, 60, 16), " Total: 89 files");
    EXPECT_EQ(trimmed(deleted, 23), "");
    // The deleted name is no longer offered: its pick is passed over and F003 is asked for.
    EXPECT_EQ(shots.at("ask3").textAt(23, 1, 28), "  Delete C:\\CADJOB\\F003.FLA ");
    EXPECT_TRUE(u.m->drive().fileExists("C:\\CADJOB\\F003.FLA"));
    EXPECT_EQ(shots.at("kept").textAt(4, 33, 8), "F003.FLA");
    // The folder is still on the drive after the deletions in its directory.
    EXPECT_TRUE(std::filesystem::is_directory(u.m.hostFile("C:\\CADJOB\\SUB.FLA")));
}

TEST_F(SystemFilesTest, OnlyARegularFileIsDeleted) {
    write("C:\\CADJOB\\A.FLA");
    write("C:\\CADJOB\\B.FLA");
    // Between the list and the answer, A.FLA becomes a folder and B.FLA goes.
    steps["ask"] = [this] {
        // Runs while the question for A.FLA is on the screen, so both names are already listed
        // when their files change. "ask" occurs once in the script, so the swap happens once.
        std::filesystem::remove(u.m.hostFile("C:\\CADJOB\\A.FLA"));
        std::filesystem::create_directories(u.m.hostFile("C:\\CADJOB\\A.FLA"));
        std::filesystem::remove(u.m.hostFile("C:\\CADJOB\\B.FLA"));
    };
    files(
        "zone 2\nzone -1403\nzone 1\nscreen ask\nzone -1500\nscreen a\nzone -1403\nzone 2\nzone "
        "-1500\nscreen b\n"
        "zone -1400\nzone 400\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(u.m.hostFile("C:\\CADJOB\\A.FLA")));
    // The list is not read again after a failed deletion: name and total stay as they were, for
    // the folder here and for the vanished B.FLA below.
    EXPECT_EQ(shots.at("a").textAt(4, 1, 5), "A.FLA") << "what cannot be deleted stays in the list";
    EXPECT_EQ(shots.at("a").textAt(1, 60, 15), " Total: 2 files");
    EXPECT_EQ(shots.at("b").textAt(4, 17, 5), "B.FLA");
}

TEST_F(SystemFilesTest, AFileGoneBeforeItIsDisplayedIsNotFoundAtTheViewersPrompt) {
    write("C:\\CADJOB\\A.FLA");
    // The file goes after the pick but before the YES, so the viewer starts with a name it cannot
    // open and falls back to its own prompt. The slash in the script then leaves it.
    steps["ask"] = [this] { std::filesystem::remove(u.m.hostFile("C:\\CADJOB\\A.FLA")); };
    files(
        "zone 2\nzone -1404\nzone 1\nscreen ask\nzone -1500\nscreen prompt\ntype /\nkey ENTER\nscreen back\n"
        "zone -1400\nzone 400\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(shots.at("prompt").textAt(12, 1, 41), "File specification - ( < / > to exit ) - ");
    EXPECT_EQ(shots.at("prompt").textAt(12, 65, 9), "Not found");
    EXPECT_EQ(shots.at("back").textAt(4, 1, 5), "A.FLA") << "the list again";
}

TEST_F(SystemFilesTest, OtherFilesListWhatIsTyped) {
    // Specifications without a drive root are looked up from C:\AW, so "X\" has to find this file.
    write("C:\\AW\\X\\ONE.DAT");
    write("C:\\AW\\A\\B\\T1.TXT");
    write("C:\\AW\\A\\B\\T2.TXT");
    // Lies in the same directory as the two text files; a pattern that was ignored would give 3
    // names, not 2.
    write("C:\\AW\\A\\B\\OTHER.DAT");
    write("C:\\CADJOB\\J.GBR");
    const struct {
        const char* typed;
        const char* directory;
        std::vector<std::string> some;  // names the page must show
        // The first two cases list C:\AW itself, which holds files this test did not write, so
        // their number is left open.
        std::size_t count;              // 0: any number
    } cases[] = {
        {"", "", {"GSETUP.PRM", "QSORT.BIN"}, 0},
        {"C:", "C:", {"GSETUP.PRM", "QSORT.BIN"}, 0},
        {"X\\", "X\\", {"ONE.DAT"}, 1},
        {"A\\B\\*.TXT", "A\\B\\", {"T1.TXT", "T2.TXT"}, 2},
        {"C:\\CADJOB\\", "C:\\CADJOB\\", {"J.GBR"}, 1},
    };
    for (const auto& c : cases) {
        // Clearing makes at() throw if this case takes no screen, where an earlier case's copy
        // would otherwise pass for it.
        shots.clear();
        // The empty case types nothing at all and answers with ENTER alone.
        const std::string typed = *c.typed ? std::string("type ") + c.typed + "\n" : "";
        files("zone 15\nscreen ask\n" + typed + "key ENTER\nscreen list\nzone -1400\nzone 400\n");
        EXPECT_EQ(u.replyResult(), 0) << c.typed;
        EXPECT_EQ(trimmed(shots.at("ask"), 23), "DOS file specification");
        const TextScreen& s = shots.at("list");
        EXPECT_EQ(s.textAt(1, 1, 14), "Other files   ") << c.typed;
        // The heading repeats the directory as it was typed, not the full path it stands for.
        EXPECT_EQ(trimmed(s, 2), std::string(" Below listed files are in:  ") + c.directory + "  directory");
        const std::vector<std::string> names = pageNames(s);
        for (const std::string& n : c.some)
            EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << c.typed << " " << n;
        if (c.count) EXPECT_EQ(names.size(), c.count) << c.typed;
    }
}

TEST_F(SystemFilesTest, ASpecificationOffTheDriveListsNoFiles) {
    // Another drive, a wildcard on it, a path above the root, a missing directory and a device
    // name: each must end in the same empty list, with result 0 and a way back to the chooser.
    // From C:\AW the second ".." already leaves the root.
    for (const char* typed : {"D:", "D:\\*.*", "..\\..\\*.*", "C:\\NOSUCH\\", "LPT1"}) {
        shots.clear();
        files(std::string("zone 15\ntype ") + typed +
              "\nkey ENTER\nscreen none\nzone 1\nscreen chooser\nzone 400\n");
        EXPECT_EQ(u.replyResult(), 0) << typed;
        EXPECT_EQ(trimmed(shots.at("none"), 4), " No file(s)") << typed;
        EXPECT_EQ(shots.at("none").textAt(22, 2, 12), "Continue....") << typed;
        EXPECT_EQ(trimmed(shots.at("chooser"), 1),
                  "     SYSTEM FILES DIRECTORIES - Select Directory Specification:");
    }
}

}  // namespace
}  // namespace aw
