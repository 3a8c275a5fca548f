/*
 * Writes values into kernel menu entries and reads them back, with the kernel's Xfer string
 * carrying the text between calls. MenuEntryValueShow rewrites the text that an entry refers to
 * and redraws the entry, while the MenuFieldText pair goes through the menu's own entry text
 * calls. Because Xfer is shared, a Put has to stand directly before the call that uses it and a
 * Get directly after the call that fills it. MenuFieldsInit and PathCaptions use the two ways on
 * neighbouring entries of the file menu.
 */
#include "recreate/menu_files.h"

#include "kernel/parameter_map.h"
#include "recreate/error_handler.h"
#include "recreate/layer_states.h"

namespace aw {

void MenuEntryCheck(KernelClient& k, int16_t menu, int16_t entry) {
    k.Menu.Select(menu, entry);
}

void MenuEntryValueShow(Shell& shell, int16_t menu, int16_t entry, std::string_view value,
                        int captionLength) {
    KernelClient& k = shell.kernel();
    int16_t text = readMenuEntry(shell, menu, entry).text;
    // Without an entry there is no text to write into (text 0 is the kernel's general text).
    if (text == 0) return;
    k.Text.Get(text);
    std::string caption = k.Xfer.Get();
    // A negative length would become a huge size_t in the cast below and keep the whole caption,
    // so it counts as 0. Caption "ABCDEF" with length 3 and value "17" gives "ABC17"; a caption
    // shorter than the length is not padded.
    if (captionLength < 0) captionLength = 0;
    if (caption.size() > static_cast<std::size_t>(captionLength))
        caption.resize(static_cast<std::size_t>(captionLength));
    k.Xfer.Put(caption + std::string(value));
    k.Text.Put(text);
    k.Menu.RedrawEntry(menu, entry);
}

std::string MenuEntryValueRead(Shell& shell, int16_t menu, int16_t entry) {
    KernelClient& k = shell.kernel();
    k.Text.Get(readMenuEntry(shell, menu, entry).text);
    return CutAtBlank(k.Xfer.Get());
}

void ArtworkPadMarkSet(KernelClient& k, int16_t component) {
    k.Xfer.Put(kArtworkPadMark);
    k.DbComponents.SetString(component, 1, 1);
}

void MenuFieldText(KernelClient& k, int16_t menu, int16_t entry, std::string_view text) {
    k.Xfer.Put(text);
    k.Menu.SetEntryText(menu, entry);
}

std::string MenuFieldText(KernelClient& k, int16_t menu, int16_t entry) {
    k.Menu.GetEntryText(menu, entry);
    return CutAtBlank(k.Xfer.Get());
}

void PathCaptions(KernelClient& k, const LibraryDirectories& directories) {
    MenuFieldText(k, kFileMenu, 7, directories.symbol);
    MenuFieldText(k, kFileMenu, 5, directories.device);
    MenuFieldText(k, kFileMenu, 3, directories.job);
}

void MenuFieldsInit(Shell& shell, const LibraryDirectories& directories, std::string_view jobName,
                    GridControl& grid, ViewControl& view, const std::function<void()>& programFields) {
    MenuEntryValueShow(shell, kFileMenu, 2, directories.job, 0);
    MenuEntryValueShow(shell, kFileMenu, 4, directories.device, 0);
    MenuEntryValueShow(shell, kFileMenu, 6, directories.symbol, 0);
    MenuEntryValueShow(shell, kFileMenu, 12, jobName, 0);
    int16_t option = shell.kernel().Param.Get(param_byte::kDisplayOption24);
    // The option's value is an offset from entry 10, so a value of 1 check-marks entry 11.
    MenuEntryCheck(shell.kernel(), common_menus::kDisplayOption, static_cast<int16_t>(10 + option));
    if (programFields) programFields();
    grid.GridCaptions();
    view.ZoomEntrySync();
}

}  // namespace aw
