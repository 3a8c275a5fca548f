/*
 * Prints texts that are also mouse zones and waits on a "Continue...." button. All variants go
 * through place, which defines the zone and prints the text at the shared placement values; they
 * differ in the zone's state afterwards and in how those values advance. Callers set the values
 * before each item and can let the numbering run on.
 */
#include "utilities/text_zones.h"

#include "shell/shell.h"

namespace aw {

// The zone's length comes from the text, so the two cover the same columns. The text takes the
// colour already set, and no placement value changes here.
void MenuItemZones::place(bool field) {
    const auto length = static_cast<int16_t>(ItemText.size());
    KernelClient& k = sh_.kernel();
    if (field)
        k.Zone.DefineField(Zone, length, Column, Row, Column, Row);
    else
        k.Zone.Define(Zone, length, Column, Row, Column, Row);
    TextScreen& screen = sh_.context().screen;
    screen.locate(Row, Column);
    screen.print(ItemText);
}

void MenuItemZones::MenuItemZone() {
    place(false);
    // Must come before the steps are added. With row 3, zone 1 and a row step of 2, zone 1 becomes
    // current and the next item goes to row 5 as zone 2.
    sh_.kernel().Zone.SetCurrent(Zone);
    Row = static_cast<int16_t>(Row + RowStep);
    Zone = static_cast<int16_t>(Zone + ZoneStep);
}

void MenuItemZones::MenuItemZoneOff() {
    place(false);
    sh_.kernel().Zone.Highlight(Zone, 0);
    ++Zone;
}

void MenuItemZones::MenuFieldOff() {
    place(true);
    sh_.kernel().Zone.Highlight(Zone, 0);
    ++Zone;
}

void MenuItemZones::MenuFieldOn() {
    place(true);
    sh_.kernel().Zone.Highlight(Zone, 1);
    ++Zone;
}

void MenuItemZones::MenuItemZonePlain() {
    place(false);
    ++Zone;
}

void MenuItemZones::MenuItemZoneReset() {
    sh_.context().screen.setColour(14, 1);
    Column = 1;
    Row = 3;
    RowStep = 1;
    ZoneStep = 1;
    Zone = 1;
    sh_.kernel().Zone.Define(0, 208);
}

void MenuItemZones::ZoneListReset() {
    ZoneStep = 1;
    Zone = 1;
    sh_.kernel().Zone.Define(0, 208);
}

// Overwrites the shared text, row, column and zone and drops all earlier zones, so a caller must
// set its items up again afterwards.
void MenuItemZones::ContinueButton() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(14, 1);
    Column = ContinueColumn;
    Row = ContinueRow;
    Zone = 1;
    sh_.kernel().Zone.Define(0, 208);
    ItemText = "Continue....";
    MenuItemZone();
    sh_.kernel().Zone.SetCurrent(1);
    // Any pick ends the wait, wherever it falls.
    do {
        sh_.kernel().Input.Poll();
    } while (sh_.result().event != 1);
    screen.setColour(10, 1);
}

void ContinueButton(Shell& shell, int column, int row) {
    MenuItemZones items(shell);
    items.ContinueColumn = static_cast<int16_t>(column);
    items.ContinueRow = static_cast<int16_t>(row);
    items.ContinueButton();
}

void PlaceZoneItems(Shell& sh, std::span<const ZoneItem> items, bool plain) {
    // A fresh object has steps of 0, and each item brings its own zone number and position. Zones
    // defined earlier are not forgotten.
    MenuItemZones zones(sh);
    sh.context().screen.setColour(14, 1);
    for (const ZoneItem& item : items) {
        zones.ItemText = item.text;
        zones.Zone = item.zone;
        zones.Row = item.row;
        zones.Column = item.column;
        if (plain)
            zones.MenuItemZonePlain();
        else
            zones.MenuItemZone();
    }
    sh.context().screen.setColour(10, 1);
}

}  // namespace aw
