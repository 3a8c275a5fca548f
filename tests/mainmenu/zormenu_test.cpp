/*
 * Runs scripted sessions of ZORMENU on a test menu machine and checks which programs ran, what
 * sounded and what the screen shows.
 */
#include "mainmenu/zormenu.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"

namespace aw {
namespace {

TEST(ZorMenu, SaysItIsNotPartOfTheWorkstationAndGoesBackToTheMainMenu) {
    test::MenuMachine m;
    m.menuSetLoaded();
    m.run("ZORMENU",
          "expect POSTPROCESSING MENU\n"
          "expect not part of this workstation\n"
          "zone 7\n"
          "zone 1\n"
          "expect M A I N    M E N U\n");
    // The history includes the starting program, so this one pick adds just AWMENU.
    EXPECT_EQ(m.history(), (std::vector<std::string>{"ZORMENU", "AWMENU"}));
    EXPECT_EQ(m.tones(50), 1) << "the pick's click, once";
}

TEST(ZorMenu, EndsAtTheLoadersPrompt) {
    test::MenuMachine m;
    m.run("ZORMENU", "zone 2\nexpect C:\\AW>\n");
    EXPECT_EQ(m.history(), std::vector<std::string>{"ZORMENU"});
    EXPECT_EQ(m->screen().cell(5, 5).bg, 0);
}

}  // namespace
}  // namespace aw
