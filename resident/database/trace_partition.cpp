/*
 * Stores traces in a handle table and keeps several indexes in step with them: spatial grids of
 * points and segments, position sets by flag bit and by net, and a tally of links. An edit that
 * alters an indexed value takes the old entry out while the record still holds the old value,
 * changes the record, then enters the new one. The grids and the tally go by handle, while the
 * flag and net sets go by table position and must be rebuilt when the table moves its records. The
 * walks at the end start from the narrowest of these sets that fits the question and fetch the
 * records from the table.
 */
#include "resident/database/trace_partition.h"

#include <algorithm>
#include <span>

#include "resident/database/component_partition.h"
#include "resident/database/limits.h"
#include "resident/database/via_partition.h"

namespace aw::resident {

namespace {
// Clears the bits of m, then sets those of v: f = 7, m = 3, v = 1 gives 5. Bits of v outside m are
// set as well, since v is not masked.
inline int16_t applyMask(int16_t f, int16_t v, int16_t m) {
    return static_cast<int16_t>((f & ~m) | v);
}

// Checks ranges only: a link must have a known kind, but whether its pin or via exists is not
// looked up here.
bool validPoint(const TracePoint& p) {
    using namespace limits;
    return coord(p.x) && coord(p.y) && layer(p.layer) && size(p.width) && p.link.kind >= kNoLink &&
           p.link.kind <= kViaLink;
}
}  // namespace

// ---- indexes ------------------------------------------------------------------------------------

void TracePartition::indexPoint(int16_t t, const Trace& tr, int n) {
    const TracePoint& p = tr.points.at(n);
    // The key carries the point's id, not its number n. Inserting or erasing a point renumbers
    // those behind it, yet their entries stay good because keyed() turns the id back into the
    // current number.
    points_.insertPoint(pointKey(t, tr.points.idAt(n)), {p.x, p.y});
    if (p.link.kind != kNoLink) addLink(t, p.link);
    noteWidth(p.width);
}

// Must run while the point still has the coordinates and link it was indexed with, as both are
// used to find the entries. The noted width is not taken back.
void TracePartition::unindexPoint(int16_t t, const Trace& tr, int n) {
    const TracePoint& p = tr.points.at(n);
    points_.erasePoint(pointKey(t, tr.points.idAt(n)), {p.x, p.y});
    if (p.link.kind != kNoLink) dropLink(t, p.link);
}

// The segment from point n to point n + 1, when both exist.
void TracePartition::indexSegment(int16_t t, const Trace& tr, int n) {
    // Lets callers pass the neighbours of a point without checking: with 3 points, segments 1 and
    // 2 exist, and n = 0 or n = 3 does nothing.
    if (n < 1 || n >= tr.points.size()) return;
    const TracePoint& a = tr.points.at(n);
    const TracePoint& b = tr.points.at(n + 1);
    segments_.insertSegment(pointKey(t, tr.points.idAt(n)), {a.x, a.y}, {b.x, b.y});
}

// Reads both end points to find the entry, so it has to come before either of them is moved,
// erased or separated by a new one.
void TracePartition::unindexSegment(int16_t t, const Trace& tr, int n) {
    if (n < 1 || n >= tr.points.size()) return;
    const TracePoint& a = tr.points.at(n);
    const TracePoint& b = tr.points.at(n + 1);
    segments_.eraseSegment(pointKey(t, tr.points.idAt(n)), {a.x, a.y}, {b.x, b.y});
}

// The trace must already be in the table, because its position there is what the sets store.
void TracePartition::indexOrder(int16_t t, const Trace& tr) {
    const auto pos = static_cast<uint32_t>(table_.positionOf(t));
    // Positions mostly come in order (a new trace, a load): the end is the place to look first.
    for (int b = 0; b < 16; ++b)
        if ((tr.flags >> b) & 1) byBit_[static_cast<std::size_t>(b)].insert(pos);
    addToNet(tr.net, pos);
}

void TracePartition::addToNet(int16_t net, uint32_t pos) {
    if (net == 0) {
        withoutNet_.insert(pos);
        return;
    }
    auto& positions = byNet_[net];
    // The end is only a hint: a position that belongs further forward still lands in its sorted
    // place.
    positions.insert(positions.end(), pos);
}

void TracePartition::dropFromNet(int16_t net, uint32_t pos) {
    if (net == 0) {
        withoutNet_.erase(pos);
        return;
    }
    auto it = byNet_.find(net);
    if (it == byNet_.end()) return;
    it->second.erase(pos);
    // A net without traces keeps no entry, so nextOfNet can take a missing entry as "none".
    if (it->second.empty()) byNet_.erase(it);
}

// Has to run before the table drops the trace, which would take the position with it. All 16 bit
// sets are asked, whatever flags the trace carries.
void TracePartition::unindexOrder(int16_t t, const Trace& tr) {
    const auto pos = static_cast<uint32_t>(table_.positionOf(t));
    for (auto& bit : byBit_) bit.erase(pos);
    dropFromNet(tr.net, pos);
}

// Needed after the table has moved its records, when the stored positions no longer point at the
// right traces. The grids and the link tally use handles and are left alone.
void TracePartition::rebuildOrder() {
    for (auto& bit : byBit_) bit.clear();
    withoutNet_.clear();
    byNet_.clear();
    table_.forEach([&](int16_t t, const Trace& tr) { indexOrder(t, tr); });
}

// Counted per trace: with two points on the same via the count is 2, and unlinking one of them
// leaves the trace listed under that via.
void TracePartition::addLink(int16_t t, const PointLink& l) {
    byLink_.add(linkKey(l), t, 1);
}

void TracePartition::dropLink(int16_t t, const PointLink& l) {
    byLink_.add(linkKey(l), t, -1);
}

// Starts from an empty box because adding points can only enlarge one; after a point is moved or
// deleted the box may have to shrink.
void TracePartition::refreshBox(Trace& tr) {
    tr.box = LayoutBox::empty();
    tr.points.forEach([&](int, uint32_t, const TracePoint& p) { tr.box.add(LayoutPoint{p.x, p.y}); });
}

// Rounds up, so a width of 13 counts as 7. findSegmentAt widens its search by this value, and
// rounding down could miss a segment at its very edge.
void TracePartition::noteWidth(int16_t width) {
    maxHalfWidth_ = std::max(maxHalfWidth_, (width + 1) / 2);
}

// Moves the trace only between the sets of bits that differ: from 0x21 to 0x60 it leaves bit 0,
// enters bit 6 and stays in bit 5. The flags are stored last, since the loop compares against the
// old ones.
void TracePartition::writeFlags(int16_t t, Trace& tr, int16_t flags) {
    if (flags == tr.flags) return;
    const auto pos = static_cast<uint32_t>(table_.positionOf(t));
    for (int b = 0; b < 16; ++b) {
        const bool had = (tr.flags >> b) & 1, has = (flags >> b) & 1;
        if (had && !has) byBit_[static_cast<std::size_t>(b)].erase(pos);
        if (has && !had) byBit_[static_cast<std::size_t>(b)].insert(pos);
    }
    tr.flags = flags;
}

template <class F>
void TracePartition::forEachCarrying(int16_t bits, F&& f) {
    std::array<const PositionBits*, 16> sets{};
    std::size_t n = 0;
    for (int b = 0; b < 16; ++b)
        if ((bits >> b) & 1) sets[n++] = &byBit_[static_cast<std::size_t>(b)];
    // f changes only the trace it is given, so the walk sees the marks as they were at its start.
    PositionBits::forEachInAny(std::span<const PositionBits* const>(sets.data(), n), [&](uint32_t pos) {
        auto hit = table_.at(static_cast<int>(pos));
        if (!hit) return;
        if (Trace* tr = table_.find(hit->handle)) f(hit->handle, *tr);
    });
}

// ---- records ------------------------------------------------------------------------------------

Trace* TracePartition::edit(int16_t t) {
    // The change is marked as soon as the trace is found, even when the caller then writes the
    // value it already had.
    Trace* tr = table_.find(t);
    if (tr) mark_.touch();
    return tr;
}

int16_t TracePartition::create(int16_t h) {
    return adopt(h, TraceContent{});
}

int16_t TracePartition::adopt(int16_t h, const TraceContent& content) {
    // One unit for the trace and one for each point, so 3 points cost 4 units; remove() gives back
    // the same sum.
    const int64_t units = 1 + static_cast<int64_t>(content.points.size());
    if (!capacity_.fits(units) || content.points.size() > limits::kMaxNumbered ||
        !std::all_of(content.points.begin(), content.points.end(), validPoint))
        return 0;
    bool moved = false;
    if (!table_.makeRoom(&moved)) return 0;
    // Comes before the handle checks: a call refused below has still moved the records, and the
    // position sets must follow.
    if (moved) rebuildOrder();
    if (h == 0) {
        // The search starts at 2 because trace 1 is the board outline; that handle is given only
        // when asked for by number.
        h = table_.freeHandle(2, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        return 0;
    }
    auto tr = std::make_unique<Trace>();
    tr->net = content.net;
    tr->flags = content.flags;
    tr->points.reserve(content.points.size());
    for (const auto& p : content.points) tr->points.append(p);
    refreshBox(*tr);
    // Indexing works on the stored trace and comes after the add, because indexOrder needs its
    // position in the table.
    const Trace& added = table_.add(h, std::move(tr));
    for (int n = 1; n <= added.points.size(); ++n) {
        indexPoint(h, added, n);
        indexSegment(h, added, n);
    }
    indexOrder(h, added);
    capacity_.take(units);
    mark_.touch();
    return h;
}

bool TracePartition::remove(int16_t t) {
    Trace* tr = table_.find(t);
    if (!tr) return false;
    // The entries are found through the points and the handle, so all indexes are cleared and the
    // capacity is returned before the table lets go of the trace.
    for (int n = 1; n <= tr->points.size(); ++n) {
        unindexSegment(t, *tr, n);
        unindexPoint(t, *tr, n);
    }
    unindexOrder(t, *tr);
    capacity_.give(1 + tr->points.size());
    table_.remove(t);
    mark_.touch();
    return true;
}

void TracePartition::clear() {
    table_.clear();
    points_.clear();
    segments_.clear();
    // The only place where the noted width goes down; with no segments left, no search needs it.
    maxHalfWidth_ = 0;
    for (auto& bit : byBit_) bit.clear();
    withoutNet_.clear();
    byNet_.clear();
    byLink_.clear();
    capacity_.reset();
}

// ---- points -------------------------------------------------------------------------------------

bool TracePartition::addPoint(int16_t t, int pos, const TracePoint& p) {
    Trace* tr = table_.find(t);
    if (!tr || !validPoint(p) || !capacity_.fits(1) || tr->points.size() >= limits::kMaxNumbered)
        return false;
    // Valid numbers run from 1 to size + 1, the latter being the same as an append.
    const int n = pos == -1 ? tr->points.size() + 1 : pos;
    if (n < 1 || n > tr->points.size() + 1) return false;
    // Inserting as point 2 of 3 takes out segment 1, then enters segment 1 up to the new point and
    // segment 2 from it to the old point 2. At either end of the trace the missing neighbour is
    // skipped by the segment methods.
    unindexSegment(t, *tr, n - 1);  // the segment that the new point splits
    tr->points.insert(n, p);
    indexPoint(t, *tr, n);
    indexSegment(t, *tr, n - 1);
    indexSegment(t, *tr, n);
    // A new point can only enlarge the box, so no full refresh is needed.
    tr->box.add(LayoutPoint{p.x, p.y});
    capacity_.take(1);
    mark_.touch();
    return true;
}

bool TracePartition::deletePoint(int16_t t, int n) {
    Trace* tr = table_.find(t);
    if (!tr || !tr->points.has(n)) return false;
    // All three entries go before the erase, while the numbers and coordinates still match.
    // Deleting point 2 of 3 drops segments 1 and 2, and the new segment 1 then joins the former
    // points 1 and 3.
    unindexSegment(t, *tr, n - 1);
    unindexSegment(t, *tr, n);
    unindexPoint(t, *tr, n);
    tr->points.erase(n);
    indexSegment(t, *tr, n - 1);  // the points either side now join
    refreshBox(*tr);
    capacity_.give(1);
    mark_.touch();
    return true;
}

const TracePoint* TracePartition::point(int16_t t, int n) const {
    const Trace* tr = table_.find(t);
    return tr && tr->points.has(n) ? &tr->points.at(n) : nullptr;
}

bool TracePartition::setPointAttr(int16_t t, int n, int16_t layer, int16_t width) {
    Trace* tr = table_.find(t);
    if (!tr || !tr->points.has(n) || !limits::layer(layer) || !limits::size(width)) return false;
    TracePoint& p = tr->points.at(n);
    p.layer = layer;
    p.width = width;
    // No index stores layer or width, so nothing is re-entered; only the search reach may have to
    // grow.
    noteWidth(width);
    mark_.touch();
    return true;
}

bool TracePartition::setPointFlags(int16_t t, int n, int16_t v, int16_t m) {
    Trace* tr = table_.find(t);
    if (!tr || !tr->points.has(n)) return false;
    TracePoint& p = tr->points.at(n);
    p.flags = applyMask(p.flags, v, m);
    mark_.touch();
    return true;
}

bool TracePartition::linkPoint(int16_t t, int n, int16_t a, int16_t b) {
    Trace* tr = table_.find(t);
    if (!tr || !tr->points.has(n)) return false;
    LayoutPoint centre;
    PointLink link;
    // The target is looked up before anything changes, so an unknown pin or via leaves the trace
    // as it was.
    if (b != 0) {
        auto pin = components_.pin(a, b);
        if (!pin) return false;
        centre = pin->at;
        link = {kPinLink, a, b};
    } else {
        const Via* via = vias_.find(a);
        if (!via) return false;
        centre = {via->x, via->y};
        link = {kViaLink, a, 0};
    }
    // Checked before the narrowing to 16 bits below, which could otherwise turn a far centre into
    // a wrong coordinate.
    if (!limits::coord(centre.x) || !limits::coord(centre.y)) return false;
    TracePoint& p = tr->points.at(n);
    mark_.touch();
    if (p.x == centre.x && p.y == centre.y) {
        // A break point that lies on its pin or via keeps its place: only the link changes.
        if (p.link.kind != kNoLink) dropLink(t, p.link);
        p.link = link;
        addLink(t, link);
        return true;
    }
    // Taken out with the old place and the old link; unindexPoint drops that link from the tally
    // and indexPoint adds the new one.
    unindexSegment(t, *tr, n - 1);
    unindexSegment(t, *tr, n);
    unindexPoint(t, *tr, n);
    p.x = static_cast<int16_t>(centre.x);
    p.y = static_cast<int16_t>(centre.y);
    p.link = link;
    indexPoint(t, *tr, n);
    indexSegment(t, *tr, n - 1);
    indexSegment(t, *tr, n);
    refreshBox(*tr);
    return true;
}

bool TracePartition::setNet(int16_t t, int16_t net) {
    Trace* tr = edit(t);
    if (!tr) return false;
    if (tr->net == net) return true;
    // Only the net index changes: the flag bits stay as they are.
    const auto pos = static_cast<uint32_t>(table_.positionOf(t));
    // The position is the same under both nets, so the trace keeps its rank in creation order. The
    // old net has to be used here before it is overwritten.
    dropFromNet(tr->net, pos);
    tr->net = net;
    addToNet(net, pos);
    return true;
}

bool TracePartition::setFlags(int16_t t, int16_t v, int16_t m) {
    Trace* tr = edit(t);
    if (!tr) return false;
    writeFlags(t, *tr, applyMask(tr->flags, v, m));
    return true;
}

// With m = 0x60, v = 0x20, sv = 0x40, sm = 0x60, flags 0x21 match and become 0x41, while 0x61 is
// left alone because it has both masked bits.
void TracePartition::massUpdate(int16_t v, int16_t m, int16_t sv, int16_t sm) {
    if ((v & ~m) != 0) return;  // (flags AND m) can never equal v
    const auto update = [&](int16_t t, Trace& tr) {
        if ((tr.flags & m) == v) writeFlags(t, tr, applyMask(tr.flags, sv, sm));
    };
    // Here the masked bits must all be clear, and no set lists the traces that lack a bit, so the
    // whole table is walked.
    if (v == 0) {
        table_.forEach(update);
    } else {
        // Only the traces carrying the lowest wanted bit can match: the wirelist's steps over one
        // group then cost the group, not the board.
        int bit = 0;
        while (((v >> bit) & 1) == 0) ++bit;
        // v is not zero here, so the bit search ends at bit 15 at the latest. For v = 0x30 the
        // walk takes the carriers of bit 4, and update tests the rest.
        forEachCarrying(static_cast<int16_t>(1 << bit), update);
    }
    mark_.touch();
}

void TracePartition::clearFlagsAll(int16_t v, int16_t m) {
    const auto update = [&](int16_t t, Trace& tr) { writeFlags(t, tr, applyMask(tr.flags, v, m)); };
    // Clearing alone changes only the traces that carry one of the bits.
    if (v == 0)
        forEachCarrying(m, update);
    else
        table_.forEach(update);
    mark_.touch();
}

// Point flags have no index, so they are written directly, without writeFlags.
void TracePartition::clearPointFlagsAll(int16_t v, int16_t m) {
    table_.forEach([&](int16_t, Trace& tr) {
        for (int n = 1; n <= tr.points.size(); ++n) {
            TracePoint& p = tr.points.at(n);
            p.flags = applyMask(p.flags, v, m);
        }
    });
    mark_.touch();
}

// ---- walks --------------------------------------------------------------------------------------

std::optional<TracePartition::Hit> TracePartition::next(int p) const {
    return table_.next(p, [](int16_t, const Trace&) { return true; });
}

namespace {
// Two overloads of one name let firstIn walk the ordered sets of the nets and the bit sets alike.
std::optional<uint32_t> atOrAfter(const std::set<uint32_t>& positions, uint32_t p) {
    auto it = positions.lower_bound(p);
    if (it == positions.end()) return std::nullopt;
    return *it;
}
std::optional<uint32_t> atOrAfter(const PositionBits& positions, uint32_t p) {
    return positions.lowerBound(p);
}

// The first live position at or after p among `positions` whose trace `match` takes.
template <class Positions, class Match>
std::optional<TracePartition::Hit> firstIn(const Positions& positions, int p, const RecordTable<Trace>& table,
                                           Match&& match) {
    // p itself is included and a negative p starts at 0. With positions 3, 7 and 9 and p = 4, it
    // tries 7 and, if that is refused, goes on from 8 to 9.
    for (auto at = atOrAfter(positions, static_cast<uint32_t>(std::max(p, 0))); at;
         at = atOrAfter(positions, *at + 1)) {
        auto hit = table.at(static_cast<int>(*at));
        if (hit && match(*table.find(hit->handle))) return hit;
    }
    return std::nullopt;
}
}  // namespace

std::optional<TracePartition::Hit> TracePartition::nextOfNet(int p, int16_t net) const {
    if (net == 0) return firstIn(withoutNet_, p, table_, [](const Trace&) { return true; });
    auto it = byNet_.find(net);
    // Uses find, as a lookup must not create an empty set for an unknown net.
    if (it == byNet_.end()) return std::nullopt;
    return firstIn(it->second, p, table_, [](const Trace&) { return true; });
}

std::optional<TracePartition::Hit> TracePartition::nextFlagged(int p, int16_t v, int16_t m) const {
    if ((v & ~m) != 0) return std::nullopt;  // (flags AND m) can never equal v
    const auto match = [&](const Trace& tr) { return (tr.flags & m) == v; };
    // Traces without the masked bits are in no set, so this case tests the table record by record.
    if (v == 0) return table_.next(p, [&](int16_t, const Trace& tr) { return match(tr); });
    // Walk the traces carrying the lowest wanted bit and test the rest of the mask.
    int bit = 0;
    while (((v >> bit) & 1) == 0) ++bit;
    return firstIn(byBit_[static_cast<std::size_t>(bit)], p, table_, match);
}

std::optional<PointHit> TracePartition::nextPointFlagged(int16_t t, int p, int16_t v, int16_t m) const {
    const Trace* tr = table_.find(t);
    if (!tr) return std::nullopt;
    // Here p is a point number, not a table position; values below 1 start at the first point.
    // With v = 0 and m = 0 the first point looked at matches.
    for (int n = std::max(p, 1); n <= tr->points.size(); ++n)
        if ((tr->points.at(n).flags & m) == v) return PointHit{t, n, &tr->points.at(n)};
    return std::nullopt;
}

}  // namespace aw::resident
