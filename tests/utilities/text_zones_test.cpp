/*
 * Drives the menu item placer through a real Shell on a test machine and checks both what lands on
 * the text screen and what the resident zone table holds. A test sets the placer's public fields
 * (text, row, column, steps), calls a placing method, then reads the zones directly or replays
 * scripted clicks through Input.Poll. The placer keeps its zone and row counters between calls, so
 * the order of placements decides the numbers the tests expect.
 */
#include "support/suite_profiles.h"
#include "utilities/text_zones.h"

#include <gtest/gtest.h>

#include "resident/text_zones.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class MenuItemZonesTest : public ::testing::Test {
protected:
    // Scripts the machine, then builds a new Shell and a new placer on it. The returned reference
    // is good only until the next call, which replaces both objects; the TestMachine itself stays
    // the same.
    MenuItemZones& items(const std::string& script = "") {
        machine.script(script);
        sh = std::make_unique<Shell>(machine->context(), test::profileOf("AWTOOLS"));
        sh->InitCommon();
        placed = std::make_unique<MenuItemZones>(*sh);
        return *placed;
    }
    TextZones& zones() { return machine->kernel().room<TextZones>(); }
    TextScreen& screen() { return machine->screen(); }

    // Declared first so that it is destroyed last: the Shell runs on this machine's context and
    // the placer holds the Shell.
    test::TestMachine machine;
    std::unique_ptr<Shell> sh;
    std::unique_ptr<MenuItemZones> placed;
};

TEST_F(MenuItemZonesTest, AfterTheResetItemsGoDownColumnOne) {
    MenuItemZones& z = items();
    sh->kernel().Zone.Define(9, 3, 1, 1, 1, 1);
    z.MenuItemZoneReset();
    EXPECT_EQ(zones().find(9), nullptr) << "the reset forgets the screen's zones";
    EXPECT_EQ(screen().foreground(), 14);
    EXPECT_EQ(screen().background(), 1);
    z.ItemText = "FIRST";
    z.MenuItemZone();
    z.ItemText = "SECOND";
    z.MenuItemZone();

    const TextZone* first = zones().find(1);
    const TextZone* second = zones().find(2);
    ASSERT_TRUE(first && second);
    // Length follows the text: five characters for FIRST, six for SECOND. The row moves from 3 to
    // 4 without the test touching it.
    EXPECT_EQ(std::make_tuple(first->column, first->row, first->length), std::make_tuple(1, 3, 5));
    EXPECT_EQ(std::make_tuple(second->column, second->row, second->length), std::make_tuple(1, 4, 6));
    EXPECT_EQ(std::make_tuple(second->reportColumn, second->reportRow),
              std::make_tuple(int16_t{1}, int16_t{4}));
    EXPECT_EQ(screen().textAt(3, 1, 5), "FIRST");
    EXPECT_EQ(screen().textAt(4, 1, 6), "SECOND");
    EXPECT_EQ(zones().current(), 2);
    // The counters already stand at the next free place, zone 3 on row 5, while the current zone
    // is still the last one placed.
    EXPECT_EQ(std::make_tuple(z.Zone, z.Row), std::make_tuple(int16_t{3}, int16_t{5}));
}

struct Variant {
    const char* name;
    void (MenuItemZones::*place)();
    bool field;
    bool on;
    // Whether the placement makes its zone the current one; in this table the same variant is also
    // the one that advances by ZoneStep and RowStep.
    bool current;
};

TEST_F(MenuItemZonesTest, TheVariantsDifferInKindStateAndCounters) {
    const Variant variants[] = {
        {"MenuItemZone", &MenuItemZones::MenuItemZone, false, true, true},
        {"MenuItemZoneOff", &MenuItemZones::MenuItemZoneOff, false, false, false},
        {"MenuFieldOff", &MenuItemZones::MenuFieldOff, true, false, false},
        {"MenuFieldOn", &MenuItemZones::MenuFieldOn, true, true, false},
        {"MenuItemZonePlain", &MenuItemZones::MenuItemZonePlain, false, true, false},
    };
    for (const Variant& v : variants) {
        MenuItemZones& z = items();
        z.ZoneListReset();
        // A number other than 7, so that a current zone of 7 can only come from the placement.
        sh->kernel().Zone.SetCurrent(50);
        z.Zone = 7;
        z.Column = 12;
        z.Row = 9;
        z.RowStep = 2;
        z.ZoneStep = 3;
        z.ItemText = "ITEM";
        (z.*v.place)();
        const TextZone* placedZone = zones().find(7);
        ASSERT_NE(placedZone, nullptr) << v.name;
        EXPECT_EQ(placedZone->field, v.field) << v.name;
        EXPECT_EQ(placedZone->on, v.on) << v.name;
        EXPECT_EQ(zones().current() == 7, v.current) << v.name;
        // MenuItemZone uses the steps: 7 + 3 = 10 here and 9 + 2 = 11 for the row. The other
        // variants move the zone by one, to 8, and leave the row at 9.
        EXPECT_EQ(z.Zone, v.current ? 10 : 8) << v.name;
        EXPECT_EQ(z.Row, v.current ? 11 : 9) << v.name;
        EXPECT_EQ(screen().textAt(9, 12, 4), "ITEM") << v.name;
    }
}

TEST_F(MenuItemZonesTest, AZonePlacedOffIsNotPickedUntilSwitchedOn) {
    MenuItemZones& z = items("zone 1\nclick 3 3\nzone 1\n");
    z.MenuItemZoneReset();
    z.ItemText = "NAME";
    z.MenuItemZoneOff();
    KernelClient& k = sh->kernel();
    k.Input.Poll();
    EXPECT_EQ(sh->result().event, 0);
    k.Input.Poll();
    EXPECT_EQ(sh->result().event, 1);
    EXPECT_EQ(sh->result().item, 0);
    // The second argument switches the zone on; the same scripted "zone 1" that gave no event
    // before now reports item 1.
    k.Zone.Highlight(1, 1);
    k.Input.Poll();
    EXPECT_EQ(sh->result().item, 1);
}

TEST_F(MenuItemZonesTest, AYesNoQuestionLeavesOnlyTheAnswersPickable) {
    // A list of names, then the question: the names are switched off while it is open.
    MenuItemZones& z = items("click 2 3\nclick 8 24\nclick 2 3\n");
    z.MenuItemZoneReset();
    for (const char* name : {"ALPHA", "BETA"}) {
        z.ItemText = name;
        z.MenuItemZone();
    }
    KernelClient& k = sh->kernel();
    k.Zone.Highlight(1, 0);
    k.Zone.Highlight(2, 0);
    z.Zone = 10;
    z.Row = 24;
    z.Column = 2;
    z.ItemText = " YES ";
    z.MenuFieldOn();
    // MenuFieldOn moves the zone number on to 11 but keeps row 24, so only the column has to
    // change. " YES " covers columns 2 to 6, which leaves column 8 free.
    z.Column = 8;
    z.ItemText = " NO ";
    z.MenuFieldOn();
    k.Zone.SetCurrent(11);

    k.Input.Poll();
    EXPECT_EQ(sh->result().item, 0) << "a name while the question is open";
    k.Input.Poll();
    EXPECT_EQ(sh->result().item, 11);
    EXPECT_EQ(k.Xfer.Get(), " NO ");
    k.Zone.Highlight(10, 0);
    k.Zone.Highlight(11, 0);
    k.Zone.Highlight(1, 1);
    k.Zone.Highlight(2, 1);
    k.Input.Poll();
    EXPECT_EQ(sh->result().item, 1) << "the names again after the answer";
}

TEST_F(MenuItemZonesTest, ContinueButtonWaitsForAnyPick) {
    MenuItemZones& z = items("key x\nclick 70 1\n");
    sh->kernel().Zone.Define(5, 3, 1, 1, 1, 1);
    z.ContinueColumn = 30;
    z.ContinueRow = 20;
    z.ContinueButton();
    EXPECT_EQ(sh->result().event, 1);
    EXPECT_EQ(sh->result().item, 0);
    EXPECT_EQ(screen().textAt(20, 30, 12), "Continue....");
    // Zone 5, defined beforehand, must be gone. The click at column 70, row 1 misses the button,
    // yet it ends the wait with event 1 and item 0.
    ASSERT_EQ(zones().zones().size(), 1u);
    EXPECT_EQ(zones().zones()[0].number, 1);
    EXPECT_EQ(zones().current(), 1);
    EXPECT_EQ(screen().foreground(), 10);
}

}  // namespace
}  // namespace aw
