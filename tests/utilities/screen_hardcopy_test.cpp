/*
 * Sends hardcopy requests, function 4, through a whole round trip from a calling program to the
 * utility and back, then reads what reached the printer spool and the root of the drive. A
 * callback puts the caller's graphics or text on the screen, and a script answers the messages.
 * The successful prints must match in header, content and closing form feed, and a graphics screen
 * must also leave a numbered picture file. The two failing prints must return result 1 and leave
 * no picture.
 */
#include "utilities/screen_hardcopy.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "resident/graphics/snapshot.h"
#include "resident/resident_kernel.h"
#include "utility_test_support.h"

namespace aw {

namespace {

using test::TestRequest;
using test::UtilityMachine;

// The caller must come last: control goes back to it after a failed print as well.
const std::vector<std::string> kRoundTrip{"TCALLER", "AWTOOLS", "TCALLER"};

class ScreenHardcopyTest : public ::testing::Test {
protected:
    // The header prints the date, so a fixed clock lets the spool be compared byte for byte. The
    // destructor releases the clock again, or later tests in the same process would run on this
    // date.
    ScreenHardcopyTest() { FixClock(ClockReading{"12-27-2026", "01:02:03"}); }
    ~ScreenHardcopyTest() override { FixClock(std::nullopt); }

    // A graphics caller with a pad and a line on its screen, as a recreation program asks for the
    // hardcopy.
    void graphicsCall(const std::string& script) {
        TestRequest r;
        r.keepGraphics = 1;
        r.function = 4;
        r.arguments = {"A1", "A2"};
        u.call(r, script, [](Shell& sh) {
            sh.GraphicsModeScreen();
            KernelClient& k = sh.kernel();
            k.View.Set(0, 0, 1);
            k.Gfx.DrawPad(0, 0, 8, 1);
            k.Gfx.DrawLine(-300, 100, 300, 100);
        });
    }
    std::string spool() { return test::readFile(u.m->drive().printerSpool()); }
    std::string picture(const std::string& name) { return test::readFile(u.m->drive().root() / name); }
    bool pictureExists(const std::string& name) {
        return std::filesystem::exists(u.m->drive().root() / name);
    }

    UtilityMachine u;
};

TEST_F(ScreenHardcopyTest, AGraphicsCallerGetsTheHeaderAndTheRasterAndThePictureBesideTheSpool) {
    std::string snapshot;
    // The reference is encoded from the kernel's own screen during the call, so the string has to
    // outlive graphicsCall. An ASSERT leaves only the lambda, but an empty reference would still
    // fail the comparison below.
    u.state.back = [&](Shell&) { ASSERT_TRUE(resident::encodeScreenPicture(u.m->kernel(), snapshot)); };
    // Taking the first name forces the numbering on to 002 and shows whether an existing file
    // survives.
    test::writeFile(u.m->drive().root() / "HCOPY001.PNG", "an older picture");
    graphicsCall("");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 0);

    const std::string s = spool();
    // The header is 30 characters: 3 blanks, 5 for the arguments, 5 blanks, 15 for the date and 2
    // for the line end. The raster starts right after it.
    EXPECT_EQ(s.substr(0, 30), "   A1 A2     DATE:12-27-2026\r\n")
        << "the printer test's blanks, then the header";
    // The drawing area of 800 x 560 pixels as 35 bands of 100 cells: the line on band 17, the pad at
    // the centre below it.
    std::vector<std::string> lines;
    for (std::size_t pos = 30; pos < s.size();) {
        std::size_t end = s.find("\r\n", pos);
        // The last piece, with the form feed, has no line end; taking the rest of the text puts
        // pos past the size and ends the loop.
        if (end == std::string::npos) end = s.size();
        lines.push_back(s.substr(pos, end - pos));
        pos = end + 2;
    }
    int marks = 0;
    for (const auto& l : lines)
        for (char ch : l) marks += ch == '#';
    // 800 pixels over 100 cells are 8 pixels a cell, and 600 / 8 = 75. It is a lower bound because
    // the pad may add marks.
    EXPECT_GE(marks, 75) << "the line of 600 pixels is 75 cells long";
    EXPECT_EQ(s.back(), '\f');

    EXPECT_EQ(picture("HCOPY001.PNG"), "an older picture") << "the next free name is taken";
    ASSERT_TRUE(pictureExists("HCOPY002.PNG"));
    EXPECT_EQ(picture("HCOPY002.PNG"), snapshot) << "the picture is the screen's snapshot";
    // Byte 0 of a PNG signature is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(picture("HCOPY002.PNG").substr(1, 3), "PNG");
    EXPECT_TRUE(u.m->drive().fileExists("C:\\HCOPY002.PNG")) << "the file lists show it";
}

TEST_F(ScreenHardcopyTest, TheTextScreenIsPrintedAsItsRows) {
    TestRequest r;
    r.function = 4;
    r.arguments = {"LIST", "JOB1"};
    u.call(r, "", [](Shell& sh) {
        sh.TextModeScreen();
        TextScreen& screen = sh.context().screen;
        screen.locate(1, 1);
        screen.print("FIRST ROW");
        screen.locate(25, 71);
        screen.print("LAST ROW");
    });
    EXPECT_EQ(u.replyResult(), 0);
    std::string expected = "   LIST JOB1     DATE:12-27-2026\r\nFIRST ROW\r\n";
    // Rows 2 to 24 are empty and shrink to 23 bare line ends, as trailing blanks are dropped.
    // Leading blanks stay: text at column 71 has 70 before it.
    for (int row = 2; row <= 24; ++row) expected += "\r\n";
    expected += std::string(70, ' ') + "LAST ROW\r\n\f";
    EXPECT_EQ(spool(), expected);
    EXPECT_FALSE(pictureExists("HCOPY001.PNG")) << "no picture of a text screen";
}

TEST_F(ScreenHardcopyTest, AMissingDriverIsToldAndPrintsNothing) {
    std::filesystem::remove(u.m.hostFile("C:\\AW\\DOTPRINT.BIN"));
    graphicsCall("expect Driver:DOTPRINT.BIN not found\nkey ENTER\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_FALSE(std::filesystem::exists(u.m->drive().printerSpool()));
    EXPECT_FALSE(pictureExists("HCOPY001.PNG"));
}

TEST_F(ScreenHardcopyTest, ASpoolThatCannotBeWrittenIsAPrinterNotReady) {
    // A folder under the spool's name makes opening it as a file fail.
    std::filesystem::create_directories(u.m->drive().printerSpool());
    graphicsCall("expect Printer not ready. <ENTER> to continue\nkey ENTER\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_FALSE(pictureExists("HCOPY001.PNG")) << "the picture goes with the print or not at all";
}

}  // namespace
}  // namespace aw
