// Fuzzes the menu, text and comment file readers. The first byte picks the reader and whether the
// file's two header lines are put in front (so that the records behind them are reached); whatever
// a reader accepts must hold to the bounds and cross-references the kernel relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resident/menus/menu_files.h"

using namespace aw::resident;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkMenus(const aw::resident::MenuFileData& d) {
    check(d.menus.size() <= aw::resident::kMaxMenus);
    for (const auto& [m, menu] : d.menus) {
        check(m >= 0);
        check(menu.parent < 0 || d.menus.count(menu.parent) == 1);
        check(menu.entries.size() <= aw::resident::kMaxEntriesPerMenu);
        check(menu.headingEntryText.size() <= aw::resident::kMenuTextMaxLength);
        for (const auto& [e, entry] : menu.entries) {
            check(e >= 1 && e <= aw::resident::kMaxEntryNumber);
            check(entry.entryText.size() <= aw::resident::kMenuTextMaxLength);
            check(!menu.layerMenu || (entry.value >= 0 && entry.value <= 15));
            check(entry.kind != aw::resident::EntryKind::Link || d.menus.count(entry.target) == 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int reader = data[0] % 3;
    bool withHeader = (data[0] & 4) != 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static const char* kHeaders[] = {"MENUFILE\nVERSION 1\n", "TEXTFILE\nVERSION 1\n",
                                     "COMMENTFILE\nVERSION 1\n"};
    if (withHeader) text = kHeaders[reader] + text;
    switch (reader) {
        case 0: {
            auto r = aw::resident::readMenuFile(text);
            if (r.ok())
                checkMenus(*r.data);
            else
                check(!r.problem.message.empty());
            break;
        }
        case 1: {
            auto r = aw::resident::readTextFile(text);
            if (r.ok()) {
                check(!r.data->owner.empty() && r.data->owner.size() <= 8);
                check(r.data->texts.count(aw::resident::kOwnerText) == 0);
                for (const auto& [n, t] : r.data->texts) check(n >= 1 && t.size() <= aw::resident::kMenuTextMaxLength);
            }
            break;
        }
        default: {
            auto r = aw::resident::readCommentFile(text);
            if (r.ok())
                for (const auto& [key, t] : r.data->comments) check(t.size() <= aw::resident::kMenuTextMaxLength);
            break;
        }
    }
    return 0;
}
