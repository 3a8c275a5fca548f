/*
 * Adds, moves, renumbers, marks and re-pads the entries of the symbol under edit. Entry data comes
 * back from the kernel in the registered words, which a later call may overwrite, so it is copied
 * out into EntryData first. Renumbering works on two temporary symbols, one holding the entries
 * still to be picked and one collecting them in their new order. The pad editor instead writes
 * each change straight to the entry in hand.
 */
#include "editor/symbol_entries.h"

#include "browser/item_entries.h"
#include "editor/awsymlib.h"
#include "editor/entry_line.h"
#include "editor/exit_passes.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_moves.h"
#include "editor/symbol_redraw.h"
#include "kernel/parameter_map.h"
#include "shell/symbol_view.h"

namespace aw {

namespace {
namespace m = editor_menu;
constexpr int16_t kAllShapeBits = 63;
constexpr int16_t kNumberOffset = 10;

// The blank stands where a minus sign would: 7 gives " 7", -7 gives "-7".
std::string withBlank(int n) {
    return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

// The symbol's number of entries.
int16_t entryCount(SymbolEditing& ed) {
    ed.k.DbSymbols.Info(ed.Symbol);
    return ed.sh.words().R(1);
}

bool addEntryAt(SymbolEditing& ed, int16_t x, int16_t y) {
    ed.Item = ItemInHand{};
    ed.Item.kind = primitive_type::kEntry;
    ed.Item.entry = DefaultEntryPad(ed.sh);
    // The position must follow the default pad, whose assignment replaces the whole entry, x and y
    // included.
    ed.Item.entry.x = x;
    ed.Item.entry.y = y;
    return AddElement(ed, ed.Item) == 0;
}

// An entry's position and pads, read from symbol s.
EntryData readEntry(SymbolEditing& ed, int16_t s, int16_t n, bool& ok) {
    RegisteredWords& w = ed.sh.words();
    ed.k.DbSymbols.GetEntry(s, n);
    ok = w.R(0) == 0;
    EntryData e;
    if (!ok) return e;
    e.x = w.R(1);
    e.y = w.R(2);
    // ML arrives in R(9), after the hole words, and is moved forward to fit the order of pads.
    e.pads = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7), w.R(8)};
    // EntryShape names no entry, so it relies on the GetEntry just made. Its answer lands in R(6),
    // which held SM until now, so the pads have to be copied before this call.
    ed.k.DbSymbols.EntryShape(1);
    e.shape = w.R(6);
    return e;
}

bool copyEntry(SymbolEditing& ed, int16_t s, int16_t number, const EntryData& e) {
    const auto& p = e.pads;
    ed.k.DbSymbols.AddEntry(s, number, e.x, e.y, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    if (ed.sh.words().R(0) != 0) return false;
    ed.k.DbSymbols.Info(s);
    // The shape goes to the entry whose number equals the new count, so the copy has to land at
    // the end. Callers see to that by counting up from 1 or passing -1.
    ed.k.DbSymbols.SetEntryShape(s, ed.sh.words().R(1), e.shape, kAllShapeBits);
    return true;
}

// Returns 0 when the symbol could not be created; otherwise the caller owns it and must delete it.
int16_t createTemporary(SymbolEditing& ed, std::string_view name) {
    ed.k.Xfer.Put(name);
    ed.k.DbSymbols.Create(0);
    return ed.sh.words().R(0) == 0 ? ed.sh.words().R(10) : 0;
}

void drawNumbers(SymbolEditing& ed, int16_t s) {
    bool ok = true;
    ed.k.Gfx.TextAttr(0, 0);
    for (int16_t j = 1;; ++j) {
        const EntryData e = readEntry(ed, s, j, ok);
        if (!ok) return;
        ed.k.Gfx.DrawText(int16_t(e.x + kNumberOffset), int16_t(e.y + kNumberOffset), std::to_string(j));
    }
}

// The pad editor's target: the entry in hand, written at every change; a pick on another entry
// takes that one.
class EntryPadTarget final : public PadPanelTarget {
public:
    explicit EntryPadTarget(SymbolEditing& ed) : ed_(ed) {}
    void store(const PadSizeSet& set, bool shapeChanged) override {
        EntryData& e = ed_.Item.entry;
        ItemErase(ed_);
        // A shape change writes the shape alone and returns, so the pad sizes in the set are not
        // stored with it.
        if (shapeChanged) {
            e.shape = set.shape;
            ed_.k.DbSymbols.SetEntryShape(ed_.Symbol, ed_.Item.number, e.shape, 62);
            return;
        }
        e.pads = {set.cl, set.cm, set.sl, set.sm, set.ml, set.hole, set.category};
        EntryDataStore(ed_);
    }
    void drawingAreaPick(PadSizeSet& set) override {
        const int16_t current = ed_.Item.number;
        // EntryPick replaces ed_.Item, so the entry in hand is kept aside and put back when the
        // pick misses or hits the same entry.
        const ItemInHand held = ed_.Item;
        ed_.Pick.x = ed_.sh.result().x;
        ed_.Pick.y = ed_.sh.result().y;
        if (EntryPick(ed_) != 0 || ed_.Item.number == current) {
            ed_.Item = held;
            return;
        }
        // With entry 3 in hand and a pick on 5, entry 3 is drawn again, 5 is erased as the one
        // being edited, and the panel's set takes over the values of 5.
        ed_.k.Gfx.SetDrawState(0, 1);
        DrawItem(ed_, primitive_type::kEntry, current);
        ItemErase(ed_);
        set = setOf(ed_.Item.entry);
    }
    void tracking() override { DrawItem(ed_, primitive_type::kEntry, ed_.Item.number); }
    static PadSizeSet setOf(const EntryData& e) {
        const auto& p = e.pads;
        // Filled by position as CM, CL, ML, SL, SM, hole, category, shape. It must stay the
        // inverse of the mapping in store, or sizes would change places on every edit.
        return PadSizeSet{p[1], p[0], p[4], p[2], p[3], p[5], p[6], e.shape};
    }

private:
    SymbolEditing& ed_;
};
}  // namespace

EntryData DefaultEntryPad(Shell& sh) {
    int16_t sizes[4] = {};
    int16_t square = 0;
    for (int n = 1; n <= 4; ++n) {
        const auto e = itemEntry(sh, kernel_item::kDefaultPadItem, n);
        // A missing entry ends the reading, and its size and those after it stay 0.
        if (!e) break;
        sizes[n - 1] = e->w5;
        if (n == 1) square = e->w4;
    }
    EntryData d;
    // P.CL, P.CM, P.SL, P.SM, P.ML, HOLE, H.cat
    d.pads = {sizes[1], sizes[0], sizes[1], sizes[0], sizes[2], sizes[3], 0};
    d.shape = DefaultPadShapeWord(square);
    return d;
}

void EntryAdd(SymbolEditing& ed) {
    // CP1, when set, takes precedence over the cursor position. The new entry stays in hand, ready
    // for the drag.
    const int16_t x = ed.Cp[0].set ? ed.Cp[0].x : ed.Pick.x;
    const int16_t y = ed.Cp[0].set ? ed.Cp[0].y : ed.Pick.y;
    if (!addEntryAt(ed, x, y)) return;
    EntryDrag(ed);
}

void EntryMove(SymbolEditing& ed) {
    if (EntryPick(ed) != 0) return;
    ItemMarkMoving(ed);
    ItemErase(ed);
    EntryDrag(ed);
}

void TypedEntries(SymbolEditing& ed) {
    ed.k.Xfer.Put("Type X,Y coordinates or </> to exit");
    ed.k.Prompt.Show();
    int16_t k = entryCount(ed);
    for (;;) {
        ++k;
        ed.sh.MessageText = "X,Y" + ed.UnitLabel + " for entry" + withBlank(k) + " - ";
        ed.sh.MessageLineInput();
        const EntryLine line = ReadEntryLine(ed.sh.MessageText, ed.TypedValueFactor);
        switch (line.kind) {
            case EntryLine::Kind::Empty:
                // k was raised at the top of the loop, so a line that adds nothing takes the step
                // back: with four entries, an empty answer asks for entry 5 again.
                --k;
                continue;
            case EntryLine::Kind::Leave:
                return;
            case EntryLine::Kind::Invalid:
                ed.sh.context().speaker.beep();
                ed.sh.MessageText = "Invalid. <ENTER> to continue";
                // This input only waits for the key; its answer is not used.
                ed.sh.MessageLineInput();
                --k;
                continue;
            case EntryLine::Kind::OutOfRange:
                OutOfRangeMessage(ed);
                return;
            case EntryLine::Kind::Position:
                if (!addEntryAt(ed, line.position.x, line.position.y)) return;
                continue;
        }
    }
}

void EntryRenumber(SymbolEditing& ed) {
    // Stands until another outcome replaces it, so a failed creation or copy needs no message of
    // its own.
    std::string result = "Library Full";
    const int16_t src = createTemporary(ed, "@SRC");
    const int16_t trg = src != 0 ? createTemporary(ed, "@TRG") : 0;
    bool ok = true;
    int16_t count = 0;
    if (trg != 0) {
        for (int16_t i = 1; ok; ++i) {
            bool more = true;
            const EntryData e = readEntry(ed, ed.Symbol, i, more);
            if (!more) break;
            ok = copyEntry(ed, src, i, e);
            count = i;
        }
    }
    if (trg != 0 && ok) {
        if (ed.EntryNumbersShown) EntryNumbersToggle(ed);
        // The number advances only when an entry has been stored; a miss, another event or a view
        // command asks for the same number again.
        for (int16_t next = 1; next <= count;) {
            ed.message("Select Pad/Entry No:" + withBlank(next));
            ed.k.Xfer.Put("<F10> to CANCEL");
            ed.k.Prompt.Show();
            ed.k.Gfx.Refresh();
            ed.k.Gfx.SetDrawState(1, 1);
            // Cleared before tracking, so an earlier F10 cannot cancel this pick.
            ed.functionKey() = 0;
            ed.k.Cursor.Track(1);
            const ResultBlock& r = ed.sh.result();
            if (ed.functionKey() == editor_key::kF10) {
                ed.functionKey() = 0;
                result = "CANCELED";
                break;
            }
            if (r.event != 1) continue;
            if (r.menu == m::kView) {
                CursorPick pick{r.menu, r.item, r.x, r.y};
                ed.view.Handle(pick);
                drawNumbers(ed, trg);
                continue;
            }
            ed.click();
            const int16_t t = ed.view.PickTolerance;
            // The search runs in the source copy, where the entries already placed are gone.
            ed.k.DbSymbols.FindEntryAt(src, 1, r.x, r.y, t, t);
            if (ed.sh.words().R(0) != 0) continue;
            const int16_t found = ed.sh.words().R(3);
            bool read = true;
            const EntryData e = readEntry(ed, src, found, read);
            if (!read || !copyEntry(ed, trg, -1, e)) {
                ok = false;
                break;
            }
            // Removed only after its copy has been stored, so that it cannot be picked twice.
            ed.k.DbSymbols.DeleteEntry(src, found);
            drawNumbers(ed, trg);
            if (++next > count) result = "Renumbering Executed";
        }
        // The symbol's own entries are replaced only once every entry has its new number; a cancel
        // leaves them as they were. Deleting number 1 repeatedly relies on the remaining entries
        // closing up.
        if (ok && result == "Renumbering Executed") {
            while (entryCount(ed) > 0) ed.k.DbSymbols.DeleteEntry(ed.Symbol, 1);
            for (int16_t j = 1; ok; ++j) {
                bool more = true;
                const EntryData e = readEntry(ed, trg, j, more);
                if (!more) break;
                ok = copyEntry(ed, ed.Symbol, -1, e);
            }
            if (ok)
                ConnectivityPass(ed.sh, ed.Symbol);
            else
                result = "Library Full";
        }
    }
    // Both temporaries go on every path, cancelled or not.
    if (src != 0) ed.k.DbSymbols.Delete(src);
    if (trg != 0) ed.k.DbSymbols.Delete(trg);
    ed.k.Menu.Select(m::kEntries, 0);
    RedrawView(ed.k);
    ed.EntryNumbersShown = ed.EntryLabelsShown = false;
    ed.message(result);
}

void EntryNumbersToggle(SymbolEditing& ed) {
    ed.EntryNumbersShown = !ed.EntryNumbersShown;
    // Showing and removing run the same drawing; only the draw state differs.
    ed.k.Gfx.SetDrawState(0, ed.EntryNumbersShown ? 1 : 0);
    drawNumbers(ed, ed.Symbol);
}

void EntryLabelsToggle(SymbolEditing& ed) {
    ed.EntryLabelsShown = !ed.EntryLabelsShown;
    ed.k.Gfx.SetDrawState(0, ed.EntryLabelsShown ? 1 : 0);
    RegisteredWords& w = ed.sh.words();
    for (int16_t j = 1;; ++j) {
        // The words are read directly because readEntry does not pass on the label position in
        // R(10) and R(11).
        ed.k.DbSymbols.GetEntry(ed.Symbol, j);
        if (w.R(0) != 0) return;
        ed.k.Gfx.TextAttr(w.R(9), 1);
        ed.k.Gfx.DrawText(w.R(10), w.R(11), "PA");
    }
}

void EntryPadEditor(SymbolEditing& ed, bool shapes) {
    if (EntryPick(ed) != 0) return;
    ItemErase(ed);
    EntryPadTarget target(ed);
    PadSizePanel panel(ed.sh, kEntryPadPanel, target);
    panel.Run(EntryPadTarget::setOf(ed.Item.entry), shapes);
    // The panel may have moved on to another entry, so the command finishes with the one now in
    // hand.
    CommandFinish(ed);
}

}  // namespace aw
