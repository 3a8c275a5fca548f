/*
 * Changes one of the three library directories after checking what the operator typed.
 * LibraryDirectorySetup gets the path from LibraryPathAsk, which repeats its prompt until
 * LibraryPathRule and the directory probe both accept it. Only then is the path stored, first in
 * LibraryDirectories, then in the menu and the string slot. The captions are drawn from
 * LibraryDirectories, so that must be updated before them.
 */
#include "editor/library_directories.h"

#include "editor/library_popups.h"
#include "kernel/parameter_map.h"
#include "recreate/menu_files.h"
#include "view/view_control.h"

namespace aw {

namespace {
constexpr std::size_t kShortestPath = 2;
constexpr std::size_t kLongestPath = 32;
}  // namespace

// "C:" becomes "C:\", and "\" alone is refused as too short. The length is tested before the
// backslash is added, so 32 characters without one give a path of 33.
std::optional<std::string> LibraryPathRule(std::string_view typed) {
    if (typed.size() < kShortestPath || typed.size() > kLongestPath) return std::nullopt;
    std::string path(typed);
    if (path.back() != '\\') path += '\\';
    return path;
}

void LibraryPathCaptions(Shell& sh, const LibraryDirectories& d) {
    KernelClient& k = sh.kernel();
    MenuFieldText(k, library_menu::kFiles, 10, d.symbol);
    MenuFieldText(k, library_menu::kFiles, 8, d.device);
    MenuFieldText(k, library_menu::kFiles, 6, d.job);
}

std::optional<std::string> LibraryPathAsk(Shell& sh, int16_t menu, int16_t entry) {
    KernelClient& k = sh.kernel();
    const MenuEntryInfo info = readMenuEntry(sh, menu, entry);
    k.Text.Get(info.text);
    const std::string caption = k.Xfer.Get();
    for (;;) {
        const std::optional<std::string> typed = sh.AskLine(caption + " new - ");
        if (!typed) {
            sh.MessageLineClear();
            return std::nullopt;
        }
        std::optional<std::string> ruled = LibraryPathRule(*typed);
        if (ruled) {
            // The probe: DirectoryCheck renames a file of the directory onto itself and tells the
            // operator when the directory is not there.
            if (DirectoryCheck(sh, *ruled) == 0) return ruled;
            // DirectoryCheck has already told the operator, so only the rule's refusal needs a
            // message here.
            continue;
        }
        warningBeep(sh);
        sh.MessageText = "<" + *typed + "> not available";
        sh.MessageLineInput();
    }
}

void LibraryDirectorySetup(Shell& sh, LibraryDirectories& d, int16_t entry) {
    KernelClient& k = sh.kernel();
    const std::optional<std::string> asked = LibraryPathAsk(sh, library_menu::kFiles, entry);
    if (!asked) return;
    const std::string path = *asked;
    int slot = 0;
    switch (entry) {
        case 10:
            d.symbol = path;
            slot = string_slot::kSymbolDirSlot;
            break;
        case 8:
            d.device = path;
            slot = string_slot::kDeviceDirSlot;
            break;
        case 6:
            d.job = path;
            slot = string_slot::kJobDirSlot;
            break;
        default:
            // An entry that names no directory changes no slot.
            sh.MessageLineClear();
            return;
    }
    // The value goes one entry below the picked one: 10 shows in 9, 8 in 7, 6 in 5.
    MenuEntryValueShow(sh, library_menu::kFiles, static_cast<int16_t>(entry - 1), path, 0);
    // Slot.Write takes only the slot number; the string travels in the transfer buffer, so nothing
    // may refill it between these two lines.
    k.Xfer.Put(path);
    k.Slot.Write(static_cast<int16_t>(slot));
    LibraryPathCaptions(sh, d);
    sh.MessageLineClear();
}

}  // namespace aw
