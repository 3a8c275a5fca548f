#pragma once
// A graphics program's menu, text and comment files of data/, read and checked against its tables of
// rows: every row's menu and entry exist, the text file names its owner, every entry has a text of
// its own.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "resident/menus/menu_files.h"
#include "support/test_machine.h"

namespace aw::test {

struct ProgramMenus {
    resident::MenuFileData menus;
    resident::TextFileData texts;
    // Entry e of menu m, or nothing.
    const resident::MenuEntry* entry(int m, int e) const {
        auto it = menus.menus.find(static_cast<int16_t>(m));
        return it == menus.menus.end() ? nullptr : it->second.live(static_cast<int16_t>(e));
    }
};

template <class... Row>
ProgramMenus CheckedProgramMenus(const std::string& program, std::span<const Row>... tables) {
    using namespace aw::resident;
    auto file = [&](const char* ext) {
        return readFile(std::string(AW_SOURCE_DIR) + "/data/" + program + ext);
    };
    ProgramMenus out;
    FileReading<MenuFileData> menus = readMenuFile(file(".MEN"));
    EXPECT_TRUE(menus.ok()) << describeProblem(program + ".MEN", menus.problem);
    FileReading<TextFileData> texts = readTextFile(file(".TXT"));
    EXPECT_TRUE(texts.ok()) << describeProblem(program + ".TXT", texts.problem);
    FileReading<CommentFileData> comments = readCommentFile(file(".CMT"));
    EXPECT_TRUE(comments.ok()) << describeProblem(program + ".CMT", comments.problem);
    if (!menus.ok() || !texts.ok()) return out;
    out.menus = *menus.data;
    out.texts = *texts.data;
    EXPECT_EQ(out.texts.owner, program);
    auto checkRows = [&](const auto& rows) {
        for (const auto& row : rows) {
            EXPECT_EQ(out.menus.menus.count(row.menu), 1u) << row.menu;
            if (row.entry != 0) {
                EXPECT_NE(out.entry(row.menu, row.entry), nullptr) << row.menu << "," << row.entry;
            }
        }
    };
    (checkRows(tables), ...);
    std::set<int16_t> used;
    for (const auto& [number, menu] : out.menus.menus)
        for (const auto& [e, item] : menu.entries) {
            EXPECT_EQ(out.texts.texts.count(item.text), 1u) << number << "," << e;
            EXPECT_TRUE(used.insert(item.text).second) << number << "," << e;
        }
    return out;
}

}  // namespace aw::test
