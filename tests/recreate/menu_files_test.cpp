/*
 * Loads a program's menu, text and comment files into the kernel and checks the functions that
 * write and read the texts of menu entries. The tests work on a fresh session, call the function
 * on its shell or kernel client, and then look at the kernel's texts, selections or message line.
 * A load that fails ends the program with a ProgramEnd exception, after a message that the script
 * has to confirm on the graphics screen.
 */
#include "recreate/menu_files.h"

#include <gtest/gtest.h>

#include "recreate/layer_states.h"
#include "shell/module_resources.h"
#include "support/suite_profiles.h"
#include "view/view_session.h"

namespace aw {
namespace {

using test::ViewSession;

TEST(ModuleResourceLoader, LoadsTheProgramsSetOnlyOnce) {
    ViewSession s;
    // With the menus cleared first, entry 14 of menu 50 can be found afterwards only if the loader
    // brought its menu back.
    s.k().Menu.Clear();
    ModuleResourceLoader(s.sh(), test::kMenuSet);
    // The owner is kept with two trailing blanks, ten characters in all, so a comparison with the
    // bare name would fail.
    EXPECT_EQ(s.kernelText(kernel_text::kMenuSetOwnerText), "VIEWTEST  ");
    ASSERT_NE(s.entryText(50, 14), "");

    // A second start (after a failed hand-over that came back) finds its own name in text 801.
    s.k().Xfer.Put("changed");
    // Text.Put takes its string from the transfer buffer, so Xfer.Put has to come first. The
    // changed text is a marker: loading the files again would replace it with the text from the
    // file.
    s.k().Text.Put(readMenuEntry(s.sh(), 50, 14).text);
    s.k().Menu.Select(50, 12);
    ModuleResourceLoader(s.sh(), test::kMenuSet);
    EXPECT_EQ(s.entryText(50, 14), "changed");
    EXPECT_EQ(s.selected(50), 12) << "the selections survive";
}

TEST(ModuleResourceLoader, AMissingFileStopsTheProgram) {
    for (const char* missing : {".MEN", ".CMT"}) {
        ViewSession s;
        for (const char* ext : {".MEN", ".TXT", ".CMT"})
            if (std::string(ext) != missing)
                test::writeFile(s.testMachine().hostFile(std::string("C:\\AW\\PARTIAL") + ext),
                                test::readFile(test::fixture(std::string(test::kMenuSet) + ext)));
        std::string message = std::string("FILE PARTIAL") + missing + " NOT FOUND";
        s.script("expect " + message + "\nkey ENTER\n");
        EXPECT_THROW(ModuleResourceLoader(s.sh(), "PARTIAL"), ProgramEnd) << missing;
        EXPECT_FALSE(s.graphics().holdsScreen) << "the text screen is back";
    }
}

TEST(ModuleResourceLoader, ADamagedFileIsNamedWithItsLineNotAsMissing) {
    ViewSession s;
    for (const char* ext : {".MEN", ".TXT", ".CMT"})
        test::writeFile(s.testMachine().hostFile(std::string("C:\\AW\\PARTIAL") + ext),
                        test::readFile(test::fixture(std::string(test::kMenuSet) + ext)));
    // The third line of the menu file spoilt: the kernel refuses the whole file.
    const std::string menuPath = s.testMachine().hostFile("C:\\AW\\PARTIAL.MEN");
    std::string text = test::readFile(menuPath);
    // The inner search finds the end of line one, the outer one the end of line two, and one
    // further starts line three. In "A\nB\nC" these are offsets 1 and 3, which gives 4.
    std::size_t third = text.find('\n', text.find('\n') + 1) + 1;
    text.insert(third, "FROB\n");
    test::writeFile(menuPath, text);
    s.script("expect FILE PARTIAL.MEN DAMAGED: line 3: \nkey ENTER\n");
    EXPECT_THROW(ModuleResourceLoader(s.sh(), "PARTIAL"), ProgramEnd);
    EXPECT_EQ(s.messageLine().find("NOT FOUND"), std::string::npos) << s.messageLine();
}

TEST(ModuleResourceLoader, TheTextScreenProgramsPrintTheMissingFile) {
    test::TestMachine m;
    // No key is scripted here, because the message is printed on the text screen and looked for in
    // its dump.
    m.script("");
    Shell sh(m->context(), test::profileOf("AWCONFIG"));
    sh.InitCommon();
    sh.TextModeScreen();
    EXPECT_THROW(ModuleResourceLoader(sh, "NOSUCH"), ProgramEnd);
    EXPECT_NE(m->screen().dump().find("FILE NOSUCH.MEN NOT FOUND"), std::string::npos) << m->screen().dump();
}

TEST(MenuFields, ValuesBehindACaption) {
    ViewSession s;
    // Entry (0, 12) reads "Pt:0" in the menu set.
    MenuEntryValueShow(s.sh(), 0, 12, "1234", 3);
    // The last argument is the number of leading characters to keep. With 3 the caption "Pt:"
    // stays and the rest is replaced; with 0 the whole text goes.
    EXPECT_EQ(s.entryText(0, 12), "Pt:1234");
    MenuEntryValueShow(s.sh(), 0, 12, "5", 3);
    EXPECT_EQ(s.entryText(0, 12), "Pt:5") << "a counter written again replaces the old count";
    MenuEntryValueShow(s.sh(), 0, 12, "ALL NEW", 0);
    EXPECT_EQ(s.entryText(0, 12), "ALL NEW");
    // Reading ends at the first blank, so "ALL NEW" comes back as "ALL".
    EXPECT_EQ(MenuEntryValueRead(s.sh(), 0, 12), "ALL");

    const std::string general = s.kernelText(0);
    MenuEntryValueShow(s.sh(), 0, 99, "NOWHERE", 0);
    EXPECT_EQ(s.kernelText(0), general) << "no entry: the general text stays";
}

TEST(MenuFields, EntryTextsAndComponentStrings) {
    ViewSession s;
    MenuFieldText(s.k(), 8, 3, "FIRST SECOND");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 3), "FIRST");

    int16_t symbol = s.addSymbol("PAD", {{0, 0}});
    int16_t c = s.addComponent("F1", symbol, 0, 0);
    EXPECT_EQ(ComponentStringGet(s.sh(), c, 1), "");
    s.k().Xfer.Put("left over");
    EXPECT_EQ(ComponentStringGet(s.sh(), c, 1), "") << "not what the transfer buffer held";
    ArtworkPadMarkSet(s.k(), c);
    EXPECT_EQ(ComponentStringGet(s.sh(), c, 1), "@GRB");
    EXPECT_EQ(ComponentStringGet(s.sh(), c, 2), "");
}

TEST(MenuFields, TheInitialFieldsOfTheRecreationPrograms) {
    ViewSession s;
    LibraryDirectories d{"C:\\LIB\\", "C:\\JOBS\\", "C:\\DEV\\"};
    s.k().Param.Set(24, 1);
    s.k().Param.Set(10, 50);
    s.k().Grid.Set(2, 25);
    s.k().Grid.Set(0, 2);
    bool ownFields = false;
    MenuFieldsInit(s.sh(), d, "MAINROAD", s.grid(), s.view(), [&] { ownFields = true; });
    EXPECT_EQ(s.entryText(8, 2), "C:\\JOBS\\");
    EXPECT_EQ(s.entryText(8, 4), "C:\\DEV\\");
    EXPECT_EQ(s.entryText(8, 6), "C:\\LIB\\");
    EXPECT_EQ(s.entryText(8, 12), "MAINROAD");
    EXPECT_EQ(s.selected(54), 11);
    EXPECT_TRUE(ownFields);
    // The 25 put into the grid above is shown in thousandths behind the caption.
    EXPECT_EQ(s.entryText(51, 14), "Gr:.025");
    EXPECT_EQ(s.selected(51), 14);
    EXPECT_EQ(s.selected(50), 16) << "zoom 50";
    EXPECT_EQ(s.view().Zoom, 50);

    // The initial fields fill entries 2, 4 and 6 of menu 8; this call fills 3, 5 and 7 with the
    // same directories.
    PathCaptions(s.k(), d);
    EXPECT_EQ(MenuFieldText(s.k(), 8, 7), "C:\\LIB\\");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 5), "C:\\DEV\\");
    EXPECT_EQ(MenuFieldText(s.k(), 8, 3), "C:\\JOBS\\");
}

}  // namespace
}  // namespace aw
