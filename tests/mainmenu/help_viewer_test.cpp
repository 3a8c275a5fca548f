/*
 * Checks the help drawing that the menu opens from zone 10. The first tests give it missing,
 * malformed or unloadable files and check the message and the return to the menu. Others follow
 * the good path, once through recorded kernel calls and once through the real kernel, with care
 * for the layer states, which the help changes for its drawing and must give back. The last test
 * reads the shipped drawing itself and checks that it fits the view.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "mainmenu/awmenu.h"
#include "menu_test_support.h"
#include "resident/database/element_geometry.h"
#include "resident/database/symbol_file.h"
#include "setup/setup_file.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::InterceptingVector;
using test::MenuMachine;
using test::RecordedCall;

// An empty file counts as missing. The first line must be MARK75 from its first character, so both
// MARK76 and a leading blank give the wrong format message.
TEST(HelpViewer, AHelpFileThatCannotBeShownIsToldOnRow21AndThePollingGoesOn) {
    const struct {
        const char* file;  // nullptr: none
        const char* message;
    } cases[] = {
        {nullptr, "HELP FILE MISSING - strike any key"},
        {"", "HELP FILE MISSING - strike any key"},
        {"MARK76\r\nFORMAT SYMBOL 1\r\n", " HELP FILE WRONG FORMAT  - strike any key"},
        {" MARK75\r\n", " HELP FILE WRONG FORMAT  - strike any key"},
    };
    for (const auto& c : cases) {
        MenuMachine m;
        m.stub("AWCONFIG");
        m.menuSetLoaded();
        if (c.file)
            m.write("C:\\AW\\AWINFO1.LAY", c.file);
        else
            m.remove("C:\\AW\\AWINFO1.LAY");
        // Zone 1 after the key proves that the menu still takes picks: it has to lead to AWCONFIG.
        m.run("AWMENU", std::string("zone 10\nexpect ") + c.message + "\nkey ENTER\nzone 1\n");
        EXPECT_EQ(m->screen().textAt(21, 1, 79), std::string(79, ' ')) << "row 21 cleared after the key";
        EXPECT_EQ(m->screen().cell(21, 1).bg, 1);
        EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG"})) << "still polling";
        EXPECT_EQ(m.tones(800), 1);
    }
}

// The kernel's symbol load answered here, so that the program's side of the help is seen whole.
struct HelpKernel {
    bool loads = true;
    // Handed back in record 8; after a failed load it chooses between the two error messages.
    int16_t r8 = 0;
    // Shared by all copies of the object, and open to change from the const call operator.
    std::shared_ptr<int> tracks = std::make_shared<int>(0);
    bool operator()(const RecordedCall& c, InterceptingVector& k) const {
        // The 7 in record 10 comes back in the later calls: the program passes it to Renumber and
        // DrawElements.
        if (c.name == "DbSymbols.LoadFile") {
            k.status(loads ? 0 : 1);
            k.record(8, r8);
            k.record(10, 7);
            return true;
        }
        if (c.name == "Cursor.Track") {
            // A movement, then the pick that ends the drawing.
            k.set(0, ++*tracks % 2 == 0 ? 1 : 0);
            return true;
        }
        // The other symbol calls are taken as answered and do nothing; calls outside that group go
        // on to the kernel.
        return c.name.rfind("DbSymbols.", 0) == 0;
    }
};

std::vector<std::string> namesFrom(const std::vector<RecordedCall>& calls, const std::string& first) {
    std::vector<std::string> out;
    bool on = false;
    for (const auto& c : calls) {
        // Once the first name has been met the flag stays set, so the result runs from there to
        // the end of the calls.
        on = on || c.name == first;
        if (on) out.push_back(c.name);
    }
    return out;
}

TEST(HelpViewer, ShowsTheDrawingAloneAndGivesTheLayersOfTheSetupFileBack) {
    MenuMachine m;
    m.stub("AWCONFIG");
    m.menuSetLoaded();
    InterceptingVector v(m->kernel());
    v.answer(HelpKernel{});
    m.runOver<AwMenu>(v, "zone 10\nexpect M A I N    M E N U\nzone 1\n");

    auto layers = [&](const char* name) {
        std::vector<std::vector<int16_t>> out;
        for (const auto& c : v.callsOf(name)) out.push_back(c.words);
        return out;
    };
    // The setup push, the drawing's sixteen layers on, and the setup's states again afterwards.
    std::vector<std::vector<int16_t>> visible = layers("Layer.SetVisible");
    // Three rounds of sixteen layers: calls 0 to 15 are the setup push, 16 to 31 switch all on,
    // and 32 to 47 must repeat the first round.
    ASSERT_EQ(visible.size(), 48u);
    for (int16_t layer = 0; layer < 16; ++layer) {
        EXPECT_EQ(visible[16 + layer], (std::vector<int16_t>{layer, 1}));
        EXPECT_EQ(visible[32 + layer], visible[layer]);
    }
    // Two rounds, not three: switching the layers on for the drawing leaves their colours alone.
    EXPECT_EQ(layers("Layer.SetColour").size(), 32u);

    // Symbols are deleted before the load as well as after the drawing, so the list can start at
    // the first Delete.
    std::vector<std::string> help = namesFrom(v.calls, "DbSymbols.Delete");
    const std::vector<std::string> want = {"DbSymbols.Delete", "DbSymbols.LoadFile", "DbSymbols.Renumber",
                                           "Param.Set",        "Param.Set",          "Param.Set",
                                           "AuxParam.Set",     "Gfx.Screen",         "View.Reset11",
                                           "View.Reset9",      "View.Set",           "Gfx.ClearView",
                                           "Menu.Show",        "Gfx.SetDrawState",   "DbSymbols.DrawElements",
                                           "Gfx.Message",      "Gfx.Refresh",        "Cursor.Track",
                                           "Cursor.Track",     "DbSymbols.Delete"};
    // Only the start is compared, because more calls follow once the menu is back. The size check
    // keeps the range below within the vector.
    ASSERT_GE(help.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(help.begin(), help.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(v.callsOf("DbSymbols.Renumber").at(0).words, (std::vector<int16_t>{7, -30000}));
    EXPECT_EQ(v.callsOf("DbSymbols.LoadFile").at(0).transfer, "AWINFO1.LAY");
    EXPECT_EQ(v.callsOf("DbSymbols.DrawElements").at(0).words,
              (std::vector<int16_t>{-30000, 7, 0, 0, 4, 0, 0}));
    EXPECT_EQ(v.callsOf("View.Set").at(0).words, (std::vector<int16_t>{0, 0, 10}));
    EXPECT_EQ(v.callsOf("Gfx.Message").at(0).transfer, "Push <HIT> button to continue");
    EXPECT_EQ(m->kernel().params().word(198), -30000);
    EXPECT_EQ(m->kernel().params().byte(19), 1);
    EXPECT_EQ(m->kernel().params().byte(24), 1);
}

TEST(HelpViewer, AFailedLoadIsToldAndLeavesTheLayersAsTheSetupFileHasThem) {
    const struct {
        int16_t r8;
        const char* message;
    } cases[] = {{0, " NO PLACE FOR HELP DIAGRAM  - strike any key"},
                 {1, " HELP FILE READ ERROR  - strike any key"}};
    for (const auto& c : cases) {
        MenuMachine m;
        m.stub("AWCONFIG");
        m.menuSetLoaded();
        InterceptingVector v(m->kernel());
        HelpKernel kernel;
        kernel.loads = false;
        kernel.r8 = c.r8;
        v.answer(kernel);
        m.runOver<AwMenu>(v, std::string("zone 10\nexpect ") + c.message + "\nkey ENTER\nzone 1\n");
        std::vector<RecordedCall> visible = v.callsOf("Layer.SetVisible");
        // The layers are switched on before the load is tried, so a failed load has to restore
        // them too and the count is again 48.
        ASSERT_EQ(visible.size(), 48u);
        for (int layer = 0; layer < 16; ++layer)
            EXPECT_EQ(visible[static_cast<std::size_t>(32 + layer)].words,
                      visible[static_cast<std::size_t>(layer)].words);
        EXPECT_EQ(v.callsOf("Gfx.Screen").size(), 1u) << "the text screen only";
    }
}

TEST(HelpViewer, AfterTheDrawingTheKernelShowsTheLayersOfTheSetupFile) {
    MenuMachine m;
    m.stub("AWCONFIG");
    // The setup file hides layer 3 and colours it 6.
    SetupFileRead read = readSetupFile(m->drive(), "C:\\AW\\");
    ASSERT_EQ(read.state, SetupFileState::Read);
    read.parse.values.parameters.P(103) = 0;
    read.parse.values.parameters.P(123) = 6;
    writeSetupFile(m->drive(), "C:\\AW\\", read.parse.values);
    m.run("AWMENU",
          "zone 10\nexpect Push <HIT> button to continue\npick 0 0\nexpect M A I N    M E N U\nzone 1\n");
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWMENU", "AWCONFIG"}));
    EXPECT_FALSE(m->kernel().graphics().holdsScreen);
    KernelClient k(m->kernel());
    ResultBlock result;
    // The kernel writes its answers into this registered block: after GetVisible, x holds the
    // visibility and y the colour. Layer 4 serves as the comparison that was not hidden.
    k.Reg.ResultBlock(result);
    k.Layer.GetVisible(3);
    EXPECT_EQ(result.x, 0);
    EXPECT_EQ(result.y, 6);
    k.Layer.GetVisible(4);
    EXPECT_EQ(result.x, 1);
    // The registered block is a local variable, so the kernel must let go of it before the test
    // returns.
    m->kernel().dropRegistrations();
}

TEST(HelpDrawing, TheShippedDrawingIsASymbolFileThatFitsTheHelpView) {
    std::ifstream in(std::string(AW_SOURCE_DIR) + "/data/AWINFO1.LAY", std::ios::binary);
    std::string first;
    // Binary mode keeps a carriage return in the line, so the comparison also demands a plain
    // newline after MARK75.
    std::getline(in, first);
    EXPECT_EQ(first, "MARK75");
    in.seekg(0);
    SymbolContent content;
    FileResult r = readSymbolFile(in, content, 100000);
    ASSERT_TRUE(r.ok()) << r.message;
    // Without enough elements the loop below would prove little or nothing.
    ASSERT_GT(content.elements.size(), 20u);
    // Zoom 10 about (0, 0) on the 800 x 560 drawing area shows +-4000 by +-2800 mils.
    for (const Element& e : content.elements) {
        EXPECT_EQ(e.flags & 7, 1) << "drawn by the help's element mask";
        const auto box = elementExtent(
            e, TextMetrics{{0, 40, 80, 120, 160, 200, 240, 280}, {0, 60, 120, 180, 240, 300, 360, 420}});
        // The limits are half the drawing area times the zoom: 400 x 10 = 4000 across and 280 x 10
        // = 2800 up. An element may touch the edge.
        EXPECT_GE(box.xmin, -4000);
        EXPECT_LE(box.xmax, 4000);
        EXPECT_GE(box.ymin, -2800);
        EXPECT_LE(box.ymax, 2800);
    }
}

}  // namespace
}  // namespace aw
