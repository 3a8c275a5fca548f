// The layout as the kernel draws it through the graphics room: pads true to size or as point marks,
// elements under their placement, traces, vias, nets, and the view content of Gfx.ClearView. What
// lies surely off the view (a component by the box of its symbol, a trace by the box of its points,
// a via) is left out before any of its figures is made; the graphics room leaves out the rest.
#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

#include "kernel/parameter_map.h"
#include "resident/database_ops.h"
#include "resident/graphics/graphics_room.h"

namespace aw::resident::dbops {

namespace {

bool padsTrueToSize(ResidentKernel& k) {
    return k.params().byte(param_byte::kDisplayOption24) == 1;
}

// The special layout objects drawn with the layout: net symbols, the artwork symbol, the
// conductor-only object; not the shape buffer, the scratch symbol or page objects.
bool isLayoutObject(int16_t h) {
    return h <= -10000 && h > -30000 && h != -10010;
}

LayoutBox grown(const LayoutBox& b, int32_t by) {
    return {b.xmin - by, b.ymin - by, b.xmax + by, b.ymax + by};
}

// What a symbol covers in its own frame: its pads at their full size and its elements with their
// widths, apart from its texts, whose size the graphics room knows best (it leaves them out itself).
struct SymbolReach {
    LayoutBox box;
    bool texts = false;
};

SymbolReach reachOf(const Symbol& s, const TextMetrics& metrics) {
    SymbolReach r;
    for (int n = 1; n <= s.entries.size(); ++n) {
        const PadEntry& e = s.entries.at(n);
        const int32_t half = std::max({e.cl, e.ml, e.sl, int16_t{0}}) / 2 + 1;
        r.box.add(LayoutPoint{e.x - half, e.y - half});
        r.box.add(LayoutPoint{e.x + half, e.y + half});
    }
    for (int n = 1; n <= s.elements.size(); ++n) {
        const Element& e = s.elements.at(n);
        if (e.type == kText) {
            r.texts = true;
            continue;
        }
        const LayoutBox b = elementExtent(e, metrics);
        if (b.isEmpty()) continue;
        const int32_t half = std::abs(int32_t{e.width}) / 2 + 1;
        r.box.add(LayoutPoint{b.xmin - half, b.ymin - half});
        r.box.add(LayoutPoint{b.xmax + half, b.ymax + half});
    }
    return r;
}

// One drawing of layout objects: the rooms at hand, the pad style and the view.
class LayoutPainter {
public:
    explicit LayoutPainter(ResidentKernel& k)
        : db_(kernelDatabase(k)),
          g_(k.room<GraphicsRoom>()),
          trueSize_(padsTrueToSize(k)),
          view_(g_.view()) {}

    void entries(const Symbol& s, int first, int last, const Placement& place) {
        for (int n = std::max(first, 1); n <= std::min(last, s.entries.size()); ++n) {
            const PadEntry& e = s.entries.at(n);
            pad(trueSize_, place.apply(e.x, e.y), place.mirrored() ? otherSide(e) : e);
        }
    }

    void elements(const Symbol& s, int16_t mask, const Placement& place, int only, bool textsOnly = false) {
        if (only < 0) return;
        for (int n = only > 0 ? only : 1;
             n <= (only > 0 ? std::min(only, s.elements.size()) : s.elements.size()); ++n) {
            const Element& e = s.elements.at(n);
            if ((e.flags & mask) == 0 || (textsOnly && e.type != kText)) continue;
            element(placeElement(e, place), place.mirrored());
        }
    }

    // All of a symbol under a placement; off the view only its texts are handed on.
    void symbol(int16_t h, const Symbol& s, const Placement& place) {
        const SymbolReach& r = reach(h, s);
        if (shows(place.apply(r.box))) {
            entries(s, 1, std::numeric_limits<int>::max(), place);
            elements(s, static_cast<int16_t>(-1), place, 0);
        } else if (r.texts) {
            elements(s, static_cast<int16_t>(-1), place, 0, true);
        }
    }

    void component(const Component& comp, bool nameOnly) {
        const Placement& place = comp.place;
        if (!nameOnly) {
            if (const Symbol* s = db_.symbols().find(comp.symbol)) symbol(comp.symbol, *s, place);
        }
        const LayoutPoint at = place.apply(comp.textX, comp.textY);
        g_.layoutTextOfClass(at.x, at.y, comp.name, comp.textSize, (comp.textRotation + place.r) & 3,
                             place.mirrored(), Ink::onLayer(sideLayer(0, place.mirrored())));
    }

    void trace(const Trace& tr, int16_t traceBits, int16_t pointBits) {
        if (traceBits != 0 && (tr.flags & traceBits) == 0) return;
        if (!shows(tr.box) && !shows(grown(tr.box, widestHalf(tr)))) return;
        for (int n = 1; n < tr.points.size(); ++n) {
            const TracePoint& a = tr.points.at(n);
            const TracePoint& b = tr.points.at(n + 1);
            if (pointBits != 0 && ((a.flags & pointBits) == 0 || (b.flags & pointBits) == 0)) continue;
            g_.line(a.x, a.y, b.x, b.y, a.width, Ink::onLayer(a.layer));
        }
    }

    void via(const Via& via, bool trueSize) {
        const ViaDefaults& p = via.pads;
        const int32_t half = std::max({p.cl, p.ml, p.sl, p.hole, int16_t{0}}) / 2 + 1;
        if (!shows(LayoutBox::around(via.x, via.y, half, half))) return;
        pad(trueSize, {via.x, via.y}, PadEntry{via.x, via.y, p.cl, p.cm, p.sl, p.sm, p.ml, p.hole});
        if (trueSize && p.hole > 0) g_.circle(via.x, via.y, p.hole / 2, 0, Ink::drawing());
    }

    // Pin marks and the ratsnest from pin to pin.
    void net(const Net& net) {
        for (std::size_t i = 0; i < net.pins.size(); ++i) {
            const NetPin& p = net.pins[i];
            g_.referenceMark(p.x, p.y, Ink::drawing());
            if (i > 0) g_.line(net.pins[i - 1].x, net.pins[i - 1].y, p.x, p.y, 0, Ink::drawing());
        }
    }

    Database& db() { return db_; }

private:
    // A pad stack: the solder, middle and component layer pads (layers 14, 2 and 1), square where
    // the shape word says so.
    void pad(bool trueSize, LayoutPoint at, const PadEntry& pad) {
        if (!trueSize) return g_.pointMark(at.x, at.y, Ink::drawing());
        struct Group {
            int16_t size;
            int16_t squareBit;
            int layer;
        };
        std::array<GraphicsRoom::StackedPad, 3> stack{};
        std::size_t n = 0;
        for (const Group& grp : {Group{pad.sl, shape_bits::kSL, 14}, Group{pad.ml, shape_bits::kML, 2},
                                 Group{pad.cl, shape_bits::kCL, 1}}) {
            if (grp.size <= 0) continue;
            const PadShape shape = (pad.shape & grp.squareBit) ? PadShape::Square : PadShape::Round;
            stack[n++] = {grp.size, shape, Ink::onLayer(grp.layer)};
        }
        g_.padStack(at.x, at.y, {stack.data(), n});
    }

    void element(const Element& e, bool mirrored) {
        const Ink ink = Ink::onLayer(e.layer);
        const auto& v = e.g;
        switch (e.type) {
            case kLine:
                return g_.line(v[0], v[1], v[2], v[3], e.width, ink);
            case kRect:
                return g_.rectangle(v[0], v[1], v[2], v[3], ink);
            case kArc:
                return g_.arc(v[0], v[1], v[2], v[3], v[4], e.width, ink);
            case kCircle:
                return g_.circle(v[0], v[1], v[2], e.width, ink);
            case kText:
                return g_.layoutTextOfClass(v[0], v[1], e.text, e.width, e.rotation & 3, mirrored, ink);
            default:
                return;
        }
    }

    // Whether a board box may show; the marks of fixed screen size and the strokes of at least a
    // pixel reach a few pixels beyond the objects' own extents.
    bool shows(const LayoutBox& b) const {
        const double margin = 4.0 * view_.zoom();
        return view_.mayShow(b.xmin - margin, b.ymin - margin, b.xmax + margin, b.ymax + margin);
    }

    static int32_t widestHalf(const Trace& tr) {
        int32_t widest = 0;
        for (int n = 1; n <= tr.points.size(); ++n)
            widest = std::max(widest, std::abs(int32_t{tr.points.at(n).width}));
        return widest / 2 + 1;
    }

    const SymbolReach& reach(int16_t h, const Symbol& s) {
        auto it = reaches_.find(h);
        if (it == reaches_.end()) it = reaches_.emplace(h, reachOf(s, db_.symbols().textMetrics())).first;
        return it->second;
    }

    Database& db_;
    GraphicsRoom& g_;
    bool trueSize_;
    ViewGeometry view_;
    // Worked out once a drawing: most components share their symbol with many others.
    std::unordered_map<int16_t, SymbolReach> reaches_;
};

// A partition's records in their order, for a walk that asks the memory for the records a few
// steps ahead while it draws this one: records lie apart on the heap, and those of a large board
// do not stay in the caches from one redraw to the next.
template <class Record, class Partition>
std::vector<const Record*> inOrder(const Partition& partition) {
    std::vector<const Record*> records;
    records.reserve(partition.count());
    partition.forEach([&](int16_t, const Record& r) { records.push_back(&r); });
    return records;
}

// Asks for the memory of an object of `bytes` bytes, a cache line at a time.
void prefetch(const void* at, std::size_t bytes) {
    const auto* p = static_cast<const char*>(at);
    for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(p + line);
}

template <class Record, class Ahead, class Draw>
void walk(const std::vector<const Record*>& records, Ahead&& ahead, Draw&& draw) {
    constexpr std::size_t kFar = 8, kNear = 4;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + kFar < records.size()) prefetch(records[i + kFar], sizeof(Record));
        if (i + kNear < records.size()) ahead(*records[i + kNear]);
        draw(*records[i]);
    }
}

}  // namespace

void drawEntries(ResidentKernel& k, int16_t symbol, int first, int last, const Placement& place) {
    LayoutPainter painter(k);
    if (const Symbol* s = painter.db().symbols().find(symbol)) painter.entries(*s, first, last, place);
}

void drawElements(ResidentKernel& k, int16_t symbol, int16_t mask, const Placement& place, int only) {
    LayoutPainter painter(k);
    if (const Symbol* s = painter.db().symbols().find(symbol)) painter.elements(*s, mask, place, only);
}

void drawComponent(ResidentKernel& k, int16_t c, bool nameOnly) {
    LayoutPainter painter(k);
    if (const Component* comp = painter.db().components().find(c)) painter.component(*comp, nameOnly);
}

void drawTrace(ResidentKernel& k, int16_t t, int16_t traceBits, int16_t pointBits) {
    LayoutPainter painter(k);
    if (const Trace* tr = painter.db().traces().find(t)) painter.trace(*tr, traceBits, pointBits);
}

void drawVia(ResidentKernel& k, int16_t v, bool trueSize) {
    LayoutPainter painter(k);
    if (const Via* via = painter.db().vias().find(v)) painter.via(*via, trueSize);
}

void drawNet(ResidentKernel& k, int16_t n) {
    LayoutPainter painter(k);
    if (const Net* net = painter.db().nets().find(n)) painter.net(*net);
}

void drawViewContent(ResidentKernel& k) {
    LayoutPainter painter(k);
    Database& db = painter.db();
    if (k.params().byte(param_byte::kViewContent) == 1) {
        const int16_t h = k.params().word(param_word::kEditSymbol);
        if (const Symbol* s = db.symbols().find(h)) painter.symbol(h, *s, Placement{});
        return;
    }
    // A trace's points lie apart from its record: they are asked for once the record is near.
    walk(
        inOrder<Trace>(db.traces()),
        [](const Trace& tr) {
            if (tr.points.empty()) return;
            const auto* first = reinterpret_cast<const char*>(&tr.points.at(1));
            const auto* last = reinterpret_cast<const char*>(&tr.points.at(tr.points.size()));
            prefetch(first, static_cast<std::size_t>(last - first) + sizeof(TracePoint));
        },
        [&](const Trace& tr) { painter.trace(tr, 0, 0); });
    const bool trueSize = padsTrueToSize(k);
    walk(
        inOrder<Via>(db.vias()), [](const Via&) {},
        [&](const Via& via) {
            if (via.shown) painter.via(via, trueSize);
        });
    walk(
        inOrder<Component>(db.components()), [](const Component&) {},
        [&](const Component& comp) {
            if (comp.shown) painter.component(comp, false);
        });
    db.symbols().forEach([&](int16_t h, const Symbol& s) {
        if (isLayoutObject(h)) painter.symbol(h, s, Placement{});
    });
    if (k.params().byte(param_byte::kNetDisplay) == 1) db.nets().forEach([&](int16_t, const Net& net) { painter.net(net); });
}

}  // namespace aw::resident::dbops
