#pragma once
// The entries (pads) of the symbol under edit: a new entry with the default pad placed at the cursor
// or typed as "X,Y", all entries renumbered by picking them in their new order, the numbers and label
// markers shown, and the pad editor on one entry at a time.
#include "editor/pad_size_panel.h"
#include "editor/symbol_editing.h"

namespace aw {

// The default pad as item 2007 holds it: mask, outer and middle sizes and the hole in word 5 of
// entries 1..4, the square bits in word 4 of entry 1.
EntryData DefaultEntryPad(Shell& sh);
// Entry n of symbol s, its position, pads and shape word; ok false past the last.
EntryData EntryRead(SymbolEditing& ed, int16_t s, int16_t n, bool& ok);

void EntryAdd(SymbolEditing& ed);
// Menu 31 entry 7: the entry at the cursor dragged; never dropped onto another entry.
void EntryMove(SymbolEditing& ed);
void TypedEntries(SymbolEditing& ed);
void EntryRenumber(SymbolEditing& ed);
void EntryNumbersToggle(SymbolEditing& ed);
void EntryLabelsToggle(SymbolEditing& ed);
// The pad editor on a picked entry: the size face (menu 10) or the shape face (menu 62).
void EntryPadEditor(SymbolEditing& ed, bool shapes);

}  // namespace aw
