// AWSYMLIB: its menu files against its rows, the start-up paths, the main menu, the requests to the
// utilities and the rules of names, directories and printed pages.
#include "editor/awsymlib.h"

#include <gtest/gtest.h>

#include <set>

#include "browser/handover_items.h"
#include "editor/library_directories.h"
#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "resident/menus/menu_files.h"
#include "resident/menus/menu_set.h"
#include "tests/editor/library_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::LibraryPad;
using test::LibraryShell;

// Reads from the source tree through AW_SOURCE_DIR, so the menu test checks the data files kept
// with the sources and does not depend on the working directory.
std::string dataFile(const char* name) {
    return test::readFile(std::string(AW_SOURCE_DIR) + "/data/" + name);
}

// The three files are cross-checked: each row's menu and entry must exist in the .MEN file, and
// each entry's text number must exist in the .TXT file. A failed read ends the test at once,
// because the later checks dereference the data that was read.
TEST(LibraryMenus, HoldEveryMenuAndEntryTheProgramNames) {
    FileReading<MenuFileData> menus = readMenuFile(dataFile("AWSYMLIB.MEN"));
    ASSERT_TRUE(menus.ok()) << describeProblem("AWSYMLIB.MEN", menus.problem);
    FileReading<TextFileData> texts = readTextFile(dataFile("AWSYMLIB.TXT"));
    ASSERT_TRUE(texts.ok()) << describeProblem("AWSYMLIB.TXT", texts.problem);
    EXPECT_EQ(texts.data->owner, "AWSYMLIB");
    FileReading<CommentFileData> comments = readCommentFile(dataFile("AWSYMLIB.CMT"));
    ASSERT_TRUE(comments.ok()) << describeProblem("AWSYMLIB.CMT", comments.problem);
    const auto& m = menus.data->menus;
    // Gives null both when the menu is absent and when the menu has no such live entry, so one
    // null check covers either failure.
    auto entry = [&](int menu, int e) -> const MenuEntry* {
        auto it = m.find(static_cast<int16_t>(menu));
        return it == m.end() ? nullptr : it->second.live(static_cast<int16_t>(e));
    };
    // A row with entry 0 names a menu as a whole, so only the menu's presence is required of it.
    for (const AwSymlib::Row& row : AwSymlib::kRows) {
        ASSERT_EQ(m.count(row.menu), 1u) << row.menu;
        if (row.entry != 0) EXPECT_NE(entry(row.menu, row.entry), nullptr) << row.menu << "," << row.entry;
    }
    for (int menu : {0, 1, 2, 3, 4, 5, 7, 8, 11, 13, 15, 16, 90})
        EXPECT_EQ(m.count(static_cast<int16_t>(menu)), 1u) << menu;
    // The entries the program picks or writes without a row of its own.
    for (auto [menu, e] : {std::pair{11, 1}, {11, 4}, {11, 7}, {11, 8}, {11, 10}, {11, 11}, {11, 13},
                           {11, 14},         {7, 1},  {7, 2},  {7, 3},  {7, 4},   {7, 15},  {7, 16},
                           {7, 17},          {7, 18}, {15, 1}, {15, 2}, {16, 1},  {90, 8},  {90, 9},
                           {3, 5},           {3, 7},  {3, 9},  {3, 6},  {3, 8},   {3, 10},  {13, 14}})
        EXPECT_NE(entry(menu, e), nullptr) << menu << "," << e;
    // Entry 9 of menu 90 must be open to picking: the request cases further down pick it before
    // asking for the COMP, DEVI and NET listings.
    EXPECT_EQ(entry(90, 9)->kind, EntryKind::Selectable);
    // The captions of the editor's trace width and text size menus.
    EXPECT_EQ(texts.data->texts.count(3500), 1u);
    EXPECT_EQ(texts.data->texts.count(4300), 1u);
    // No two entries, even of different menus, may share a text number. The insert reports false
    // the second time a number turns up, which names the later of the two entries.
    std::set<int16_t> used;
    for (const auto& [number, menu] : m)
        for (const auto& [e, item] : menu.entries) {
            EXPECT_EQ(texts.data->texts.count(item.text), 1u) << number << "," << e;
            EXPECT_TRUE(used.insert(item.text).second) << number << "," << e;
        }
}

// Start-up paths: what the program shows first by the hand-over bytes it finds.
TEST(LibraryStartUp, PathsByTheHandOverBytes) {
    struct Case {
        const char* name;
        int16_t layoutObject, callFlag;
        int editSymbol;  // -1: the handle of the symbol B, -2: a handle no symbol has
        const char* expectText;
    };
    // B is the second of three symbols, hence "2 of 3". The last case leaves a valid handle but no
    // call flag, and the main menu still comes up: the handle alone does not start the browser.
    const Case cases[] = {
        {"layout object", 1, 0, 0, nullptr},
        {"browse a valid symbol", 0, 1, -1, "Symbol ( 2 of 3):  B"},
        {"browse nothing", 0, 1, 0, "LIB MEMORY USED IN"},
        {"browse an unknown handle", 0, 1, -2, "LIB MEMORY USED IN"},
        {"no hand-over", 0, 0, -1, "LIB MEMORY USED IN"},
    };
    for (const Case& c : cases) {
        LibraryShell s;
        s.symbol("A", {{}});
        const int16_t b = s.symbol("B", {{}});
        s.symbol("C", {{}});
        s.k().Param.Set(param_byte::kLayoutObjectEdit, c.layoutObject);
        s.k().Param.Set(param_byte::kLibraryCallFlag, c.callFlag);
        // B's handle is known only once the symbols of this shell are made, so the table holds
        // markers: -1 becomes that handle, -2 becomes 99 and 0 stays 0.
        s.k().AuxParam.Set(param_word::kEditSymbol, c.editSymbol == -1 ? b : c.editSymbol == -2 ? 99 : 0);
        // A layout object goes straight on to the editor, here a stand-in.
        const std::vector<std::string>& editor = s.editorStandIn();
        // The layout object case has no text to wait for and runs an empty script, since it leaves
        // for the editor without showing the main menu.
        s.run(c.expectText ? std::string("expect ") + c.expectText : std::string());
        // Only the case that browses B may end with the flag at 1. An empty or unknown handle
        // starts with 1 as well, but falls back to the main menu and must end with 0.
        EXPECT_EQ(s.k().Param.Get(param_byte::kLibraryCallFlag),
                  c.callFlag == 1 && c.editSymbol == -1 ? 1 : 0)
            << c.name << ": the main menu clears the call flag, the browser keeps it";
        if (c.layoutObject) {
            EXPECT_EQ(s.k().Param.Get(param_byte::kViewContent), 0) << c.name;
            EXPECT_NE(s.machine()->kernel().texts()[kernel_text::kMenuSetOwnerText].find("AWSYMLIB"),
                      std::string::npos)
                << "the menu set is loaded before the chain on to the editor";
            // Comparing the whole list also catches a second start of the editor or of another
            // program.
            EXPECT_EQ(editor, std::vector<std::string>{"AWEDIT"}) << c.name << ": straight on to the editor";
        }
    }
}

TEST(LibraryStartUp, TheMainMenuShowsTheLibraryMemoryAndTheFields) {
    LibraryShell s;
    s.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    s.k().Xfer.Put("C:\\MYLIB\\");
    // The slot is written from the transfer string, so the Put has to come first.
    s.k().Slot.Write(string_slot::kSymbolDirSlot);
    s.run("expect LIB MEMORY USED IN 0%");
    const MenuSet& set = s.machine()->kernel().room<MenuSet>();
    // The directory must appear in two places: the entry of the loaded menu set and text 1309 of
    // the kernel's table.
    EXPECT_EQ(set.find(3)->entries.at(10).entryText, "C:\\MYLIB\\");
    EXPECT_EQ(s.machine()->kernel().texts()[1309], "C:\\MYLIB\\");
    EXPECT_EQ(set.find(90)->current, 8) << "the prefix switch starts off";
    EXPECT_EQ(s.machine()->kernel().texts()[2314], "sh:");
}

// The requests to the utilities: every argument padded to 8, the words of the request and the
// bytes the library leaves for the utilities.
TEST(LibraryRequests, ItemsOfEachRequest) {
    struct Case {
        const char* script;
        const char* a1;
        const char* a2;
        const char* a3;
        int16_t w3, function;
    };
    // Both 3 13 and 3 12 send function 5; the third word, 1 after the confirmation in menu 15,
    // tells them apart. With 90 9 picked, the listings take a typed prefix: ABCDEFGHIJ is cut to
    // its first 8 characters, and a bare ENTER sends 8 blanks.
    const Case cases[] = {
        {"menu 3 13", "        ", ".LAY    ", "        ", 0, 5},
        {"menu 3 14", "        ", ".LAY    ", "        ", 0, 8},
        {"menu 3 12\nmenu 15 2", "ALL     ", ".LAY    ", "        ", 1, 5},
        {"menu 1 12", "FILE    ", "        ", "        ", 0, 3},
        {"menu 1 16", "SYM     ", "        ", "        ", 0, 3},
        {"menu 90 9\nmenu 1 14\ntype R1\nkey ENTER", "COMP    ", "        ", "R1      ", 0, 3},
        {"menu 90 9\nmenu 1 15\nkey ENTER", "DEVI    ", "        ", "        ", 0, 3},
        {"menu 90 9\nmenu 1 13\ntype ABCDEFGHIJ\nkey ENTER", "NET     ", "        ", "ABCDEFGH", 0, 3},
    };
    for (const Case& c : cases) {
        LibraryShell s;
        // Starts from a value other than 0, so that the zeros expected after the run prove the
        // library wrote them.
        s.k().Param.Set(param_byte::kLibraryParam26, 7);
        s.k().Param.Set(param_byte::kLibraryParam28, 7);
        test::InterceptingVector vector(s.machine()->kernel());
        // Returns the name of the program the library goes on to; it is empty when the library
        // ends without sending a request, as in the refusal test below.
        const std::string next = s.machine().runOver<AwSymlib>(vector, c.script);
        EXPECT_EQ(next, "AWTOOLS") << c.script;
        NamedItemStore& items = s.machine()->kernel().items();
        ASSERT_NE(items.find(kernel_item::kUtilityCallItem), nullptr) << c.script;
        EXPECT_EQ(items.find(kernel_item::kUtilityCallItem)->name.substr(0, 8), "AWSYMLIB");
        const auto& e = items.find(kernel_item::kUtilityCallItem)->entries.at(0);
        EXPECT_EQ(e[1], 0) << c.script;
        EXPECT_EQ(e[2], c.w3) << c.script;
        EXPECT_EQ(e[3], c.function) << c.script;
        EXPECT_EQ(e[4], 0) << c.script;
        EXPECT_EQ(items.find(kernel_item::kUtilityArgItems[0])->name, c.a1) << c.script;
        EXPECT_EQ(items.find(kernel_item::kUtilityArgItems[1])->name, c.a2) << c.script;
        EXPECT_EQ(items.find(kernel_item::kUtilityArgItems[2])->name, c.a3) << c.script;
        // A request fills nine argument items. The six it does not use must still exist and hold
        // blanks.
        for (int i = 3; i < 9; ++i) EXPECT_EQ(items.find(kernel_item::kUtilityArgItems[i])->name, "        ");
        EXPECT_EQ(s.k().Param.Get(param_byte::kLibraryParam26), 0);
        EXPECT_EQ(s.k().Param.Get(param_byte::kSymbolZoom), 10);
        EXPECT_EQ(s.k().Param.Get(param_byte::kLibraryParam28), 0);
    }
}

// Entry 2 of menu 15 confirms, as the request cases show, and entry 1 refuses. Had either stray
// pick counted as a yes, the run would have gone on to AWTOOLS and left a request item behind.
TEST(LibraryRequests, SaveAllRefusedSendsNothingAndAStrayPickNeverConfirms) {
    LibraryShell s;
    test::InterceptingVector vector(s.machine()->kernel());
    // Beside the box, another menu's entry and the box's heading are no answer; NO refuses.
    const std::string next =
        s.machine().runOver<AwSymlib>(vector, "menu 3 12\nmenu 8 3\nmenu 15 0\nmenu 15 1");
    EXPECT_EQ(next, "");
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kUtilityCallItem), nullptr);
}

// A name has 1 to 8 characters, without blanks, dots or path characters. The wildcards * and ?
// pass only when the name is a prefix: R* is refused as a name and accepted as a prefix.
TEST(LibraryRules, NewNamesFileNamesAndPrefixes) {
    struct Case {
        const char* name;
        bool prefix;
        bool valid;
    };
    for (const Case& c : {Case{"DIP14", false, true}, Case{"A", false, true}, Case{"ABCDEFGH", false, true},
                          Case{"ABCDEFGHI", false, false}, Case{"", false, false}, Case{"A B", false, false},
                          Case{"..\\X", false, false}, Case{"A.B", false, false}, Case{"R*", false, false},
                          Case{"R*", true, true}, Case{"R?1", true, true}, Case{"C:X", true, false},
                          Case{"SO-8_$", false, true}})
        EXPECT_EQ(LibraryNameValid(c.name, c.prefix), c.valid) << c.name;
}

TEST(LibraryRules, TheDirectoryRule) {
    // 3 characters of drive and root, 28 of name and the closing backslash make exactly 32, the
    // longest path accepted.
    const std::string p32 = "C:\\" + std::string(28, 'D') + "\\";
    ASSERT_EQ(p32.size(), 32u);
    EXPECT_EQ(LibraryPathRule(p32), p32);
    // 31 characters still leave room for the backslash; the case before shows that a path already
    // ending in one does not get another.
    EXPECT_EQ(LibraryPathRule(p32.substr(0, 31)), p32) << "the backslash is added";
    EXPECT_EQ(LibraryPathRule(p32 + "E"), std::nullopt) << "33 characters";
    EXPECT_EQ(LibraryPathRule("C:"), "C:\\");
    EXPECT_EQ(LibraryPathRule("C"), std::nullopt);
}

// Six lines to the inch, up to 21 inches: 21 gives 126. At 22, where the product would be 132, and
// at 0 or below, the result is 66, the same as for 11 inches.
TEST(LibraryRules, PrinterPageLines) {
    for (auto [inches, lines] : {std::pair{11, 66}, {12, 72}, {21, 126}, {22, 66}, {0, 66}, {-3, 66}, {1, 6}})
        EXPECT_EQ(PrinterPageLines(static_cast<int16_t>(inches)), lines) << inches;
}

// Each bit adds its own part of the word: 1 gives 34, 2 gives 20 and 4 gives 8. The parts share no
// bits, so 7 gives 34 + 20 + 8 = 62.
TEST(LibraryRules, DefaultPadShapeWord) {
    for (auto [bits, word] : {std::pair{0, 0}, {1, 34}, {2, 20}, {4, 8}, {7, 62}})
        EXPECT_EQ(DefaultPadShapeWord(static_cast<int16_t>(bits)), word) << bits;
}

TEST(LibraryDirectories, ASymbolDirectoryTypedIsProbedAndStored) {
    LibraryShell s;
    // The x only lets parent_path yield the host directory of C:\NEWLIB; no file x is made.
    std::filesystem::create_directories(s.machine().hostFile("C:\\NEWLIB\\x").parent_path());
    // A path too short is refused without a probe; one whose directory is not there by the probe.
    s.run(
        "menu 3 10\nexpect Symbol dir new - \ntype C\nkey ENTER\nexpect <C> not available\nkey ENTER\ntype "
        "C:\\MISSING\nkey ENTER\nexpect <C:\\MISSING\\> not available\nkey ENTER\ntype C:\\NEWLIB\nkey "
        "ENTER");
    // Read brings the slot into the transfer string, so it must come before the Get.
    s.k().Slot.Read(string_slot::kSymbolDirSlot);
    EXPECT_EQ(s.k().Xfer.Get(), "C:\\NEWLIB\\");
    EXPECT_EQ(s.machine()->kernel().texts()[1309], "C:\\NEWLIB\\");
    // One tone for each of the two refusals, C and C:\MISSING; the lower bound leaves room for
    // further tones at 800.
    EXPECT_GE(s.tones(800), 2);
}

}  // namespace
}  // namespace aw
