#pragma once
// The editors draw through the kernel and keep no picture of their own: the item in hand erased,
// drawn, marked while it is dragged, deleted; the end of a command with the redraw it needs; and the
// display of the primitives that share a connection.
#include "editor/symbol_editing.h"

namespace aw {

// The untransformed placement of every draw of the symbol under edit.
void DrawItem(SymbolEditing& ed, int16_t kind, int16_t number, int16_t mask = 15);

void ItemErase(SymbolEditing& ed);
void ItemDrawNew(SymbolEditing& ed, const ItemInHand& item);

}  // namespace aw
