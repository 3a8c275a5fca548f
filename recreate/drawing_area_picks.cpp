/*
 * Remembers which menus may be active, with their current entries from before the wait. BeforeWait
 * has to run ahead of each wait, or Picked compares with outdated entries.
 */
#include "recreate/drawing_area_picks.h"

#include <algorithm>

namespace aw {

void DrawingAreaPicks::add(int16_t menu) {
    for (Candidate& c : candidates_)
        if (c.menu == menu) return;
    candidates_.push_back({menu, current_(menu)});
}

void DrawingAreaPicks::BeforeWait() {
    for (Candidate& c : candidates_) c.current = current_(c.menu);
}

// A return without a pick settles the active menu, so earlier candidates are dropped.
void DrawingAreaPicks::Moved(int16_t activeMenu) {
    candidates_.clear();
    add(activeMenu);
}

bool DrawingAreaPicks::Picked(const CursorPick& pick) {
    const bool drawingArea =
        pick.entry != 0 && std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) {
            return c.menu == pick.menu && c.current == pick.entry;
        });
    if (!drawingArea) add(pick.menu);
    return drawingArea;
}

}  // namespace aw
