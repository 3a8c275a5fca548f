// The symbol editor's menus in the library's menu set: read by the kernel's own reader, every
// text they name there, and the values the editor reads from its menus.
#include <gtest/gtest.h>

#include <set>

#include "resident/menus/menu_files.h"
#include "support/test_machine.h"

namespace aw {
namespace {

using namespace aw::resident;

std::string dataFile(const char* name) {
    return test::readFile(std::string(AW_SOURCE_DIR) + "/data/" + name);
}

// The symbol editor's menus, and the captions among their texts that the library's region gives.
const int kEditorMenus[] = {6,  9,  14, 17, 19, 20, 21, 22, 23, 25, 26, 27, 29,  30,  31,  32,  33,
                            34, 35, 36, 37, 38, 40, 41, 42, 43, 47, 57, 99, 100, 101, 102, 103, 105};
const std::set<int16_t> kLibraryCaptions{3500, 4300};

struct MenuSetFiles {
    FileReading<MenuFileData> menus = readMenuFile(dataFile("AWSYMLIB.MEN"));
    FileReading<TextFileData> texts = readTextFile(dataFile("AWSYMLIB.TXT"));
    FileReading<CommentFileData> comments = readCommentFile(dataFile("AWSYMLIB.CMT"));
    const MenuEntry* entry(int m, int e) const {
        auto it = menus.data->menus.find(static_cast<int16_t>(m));
        return it == menus.data->menus.end() ? nullptr : it->second.live(static_cast<int16_t>(e));
    }
};

TEST(EditorMenus, AreReadAndNameOnlyTextsThatExist) {
    MenuSetFiles f;
    ASSERT_TRUE(f.menus.ok()) << describeProblem("AWSYMLIB.MEN", f.menus.problem);
    ASSERT_TRUE(f.texts.ok()) << describeProblem("AWSYMLIB.TXT", f.texts.problem);
    ASSERT_TRUE(f.comments.ok()) << describeProblem("AWSYMLIB.CMT", f.comments.problem);
    EXPECT_EQ(f.texts.data->owner, "AWSYMLIB");
    for (int m : kEditorMenus) {
        auto it = f.menus.data->menus.find(static_cast<int16_t>(m));
        ASSERT_NE(it, f.menus.data->menus.end()) << "menu " << m;
        const Menu& menu = it->second;
        if (!kLibraryCaptions.count(menu.headingText)) {
            EXPECT_EQ(f.texts.data->texts.count(menu.headingText), 1u) << "heading of menu " << m;
        }
        for (const auto& [e, item] : menu.entries)
            EXPECT_EQ(f.texts.data->texts.count(item.text), 1u) << "menu " << m << " entry " << e;
    }
    EXPECT_EQ(f.menus.data->menus.at(25).headingText, 3500);
    EXPECT_EQ(f.menus.data->menus.at(33).headingText, 4300);
}

TEST(EditorMenus, CarryTheValuesTheEditorReads) {
    MenuSetFiles f;
    ASSERT_TRUE(f.menus.ok());
    // The view menu's zoom codes.
    const int zooms[] = {1, 2, 5, 10, 20, 50, 100};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(f.entry(21, 11 + i), nullptr) << 11 + i;
        EXPECT_EQ(f.entry(21, 11 + i)->value, zooms[i]) << 11 + i;
    }
    // Widths: entry = index + 2, value = index.
    for (int index = 0; index < 16; ++index) {
        ASSERT_NE(f.entry(25, index + 2), nullptr) << index;
        EXPECT_EQ(f.entry(25, index + 2)->value, index);
    }
    // Conductor layers: entry 17 - L, value L.
    for (int layer = 1; layer <= 14; ++layer) {
        ASSERT_NE(f.entry(101, 17 - layer), nullptr) << layer;
        EXPECT_EQ(f.entry(101, 17 - layer)->value, layer);
    }
    EXPECT_EQ(f.entry(101, 1), nullptr);
    EXPECT_EQ(f.entry(101, 2), nullptr);
    EXPECT_EQ(f.entry(101, 17), nullptr);
    // Outline layers: only entries 17 and 2.
    const Menu& outlines = f.menus.data->menus.at(103);
    EXPECT_EQ(outlines.entries.size(), 2u);
    ASSERT_NE(f.entry(103, 17), nullptr);
    ASSERT_NE(f.entry(103, 2), nullptr);
    EXPECT_EQ(f.entry(103, 17)->value, 0);
    EXPECT_EQ(f.entry(103, 2)->value, 15);
    for (int m : {100, 101, 102, 103})
        EXPECT_TRUE(f.menus.data->menus.at(static_cast<int16_t>(m)).layerMenu) << m;
    // The units: entry 14 inch, entry 13 millimetre.
    EXPECT_NE(f.entry(9, 13), nullptr);
    EXPECT_NE(f.entry(9, 14), nullptr);
}

}  // namespace
}  // namespace aw
