// The layout as the kernel draws it through the graphics room: pads true to size or as point marks,
// elements under their placement, traces, vias, nets, and the view content of Gfx.ClearView.
#include <limits>

#include "resident/database_ops.h"
#include "resident/graphics/graphics_room.h"

namespace aw::resident::dbops {

namespace {

GraphicsRoom& graphics(ResidentKernel& k) {
    return k.room<GraphicsRoom>();
}
bool padsTrueToSize(ResidentKernel& k) {
    return k.params().byte(24) == 1;
}

// A pad stack: the solder, middle and component layer pads (layers 14, 2 and 1), square where the
// shape word says so.
void drawPad(GraphicsRoom& g, bool trueSize, LayoutPoint at, const PadEntry& pad) {
    if (!trueSize) return g.pointMark(at.x, at.y, Ink::drawing());
    struct Group {
        int16_t size;
        int16_t squareBit;
        int layer;
    };
    for (const Group& grp : {Group{pad.sl, shape_bits::kSL, 14}, Group{pad.ml, shape_bits::kML, 2},
                             Group{pad.cl, shape_bits::kCL, 1}}) {
        if (grp.size <= 0) continue;
        const PadShape shape = (pad.shape & grp.squareBit) ? PadShape::Square : PadShape::Round;
        g.pad(at.x, at.y, grp.size, shape, Ink::onLayer(grp.layer));
    }
}

void drawElement(GraphicsRoom& g, const Element& e, bool mirrored) {
    const Ink ink = Ink::onLayer(e.layer);
    const auto& v = e.g;
    switch (e.type) {
        case kLine:
            return g.line(v[0], v[1], v[2], v[3], e.width, ink);
        case kRect:
            return g.rectangle(v[0], v[1], v[2], v[3], ink);
        case kArc:
            return g.arc(v[0], v[1], v[2], v[3], v[4], e.width, ink);
        case kCircle:
            return g.circle(v[0], v[1], v[2], e.width, ink);
        case kText:
            return g.layoutTextOfClass(v[0], v[1], e.text, e.width, e.rotation & 3, mirrored, ink);
        default:
            return;
    }
}

// The special layout objects drawn with the layout: net symbols, the artwork symbol, the
// conductor-only object; not the shape buffer, the scratch symbol or page objects.
bool isLayoutObject(int16_t h) {
    return h <= -10000 && h > -30000 && h != -10010;
}

}  // namespace

void drawEntries(ResidentKernel& k, int16_t symbol, int first, int last, const Placement& place) {
    const Symbol* s = kernelDatabase(k).symbols().find(symbol);
    if (!s) return;
    GraphicsRoom& g = graphics(k);
    const bool trueSize = padsTrueToSize(k);
    for (int n = std::max(first, 1); n <= std::min(last, s->entries.size()); ++n) {
        const PadEntry& e = s->entries.at(n);
        drawPad(g, trueSize, place.apply(e.x, e.y), place.mirrored() ? otherSide(e) : e);
    }
}

void drawElements(ResidentKernel& k, int16_t symbol, int16_t mask, const Placement& place, int only) {
    const Symbol* s = kernelDatabase(k).symbols().find(symbol);
    if (!s || only < 0) return;
    GraphicsRoom& g = graphics(k);
    for (int n = only > 0 ? only : 1;
         n <= (only > 0 ? std::min(only, s->elements.size()) : s->elements.size()); ++n) {
        const Element& e = s->elements.at(n);
        if (e.flags & mask) drawElement(g, placeElement(e, place), place.mirrored());
    }
}

void drawComponent(ResidentKernel& k, int16_t c, bool nameOnly) {
    const Component* comp = kernelDatabase(k).components().find(c);
    if (!comp) return;
    const Placement& place = comp->place;
    if (!nameOnly) {
        drawEntries(k, comp->symbol, 1, std::numeric_limits<int>::max(), place);
        drawElements(k, comp->symbol, static_cast<int16_t>(-1), place);
    }
    const LayoutPoint at = place.apply(comp->textX, comp->textY);
    graphics(k).layoutTextOfClass(at.x, at.y, comp->name, comp->textSize, (comp->textRotation + place.r) & 3,
                                  place.mirrored(), Ink::onLayer(sideLayer(0, place.mirrored())));
}

void drawTrace(ResidentKernel& k, int16_t t, int16_t traceBits, int16_t pointBits) {
    const Trace* tr = kernelDatabase(k).traces().find(t);
    if (!tr || (traceBits != 0 && (tr->flags & traceBits) == 0)) return;
    GraphicsRoom& g = graphics(k);
    for (int n = 1; n < tr->points.size(); ++n) {
        const TracePoint& a = tr->points.at(n);
        const TracePoint& b = tr->points.at(n + 1);
        if (pointBits != 0 && ((a.flags & pointBits) == 0 || (b.flags & pointBits) == 0)) continue;
        g.line(a.x, a.y, b.x, b.y, a.width, Ink::onLayer(a.layer));
    }
}

void drawVia(ResidentKernel& k, int16_t v, bool trueSize) {
    const Via* via = kernelDatabase(k).vias().find(v);
    if (!via) return;
    GraphicsRoom& g = graphics(k);
    const ViaDefaults& p = via->pads;
    drawPad(g, trueSize, {via->x, via->y}, PadEntry{via->x, via->y, p.cl, p.cm, p.sl, p.sm, p.ml, p.hole});
    if (trueSize && p.hole > 0) g.circle(via->x, via->y, p.hole / 2, 0, Ink::drawing());
}

// Pin marks and the ratsnest from pin to pin.
void drawNet(ResidentKernel& k, int16_t n) {
    const Net* net = kernelDatabase(k).nets().find(n);
    if (!net) return;
    GraphicsRoom& g = graphics(k);
    for (std::size_t i = 0; i < net->pins.size(); ++i) {
        const NetPin& p = net->pins[i];
        g.referenceMark(p.x, p.y, Ink::drawing());
        if (i > 0) g.line(net->pins[i - 1].x, net->pins[i - 1].y, p.x, p.y, 0, Ink::drawing());
    }
}

void drawViewContent(ResidentKernel& k) {
    Database& db = kernelDatabase(k);
    constexpr int kAll = std::numeric_limits<int>::max();
    if (k.params().byte(19) == 1) {
        const int16_t h = k.params().word(198);
        drawEntries(k, h, 1, kAll, Placement{});
        drawElements(k, h, static_cast<int16_t>(-1), Placement{});
        return;
    }
    db.traces().forEach([&](int16_t t, const Trace&) { drawTrace(k, t); });
    const bool trueSize = padsTrueToSize(k);
    db.vias().forEach([&](int16_t v, const Via& via) {
        if (via.shown) drawVia(k, v, trueSize);
    });
    db.components().forEach([&](int16_t c, const Component& comp) {
        if (comp.shown) drawComponent(k, c, false);
    });
    db.symbols().forEach([&](int16_t h, const Symbol&) {
        if (!isLayoutObject(h)) return;
        drawEntries(k, h, 1, kAll, Placement{});
        drawElements(k, h, static_cast<int16_t>(-1), Placement{});
    });
    if (k.params().byte(210) == 1) db.nets().forEach([&](int16_t n, const Net&) { drawNet(k, n); });
}

}  // namespace aw::resident::dbops
