/*
 * Checks how programs listed in USERCODE.GER become known to the program registry, and how their
 * shared libraries are started or refused. The first tests cover the shape of names and the
 * precedence of the suite's own programs, with direct questions to the registry. The
 * UserProgramRun tests then start a listed name on a test machine: list() must come first, as it
 * writes and registers the list, and refused() runs the name and checks the signs of failure. The
 * sample library shows that it ran by leaving 77 in parameter byte 300.
 */
#include "mainmenu/user_programs.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "menu_test_support.h"

namespace aw {
namespace {

using test::MenuMachine;

TEST(UserPrograms, OnlyNamesShapedAsProgramNames) {
    // AWSAMPLE with eight characters is the longest name accepted here, and AWSAMPLE1 with nine is
    // too long. Digits and underscores pass after the first letter but not in its place; lower
    // case, blanks and path characters are refused.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"A", true},          {"AWSAMPLE", true}, {"MY_PROG1", true}, {"Z9", true},       {"", false},
        {"AWSAMPLE1", false}, {"1PROG", false},   {"_PROG", false},   {"MY PROG", false}, {"prog", false},
        {"..\\X", false},     {"A.SO", false},    {"C:X", false},     {"/TMP/X", false},  {"A-B", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isProgramName(c.name), c.ok) << c.name;
    // Blanks around the name go and letters become capitals, so a name that isProgramName would
    // refuse as typed can still be used.
    EXPECT_EQ(programNameOf("  prog1 "), "PROG1");
}

TEST(UserPrograms, OnlyListedWellShapedNamesThatAreNoProgramOfTheSuiteAreRegistered) {
    MenuMachine m;
    m.write("C:\\AW\\USERCODE.GER",
            "AWSAMPLE,Sample\r\nmyprog,Lower case\r\nAWMENU,The main menu\r\nZORMENU,Host menu\r\n"
            "AWTOOLS,Utilities\r\nBAD NAME,Blank\r\nTOOLONGNAME,Long\r\n..\\..\\ETC,Path\r\n");
    ProgramRegistry& registry = m->programs();
    // Whether AWTOOLS is already registered on this machine is left open; the test compares the
    // answers before and after the registration.
    const bool hadTools = registry.contains("AWTOOLS");
    registerUserPrograms(registry, m->context());
    EXPECT_TRUE(registry.contains("AWSAMPLE"));
    EXPECT_TRUE(registry.contains("MYPROG"));
    EXPECT_EQ(registry.contains("AWTOOLS"), hadTools) << "a program of the suite is never a user program";
    // A name such as AWMENU may be in the registry as the suite's own, so being present is a
    // failure only when the suite does not claim it.
    for (const char* refused : {"AWMENU", "BAD NAME", "TOOLONGNAME", "..\\..\\ETC", "OTHER"})
        EXPECT_FALSE(registry.contains(refused) && !registry.isSuiteProgram(refused)) << refused;
    // The list is read at every chain: a name added during the session is found, one taken off is not.
    m.write("C:\\AW\\USERCODE.GER", "LATER,Added later\r\n");
    // registerUserPrograms is not called again after the file changed, so these answers depend on
    // the registry reading the list anew.
    EXPECT_TRUE(registry.contains("LATER"));
    EXPECT_FALSE(registry.contains("AWSAMPLE"));
    // The main menu is still the suite's own.
    m.menuSetLoaded();
    m.run("AWMENU", "expect M A I N    M E N U\n");
}

// A program of the suite that is not written yet keeps its name: listed in USERCODE.GER it is no
// user-coded program, and a chain to it fails as to any missing program.
TEST(UserPrograms, TheNamesOfProgramsStillToBeWrittenStayTheSuites) {
    MenuMachine m;
    ProgramRegistry& registry = m->programs();
    // Reserving claims the name without adding a program: isSuiteProgram says yes while contains
    // says no. It is done before the list is registered.
    registry.reserve("AWLATER");
    m.write("C:\\AW\\USERCODE.GER", "AWLATER,Later\r\nAWSHAPE,Shapes\r\nAWBLOCK,Blocks\r\nAWSAMPLE,Sample\r\n");
    registerUserPrograms(registry, m->context());
    EXPECT_TRUE(registry.contains("AWSAMPLE"));
    EXPECT_FALSE(registry.contains("AWLATER"));
    EXPECT_TRUE(registry.isSuiteProgram("AWLATER"));
    EXPECT_THROW(registry.chain("AWLATER"), RunError);
    EXPECT_FALSE(registry.isSuiteProgram("AWSAMPLE"));
    EXPECT_TRUE(registry.isSuiteProgram("AWMENU"));
    for (const char* written : {"AWBLOCK", "AWSHAPE"})
        EXPECT_TRUE(registry.isSuiteProgram(written)) << written << ": a written program listed there stays the suite's";
}

class UserProgramRun : public ::testing::Test {
protected:
    void list(const std::string& names) {
        m.write("C:\\AW\\USERCODE.GER", names);
        registerUserPrograms(m->programs(), m->context());
        m.menuSetLoaded();
        m.stub("AWMENU");
    }
    // A refusal shows in three ways: the message on the screen, a chain from the program to
    // AWMENU, and exactly one tone of 800 hertz. Call list() first, which sets up that AWMENU.
    void refused(const std::string& name) {
        m.run(name, "expect NOT FOUND !\n");
        EXPECT_EQ(m.history(), (std::vector<std::string>{name, "AWMENU"}));
        EXPECT_EQ(m.tones(800), 1);
    }
    MenuMachine m;
};

TEST_F(UserProgramRun, AListedNameWithoutItsLibraryIsNotFound) {
    list("AWSAMPLE,Sample\r\n");
    refused("AWSAMPLE");
}

TEST_F(UserProgramRun, AFileThatIsNoSharedLibraryIsNotFound) {
    list("AWSAMPLE,Sample\r\n");
    m.write("C:\\AW\\AWSAMPLE.SO", "this is not a library\r\n");
    refused("AWSAMPLE");
}

TEST_F(UserProgramRun, ALibraryWithoutTheEntryIsNotFound) {
    Dl_info info{};
    // The typed pointer picks the double version among the overloads of std::cos; dladdr then
    // tells which file holds it, a genuine library without the entry a user program needs.
    double (*cosine)(double) = std::cos;
    // A file name without a slash is no path that could be relied on for reading, so the test is
    // skipped then.
    if (!dladdr(reinterpret_cast<void*>(cosine), &info) || !info.dli_fname ||
        !std::strchr(info.dli_fname, '/'))
        GTEST_SKIP() << "no shared library of the system at hand";
    list("AWSAMPLE,Sample\r\n");
    m.write("C:\\AW\\AWSAMPLE.SO", test::readFile(info.dli_fname));
    refused("AWSAMPLE");
}

TEST_F(UserProgramRun, ANameTakenOffTheListSinceIsNotFound) {
    list("AWSAMPLE,Sample\r\n");
    m.write("C:\\AW\\USERCODE.GER", "OTHER,Another\r\n");
    EXPECT_FALSE(m->programs().contains("AWSAMPLE")) << "the list is read again at every chain";
}

// The sample library of tests/mainmenu/fixtures/sample_user_program.cc, when the build made it.
std::string sampleLibrary() {
#ifdef AW_SAMPLE_USER_PROGRAM
    return AW_SAMPLE_USER_PROGRAM;
#else
    const char* env = std::getenv("AW_SAMPLE_USER_PROGRAM");
    // getenv gives null when the variable is not set, and a std::string must not be built from
    // null. Callers take the empty text as a missing library and fail.
    return env ? env : "";
#endif
}

// The sample library, which runs from inside the drive, is refused through a link out of it; a link
// that stays inside runs it.
TEST_F(UserProgramRun, ALibraryLinkedOutOfTheDriveIsNotFound) {
    const std::string library = sampleLibrary();
    ASSERT_TRUE(!library.empty() && std::filesystem::exists(library))
        << "the build makes the sample user program library (AW_SAMPLE_USER_PROGRAM)";
    list("AWSAMPLE,Sample\r\n");
    test::TempDir outside;
    std::filesystem::copy_file(library, outside.path() / "lib.so");
    // The link itself lies in the drive under the expected name, while its target is in a host
    // directory outside. The second half uses the same library, so the place of the target makes
    // the difference.
    std::filesystem::create_symlink(outside.path() / "lib.so", m.test().hostFile("C:\\AW\\AWSAMPLE.SO"));
    refused("AWSAMPLE");
    EXPECT_NE(m->kernel().params().byte(300), 77) << "the library never ran";

    // A second machine, because the drive of the first already has a link under this name.
    MenuMachine inside;
    inside.write("C:\\AW\\USERCODE.GER", "AWSAMPLE,Sample\r\n");
    registerUserPrograms(inside->programs(), inside->context());
    inside.menuSetLoaded();
    inside.stub("AWMENU");
    inside.write("C:\\AW\\LIB\\SAMPLE.SO", test::readFile(library));
    std::filesystem::create_symlink(inside.test().hostFile("C:\\AW\\LIB\\SAMPLE.SO"),
                                    inside.test().hostFile("C:\\AW\\AWSAMPLE.SO"));
    inside.run("AWSAMPLE", "");
    EXPECT_EQ(inside->kernel().params().byte(300), 77) << "a link inside the drive runs";
}

TEST_F(UserProgramRun, ALibraryRunsWithTheKernelVectorAndChainsOn) {
    const std::string library = sampleLibrary();
    ASSERT_TRUE(!library.empty() && std::filesystem::exists(library))
        << "the build makes the sample user program library (AW_SAMPLE_USER_PROGRAM)";
    // The mode is handed to the library in parameter byte 301. Modes 0 and 2 chain on to AWMENU
    // and ZORMENU; modes 1 and 3 chain to nothing, and mode 3 also leaves an error on the screen.
    const struct {
        int mode;
        std::vector<std::string> history;
    } cases[] = {
        {0, {"AWSAMPLE", "AWMENU"}},
        {1, {"AWSAMPLE"}},
        {2, {"AWSAMPLE", "ZORMENU"}},
        {3, {"AWSAMPLE"}},
    };
    for (const auto& c : cases) {
        // A new machine for each mode, so that the history and byte 300 of one run cannot satisfy
        // the checks of the next.
        MenuMachine mm;
        mm.write("C:\\AW\\USERCODE.GER", "awsample,Sample\r\n");
        registerUserPrograms(mm->programs(), mm->context());
        mm.menuSetLoaded();
        // The list and the file name are in lower case while the run asks for AWSAMPLE, so this
        // also covers matching without regard to case.
        mm.write("C:\\AW\\awsample.so", test::readFile(library));
        mm->kernel().params().setByte(301, c.mode);
        mm.run("AWSAMPLE", "");
        EXPECT_EQ(mm.history(), c.history) << c.mode;
        EXPECT_EQ(mm->kernel().params().byte(300), 77) << c.mode;
        EXPECT_EQ(mm->kernel().texts().at(500), "HELLO FROM AWSAMPLE");
        EXPECT_EQ(mm->kernel().words().unregisteredWrites(), 0);
        if (c.mode == 3) {
            EXPECT_NE(mm->screen().dump().find("error 5"), std::string::npos) << mm->screen().dump();
        }
    }
}

}  // namespace
}  // namespace aw
