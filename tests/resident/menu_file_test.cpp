// The menu, text and comment files: what a good file gives, what a bad one is refused for, and
// Menu.LoadFile's search and whole-or-nothing loading.
#include "graphics_test_support.h"
#include "resident/menus/menu_files.h"

namespace aw {

using namespace aw::resident;
namespace {

// The sample mixes CR LF line ends, a comment line, a blank line and a kind in lower case, and all
// of them must be accepted.
TEST(MenuFiles, AGoodMenuFileGivesHeadingsEntriesKindsAndTexts) {
    // A MENU record gives the menu, its heading's text number, the heading's value and the return
    // menu, where "-" is read as -1. An ENTRY record gives the menu, the entry, its text number,
    // its value and its kind. So "MENU 5 20 4 0" has heading value 4 and parent 0. What follows
    // the bar is the entry's own text, without the blank after the bar.
    auto r = readMenuFile(
        "MENUFILE\r\n"
        "VERSION 1\r\n"
        "; the main menu\r\n"
        "\r\n"
        "MENU 0 10 0 -\r\n"
        "ENTRY 0 1 11 -3 COMMAND\r\n"
        "ENTRY 0 2 12 0 link 5 | Sub menu\r\n"
        "MENU 5 20 4 0 LAYERS |head\r\n"
        "ENTRY 5 14 21 15 SELECT\r\n");
    // This has to stop the test on failure, since the data is dereferenced right after it.
    ASSERT_TRUE(r.ok()) << r.problem.line << ": " << r.problem.message;
    const auto& menus = r.data->menus;
    ASSERT_EQ(menus.size(), 2u);
    const Menu& root = menus.at(0);
    EXPECT_EQ(root.headingText, 10);
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.entries.at(1).value, -3);
    EXPECT_EQ(root.entries.at(1).kind, EntryKind::Command);
    EXPECT_EQ(root.entries.at(2).kind, EntryKind::Link);
    // Menu 5 is defined further down than the entry that links to it, so a link may point forward
    // in the file.
    EXPECT_EQ(root.entries.at(2).target, 5);
    EXPECT_EQ(root.entries.at(2).entryText, "Sub menu");
    const Menu& sub = menus.at(5);
    EXPECT_EQ(sub.parent, 0);
    EXPECT_EQ(sub.headingValue, 4);
    EXPECT_TRUE(sub.layerMenu);
    EXPECT_EQ(sub.headingEntryText, "head");
    EXPECT_EQ(sub.entries.at(14).kind, EntryKind::Selectable);
}

TEST(MenuFiles, TextsKeepTheirBlanksAndTheOwnerIsKept) {
    // Just one blank separates the number from the text. The second blank of "TEXT 7  two"
    // therefore belongs to the text, as does the blank at the end of text 5, and a number with
    // nothing after it gives an empty text.
    auto r = readTextFile("TEXTFILE\nVERSION 1\nOWNER AWCOMPS\nTEXT 5 Gr: .025 \nTEXT 6\nTEXT 7  two\n");
    ASSERT_TRUE(r.ok()) << r.problem.message;
    EXPECT_EQ(r.data->owner, "AWCOMPS");
    EXPECT_EQ(r.data->texts.at(5), "Gr: .025 ");
    EXPECT_EQ(r.data->texts.at(6), "");
    EXPECT_EQ(r.data->texts.at(7), " two");
    auto c = readCommentFile("COMMENTFILE\nVERSION 1\nCOMMENT 50 0 Zoom and pan\nCOMMENT 50 11 \n");
    ASSERT_TRUE(c.ok()) << c.problem.message;
    // Comments are keyed by the pair of menu and entry, so menu 50 can hold one for entry 0 and
    // another for entry 11.
    EXPECT_EQ(c.data->comments.at({50, 0}), "Zoom and pan");
    EXPECT_EQ(c.data->comments.at({50, 11}), "");
}

enum class Kind { Menu, Text, Comment };

struct BadFile {
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    Kind kind;
    std::string body;  // after the two header lines
    int line;
    // A fragment that the message must contain, not the whole message.
    const char* says;
};

class MalformedFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedFiles, AreRefusedWithTheLineAndTheReason) {
    const BadFile& b = GetParam();
    const char* head = b.kind == Kind::Menu   ? "MENUFILE\nVERSION 1\n"
                       : b.kind == Kind::Text ? "TEXTFILE\nVERSION 1\n"
                                              : "COMMENTFILE\nVERSION 1\n";
    std::string text = b.line <= 2 && b.body.rfind("!", 0) == 0 ? b.body.substr(1) : head + b.body;
    FileProblem p = b.kind == Kind::Menu   ? readMenuFile(text).problem
                    : b.kind == Kind::Text ? readTextFile(text).problem
                                           : readCommentFile(text).problem;
    EXPECT_EQ(p.line, b.line) << p.message;
    EXPECT_NE(p.message.find(b.says), std::string::npos) << p.message;
}

// The part before the x's is 14 characters, so this line is 614 long. The next one is only 314
// long, but its text of 300 is over the limit of 255.
const std::string kLongLine = "MENU 0 1 0 - |" + std::string(600, 'x') + "\n";
const std::string kLongText = "MENU 0 1 0 - |" + std::string(300, 'x') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFiles,
    ::testing::Values(
        BadFile{"empty", Kind::Menu, "!", 1, "first line"},
        BadFile{"wrong_kind", Kind::Menu, "!TEXTFILE\nVERSION 1\n", 1, "MENUFILE"},
        BadFile{"wrong_version", Kind::Menu, "!MENUFILE\nVERSION 2\n", 2, "VERSION 1"},
        BadFile{"unknown_record", Kind::Menu, "MENU 0 1 0 -\nITEM 0 1\n", 4, "unknown record"},
        BadFile{"entry_before_menu", Kind::Menu, "ENTRY 3 1 1 0 COMMAND\n", 3, "before its MENU"},
        BadFile{"menu_twice", Kind::Menu, "MENU 3 1 0 -\nMENU 3 1 0 -\n", 4, "twice"},
        BadFile{"entry_twice", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 0 COMMAND\nENTRY 3 1 2 0 COMMAND\n", 5,
                "twice"},
        BadFile{"not_a_number", Kind::Menu, "MENU 3 x1 0 -\n", 3, "not a whole number"},
        BadFile{"entry_out_of_range", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1000 1 0 COMMAND\n", 4, "outside"},
        BadFile{"value_too_big", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 40000 COMMAND\n", 4, "outside"},
        BadFile{"negative_menu", Kind::Menu, "MENU -1 1 0 -\n", 3, "outside"},
        BadFile{"unknown_kind", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 0 TOGGLE\n", 4, "unknown entry kind"},
        BadFile{"link_without_menu", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 0 LINK\n", 4, "needs the menu"},
        BadFile{"link_to_nowhere", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 0 LINK 9\nMENU 4 1 0 -\n", 4,
                "linked menu 9"},
        BadFile{"return_to_nowhere", Kind::Menu, "MENU 3 1 0 8\n", 3, "return menu 8"},
        BadFile{"junk_after_kind", Kind::Menu, "MENU 3 1 0 -\nENTRY 3 1 1 0 COMMAND 7\n", 4, "unexpected"},
        BadFile{"layer_value", Kind::Menu, "MENU 100 1 0 - LAYERS\nENTRY 100 1 1 16 COMMAND\n", 4,
                "layer 0..15"},
        BadFile{"layers_misspelt", Kind::Menu, "MENU 100 1 0 - LAYER\n", 3, "LAYERS"},
        BadFile{"line_too_long", Kind::Menu, kLongLine, 3, "longer than"},
        BadFile{"text_too_long", Kind::Menu, kLongText, 3, "longer than 255"},
        BadFile{"control_character", Kind::Menu, "MENU 3 1 0 -\x01\n", 3, "control character"},
        BadFile{"no_owner", Kind::Text, "TEXT 1 A\n", 0, "OWNER"},
        BadFile{"two_owners", Kind::Text, "OWNER A\nOWNER B\n", 4, "second OWNER"},
        BadFile{"owner_too_long", Kind::Text, "OWNER AWCOMPSXX\n", 3, "8 characters"},
        BadFile{"text_801", Kind::Text, "OWNER A\nTEXT 801 X\n", 4, "801"},
        BadFile{"text_zero", Kind::Text, "OWNER A\nTEXT 0 X\n", 4, "outside"},
        BadFile{"text_twice", Kind::Text, "OWNER A\nTEXT 5 X\nTEXT 5 Y\n", 5, "twice"},
        BadFile{"comment_without_text", Kind::Comment, "COMMENT 5\n", 3, "takes a menu"},
        BadFile{"comment_record", Kind::Comment, "NOTE 5 1 x\n", 3, "unknown record"},
        BadFile{"comment_twice", Kind::Comment, "COMMENT 5 1 x\nCOMMENT 5 1 y\n", 4, "twice"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

TEST(MenuFiles, AFileLargerThanTheBoundIsRefusedWhole) {
    std::string text = "MENUFILE\nVERSION 1\n" + std::string(kMenuFileMaxBytes, ';');
    auto r = readMenuFile(text);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.problem.line, 0);
    EXPECT_EQ(describeProblem("X.MEN", {12, "bad"}), "X.MEN line 12: bad");
}

class MenuLoading : public test::GraphicsTest {};

TEST_F(MenuLoading, TheTextFileNamesItsOwnerInText801) {
    writeSystemFile("AWTEST.TXT", "TEXTFILE\nVERSION 1\nOWNER AWTEST\nTEXT 3 Zoom\n");
    k.Menu.LoadFile(1, "AWTEST.TXT");
    ASSERT_EQ(w.result.status, 0);
    k.Text.Get(801);
    // The owner comes back padded with blanks to 10 characters. A text file cannot define text 801
    // itself, as the text_801 case above shows, so the number is free for this.
    EXPECT_EQ(k.Xfer.Get(), "AWTEST    ");
    k.Text.Get(3);
    EXPECT_EQ(k.Xfer.Get(), "Zoom");
}

TEST_F(MenuLoading, AFileNotInTheCurrentDirectoryIsTakenFromTheSystemDirectory) {
    // The current directory exists but is empty, so the load can succeed only through the AW
    // directory.
    std::filesystem::create_directories(dir.path() / "JOB");
    drive.setCurrentDirectory("C:\\JOB\\");
    writeSystemFile("AWTEST.MEN", "MENUFILE\nVERSION 1\nMENU 0 0 0 -\n");
    k.Menu.LoadFile(0, "AWTEST.MEN");
    EXPECT_EQ(w.result.status, 0) << menus().loadProblem();
    EXPECT_NE(menus().find(0), nullptr);

    // The same file still lies in the AW directory, so this fails only because a name with a path
    // gets no second search.
    k.Menu.LoadFile(0, "C:\\JOB\\AWTEST.MEN");
    EXPECT_NE(w.result.status, 0) << "a path is looked for as named only";
    k.Menu.LoadFile(0, "NOSUCH.MEN");
    EXPECT_EQ(w.result.status, 1) << "missing";
    EXPECT_EQ(menus().loadProblem(), "NOSUCH.MEN: not found");
    EXPECT_EQ(k.Xfer.Get(), "NOSUCH.MEN: not found");
    k.Menu.LoadFile(0, "BAD\"NAME.MEN");
    EXPECT_NE(w.result.status, 0) << "a name the drive refuses is a file that is not there";
    k.Menu.LoadFile(3, "AWTEST.MEN");
    EXPECT_NE(w.result.status, 0) << "no such kind";
}

TEST_F(MenuLoading, AFaultyFileLeavesTheLoadedSetAsItWas) {
    writeSystemFile("GOOD.MEN", "MENUFILE\nVERSION 1\nMENU 0 0 0 -\nENTRY 0 1 5 0 COMMAND\n");
    writeSystemFile("BAD.MEN", "MENUFILE\nVERSION 1\nMENU 7 0 0 -\nENTRY 7 1 5 0 FROB\n");
    writeSystemFile("GOOD.TXT", "TEXTFILE\nVERSION 1\nOWNER GOOD\nTEXT 5 Hello\n");
    // Text 5 is valid but the OWNER record is missing, so neither the text nor the owner of
    // GOOD.TXT may change.
    writeSystemFile("BAD.TXT", "TEXTFILE\nVERSION 1\nTEXT 5 Other\n");
    k.Menu.LoadFile(0, "GOOD.MEN");
    k.Menu.LoadFile(1, "GOOD.TXT");
    ASSERT_EQ(w.result.status, 0);

    k.Menu.LoadFile(0, "BAD.MEN");
    EXPECT_EQ(w.result.status, 2) << "damaged, not missing";
    EXPECT_EQ(menus().loadProblem(), "BAD.MEN line 4: unknown entry kind 'FROB' (COMMAND, SELECT or LINK)");
    EXPECT_EQ(k.Xfer.Get(), "BAD.MEN line 4: unknown entry kind 'FROB' (COMMAND, SELECT or LINK)")
        << "the transfer buffer names the file and the line";
    EXPECT_NE(menus().find(0), nullptr);
    EXPECT_EQ(menus().find(7), nullptr);

    k.Menu.LoadFile(1, "BAD.TXT");
    EXPECT_EQ(w.result.status, 2);
    k.Text.Get(5);
    EXPECT_EQ(k.Xfer.Get(), "Hello");
    k.Text.Get(801);
    EXPECT_EQ(k.Xfer.Get(), "GOOD      ");
}

}  // namespace
}  // namespace aw
