/*
 * Keeps vias in a handle table and, beside it, a point index that files each one under its current
 * position. Adding, moving and removing have to change the two together, since a search takes
 * candidates from the index and reads their records from the table. Handle 0 stands for no via.
 */
#include "resident/database/via_partition.h"

#include <cstdlib>
#include <tuple>

#include "resident/database/limits.h"

namespace aw::resident {

namespace {
bool validVia(const Via& v) {
    using namespace limits;
    const auto& p = v.pads;
    return coord(v.x) && coord(v.y) && size(p.cm) && size(p.cl) && size(p.ml) && size(p.sl) && size(p.sm) &&
           size(p.hole);
}
}  // namespace

int16_t ViaPartition::create(int16_t x, int16_t y, const ViaDefaults& pads) {
    return adopt(0, Via{x, y, true, pads});
}

int16_t ViaPartition::adopt(int16_t h, const Via& v) {
    if (!validVia(v) || !capacity_.fits(1) || !table_.makeRoom()) return 0;
    if (h == 0) {
        h = table_.freeHandle(1, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        return 0;
    }
    // Every refusal lies above, so a rejected via takes no capacity and leaves no index entry.
    table_.add(h, std::make_unique<Via>(v));
    index_.insertPoint(static_cast<uint16_t>(h), {v.x, v.y});
    capacity_.take(1);
    mark_.touch();
    return h;
}

bool ViaPartition::remove(int16_t v) {
    const Via* via = table_.find(v);
    if (!via) return false;
    // The position is read through the record, so this comes before the table drops it.
    index_.erasePoint(static_cast<uint16_t>(v), {via->x, via->y});
    table_.remove(v);
    capacity_.give(1);
    mark_.touch();
    return true;
}

bool ViaPartition::move(int16_t v, int16_t x, int16_t y) {
    Via* via = table_.find(v);
    if (!via || !limits::coord(x) || !limits::coord(y)) return false;
    // The index entry is filed under the old position and must go before x and y are overwritten.
    index_.erasePoint(static_cast<uint16_t>(v), {via->x, via->y});
    via->x = x;
    via->y = y;
    index_.insertPoint(static_cast<uint16_t>(v), {x, y});
    mark_.touch();
    return true;
}

bool ViaPartition::setShown(int16_t v, bool shown) {
    Via* via = table_.find(v);
    if (!via) return false;
    via->shown = shown;
    mark_.touch();
    return true;
}

int16_t ViaPartition::findAt(int x, int y, int tx, int ty) const {
    const LayoutBox box = LayoutBox::around(x, y, tx, ty);
    int16_t best = 0;
    int64_t bestDistance = 0;
    index_.visit(box, [&](uint64_t key) {
        const auto h = static_cast<int16_t>(static_cast<uint16_t>(key));
        const Via* via = table_.find(h);
        if (!via || !via->shown || !box.contains({via->x, via->y})) return;
        const int64_t d = distanceSquared({via->x, via->y}, {x, y});
        // With handles 7 and 3 both at squared distance 25, 3 wins whichever is visited first.
        if (best == 0 || std::tie(d, h) < std::tie(bestDistance, best)) {
            best = h;
            bestDistance = d;
        }
    });
    return best;
}

void ViaPartition::clear() {
    table_.clear();
    index_.clear();
    capacity_.reset();
}

}  // namespace aw::resident
