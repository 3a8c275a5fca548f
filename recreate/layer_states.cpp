/*
 * Keeps layer visibility in a kernel item across chains, and reads, checks and stores the
 * directories of the string slots. Kernel answers arrive in the shared result block or the
 * transfer buffer, so each must be picked up before the next call. A typed directory passes
 * through AskDirectory and DirectoryCheck before DirectoryInput stores it.
 */
#include "recreate/layer_states.h"

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "recreate/menu_files.h"

namespace aw {

void LayerStateSave(Shell& shell) {
    KernelClient& k = shell.kernel();
    // The old item is deleted first, so that the sixteen entries appended below are the only ones.
    k.Item.Delete(kernel_item::kLayerVisibilityItem);
    k.Item.Store(kernel_item::kLayerVisibilityItem);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        k.Layer.GetVisible(layer);
        k.Item.AppendEntry(kernel_item::kLayerVisibilityItem, -1, 0, 0, 0, shell.result().x, 0);
    }
}

void LayerStateRestore(Shell& shell) {
    KernelClient& k = shell.kernel();
    k.Item.Fetch(kernel_item::kLayerVisibilityItem);
    if (shell.result().status != 0) return;
    // Entries beyond the sixteenth name no layer.
    for (int16_t n = 1; n <= kLayerCount; ++n) {
        k.Item.GetEntry(kernel_item::kLayerVisibilityItem, n);
        if (shell.result().status != 0) return;
        k.Layer.SetVisible(n - 1, shell.result().x);
    }
}

LibraryDirectories ReadDirectorySlots(KernelClient& k) {
    auto read = [&](int slot) {
        k.Slot.Read(slot);
        return k.Xfer.Get();
    };
    LibraryDirectories d;
    d.symbol = read(string_slot::kSymbolDirSlot);
    d.job = read(string_slot::kJobDirSlot);
    d.device = read(string_slot::kDeviceDirSlot);
    return d;
}

UnitValues UnitSetup(KernelClient& k) {
    // Millimetres apply when the parameter is 0. One typed millimetre is then 39.37008 mils, so
    // 2.54 typed gives about 100 mils; an inch is shown as 25.4.
    UnitValues u{1000, " <mm>", "mm", 1000.0f * 0.03937008f, 25.4f};
    if (k.Param.Get(param_byte::kUnitOfMeasure) != 0) u = UnitValues{1000, " <inch>", "\" ", 1000.0f, 1.0f};
    return u;
}

int16_t DirectoryCheck(Shell& shell, std::string& path) {
    auto answer = [&](int16_t status) {
        shell.result().status = status;
        return status;
    };
    // The length is measured before the backslash is added, so an accepted path can grow to 33
    // characters.
    if (path.size() < 2 || path.size() > 32) return answer(1);
    if (path.back() != '\\') path += '\\';
    // Renaming a file onto itself changes nothing; "file not found" proves that the folder exists.
    try {
        std::string probe = path + "$$$.$$$";
        shell.context().drive.renameFile(probe, probe);
    } catch (const RunError& e) {
        if (e.number() == kFileNotFound) return answer(0);
        warningBeep(shell);
        shell.MessageText = "<" + path + "> not available";
        shell.MessageLineInput();
        return answer(1);
    }
    // No error means that a file of the probe's name is there, which proves the folder as well.
    return answer(0);
}

std::optional<std::string> AskDirectory(Shell& shell, std::string_view prompt) {
    for (;;) {
        auto path = shell.AskLine(prompt);
        if (!path) return std::nullopt;
        // The check works on the path itself, so the returned text already ends in a backslash.
        if (DirectoryCheck(shell, *path) == 0) return path;
    }
}

void DirectoryInput(Shell& shell, LibraryDirectories& directories, int16_t entry,
                    std::string_view entryText) {
    KernelClient& k = shell.kernel();
    const auto typed = AskDirectory(shell, std::string(entryText) + " - ");
    if (!typed) return;
    const std::string& path = *typed;
    auto store = [&](std::string& directory, int slot) {
        directory = path;
        // The slot is written from the transfer buffer, so the path has to be put there first.
        k.Xfer.Put(path);
        k.Slot.Write(slot);
    };
    switch (entry) {
        case 3:
            store(directories.job, string_slot::kJobDirSlot);
            break;
        case 5:
            store(directories.device, string_slot::kDeviceDirSlot);
            break;
        case 7:
            store(directories.symbol, string_slot::kSymbolDirSlot);
            break;
        default:
            break;
    }
    MenuFieldText(k, kFileMenu, entry, path);
    // The path is shown one entry before its field: a pick of entry 3 shows it in entry 2.
    MenuEntryValueShow(shell, kFileMenu, static_cast<int16_t>(entry - 1), path, 0);
}

}  // namespace aw
