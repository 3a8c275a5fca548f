/*
 * Runs AWBOOT and AWEXIT on a test machine and checks what they leave behind. A script gives the
 * expected screen texts and the keys to type; after the run the tests read the kernel's slots,
 * items and services, the loader history and the screen. Files and parameter bytes are prepared
 * before the run, since the programs meet them as they start. The last test checks the folders of
 * a new machine without running a program.
 */
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

constexpr const char* kTitle = "KORVEL III (Ver. 2.10 Rev. 4)";

std::string slotText(Machine& m, int n) { return m.kernel().slot(n).text; }

// The lower-case c is typed first and must be refused, so the chain to AWMENU is owed to the
// capital C alone.
TEST(AwBoot, ShowsTheBannerWaitsForUpperCaseCAndChains) {
    test::TestMachine m;
    m.run("AWBOOT",
          "expect KORVEL III - Artwork Recreation (Ver. 2.10 Rev. 4)\n"
          "expect ORBELLA Designer Workstation\n"
          "expect Expanded Memory Configuration\n"
          "expect <Caps lock> and strike <C> to continue\n"
          "type c\n"
          "type C\n"
          "expect M A I N    M E N U\n");
    EXPECT_EQ(slotText(*m, 0), kTitle);
    EXPECT_EQ(m->kernel().texts().at(0), "  ");
    const NamedItem* reentry = m->kernel().items().find(100);
    ASSERT_NE(reentry, nullptr);
    EXPECT_EQ(reentry->name, "REENTRY");
    ASSERT_EQ(reentry->entries.size(), 1u);
    EXPECT_EQ(reentry->entries[0], (ItemEntry{0, 0, 0, 0, 0}));
    EXPECT_TRUE(m->kernel().serviceEnabled(ServiceKind::Startup));
    EXPECT_TRUE(m->kernel().serviceEnabled(ServiceKind::Pointer));
    EXPECT_EQ(m->loader().history(), (std::vector<std::string>{"AWBOOT", "AWMENU"}));
    // One beep for the first prompt and one more after the lower-case c.
    int beeps = 0;
    // The comparison adds 1 for each tone of 800 Hz, so tones of other pitches do not disturb the
    // count.
    for (const auto& t : m->speaker().tones()) beeps += t.hertz == 800;
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(m->kernel().words().unregisteredWrites(), 0);
}

struct ProductCase {
    const char* file;  // nullptr: no file at all
    const char* title;
    const char* row1;
};

// The second case has two quoted fields on one line: the comma inside the quotes stays in the
// text, and version and revision, having no lines, become *unknown*. The third gives one field per
// line, so C and D land in the version and revision.
TEST(AwBoot, ProductFileFieldsFallBackToDefaults) {
    const ProductCase cases[] = {
        {nullptr, "KORVEL III (Ver. *unknown* Rev. *unknown*)",
         " KORVEL III - *contents unknown* (Ver. *unknown* Rev. *unknown*)"},
        {"\"NAME X\",\"Sub, with comma\"\r\n", "NAME X (Ver. *unknown* Rev. *unknown*)",
         " NAME X - Sub, with comma (Ver. *unknown* Rev. *unknown*)"},
        {"A\r\nB\r\nC\r\nD\r\n", "A (Ver. C Rev. D)", " A - B (Ver. C Rev. D)"},
    };
    for (const auto& c : cases) {
        test::TestMachine m;
        // Each case needs its own machine, as the slot and the product file would otherwise carry
        // over.
        auto file = m.hostFile("C:\\AW\\AWBOOT.PRM");
        if (c.file)
            test::writeFile(file, c.file);
        else
            std::filesystem::remove(file);
        m.run("AWBOOT", std::string("expect ") + c.row1 + "\ntype C\n");
        EXPECT_EQ(slotText(*m, 0), c.title);
    }
}

TEST(AwBoot, AMissingModuleEndsTheWork) {
    test::TestMachine m;
    std::filesystem::remove(m.hostFile("C:\\AW\\AWSTART.BIN"));
    m.run("AWBOOT",
          "expect SOFTWARE MODULE: AWSTART.BIN IS MISSING OR DEFECTIVE\n"
          "expect CANNOT CONTINUE\n");
    EXPECT_FALSE(m->kernel().serviceEnabled(ServiceKind::Pointer)) << "the driver is not attempted";
    // The history stops at AWBOOT, which shows that the menu was not chained to.
    EXPECT_EQ(m->loader().history(), (std::vector<std::string>{"AWBOOT"}));
    EXPECT_EQ(m->screen().cell(1, 1).fg, 4);
}

TEST(AwBoot, StandardMemoryAndAnUnknownConfiguration) {
    // The small item capacities make the program report standard memory.
    test::TestMachine standard({"CAPACITY ITEMS 100", "CAPACITY ITEMENTRIES 100"});
    standard.run("AWBOOT", "expect  Standard Memory Configuration \ntype C\n");
    test::TestMachine odd({"BYTE 202 7"});
    odd->kernel().params().setByte(202, 7);
    odd.run("AWBOOT", "type C\n");
    // The row string counts from 0 while screen columns count from 1, so this covers columns 23 to
    // 32, which stay blank for configuration 7.
    EXPECT_EQ(odd->screen().rowText(21).substr(22, 10), std::string(10, ' '));
}

TEST(AwExit, ResetsTheScreenOnlyWhenTheKernelHoldsGraphics) {
    // 23 and 24 lie on either side of the limit from which byte 200 counts as graphics.
    for (int state : {23, 24, 30}) {
        test::TestMachine m;
        // Colours 14 on 1 differ from the 7 on 0 expected after a reset, so a skipped reset shows
        // in the cell as well as in the text.
        m->screen().setColour(14, 1);
        m->screen().print("left over");
        m->kernel().params().setByte(200, state);
        m.run("AWEXIT", "");
        bool reset = state >= 24;
        EXPECT_EQ(m->screen().rowText(1).substr(0, 9) == "left over", !reset) << state;
        if (reset) {
            EXPECT_EQ(m->screen().cell(1, 1).fg, 7);
        }
        if (reset) {
            EXPECT_EQ(m->screen().cell(1, 1).bg, 0);
        }
    }
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

TEST(FirstStart, ANewRootHasTheFoldersOfItsSetupFile) {
    test::TestMachine m;
    for (const char* dir : {"C:\\CADLIB\\", "C:\\CADJOB\\", "C:\\CADDEV\\", "C:\\CADBCK\\", "C:\\CADPRM\\"})
        EXPECT_TRUE(m->drive().directoryExists(dir)) << dir;
}

}  // namespace
}  // namespace aw
