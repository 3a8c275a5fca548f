/*
 * Parses the menu, text and comment files of the data directory with the resident readers and
 * checks that they fit together: the text numbers that headings and entries use must exist in the
 * text file.
 */
#include <gtest/gtest.h>

#include "resident/menus/menu_files.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

std::string dataFile(const char* name) {
    return test::readFile(std::string(AW_SOURCE_DIR) + "/data/" + name);
}

TEST(MainMenuData, TheMenuSetHasTheRootMenuOfTheHelpDrawingAndNamesItsOwner) {
    FileReading<MenuFileData> menus = readMenuFile(dataFile("AWMENU.MEN"));
    // An assertion that ends the test, because the lines below dereference `data`.
    ASSERT_TRUE(menus.ok()) << describeProblem("AWMENU.MEN", menus.problem);
    ASSERT_EQ(menus.data->menus.count(0), 1u);
    FileReading<TextFileData> texts = readTextFile(dataFile("AWMENU.TXT"));
    ASSERT_TRUE(texts.ok()) << describeProblem("AWMENU.TXT", texts.problem);
    EXPECT_EQ(texts.data->owner, "AWMENU");
    // Every text a menu names is there.
    for (const auto& [m, menu] : menus.data->menus) {
        // Zero means that the menu has no heading, so it is not looked up; entry texts below
        // follow the same rule.
        if (menu.headingText) {
            EXPECT_EQ(texts.data->texts.count(menu.headingText), 1u) << m;
        }
        for (const auto& [e, entry] : menu.entries) {
            if (entry.text) {
                EXPECT_EQ(texts.data->texts.count(entry.text), 1u) << m << "," << e;
            }
        }
    }
    FileReading<CommentFileData> comments = readCommentFile(dataFile("AWMENU.CMT"));
    ASSERT_TRUE(comments.ok()) << describeProblem("AWMENU.CMT", comments.problem);
}

}  // namespace
}  // namespace aw
