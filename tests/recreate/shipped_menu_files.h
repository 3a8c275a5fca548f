#pragma once
// The menu, text and comment files of a program as shipped in data/, read with the kernel's own
// readers, for the tests that check a program's rows against them.
#include <gtest/gtest.h>

#include <string>

#include "resident/menus/menu_files.h"
#include "support/test_machine.h"

namespace aw::test {

struct ShippedMenuFiles {
    resident::FileReading<resident::MenuFileData> menus;
    resident::FileReading<resident::TextFileData> texts;
    resident::FileReading<resident::CommentFileData> comments;

    bool ok() const { return menus.ok() && texts.ok() && comments.ok(); }
    const resident::MenuEntry* entry(int menu, int e) const {
        const auto& m = menus.data->menus;
        auto it = m.find(static_cast<int16_t>(menu));
        return it == m.end() ? nullptr : it->second.live(static_cast<int16_t>(e));
    }
};

// The three files of `program`; a file the readers refuse fails the calling test.
inline ShippedMenuFiles readShippedMenuFiles(const std::string& program) {
    auto file = [&](const char* ext) {
        return readFile(std::string(AW_SOURCE_DIR) + "/data/" + program + ext);
    };
    ShippedMenuFiles f{resident::readMenuFile(file(".MEN")), resident::readTextFile(file(".TXT")),
                       resident::readCommentFile(file(".CMT"))};
    EXPECT_TRUE(f.menus.ok()) << resident::describeProblem(program + ".MEN", f.menus.problem);
    EXPECT_TRUE(f.texts.ok()) << resident::describeProblem(program + ".TXT", f.texts.problem);
    EXPECT_TRUE(f.comments.ok()) << resident::describeProblem(program + ".CMT", f.comments.problem);
    if (f.texts.ok()) EXPECT_EQ(f.texts.data->owner, program);
    return f;
}

}  // namespace aw::test
