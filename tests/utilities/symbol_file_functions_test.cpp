/*
 * Runs the functions that load a data base (1), save symbols (5) and load a symbol file (8) as
 * scripted sessions on the text screen. A test first builds symbols and files through a kernel
 * shell, then sends the request, and last looks at the screen, the drive or the kernel through a
 * new shell. The shells work on the context of one machine, so what a session loads can be seen by
 * the next shell. Kernel results are read from numbered words, which belong to the shell that made
 * the call.
 */
#include "support/suite_profiles.h"
#include "utilities/symbol_file_functions.h"

#include <gtest/gtest.h>

#include "utility_test_support.h"

namespace aw {
namespace {

using test::TestRequest;
using test::UtilityMachine;

// Sessions on the text screen: the browser, the symbol list and the messages with their buttons.
class TextScreenFunctionsTest : public ::testing::Test {
protected:
    // The configuration lines go to the machine as it is built, so a derived fixture can change
    // the kernel's capacities.
    explicit TextScreenFunctionsTest(std::vector<std::string> config = {}) : u(std::move(config)) {}

    // Replaces the fixture's shell, so a Shell reference from an earlier call is dead after the
    // next one. createSymbol calls this too: finish with a shell before creating another symbol.
    Shell& kernelShell() {
        sh_ = std::make_unique<Shell>(u.m->context(), test::profileOf("TPROBE"));
        sh_->InitCommon();
        return *sh_;
    }

    int16_t createSymbol(const std::string& name, int elements) {
        Shell& sh = kernelShell();
        sh.kernel().DbSymbols.Create(0, name);
        // Create leaves the new handle in word 10; it is copied before the AddElement calls, which
        // work on the same words.
        const int16_t h = sh.words().R(10);
        for (int j = 0; j < elements; ++j)
            sh.kernel().DbSymbols.AddElement(h, 3, 0, 10 * j, 100, 10 * j, 1, 8);
        return h;
    }

    // Reads the current shell's words, so kernelShell or createSymbol must have run first.
    int16_t registerWord(int i) { return sh_->words().R(i); }

    UtilityMachine u;
    std::unique_ptr<Shell> sh_;
};

TEST_F(TextScreenFunctionsTest, ADatabasePickedInTheBrowserLoadsWithItsMessagesOnTheTextScreen) {
    createSymbol("S1", 2);
    kernelShell().kernel().Db.SaveFile("C:\\CADJOB\\PICKED.FLA");
    // With the kernel emptied, S1 can only come back out of the saved file.
    kernelShell().kernel().Db.Clear();
    TestRequest r;
    r.function = 1;
    r.subFunction = 1;
    r.arguments = {"        ", ".FLA"};
    u.call(r,
           "expect Select Data Base file for LOAD\n"
           "expect PICKED\n"
           "zone 1\n"
           "expect Load PICKED\n"
           "zone -1500\n"
           "expect LOAD COMPLETED\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.m->screen().textAt(22, 1, 14), "LOAD COMPLETED");
    Shell& sh = kernelShell();
    sh.kernel().DbSymbols.FindByName("S1");
    EXPECT_EQ(sh.result().status, 0);
}

TEST_F(TextScreenFunctionsTest, ALoadedSymbolReplacesTheOneOfItsNameUnderItsHandle) {
    // The old S1 has one element and is used by a component. The file S1.LAY is made from a symbol
    // called NEWER with four elements, so handle, name and content can each be told apart after
    // the load.
    const int16_t old = createSymbol("S1", 1);
    Shell& sh = kernelShell();
    sh.kernel().DbComponents.Create(0, "U1");
    const int16_t component = registerWord(10);
    sh.kernel().DbComponents.SetSymbol(component, old);
    const int16_t other = createSymbol("NEWER", 4);
    kernelShell().kernel().DbSymbols.SaveFile(other, "C:\\CADLIB\\S1.LAY");
    // NEWER must be gone before the load, or the count of symbols below would include it.
    kernelShell().kernel().DbSymbols.Delete(other);

    TestRequest r;
    r.function = 8;
    r.arguments = {"", ".LAY"};
    u.call(r, "expect Select Symbol file for LOAD\nzone 1\nzone -1500\nexpect S1\nzone -1400\n");
    EXPECT_EQ(u.replyResult(), 0);

    Shell& probe = kernelShell();
    probe.kernel().DbSymbols.FindByName("S1");
    ASSERT_EQ(probe.result().status, 0);
    EXPECT_EQ(registerWord(10), old) << "the loaded symbol takes the old handle";
    probe.kernel().DbSymbols.Info(old);
    // Word 2 is the element count: 4 comes from the file, 1 would be the old symbol.
    EXPECT_EQ(registerWord(2), 4);
    probe.kernel().DbSymbols.Usage(1);
    EXPECT_EQ(registerWord(1), 1) << "one symbol, renamed after its file";
    probe.kernel().DbComponents.Info(component);
    // The component still refers to the same handle, so replacing the symbol did not break its
    // link.
    EXPECT_EQ(registerWord(1), old);
}

TEST_F(TextScreenFunctionsTest, ASymbolFileOfAnotherFormatIsRefused) {
    // The extension gets the file into the list; its content is refused only after the pick and
    // the YES.
    test::writeFile(u.m.hostFile("C:\\CADLIB\\BAD.LAY"), "NOT IT\r\n");
    TestRequest r;
    r.function = 8;
    r.arguments = {"", ".LAY"};
    u.call(r,
           "zone 1\nzone -1500\nexpect INCORRECT FILE FORMAT - \\CADLIB\\BAD.LAY\nexpect "
           "Continue....\nzone 1\n");
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_EQ(u.m->screen().textAt(23, 1, 21), "INCORRECT FILE FORMAT");
}

TEST_F(TextScreenFunctionsTest, PickedSymbolsAreSavedOneAtATime) {
    // S2 is created before S1, so creation order and sorted order differ and the pick of zone 2
    // tells them apart.
    createSymbol("S2", 1);
    createSymbol("S1", 1);
    TestRequest r;
    r.function = 5;
    r.arguments = {"", ".LAY"};
    // The list is sorted: zone 2 is S2. A pick beside both answers does not save.
    u.call(r,
           "expect Select Symbols to save\n"
           "expect Total: 2 items\n"
           "zone 2\n"
           "expect Save      symbol: S2\n"
           "click 30 24\n"
           "zone -1500\n"
           "zone 1\n"
           "zone -1501\n"
           "zone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);
    // S1 was picked too but answered with NO, so exactly one file may exist.
    EXPECT_EQ(u.m->drive().findFiles("C:\\CADLIB\\*.LAY", false), (std::vector<std::string>{"S2.LAY"}));
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // the mark.
    EXPECT_EQ(u.file("C:\\CADLIB\\S2.LAY").rfind("MARK75", 0), 0u);
}

// A kernel list set up smaller than the library: the list holds what it can and says it is cut.
class SmallListTextScreenFunctionsTest : public TextScreenFunctionsTest {
protected:
    SmallListTextScreenFunctionsTest() : TextScreenFunctionsTest({"CAPACITY DIRLIST 3"}) {}
};

TEST_F(SmallListTextScreenFunctionsTest, AListThatCannotHoldEverySymbolSaysItIsCut) {
    // Five symbols meet a list of three, which gives the "3 of 5" in the message.
    for (const char* name : {"S5", "S4", "S3", "S2", "S1"}) createSymbol(name, 1);
    TestRequest r;
    r.function = 5;
    r.arguments = {"", ".LAY"};
    u.call(r, "expect Total: 3 items\nexpect List cut: 3 of 5 symbols listed\nzone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.m->screen().textAt(1, 60, 14), "Total: 3 items");
    EXPECT_EQ(u.m->screen().textAt(2, 1, 32), "List cut: 3 of 5 symbols listed ");
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_NE(u.m->screen().textAt(3, 1 + 10 * cell, 2), "  ") << "every listed symbol is shown";
    // Cells are 10 columns wide from column 1, so column 31 is the fourth cell, the first one past
    // the cut.
    EXPECT_EQ(u.m->screen().textAt(3, 31, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace aw
