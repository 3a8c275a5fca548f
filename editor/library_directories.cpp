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

void LibraryDirectorySetup(Shell& sh, LibraryDirectories& d, int16_t entry) {
    KernelClient& k = sh.kernel();
    const MenuEntryInfo info = readMenuEntry(sh, library_menu::kFiles, entry);
    k.Text.Get(info.text);
    const std::string caption = k.Xfer.Get();
    std::string path;
    for (;;) {
        const std::optional<std::string> typed = sh.AskLine(caption + " new - ");
        if (!typed) {
            sh.MessageLineClear();
            return;
        }
        std::optional<std::string> ruled = LibraryPathRule(*typed);
        if (ruled) {
            path = *ruled;
            // The probe: DirectoryCheck renames a file of the directory onto itself and tells the
            // operator when the directory is not there.
            if (DirectoryCheck(sh, path) == 0) break;
            continue;
        }
        warningBeep(sh);
        sh.MessageText = "<" + *typed + "> not available";
        sh.MessageLineInput();
    }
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
    MenuEntryValueShow(sh, library_menu::kFiles, static_cast<int16_t>(entry - 1), path, 0);
    k.Xfer.Put(path);
    k.Slot.Write(static_cast<int16_t>(slot));
    LibraryPathCaptions(sh, d);
    sh.MessageLineClear();
}

}  // namespace aw
