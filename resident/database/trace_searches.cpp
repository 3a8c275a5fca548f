// The searches of the trace partition on its point and segment indexes, the outline box, the layer
// counts and the flood step of the wirelist.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "resident/database/trace_partition.h"
#include "resident/database/via_partition.h"

namespace aw::resident {

namespace {
// A point lies on another point or a segment when it is within this distance (mils): artwork
// coordinates are rounded to whole mils, so a T-junction is rarely exact.
constexpr double kTouch = 1.0;

// The conductor layers; 0 and 15 hold the outline, which no via joins.
bool conductor(int16_t layer) {
    return layer >= 1 && layer <= 14;
}

bool onLayer(int wanted, int16_t layer) {
    return wanted == -1 || wanted == layer;
}
}  // namespace

TracePartition::Keyed TracePartition::keyed(uint64_t key) const {
    const auto t = static_cast<int16_t>(static_cast<uint16_t>(key >> 32));
    const Trace* tr = table_.find(t);
    return {t, tr, tr ? tr->points.numberOf(static_cast<uint32_t>(key)) : 0};
}

std::optional<PointHit> TracePartition::findPointAt(int16_t t, int k, int x, int y, int dx, int dy) const {
    const Trace* tr = table_.find(t);
    if (!tr) return std::nullopt;
    const LayoutBox box = LayoutBox::around(x, y, dx, dy);
    if (!tr->box.meets(box)) return std::nullopt;
    for (int n = std::max(k, 1); n <= tr->points.size(); ++n) {
        const TracePoint& p = tr->points.at(n);
        if (box.contains({p.x, p.y})) return PointHit{t, n, &p};
    }
    return std::nullopt;
}

std::optional<PointHit> TracePartition::findVertexAt(int layer, int x, int y, int tolerance) const {
    const LayoutBox box = LayoutBox::around(x, y, tolerance, tolerance);
    std::optional<PointHit> best;
    int64_t bestDistance = 0;
    points_.visit(box, [&](uint64_t key) {
        const auto [t, tr, n] = keyed(key);
        if (n == 0) return;
        const TracePoint& p = tr->points.at(n);
        if (!onLayer(layer, p.layer) || !box.contains({p.x, p.y})) return;
        const int64_t d = distanceSquared({p.x, p.y}, {x, y});
        if (!best || std::tie(d, t, n) < std::tie(bestDistance, best->trace, best->point)) {
            best = PointHit{t, n, &p};
            bestDistance = d;
        }
    });
    return best;
}

std::optional<PointHit> TracePartition::findSegmentAt(int layer, int x, int y, int tolerance) const {
    tolerance = std::max(tolerance, 0);
    const int reach = std::max(tolerance, maxHalfWidth_);
    const LayoutPoint at{x, y};
    std::optional<PointHit> best;
    double bestDistance = 0;
    segments_.visit(LayoutBox::around(x, y, reach, reach), [&](uint64_t key) {
        const auto [t, tr, n] = keyed(key);
        if (n == 0 || n >= tr->points.size()) return;
        const TracePoint& a = tr->points.at(n);
        const TracePoint& b = tr->points.at(n + 1);
        if (!onLayer(layer, a.layer)) return;
        const double d = pointSegmentDistance(at, {a.x, a.y}, {b.x, b.y});
        if (d > std::max(a.width / 2.0, double(tolerance))) return;
        const int end = n + 1;
        if (!best || std::tie(d, t, end) < std::tie(bestDistance, best->trace, best->point)) {
            best = PointHit{t, end, &b};
            bestDistance = d;
        }
    });
    return best;
}

std::optional<LayoutBox> TracePartition::outlineBox() const {
    const Trace* tr = table_.find(1);
    if (!tr || tr->points.size() < 2) return std::nullopt;
    return tr->box;
}

LayerCounts TracePartition::layerCounts() const {
    LayerCounts out;
    table_.forEach([&](int16_t, const Trace& tr) {
        for (int n = 1; n < tr.points.size(); ++n) {
            const int16_t layer = tr.points.at(n).layer;
            if (layer >= 0 && layer <= 15) ++out.perLayer[static_cast<std::size_t>(layer)];
            ++out.total;
        }
    });
    return out;
}

void TracePartition::addSegmentWidths(WidthHistogram& out) const {
    table_.forEach([&](int16_t, const Trace& tr) {
        for (int n = 1; n < tr.points.size(); ++n) out.add(tr.points.at(n).width);
    });
}

// Whether a point of `a` lies on a point or segment of `b` on the same layer.
bool TracePartition::touches(const Trace& a, const Trace& b) {
    for (int n = 1; n <= a.points.size(); ++n) {
        const TracePoint& p = a.points.at(n);
        const LayoutPoint at{p.x, p.y};
        if (!b.box.meets(LayoutBox::around(p.x, p.y, 1, 1))) continue;
        for (int k = 1; k <= b.points.size(); ++k) {
            const TracePoint& q = b.points.at(k);
            if (q.layer != p.layer) continue;
            const TracePoint& q2 = k < b.points.size() ? b.points.at(k + 1) : q;
            if (pointSegmentDistance(at, {q.x, q.y}, {q2.x, q2.y}) <= kTouch) return true;
        }
    }
    return false;
}

template <class Take>
void TracePartition::viaReach(int16_t via, Take&& take, std::vector<int16_t>& out) const {
    const Via* v = vias_.find(via);
    if (!v) return;
    const LayoutPoint centre{v->x, v->y};
    byLink_.forEach(linkKey({kViaLink, via, 0}), [&](int16_t u, int) { out.push_back(u); });
    const LayoutBox near = LayoutBox::around(v->x, v->y, 1, 1);
    // The trace first: one that is not wanted, or whose box stays clear of the centre, costs no
    // look at its points.
    const auto wanted = [&](uint64_t key) -> const Trace* {
        const auto t = static_cast<int16_t>(static_cast<uint16_t>(key >> 32));
        const Trace* tr = table_.find(t);
        return tr && take(t, *tr) && tr->box.meets(near) ? tr : nullptr;
    };
    points_.visit(near, [&](uint64_t key) {
        const Trace* tr = wanted(key);
        const int n = tr ? tr->points.numberOf(static_cast<uint32_t>(key)) : 0;
        if (n == 0) return;
        const TracePoint& p = tr->points.at(n);
        if (conductor(p.layer) && pointSegmentDistance(centre, {p.x, p.y}, {p.x, p.y}) <= kTouch)
            out.push_back(static_cast<int16_t>(static_cast<uint16_t>(key >> 32)));
    });
    segments_.visit(near, [&](uint64_t key) {
        const Trace* tr = wanted(key);
        const int n = tr ? tr->points.numberOf(static_cast<uint32_t>(key)) : 0;
        if (n == 0 || n >= tr->points.size()) return;
        const TracePoint& a = tr->points.at(n);
        const TracePoint& b = tr->points.at(n + 1);
        if (conductor(a.layer) && pointSegmentDistance(centre, {a.x, a.y}, {b.x, b.y}) <= kTouch)
            out.push_back(static_cast<int16_t>(static_cast<uint16_t>(key >> 32)));
    });
}

void TracePartition::floodStep(int16_t t) {
    Trace* start = table_.find(t);
    if (!start) return;
    const auto free = [&](int16_t u, const Trace& tr) {
        return u != t && tr.net == 0 && (tr.flags & 64) == 0;
    };
    const auto candidate = [&](int16_t u) {
        const Trace* tr = u == t ? nullptr : table_.find(u);
        return tr && free(u, *tr);
    };
    const auto traceOf = [](uint64_t key) { return static_cast<int16_t>(static_cast<uint16_t>(key >> 32)); };
    std::vector<int16_t>& near = floodNear_;
    // A via joins the layers: every trace linked to it or passing over its centre on a conductor layer
    // belongs with every other (a track of the artwork often runs straight over a via; the outline never).
    std::vector<int16_t>& vias = floodVias_;
    std::vector<int16_t>& throughVias = floodThrough_;
    std::vector<int16_t>& linked = floodLinked_;
    linked.clear();
    near.clear();
    vias.clear();
    throughVias.clear();
    // Traces whose points or segments come near t's points, and whose points come near t's segments.
    // A segment's box holds the boxes about its two ends, and a via within a mil of an end lies
    // within a mil of the segment: the ends of a segment ask only for the segments near them.
    const int count = start->points.size();
    for (int n = 1; n <= count; ++n) {
        const TracePoint& p = start->points.at(n);
        const int reach = 1;
        const LayoutBox around = LayoutBox::around(p.x, p.y, reach, reach);
        segments_.visit(around, [&](uint64_t key) { near.push_back(traceOf(key)); });
        if (count == 1) points_.visit(around, [&](uint64_t key) { near.push_back(traceOf(key)); });
        // The last point's own layer may take a via that its segment's layer does not.
        const bool ownVias = count == 1 || (n == count && !conductor(start->points.at(n - 1).layer));
        if (ownVias && conductor(p.layer))
            vias_.forEachIn(around, [&](int16_t via, const Via& v) {
                if (pointSegmentDistance({v.x, v.y}, {p.x, p.y}, {p.x, p.y}) <= kTouch) vias.push_back(via);
            });
        if (n < count) {
            const TracePoint& q = start->points.at(n + 1);
            LayoutBox span = LayoutBox::spanning({p.x, p.y}, {q.x, q.y});
            span = {span.xmin - reach, span.ymin - reach, span.xmax + reach, span.ymax + reach};
            points_.visit(span, [&](uint64_t key) { near.push_back(traceOf(key)); });
            if (conductor(p.layer))
                vias_.forEachIn(span, [&](int16_t via, const Via& v) {
                    if (pointSegmentDistance({v.x, v.y}, {p.x, p.y}, {q.x, q.y}) <= kTouch)
                        vias.push_back(via);
                });
        }
        if (p.link.kind == kViaLink) vias.push_back(p.link.a);
        if (p.link.kind != kNoLink)
            byLink_.forEach(linkKey(p.link), [&](int16_t u, int) { linked.push_back(u); });
    }
    const auto unique = [](std::vector<int16_t>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    // The traces that share a pin or via link with t are near it too.
    near.insert(near.end(), linked.begin(), linked.end());
    unique(near);
    unique(linked);
    unique(vias);
    // Only the traces that can join matter there: the others are left out of the group anyway.
    for (int16_t via : vias) viaReach(via, free, throughVias);
    unique(throughVias);
    std::vector<int16_t>& joined = floodJoined_;
    joined.clear();
    for (int16_t u : throughVias)
        if (candidate(u)) joined.push_back(u);
    for (int16_t u : near) {
        if (std::binary_search(throughVias.begin(), throughVias.end(), u) || !candidate(u)) continue;
        const Trace& other = *table_.find(u);
        if (std::binary_search(linked.begin(), linked.end(), u) || touches(*start, other) ||
            touches(other, *start))
            joined.push_back(u);
    }
    for (int16_t u : joined) {
        Trace& tr = *table_.find(u);
        writeFlags(u, tr, static_cast<int16_t>(tr.flags | 32 | 64));
    }
    writeFlags(t, *start, static_cast<int16_t>(start->flags | 64));
    mark_.touch();
}

}  // namespace aw::resident
