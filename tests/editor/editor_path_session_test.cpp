// Paths in a library symbol: a conductor path point after point (the anchor picked again stores
// nothing, F5 types the next vertex, F6 changes nothing, a width picked on menu 25 counts for the
// segments after it, F2 takes the next vertex at a primitive's end), an outline path with a zoom on
// the way, and paths ended by F10, which show the creation menu they started from again.
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "resident/menus/menu_set.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
using G = std::array<int16_t, 5>;

constexpr int kFixtureElements = 12;

int16_t activeMenu(EditorSession& s) {
    return s.machine()->kernel().room<resident::MenuSet>().active();
}

TEST(EditorPathSession, AConductorPathPointAfterPoint) {
    EditorSession s;
    // Widths 5, 10, 15, ... for the width indexes 0, 1, 2, ...
    KernelClient& k = s.kernel();
    k.Item.Delete(kernel_item::kTraceWidthItem);
    k.Item.Store(kernel_item::kTraceWidthItem, "LINE    ");
    for (int16_t w = 1; w <= 16; ++w) k.Item.AppendEntry(kernel_item::kTraceWidthItem, -1, 0, 0, 1, w * 5, 0);
    s.run(
        "menu 20 12\n"
        "move 100 100\n"
        "menu 42 14\n"    // the path from the cursor
        "pick 100 100\n"  // the anchor again: nothing
        "pick 600 100\n"  // a LINE
        "key F5\n"        // the next vertex typed, from the anchor
        "expect DX <inch>- \n"
        "type .1\n"
        "key ENTER\n"
        "type 0\n"
        "key ENTER\n"
        "key F6\n"  // no tangent arcs in a library symbol
        "pick 700 500\n"
        "menu 25 5\n"  // width index 3 for what follows
        "pick 1000 500\n"
        "pick 1000 900\n"
        "key F2\n"  // the next vertex at the end of the lone line
        "expect Select End of Primitive\n"
        "pick 3490 1010\n"
        "key F10\n"
        "expect LIB MEMORY USED IN\n"
        "pick 2000 2000\n"  // the creation menu again: a pick starts the next path there
        "pick 2500 2000\n"
        "key F10\n"
        "menu 20 4\n");
    const int n = kFixtureElements;
    ASSERT_EQ(s.stored().elements.size(), n + 7);
    const G segments[] = {{100, 100, 600, 100, 0},    {600, 100, 700, 100, 0},   {700, 100, 700, 500, 0},
                          {700, 500, 1000, 500, 0},   {1000, 500, 1000, 900, 0}, {1000, 900, 3500, 1000, 0},
                          {2000, 2000, 2500, 2000, 0}};
    const int16_t widths[] = {15, 15, 15, 20, 20, 20, 20};
    for (int i = 0; i < 7; ++i) {
        const auto& e = s.element(n + 1 + i);
        EXPECT_EQ(e.type, 3) << i;
        EXPECT_EQ(e.g, segments[i]) << i;
        EXPECT_EQ(e.layer, 1) << i;
        EXPECT_EQ(e.width, widths[i]) << i;
    }
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kConductorWidthIndex), 3);
}

TEST(EditorPathSession, AnOutlinePathAndCancelledOnes) {
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "move -200 -200\n"
        "menu 47 13\n"
        "key F10\n"  // nothing drawn yet
        "expect LIB MEMORY USED IN\n"
        "move 0 0\n"
        "menu 47 13\n"
        "pick 0 -400\n"
        "menu 21 16\n"  // a zoom on the way: the path goes on
        "pick 300 -400\n"
        "key F10\n"
        "menu 20 4\n");
    const int n = kFixtureElements;
    ASSERT_EQ(s.stored().elements.size(), n + 2);
    EXPECT_EQ(s.element(n + 1).g, (G{0, 0, 0, -400, 0}));
    EXPECT_EQ(s.element(n + 2).g, (G{0, -400, 300, -400, 0}));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(s.element(n + i).type, 3);
        EXPECT_EQ(s.element(n + i).layer, 0) << "the outline layer";
        EXPECT_EQ(s.element(n + i).width, 5) << "the outline width";
    }
}

// After F10 the creation menu is the active one, not the text size menu 32.
TEST(EditorPathSession, ACancelledPathShowsTheMenuItStartedFrom) {
    for (const auto& [working, creation, path] : {std::tuple{12, 42, 14}, std::tuple{13, 47, 13}}) {
        EditorSession s;
        int16_t shown = 0;
        s.machine().onScreen = [&](const std::string&) { shown = activeMenu(s); };
        s.run("menu 20 " + std::to_string(working) + "\nmove 100 100\nmenu " + std::to_string(creation) +
              " " + std::to_string(path) + "\npick 500 100\nkey F10\nscreen cancelled\n");
        EXPECT_EQ(shown, creation) << creation;
        EXPECT_EQ(s.stored().elements.size(), kFixtureElements + 1) << "the segment drawn stays";
    }
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A full library ends the path: the segments stored stay, the creation menu is shown again and the
// message stays.
TEST(EditorPathSession, AFullLibraryEndsThePath) {
    EditorSession s({"CAPACITY SYMBOLS 17"});
    int16_t shown = 0;
    std::string message;
    s.machine().onScreen = [&](const std::string&) {
        shown = activeMenu(s);
        message = s.messageLine();
    };
    s.run(
        "menu 20 12\n"
        "move 100 100\n"
        "menu 42 14\n"
        "pick 600 100\n"
        "pick 600 600\n"
        "screen full\n");
    EXPECT_EQ(message, "Library full") << "seen, not replaced by the usage message";
    EXPECT_EQ(shown, 42);
    ASSERT_EQ(s.stored().elements.size(), kFixtureElements + 1);
    EXPECT_EQ(s.element(kFixtureElements + 1).g, (G{100, 100, 600, 100, 0}));
    EXPECT_GE(s.beeps(), 1);
}

}  // namespace
}  // namespace aw
