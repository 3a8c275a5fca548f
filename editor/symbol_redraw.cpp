#include "editor/symbol_redraw.h"

namespace aw {

void DrawItem(SymbolEditing& ed, int16_t kind, int16_t number, int16_t mask) {
    if (kind == primitive_type::kEntry)
        ed.k.DbSymbols.DrawEntry(ed.Symbol, number, 0, 0, 4, 0, 0);
    else
        ed.k.DbSymbols.DrawElement(ed.Symbol, number, mask, 0, 0, 4, 0, 0);
}

void ItemErase(SymbolEditing& ed) {
    ed.k.Gfx.SetDrawState(0, 0);
    DrawItem(ed, ed.Item.kind, ed.Item.number);
}

void ItemDrawNew(SymbolEditing& ed, const ItemInHand& item) {
    ed.k.Gfx.SetDrawState(0, 1);
    DrawItem(ed, item.kind, item.number);
}

}  // namespace aw
