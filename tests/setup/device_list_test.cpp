/*
 * Checks how DRIVER.LST becomes a list of device records, how that list is laid out on the text
 * screen, and how a chosen driver becomes a loaded module. The fixture starts a test machine and a
 * shell under the AWCONFIG profile; the tests then rewrite the list or the .BIN files through host
 * paths and call the functions under test on the same machine. A driver name passes three stages:
 * it must survive the reading, be judged loadable, and go into slot 2 for loading. The ratio
 * checks at the end need no machine.
 */
#include "support/suite_profiles.h"
#include "setup/device_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/program_loader.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

namespace fs = std::filesystem;

class DeviceListTest : public testing::Test {
protected:
    DeviceListTest() {
        sh = std::make_unique<Shell>(m->context(), test::profileOf("AWCONFIG"));
        sh->InitCommon();
    }
    void list(const std::string& text) { test::writeFile(m.hostFile("C:\\AW\\DRIVER.LST"), text); }

    // Must stay declared before sh: the shell is built on this machine's context, and members are
    // destroyed in reverse order, so the shell goes first.
    test::TestMachine m;
    std::unique_ptr<Shell> sh;
};

// No list is written here, so the records come from the DRIVER.LST that the test machine starts
// with.
TEST_F(DeviceListTest, TheSuitesListNamesTheBuiltInDrivers) {
    DeviceDriverList devices = DeviceListRead(m->drive());
    ASSERT_EQ(devices.records.size(), 2u);
    EXPECT_EQ(devices.records[0].driver, "MOUSE");
    EXPECT_EQ(devices.records[1].driver, "KEYCURS");
    for (const auto& r : devices.records) {
        EXPECT_EQ(r.type, kInteractionDeviceType);
        EXPECT_TRUE(DriverLoadable(*sh, r.driver)) << r.driver;
    }
}

TEST_F(DeviceListTest, RecordsUpToTheEndRecord) {
    struct ListCase {
        const char* what;
        const char* text;  // nullptr: no file
        std::vector<DeviceRecord> records;
    };
    // Each text is a whole file. The expected records show that blanks around fields are dropped,
    // that a type of # stops the reading, and that a line with only two fields at the end gives no
    // record. In the last case only KEYCURS is kept: the other names carry a path, a drive or an
    // extension, or are the device name NUL.
    const ListCase cases[] = {
        {"no file", nullptr, {}},
        {"other types are kept",
         "I,Maker A,MOUSE\r\nP,Plotter maker,PLOTTER\r\n I , Maker B , KEYCURS \r\n#,,\r\n",
         {{"I", "Maker A", "MOUSE"}, {"P", "Plotter maker", "PLOTTER"}, {"I", "Maker B", "KEYCURS"}}},
        {"nothing after the end record", "I,A,MOUSE\r\n#,,\r\nI,B,KEYCURS\r\n", {{"I", "A", "MOUSE"}}},
        {"no end record", "I,A,MOUSE\r\nI,B,KEYCURS\r\n", {{"I", "A", "MOUSE"}, {"I", "B", "KEYCURS"}}},
        {"a record cut short", "I,A,MOUSE\r\nI,B\r\n", {{"I", "A", "MOUSE"}}},
        {"quoted fields", "I,\"Maker, Inc.\",MOUSE\r\n#,,\r\n", {{"I", "Maker, Inc.", "MOUSE"}}},
        {"drivers that name no module of the current directory",
         "I,A,..\\..\\MOUSE\r\nI,B,/bin/"
         "sh\r\nI,C,C:\\AW\\MOUSE\r\nI,D,MOUSE.BIN\r\nI,E,NUL\r\nI,F,KEYCURS\r\n#,,\r\n",
         {{"I", "F", "KEYCURS"}}},
    };
    for (const auto& c : cases) {
        // Each round replaces or removes the file, so no case sees the text of the one before.
        if (c.text)
            list(c.text);
        else
            fs::remove(m.hostFile("C:\\AW\\DRIVER.LST"));
        EXPECT_EQ(DeviceListRead(m->drive()).records, c.records) << c.what;
    }
}

TEST_F(DeviceListTest, AtMost200RecordsAreKept) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "I,Maker " + std::to_string(i) + ",MOUSE\r\n";
    list(text + "#,,\r\n");
    DeviceDriverList devices = DeviceListRead(m->drive());
    // The size is asserted first because back() on an empty list is undefined.
    ASSERT_EQ(devices.records.size(), DeviceDriverList::kMaxRecords);
    // Makers are numbered from 0, so the 200th record kept is Maker 199.
    EXPECT_EQ(devices.records.back().manufacturer, "Maker 199");
}

TEST_F(DeviceListTest, TwoColumnsOfFourteenAndNoThird) {
    DeviceDriverList devices;
    for (int i = 1; i <= 30; ++i) {
        devices.records.push_back({"I", "Maker " + std::to_string(i), "DRV" + std::to_string(i)});
        // The printer goes in after Maker 3. If the type filter failed, it would take row 8 and
        // push Maker 4 down to row 9.
        if (i == 3) devices.records.push_back({"P", "Printer maker", "PRINTER"});
    }
    TextScreen& screen = m->screen();
    screen.clear();
    // The list starts at row 5 with 14 rows to a column, so Maker 14 stands at 5 + 13 = row 18.
    // Maker 15 starts again at row 5, 40 columns to the right: 1 becomes 41 for the maker and 26
    // becomes 66 for the driver. Two columns hold 28 of the 30 drivers.
    DeviceListShow(screen, devices, kInteractionDeviceType, 5, 14);
    EXPECT_EQ(screen.textAt(5, 1, 7), "Maker 1");
    EXPECT_EQ(screen.textAt(5, 26, 4), "DRV1");
    EXPECT_EQ(screen.cell(5, 1).fg, 15);
    EXPECT_EQ(screen.cell(5, 26).fg, 14);
    EXPECT_EQ(screen.textAt(7, 1, 7), "Maker 3");
    EXPECT_EQ(screen.textAt(8, 1, 7), "Maker 4") << "the printer is not offered";
    EXPECT_EQ(screen.textAt(18, 1, 8), "Maker 14");
    EXPECT_EQ(screen.textAt(5, 41, 8), "Maker 15");
    EXPECT_EQ(screen.textAt(5, 66, 5), "DRV15");
    EXPECT_EQ(screen.textAt(18, 41, 8), "Maker 28");
    EXPECT_EQ(screen.textAt(18, 66, 5), "DRV28");
    EXPECT_EQ(screen.dump().find("Maker 29"), std::string::npos) << "no room for a third column";
    EXPECT_EQ(screen.rowText(19), std::string(80, ' '));
    EXPECT_EQ(screen.foreground(), 10);
    EXPECT_EQ(screen.background(), 1);
}

TEST_F(DeviceListTest, OnlyAModuleOfABuiltInServiceIsLoadable) {
    test::writeFile(m.hostFile("C:\\AW\\FOREIGN.BIN"), "code");
    // With this file in the parent directory, ..\MOUSE is refused for the form of the name and not
    // because a file is missing.
    test::writeFile(m.hostFile("C:\\MOUSE.BIN"), "code");
    EXPECT_TRUE(DriverModulePresent(m->drive(), "FOREIGN"));
    EXPECT_FALSE(DriverLoadable(*sh, "FOREIGN")) << "a file of no built-in service";
    EXPECT_FALSE(DriverLoadable(*sh, "NOFILE"));
    EXPECT_FALSE(DriverLoadable(*sh, "..\\MOUSE")) << "not a name of the current directory";
    fs::remove(m.hostFile("C:\\AW\\KEYCURS.BIN"));
    EXPECT_FALSE(DriverLoadable(*sh, "KEYCURS")) << "its module file is missing";
    EXPECT_TRUE(DriverLoadable(*sh, "MOUSE"));
    EXPECT_TRUE(m->kernel().serviceEnabled(ServiceKind::Pointer));
}

TEST_F(DeviceListTest, TheLoaderWritesTheSlotAndLoadsUnderItsNumber) {
    DeviceDriverLoader(*sh, "KEYCURS");
    EXPECT_EQ(m->kernel().slot(2).text, "KEYCURS");
    auto it = m->kernel().enabledServices().find(m->kernel().slot(2).number);
    // Asserted before the iterator is used, since end() must not be dereferenced.
    ASSERT_NE(it, m->kernel().enabledServices().end());
    EXPECT_EQ(it->second.second, "KEYCURS");
}

TEST_F(DeviceListTest, AModuleThatCannotBeLoadedEndsTheProgram) {
    for (const char* driver : {"FOREIGN", "..\\MOUSE"}) {
        // Cleared in each round so that the message of the first driver cannot satisfy the checks
        // for the second.
        m->screen().clear();
        EXPECT_THROW(DeviceDriverLoader(*sh, driver), ProgramEnd) << driver;
        EXPECT_TRUE(m->screen().rowText(1).starts_with("MODULE: " + std::string(driver) +
                                                       ".BIN MISSING ON DEFAULT DISK"))
            << m->screen().dump();
        EXPECT_EQ(m->screen().rowText(2).substr(0, 15), "Cannot continue");
        EXPECT_EQ(m->screen().cell(1, 1).fg, 4);
    }
}

// The word is the ratio times 256 without the fraction: 1.5 gives 384, while 0.001 gives 0.256 and
// so 0. Back to text, 85 / 256 = 0.33203 shows as 0.332. The upper limit 9 is itself accepted, 0
// is not.
TEST(DeviceRatio, EightPointEightAndTheScreenText) {
    EXPECT_EQ(deviceRatioWord(1.5), 384);
    EXPECT_EQ(deviceRatioWord(9), 2304);
    EXPECT_EQ(deviceRatioWord(0.001), 0);
    EXPECT_EQ(deviceRatioText(384), " 1.500 ");
    EXPECT_EQ(deviceRatioText(2304), " 9.000 ");
    EXPECT_EQ(deviceRatioText(85), " 0.332 ");
    EXPECT_TRUE(deviceRatioAcceptable(9));
    EXPECT_TRUE(deviceRatioAcceptable(0.5));
    EXPECT_FALSE(deviceRatioAcceptable(0));
    EXPECT_FALSE(deviceRatioAcceptable(-1));
    EXPECT_FALSE(deviceRatioAcceptable(9.01));
}

}  // namespace
}  // namespace aw
