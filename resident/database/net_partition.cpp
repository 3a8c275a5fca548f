/*
 * Keeps the net records together with an index of their names and two tallies of their pins, one
 * by position and one by component pin. Pins enter and leave the tallies through one pair of
 * helpers, called with each change to a pin list, so a search looks just at the nets listed under
 * its key. Edits of a net validate first, then change record, indexes and used units together, and
 * end by touching the change mark. New nets pass through adopt, which also takes a complete net
 * under a given handle.
 */
#include "resident/database/net_partition.h"

#include <algorithm>

#include "resident/database/component_partition.h"
#include "resident/database/limits.h"
#include "resident/database/names.h"

namespace aw::resident {

namespace {
inline int16_t applyMask(int16_t f, int16_t v, int16_t m) {
    // Clears the bits of m, then sets those of v, even ones outside m: f = 5, v = 2, m = 1 gives
    // 6.
    return static_cast<int16_t>((f & ~m) | v);
}
bool validPin(const NetPin& p) {
    return limits::coord(p.x) && limits::coord(p.y);
}
}  // namespace

void NetPartition::indexPin(int16_t n, const NetPin& p) {
    // Adds one per pin, not per net: a net with two pins at one spot counts 2 there and is still
    // found after one of them is deleted.
    byPosition_.add(posKey(p.x, p.y), n, 1);
    // Component 0 means the pin belongs to no component, so it has no reference to index.
    if (p.component != 0) byPinRef_.add(pinRefKey(p.component, p.pin), n, 1);
}

void NetPartition::unindexPin(int16_t n, const NetPin& p) {
    byPosition_.add(posKey(p.x, p.y), n, -1);
    if (p.component != 0) byPinRef_.add(pinRefKey(p.component, p.pin), n, -1);
}

int16_t NetPartition::create(std::string_view name) {
    Net net;
    net.name = std::string(name);
    return adopt(0, std::move(net));
}

int16_t NetPartition::adopt(int16_t h, Net net) {
    const int64_t units = 1 + static_cast<int64_t>(net.pins.size());
    // These refusals come before the name, the indexes and the used units change, so a refused net
    // leaves them as they were.
    if (!capacity_.fits(units) || !table_.makeRoom() || net.pins.size() > limits::kMaxNumbered ||
        !std::all_of(net.pins.begin(), net.pins.end(), validPin))
        return 0;
    // Handle 0 asks for a free one; any other must be positive and unused, and is kept as given.
    if (h == 0) {
        h = table_.freeHandle(1, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        return 0;
    }
    // The name takes its stored form before it is indexed, since findByName and remove look it up
    // in that form.
    net.name = recordName(net.name);
    const Net& added = table_.add(h, std::make_unique<Net>(std::move(net)));
    // The record must already be in the table, because the name index asks for the position of h
    // to place it by age.
    byName_.add(h, added.name, [&](int16_t o) { return table_.positionOf(o); });
    for (const NetPin& p : added.pins) indexPin(h, p);
    capacity_.take(units);
    mark_.touch();
    return h;
}

bool NetPartition::remove(int16_t n) {
    const Net* net = table_.find(n);
    if (!net) return false;
    // The indexes are emptied from the record's own pins and name, so this has to happen before
    // the table drops the record.
    for (const NetPin& p : net->pins) unindexPin(n, p);
    byName_.remove(n, net->name);
    capacity_.give(1 + static_cast<int64_t>(net->pins.size()));
    table_.remove(n);
    mark_.touch();
    return true;
}

int16_t NetPartition::findByName(std::string_view name) const {
    return byName_.oldest(recordName(name), [](int16_t) { return true; });
}

std::optional<NetPartition::Hit> NetPartition::next(int p) const {
    return table_.next(p, [](int16_t, const Net&) { return true; });
}

void NetPartition::clear() {
    // Records, indexes and used units are reset together; the change mark is not touched here.
    table_.clear();
    byName_.clear();
    byPosition_.clear();
    byPinRef_.clear();
    capacity_.reset();
}

bool NetPartition::addPin(int16_t n, int pos, int16_t flags, int16_t x, int16_t y) {
    Net* net = table_.find(n);
    if (!net || !capacity_.fits(1) || !limits::coord(x) || !limits::coord(y) ||
        net->pins.size() >= limits::kMaxNumbered)
        return false;
    // With 3 pins, -1 becomes 4 (append), 1 to 4 are accepted and 5 is refused.
    const int k = pos == -1 ? static_cast<int>(net->pins.size()) + 1 : pos;
    if (k < 1 || k > static_cast<int>(net->pins.size()) + 1) return false;
    NetPin p{0, 0, x, y, flags};
    // The component is looked up once, as the pin is added; the pin keeps that reference, and no
    // method here looks it up again.
    if (auto hit = components_.findPinAt(x, y, 1, 1)) {
        p.component = hit->component;
        p.pin = static_cast<int16_t>(hit->pin);
    }
    net->pins.insert(net->pins.begin() + (k - 1), p);
    indexPin(n, p);
    capacity_.take(1);
    mark_.touch();
    return true;
}

bool NetPartition::deletePin(int16_t n, int k) {
    Net* net = table_.find(n);
    if (!net || k < 1 || k > static_cast<int>(net->pins.size())) return false;
    // The pin's keys are read from the list, so it leaves the indexes before it is erased. Pins
    // behind it move down by one, which the tallies don't notice as they hold no pin numbers.
    unindexPin(n, net->pins[static_cast<std::size_t>(k - 1)]);
    net->pins.erase(net->pins.begin() + (k - 1));
    capacity_.give(1);
    mark_.touch();
    return true;
}

bool NetPartition::markPin(int16_t n, int k, int16_t v, int16_t m) {
    Net* net = table_.find(n);
    if (!net || k < 1 || k > static_cast<int>(net->pins.size())) return false;
    NetPin& p = net->pins[static_cast<std::size_t>(k - 1)];
    // Flags are part of neither index key, so the tallies stay valid.
    p.flags = applyMask(p.flags, v, m);
    mark_.touch();
    return true;
}

void NetPartition::clearPinFlags(int16_t v, int16_t m) {
    table_.forEach([&](int16_t, Net& net) {
        for (NetPin& p : net.pins) p.flags = applyMask(p.flags, v, m);
    });
    mark_.touch();
}

bool NetPartition::hasPinAt(int16_t n, int k, int16_t x, int16_t y) const {
    const Net* net = table_.find(n);
    if (!net) return false;
    // The search starts at pin k; a k below 1 starts at the first pin, and one past the end finds
    // nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(k, 1)) - 1; i < net->pins.size(); ++i)
        if (net->pins[i].x == x && net->pins[i].y == y) return true;
    return false;
}

const NetPin* NetPartition::pin(int16_t n, int k) const {
    const Net* net = table_.find(n);
    if (!net || k < 1 || k > static_cast<int>(net->pins.size())) return nullptr;
    return &net->pins[static_cast<std::size_t>(k - 1)];
}

bool NetPartition::setBusMember(int16_t n, int16_t bus, int16_t member) {
    Net* net = table_.find(n);
    if (!net) return false;
    net->bus = bus;
    net->member = member;
    mark_.touch();
    return true;
}

std::optional<NetPartition::Hit> NetPartition::nextMember(int p, int16_t bus) const {
    // Bus 0 marks nets outside a bus, so without this test they would all pass as members of one.
    if (bus == 0) return std::nullopt;
    return table_.next(p, [&](int16_t, const Net& net) { return net.bus == bus; });
}

template <class Match>
std::optional<NetPinHit> NetPartition::oldestIn(const KeyedTally& index, uint64_t key, int p,
                                                Match&& match) const {
    std::optional<NetPinHit> best;
    index.forEach(key, [&](int16_t n, int) {
        const int pos = table_.positionOf(n);
        // The tally's order isn't relied on: with p = 5 and nets at positions 3, 9 and 7, 3 is
        // skipped, 9 is taken and 7 then replaces it.
        if (pos < std::max(p, 0) || (best && pos >= best->position)) return;
        const Net& net = *table_.find(n);
        for (std::size_t i = 0; i < net.pins.size(); ++i)
            if (match(net.pins[i])) {
                best = NetPinHit{n, static_cast<int>(i) + 1, pos};
                break;
            }
    });
    return best;
}

std::optional<NetPinHit> NetPartition::findAtPosition(int p, int16_t x, int16_t y) const {
    return oldestIn(byPosition_, posKey(x, y), p,
                    [&](const NetPin& pin) { return pin.x == x && pin.y == y; });
}

std::optional<NetPinHit> NetPartition::findAtComponentPin(int16_t c, int16_t k) const {
    // Pins without a component aren't in this index.
    if (c == 0) return std::nullopt;
    return oldestIn(byPinRef_, pinRefKey(c, k), 0,
                    [&](const NetPin& pin) { return pin.component == c && pin.pin == k; });
}

bool NetPartition::setFlags(int16_t n, int16_t v, int16_t m) {
    Net* net = table_.find(n);
    if (!net) return false;
    net->flags = applyMask(net->flags, v, m);
    mark_.touch();
    return true;
}

void NetPartition::clearFlagsAll(int16_t v, int16_t m) {
    table_.forEach([&](int16_t, Net& net) { net.flags = applyMask(net.flags, v, m); });
    mark_.touch();
}

int16_t NetPartition::markByPrefix(std::string_view prefix) {
    long highest = 0;
    table_.forEach([&](int16_t, Net& net) {
        if (!nameHasPrefix(net.name, prefix)) return;
        net.flags = static_cast<int16_t>(net.flags | 64);
        // For prefix "N", the names N1, N7 and NX are all flagged, but NX has no number, so the
        // answer is 8.
        if (auto n = numericSuffix(net.name, prefix)) highest = std::max(highest, *n);
    });
    mark_.touch();
    // The result is held to 32767 because a longer suffix, as in N99999, would not fit the return
    // type.
    return static_cast<int16_t>(std::min<long>(highest + 1, 32767));
}

}  // namespace aw::resident
