/*
 * Saves and loads drawing databases through the utilities program and checks both the files on
 * disk and the database in memory. A test builds a request, hands it to call() with a script and
 * often a function that fills or clears the database before the request is served, then looks at
 * reply, history and files. The fixture opens shells of its own between calls to count elements or
 * write a snapshot. Most failure tests ask the same thing: the reply says 1 and the earlier state
 * is still there.
 */
#include "support/suite_profiles.h"
#include "utilities/database_functions.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <sstream>

#include "utility_test_support.h"

namespace aw {
namespace {

using test::TestRequest;
using test::UtilityMachine;

const std::vector<std::string> kRoundTrip{"TCALLER", "AWTOOLS", "TCALLER"};

// Function 2 saves the database; the arguments are the file name and its extension.
TestRequest saveRequest(const std::string& name) {
    TestRequest r;
    r.function = 2;
    r.keepGraphics = 1;
    r.arguments = {name, ".FLA"};
    return r;
}

// Function 1 with sub-function 1 loads the named file, so no name has to be asked for.
TestRequest loadRequest(const std::string& name) {
    TestRequest r;
    r.function = 1;
    r.subFunction = 1;
    r.keepGraphics = 1;
    r.arguments = {name, ".FLA"};
    return r;
}

// Puts back the newline that getline removes, so the pieces joined again give the text. A last
// line without a newline would gain one; a carriage return stays where it is.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l + "\n");
    return out;
}

// The overwrite question comes before the kernel is asked to write anything.
TEST(DatabaseSave, AnExistingFileIsKeptUnlessTheOperatorAnswersYes) {
    // A plain ENTER and the lower-case "no" must count as a refusal just like N.
    const char* answers[] = {"type N\nkey ENTER\n", "key ENTER\n", "type no\nkey ENTER\n"};
    for (const char* answer : answers) {
        UtilityMachine u;
        test::writeFile(u.m.hostFile("C:\\CADJOB\\JOB3.FLA"), "OLD\r\n");
        u.call(saveRequest("JOB3"), std::string("expect Overwrite JOB3 <Y/N>-\n") + answer);
        EXPECT_EQ(u.file("C:\\CADJOB\\JOB3.FLA"), "OLD\r\n") << answer;
        EXPECT_EQ(u.replyResult(), 0) << "a refused overwrite is no failure";
        EXPECT_EQ(u.history(), kRoundTrip);
    }
}

TEST(DatabaseSave, AJobDirectoryThatCannotBeReachedFailsTheSave) {
    UtilityMachine u;
    // Slot 8 holds the job directory. It now names one that does not exist, and the save must fail
    // without creating it.
    u.m->kernel().slot(8).text = "C:\\NODIR\\";
    u.call(saveRequest("JOB3"), "key ENTER\nexpect ERR: 76\n");
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_FALSE(u.m->drive().directoryExists("C:\\NODIR"));
}

class DatabaseFunctionsTest : public ::testing::Test {
protected:
    // A shell outside any program, to build and look into the database.
    Shell& kernelShell() {
        // Each call replaces the shell before it, also when it comes from elementsOf or snapshot,
        // so a reference returned earlier is dead afterwards.
        sh_ = std::make_unique<Shell>(u.m->context(), test::profileOf("TPROBE"));
        sh_->InitCommon();
        return *sh_;
    }

    // Makes symbols S1, S2 and so on, each with the same number of elements. It is static so that
    // lambdas without a capture can call it. The last argument varies with the symbol: S1 gets 9,
    // S4 gets 12 and S5 gets 8 again.
    static void buildSymbols(Shell& sh, int count, int elements) {
        KernelClient& k = sh.kernel();
        for (int i = 1; i <= count; ++i) {
            k.DbSymbols.Create(0, "S" + std::to_string(i));
            ASSERT_EQ(sh.result().status, 0);
            // Create leaves the handle of the new symbol in R(10); it is copied at once, before
            // further kernel calls are made.
            const int16_t h = sh.words().R(10);
            for (int j = 0; j < elements; ++j)
                k.DbSymbols.AddElement(h, 3, 0, 10 * j, 100, 10 * j, 1, 8 + i % 5);
        }
    }

    // -1 when the symbol is not there.
    int elementsOf(const std::string& name) {
        // FindByName puts the handle in R(10), and Info for that handle puts the number of
        // elements in R(2), so the order of the two calls matters.
        Shell& sh = kernelShell();
        sh.kernel().DbSymbols.FindByName(name);
        if (sh.result().status != 0) return -1;
        sh.kernel().DbSymbols.Info(sh.words().R(10));
        return sh.words().R(2);
    }

    // The database as the kernel writes it now.
    std::string snapshot() {
        // Written to the backup directory, apart from the job files under test. Two snapshots with
        // equal text stand for an unchanged database.
        Shell& sh = kernelShell();
        sh.kernel().Db.SaveFile("C:\\CADBCK\\SNAP.FLA");
        EXPECT_EQ(sh.result().status, 0);
        return u.file("C:\\CADBCK\\SNAP.FLA");
    }

    // Declared before the shell, so it outlives it: the shell uses this machine's context.
    UtilityMachine u;
    std::unique_ptr<Shell> sh_;
};

TEST_F(DatabaseFunctionsTest, ASavedDatabaseLoadsBack) {
    // The name is taken as the argument's first 8 characters.
    u.call(saveRequest("JOB1LONGNAME"), "expect Saving C:\\CADJOB\\JOB1LONG.FLA\n",
           [](Shell& sh) { buildSymbols(sh, 3, 2); });
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.history(), kRoundTrip);
    const std::string saved = u.file("C:\\CADJOB\\JOB1LONG.FLA");
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // the mark.
    ASSERT_EQ(saved.rfind("MARK75", 0), 0u);

    // The database is emptied before the load, so the symbols found below can only come from the
    // file.
    u.call(loadRequest("JOB1LONG"), "expect LOAD COMPLETED\n", [](Shell& sh) { sh.kernel().Db.Clear(); });
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_TRUE(u.m->kernel().graphics().holdsScreen) << "a named load works on the graphics screen";
    EXPECT_EQ(u.m->kernel().params().byte(12), 1) << "the caller redraws";
    for (const char* name : {"S1", "S2", "S3"}) EXPECT_EQ(elementsOf(name), 2) << name;
    EXPECT_NE(u.item(2008), nullptr);
    EXPECT_EQ(u.m->kernel().words().unregisteredWrites(), 0);
}

// waits tells whether the operator must press a key after the message; message is the text the
// script looks for, for some files just the path.
struct BadFile {
    std::string name;
    std::optional<std::string> text;  // nothing: no file at all
    bool waits;
    std::string message;
};

// Each bad file is loaded over a database that differs from the good one, so a partial load would
// show in the snapshot, and so would an emptied database.
TEST_F(DatabaseFunctionsTest, AFileThatDoesNotLoadLeavesTheDatabaseAsItWas) {
    u.call(saveRequest("GOOD"), "", [](Shell& sh) { buildSymbols(sh, 4, 3); });
    const std::string good = u.file("C:\\CADJOB\\GOOD.FLA");
    // OTHER is the good file with only its first line changed, so the mark alone must be enough to
    // refuse it.
    std::vector<BadFile> cases = {
        {"NONE", std::nullopt, true, "FILE :C:\\CADJOB\\NONE.FLA NOT FOUND"},
        {"EMPTY", "", true, "ERR: 62"},
        {"OTHER", "MARK74\r\n" + good.substr(good.find('\n') + 1), true,
         "INCORRECT FILE FORMAT - C:\\CADJOB\\OTHER.FLA"},
        {"ONEBYTE", "M", true, "INCORRECT FILE FORMAT - C:\\CADJOB\\ONEBYTE.FLA"},
        {"RANDOM", std::string("\x9c\x00\xff\x13MARK75\x01\x7f\xe4\x08", 13), true,
         "INCORRECT FILE FORMAT - C:\\CADJOB\\RANDOM.FLA"},
        {"JUNK", "MARK75\r\n\x01\x02 not a database\r\n", true, "C:\\CADJOB\\JUNK.FLA"},
    };
    // Cut after every line but the last: no such file may load.
    std::string cut;
    const auto goodLines = lines(good);
    // The bound leaves out the complete file, which would load. A file of ten lines gives CUT0
    // with one line up to CUT8 with nine.
    for (std::size_t i = 0; i + 1 < goodLines.size(); ++i) {
        cut += goodLines[i];
        cases.push_back(
            {"CUT" + std::to_string(i), cut, true, "C:\\CADJOB\\CUT" + std::to_string(i) + ".FLA"});
    }
    // The database in memory is another one than the file's.
    Shell& sh = kernelShell();
    sh.kernel().Db.Clear();
    buildSymbols(sh, 2, 5);
    // The snapshot opens a new shell, so sh must not be used from here on.
    const std::string reference = snapshot();
    for (const auto& c : cases) {
        if (c.text) test::writeFile(u.m.hostFile("C:\\CADJOB\\" + c.name + ".FLA"), *c.text);
        // The caller redraws its screen when it is back: the operator must have read the message by then.
        bool keyTaken = false;
        // Runs when the caller is back and notes whether the script was already used up, that is,
        // whether the key was taken before the return.
        u.state.back = [&](Shell&) { keyTaken = u.m.scriptUsedUp(); };
        u.call(loadRequest(c.name), "expect " + c.message + "\n" + (c.waits ? "key ENTER\n" : ""));
        // The function refers to keyTaken, which ends with this pass of the loop, so it is removed
        // here.
        u.state.back = {};
        EXPECT_EQ(keyTaken, c.waits) << c.name << ": a failure message waits for a key";
        EXPECT_EQ(u.replyResult(), 1) << c.name << " is reported as a failure";
        EXPECT_EQ(u.history(), kRoundTrip) << c.name;
        EXPECT_EQ(snapshot(), reference) << c.name << " changed the database";
    }
}

// A save that the disk cuts short leaves the file of the last save.
TEST_F(DatabaseFunctionsTest, ASaveFailingHalfWayLeavesTheOldFile) {
    // The first save writes a small file with one symbol; its size sets the limit for the second
    // save.
    u.call(saveRequest("JOB2"), "", [](Shell& sh) { buildSymbols(sh, 1, 1); });
    const std::string old = u.file("C:\\CADJOB\\JOB2.FLA");
    ASSERT_FALSE(old.empty());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the program can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    u.call(saveRequest("JOB2"),
           "expect Overwrite JOB2 <Y/N>-\ntype Y\nkey ENTER\nkey ENTER\nexpect DISK ERROR\n", [&](Shell& sh) {
               // The 200 symbols with 20 elements each cannot fit in the old size plus 100 bytes,
               // so the write breaks off on the way. Only the soft limit is lowered, which allows
               // it to be raised again later.
               buildSymbols(sh, 200, 20);
               rlimit small = saved;
               small.rlim_cur = old.size() + 100;
               setrlimit(RLIMIT_FSIZE, &small);
           });
    // Limit and signal handling belong to the whole process, so both are put back before other
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_EQ(u.file("C:\\CADJOB\\JOB2.FLA"), old);
    EXPECT_EQ(u.m->drive().findFiles("C:\\CADJOB\\*.*", false), (std::vector<std::string>{"JOB2.FLA"}))
        << "nothing is left beside it";
}

// With ALL as the name there is no picking: each symbol goes to the library directory under its
// own name.
TEST_F(DatabaseFunctionsTest, AllSymbolsAreSavedEachToItsFile) {
    TestRequest r;
    r.function = 5;
    r.keepGraphics = 1;
    r.arguments = {"ALL", ".LAY"};
    u.call(r, "", [](Shell& sh) { buildSymbols(sh, 3, 1); });
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.m->drive().findFiles("C:\\CADLIB\\*.LAY", false),
              (std::vector<std::string>{"S1.LAY", "S2.LAY", "S3.LAY"}));
    // A symbol file begins with the same mark as a saved database.
    EXPECT_EQ(u.file("C:\\CADLIB\\S2.LAY").rfind("MARK75", 0), 0u);
}

}  // namespace
}  // namespace aw
