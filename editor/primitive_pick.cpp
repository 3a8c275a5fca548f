/*
 * Finds the primitive or entry under the cursor, copies it into the item in hand and writes items
 * back to the kernel's symbol database. A search takes the kernel's candidates one at a time and
 * stops when the geometric test, and in select mode the user too, accepts one. The kernel answers
 * in shared registered words whose meaning changes from call to call, so values are copied out
 * before the next request. New items pass the range check, are stored, receive their number and
 * are then drawn. The write-backs at the end rely on that number in the item in hand.
 */
#include "editor/primitive_pick.h"

#include <algorithm>
#include <cmath>

#include "editor/cursor_readout.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"
#include "platform/basic_number.h"

namespace aw {

namespace {
using namespace primitive_type;

// Two degrees of tolerance at either end of an arc.
constexpr double kArcEndTolerance = 2;
constexpr int16_t kAllLayerClasses = 15;
constexpr int16_t kAllShapeBits = 63;

double distance(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// The radius is taken without its sign, so a negative one gives the same ring. With radius 50 and
// tolerance 3, distances from 47 to 53 hit.
bool ringHit(const Primitive& p, RealPoint c, int t) {
    const double d = distance(c.x - p.g[0], c.y - p.g[1]);
    return std::fabs(d - std::abs(int(p.g[2]))) <= t;
}

int16_t searchFrom(SymbolEditing& ed, int16_t continuation) {
    const int16_t t = ed.view.PickTolerance;
    const RealPoint cursor{double(ed.Pick.x), double(ed.Pick.y)};
    for (;;) {
        ed.k.DbSymbols.FindElementAt(ed.Symbol, continuation, kAllLayerClasses, ed.Pick.x, ed.Pick.y, t, t);
        const int16_t status = ed.sh.result().status;
        if (status != 0) return status;
        // Rejected candidates overwrite the item in hand as well, because the hit test and the
        // confirmation both work from it. After a failed search it can hold the last candidate
        // tried.
        TakeElementRecord(ed);
        continuation = ed.Item.continuation;
        bool hit = PrimitiveHitTest(ed.Item.primitive, cursor, t);
        if (hit && ed.SelectMode) hit = CandidateConfirm(ed);
        // After the last number a word holds, the continuation wraps round to the first candidate
        // again: a miss there ends the search.
        if (!hit && continuation <= ed.Item.number) return 1;
        if (!hit) continue;
        // Select mode lasts for one successful pick. A search that fails leaves it switched on.
        ed.Item.ends = PrimitiveEnds(ed.Item.primitive, cursor);
        ed.SelectMode = false;
        return 0;
    }
}
}  // namespace

// Reads the element record of the last candidate into the item in hand.
void TakeElementRecord(SymbolEditing& ed) {
    RegisteredWords& w = ed.sh.words();
    ItemInHand& item = ed.Item;
    Primitive& p = item.primitive;
    for (int i = 0; i < 5; ++i) p.g[static_cast<std::size_t>(i)] = w.R(i + 1);
    p.flags = w.R(6);
    p.layer = w.R(7);
    p.width = w.R(8);
    p.rotation = w.R(9);
    p.type = w.R(10);
    p.connection = w.R(11);
    item.kind = p.type;
    item.number = w.R(14);
    item.continuation = w.R(15);
    item.asPicked = p.g;
    // The item is reused from candidate to candidate, so a line read after a TEXT would otherwise
    // keep the old string.
    p.text.clear();
    if (p.type == kText) {
        p.text = ed.k.Xfer.Get();
        // For a TEXT g[2] is the length: 5 cuts an eight-character string to five. A negative
        // length must not reach the cast, where it would become a huge unsigned number.
        if (p.g[2] >= 0 && p.text.size() > static_cast<std::size_t>(p.g[2])) p.text.resize(p.g[2]);
    }
}

bool PrimitiveHitTest(const Primitive& p, RealPoint c, int t) {
    const auto& g = p.g;
    switch (p.type) {
        case kRect: {
            // Sizes may be negative, hence the centre and absolute half sizes. For {0, 0, 100, 40}
            // and tolerance 3 the centre is (50, 20) and the inner half sizes are 47 and 17: a
            // cursor at (2, 20) has dx = -48 and hits, one at the centre misses. Points outside
            // also hit, so nearness is left to the kernel's search. A half size no larger than the
            // tolerance becomes 0, which leaves no inner area to miss in.
            const double cx = std::round(g[0] + g[2] / 2.0);
            const double cy = std::round(g[1] + g[3] / 2.0);
            const double hx = std::max(0.0, std::round(std::fabs(g[2] / 2.0) - t));
            const double hy = std::max(0.0, std::round(std::fabs(g[3] / 2.0) - t));
            const double dx = c.x - cx;
            const double dy = c.y - cy;
            // Strictly inside the rectangle shrunk by the tolerance: not at its outline.
            return !(-hx < dx && dx < hx && -hy < dy && dy < hy);
        }
        case kLine: {
            // Distance from the line equation a*x + b*y + cc = 0. For (0, 0) to (100, 0), a = 0, b
            // = 100 and cc = 0, so a cursor at (50, 3) is 300 / 100 = 3 away. A line of zero
            // length is refused before it can cause a division by zero.
            const double a = double(g[1]) - g[3];
            const double b = double(g[2]) - g[0];
            const double cc = double(g[3]) * g[0] - double(g[2]) * g[1];
            if (a == 0 && b == 0) return false;
            return std::fabs(c.x * a + c.y * b + cc) / std::sqrt(a * a + b * b) <= t;
        }
        case kCircle:
            return ringHit(p, c, t);
        case kArc: {
            if (!ringHit(p, c, t)) return false;
            // The sweep is held in quarter degrees: g[4] = 360 gives w = 90 and accepts angles up
            // to 92. A negative sweep runs the other way, so -360 gives w = -90 and accepts angles
            // from 268. A sweep that rounds to 0 accepts the whole ring.
            const double w = std::round(g[4] / 4.0);
            const double alpha = AngleFromArcStart(p, c);
            if (w > 0 && alpha > w + kArcEndTolerance) return false;
            if (w < 0 && alpha < w + 360 - kArcEndTolerance) return false;
            return true;
        }
        default:
            return true;
    }
}

int16_t PrimitivePick(SymbolEditing& ed) {
    return searchFrom(ed, 0);
}

// Needs the item in hand of the previous pick, since the search resumes from its continuation.
int16_t PrimitivePickNext(SymbolEditing& ed) {
    return searchFrom(ed, ed.Item.continuation);
}

bool CandidateConfirm(SymbolEditing& ed) {
    const int16_t key = ed.functionKey();
    ItemErase(ed);
    ed.message(kCandidatePrompt);
    ed.k.Gfx.Refresh();
    ed.k.Gfx.SetDrawState(1, 1);
    // An F10 left over from before would otherwise skip the candidate at once.
    ed.functionKey() = 0;
    bool selected = true;
    for (;;) {
        DrawItem(ed, ed.Item.kind, ed.Item.number);
        ed.k.Cursor.Track(1);
        if (ed.functionKey() == editor_key::kF10) {
            selected = false;
            // Restoring the earlier key hides this F10 from the caller, which would otherwise see
            // it as its own.
            ed.functionKey() = key;
            break;
        }
        if (ed.sh.result().event == 1) break;
    }
    ed.k.Gfx.SetDrawState(0, 1);
    DrawItem(ed, ed.Item.kind, ed.Item.number);
    ed.sh.MessageLineClear();
    return selected;
}

int16_t EntryPick(SymbolEditing& ed) {
    const int16_t t = ed.view.PickTolerance;
    RegisteredWords& w = ed.sh.words();
    ed.k.DbSymbols.FindEntryAt(ed.Symbol, 1, ed.Pick.x, ed.Pick.y, t, t);
    if (w.R(0) != 0) return w.R(0);
    // The number has to be saved here: after GetEntry the same word holds a pad value.
    const int16_t n = w.R(3);
    ed.k.DbSymbols.GetEntry(ed.Symbol, n);
    ItemInHand& item = ed.Item;
    EntryData& e = item.entry;
    e.x = w.R(1);
    e.y = w.R(2);
    // P.CL, P.CM, P.SL, P.SM come in R3..R6, HOLE and H.cat in R7, R8, P.ML in R9.
    e.pads = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7), w.R(8)};
    e.labelX = w.R(10);
    e.labelY = w.R(11);
    // This call must come after the pads and label are read, because R6 then holds the shape
    // instead of a pad.
    ed.k.DbSymbols.EntryShape(1);
    e.shape = w.R(6);
    item.kind = kEntry;
    item.number = n;
    item.primitive = Primitive{.type = kEntry, .g = {e.x, e.y, 0, 0, 0}};
    item.asPicked = item.primitive.g;
    item.ends.picked = {double(e.x), double(e.y)};
    ed.message("ENTRY #" + basicIntegerText(n));
    return 0;
}

bool ElementRecordAdd(Shell& sh, int16_t symbol, const Primitive& p) {
    KernelClient& k = sh.kernel();
    const auto& g = p.g;
    switch (p.type) {
        case kLine:
        case kRect:
            k.DbSymbols.AddElement(symbol, p.type, g[0], g[1], g[2], g[3], p.layer, p.width);
            break;
        case kCircle:
            k.DbSymbols.AddElement(symbol, p.type, g[0], g[1], g[2], p.layer, p.width);
            break;
        case kArc:
            k.DbSymbols.AddElement(symbol, p.type, g[0], g[1], g[2], g[3], g[4], p.layer, p.width);
            break;
        case kText:
            k.DbSymbols.AddElement(symbol, p.type, g[0], g[1], p.layer, p.width, p.rotation, p.text);
            break;
        default:
            return false;
    }
    return sh.result().status == 0;
}

int16_t AddElement(SymbolEditing& ed, ItemInHand& item) {
    const bool entry = item.isEntry();
    Primitive checked = item.primitive;
    // An entry's position is taken from its entry data, not from the primitive, which may not
    // agree with it.
    if (entry) checked = Primitive{.type = kEntry, .g = {item.entry.x, item.entry.y, 0, 0, 0}};
    if (PrimitiveRangeCheck(ed, checked) != 0) return 1;
    KernelClient& k = ed.k;
    RegisteredWords& w = ed.sh.words();
    const int16_t s = ed.Symbol;
    auto full = [&] {
        ed.sh.context().speaker.beep();
        ed.message(kLibraryFull);
        return int16_t{1};
    };
    if (entry) {
        const EntryData& e = item.entry;
        k.DbSymbols.AddEntry(s, -1, e.x, e.y, e.pads[0], e.pads[1], e.pads[2], e.pads[3], e.pads[4],
                             e.pads[5], e.pads[6]);
        if (w.R(0) != 0) return full();
        // AddEntry's answer serves only as a status here. The number comes from Info and is needed
        // before the shape can be set.
        k.DbSymbols.Info(s);
        item.number = w.R(1);
        k.DbSymbols.SetEntryShape(s, item.number, e.shape, kAllShapeBits);
        ItemDrawNew(ed, item);
        return 0;
    }
    const Primitive& p = item.primitive;
    k.Layer.SetVisible(p.layer, 1);
    if (!ElementRecordAdd(ed.sh, s, p)) return full();
    item.kind = p.type;
    // Read before NextElement, which answers in the same words.
    item.number = w.R(14);
    // The flag word the kernel gave it: a drag of the new item restores it when it ends.
    k.DbSymbols.NextElement(s, item.number);
    item.primitive.flags = w.R(6);
    ItemDrawNew(ed, item);
    return 0;
}

void EntryMoveStore(SymbolEditing& ed) {
    ed.k.DbSymbols.MoveEntry(ed.Symbol, ed.Item.number, ed.Item.entry.x, ed.Item.entry.y);
}

void EntryDataStore(SymbolEditing& ed) {
    const auto& p = ed.Item.entry.pads;
    ed.k.DbSymbols.UpdateEntry(ed.Symbol, ed.Item.number, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

// The write-backs check no range, so the geometry must have been checked before they are called.
void ElementGeometryStore(SymbolEditing& ed) {
    const auto& g = ed.Item.primitive.g;
    ed.k.DbSymbols.SetElementGeometry(ed.Symbol, ed.Item.number, g[0], g[1], g[2], g[3], g[4]);
}

void ElementAttrStore(SymbolEditing& ed) {
    const Primitive& p = ed.Item.primitive;
    ed.k.DbSymbols.SetElementAttr(ed.Symbol, ed.Item.number, p.layer, p.width, p.rotation);
}

void PrimitiveNormalisation(SymbolEditing& ed, DragKind kind) {
    ItemInHand& item = ed.Item;
    auto& g = item.primitive.g;
    const int px = static_cast<int>(std::lround(item.ends.picked.x));
    const int py = static_cast<int>(std::lround(item.ends.picked.y));
    if (item.kind == kLine) {
        // First the picked end is made the second point, which is what a stretch moves. A move
        // swaps once more so that the picked end comes first, and vx, vy then lead from it to the
        // other end. For (0, 0) to (100, 0) picked at (0, 0), a stretch stores (100, 0, 0, 0),
        // while a move stores (0, 0, 100, 0) with vx = 100.
        if (g[0] == px && g[1] == py) {
            std::swap(g[0], g[2]);
            std::swap(g[1], g[3]);
        }
        if (kind == DragKind::Move) {
            std::swap(g[0], g[2]);
            std::swap(g[1], g[3]);
            item.vx = static_cast<int16_t>(g[2] - g[0]);
            item.vy = static_cast<int16_t>(g[3] - g[1]);
        }
    } else if (item.kind == kRect) {
        // The x values of opposite corners add up to 2 * g[0] + g[2], so subtracting the picked
        // one gives the other, whichever corner was picked. For {10, 20, 100, 40} picked at (10,
        // 20) the opposite corner is (110, 60): a stretch stores {110, 60, -100, -40}, a move {10,
        // 20, 100, 40}.
        const int ox = 2 * g[0] + g[2] - px;
        const int oy = 2 * g[1] + g[3] - py;
        const int w = px - ox;
        const int h = py - oy;
        if (kind == DragKind::Stretch)
            g = {static_cast<int16_t>(ox), static_cast<int16_t>(oy), static_cast<int16_t>(w),
                 static_cast<int16_t>(h), 0};
        else
            g = {static_cast<int16_t>(px), static_cast<int16_t>(py), static_cast<int16_t>(-w),
                 static_cast<int16_t>(-h), 0};
    } else {
        return;
    }
    ElementGeometryStore(ed);
}

RealPoint LineSwingPoint(SymbolEditing& ed) {
    const auto& g = ed.Item.primitive.g;
    // The item is only read here; the caller gets the new point and has to store it.
    const double length = distance(double(g[2]) - g[0], double(g[3]) - g[1]);
    const double a = Radians(VectorAngle(double(ed.Pick.x) - g[0], double(ed.Pick.y) - g[1]));
    const RealPoint point{std::round(g[0] + std::cos(a) * length), std::round(g[1] + std::sin(a) * length)};
    ed.ReferenceX = g[0];
    ed.ReferenceY = g[1];
    ed.AngleReadoutOn = true;
    CursorReadout(ed);
    return point;
}

}  // namespace aw
