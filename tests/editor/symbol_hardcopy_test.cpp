/*
 * Checks the hard copy of a symbol: the header text, its way into the spool file ahead of the
 * screen's picture, and two failures that are told to the user. The fixture fixes the clock,
 * switches to graphics and stores a symbol with one line; the tests then print and look at the
 * spool file on disk. A failure waits for Enter, so its key is scripted before the call.
 */
#include "editor/symbol_hardcopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor_kernel.h"

namespace aw {
namespace {

using test::EditorKernel;

const ClockReading kPrinted{"03-14-1991", "09:26:53"};

TEST(SymbolHardcopyHeader, NamesTheSymbolInEightCharactersAndTheTime) {
    // The name fills eight columns: DIP14 gets three blanks and CONNECTOR loses its last letter,
    // so the time and date stay in place.
    EXPECT_EQ(SymbolHardcopyHeader("DIP14", kPrinted),
              "LAYOUT  LIBRARY SYMBOL: <DIP14   >     TM:09:26:53  DATE:03-14-1991\r\n");
    EXPECT_EQ(SymbolHardcopyHeader("CONNECTOR", kPrinted),
              "LAYOUT  LIBRARY SYMBOL: <CONNECTO>     TM:09:26:53  DATE:03-14-1991\r\n");
}

class Hardcopy : public ::testing::Test {
protected:
    Hardcopy() {
        FixClock(kPrinted);
        e.sh().GraphicsModeScreen();
        const int16_t h = e.symbol("DIP14");
        e.line(h, 0, 0, 1000, 0);
    }
    // The fixed clock outlives the fixture unless it is released here, and later tests would read
    // it.
    ~Hardcopy() override { FixClock(std::nullopt); }
    std::filesystem::path spool() { return e.testMachine().root() / "LPT1.SPL"; }

    EditorKernel e;
};

TEST_F(Hardcopy, TheHeaderGoesIntoTheSpoolWithTheScreen) {
    ASSERT_TRUE(SymbolHardcopy(e.sh(), "DIP14"));
    const std::string printed = test::readFile(spool());
    EXPECT_EQ(
        printed.rfind("    \r\nLAYOUT  LIBRARY SYMBOL: <DIP14   >     TM:09:26:53  DATE:03-14-1991\r\n", 0),
        0u)
        << printed.substr(0, 120);
    EXPECT_GT(printed.size(), 80u);  // the picture of the screen follows
    EXPECT_EQ(printed.back(), '\f');
}

TEST_F(Hardcopy, AMissingDriverIsNamedAndNothingIsPrinted) {
    // The name X put into slot 6 is the driver's name, to which the program adds .BIN.
    e.k().Xfer.Put("X");
    e.k().Slot.Write(6);
    e.script("key ENTER\n");
    EXPECT_FALSE(SymbolHardcopy(e.sh(), "DIP14"));
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    EXPECT_EQ(e.messageLine().rfind("Driver:X.BIN not found. <ENTER > to cont.", 0), 0u) << e.messageLine();
    EXPECT_FALSE(std::filesystem::exists(spool()));
}

TEST_F(Hardcopy, APrinterNotReadyIsToldAndTheEditorGoesOn) {
    std::filesystem::create_directories(spool());  // a spool that cannot be written
    e.script("key ENTER\n");
    EXPECT_FALSE(SymbolHardcopy(e.sh(), "DIP14"));
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    EXPECT_EQ(e.messageLine().rfind("Printer not ready. <ENTER> to cont.", 0), 0u) << e.messageLine();
    // With the directory gone the same session can print, so the failure left nothing behind that
    // blocks it.
    std::filesystem::remove(spool());
    EXPECT_TRUE(SymbolHardcopy(e.sh(), "DIP14"));
    EXPECT_TRUE(std::filesystem::is_regular_file(spool()));
}

}  // namespace
}  // namespace aw
