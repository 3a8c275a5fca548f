#pragma once
// What the block and shape programs share around their own operations: the coordinate display unit,
// the layers and widths read at start-up, the main loop's wait for a report with its function keys,
// and the rows of the view, grid and display menus.
#include <array>
#include <cstdint>

#include "editor/symbol_editing.h"
#include "recreate/frame_rows.h"

namespace aw {

// The unit of typed lengths and of the read-out from CoordinateUnit: inch (1000 mils, "<inch>", 4
// decimals) or millimetre (39.37008 mils, "<mm>", 2 decimals).
void BlockUnitSetup(SymbolEditing& ed);
// The conductor width and layer, the outline width and layer from the parameter area, applied.
void BlockSelectionsRead(SymbolEditing& ed);
// The start-up after the layers are applied and the zoom byte chosen: the display option, the
// units, the graphics screen, the grid and zoom, the selections and the symbol from EditSymbol.
void BlockFrameStartUp(SymbolEditing& ed);

// One report of the main loop's wait, with the zoom keys, the read-out and the construction point
// markers: a function key served (F2 to F6 the construction points, F8 the redraw with the entry
// numbers and labels off, F9 left to the program, F10 the points cleared; `key` says which), a pick
// of a menu entry (clicked, the message line cleared), or nothing to act on. F7 turns the select
// mode on and the wait goes on.
struct BlockReport {
    enum class Kind { None, Key, Pick };
    Kind kind = Kind::None;
    int16_t key = 0;
};
BlockReport BlockWaitReport(SymbolEditing& ed);

// The rows both programs serve alike.
void BlockViewRow(SymbolEditing& ed);
void BlockGridSelectRow(SymbolEditing& ed);
// DisplayOption24 set (1 pads true to size, 0 point marks) and the view redrawn.
void BlockDisplayOptionRow(SymbolEditing& ed, int16_t value);

// The rows of the view, grid, display, layer display, reference and construction point menus, for a
// program to serve after its own: grid off and on come before the grid selection.
struct BlockSharedRow {
    int16_t menu = 0;
    int16_t entry = kAnyEntry;
    void (*handler)(SymbolEditing& ed) = nullptr;
};
extern const std::array<BlockSharedRow, 16> kBlockSharedRows;
const BlockSharedRow* BlockSharedRowOf(int16_t menu, int16_t entry);

}  // namespace aw
