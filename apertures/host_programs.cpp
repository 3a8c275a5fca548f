/*
 * Draws the screen shown in place of a host program and lets the user go on to the aperture check
 * or back to the main menu. When the screen is set to show the check, it first reads the stored
 * aperture check item and reports the table, the airgap and the usages that lack a D-code. Control
 * then stays in a polling loop until one of the two buttons chains to another program.
 */
#include "apertures/host_programs.h"

#include "apertures/aperture_usage.h"
#include "apertures/statistics_screens.h"
#include "browser/item_entries.h"
#include "kernel/parameter_map.h"

namespace aw {

// Bit k of the mask selects entry k of the name table, so 0x0102 (bits 1 and 8) gives "round pads,
// airgap traces". Bit 7 has an empty name and is skipped, and bits 13 to 15 lie past the table, so
// a mask of only these gives an empty text.
std::string MissingUsageText(uint16_t missing) {
    static constexpr const char* kNames[] = {"traces",
                                             "round pads",
                                             "square pads",
                                             "via pads",
                                             "board outline",
                                             "silk screen",
                                             "texts",
                                             "",
                                             "airgap traces",
                                             "airgap round pads",
                                             "airgap square pads",
                                             "airgap via pads",
                                             "airgap board outline"};
    std::string text;
    for (std::size_t k = 0; k < std::size(kNames); ++k) {
        if ((missing & (1u << k)) == 0 || kNames[k][0] == '\0') continue;
        if (!text.empty()) text += ", ";
        text += kNames[k];
    }
    return text;
}

void HostProgramStandIn::checkLines() {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    screen.setColour(10, 1);
    screen.locate(7, 3);
    k.Item.Fetch(kernel_item::kApertureCheckItem);
    const bool present = sh_.result().status == 0;
    const std::string table = present ? k.Xfer.Get(255) : "";
    // The entry is empty both when the fetch failed and when the item has no entry 1; either way
    // the function returns before w3 and w5 are read.
    const auto entry = present ? itemEntry(sh_, kernel_item::kApertureCheckItem, 1) : std::nullopt;
    if (!entry) {
        screen.print("Aperture check: none yet - this board would not be plotted.");
        return;
    }
    screen.print("Aperture table: " + table);
    screen.locate(8, 3);
    screen.print("Airgap: " + AirgapInchText(entry->w3) + "/" + AirgapMillimetreText(entry->w3));
    const auto missing = static_cast<uint16_t>(entry->w5);
    screen.locate(9, 3);
    if (missing == 0) {
        screen.print("No D-code missing - this board would be plotted.");
        return;
    }
    screen.print("D-codes missing for: " + MissingUsageText(missing));
    screen.locate(10, 3);
    screen.print("This board would not be plotted.");
}

void HostProgramStandIn::run() {
    sh_.InitCommon();
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    std::string title(title_);
    // Padding to the full width extends the colour bar across the row; a longer title is cut.
    title.resize(TextScreen::kColumns, ' ');
    screen.locate(1, 1);
    screen.setColour(15, 3);
    screen.print(title);
    screen.setColour(10, 1);
    screen.locate(4, 3);
    screen.print("This program belongs to the host CAD system, not to this workstation.");
    if (showsCheck_) checkLines();
    sh_.kernel().Zone.Define(0, 208);
    const ZoneItem items[] = {{kApertureCheckZone, 13, 5, "Aperture check"},
                              {kMainMenuZone, 15, 5, "Return to MAIN MENU"}};
    PlaceZoneItems(sh_, items);
    sh_.kernel().Zone.SetCurrent(kApertureCheckZone);
    for (;;) {
        sh_.kernel().Input.Poll(1);
        if (sh_.result().event != 1) continue;
        const int16_t zone = sh_.result().item;
        if (zone != kApertureCheckZone && zone != kMainMenuZone) continue;
        sh_.context().speaker.sound(50, 1);
        // There is no else here: the lines below are meant for the aperture check button alone and
        // rely on chain not coming back.
        if (zone == kMainMenuZone) sh_.chain("AWMENU");
        // The aperture program goes back to the name it finds here, blank-padded to 8.
        std::string name = sh_.name();
        name.resize(8, ' ');
        KernelClient& k = sh_.kernel();
        // The return item must be replaced before the chain, since AWDCODES takes its caller's
        // name from it.
        k.Item.Delete(kernel_item::kReturnModuleItem);
        k.Item.Store(kernel_item::kReturnModuleItem, name);
        sh_.chain("AWDCODES");
    }
}

}  // namespace aw
