// AWBLOCK's attribute operations on the elements of a box: a new layer or width, the inquiry of
// layer and width, and the swap of the two outline layers.
#include "editor/awblock.h"
#include "editor/primitive_pick.h"
#include "editor/symbol_changes.h"
#include "editor/symbol_redraw.h"
#include "shell/symbol_view.h"

namespace aw {

namespace m = editor_menu;

namespace {
constexpr int16_t kAttributeMask = 3;
constexpr int16_t kOutlineSwap = 15;
}  // namespace

void AwBlock::attributesStored() {
    const Primitive& p = ed_.Item.primitive;
    k_.Layer.SetVisible(p.layer, 1);
    k_.Layer.Apply();
    ItemErase(ed_);
    ElementAttrStore(ed_);
    ItemDrawNew(ed_, ed_.Item);
}

void AwBlock::ElementLayerWidthChange() {
    if (!SelectBox()) return;
    const bool layer = pickMenu_ == m::kLayerChange;
    const int16_t v = pickValue_;
    continuation_ = 0;
    while (BoxHitTest(kAttributeMask)) {
        Primitive& p = ed_.Item.primitive;
        if (layer)
            p.layer = v;
        else if (v >= 0 && v < static_cast<int16_t>(ed_.TraceWidthTable.size()) &&
                 ed_.TraceWidthTable[static_cast<std::size_t>(v)] > 0)
            p.width = ed_.TraceWidthTable[static_cast<std::size_t>(v)];
        attributesStored();
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

void AwBlock::ElementInquiry() {
    const int16_t menu = pickMenu_, entry = ed_.Pick.entry;
    if (SelectBox()) {
        continuation_ = 0;
        while (BoxHitTest(kAttributeMask)) {
            const std::string text = LayerWidthText(ed_, ed_.Item.primitive);
            ItemErase(ed_);
            ed_.message(text);
            // Highlighted until the operator picks, so that each element is seen with its text.
            do {
                k_.Gfx.SetDrawState(1, 1);
                DrawItem(ed_, ed_.Item.kind, ed_.Item.number);
                k_.Cursor.Track(0);
            } while (sh_.result().event != 1);
            ItemDrawNew(ed_, ed_.Item);
            k_.Gfx.Refresh();
        }
    }
    k_.Menu.Select(menu, 0);
    k_.Menu.RedrawEntry(menu, entry);
}

void AwBlock::OutlineFlip() {
    if (!SelectBox()) return;
    continuation_ = 0;
    while (BoxHitTest(kAttributeMask)) {
        Primitive& p = ed_.Item.primitive;
        p.layer = static_cast<int16_t>(p.layer ^ kOutlineSwap);
        attributesStored();
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

}  // namespace aw
