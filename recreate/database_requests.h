#pragma once
// The recreation programs load, save and list nothing themselves: the file menu and the list menu
// send a request to the general utilities program, which chains back when it is done. The
// statistics entry chains to the statistics program with a return address instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aw {

class Shell;

enum class DatabaseFile : int16_t {
    SaveUnderJobName = 13,
    SaveUnderTypedName = 14,
    LoadFromBrowser = 15,
    LoadByName = 16,
};

// The request of a file-menu entry (13 to 16), or nothing for another entry.
std::optional<DatabaseFile> databaseFileOf(int16_t entry);

// Sends the request to the utilities; returns only when the operator cancelled at the prompt.
void DatabaseFileRequest(Shell& shell, DatabaseFile request, std::string_view jobName);

// The save name of a typed text: its first 8 characters, cut at the first blank.
std::string SaveName(std::string_view typed);

// A pick of the list menu: a list request to the utilities, or (entry 10) the statistics program.
void ListRequest(Shell& shell, int16_t entry);

}  // namespace aw
