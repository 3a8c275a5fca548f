// Whole sessions through the `aw` executable, as an operator's script drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/aw_process.h"
#include "support/test_machine.h"

namespace aw {
namespace {

using test::runAw;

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

// Runs a session in a fresh root, from a fresh working folder (where its `screen` and `snapshot`
// files go, under out/). `prepare` puts the session's input files into the root first.
int runSession(const std::filesystem::path& script, const std::function<void(const std::filesystem::path&)>& prepare,
               std::string* out) {
    test::TempDir dir;
    const auto root = dir.path() / "root";
    std::filesystem::create_directories(dir.path() / "out");
    std::filesystem::create_directories(root);
    if (prepare) prepare(root);
    return runAw("--headless --root " + root.string() + " --script " + std::filesystem::absolute(script).string(), out,
                 dir.path());
}

// Every session under tests/scenarios/ runs to its end with all its expectations met. A folder
// NAME.root beside NAME.aws holds files the session finds on its drive (laid out as in the root).
TEST(Scenarios, EveryScriptRunsToItsEnd) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(AW_SOURCE_DIR) + "/tests/scenarios")) {
        if (entry.path().extension() != ".aws") continue;
        ++count;
        auto files = entry.path();
        files.replace_extension(".root");
        std::string out;
        int rc = runSession(entry.path(), [&](const std::filesystem::path& root) {
            if (std::filesystem::is_directory(files))
                std::filesystem::copy(files, root, std::filesystem::copy_options::recursive);
        }, &out);
        EXPECT_EQ(rc, 0) << entry.path().filename() << ":\n" << out;
    }
    EXPECT_GT(count, 0);
}

// The demonstration that ./run.sh shows, with the board it copies in.
TEST(Scenarios, TheDemonstrationOfTheMainRoad) {
    const std::filesystem::path demo = std::string(AW_SOURCE_DIR) + "/demo";
    std::string out;
    int rc = runSession(demo / "main_road.aws", [&](const std::filesystem::path& root) {
        std::filesystem::create_directories(root / "CADJOB");
        std::filesystem::create_directories(root / "AW");
        for (const char* f : {"DEMOC.GBR", "DEMOS.GBR"}) std::filesystem::copy(demo / "board" / f, root / "CADJOB" / f);
        std::filesystem::copy(demo / "board" / "DEMO.APT", root / "AW" / "DEMO.APT");
    }, &out);
    EXPECT_EQ(rc, 0) << out;
}

}  // namespace
}  // namespace aw
