#pragma once
// The drags of the symbol editor: an entry or a primitive moved, a primitive stretched (an arc
// through the cursor, an arc's end or radius, a line swung about its fixed end). Every accepted
// cursor position is written into the kernel at once, so the symbol always holds what the screen
// shows; a position outside the legal area is passed over; F10 gives the item back its geometry as
// it was picked.
#include "editor/symbol_editing.h"

namespace aw {

// Plain: the picked end, corner or ring follows the cursor, an ARC through it; Radius and End: an
// ARC's radius, or its picked end with the sweep kept; Swing: a LINE turned, its length kept.
enum class StretchKind { Plain, Radius, End, Swing };

// The entry in hand (just added, or picked and erased) follows the cursor, or CP1 when set, until a
// pick places it where no other entry lies.
void EntryDrag(SymbolEditing& ed);
// Menu 30 entry 8 and menu 36 entry 9. False when nothing was taken up: nothing at the cursor, or a
// primitive of the other layer class (its message stays).
bool PrimitiveMove(SymbolEditing& ed);
// Menus 38 and 34: entry 15 Plain, 11 Radius, 10 End, 7 Swing. The special forms take the first
// ARC (LINE) at the cursor; any candidate of the other layer class ends the command. False as above.
bool PrimitiveStretch(SymbolEditing& ed, StretchKind kind);

}  // namespace aw
