#pragma once
// The changes of primitives and entries in place: delete (a protected special text and the last
// entry kept), flip between the outline layers, rotate a TEXT or step an ARC, and set a TEXT's size,
// a conductor's layer or width, with the inquiry that shows them.
#include "editor/symbol_editing.h"

namespace aw {

void PrimitiveDelete(SymbolEditing& ed);
void EntryDelete(SymbolEditing& ed);
void OutlineFlip(SymbolEditing& ed);
void RotateStep(SymbolEditing& ed);
void TextSizeSet(SymbolEditing& ed, int16_t entry);
void PrimitiveLayerSet(SymbolEditing& ed, int16_t entry);
void PrimitiveWidthSet(SymbolEditing& ed, int16_t entry);
// False when nothing was picked (the usage message follows).
bool PrimitiveInquire(SymbolEditing& ed);
// The layer's name (ten characters) and, for a conductor, its width in inches and millimetres.
std::string LayerWidthText(SymbolEditing& ed, const Primitive& p);
// That text for the primitive in hand, an outline's marked as such, on the message line.
void PrimitiveInfo(SymbolEditing& ed);

}  // namespace aw
