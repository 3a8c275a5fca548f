#pragma once
// The menu, text and comment files (.MEN, .TXT, .CMT) of the programs: plain text, one record a line.
// Every file starts with its kind line and "VERSION 1"; blank lines and lines starting with ';' are
// remarks. Numbers are decimal, fields are separated by blanks.
//
//   MENUFILE                     TEXTFILE                    COMMENTFILE
//   VERSION 1                    VERSION 1                   VERSION 1
//   MENU m head value parent [LAYERS] [| heading entry text]
//   ENTRY m e text value COMMAND|SELECT|LINK target [| entry text]
//                                OWNER NAME                  COMMENT m e text
//                                TEXT n text
//
// MENU: heading text number (0 none), heading value, return menu ('-' for the menu active when it
// is shown); LAYERS marks a layer menu, whose entry values are layers 0..15. ENTRY: entry 1..999 of
// a menu defined above, its text number (0 none), value and kind; a link names its menu, which the
// file must define. TEXT: kernel text n (1..32767, not 801) is the rest of the line after one
// blank. OWNER: the program whose set it is (up to 8 characters); it becomes kernel text 801,
// padded to 10. COMMENT: the comment of entry e (0 the heading) of menu m. An entry text follows
// '|' and one blank.
//
// Readers are strict and bounded: the first fault ends the reading with its line number, and
// nothing of a faulty file is taken.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "resident/menus/menu_set.h"

#include "kernel/parameter_map.h"

namespace aw::resident {

inline constexpr std::size_t kMenuFileMaxBytes = 1 << 20;
inline constexpr std::size_t kMenuFileMaxLine = 512;
inline constexpr std::size_t kMenuTextMaxLength = 255;
inline constexpr std::size_t kMaxMenus = 1000;
inline constexpr std::size_t kMaxEntriesPerMenu = 200;
inline constexpr int kMaxEntryNumber = 999;
inline constexpr int16_t kOwnerText = kernel_text::kMenuSetOwnerText;

struct FileProblem {
    int line = 0;  // 0: the file as a whole
    std::string message;
};

struct MenuFileData {
    std::map<int16_t, Menu> menus;
};

struct TextFileData {
    std::string owner;
    std::map<int16_t, std::string> texts;
};

struct CommentFileData {
    MenuComments comments;
};

template <class T>
struct FileReading {
    std::optional<T> data;
    FileProblem problem;
    bool ok() const { return data.has_value(); }
};

FileReading<MenuFileData> readMenuFile(std::string_view text);
FileReading<TextFileData> readTextFile(std::string_view text);
FileReading<CommentFileData> readCommentFile(std::string_view text);

// "AWCOMPS.MEN line 12: ..." for the operator and the logs.
std::string describeProblem(std::string_view fileName, const FileProblem& problem);

}  // namespace aw::resident
