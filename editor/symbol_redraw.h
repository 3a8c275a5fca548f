#pragma once
// The editors draw through the kernel and keep no picture of their own: the item in hand erased,
// drawn, marked while it is dragged, deleted; the end of a command with the redraw it needs; and the
// display of the primitives that share a connection.
#include "editor/symbol_editing.h"

namespace aw {

// Flag bit 64: the element under drag and the members of a shown connection, drawn apart.
inline constexpr int16_t kMarkedBit = 64;

// The untransformed placement of every draw of the symbol under edit.
void DrawItem(SymbolEditing& ed, int16_t kind, int16_t number, int16_t mask = 15);

void ItemErase(SymbolEditing& ed);
void ItemDrawNew(SymbolEditing& ed, const ItemInHand& item);
// Bit 64 on for the element in hand; off again by giving it back the whole flag word read at the
// pick, so that no copy, file or group mark carries it. Nothing for an entry.
void ItemMarkMoving(SymbolEditing& ed);
void ItemUnmarkMoving(SymbolEditing& ed);
// Erased, deleted and the command finished.
void ItemDelete(SymbolEditing& ed);
// The redraw at the end of a command: the whole view after a command on an entry, the symbol over
// the view after one on a primitive.
void CommandFinish(SymbolEditing& ed);
// During a drag: the read-out, the legal area's frame when the last position was refused, and the
// item at its new place (an entry as a point mark).
void DragPreview(SymbolEditing& ed, bool refused);
// Menu 6 entry 7: the primitives that share the picked one's connection, and its entry, highlighted
// until the next pick or key; or nothing picked (the usage message follows), or the primitive refused
// for the current mode (its message stays).
enum class ConnectionShown { Shown, NothingPicked, Refused };
ConnectionShown ConnectionDisplay(SymbolEditing& ed);

}  // namespace aw
