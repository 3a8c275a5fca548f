// A TEXT and a marker placed by dragging keep the flag word the store gave them, so that later
// commands find them: the TEXT is turned once more, the marker deleted.
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;

TEST(EditorPlacedItemsSession, ATextAndAMarkerPlacedAreFoundAgain) {
    EditorSession s;
    s.run(
        "menu 20 13\n"
        "menu 42 9\n"
        "type ABC\n"
        "key ENTER\n"
        "key F9\n"
        "pick 2000 2000\n"
        "menu 42 10\n"
        "pick 2500 2500\n"
        "move 2000 2000\n"
        "menu 34 9\n"
        "move 2525 2500\n"
        "menu 30 11\n"
        "expect HIT - select   F10 - skip\n"
        "pick 2525 2500\n"
        "menu 20 4\n");
    ASSERT_EQ(s.stored().elements.size(), 13) << "the marker deleted";
    const auto& text = s.element(13);
    EXPECT_EQ(text.text, "ABC");
    EXPECT_EQ(text.rotation, 2) << "turned by F9 while placed, then once more";
    EXPECT_EQ(text.flags, 1);
}

}  // namespace
}  // namespace aw
