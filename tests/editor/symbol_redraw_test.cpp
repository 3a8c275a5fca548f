// The editors' redraw helpers: the drag mark that gives back the whole flag word, the delete with
// its finishing redraw, and the connection display that leaves no mark behind.
#include "editor/symbol_redraw.h"

#include <gtest/gtest.h>

#include "editor/primitive_pick.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace fx = test::fixture;

TEST(ItemMarkMoving, TheUnmarkGivesBackTheFlagWordReadAtThePick) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    // A primitive with working bits of its own (bit 32 among them).
    s.kernel().DbSymbols.SetElementFlags(s.symbol(), fx::kLoneLine, 0x21, -1);
    ed.Pick = {36, 0, 3200, 1000};
    ASSERT_EQ(PrimitivePick(ed), 0);
    ASSERT_EQ(ed.Item.number, fx::kLoneLine);
    ItemMarkMoving(ed);
    EXPECT_EQ(s.element(fx::kLoneLine).flags, 0x60);
    ItemUnmarkMoving(ed);
    EXPECT_EQ(s.element(fx::kLoneLine).flags, 0x21) << "bit 64 gone, the rest as picked";
    // An entry has no flags to mark.
    ed.Pick = {31, 0, 0, 0};
    ASSERT_EQ(EntryPick(ed), 0);
    ItemMarkMoving(ed);
    ItemUnmarkMoving(ed);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(s.element(n).flags & 64, 0) << n;
}

TEST(ItemDelete, DeletesTheItemInHand) {
    EditorSession s;
    SymbolEditing& ed = s.editing();
    ed.Pick = {36, 0, 3200, 1000};
    ASSERT_EQ(PrimitivePick(ed), 0);
    ItemDelete(ed);
    EXPECT_EQ(s.stored().elements.size(), 11);
    EXPECT_EQ(s.element(fx::kLoneLine).type, 4) << "the rectangle moved down to number 5";
    ed.Pick = {31, 0, 2000, 0};
    ASSERT_EQ(EntryPick(ed), 0);
    ItemDelete(ed);
    EXPECT_EQ(s.stored().entries.size(), 2);
}

TEST(ConnectionDisplay, TellsTheConnectionAndLeavesNoMark) {
    struct Case {
        const char* name;
        bool conductorMode;
        int16_t x, y;
        ConnectionShown shown;
        const char* message;
    };
    const Case cases[] = {
        {"a primitive connected to entry 2", true, 500, 5, ConnectionShown::Shown,
         "Connected to PAD # 2  <HIT> to continue "},
        {"a free primitive", true, 3200, 1000, ConnectionShown::Shown,
         "Free connection # 0  <HIT> to continue "},
        {"a free connection", true, 2700, 1500, ConnectionShown::Shown,
         "Free connection # 1  <HIT> to continue "},
        {"an outline in the conductor menu", true, 4000, 0, ConnectionShown::Refused, "Outline !!"},
        {"a conductor in the outline menu", false, 500, 5, ConnectionShown::Refused, "Conductor !!"},
        {"nothing near the cursor", true, 1800, -1000, ConnectionShown::NothingPicked, ""},
    };
    for (const Case& c : cases) {
        EditorSession s;
        SymbolEditing& ed = s.editing();
        // The message as the wait shows it, then a pick ends the display.
        s.script(c.shown == ConnectionShown::Shown
                     ? "expect " + std::string(c.message) + "\nmove 10 10\npick 10 10\n"
                     : "");
        ed.ConductorMode = c.conductorMode;
        ed.Pick = {6, 7, c.x, c.y};
        EXPECT_EQ(ConnectionDisplay(ed), c.shown) << c.name;
        if (c.shown != ConnectionShown::Shown) {
            EXPECT_EQ(s.messageLine(), c.message) << c.name;
        }
        for (int n = 1; n <= 12; ++n) EXPECT_EQ(s.element(n).flags, 1) << c.name << ": element " << n;
    }
}

}  // namespace
}  // namespace aw
