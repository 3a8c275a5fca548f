#pragma once
// The traces: runs of points, each point carrying its flags, the layer and width of the segment that
// starts there, and a link to a via or component pin. Trace 1 is the board outline. Indexes: the
// points and segments on the board, the traces by flag bit and by net in creation order, and the
// links to vias and pins.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "resident/database/geometry.h"
#include "resident/database/keyed_tally.h"
#include "resident/database/numbered_list.h"
#include "resident/database/partition_support.h"
#include "resident/database/position_bits.h"
#include "resident/database/record_table.h"
#include "resident/database/spatial_grid.h"
#include "resident/database/width_histogram.h"

namespace aw::resident {

class ComponentPartition;
class ViaPartition;

enum LinkKind : int16_t { kNoLink = 0, kPinLink = 1, kViaLink = 2 };

// Pin link: pin b of component a. Via link: via a.
struct PointLink {
    int16_t kind = kNoLink;
    int16_t a = 0;
    int16_t b = 0;
    bool operator==(const PointLink&) const = default;
};

struct TracePoint {
    int16_t x = 0;
    int16_t y = 0;
    int16_t flags = 0;
    int16_t layer = 0;
    int16_t width = 0;
    PointLink link;
    bool operator==(const TracePoint&) const = default;
};

struct Trace {
    int16_t net = 0;
    int16_t flags = 0;
    NumberedList<TracePoint> points;
    LayoutBox box;  // of its points
};

struct TraceContent {
    int16_t net = 0;
    int16_t flags = 0;
    std::vector<TracePoint> points;
};

struct PointHit {
    int16_t trace = 0;
    int point = 0;
    const TracePoint* at = nullptr;  // valid until the trace changes
};

struct LayerCounts {
    std::array<int32_t, 16> perLayer{};
    int32_t total = 0;
};

class TracePartition final : public PartitionRecords<Trace> {
public:
    TracePartition(ChangeMark& mark, int32_t capacity, const ComponentPartition& components,
                   const ViaPartition& vias)
        : PartitionRecords(mark, capacity), components_(components), vias_(vias) {}

    // h = 0: the next free handle, never 1; returns 0 when full or h is taken.
    int16_t create(int16_t h);
    int16_t adopt(int16_t h, const TraceContent& content);
    bool remove(int16_t t);
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();
    // Between the two, the point and segment indexes take what is added in one batch (see SpatialGrid).
    void openIndexBatch() {
        points_.openBatch();
        segments_.openBatch();
    }
    void closeIndexBatch() {
        points_.closeBatch();
        segments_.closeBatch();
    }

    // Points: pos -1 appends, k inserts as point k.
    bool addPoint(int16_t t, int pos, const TracePoint& p);
    bool deletePoint(int16_t t, int n);
    const TracePoint* point(int16_t t, int n) const;
    bool setPointAttr(int16_t t, int n, int16_t layer, int16_t width);
    bool setPointFlags(int16_t t, int n, int16_t v, int16_t m);
    // b != 0: pin b of component a; b = 0: via a. The point moves onto it.
    bool linkPoint(int16_t t, int n, int16_t a, int16_t b);

    bool setNet(int16_t t, int16_t net);
    bool setFlags(int16_t t, int16_t v, int16_t m);
    // Every trace with (flags AND m) = v: flags := (flags AND NOT sm) OR sv.
    void massUpdate(int16_t v, int16_t m, int16_t sv, int16_t sm);
    void clearFlagsAll(int16_t v, int16_t m);
    void clearPointFlagsAll(int16_t v, int16_t m);

    // Walks in creation order from position p.
    std::optional<Hit> next(int p) const;
    std::optional<Hit> nextOfNet(int p, int16_t net) const;
    std::optional<Hit> nextFlagged(int p, int16_t v, int16_t m) const;
    std::optional<PointHit> nextPointFlagged(int16_t t, int p, int16_t v, int16_t m) const;

    // Searches. Layer -1 means any layer.
    std::optional<PointHit> findPointAt(int16_t t, int k, int x, int y, int dx, int dy) const;
    std::optional<PointHit> findVertexAt(int layer, int x, int y, int tolerance) const;
    // The segment nearest (x, y) within max(width / 2, tolerance); `point` is its end point.
    std::optional<PointHit> findSegmentAt(int layer, int x, int y, int tolerance) const;

    // The box of the board outline (trace 1), when it has two points or more.
    std::optional<LayoutBox> outlineBox() const;
    LayerCounts layerCounts() const;
    void addSegmentWidths(WidthHistogram& out) const;
    // Bit 32 on every trace of net 0 without bit 64 that touches t, then bit 64 on t and on them.
    void floodStep(int16_t t);

private:
    static uint64_t pointKey(int16_t t, uint32_t id) {
        return (uint64_t{static_cast<uint16_t>(t)} << 32) | id;
    }
    static uint64_t linkKey(const PointLink& l) {
        return (uint64_t{static_cast<uint16_t>(l.kind)} << 32) |
               (uint64_t{static_cast<uint16_t>(l.a)} << 16) | static_cast<uint16_t>(l.b);
    }
    // The trace and point number of an index key; n = 0 when the point is gone.
    struct Keyed {
        int16_t t;
        const Trace* tr;
        int n;
    };
    Keyed keyed(uint64_t key) const;
    Trace* edit(int16_t t);
    void indexPoint(int16_t t, const Trace& tr, int n);
    void unindexPoint(int16_t t, const Trace& tr, int n);
    void indexSegment(int16_t t, const Trace& tr, int n);
    void unindexSegment(int16_t t, const Trace& tr, int n);
    void indexOrder(int16_t t, const Trace& tr);
    void unindexOrder(int16_t t, const Trace& tr);
    void rebuildOrder();
    void addToNet(int16_t net, uint32_t pos);
    void dropFromNet(int16_t net, uint32_t pos);
    void addLink(int16_t t, const PointLink& l);
    void dropLink(int16_t t, const PointLink& l);
    void refreshBox(Trace& tr);
    void noteWidth(int16_t width);
    // f on every trace carrying any of the bits, in list order; f may change their flags.
    template <class F>
    void forEachCarrying(int16_t bits, F&& f);
    // The traces that a via connects: linked to it, or with a point or segment over its centre
    // (added to `out`, which may repeat them); of the latter only those that take(handle, trace).
    template <class Take>
    void viaReach(int16_t via, Take&& take, std::vector<int16_t>& out) const;
    // Replaces the flags of a trace, keeping the bit index in step.
    void writeFlags(int16_t t, Trace& tr, int16_t flags);
    static bool touches(const Trace& a, const Trace& b);

    const ComponentPartition& components_;
    const ViaPartition& vias_;
    SpatialGrid points_{64};
    SpatialGrid segments_{128};           // keyed by the segment's start point
    int maxHalfWidth_ = 0;                // never shrinks: a wider search only costs candidates
    std::array<PositionBits, 16> byBit_;  // positions of the traces carrying each flag bit
    PositionBits withoutNet_;             // the traces of net 0, which the wirelist walks group by group
    std::unordered_map<int16_t, std::set<uint32_t>> byNet_;  // the traces of every other net
    KeyedTally byLink_;                                      // link -> traces, with counts
    // The flood step's working lists, kept to spare an allocation on every step.
    std::vector<int16_t> floodNear_, floodVias_, floodThrough_, floodLinked_, floodJoined_;
};

}  // namespace aw::resident
