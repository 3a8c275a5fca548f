/*
 * Checks the text viewer at two levels: the function that splits a file's bytes into screen lines,
 * and whole sessions of function 7 from the prompt for a name to the return to the caller. The
 * sessions page through a generated file whose line numbers tell which part is on the screen, and
 * keep copies of the screen at named script steps. Sounds are checked by counting the speaker's
 * tones by frequency, which tells page ends, picks and failed names apart without looking at the
 * screen.
 */
#include "utilities/text_viewer.h"

#include <gtest/gtest.h>

#include <map>

#include "utility_test_support.h"

namespace aw {

namespace {

using test::TestRequest;
using test::UtilityMachine;

struct BreakCase {
    const char* name;
    std::string bytes;
    // The flag of a line is true for a piece that fills all 80 characters, even if the file's own
    // line end follows at once; shorter pieces have false.
    std::vector<ViewerLine> lines;
};

TEST(ViewerLines, BreaksAtAnyRunOfLineEndsAndCutsAtEightyCharacters) {
    // Three fillers show where the cuts fall: 80 + 80 + 40 = 200 characters give two full pieces
    // and a rest.
    const std::string a80(80, 'A'), b80(80, 'B'), c40(40, 'C');
    const BreakCase cases[] = {
        {"carriage return and line feed", "ABC\r\nDEF\r\n", {{"ABC", false}, {"DEF", false}}},
        {"line feed alone", "ABC\nDEF", {{"ABC", false}, {"DEF", false}}},
        {"carriage return alone", "ABC\rDEF\r", {{"ABC", false}, {"DEF", false}}},
        {"blank lines are not shown", "ABC\r\n\r\n\n\rDEF\n\n", {{"ABC", false}, {"DEF", false}}},
        {"breaks before the first line", "\r\n\nABC", {{"ABC", false}}},
        {"200 characters are three screen lines",
         a80 + b80 + c40 + "\r\nX",
         {{a80, true}, {b80, true}, {c40, false}, {"X", false}}},
        {"a full piece followed by its break shows no empty line",
         a80 + "\r\nX",
         {{a80, true}, {"X", false}}},
        {"79 characters stay one line",
         std::string(79, 'Z') + "\nX",
         {{std::string(79, 'Z'), false}, {"X", false}}},
        {"other control characters are text",
         "A\tB\x1a"
         "C",
         {{"A\tB\x1a"
           "C",
           false}}},
        {"nothing but breaks", "\r\n\r\n", {}},
        {"empty file", "", {}},
    };
    for (const BreakCase& c : cases) EXPECT_EQ(ViewerLines(c.bytes), c.lines) << c.name;
}

// Lines "LINE 04" .. "LINE 60" after a first line, a line of 200 characters and a blank line, with
// every kind of line end: screen line n + 1 is "LINE n".
std::string longFile() {
    std::string text =
        "FIRST\r\n" + std::string(80, 'A') + std::string(80, 'B') + std::string(40, 'C') + "\n\n";
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int n = 4; n <= 60; ++n) {
        text += (n < 10 ? "LINE 0" : "LINE ") + std::to_string(n) + ends[n % 3];
        if (n % 7 == 0) text += "\r\n";
    }
    return text;
}

class TextViewerTest : public ::testing::Test {
protected:
    TextViewerTest() {
        test::writeFile(u.m.hostFile("C:\\CADJOB\\LONG.TXT"), longFile());
        u.m.onScreen = [this](const std::string& name) { shots.insert_or_assign(name, u.m->screen()); };
    }
    // No file is named in the request, so each session starts at the viewer's prompt.
    void view(const std::string& script) {
        TestRequest r;
        r.function = 7;
        u.call(r, script);
    }
    // 800 hertz sounds once at the end of a file and once for each name that is not found.
    int beeps() {
        int n = 0;
        for (const Tone& t : u.m->speaker().tones()) n += t.hertz == 800;
        return n;
    }
    // 50 hertz sounds when a full page stops and when a button is picked.
    int clicks() {
        int n = 0;
        for (const Tone& t : u.m->speaker().tones()) n += t.hertz == 50;
        return n;
    }

    UtilityMachine u;
    std::map<std::string, TextScreen> shots;
};

TEST_F(TextViewerTest, PagesOfTwentyInAlternatingColoursToTheEndOfTheFile) {
    view(
        "expect File specification - ( < / > to exit ) - \n"
        "type C:\\CADJOB\\LONG.TXT\nkey ENTER\nscreen 1\nzone 1\nscreen 2\nzone 1\nscreen 3\nzone 1\n"
        "screen end\nzone 1\n");
    EXPECT_EQ(u.history(), (std::vector<std::string>{"TCALLER", "AWTOOLS", "TCALLER"}));
    EXPECT_EQ(u.replyResult(), 0);
    // Checked first, because at() would throw on a screen that was not taken.
    ASSERT_EQ(shots.size(), 4u);

    const TextScreen& p1 = shots.at("1");
    EXPECT_EQ(p1.textAt(1, 1, 6), "FIRST ");
    EXPECT_EQ(p1.rowText(2), std::string(80, 'A'));
    EXPECT_EQ(p1.rowText(3), std::string(80, 'B'));
    EXPECT_EQ(p1.rowText(4), std::string(40, 'C') + std::string(40, ' '));
    EXPECT_EQ(p1.textAt(5, 1, 8), "LINE 04 ");
    EXPECT_EQ(p1.textAt(20, 1, 8), "LINE 19 ");
    EXPECT_EQ(p1.textAt(21, 1, 26), " Continue ...      Cancel ");
    // Pages alternate between foreground 10 and 14: the first and third have 10, the second and
    // the last 14.
    EXPECT_EQ(std::make_pair(int{p1.cell(1, 1).fg}, int{p1.cell(1, 1).bg}), std::make_pair(10, 1));
    EXPECT_EQ(std::make_pair(int{p1.cell(20, 1).fg}, int{p1.cell(20, 1).bg}), std::make_pair(10, 1));
    EXPECT_EQ(int{p1.cell(21, 20).fg}, 14) << "Continue, the current zone, shows the menu cursor";

    // The second page goes on under the first, which scrolls up; its lines are yellow.
    const TextScreen& p2 = shots.at("2");
    EXPECT_EQ(p2.textAt(24, 1, 8), "LINE 39 ");
    EXPECT_EQ(p2.textAt(23, 1, 8), "LINE 38 ");
    EXPECT_EQ(p2.textAt(25, 1, 26), " Continue ...      Cancel ");
    EXPECT_EQ(int{p2.cell(24, 1).fg}, 14);
    EXPECT_EQ(int{p2.cell(5, 1).fg}, 14) << "LINE 20, the page's first line";
    EXPECT_EQ(p2.textAt(5, 1, 8), "LINE 20 ");

    const TextScreen& p3 = shots.at("3");
    EXPECT_EQ(p3.textAt(24, 1, 8), "LINE 59 ");
    EXPECT_EQ(int{p3.cell(24, 1).fg}, 10);

    const TextScreen& end = shots.at("end");
    EXPECT_EQ(end.textAt(23, 1, 8), "LINE 60 ");
    EXPECT_EQ(end.textAt(24, 1, 30), "****  END OF FILE ****        ");
    EXPECT_EQ(end.textAt(25, 2, 12), "Continue....");
    EXPECT_EQ(int{end.cell(23, 1).fg}, 14);
    EXPECT_EQ(beeps(), 1);
    // Three full pages give 3 stops and 3 picks, 6 in all; the end of the file adds the beep but
    // no click.
    EXPECT_EQ(clicks(), 6) << "one at each page end, one at each pick";
}

TEST_F(TextViewerTest, CancelEndsTheViewerAtOnce) {
    view("type C:\\CADJOB\\LONG.TXT\nkey ENTER\nzone 2\n");
    EXPECT_EQ(u.history(), (std::vector<std::string>{"TCALLER", "AWTOOLS", "TCALLER"}));
    EXPECT_EQ(u.replyResult(), 0);
    // No beep: the end of the file was never reached.
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(u.m.scriptUsedUp());
}

TEST_F(TextViewerTest, APickBesideTheButtonsWaitsOn) {
    // Column 60 is on the buttons' row but right of the 26 columns they take up. The buttons still
    // being on row 21 shows that the page did not move on.
    view("type C:\\CADJOB\\LONG.TXT\nkey ENTER\nclick 60 21\nscreen still\nzone 2\n");
    EXPECT_EQ(shots.at("still").textAt(21, 2, 12), "Continue ...");
    EXPECT_EQ(u.replyResult(), 0);
}

TEST_F(TextViewerTest, NamesThatCannotBeOpenedAreNotFoundAndThePromptComesBack) {
    // A missing file, devices, another drive, a path above the root, wildcards and a folder.
    const std::vector<std::string> names{"C:\\CADJOB\\NOSUCH.TXT",
                                         "CON",
                                         "LPT1",
                                         "NUL.TXT",
                                         "D:\\LONG.TXT",
                                         "..\\..\\..\\LONG.TXT",
                                         "C:\\CADJOB\\*.TXT",
                                         "C:\\CADJOB\\LONG.?XT",
                                         "C:\\CADJOB"};
    // ENTER alone comes first, before any failed name could have put its message on the screen.
    std::string script = "key ENTER\nscreen empty\n";
    // Each name's screen is kept under its index, which the loop below uses to find it again.
    for (std::size_t i = 0; i < names.size(); ++i)
        script += "type " + names[i] + "\nkey ENTER\nscreen " + std::to_string(i) + "\n";
    view(script + "type /\nkey ENTER\n");
    EXPECT_EQ(u.history(), (std::vector<std::string>{"TCALLER", "AWTOOLS", "TCALLER"}));
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(shots.at("empty").textAt(12, 1, 41), "File specification - ( < / > to exit ) - ");
    EXPECT_EQ(shots.at("empty").textAt(12, 65, 9), "         ") << "an empty answer asks again, quietly";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TextScreen& s = shots.at(std::to_string(i));
        EXPECT_EQ(s.textAt(12, 65, 9), "Not found") << names[i];
        EXPECT_EQ(s.textAt(12, 1, 41), "File specification - ( < / > to exit ) - ") << names[i];
        // The prompt takes columns 1 to 41 and the message starts at 65, so the 23 columns between
        // them are the answer field.
        EXPECT_EQ(s.textAt(12, 42, 23), std::string(23, ' ')) << names[i] << ": the answer is blanked";
        EXPECT_EQ(s.textAt(1, 1, 5), "     ") << names[i] << ": nothing was shown";
    }
    // One beep for each name; the empty answer and the closing slash make none.
    EXPECT_EQ(beeps(), static_cast<int>(names.size()));
    // LPT1 is among the names, so a spool file would mean that it had been opened as a device.
    EXPECT_FALSE(std::filesystem::exists(u.m->drive().printerSpool())) << "nothing reached the printer";
}

TEST_F(TextViewerTest, ASlashLeavesAtOnce) {
    // The first character decides: text after the slash is not tried as a name, or there would be
    // a beep for a file not found.
    view("type /LONG.TXT\nkey ENTER\n");
    EXPECT_EQ(u.history(), (std::vector<std::string>{"TCALLER", "AWTOOLS", "TCALLER"}));
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(clicks(), 0);
}

}  // namespace
}  // namespace aw
