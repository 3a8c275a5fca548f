#pragma once
// A pick in the drawing area comes from the kernel as the active menu with its current entry, Event
// 1, just as a pick of that entry: the frame tells the two apart from what it saw before the pick.
// The active menu is the one every return without a pick names, or a menu picked since (a pick
// opens its menu when it is not on the screen); a pick that names one of those menus together with
// the entry that was its current one before the pick is taken as made in the drawing area. Of the
// operator's picks only a pick of the entry already current in the active menu looks the same.
#include <cstdint>
#include <functional>
#include <vector>

#include "view/view_control.h"

namespace aw {

class DrawingAreaPicks final {
public:
    // `current(menu)`: the menu's current entry as the kernel reports it now (0 for none). At the
    // start the root menu is the active one.
    explicit DrawingAreaPicks(std::function<int16_t(int16_t)> current, int16_t rootMenu = 0)
        : current_(std::move(current)), candidates_{{rootMenu, 0}} {}

    // Before a wait for a pick: the current entries of the menus that may be active.
    void BeforeWait();
    // A return without a pick: it names the active menu.
    void Moved(int16_t activeMenu);
    // A pick: whether it is what a pick in the drawing area reports. The picked menu may be the
    // active one from now on.
    bool Picked(const CursorPick& pick);

private:
    struct Candidate {
        int16_t menu;
        int16_t current;
    };
    void add(int16_t menu);

    std::function<int16_t(int16_t)> current_;
    std::vector<Candidate> candidates_;
};

}  // namespace aw
