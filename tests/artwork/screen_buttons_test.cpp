/*
 * Drives ScreenButtons on a scripted machine and checks both what reaches the text screen and
 * which zones are left afterwards. A test calls buttons() to load the operator's script, build a
 * Shell whose profile follows the button form, and get a new ScreenButtons. It then sets fields
 * such as Zone, Row and Column and calls a show or wait method. The script has to be loaded before
 * a method that waits, because it supplies the events that end the wait.
 */
#include "support/suite_profiles.h"
#include "artwork/screen_buttons.h"

#include <gtest/gtest.h>

#include "resident/text_zones.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class ScreenButtonsTest : public ::testing::Test {
protected:
    // The returned reference lasts until the next call, which replaces the object behind it; tests
    // that loop over both forms therefore fetch it again in each pass.
    ScreenButtons& buttons(ButtonForm form, const std::string& script = "") {
        machine.script(script);
        sh =
            std::make_unique<Shell>(machine->context(), test::profileOf(form == ButtonForm::Artwork ? "AWBUILD" : "AWSYMLIB"));
        sh->InitCommon();
        made = std::make_unique<ScreenButtons>(*sh, form);
        return *made;
    }
    TextZones& zones() { return machine->kernel().room<TextZones>(); }
    TextScreen& screen() { return machine->screen(); }

    // Members are destroyed in reverse order, so the buttons go before the shell they refer to,
    // and the shell before the machine that supplied its context.
    test::TestMachine machine;
    std::unique_ptr<Shell> sh;
    std::unique_ptr<ScreenButtons> made;
};

TEST_F(ScreenButtonsTest, AButtonIsItsTextAndAZoneOverIt) {
    ScreenButtons& b = buttons(ButtonForm::Artwork);
    b.Zone = 1000;
    b.Column = 2;
    b.Row = 12;
    b.ButtonShow("Return......");
    const TextZone* z = zones().find(1000);
    ASSERT_NE(z, nullptr);
    // The text has 12 characters and starts in column 2, so the zone covers columns 2 to 13 and
    // column 14 is the first one outside.
    EXPECT_TRUE(z->contains(2, 12));
    EXPECT_TRUE(z->contains(13, 12));
    EXPECT_FALSE(z->contains(14, 12));
    EXPECT_EQ(zones().current(), 1000);
    EXPECT_EQ(screen().textAt(12, 2, 12), "Return......");
    EXPECT_EQ(screen().foreground(), 10) << "ordinary text colour after a button";
    b.Zone = 1001;
    b.Row = 14;
    b.ButtonShow("X");
    EXPECT_EQ(screen().cell(12, 2), (TextScreen::Cell{'R', 14, 1})) << "a button is yellow on blue";
}

TEST_F(ScreenButtonsTest, StepsPlaceButtonsDownwards) {
    ScreenButtons& b = buttons(ButtonForm::Artwork);
    b.Zone = 1;
    b.Row = 5;
    b.Column = 3;
    b.RowStep = 1;
    b.ZoneStep = 1;
    for (const char* text : {"ONE", "TWO", "THREE"}) b.ButtonShow(text);
    for (int16_t z = 1; z <= 3; ++z) {
        ASSERT_NE(zones().find(z), nullptr) << z;
        // The steps are applied after a button is drawn: zone 1 stays on row 5, zone 2 lands on
        // row 6 and zone 3 on row 7.
        EXPECT_EQ(zones().find(z)->row, 4 + z);
    }
    EXPECT_EQ(screen().textAt(7, 3, 5), "THREE");
}

TEST_F(ScreenButtonsTest, ContinueCancelOnTheCursorRow) {
    for (ButtonForm form : {ButtonForm::Artwork, ButtonForm::Library}) {
        ScreenButtons& b = buttons(form, "key x\nzone 2\n");
        screen().locate(24, 1);
        screen().print(std::string(79, '#'));
        screen().locate(24, 40);
        b.ContinueCancelButtons();
        // The row was filled with # first, so the blanks prove that it is overwritten. Column 1
        // plus 12 characters of text and 16 blanks put Cancel at column 30, where zone 2 must
        // start.
        EXPECT_EQ(screen().textAt(24, 1, 44),
                  " Continue...." + std::string(16, ' ') + "Cancel" + std::string(9, ' '));
        EXPECT_EQ(zones().find(1)->row, 24);
        EXPECT_EQ(zones().find(2)->column, 30);
        EXPECT_EQ(zones().current(), 1);
        EXPECT_EQ(b.PickZone, 2) << "a key is an event of nothing; the wait goes on to the pick";
        EXPECT_EQ(machine->speaker().tones().back(), (Tone{50, 1}));
    }
}

TEST_F(ScreenButtonsTest, TheContinueButtonEndsAtAnyEvent) {
    struct Case {
        ButtonForm form;
        bool rowBlanked;
    };
    for (Case c : {Case{ButtonForm::Artwork, false}, Case{ButtonForm::Library, true}}) {
        // The click at column 60, row 3 lies outside the button, so the wait ends with item 0
        // rather than a zone number.
        ScreenButtons& b = buttons(c.form, "click 60 3\n");
        sh->kernel().Zone.Define(7, 2, 1, 1, 1, 1);
        screen().locate(20, 1);
        screen().print(std::string(79, '#'));
        b.ContinueColumn = 10;
        b.ContinueRow = 20;
        b.ContinueButton();
        EXPECT_EQ(sh->result().item, 0);
        EXPECT_EQ(zones().zones().size(), 1u) << "only the button is a zone";
        EXPECT_EQ(screen().textAt(20, 10, 12), "Continue....");
        EXPECT_EQ(screen().textAt(20, 1, 1), c.rowBlanked ? " " : "#");
        EXPECT_EQ(zones().current(), 1);
    }
    ScreenButtons& b = buttons(ButtonForm::Artwork, "zone 1\n");
    screen().locate(17, 50);
    b.ContinueButtonAtCursorRow();
    EXPECT_EQ(screen().textAt(17, 2, 12), "Continue....");
    EXPECT_EQ(sh->result().item, 1);
}

}  // namespace
}  // namespace aw
