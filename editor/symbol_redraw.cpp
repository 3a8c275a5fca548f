/*
 * Draws, marks, erases and deletes the item in hand through kernel calls that name it by symbol
 * and number, entries and elements each by their own calls. A drag brackets its previews with the
 * mark and unmark calls, which swap the element's low flag bits for bit 64 and back. The
 * connection display borrows the same bit to gather its members, then clears it. Deletion and the
 * display both end in the redraw chosen by the kind of the item still in hand.
 */
#include "editor/symbol_redraw.h"

#include "editor/cursor_readout.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "platform/basic_number.h"
#include "shell/symbol_view.h"

namespace aw {

namespace {
// The flag bits a drag mark replaces: the low four and bit 64.
constexpr int16_t kMarkMask = 79;
// As a mask, -1 has all sixteen bits set, so a write under it replaces every flag.
constexpr int16_t kWholeFlagWord = -1;
// NextByKey's mask of the conductor connection groups.
constexpr int16_t kConnectionMask = 7;
}  // namespace

// The mask selects elements by their flag bits; for an entry it is ignored.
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

void ItemMarkMoving(SymbolEditing& ed) {
    if (ed.Item.isEntry()) return;
    // A flag word of 5 becomes 64: mask 79 (64 + 15) clears the low four bits in the same write
    // that sets bit 64.
    ed.k.DbSymbols.SetElementFlags(ed.Symbol, ed.Item.number, kMarkedBit, kMarkMask);
}

void ItemUnmarkMoving(SymbolEditing& ed) {
    if (ed.Item.isEntry()) return;
    // Clearing bit 64 alone would lose the low four bits zeroed by the mark, so primitive.flags
    // must keep its value from the pick throughout the drag.
    ed.k.DbSymbols.SetElementFlags(ed.Symbol, ed.Item.number, ed.Item.primitive.flags, kWholeFlagWord);
}

void ItemDelete(SymbolEditing& ed) {
    // The erase draws by number, so it has to come while the item is still in the database.
    ItemErase(ed);
    if (ed.Item.isEntry())
        ed.k.DbSymbols.DeleteEntry(ed.Symbol, ed.Item.number);
    else
        ed.k.DbSymbols.DeleteElement(ed.Symbol, ed.Item.number);
    CommandFinish(ed);
}

void CommandFinish(SymbolEditing& ed) {
    if (ed.Item.isEntry())
        RedrawView(ed.k);
    else
        SymbolViewRedrawNoClear(ed.k, ed.Symbol);
}

void DragPreview(SymbolEditing& ed, bool refused) {
    CursorReadout(ed);
    if (refused) RangeFrameDraw(ed.k);
    if (ed.Item.isEntry())
        ed.k.Gfx.MarkPoint(ed.Item.entry.x, ed.Item.entry.y);
    else
        DrawItem(ed, ed.Item.kind, ed.Item.number, kMarkedBit);
}

ConnectionShown ConnectionDisplay(SymbolEditing& ed) {
    KernelClient& k = ed.k;
    const int16_t s = ed.Symbol;
    if (PrimitivePick(ed) != 0) return ConnectionShown::NothingPicked;
    // The check needs the primitive the pick has just filled in, and a refusal returns before any
    // flag is touched.
    if (LayerClassCheck(ed, 0, ed.Item.primitive) != 0) return ConnectionShown::Refused;
    // A bit left on another element would make it part of the highlight below.
    k.DbSymbols.ClearElementFlags(s, 0, kMarkedBit);
    k.DbSymbols.SetElementFlags(s, ed.Item.number, kMarkedBit, kMarkedBit);
    ItemErase(ed);
    const int16_t connection = ed.Item.primitive.connection;
    // A negative connection carries an entry number: -12 gives pad 12, while 12 gives pad 0 and is
    // reported as free connection 12.
    const int16_t pad = connection < 0 ? static_cast<int16_t>(-connection) : int16_t{0};
    if (pad != 0) DrawItem(ed, primitive_type::kEntry, pad);
    ed.message((pad != 0 ? "Connected to PAD #" + basicIntegerText(pad)
                         : "Free connection #" + basicIntegerText(connection)) +
               "  <HIT> to continue ");
    // With connection 0 there is no group to search, and the picked element alone stays marked.
    if (connection != 0) {
        RegisteredWords& w = ed.sh.words();
        int16_t from = 0;
        for (;;) {
            // Each search resumes at the position the last one returned in R(15); a non-zero R(0)
            // ends the walk.
            k.DbSymbols.NextByKey(s, from, kConnectionMask, connection);
            if (w.R(0) != 0) break;
            const int16_t n = w.R(14);
            from = w.R(15);
            k.DbSymbols.DrawElement(s, n, 15, 0, 0, 4, 0, 0);
            k.DbSymbols.SetElementFlags(s, n, kMarkedBit, kMarkedBit);
        }
    }
    k.Gfx.SetDrawState(1, 1);
    k.Gfx.Refresh();
    // A key left from before would end the display at once.
    ed.functionKey() = 0;
    for (;;) {
        // Drawn before each wait, so that the connection stands out while the operator looks at it.
        k.DbSymbols.DrawElements(s, kMarkedBit, 0, 0, 4, 0, 0);
        if (pad != 0) DrawItem(ed, primitive_type::kEntry, pad);
        k.Cursor.Track(0);
        if (ed.sh.result().event == 1 || ed.functionKey() != 0) break;
    }
    // The key that ended the display is used up here, so it does not remain as a command.
    ed.functionKey() = 0;
    // The bit served the display only.
    k.DbSymbols.ClearElementFlags(s, 0, kMarkedBit);
    CommandFinish(ed);
    return ConnectionShown::Shown;
}

}  // namespace aw
