#pragma once
// The utilities' text-screen items: a printed text that is at the same time a mouse zone of the
// kernel, placed in a few variants that differ in the kind of zone and whether it is switched on.
// The placement values are shared between the routines and their callers.
#include <cstdint>
#include <span>
#include <string>

namespace aw {

class Shell;

class MenuItemZones final {
public:
    explicit MenuItemZones(Shell& shell) : sh_(shell) {}

    // The item to place and where; the steps are added after MenuItemZone places one.
    std::string ItemText;
    int16_t Zone = 0;
    int16_t Column = 0;
    int16_t Row = 0;
    int16_t RowStep = 0;
    int16_t ZoneStep = 0;
    int16_t ContinueColumn = 0;
    int16_t ContinueRow = 0;

    // A zone made current; row and zone advance by their steps.
    void MenuItemZone();
    // A zone switched off; the zone number advances by one.
    void MenuItemZoneOff();
    // A field switched off / on; the zone number advances by one.
    void MenuFieldOff();
    void MenuFieldOn();
    // A zone left as it is; the zone number advances by one.
    void MenuItemZonePlain();

    // Forgets every zone: column 1, row 3, both steps 1, zone 1, colour 14 on 1.
    void MenuItemZoneReset();
    // Forgets every zone: zone step 1, zone 1.
    void ZoneListReset();
    // "Continue...." as the only zone at the continue column and row; waits for any pick.
    void ContinueButton();

private:
    void place(bool field);

    Shell& sh_;
};

// ContinueButton at a given column and row, for callers that keep no placement values of their own.
void ContinueButton(Shell& shell, int column, int row);

// A text in yellow on blue that is a mouse zone; each is made current in turn unless `plain`.
struct ZoneItem {
    int16_t zone;
    int16_t row;
    int16_t column;
    const char* text;
};
void PlaceZoneItems(Shell& sh, std::span<const ZoneItem> items, bool plain = false);

}  // namespace aw
