/*
 * Shows a fixed text screen with four choices and hands control on according to the one picked.
 * The zones are registered once; then a loop polls the input and reads the shell's shared result,
 * where event 1 with an item from kMainMenuZone to kPostprocessingZone is a pick and anything else
 * is polled past. Three picks chain to another program, the fourth ends this one.
 */
#include "mainmenu/zormenu.h"

#include <string>

#include "utilities/text_zones.h"

namespace aw {

void ZorMenu::run() {
    sh_.InitCommon();
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    std::string title = " POSTPROCESSING MENU (ZORMENU)";
    // Padded to the full width so that the title's background colour fills the whole row.
    title.resize(TextScreen::kColumns, ' ');
    screen.locate(1, 1);
    screen.setColour(15, 3);
    screen.print(title);
    screen.setColour(10, 1);
    screen.locate(4, 3);
    screen.print("The host CAD system's postprocessing menu is not part of this workstation.");
    screen.locate(5, 3);
    screen.print("Go back to the main menu, or end and start a program by name at the prompt.");

    MenuItemZones items(sh_);
    items.ZoneListReset();
    static constexpr ZoneItem kItems[] = {{kMainMenuZone, 8, 5, "Return to MAIN MENU"},
                                          {kEndZone, 10, 5, "End (leave to the system prompt)"},
                                          {kLayoutZone, 12, 5, "Layout (ZORBOARD)"},
                                          {kPostprocessingZone, 14, 5, "Postprocessing (ZORPLOT)"}};
    PlaceZoneItems(sh_, kItems);
    // The keyboard starts on the way back.
    sh_.kernel().Zone.SetCurrent(kMainMenuZone);

    for (;;) {
        sh_.kernel().Input.Poll(1);
        if (sh_.result().event != 1) continue;
        const int16_t zone = sh_.result().item;
        if (zone < kMainMenuZone || zone > kPostprocessingZone) continue;
        sh_.context().speaker.sound(50, 1);
        if (zone == kMainMenuZone) sh_.chain("AWMENU");
        if (zone == kLayoutZone) sh_.chain("ZORBOARD");
        if (zone == kPostprocessingZone) sh_.chain("ZORPLOT");
        // kEndZone has no test of its own: it comes straight to the clearing and end().
        screen.setColour(7, 0);
        screen.clear();
        sh_.end();
    }
}

}  // namespace aw
