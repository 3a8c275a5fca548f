// The commands by name of AWSYMLIB: copy (to a new symbol, over one in use, onto itself, in a full
// library, onto an artwork pad symbol), rename, delete, and edit or create with the hand-over.
#include <gtest/gtest.h>

#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// Builds one step of a script: wait for the prompt, type the text, press Enter. Waiting first ties
// the answer to its question, so a command that asks in another order fails at the prompt.
std::string answer(const std::string& prompt, const std::string& text) {
    return "expect " + prompt + "\ntype " + text + "\nkey ENTER\n";
}

class LibraryCommands : public ::testing::Test {
protected:
    // The configuration goes to the shell as it is constructed, so a derived fixture can run the
    // same symbols with another capacity.
    explicit LibraryCommands(std::vector<std::string> config = {}) : s(std::move(config)) {}
    void SetUp() override {
        // The entries of SRC differ in size and shape, so a copy that repeats one entry or falls
        // back to defaults shows. Together with USED this makes the 2 symbols that the refusals
        // below count.
        src = s.symbol("SRC", {{0, 0, 60, 20, 2}, {100, 0, 70, 30, 0}, {200, 0}});
        s.k().DbSymbols.AddElement(src, 3, 0, 0, 200, 0, 1, 8);
        used = s.symbol("USED", {{0, 0}});
        u1 = s.component("U1", used);
    }
    LibraryShell s;
    int16_t src = 0, used = 0, u1 = 0;
};

// Item 2 of menu 15 confirms and item 1 of menu 16 acknowledges the result. The copy is looked up
// by name, as its handle is not known beforehand, and must carry the positions, sizes and shapes
// of the entries as well as the element.
TEST_F(LibraryCommands, ACopyToANewSymbolTakesEntriesShapesAndElements) {
    s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", "NEW1") +
          "expect Copy to NEW symbol <NEW1> ?\nmenu 15 2\nexpect End of copy to <NEW1>\nmenu 16 1");
    const resident::Symbol* n = s.symbolOf(s.handleOf("NEW1"));
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->entries.size(), 3);
    EXPECT_EQ(n->entries.at(2).x, 100);
    EXPECT_EQ(n->entries.at(2).cm, 70);
    EXPECT_EQ(n->entries.at(1).shape & 62, 2);
    EXPECT_EQ(n->elements.size(), 1);
}

// U1 refers to its symbol by handle. If the copy arrived under a new handle, the component would
// point to a symbol that is gone, so the name, the handle and the component's reference are
// checked together.
TEST_F(LibraryCommands, ACopyOverAUsedSymbolKeepsItsHandleAndItsComponentsShowTheCopy) {
    s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", "USED") +
          "expect <USED>  EXIST. Copy ?\nmenu 15 2\nexpect End of copy to <USED>\nmenu 16 1");
    EXPECT_EQ(s.handleOf("USED"), used);
    ASSERT_NE(s.symbolOf(used), nullptr);
    EXPECT_EQ(s.symbolOf(used)->entries.size(), 3);
    EXPECT_EQ(s.db().components().find(u1)->symbol, used);
    EXPECT_NE(s.symbolOf(src), nullptr);
}

// Source and target are the same symbol here, and clearing the target to make room would lose the
// data to be copied. The refusal must come without a question, and entries and element must still
// be there.
TEST_F(LibraryCommands, ACopyOntoItselfIsRefusedAndTheSymbolStays) {
    s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", "SRC") +
          "expect <SRC> is the symbol copied - not copied\nmenu 16 1");
    ASSERT_NE(s.symbolOf(src), nullptr);
    EXPECT_EQ(s.symbolOf(src)->entries.size(), 3);
    EXPECT_EQ(s.symbolOf(src)->elements.size(), 1);
}

// Being used does not stop a copy in general, as USED shows above; it does for a symbol whose
// component is an artwork pad. SRC has 3 entries, so the 2 found afterwards prove that D10 was not
// replaced.
TEST_F(LibraryCommands, ACopyNeverReplacesAnArtworkPadSymbol) {
    const int16_t pads = s.symbol("D10", {{0, 0}, {500, 500}});
    s.component("D10_01", pads, true);
    s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", "D10") +
          "expect Used in D10_01 - can't erase\nmenu 16 1");
    EXPECT_EQ(s.symbolOf(pads)->entries.size(), 2);
}

TEST_F(LibraryCommands, ABadTargetNameIsRefusedLikeAnUnknownOne) {
    // One name is longer than the 8 characters the prompts show, one has a dot, and the last is
    // ..\X with its backslash escaped for C++.
    for (const char* bad : {"TOOLONGNAME", "A.B", "..\\X"}) {
        s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", bad) +
              "expect <" + bad + "> SYMBOL UNDEFINED\nmenu 16 1");
        EXPECT_EQ(s.db().symbols().count(), 2u) << bad;
    }
}

TEST_F(LibraryCommands, ARenameOrANewSymbolToANameNoFileCanHaveIsRefused) {
    // A dot, a blank and a colon are tried. Each name goes through the rename and through the
    // creation in one script, so both commands have to make the check, and neither may leave a
    // symbol behind.
    for (const char* bad : {"A.B", "X Y", "C:Z"}) {
        s.run("menu 8 7\n" + answer("\"Old\" name - ", "SRC") + answer("\"NEW\" name - ", bad) +
              "expect SYMBOL UNDEFINED\nmenu 16 1\nmenu 8 17\n" + answer("Symbol name to edit - ", bad) +
              "expect SYMBOL UNDEFINED\nmenu 16 1");
        EXPECT_EQ(s.handleOf("SRC"), src) << bad;
        EXPECT_EQ(s.db().symbols().count(), 2u) << bad;
    }
}

// Renaming a symbol to its own name counts as an existing name too, so SRC to SRC is refused like
// SRC to USED. The messages pad names to 8 characters, which is why the expected texts contain
// blanks.
TEST_F(LibraryCommands, RenameRefusesAnExistingNameAndTakesANewOne) {
    s.run("menu 8 7\n" + answer("\"Old\" name - ", "SRC") + answer("\"NEW\" name - ", "USED") +
          "expect Other <USED    > exists\nmenu 16 1\nmenu 8 7\n" + answer("\"Old\" name - ", "SRC") +
          answer("\"NEW\" name - ", "SRC") + "expect Other <SRC     > exists\nmenu 16 1\nmenu 8 7\n" +
          answer("\"Old\" name - ", "SRC") + answer("\"NEW\" name - ", "RENAMED") +
          "expect Rename <SRC     > to <RENAMED > ?\nmenu 15 2");
    // The new name must lead to the old handle: a rename changes the symbol in place and does not
    // make a copy.
    EXPECT_EQ(s.handleOf("RENAMED"), src);
    EXPECT_EQ(s.handleOf("SRC"), 0);
}

// The use of a symbol is checked after the confirmation, so USED gets its question first and the
// refusal second. The unknown name is turned down without a question.
TEST_F(LibraryCommands, DeleteByNameRefusesAUsedSymbolAndTellsAnUnknownOne) {
    s.run("menu 8 5\n" + answer("Symbol name to delete - ", "USED") +
          "menu 15 2\nexpect Used in U1 - can't erase\nmenu 16 1\nmenu 8 5\n" +
          answer("Symbol name to delete - ", "NONE") +
          "expect <NONE    > SYMBOL UNDEFINED\nmenu 16 1\nmenu 8 5\n" +
          answer("Symbol name to delete - ", "SRC") + "menu 15 2");
    EXPECT_NE(s.symbolOf(used), nullptr);
    EXPECT_EQ(s.symbolOf(src), nullptr);
}

// Item 1 of menu 15 declines. The symbol must not exist at that point, or a refused creation would
// leave an empty one in the library.
TEST_F(LibraryCommands, ANewSymbolRefusedLeavesTheLibraryAsItWas) {
    s.run("menu 8 17\n" + answer("Symbol name to edit - ", "FRESH") +
          "expect Edit new symbol <FRESH> ?\nmenu 15 1");
    EXPECT_EQ(s.handleOf("FRESH"), 0);
    EXPECT_EQ(s.db().symbols().count(), 2u);
}

TEST_F(LibraryCommands, AnExistingSymbolGetsItsSpecialTextsAndEntryOneBeforeTheEditor) {
    // Starts without entries and elements, so whatever the checks find afterwards was added by the
    // command on its way to the editor.
    const int16_t bare = s.symbol("BARE", {});
    // The default pad comes from the setup's defaults through the default pad item.
    s.k().Param.Set(param_byte::kDefaultPadSizes[0], 70);
    s.k().Param.Set(param_byte::kDefaultPadSizes[1], 60);
    s.k().Param.Set(param_byte::kDefaultPadSizes[2], 50);
    s.k().Param.Set(param_byte::kDefaultPadHole, 30);
    // Taken by reference before the run and read after it, when it holds the program that was
    // started.
    const std::vector<std::string>& editor = s.editorStandIn();
    s.run("menu 8 17\n" + answer("Symbol name to edit - ", "BARE") +
          "expect Edit existing <BARE> ?\nmenu 15 2\n");
    const resident::Symbol* sym = s.symbolOf(bare);
    ASSERT_NE(sym, nullptr);
    // Two texts are expected, and as the symbol began empty they have the numbers 1 and 2. Their
    // connection numbers 1 and 2 tell the name from the description.
    ASSERT_EQ(sym->elements.size(), 2);
    EXPECT_EQ(sym->elements.at(1).text, "COMPNAME");
    EXPECT_EQ(sym->elements.at(1).connection, 1);
    EXPECT_EQ(sym->elements.at(1).flags & 8, 8);
    EXPECT_EQ(sym->elements.at(2).text, "COMPDESC");
    EXPECT_EQ(sym->elements.at(2).connection, 2);
    // The missing entry 1 is made at the origin with the default pad set above, three sizes and a
    // hole, all different so that swapped values show.
    ASSERT_EQ(sym->entries.size(), 1);
    EXPECT_EQ(sym->entries.at(1).x, 0);
    EXPECT_EQ(sym->entries.at(1).cm, 70);
    EXPECT_EQ(sym->entries.at(1).cl, 60);
    EXPECT_EQ(sym->entries.at(1).ml, 50);
    EXPECT_EQ(sym->entries.at(1).hole, 30);
    EXPECT_EQ(sym->flags & 1, 1) << "the browser's mark";
    EXPECT_EQ(s.k().AuxParam.Get(param_word::kEditSymbol), bare);
    // These parameters are how the editor receives its starting state, so they must be set before
    // the program hands over.
    EXPECT_EQ(s.k().Param.Get(param_byte::kSymbolZoom), 10);
    EXPECT_EQ(s.k().Param.Get(param_byte::kConductorWidthIndex), 2);
    EXPECT_EQ(s.k().Param.Get(param_byte::kTextSizeIndex), 1);
    EXPECT_EQ(s.k().Param.Get(param_byte::kDisplayOption24), 1);
    EXPECT_EQ(editor, std::vector<std::string>{"AWEDIT"}) << "a direct chain to the editor";
}

class FullLibraryCommands : public LibraryCommands {
protected:
    // Room for the two symbols with their entries and elements and little more.
    FullLibraryCommands() : LibraryCommands({"CAPACITY SYMBOLS 10"}) {}
};

// SRC brings 3 entries and an element, more than the room left. The copy must therefore be
// complete before the old symbol is given up; the count of 2 shows that the unfinished one was
// removed again.
TEST_F(FullLibraryCommands, ACopyOverASymbolInAFullLibraryLeavesTheOldOneWhole) {
    s.run("menu 8 3\n" + answer("\"From\" symbol name - ", "SRC") + answer("\"To\" symbol name - ", "USED") +
          "menu 15 2\nexpect Library full\nmenu 16 1");
    ASSERT_NE(s.symbolOf(used), nullptr);
    EXPECT_EQ(s.symbolOf(used)->entries.size(), 1) << "the old symbol as it was";
    EXPECT_EQ(s.handleOf("USED"), used);
    EXPECT_EQ(s.db().symbols().count(), 2u) << "the part built is gone";
}

}  // namespace
}  // namespace aw
