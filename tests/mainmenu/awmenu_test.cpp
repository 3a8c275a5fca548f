/*
 * Drives the main menu program by script and checks the screen, the chain of programs, the tones
 * and the kernel state it leaves. Most tests use a fixture with every chained program stubbed and
 * the menu set loaded; those that need another starting state build their own machine. Where the
 * screen cannot show what the program asked for, an intercepting vector records the kernel calls
 * and may answer them in the kernel's place. The later tests cover the entry sequence: setup file,
 * driver, aperture table, backup and menu files.
 */
#include "mainmenu/awmenu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "menu_test_support.h"
#include "resident/aperture_table.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::MenuMachine;

// The programs the menu chains to, as stand-ins that note their run.
const char* const kChained[] = {"AWCONFIG", "AWIMPORT", "AWBUILD", "AWCOMPS", "AWHOLES",
                                "AWTRACKS", "AWSWEEP",  "AWTOOLS", "ZORMENU"};

// A stub notes its run in the history, so a chain can be checked without the real program. The
// machine is new for each test, and a test may still remove or write files before it calls run.
class MainMenu : public ::testing::Test {
protected:
    MainMenu() {
        for (const char* p : kChained) m.stub(p);
        m.menuSetLoaded();
    }
    MenuMachine m;
};

TEST_F(MainMenu, ShowsItemsHeadingsHintBoxAndTheCurrentApertureTable) {
    m.run("AWMENU", "");
    TextScreen& s = m->screen();
    EXPECT_EQ(s.textAt(3, 24, 18), "M A I N    M E N U");
    // Walks the program's own item table, so a new or moved item is checked without a change here.
    for (const auto& item : AwMenu::kItems) {
        EXPECT_EQ(s.textAt(item.row, item.column, static_cast<int>(item.text.size())), item.text)
            << item.zone;
        // The last item is the keyboard-current zone, drawn in the menu cursor colours.
        if (item.zone != 11) {
            EXPECT_EQ(s.cell(item.row, item.column).fg, 14) << item.zone;
        }
    }
    const struct {
        int row, column;
        const char* text;
    } headings[] = {{5, 1, "GENERAL FUNCTIONS:"},
                    {13, 1, "INITIAL OPERATIONS:"},
                    {5, 49, "ADVANCED OPERATIONS:"},
                    {13, 49, "FINISHING OPERATIONS:"}};
    for (const auto& h : headings) {
        EXPECT_EQ(s.textAt(h.row, h.column, static_cast<int>(std::strlen(h.text))), h.text);
        EXPECT_EQ(s.cell(h.row, h.column).fg, 15);
    }
    EXPECT_EQ(s.textAt(23, 3, 73),
              " To change without MOUSE to Default Parameters Setup Menu - strike <F1>. ");
    EXPECT_EQ(s.cell(23, 3).bg, 4);
    EXPECT_EQ(s.textAt(22, 3, 73),
              " Currently selected Aperture Table file:  STANDARD                       ");
    // The text starts at column 3, which puts the name field at column 44 with a leading blank and
    // the name itself from 45. Column 60 lies past the field.
    EXPECT_EQ(s.cell(22, 44).bg, 3) << "the name field";
    EXPECT_EQ(s.cell(22, 60).bg, 0);
    EXPECT_EQ(s.cell(24, 10).bg, 4);
    // The version line of the title row.
    EXPECT_EQ(s.cell(1, 1).bg, 3);
    EXPECT_FALSE(s.keyLegend());
    EXPECT_EQ(m->kernel().words().unregisteredWrites(), 0);
}

TEST_F(MainMenu, TheSetupProgramByF1OrByItsZone) {
    const struct {
        const char* script;
        int hertz;  // the click that comes with it
    } cases[] = {{"key F1\n", 37}, {"zone 1\n", 50}};
    // Each way in gets a fresh machine, so that the history and the click count belong to one
    // script.
    for (const auto& c : cases) {
        MenuMachine mm;
        mm.stub("AWCONFIG");
        mm.menuSetLoaded();
        mm.run("AWMENU", c.script);
        EXPECT_EQ(mm.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG"})) << c.script;
        EXPECT_EQ(mm.tones(c.hertz), 1) << c.script;
    }
}

// Zone 99 belongs to no item. The history ending at AWMENU shows that nothing was chained to, and
// the missing 37 Hz click that the keys were not taken for F1.
TEST_F(MainMenu, F2ToF10DoNothing) {
    m.run("AWMENU", "key F2\nkey F10\nzone 99\n");
    EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
    EXPECT_EQ(m.tones(37), 0);
}

TEST_F(MainMenu, EveryPickAsksForAViewResetEvenOneThatStaysInTheMenu) {
    test::InterceptingVector v(m->kernel());
    // Two clicks beside every zone: picks that lead nowhere.
    m.runOver<AwMenu>(v, "click 1 25\nclick 80 25\n");
    int resets = 0;
    // The call's own transfer text is put into the expected value, so only the name and the words
    // {12, 1} decide the match.
    for (const auto& c : v.calls) resets += c == test::RecordedCall{"Param.Set", {12, 1}, c.transfer};
    EXPECT_EQ(resets, 1 + 2) << "the setup push and each pick";
    EXPECT_EQ(m.tones(50), 2);
}

TEST_F(MainMenu, EachProgramItemChainsToItsProgram) {
    for (const auto& item : AwMenu::kItems) {
        // Items with another action are covered by tests of their own, such as those for zones 2
        // and 11.
        if (item.action != AwMenu::Action::Chain) continue;
        MenuMachine mm;
        for (const char* p : kChained) mm.stub(p);
        mm.menuSetLoaded();
        mm.run("AWMENU", "zone " + std::to_string(item.zone) + "\n");
        EXPECT_EQ(mm.history(), (std::vector<std::string>{"AWMENU", std::string(item.program)})) << item.zone;
        // Every pick asks the next graphics program to reset its view.
        EXPECT_EQ(mm->kernel().params().byte(12), 1);
    }
}

TEST(MainMenuChaining, AProgramThatIsNotThereShowsTheChainingErrorAndTheMenuStartsAgain) {
    for (const char* script : {"zone 6\n", "zone 9\n"}) {
        // No stubs are set up here, because a stub would make the chain succeed.
        MenuMachine m;
        // The recreation programs missing from this machine: nothing to chain to.
        for (const char* missing : {"AWCOMPS", "AWSWEEP"}) m->programs().add(missing, {});
        m.menuSetLoaded();
        m.run("AWMENU", std::string(script) + "expect M A I N    M E N U\n");
        // The second AWMENU is the menu starting again after the failed chain.
        EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWMENU"})) << script;
        EXPECT_EQ(m.tones(2000), 1) << script;
    }
}

// The request travels in kernel items: 9980 carries the caller's name and one entry, 9981 the kind
// of list. The eight items after them must exist even though their names are empty.
TEST_F(MainMenu, FileDirectoriesAskTheUtilitiesForTheListOfFiles) {
    m.run("AWMENU", "zone 2\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWTOOLS"}));
    const NamedItemStore& items = m->kernel().items();
    const NamedItem* request = items.find(9980);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->name, "AWMENU");
    ASSERT_EQ(request->entries.size(), 1u);
    EXPECT_EQ(request->entries[0], (ItemEntry{0, 0, 0, 3, 0}));
    ASSERT_NE(items.find(9981), nullptr);
    // The name is padded with blanks to eight characters, and the comparison is exact.
    EXPECT_EQ(items.find(9981)->name, "FILE    ");
    for (int i = 9982; i <= 9989; ++i) {
        ASSERT_NE(items.find(static_cast<int16_t>(i)), nullptr) << i;
        EXPECT_EQ(items.find(static_cast<int16_t>(i))->name, "") << i;
    }
}

TEST_F(MainMenu, QuitJobEndsTheWorkOnAPlainScreen) {
    m.run("AWMENU", "zone 11\n");
    EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
    EXPECT_EQ(m->screen().cell(3, 30).fg, 7);
    EXPECT_EQ(m->screen().cell(3, 30).bg, 0);
    EXPECT_EQ(m.row(3), std::string(80, ' '));
    // No stub ran, so the work ended here and was not handed on to another program.
    EXPECT_EQ(m.stubRuns(), std::vector<std::string>{});
}

TEST_F(MainMenu, ARunTimeErrorLeadsToTheHostMenuAfterAKey) {
    // A list whose first line is longer than any line the files can hold fails while it is read.
    m.write("C:\\AW\\USERCODE.GER", std::string(40000, 'A') + "\r\n");
    m.run("AWMENU", "zone 3\nexpect ERR:  57\nexpect Strike any key to continue\nkey ENTER\n");
    // The error does not restart AWMENU, as a failed chain does; after the key the work passes to
    // ZORMENU.
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "ZORMENU"}));
    // The error number, then the place of the error (the dispatch of zone 3) from column 15.
    EXPECT_EQ(m->screen().textAt(1, 1, 20), "ERR:  57       303  ");
    EXPECT_EQ(m->screen().cell(1, 1).fg, 4);
    EXPECT_EQ(m->screen().cell(1, 1).bg, 9);
    EXPECT_EQ(m->screen().textAt(3, 1, 26), "Strike any key to continue");
}

// The entry sequence.

TEST_F(MainMenu, ASetupRequestOpensTheSetupProgramOnce) {
    m.write("C:\\AW\\SETUP.CHK", "");
    // The script starts AWMENU a second time after the setup program. That run reaches the menu
    // because the first one removed SETUP.CHK; with the file still there it would lead to the
    // setup program again.
    m.run("AWMENU", "run AWMENU\nexpect M A I N    M E N U\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG", "AWMENU"}));
    EXPECT_FALSE(m.exists("C:\\AW\\SETUP.CHK"));
    // The aperture table is loaded for the setup program whatever was loaded before.
    EXPECT_EQ(m->kernel().params().byte(8), 1);
}

TEST_F(MainMenu, AMissingSetupFileIsToldAndLeadsToTheSetupProgramWithNothingPushed) {
    m.remove("C:\\AW\\GSETUP.PRM");
    // A mark that a push of the setup values would overwrite; finding it unchanged afterwards
    // shows that there was no push.
    m->kernel().slot(8).text = "untouched";
    m.run("AWMENU", "expect GSETUP.PRM file not available or defective\nexpect Strike any key\nkey ENTER\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG"}));
    EXPECT_EQ(m->kernel().slot(8).text, "untouched");
    EXPECT_EQ(m->kernel().params().byte(8), 1) << "the table of the name file is loaded";
}

// The first item and F1 lead to the setup program.
TEST(MainMenuChaining, TheFirstItemAndF1StartTheSetupProgram) {
    for (const char* script : {"zone 1\n", "key F1\n"}) {
        MenuMachine m;
        m.stub("AWCONFIG");
        m.menuSetLoaded();
        m.run("AWMENU", script);
        EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG"})) << script;
        // The 2000 Hz tone belongs to the chaining error, so its absence shows that the setup
        // program was found.
        EXPECT_EQ(m.tones(2000), 0) << script;
    }
}

TEST_F(MainMenu, AMissingDriverModuleEndsTheProgram) {
    m.remove("C:\\AW\\MOUSE.BIN");
    m.run("AWMENU", "expect MODULE: MOUSE.BIN MISSING ON DEFAULT DISK\nexpect Cannot continue\n");
    // The history holds one entry: without the driver the menu is neither chained from nor started
    // again.
    EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
    EXPECT_NE(m.row(1).find("MODULE: MOUSE.BIN"), std::string::npos);
}

// The table is given 5 at position 10 while the file holds 71 there, so the value found afterwards
// tells whether the file was read. With byte 8 at 1 the 5 survives; with 0 it becomes 71. Byte 8
// ends at 1 and the file's name is shown in both cases.
TEST(MainMenuEntry, AnApertureTableAlreadyLoadedIsNotLoadedAgain) {
    for (int loaded : {0, 1}) {
        MenuMachine m;
        m.menuSetLoaded();
        m.write("C:\\AW\\OTHER.APT", "10,71,72,73\r\n999,0,0,0\r\n");
        m.write("C:\\AW\\A_PER.PRM", "OTHER\r\n");
        auto& table = m->kernel().room<ApertureTableState>();
        table.set(10, 0, 5);
        m->kernel().params().setByte(8, loaded);
        m.run("AWMENU", "");
        EXPECT_EQ(table.get(10, 0), loaded ? 5 : 71) << loaded;
        EXPECT_EQ(m->kernel().params().byte(8), 1);
        EXPECT_EQ(m->screen().textAt(22, 44, 10), " OTHER    ");
    }
}

TEST(MainMenuEntry, ATableThatFailsToLoadIsClearedAndShownAsUndefined) {
    MenuMachine m;
    m.menuSetLoaded();
    m.write("C:\\AW\\A_PER.PRM", "NOSUCH\r\n");
    auto& table = m->kernel().room<ApertureTableState>();
    // The old value must not outlive the failed load: entry 10 goes from 5 to 0, and byte 8 says
    // that no table is loaded.
    table.set(10, 0, 5);
    m.run("AWMENU", "");
    EXPECT_EQ(table.get(10, 0), 0);
    EXPECT_EQ(m->kernel().params().byte(8), 0);
    EXPECT_EQ(m->screen().textAt(22, 44, 10), " undef.   ");
}

TEST(MainMenuEntry, AJobWithoutANameIsNamedBackupBeforeItsBackup) {
    // The kernel says a backup is due; the job has a name or not.
    for (bool named : {false, true}) {
        MenuMachine m;
        m.menuSetLoaded();
        test::InterceptingVector v(m->kernel());
        v.answer([named](const test::RecordedCall& c, test::InterceptingVector& k) {
            if (c.name == "DbJob.BackupDue" || c.name == "DbJob.GetName") {
                // Status 1 from BackupDue means that a backup is due. For GetName, 0 means that
                // the job has a name and 1 that it has none, so the unnamed case must go through
                // SetName first.
                k.status(c.name == "DbJob.GetName" && named ? 0 : 1);
                return true;
            }
            // These two are answered here too, so no real backup is made; the calls are recorded
            // all the same.
            return c.name == "DbJob.SetName" || c.name == "DbJob.Backup";
        });
        m.runOver<AwMenu>(v, "");
        std::vector<std::string> job;
        std::string nameGiven;
        for (const auto& c : v.calls) {
            // rfind from position 0 tests for a prefix, which leaves out the other kernel calls of
            // the entry sequence.
            if (c.name.rfind("DbJob.", 0) != 0) continue;
            job.push_back(c.name);
            if (c.name == "DbJob.SetName") nameGiven = c.transfer;
        }
        if (named) {
            EXPECT_EQ(job, (std::vector<std::string>{"DbJob.BackupDue", "DbJob.GetName", "DbJob.Backup"}));
        } else {
            EXPECT_EQ(job, (std::vector<std::string>{"DbJob.BackupDue", "DbJob.GetName", "DbJob.SetName",
                                                     "DbJob.Backup"}));
            EXPECT_EQ(nameGiven, "BACKUP");
        }
    }
}

TEST(MainMenuEntry, NoBackupWhenNoneIsDue) {
    MenuMachine m;
    m.menuSetLoaded();
    test::InterceptingVector v(m->kernel());
    v.answer([](const test::RecordedCall& c, test::InterceptingVector& k) {
        // Returning false leaves the call to the kernel, so the rest of the menu works as usual.
        if (c.name != "DbJob.BackupDue") return false;
        k.status(0);
        return true;
    });
    m.runOver<AwMenu>(v, "");
    EXPECT_EQ(v.callsOf("DbJob.GetName").size(), 0u);
    EXPECT_EQ(v.callsOf("DbJob.Backup").size(), 0u);
}

TEST(MainMenuEntry, TheMenuFilesAreLoadedOnceAndAMissingOneStopsTheProgram) {
    {
        MenuMachine m;
        // The set is deliberately not preloaded, so this first run reads the files. The second run
        // uses the same machine and must find text 801 in place, without a call to Menu.LoadFile.
        m.run("AWMENU", "");
        EXPECT_EQ(m->kernel().texts().at(801), "AWMENU    ");
        test::InterceptingVector v(m->kernel());
        m.runOver<AwMenu>(v, "");
        EXPECT_EQ(v.callsOf("Menu.LoadFile").size(), 0u) << "the kernel holds the set already";
    }
    // One file is removed at a time, on a new machine, so that the message can be tied to that
    // file.
    for (const char* file : {"AWMENU.MEN", "AWMENU.TXT", "AWMENU.CMT"}) {
        MenuMachine m;
        m.remove(std::string("C:\\AW\\") + file);
        m.run("AWMENU", std::string("expect FILE ") + file + " NOT FOUND\n");
        EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
        EXPECT_EQ(m.row(3).find("M A I N"), std::string::npos) << "no menu without its files";
    }
    {
        MenuMachine m;
        m.write("C:\\AW\\AWMENU.TXT", "TEXTFILE\nVERSION 1\nTEXT five Hello\n");
        m.run("AWMENU", "expect FILE AWMENU.TXT DAMAGED: line 3: \n");
        EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
        EXPECT_EQ(m.row(3).find("M A I N"), std::string::npos) << "no menu with a damaged file";
    }
}

}  // namespace
}  // namespace aw
