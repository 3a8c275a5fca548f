// The hand-overs of AWSYMLIB: a symbol the component recreation has just made, opened in the editor
// from the browser and taken back as the editor's exit leaves the kernel, and the ways back to the
// component recreation.
#include <gtest/gtest.h>

#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "tests/editor/library_test_support.h"

namespace aw {
namespace {

using test::LibraryPad;
using test::LibraryShell;

// A package of eight pins as the component recreation builds its symbol: entry 1 is pin 1 at the
// origin and the other pins lie relative to it; no special texts yet.
std::vector<LibraryPad> recreatedPins() {
    return {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 300}, {200, 300}, {100, 300}, {0, 300}};
}

TEST(LibraryHandOver, ASymbolOfTheComponentRecreationGoesToTheEditorAndComesBack) {
    LibraryShell s;
    const int16_t rec = s.symbol("REC1", recreatedPins());
    // As the component recreation leaves the kernel before its chain here.
    s.k().Param.Set(param_byte::kLibraryCallFlag, 1);
    s.k().Param.Set(param_byte::kLibraryCallFlag51, 0);
    s.k().AuxParam.Set(param_word::kEditSymbol, rec);
    const std::vector<std::string>& editor = s.editorStandIn();
    s.run("expect Symbol ( 1 of 1):  REC1\nmenu 11 8\nexpect Edit existing <REC1> ?\nmenu 15 2\n");
    EXPECT_EQ(editor, std::vector<std::string>{"AWEDIT"});
    const resident::Symbol* sym = s.symbolOf(rec);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->entries.size(), 8) << "a symbol with entries gets no new one";
    EXPECT_EQ(sym->entries.at(5).x, 300);
    EXPECT_EQ(sym->entries.at(5).y, 300);
    ASSERT_EQ(sym->elements.size(), 2);
    EXPECT_EQ(sym->elements.at(1).text, "COMPNAME");
    EXPECT_EQ(sym->elements.at(2).text, "COMPDESC");
    EXPECT_EQ(s.k().Param.Get(param_byte::kLibraryCallFlag), 1) << "the browse flag goes to the editor";
    EXPECT_EQ(s.k().Param.Get(param_byte::kCoordinateUnit), 0);
    EXPECT_EQ(s.k().AuxParam.Get(param_word::kEditSymbol), rec);

    // The editor's exit to the library: the layout-object flag clear, the call flag and the symbol
    // kept, and the symbol edited (a pin added).
    s.k().Param.Set(param_byte::kLayoutObjectEdit, 0);
    s.k().DbSymbols.AddEntry(rec, -1, 400, 0, 60, 60, 60, 60, 60, 20, 1);
    s.run(
        "expect Symbol ( 1 of 1): *REC1\nmenu 11 11\nzone 1\nexpect   9    0.400\nzone 1\n"
        "expect Symbol ( 1 of 1): *REC1\nmenu 11 1\nexpect LIB MEMORY USED IN");
    EXPECT_EQ(s.k().Param.Get(param_byte::kLibraryCallFlag), 0);
}

TEST(LibraryHandOver, TheBrowsersExitGoesBackToTheComponentRecreationInExitModeOne) {
    LibraryShell s;
    const int16_t rec = s.symbol("REC1", recreatedPins());
    s.k().Param.Set(param_byte::kLibraryCallFlag, 1);
    s.k().Param.Set(param_byte::kLibraryCallFlag51, 1);
    s.k().AuxParam.Set(param_word::kEditSymbol, rec);
    s.k().Param.Set(param_byte::kViewResetPending, 0);
    const std::vector<std::string>& ran = s.standIn("AWCOMPS");
    s.run("expect REC1\nmenu 11 1\n");
    EXPECT_EQ(ran, std::vector<std::string>{"AWCOMPS"});
    EXPECT_EQ(s.k().Param.Get(param_byte::kViewResetPending), 1);
}

TEST(LibraryHandOver, TheMainMenusFirstEntryGoesToTheComponentRecreation) {
    LibraryShell s;
    const std::vector<std::string>& ran = s.standIn("AWCOMPS");
    s.run("expect LIB MEMORY\nmenu 0 1\n");
    EXPECT_EQ(ran, std::vector<std::string>{"AWCOMPS"});
    EXPECT_EQ(s.k().Param.Get(param_byte::kViewResetPending), 1);
}

// The real component recreation takes the library's hand-over: its main menu comes up.
TEST(LibraryHandOver, TheComponentRecreationComesUpFromTheLibrary) {
    LibraryShell s;
    s.run("expect LIB MEMORY\nmenu 0 1\n");
    EXPECT_EQ(s.machine()->loader().history(), (std::vector<std::string>{"AWSYMLIB", "AWCOMPS"}));
}

TEST(LibraryHandOver, TheJobParametersGetTheLibraryAsTheirReturnAddress) {
    LibraryShell s;
    // The board parameters program takes the return address and, accepted, chains back here.
    s.run("menu 0 12\nexpect CURRENT BOARD POSTPROCESSING PARAMETERS\nzone 7\nexpect LIB MEMORY USED IN");
    EXPECT_EQ(s.machine()->kernel().items().find(kernel_item::kReturnModuleItem), nullptr);
    EXPECT_EQ(s.machine()->loader().history(),
              (std::vector<std::string>{"AWSYMLIB", "AWJOBPAR", "AWSYMLIB"}));
}

}  // namespace
}  // namespace aw
