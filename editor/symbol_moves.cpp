#include "editor/symbol_moves.h"

#include <cmath>

#include "editor/arc_geometry.h"
#include "editor/cursor_readout.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"
#include "platform/basic_number.h"

namespace aw {

namespace {
using namespace primitive_type;
namespace m = editor_menu;

// What a drag does at each cursor position, fixed when it begins.
struct Drag {
    DragKind kind = DragKind::Move;
    StretchKind stretch = StretchKind::Plain;
    // The geometry as picked, for F10.
    std::array<int16_t, 5> asPicked{};
    // The primitive once turned for the drag: every stretch is worked out from it, so that rounding
    // never adds up over the positions.
    Primitive base;
    // An ARC moved: its picked and other end relative to the centre.
    RealPoint pickedOffset, otherOffset;
};

// The outcome of one position.
enum class Step { Stored, Refused, Unchanged };

RealPoint dragPosition(const SymbolEditing& ed) {
    if (ed.Cp[0].set) return {double(ed.Cp[0].x), double(ed.Cp[0].y)};
    return {double(ed.Pick.x), double(ed.Pick.y)};
}

int16_t rounded(double v) {
    return static_cast<int16_t>(std::lround(v));
}

Step DragMove(SymbolEditing& ed, const Drag& d, RealPoint at) {
    ItemInHand& item = ed.Item;
    Primitive& p = item.primitive;
    RealPoint first = at;
    RealPoint second = at;
    switch (item.kind) {
        case kArc:
            first = {at.x - d.pickedOffset.x, at.y - d.pickedOffset.y};
            second = {first.x + d.otherOffset.x, first.y + d.otherOffset.y};
            break;
        case kLine:
            second = {at.x + item.vx, at.y + item.vy};
            break;
        case kRect:
            second = {at.x + p.g[2], at.y + p.g[3]};
            break;
        default:
            break;
    }
    const Primitive checked = item.isEntry() ? Primitive{.type = kEntry} : p;
    if (!DragRangeCheck(checked, first, second)) return Step::Refused;
    if (item.isEntry()) {
        item.entry.x = rounded(first.x);
        item.entry.y = rounded(first.y);
        EntryMoveStore(ed);
        return Step::Stored;
    }
    p.g[0] = rounded(first.x);
    p.g[1] = rounded(first.y);
    if (item.kind == kLine) {
        p.g[2] = static_cast<int16_t>(p.g[0] + item.vx);
        p.g[3] = static_cast<int16_t>(p.g[1] + item.vy);
    }
    ElementGeometryStore(ed);
    return Step::Stored;
}

// The stretched geometry of the primitive as it stood when the drag began, or nothing where the
// position gives none (a TEXT, a RECT without width or height, a CIRCLE without radius, an arc that
// cannot be drawn).
std::optional<StretchResult> StretchCompute(SymbolEditing& ed, const Drag& d, RealPoint at) {
    using Kind = StretchResult::Kind;
    const Primitive& p = d.base;
    const auto& g = p.g;
    const PrimitiveEndPoints& ends = ed.Item.ends;
    StretchResult s;
    switch (p.type) {
        case kArc:
            if (d.stretch == StretchKind::Radius) {
                const auto r = ArcRadiusChange(p, at);
                if (!r) return std::nullopt;
                s.kind = Kind::Radius;
                s.r = *r;
                return s;
            }
            {
                const auto arc = d.stretch == StretchKind::End ? ArcEndMove(p, ends.which, at)
                                                               : ThreePointArc(at, ends.picked, ends.other);
                if (!arc) return std::nullopt;
                s.kind = d.stretch == StretchKind::End ? Kind::EndMove : Kind::ThreePoint;
                s.arc = *arc;
            }
            return s;
        case kCircle:
            s.r = std::round(std::hypot(at.x - g[0], at.y - g[1]));
            // A ring drawn in to its centre would go at the exit: the last radius stays.
            if (s.r == 0) return std::nullopt;
            return s;
        case kRect:
            s.dx = at.x - g[0];
            s.dy = at.y - g[1];
            if (s.dx == 0 || s.dy == 0) return std::nullopt;
            return s;
        case kLine:
            s.point = d.stretch == StretchKind::Swing ? LineSwingPoint(ed) : at;
            return s;
        default:
            return std::nullopt;
    }
}

Step StretchStep(SymbolEditing& ed, const Drag& d, RealPoint at) {
    Primitive& held = ed.Item.primitive;
    const Primitive last = held;
    // The swing measures the LINE in hand: its length as the drag began.
    held = d.base;
    const std::optional<StretchResult> s = StretchCompute(ed, d, at);
    Primitive next = d.base;
    if (!s || !StretchRangeCheck(next, *s)) {
        held = last;
        return s ? Step::Refused : Step::Unchanged;
    }
    held = next;
    ElementGeometryStore(ed);
    return Step::Stored;
}

void putBack(SymbolEditing& ed, const Drag& d) {
    if (ed.Item.isEntry()) {
        ed.Item.entry.x = d.asPicked[0];
        ed.Item.entry.y = d.asPicked[1];
        EntryMoveStore(ed);
        return;
    }
    ed.Item.primitive.g = d.asPicked;
    ElementGeometryStore(ed);
}

// The entry other than the one in hand that lies at the position, or 0.
int16_t entryAt(SymbolEditing& ed, RealPoint at) {
    RegisteredWords& w = ed.sh.words();
    for (int16_t i = 1;; ++i) {
        ed.k.DbSymbols.FindEntryAt(ed.Symbol, i, rounded(at.x), rounded(at.y), 1, 1);
        if (w.R(0) != 0) return 0;
        if (w.R(3) != ed.Item.number) return w.R(3);
        i = w.R(3);
    }
}

// The item in hand, erased and marked, follows the position until a pick; the menu the command was
// picked from is shown again afterwards, so that its selected entry goes on working on the next pick.
void dragLoop(SymbolEditing& ed, const Drag& d) {
    const int16_t commandMenu = ed.Pick.menu;
    ed.k.Gfx.SetDrawState(1, 1);
    ed.k.Gfx.Refresh();
    ed.k.Menu.Show(m::kDrag, 0);
    for (;;) {
        CursorWait(ed);
        CursorReadout(ed);
        const RealPoint at = dragPosition(ed);
        if (ed.functionKey() == editor_key::kF10 && ed.WaitMenu == m::kDrag) {
            ed.functionKey() = 0;
            putBack(ed, d);
            break;
        }
        ViewPickDuringWait(ed, m::kDrag);
        const Step step = d.kind == DragKind::Move ? DragMove(ed, d, at) : StretchStep(ed, d, at);
        DragPreview(ed, step == Step::Refused);
        if (ed.Event != 1) continue;
        if (!ed.Item.isEntry()) break;
        const int16_t other = entryAt(ed, at);
        if (other == 0) break;
        ed.sh.context().speaker.beep();
        ed.sh.MessageText = "Entry/Pad #" + basicIntegerText(other) + " same position";
        ed.sh.PromptText();
    }
    ed.k.Menu.Show(commandMenu, 1);
    ItemUnmarkMoving(ed);
    CommandFinish(ed);
}

Drag dragOf(const SymbolEditing& ed, DragKind kind, StretchKind stretch) {
    const ItemInHand& item = ed.Item;
    Drag d{.kind = kind, .stretch = stretch, .asPicked = item.asPicked, .base = item.primitive};
    if (item.isEntry()) d.asPicked = {item.entry.x, item.entry.y, 0, 0, 0};
    if (item.kind == kArc) {
        const double cx = item.primitive.g[0], cy = item.primitive.g[1];
        d.pickedOffset = {item.ends.picked.x - cx, item.ends.picked.y - cy};
        d.otherOffset = {item.ends.other.x - cx, item.ends.other.y - cy};
    }
    return d;
}

bool fits(StretchKind kind, int16_t type) {
    switch (kind) {
        case StretchKind::Radius:
        case StretchKind::End:
            return type == kArc;
        case StretchKind::Swing:
            return type == kLine;
        default:
            return true;
    }
}
}  // namespace

void EntryDrag(SymbolEditing& ed) {
    dragLoop(ed, dragOf(ed, DragKind::Move, StretchKind::Plain));
}

bool PrimitiveMove(SymbolEditing& ed) {
    if (LayerClassCheck(ed, PrimitivePick(ed), ed.Item.primitive) != 0) return false;
    ItemErase(ed);
    ItemMarkMoving(ed);
    PrimitiveNormalisation(ed, DragKind::Move);
    dragLoop(ed, dragOf(ed, DragKind::Move, StretchKind::Plain));
    return true;
}

bool PrimitiveStretch(SymbolEditing& ed, StretchKind kind) {
    for (int16_t status = PrimitivePick(ed);; status = PrimitivePickNext(ed)) {
        if (LayerClassCheck(ed, status, ed.Item.primitive) != 0) return false;
        if (fits(kind, ed.Item.primitive.type)) break;
    }
    ItemErase(ed);
    ItemMarkMoving(ed);
    PrimitiveNormalisation(ed, DragKind::Stretch);
    // The read-out measures from the point that stays.
    ed.ReferenceX = ed.Item.primitive.g[0];
    ed.ReferenceY = ed.Item.primitive.g[1];
    ed.LastShownOffset.reset();
    dragLoop(ed, dragOf(ed, DragKind::Stretch, kind));
    return true;
}

}  // namespace aw
