/*
 * Checks how USERCODE.GER is read into pairs of name and description, and how the main menu offers
 * and starts them. The list tests call readUserRoutineList on a test machine's drive. The screen
 * tests run AWMENU with a script in which zone 3 opens the list and a following zone number picks
 * a routine, then look at the screen, the history of started programs and the tones.
 */
#include "mainmenu/user_routines.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "platform/run_error.h"

namespace aw {
namespace {

using test::MenuMachine;

// Numbering the pairs from 1 lets the last entry read tell where reading stopped.
std::string pairs(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "PROG" + std::to_string(i) + ",Routine number " + std::to_string(i) + "\r\n";
    return text;
}

TEST(UserRoutineList, ReadsPairsUpToTwentyAndDropsANameWithoutItsDescription) {
    // Fields are taken in turn, whatever the line breaks: B alone on its line gets the next line
    // as its description, while LONELY at the end of the file finds none and is dropped. Quotes
    // keep a comma inside a field. Of 25 pairs the first 20 are kept.
    const struct {
        std::string file;
        std::size_t count;
        const char* lastName;
        const char* lastDescription;
    } cases[] = {
        {pairs(25), 20, "PROG20", "Routine number 20"},
        {pairs(3), 3, "PROG3", "Routine number 3"},
        {pairs(3) + "LONELY\r\n", 3, "PROG3", "Routine number 3"},
        {"A,first\r\nB\r\nsecond of B\r\n", 2, "B", "second of B"},
        {"\"NAME,1\",\"a description, with a comma\"\r\n", 1, "NAME,1", "a description, with a comma"},
        {"", 0, "", ""},
        {"\r\n\r\n", 0, "", ""},
    };
    for (const auto& c : cases) {
        MenuMachine m;
        m.write("C:\\AW\\USERCODE.GER", c.file);
        std::vector<UserRoutine> list = readUserRoutineList(m->drive());
        ASSERT_EQ(list.size(), c.count) << c.file;
        // back() must not be called on an empty vector.
        if (c.count == 0) continue;
        EXPECT_EQ(list.back().name, c.lastName);
        EXPECT_EQ(list.back().description, c.lastDescription);
    }
}

TEST(UserRoutineList, AMissingFileIsAnError) {
    MenuMachine m;
    m.remove("C:\\AW\\USERCODE.GER");
    // Caught by hand and not with EXPECT_THROW, because the number of the error is checked too.
    try {
        readUserRoutineList(m->drive());
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), kFileNotFound);
    }
}

class UserRoutineScreen : public ::testing::Test {
protected:
    // TOOLONGN is the eight-character cut of a longer name used below; it exists as a program so
    // that a chain by the cut name would succeed and be noticed.
    UserRoutineScreen() {
        m.menuSetLoaded();
        m.stub("PROG1");
        m.stub("TOOLONGN");
    }
    MenuMachine m;
};

TEST_F(UserRoutineScreen, OffersTheFirstTwentyAndCancelRedrawsTheMenu) {
    m.write("C:\\AW\\USERCODE.GER", pairs(25));
    m.run("AWMENU",
          "zone 3\n"
          "expect  Select User Coded Software Routine: \n"
          "expect Cancel\n"
          "zone 21\n"
          "zone 1000\n"
          "expect M A I N    M E N U\n");
    // PROG21 is in the file, yet zone 21 starts nothing: AWMENU remains the one program in the
    // history.
    EXPECT_EQ(m.history(), std::vector<std::string>{"AWMENU"});
}

TEST_F(UserRoutineScreen, ShowsEachRoutineOnItsRow) {
    m.write("C:\\AW\\USERCODE.GER", pairs(25));
    m.run("AWMENU", "zone 3\n");
    TextScreen& s = m->screen();
    // Routine i stands on row i + 2, so twenty of them fill rows 3 to 22 and leave row 23 to
    // Cancel.
    for (int i = 1; i <= 20; ++i) {
        std::string name = "PROG" + std::to_string(i);
        // The name field is eight wide, so PROG1 is compared with three blanks after it.
        name.resize(8, ' ');
        EXPECT_EQ(s.textAt(i + 2, 1, 8), name) << i;
        EXPECT_EQ(s.cell(i + 2, 1).fg, 14) << i;
        const std::string description = "Routine number " + std::to_string(i);
        EXPECT_EQ(s.textAt(i + 2, 10, static_cast<int>(description.size())), description) << i;
        EXPECT_EQ(s.cell(i + 2, 10).fg, 10) << i;
    }
    EXPECT_EQ(s.textAt(23, 1, 24), std::string(24, ' ')) << "no 21st routine";
    EXPECT_EQ(s.textAt(23, 25, 6), "Cancel");
}

TEST_F(UserRoutineScreen, ALongDescriptionStaysOnItsRow) {
    const std::string description(200, 'x');
    // The long description belongs to the twentieth routine, on row 22, where text running over
    // would spill onto the Cancel row or scroll the screen.
    m.write("C:\\AW\\USERCODE.GER", pairs(19) + "LAST," + description + "\r\n");
    m.run("AWMENU", "zone 3\n");
    TextScreen& s = m->screen();
    // From column 10 to column 80 there is room for 71 characters; the other 129 must not appear.
    EXPECT_EQ(s.textAt(22, 10, 71), description.substr(0, 71));
    EXPECT_EQ(s.textAt(23, 1, 24), std::string(24, ' '));
    EXPECT_EQ(s.textAt(23, 25, 6), "Cancel");
    EXPECT_EQ(s.textAt(1, 1, 37), " Select User Coded Software Routine: ") << "nothing scrolled";
}

TEST_F(UserRoutineScreen, APickedRoutineIsChainedTo) {
    m.write("C:\\AW\\USERCODE.GER", pairs(2));
    m.run("AWMENU", "zone 3\nzone 1\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "PROG1"}));
}

TEST_F(UserRoutineScreen, ALongNameIsShownCutAndChainedToAsWritten) {
    // The name as shown, TOOLONGN, is a program; the name as written is none.
    m.mainMenuOnce();
    m.write("C:\\AW\\USERCODE.GER", "TOOLONGNAME,A long name\r\n");
    m.run("AWMENU", "zone 3\nzone 1\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWMENU"}));
    // Eight characters of the name and then a blank show that the ninth, an A, was cut off.
    EXPECT_EQ(m->screen().textAt(3, 1, 9), "TOOLONGN ");
    EXPECT_EQ(m->screen().textAt(23, 60, 11), "NOT FOUND !");
}

TEST_F(UserRoutineScreen, AProgramThatCannotBeStartedIsNotFound) {
    for (const char* name : {"NOSUCH", "BAD NAME", "1PROG", ""}) {
        MenuMachine mm;
        mm.menuSetLoaded();
        mm.mainMenuOnce();
        // The quotes make the empty name and the name with a blank whole fields, so that all four
        // names reach the list and can be picked.
        mm.write("C:\\AW\\USERCODE.GER", std::string("\"") + name + "\",A routine\r\n");
        mm.run("AWMENU", "zone 3\nzone 1\nexpect NOT FOUND !\n");
        // A well-shaped listed name starts as a user-coded program and finds no library.
        std::vector<std::string> expected = std::string(name) == "NOSUCH"
                                                ? std::vector<std::string>{"AWMENU", "NOSUCH", "AWMENU"}
                                                : std::vector<std::string>{"AWMENU", "AWMENU"};
        EXPECT_EQ(mm.history(), expected) << name;
        EXPECT_EQ(mm.tones(800), 1) << name;
    }
}

TEST_F(UserRoutineScreen, AMissingOrEmptyListIsToldAndTheMenuComesBack) {
    const struct {
        bool present;
        const char* message;
        int beeps;
    } cases[] = {{false, "File USERCODE.GER not found - strike any key - ", 1},
                 {true, "File USERCODE.GER empty - strike any key - ", 0}};
    for (const auto& c : cases) {
        MenuMachine mm;
        mm.menuSetLoaded();
        if (c.present)
            mm.write("C:\\AW\\USERCODE.GER", "");
        else
            mm.remove("C:\\AW\\USERCODE.GER");
        // The message waits for a key, so the script has to press ENTER before it can expect the
        // menu again.
        mm.run("AWMENU",
               std::string("zone 3\nexpect ") + c.message + "\nkey ENTER\nexpect M A I N    M E N U\n");
        EXPECT_EQ(mm.history(), std::vector<std::string>{"AWMENU"});
        EXPECT_EQ(mm.tones(800), c.beeps) << c.message;
    }
}

}  // namespace
}  // namespace aw
