/*
 * Runs FileBrowser against real files in the test machine's C:\CADJOB folder, with a script acting
 * as the operator. browse() builds a new Shell and browser and returns the result: 0 after a
 * confirmed pick, 1 after a cancel or when there is nothing to choose from. In the scripts zone
 * -1400 cancels, -1401 and -1402 turn the page forwards and back, and -1500 and -1501 answer the
 * question with yes and no. Tests then compare the screen, the zones, the list in memory and the
 * list file on disk, which is written once a name is confirmed.
 */
#include "support/suite_profiles.h"
#include "browser/file_browser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "resident/dir_list.h"
#include "resident/text_zones.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// Three digits keep name order equal to number order, which would fail with plain numbers, where
// N10 sorts before N2. It holds up to 999.
std::string nameOf(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "N%03d", i);
    return text;
}

class FileBrowserTest : public ::testing::Test {
protected:
    // `count` artwork files N001.ART .. in C:\CADJOB\, written in descending order, and a few that
    // the pattern does not match.
    void makeFiles(int count) {
        // Names are created from the highest down, so a list that merely followed creation order
        // would fail the checks on the first cell.
        for (int i = count; i >= 1; --i) test::writeFile(jobFolder() / (nameOf(i) + ".ART"), "x");
        // N000 sorts ahead of N001. If the wrong extension or the wrong folder were let in, each
        // name on the page would move by one cell. With a count of 0 this file still exists, so
        // the folder is not empty but nothing in it matches.
        test::writeFile(jobFolder() / "N000.GBR", "x");
        test::writeFile(m().hostFile("C:\\AW\\N000.ART"), "x");
    }

    // `count` empty artwork files F0000.ART .. in C:\CADJOB\.
    void makeEmptyFiles(int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%04d.ART", i);
            test::writeFile(jobFolder() / name, "");
        }
    }

    // Runs the browser over C:\CADJOB\*.ART with the script as the operator.
    int16_t browse(const std::string& script, const std::string& prefix = "C:\\CADJOB\\") {
        // The script must be in place before Browse(), which runs until the script has brought it
        // to an end. The machine and its files are kept between calls, so one test can browse the
        // same folder several times.
        m().script(script);
        sh = std::make_unique<Shell>(m()->context(), test::profileOf("AWIMPORT"));
        sh->InitCommon();
        browser = std::make_unique<FileBrowser>(*sh);
        browser->Title = "Select Artwork file for PRESENTATION:";
        browser->DirectoryPrefix = prefix;
        browser->Pattern = prefix + "*.ART";
        browser->Verb = "Present ";
        return browser->Browse();
    }

    std::filesystem::path jobFolder() {
        std::filesystem::create_directories(m().root() / "CADJOB");
        return m().root() / "CADJOB";
    }
    TextScreen& screen() { return m()->screen(); }
    std::string at(int row, int column, int length = 8) { return screen().textAt(row, column, length); }
    // Where the browser shows the n-th name of a page.
    static std::pair<int, int> cell(int n) { return {4 + (n - 1) / 8, 1 + 10 * ((n - 1) % 8)}; }
    // Names run across the row, eight to a line and ten columns apart, starting at row 4. Name 9
    // is at row 5, column 1, and name 136 at row 20, column 71, since 135 / 8 is 16 and 135 % 8 is
    // 7.
    std::string nameCell(int n) {
        auto [row, column] = cell(n);
        return at(row, column);
    }
    const DirList& list() { return m()->kernel().room<DirList>(); }
    TextZones& zones() { return m()->kernel().room<TextZones>(); }
    // Reads the list back from disk instead of from DirList, so a test can check that a mark was
    // saved as well as set in memory.
    std::vector<DirListEntry> savedList() {
        return parseDirListFile(test::readFile(m().hostFile("C:\\AW\\FILDIR.SCR")), 4096).entries;
    }

    // A fresh machine, with configuration lines of its own.
    void restart(std::vector<std::string> config = {}) {
        // The browser refers to the shell and the shell to the machine's context, so they are
        // released in that order before the machine is replaced.
        browser.reset();
        sh.reset();
        machine = std::make_unique<test::TestMachine>(std::move(config));
    }

    test::TestMachine& m() { return *machine; }

    std::unique_ptr<test::TestMachine> machine = std::make_unique<test::TestMachine>();
    std::unique_ptr<Shell> sh;
    std::unique_ptr<FileBrowser> browser;
};

TEST_F(FileBrowserTest, TheFirstPageShowsTheFirst136NamesInOrder) {
    makeFiles(300);
    EXPECT_EQ(browse("expect Select Artwork file for PRESENTATION:\n"
                     "expect  Below listed files are in:  C:\\CADJOB\\  directory\n"
                     "expect  Total: 300  files \n"
                     "zone -1400\n"),
              1);
    EXPECT_EQ(sh->result().status, 1);
    // The sample takes both ends of the first row, the start of the second and the last two cells.
    // The four blanks pad a four-character name to the eight columns of its cell.
    for (int n : {1, 2, 8, 9, 135, 136}) EXPECT_EQ(nameCell(n), nameOf(n) + "    ") << n;
    EXPECT_EQ(at(20, 71), "N136    ");
    EXPECT_EQ(screen().cell(4, 11), (TextScreen::Cell{'N', 10, 1}));
    EXPECT_EQ(at(22, 2, 8), " Cancel ");
    EXPECT_EQ(at(22, 20, 9), "Next page");
    EXPECT_EQ(at(22, 35, 9), std::string(9, ' ')) << "no earlier page";
    // Zones exist for the names on the shown page, not for the whole list of 300, so name 137 has
    // none yet.
    ASSERT_NE(zones().find(136), nullptr);
    EXPECT_EQ(zones().find(137), nullptr);
    // The zone is as long as the name itself, four characters, and not as wide as the eight-column
    // cell.
    EXPECT_EQ(zones().find(5)->length, 4);
    EXPECT_EQ(list().size(), 300u);
    EXPECT_FALSE(std::filesystem::exists(m().hostFile("C:\\AW\\FILDIR.SCR"))) << "a cancel marks nothing";
}

struct PageCase {
    const char* script;
    int firstName;  // shown in the page's first cell
    int names;      // on the page
    bool next;
    bool prev;
};

TEST_F(FileBrowserTest, NextAndPreviousPageMoveBy136) {
    makeFiles(300);
    // 300 names make pages starting at 1, 137 and 273, the last with 300 - 272 = 28 names. The
    // fourth script also asks for a page before the first and one after the last; both requests
    // leave the page as it is.
    const PageCase cases[] = {
        {"zone -1401\n", 137, 136, true, true},
        {"zone -1401\nzone -1401\n", 273, 28, false, true},
        {"zone -1401\nzone -1401\nzone -1402\n", 137, 136, true, true},
        {"zone -1402\nzone -1401\nzone -1401\nzone -1401\n", 273, 28, false, true},
    };
    for (const PageCase& c : cases) {
        browse(std::string(c.script) + "zone -1400\n");
        EXPECT_EQ(nameCell(1), nameOf(c.firstName) + "    ") << c.script;
        EXPECT_EQ(nameCell(c.names), nameOf(c.firstName + c.names - 1) + "    ") << c.script;
        // A short page must blank the cells that the full page before it had filled.
        if (c.names < 136) {
            EXPECT_EQ(nameCell(c.names + 1), std::string(8, ' ')) << c.script;
        }
        EXPECT_EQ(at(22, 20, 9) == "Next page", c.next) << c.script;
        EXPECT_EQ(at(22, 35, 9) == "Prev.page", c.prev) << c.script;
        // Name zones keep their number in the whole list on later pages, so the first zone of page
        // three is 273 and not 1.
        EXPECT_EQ(zones().current(), c.firstName) << "the page's first name is current: " << c.script;
    }
}

TEST_F(FileBrowserTest, TheVerbIsConfirmedAndTheNameMarked) {
    makeFiles(300);
    // The third page starts at 273, so N280 is its eighth name, at row 4 and columns 71 to 74. The
    // click at column 72 hits its second character.
    EXPECT_EQ(browse("zone -1401\nzone -1401\n"
                     "click 72 4\n"
                     "expect Present N280\n"
                     "expect  YES \n"
                     "zone 281\n"  // switched off while the question is open
                     "zone -1500\n"),
              0);
    EXPECT_EQ(browser->PickedName, "N280");
    EXPECT_EQ(sh->result().status, 0);
    EXPECT_EQ(screen().cell(4, 71), (TextScreen::Cell{'N', 7, 0})) << "redrawn as picked";
    EXPECT_EQ(screen().rowText(23), std::string(80, ' '));
    // The answer zone stays defined after the question and is only switched off, so find() still
    // returns it.
    EXPECT_FALSE(zones().find(FileBrowser::kYesZone)->on);
    EXPECT_EQ(list().get(280)->w1, 1);
    std::vector<DirListEntry> saved = savedList();
    ASSERT_EQ(saved.size(), 300u);
    // The parsed file is indexed from 0 while DirList::get() counts from 1, so entry 279 here is
    // number 280 there.
    EXPECT_EQ(saved[279], (DirListEntry{"N280", 1, 0, 0}));
    EXPECT_EQ(saved[278].w1, 0);
}

TEST_F(FileBrowserTest, ARefusedNameStaysUnmarkedAndTheNextOneIsCurrent) {
    makeFiles(300);
    // ENTER takes whatever zone is current. After NO to N005 it picks N006, and at the next
    // question it picks NO again. Refusing N136, the last name on the page, brings the current
    // zone back to N001, which the last ENTER picks and -1500 confirms.
    EXPECT_EQ(browse("zone 5\n"
                     "expect Present N005\n"
                     "click 40 24\n"  // beside both answers: the question stays
                     "expect Present N005\n"
                     "zone -1501\n"
                     "key ENTER\n"
                     "expect Present N006\n"
                     "key ENTER\n"  // NO is current
                     "zone 136\n"
                     "zone -1501\n"
                     "key ENTER\n"
                     "zone -1500\n"),
              0);
    EXPECT_EQ(browser->PickedName, "N001") << "after the page's last name the first is current";
    EXPECT_EQ(list().get(5)->w1, 0);
    EXPECT_EQ(list().get(6)->w1, 0);
    EXPECT_EQ(list().get(136)->w1, 0);
    EXPECT_EQ(list().get(1)->w1, 1);
}

TEST_F(FileBrowserTest, AReshowOffersTheListAgainAfterTheLastPick) {
    makeFiles(20);
    ASSERT_EQ(browse("zone 5\nzone -1500\n"), 0);
    EXPECT_EQ(browser->PickedName, "N005");
    screen().locate(23, 1);
    screen().print("something else");

    // Only the script is replaced; the shell and the browser from the first pick are kept, because
    // Reshow() goes on from their state. ENTER without choosing a zone picks N006, the name after
    // the last pick.
    m().script("key ENTER\nexpect Present N006\nzone -1500\n");
    EXPECT_EQ(browser->Reshow(), 0);
    EXPECT_EQ(browser->PickedName, "N006");
    EXPECT_EQ(screen().cell(cell(5).first, cell(5).second).fg, 7) << "the earlier pick shows its mark";
    std::vector<DirListEntry> saved = savedList();
    ASSERT_EQ(saved.size(), 20u);
    // Both marks are in the file: a second pick adds to the first and does not replace it.
    EXPECT_EQ(saved[4].w1, 1);
    EXPECT_EQ(saved[5].w1, 1);
}

TEST_F(FileBrowserTest, ExactlyOnePageHasNoNextPage) {
    struct Case {
        int files;
        bool next;
    };
    for (Case c : {Case{136, false}, Case{137, true}}) {
        restart();
        makeFiles(c.files);
        // With 136 files the page is exactly full and no second one is offered. One file more
        // gives a second page holding a single name, 137 - 136 = 1.
        browse(c.next ? "zone -1401\nzone -1400\n" : "zone -1400\n");
        if (c.next) {
            EXPECT_EQ(nameCell(1), "N137    ");
            EXPECT_EQ(nameCell(2), std::string(8, ' '));
        } else {
            EXPECT_EQ(at(22, 20, 9), std::string(9, ' '));
            EXPECT_EQ(nameCell(136), "N136    ");
        }
    }
}

TEST_F(FileBrowserTest, NoFilesGiveAContinueButton) {
    makeFiles(0);
    // The first folder exists without a matching file and the second does not exist at all; the
    // operator sees the same screen for both.
    for (const char* prefix : {"C:\\CADJOB\\", "C:\\NOWHERE\\"}) {
        // The record is emptied in each pass, so the first tone checked below belongs to this pass
        // and not to the one before.
        m()->speaker().clearRecord();
        EXPECT_EQ(browse("expect  No file(s) \nexpect Continue....\nclick 70 2\n", prefix), 1) << prefix;
        EXPECT_EQ(at(4, 1, 12), " No file(s) ");
        EXPECT_EQ(at(22, 2, 12), "Continue....");
        EXPECT_EQ(zones().zones().size(), 1u);
        // Stops here when nothing sounded, because front() on an empty container is undefined.
        ASSERT_FALSE(m()->speaker().tones().empty());
        EXPECT_EQ(m()->speaker().tones().front().hertz, 800) << "a beep";
    }
}

TEST_F(FileBrowserTest, WithoutTheSortModuleNothingIsListed) {
    makeFiles(3);
    std::filesystem::remove(m().hostFile("C:\\AW\\QSORT.BIN"));
    // Three files match, yet the list stays empty and the result is 1, the same as for a cancel.
    EXPECT_EQ(browse("expect Module QSORT.BIN not found - Strike any key to continue\nkey ENTER\n"), 1);
    EXPECT_EQ(list().size(), 0u);
}

// The line under the total that says a list is cut.
constexpr int kCutRow = 3;

TEST_F(FileBrowserTest, NoMoreNamesThanTheListHolds) {
    restart({"CAPACITY DIRLIST 10"});
    makeFiles(12);
    // The total counts the names in the list, 10, while the cut line also gives the number of
    // files that matched, 12.
    browse("expect  Total: 10  files \nexpect  List cut: 10 of 12 files listed \nzone -1400\n");
    EXPECT_EQ(nameCell(10), "N010    ");
    EXPECT_EQ(nameCell(11), std::string(8, ' '));
}

TEST_F(FileBrowserTest, AtMost4096NamesAreCollectedAndTheCutIsShown) {
    makeFiles(0);
    makeEmptyFiles(5000);
    browse("expect  Total: 4096  files \nzone -1400\n");
    EXPECT_EQ(list().size(), 4096u);
    // File numbers start at 0 and list numbers at 1, so the last name that fits, number 4096, is
    // F4095.
    EXPECT_EQ(list().get(4096)->name, "F4095");
    EXPECT_EQ(at(kCutRow, 1, 37), " List cut: 4096 of 5000 files listed ");
    // The message begins with a blank in column 1, so its first letter is in column 2.
    EXPECT_EQ(screen().cell(kCutRow, 2), (TextScreen::Cell{'L', 15, 5}));
}

TEST_F(FileBrowserTest, AWholeListSaysNothingOfACut) {
    // 4096 is exactly the limit, where the list is full but nothing was left out; 300 is well
    // below it.
    for (int count : {300, 4096}) {
        restart();
        makeFiles(0);
        makeEmptyFiles(count);
        browse("zone -1400\n");
        EXPECT_EQ(list().size(), static_cast<size_t>(count));
        EXPECT_EQ(at(kCutRow, 1, 80), std::string(80, ' ')) << count;
    }
}

TEST(DirectoryProbe, TellsAMissingDirectoryFromAMissingFile) {
    test::TestMachine m;
    std::filesystem::create_directories(m.hostFile("C:\\CADJOB\\"));
    EXPECT_TRUE(DirectoryProbe(m->drive(), "C:\\CADJOB\\"));
    // An empty prefix counts as an existing directory.
    EXPECT_TRUE(DirectoryProbe(m->drive(), ""));
    EXPECT_FALSE(DirectoryProbe(m->drive(), "C:\\NOWHERE\\"));
    // A name with a character that DOS does not allow gives false, not an error.
    EXPECT_FALSE(DirectoryProbe(m->drive(), "C:\\BAD|NAME\\"));
}

}  // namespace
}  // namespace aw
