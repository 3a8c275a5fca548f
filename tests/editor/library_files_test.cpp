// The symbol files of AWSYMLIB: the preview of the symbol directory, the load of one file by name,
// and the saves it asks of the utilities, which use the directory the library shows.
#include <gtest/gtest.h>

#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "resident/menus/menu_set.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// run() replaces the shell but keeps the machine, so the slot, symbols and files set up beforehand
// are what the library program finds.
class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(s.machine().hostFile("C:\\LIB\\X").parent_path());
        // Slot.Write names only the slot, so the directory has to be in the transfer string first.
        s.k().Xfer.Put("C:\\LIB\\");
        s.k().Slot.Write(string_slot::kSymbolDirSlot);
    }
    // A symbol file of `pads` entries that holds the symbol under `inner`, not in the library.
    void file(const std::string& name, int pads, const std::string& inner = "INNER") {
        std::vector<LibraryPad> p;
        for (int i = 0; i < pads; ++i) p.push_back({static_cast<int16_t>(100 * i), 0});
        // The symbol is built in the library because SaveFile writes from a handle. Deleting it
        // afterwards lets the next call use the same inner name and keeps it out of the symbol
        // counts the tests take.
        const int16_t h = s.symbol(inner, p);
        s.symbolFile("C:\\LIB\\" + name + ".LAY", h);
        s.k().DbSymbols.Delete(h);
    }
    std::string entryText(int e) { return s.machine()->kernel().texts()[static_cast<int16_t>(1700 + e)]; }

    LibraryShell s;
};

TEST_F(LibraryFiles, ThePreviewPagesThirteenFilesAndLeavesTheLibraryAsItWas) {
    for (int i = 1; i <= 13; ++i) file((i < 10 ? "F0" : "F") + std::to_string(i), 1 + i % 3);
    file("OTHER", 1);
    // This F05 has one pad and the file F05 has 1 + 5 % 3 = 3, so a preview that overwrote the
    // symbol would show in its entry count.
    const int16_t same = s.symbol("F05", {{0, 0}});
    const std::size_t before = s.db().symbols().count();
    // Entries 15 down to 4 give twelve names a page, so F05 is at 15 - 4 = 11. The second menu 7 2
    // comes on the last page and gives the one 800 Hz tone; menu 7 3 goes back, so the texts read
    // below are the first page's.
    s.run(
        "menu 3 11\nexpect PREFIX (def=*) -\ntype F\nkey ENTER\nexpect Select Symbol for Display\n"
        // The first page: F01 in entry 15 down to F12 in entry 4.
        "menu 7 15\nexpect F01\nmenu 7 2\n"
        // The second page: F13 and blanks; a blank entry keeps the last pick.
        "menu 7 14\nmenu 7 15\nexpect F13\nmenu 7 2\nmenu 7 3\nmenu 7 11\nexpect F05\nmenu 7 17\nmenu 7 1");
    EXPECT_EQ(entryText(15), "F01");
    EXPECT_EQ(entryText(4), "F12");
    EXPECT_EQ(entryText(16).substr(4), " 13");
    EXPECT_EQ(s.db().symbols().count(), before) << "the previews are gone, and nothing else";
    ASSERT_NE(s.symbolOf(same), nullptr) << "a symbol of the previewed file's name stays";
    EXPECT_EQ(s.symbolOf(same)->entries.size(), 1);
    EXPECT_EQ(s.tones(800), 1) << "the second page has no further page";
}

TEST_F(LibraryFiles, TheSecondPageHoldsOneNameAndBlanks) {
    for (int i = 1; i <= 13; ++i) file((i < 10 ? "F0" : "F") + std::to_string(i), 1);
    s.run("menu 3 11\ntype F\nkey ENTER\nmenu 7 2\nmenu 7 15\nexpect F13\nmenu 7 14\nmenu 7 4");
    EXPECT_EQ(entryText(15), "F13");
    // An unused entry is filled with ten spaces, so no name of the first page stays on the second.
    for (int e = 4; e <= 14; ++e) EXPECT_EQ(entryText(e), std::string(10, ' ')) << e;
    EXPECT_EQ(s.machine()->kernel().room<resident::MenuSet>().find(7)->current, 15)
        << "a blank entry keeps the name picked last";
}

TEST_F(LibraryFiles, AFileWithoutTheMarkIsRefusedAndAnEmptyPrefixFindsNothing) {
    test::writeFile(s.machine().hostFile("C:\\LIB\\BAD.LAY"), "HELLO\r\n");
    const std::size_t before = s.db().symbols().count();
    // BAD.LAY is listed by its name alone and refused only when picked. The prefix Q is filled up
    // to eight characters with question marks, and a prefix with a path in it finds nothing
    // either.
    s.run(
        "menu 3 11\ntype B\nkey ENTER\nmenu 7 15\nexpect INCORRECT FILE FORMAT\nmenu 7 1\n"
        "menu 3 11\ntype Q\nkey ENTER\nexpect C:\\LIB\\Q???????.LAY No file(s)\n"
        "menu 3 11\ntype ../X\nkey ENTER\nexpect No file(s)");
    EXPECT_EQ(s.db().symbols().count(), before);
}

TEST_F(LibraryFiles, ALoadOverASameNamedSymbolKeepsItsHandleUnderTheTypedName) {
    const int16_t old = s.symbol("LOADME", {{0, 0}});
    // U1 refers to the symbol by handle, so a load that made a new symbol instead of refilling the
    // old one would leave U1 behind on the old pads.
    const int16_t u1 = s.component("U1", old);
    file("LOADME", 3, "TEMPL");
    s.run("menu 3 15\nexpect Load symbol name - \ntype LOADME\nkey ENTER\nexpect LOADME loaded");
    EXPECT_EQ(s.handleOf("LOADME"), old);
    ASSERT_NE(s.symbolOf(old), nullptr);
    EXPECT_EQ(s.symbolOf(old)->entries.size(), 3);
    EXPECT_EQ(s.handleOf("TEMPL"), 0) << "the symbol carries the name typed";
    EXPECT_EQ(s.db().components().find(u1)->symbol, old);
}

TEST_F(LibraryFiles, ALoadNeverReplacesAnArtworkPadSymbol) {
    const int16_t pads = s.symbol("D10", {{0, 0}, {500, 0}});
    s.component("D10_01", pads, true);
    file("D10", 1);
    const std::size_t before = s.db().symbols().count();
    // D10_01 uses D10, so the first load is refused; a missing file and a name with two dots fail
    // as well. Each failure has to lead back to the main menu for the next menu 3 15 to be taken.
    s.run(
        "menu 3 15\ntype D10\nkey ENTER\nexpect Used in D10_01 - can't erase\n"
        "menu 3 15\ntype NOFILE\nkey ENTER\nexpect C:\\LIB\\NOFILE.LAY not found\n"
        "menu 3 15\ntype A.B.C\nkey ENTER\nexpect not found");
    EXPECT_EQ(s.symbolOf(pads)->entries.size(), 2);
    EXPECT_EQ(s.db().symbols().count(), before);
}

TEST_F(LibraryFiles, TheUtilitiesLoaderNeverReplacesAnArtworkPadSymbolEither) {
    const int16_t pads = s.symbol("D10", {{0, 0}, {500, 0}});
    s.component("D10_01", pads, true);
    file("D10", 1);
    s.k().Param.Set(param_byte::kSelectionWord20, 0);
    s.run(
        "menu 3 14\nexpect Select Symbol file for LOAD\nzone 1\nzone -1500\nexpect Used in D10_01 - can't "
        "erase\n"
        "zone 1\nexpect LIB MEMORY USED IN");
    EXPECT_EQ(s.symbolOf(pads)->entries.size(), 2);
    // A refused load must not leave the file's symbol behind under the name stored in it.
    EXPECT_EQ(s.handleOf("INNER"), 0);
}

TEST_F(LibraryFiles, SaveAllThroughTheUtilitiesUsesTheDirectoryTheLibraryShows) {
    s.symbol("S1", {{0, 0}});
    s.k().Param.Set(param_byte::kSelectionWord20, 0);
    s.run("menu 3 12\nexpect Save all symbols in local library ?\nmenu 15 2\nexpect LIB MEMORY USED IN");
    EXPECT_TRUE(std::filesystem::exists(s.machine().hostFile("C:\\LIB\\S1.LAY")))
        << "slot 7, not the setup file's symbol directory";
}

}  // namespace
}  // namespace aw
