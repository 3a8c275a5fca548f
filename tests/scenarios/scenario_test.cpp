// Whole sessions through the `aw` executable, as an operator's script drives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/test_machine.h"

namespace aw {
namespace {

const std::string kAw = std::string(AW_BINARY_DIR) + "/aw";

int runAw(const std::string& args, std::string* output = nullptr) {
    test::TempDir out;
    std::string log = (out.path() / "log").string();
    int rc = std::system((kAw + " " + args + " >" + log + " 2>&1").c_str());
    if (output) *output = test::readFile(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(CommandLine, ExitStatus) {
    std::string out;
    EXPECT_EQ(runAw("--help", &out), 0);
    EXPECT_NE(out.find("usage: aw"), std::string::npos);
    EXPECT_EQ(runAw("--frobnicate", &out), 2);
    EXPECT_EQ(runAw("--headless", &out), 2) << "a headless run needs a script";
    EXPECT_EQ(runAw("--headless --script /nonexistent/script", &out), 2);

    test::TempDir dir;
    test::writeFile(dir.path() / "bad.aws", "jump 3\n");
    EXPECT_EQ(runAw("--headless --root " + (dir.path() / "r").string() + " --script " + (dir.path() / "bad.aws").string(), &out), 2);
    EXPECT_NE(out.find("script line 1"), std::string::npos) << out;

    test::writeFile(dir.path() / "fail.aws", "expect NOT ON ANY SCREEN\n");
    EXPECT_EQ(runAw("--headless --root " + (dir.path() / "r").string() + " --script " + (dir.path() / "fail.aws").string(), &out), 1);
    EXPECT_NE(out.find("NOT ON ANY SCREEN"), std::string::npos);
}

// Every session under tests/scenarios/ runs to its end with all its expectations met.
TEST(Scenarios, EveryScriptRunsToItsEnd) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(AW_SOURCE_DIR) + "/tests/scenarios")) {
        if (entry.path().extension() != ".aws") continue;
        ++count;
        test::TempDir dir;
        std::string out;
        int rc = runAw("--headless --root " + (dir.path() / "root").string() + " --script " + entry.path().string(), &out);
        EXPECT_EQ(rc, 0) << entry.path().filename() << ":\n" << out;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace aw
