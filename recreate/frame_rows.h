#pragma once
// The dispatch of a graphics program: a table of rows, each a pick (menu and entry) and what it
// does, run by the frame's loop (recreation_frame.h). The first row that names the pick is taken.
#include <cstdint>
#include <span>
#include <string_view>

#include "view/view_control.h"

namespace aw {

// How the loop goes on after an action: with the message line cleared, or with the last message
// left standing (a file that could not be opened says so there).
enum class After { Clear, Keep };

inline constexpr int16_t kAnyEntry = 0;

template <class P>
struct FrameRow {
    int16_t menu = 0;
    int16_t entry = kAnyEntry;  // kAnyEntry: any entry of the menu
    // The action; false when it failed with a message, which then stays whatever `after` says.
    bool (P::*handler)() = nullptr;
    After after = After::Clear;
    // The row acts on the drawing area: a pick there reaches it as a pick of its entry (a pick
    // mode, the view menu's zoom about the pointed place). Every other row passes such a pick over.
    bool drawingAreaPicks = false;
    // A next-step row: a chain to this program instead of a handler, with the own name left as the
    // return address first when asked.
    std::string_view chainTo = {};
    bool returnAddress = false;

    bool names(const CursorPick& pick) const {
        return menu == pick.menu && (entry == kAnyEntry || entry == pick.entry);
    }
};

// The row a pick reaches: the first that names it, unless the pick was made in the drawing area and
// that row does not act there. Nothing when no row takes it.
template <class P>
const FrameRow<P>* RowFor(std::span<const FrameRow<P>> rows, const CursorPick& pick, bool inDrawingArea) {
    for (const FrameRow<P>& row : rows) {
        if (!row.names(pick)) continue;
        return !inDrawingArea || row.drawingAreaPicks ? &row : nullptr;
    }
    return nullptr;
}

// The first of `rows` that names menu and entry (any row with those two fields), nothing when none.
template <class R>
const R* RowNamed(std::span<const R> rows, int16_t menu, int16_t entry) {
    for (const R& row : rows)
        if (row.menu == menu && (row.entry == kAnyEntry || row.entry == entry)) return &row;
    return nullptr;
}

}  // namespace aw
