// The symbol editor from the loader's prompt over the main menu's menu set: the whole aw as the
// operator runs it (sessions/editor_from_the_prompt.aws).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/aw_process.h"
#include "support/test_machine.h"

namespace aw {
namespace {

const std::filesystem::path kSessions =
    std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios" / "sessions";

TEST(EditorFromThePrompt, TakesTheLibrarysMenuSetAndLeavesForTheLibrary) {
    test::TempDir dir;
    std::string out;
    const std::string args = "--headless --root " + (dir.path() / "root").string() + " --script " +
                             (kSessions / "editor_from_the_prompt.aws").string();
    EXPECT_EQ(test::runAw(args, &out), 0) << out;
}

}  // namespace
}  // namespace aw
