/*
 * Changes primitives and entries of the symbol where they stand. Each command first picks the item
 * at the cursor into ed.Item, and a failed pick ends it before the symbol is touched. The edits
 * change that copy, erase the drawn item and store the copy through the kernel; the deletions hand
 * it to ItemDelete.
 */
#include "editor/symbol_changes.h"

#include <cmath>
#include <initializer_list>

#include "editor/arc_geometry.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"
#include "shell/symbol_view.h"
#include "view/view_control.h"

namespace aw {

namespace {
using namespace primitive_type;
namespace m = editor_menu;
constexpr int16_t kProtectedText = 8;
constexpr std::size_t kLayerNameLength = 10;

// The first candidate at the cursor of one of the types; false when there is none.
bool pickOfType(SymbolEditing& ed, std::initializer_list<int16_t> types) {
    // Goes on through the candidates until a type fits, so a LINE picked first does not hide a
    // TEXT beneath it. On false, ed.Item may hold a primitive of another type, so callers must
    // stop.
    for (int16_t status = PrimitivePick(ed); status == 0; status = PrimitivePickNext(ed))
        for (int16_t t : types)
            if (ed.Item.primitive.type == t) return true;
    return false;
}

bool protectedText(const Primitive& p) {
    return p.type == kText && p.connection >= 1 && p.connection <= 3 && (p.flags & kProtectedText) != 0;
}

int16_t entryValue(SymbolEditing& ed, int16_t menu, int16_t entry) {
    return readMenuEntry(ed.sh, menu, entry).value;
}

void attributesChanged(SymbolEditing& ed) {
    ItemErase(ed);
    ElementAttrStore(ed);
    CommandFinish(ed);
}
}  // namespace

void PrimitiveDelete(SymbolEditing& ed) {
    ed.SelectMode = true;
    // The check takes the primitive by reference, so it reads what the pick has filled in,
    // whatever order the arguments are evaluated in.
    if (LayerClassCheck(ed, PrimitivePick(ed), ed.Item.primitive) != 0) return;
    if (protectedText(ed.Item.primitive)) return;
    ItemDelete(ed);
}

void EntryDelete(SymbolEditing& ed) {
    if (EntryPick(ed) != 0) return;
    ed.k.DbSymbols.Info(ed.Symbol);
    // The last entry stays: a symbol keeps its origin.
    if (ed.sh.words().R(1) == 1) return;
    ItemDelete(ed);
}

void OutlineFlip(SymbolEditing& ed) {
    if (PrimitivePick(ed) != 0) return;
    Primitive& p = ed.Item.primitive;
    if (protectedText(p)) return;
    if (isConductorLayer(p.layer)) {
        ed.message("Conductor !!");
        return;
    }
    ItemErase(ed);
    // XOR with 15 undoes itself: layer 0 becomes 15, and 15 becomes 0 again.
    p.layer = static_cast<int16_t>(p.layer ^ 15);
    ElementAttrStore(ed);
    CommandFinish(ed);
}

void RotateStep(SymbolEditing& ed) {
    if (!pickOfType(ed, {kText, kArc})) return;
    ItemErase(ed);
    Primitive& p = ed.Item.primitive;
    if (p.type == kText) {
        p.rotation = static_cast<int16_t>((p.rotation + 1) & 3);
        ElementAttrStore(ed);
    } else {
        // The angle word counts quarter degrees and moves to the next 45-degree step after
        // rounding: 200 is 50 degrees, 50/45 + 1 rounds to 2, and the new word is 360, or 90
        // degrees. The mask wraps the eighth step, so 1260 (315 degrees) goes to 0.
        const double s = std::round(p.g[3] / 4.0);
        const int k = static_cast<int>(std::lround(s / 45 + 1)) & 7;
        const int16_t old = p.g[3];
        p.g[3] = static_cast<int16_t>(180 * k);
        const PrimitiveEndPoints ends = PrimitiveEnds(p, {0, 0});
        auto outside = [](RealPoint q) {
            return std::fabs(q.x) > kCoordinateLimit || std::fabs(q.y) > kCoordinateLimit;
        };
        // When either end would leave the field the old angle is put back, and the store below
        // then writes the arc unchanged.
        if (outside(ends.picked) || outside(ends.other)) {
            p.g[3] = old;
            OutOfRangeMessage(ed);
        }
        ElementGeometryStore(ed);
    }
    CommandFinish(ed);
}

void TextSizeSet(SymbolEditing& ed, int16_t entry) {
    if (!pickOfType(ed, {kText})) return;
    ed.Item.primitive.width = entryValue(ed, m::kTextClassChange, entry);
    attributesChanged(ed);
}

namespace {
void conductorAttribute(SymbolEditing& ed, bool layer, int16_t entry) {
    if (PrimitivePick(ed) != 0) return;
    Primitive& p = ed.Item.primitive;
    // An outline primitive is left as it is and only reported. A width index outside the table
    // keeps the old width.
    if (!isOutlineLayer(p.layer)) {
        const int16_t v = entryValue(ed, layer ? m::kLayerChange : m::kWidthChange, entry);
        if (layer) {
            p.layer = v;
        } else if (v >= 0 && v < static_cast<int16_t>(ed.TraceWidthTable.size())) {
            p.width = ed.TraceWidthTable[static_cast<std::size_t>(v)];
        }
        ItemErase(ed);
        ElementAttrStore(ed);
        // The target layer may be switched off, and the changed primitive would then vanish from
        // the view.
        ed.k.Layer.SetVisible(p.layer, 1);
        ed.k.Layer.Apply();
    }
    PrimitiveInfo(ed);
}
}  // namespace

void PrimitiveLayerSet(SymbolEditing& ed, int16_t entry) {
    conductorAttribute(ed, true, entry);
}

void PrimitiveWidthSet(SymbolEditing& ed, int16_t entry) {
    conductorAttribute(ed, false, entry);
}

bool PrimitiveInquire(SymbolEditing& ed) {
    if (PrimitivePick(ed) != 0) return false;
    PrimitiveInfo(ed);
    return true;
}

std::string LayerWidthText(SymbolEditing& ed, const Primitive& p) {
    const bool outline = isOutlineLayer(p.layer);
    // Menu entries run against the layer numbers: layer 1 reads entry 16, layer 16 entry 1.
    const MenuEntryInfo info = readMenuEntry(ed.sh, outline ? m::kOutlineLayers : m::kLayerChange,
                                             static_cast<int16_t>(17 - p.layer));
    ed.k.Text.Get(info.text);
    std::string text = ed.k.Xfer.Get().substr(0, kLayerNameLength);
    if (!outline) {
        // Widths are in mils: 10 gives 0.01 inch and 0.254 mm.
        text += " WIDTH=" + FixedDecimalFormatter(p.width / 1000.0f, 3) + "\"/" +
                FixedDecimalFormatter(p.width * 25.4f / 1000.0f, 3) + "mm";
    }
    return text;
}

void PrimitiveInfo(SymbolEditing& ed) {
    const Primitive& p = ed.Item.primitive;
    std::string text = LayerWidthText(ed, p);
    if (isOutlineLayer(p.layer)) text += " (Outlines !!)";
    ed.message(text);
    SymbolViewRedrawNoClear(ed.k, ed.Symbol);
}

}  // namespace aw
