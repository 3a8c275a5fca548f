/*
 * Drives the question and message boxes, the component services and the distance read-out the way
 * an operator would, through a scripted ViewSession. A test queues its steps with script, calls
 * the function under test or lets track feed the steps, and then looks at what is left in the
 * shell result, the message line, the menu texts and the view. The script has to be set before the
 * call, because the boxes wait for picks while they run. Kernel texts travel through one transfer
 * buffer, so a put or get must stay next to the call it belongs to.
 */
#include "support/suite_profiles.h"
#include "recreate/confirm_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "view/view_session.h"

namespace aw {
namespace {

using test::ViewSession;

// GetEntryText leaves the text in the transfer buffer and Xfer.Get reads it from there, so no
// other kernel call may come between the two.
std::string entryTextOf(ViewSession& s, int16_t menu, int16_t entry) {
    s.k().Menu.GetEntryText(menu, entry);
    return s.k().Xfer.Get();
}

// The steps follow the expect line for the question; the last step is the pick that must end the
// box.
struct AskCase {
    const char* steps;
    int16_t answer;
};

TEST(ConfirmBox, TheQuestionEndsOnlyOnItsOwnTwoEntries) {
    const AskCase cases[] = {
        {"menu 4 2\n", kConfirmed},
        {"menu 4 1\n", kRefused},
        // A pick in the drawing area, the heading, another entry of the box and another menu are
        // no answer.
        {"pick 100 100\nmenu 4 0\nmenu 4 3\nmenu 60 3\nmove 5 5\nmenu 4 2\n", kConfirmed},
        {"menu 9 1\nmenu 0 1\nmenu 4 2\n", kConfirmed},
        {"menu 60 10\nmenu 9 1\nmenu 4 1\n", kRefused},
    };
    // A new session for each case keeps the status and message line of one answer from satisfying
    // the checks of the next.
    for (const AskCase& c : cases) {
        ViewSession s;
        ConfirmBox box(s.sh());
        s.script(std::string("expect Delete all?\n") + c.steps);
        EXPECT_EQ(box.Ask("Delete all?", 60), c.answer) << c.steps;
        // The answer is handed over twice, as the return value and as the status in the shell
        // result, and both must agree.
        EXPECT_EQ(s.sh().result().status, c.answer) << c.steps;
        EXPECT_EQ(s.messageLine(), "") << c.steps;
    }
}

TEST(ConfirmBox, TheSecondTextIsShownAndClearedAgain) {
    ViewSession s;
    ConfirmBox box(s.sh());
    s.script("expect Replace it?\nexpect REPLACE U7\nmenu 4 2\n");
    EXPECT_EQ(box.Ask("Replace it?", 0, "REPLACE U7"), kConfirmed);
    // The entry and the heading of question menu 4 must read empty after the answer, so that no
    // text of this question stays behind for the next one.
    EXPECT_EQ(entryTextOf(s, 4, 2), "");
    EXPECT_EQ(entryTextOf(s, 4, 0), "");
}

TEST(ConfirmBox, TheMessageBoxEndsOnAnyPick) {
    ViewSession s;
    ConfirmBox box(s.sh());
    // The move and the function key are fed ahead of the pick; a pick in the drawing area is
    // enough here, with no entry of menu 5 needed.
    s.script("expect Library full\nmove 3 3\nkey F5\npick 10 10\n");
    box.Tell("Library full", 0, "NOTE");
    EXPECT_EQ(s.messageLine(), "");
    EXPECT_EQ(entryTextOf(s, 5, 1), "");
    EXPECT_EQ(entryTextOf(s, 5, 0), "");
}

// The menu numbers come from each program's profile and differ: the question is menu 4 for
// AwTracks, 7 for AwImport and 15 for the shape profile. The scripts above that pick from menu 4
// therefore fit only a profile with that number.
TEST(ConfirmBox, MenusOfThePrograms) {
    EXPECT_EQ(AwTracks::kProfile.confirm.question, 4);
    EXPECT_EQ(AwTracks::kProfile.confirm.message, 5);
    EXPECT_EQ(AwImport::kProfile.confirm.question, 7);
    EXPECT_EQ(AwBuild::kProfile.confirm.message, 8);
    EXPECT_EQ(kAwShapeProfile.confirm.question, 15);
}

class ComponentServices : public ::testing::Test {
protected:
    // Places U1 at (1000, 1500) with symbol DIP2. The value "10K" must be in the transfer buffer
    // before SetString, which takes its text from there. The search hook captures this, which
    // holds because the session is a member of the same fixture.
    ComponentServices() {
        dip = s.addSymbol("DIP2", {{0, 0}, {100, 0}});
        u1 = s.addComponent("U1", dip, 1000, 1500);
        s.k().Xfer.Put("10K");
        s.k().DbComponents.SetString(u1, 1, 1);
        s.view().findComponent = [this] { return FindComponentByName(s.sh()); };
    }
    ViewSession s;
    int16_t dip = 0, u1 = 0;
};

TEST_F(ComponentServices, InformationNamesTheComponentUntilTheNextPick) {
    s.script(
        "expect COMPONENT: U1 prm: 10K\n"
        "expect DEVICE: undefin. SYMBOL: DIP2\n"
        "move 10 10\n"
        "key F4\n"
        "pick 0 0\n");
    // The point (1100, 1500) is U1's origin plus the symbol's second point (100, 0), so the
    // component is hit away from its origin.
    ComponentInfo(s.sh(), s.picking(), 1100, 1500);
    EXPECT_EQ(s.promptField(), "");
    EXPECT_EQ(s.messageLine(), "DEVICE: undefin. SYMBOL: DIP2") << "the message stays until the next one";

    // The script is empty, so a call that waited for a pick here would have no step to end it.
    s.script("");
    ComponentInfo(s.sh(), s.picking(), 5000, 5000);
    EXPECT_EQ(s.promptField(), "") << "nothing there: no wait";
}

struct FindCase {
    const char* typed;
    const char* message;
    bool found;
};

TEST_F(ComponentServices, FindByNameCentresTheViewOnTheComponent) {
    const FindCase cases[] = {
        {"U1", "", true},           {"ABC", "ABC  UNDF.", false}, {"LONGNAME", "LONG UNDF.", false},
        {"U1,", "CANCELED", false}, {",U1", "CANCELED", false},   {"", "CANCELED", false},
    };
    for (const FindCase& c : cases) {
        // Settles the view at (200, 200) with zoom 20, then selects entry 13 without a pick. The
        // view is still the old one while the selected preset is already 5, so the checks can tell
        // a search that moved the view from one that did not.
        s.k().Menu.Select(50, 13);
        CursorPick settle{50, 15, 200, 200};
        s.view().Handle(settle);
        s.k().Menu.Select(50, 13);
        // For the empty name the type step is left out altogether and ENTER alone answers the
        // prompt.
        s.script(std::string("menu 50 6\nexpect COMP NAME -\n") +
                 (*c.typed ? std::string("type ") + c.typed + "\n" : "") + "key ENTER\n");
        CursorPick p = s.track();
        EXPECT_EQ(s.messageLine(), c.message) << c.typed;
        if (c.found) {
            EXPECT_EQ(s.graphics().centreX, 1000) << c.typed;
            EXPECT_EQ(s.graphics().centreY, 1500) << c.typed;
            EXPECT_EQ(s.graphics().zoom, 5) << c.typed << ": the zoom of the selected preset";
            EXPECT_EQ(p.x, 1000) << c.typed;
            EXPECT_EQ(s.view().Zoom, 5) << c.typed;
        } else {
            // A failed or cancelled search must leave the settled view as it was, although preset
            // 5 is selected.
            EXPECT_EQ(s.graphics().centreX, 200) << c.typed;
            EXPECT_EQ(s.graphics().zoom, 20) << c.typed;
        }
    }
}

TEST(MeasureFromReference, ReadsOutTheDistanceFromTheReferencePoint) {
    ViewSession s;
    MeasureFromReference measure(s.sh());
    // std::ref makes the event hook work on this very object; with a copy, on() and reference()
    // below would not see the changes.
    s.events().measure = std::ref(measure);
    const std::string zero = "dX=.000\"/.000mm dY=.000\"/.000mm";
    s.script("move 1000 1000\nkey F1\n");
    // One track call takes one step: the first the move, the second F1, which sets the reference
    // at the cursor position.
    s.track();
    s.track();
    EXPECT_TRUE(measure.on());
    EXPECT_EQ(measure.reference(), (BoardPosition{1000, 1000}));
    EXPECT_EQ(s.messageLine(), zero) << "shown at once";
    // The key code is back at 0, so the key press is used up by the measurement.
    EXPECT_EQ(s.sh().functionKeyCode(), 0);

    s.script("move 2000 500\n");
    s.track();
    // From (1000, 1000) to (2000, 500) is +1000 and -500 units. At 1000 units to the inch that is
    // 1.000 and -.500 inch, or 25.400 and -12.700 mm.
    EXPECT_EQ(s.messageLine(), "dX=1.000\"/25.400mm dY=-.500\"/-12.700mm");

    s.script("key F2\nmove 3000 3000\n");
    s.track();
    EXPECT_FALSE(measure.on());
    EXPECT_EQ(s.messageLine(), "");
    s.track();
    EXPECT_EQ(s.messageLine(), "") << "off: nothing is shown";

    // Back at the distances shown last: the read-out comes back although they did not change.
    s.script("key F2\nmove 2000 500\nmove 1000 1000\n");
    s.track();
    s.track();
    EXPECT_TRUE(measure.on());
    EXPECT_EQ(s.messageLine(), "dX=1.000\"/25.400mm dY=-.500\"/-12.700mm");
    s.track();
    EXPECT_EQ(s.messageLine(), zero) << "from the same reference point";
}

TEST(MeasureFromReference, ReadoutText) {
    EXPECT_EQ(MeasureFromReference::readout(0, 0), "dX=.000\"/.000mm dY=.000\"/.000mm");
    // No zero is written before the point, and the sign stands in front of it: -250 units give
    // -.250 inch. 12345 units are 12.345 inch, times 25.4 is 313.563 mm.
    EXPECT_EQ(MeasureFromReference::readout(-250, 12345), "dX=-.250\"/-6.350mm dY=12.345\"/313.563mm");
}

}  // namespace
}  // namespace aw
