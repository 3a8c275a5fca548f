/*
 * Keeps the placed components together with what is derived from them: an index by name, the set
 * of components using each symbol, and an index of pin positions on the board. The derived data
 * must match the records, so a change of symbol or placement takes the old pins out, changes the
 * record and puts the new pins in. The symbol partition reports its own changes through the
 * observer calls, and the pin index follows them. Point searches take candidates from the pin
 * index and check them against the records.
 */
#include "resident/database/component_partition.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "resident/database/limits.h"
#include "resident/database/names.h"

namespace aw::resident {

namespace {
// The mask's bits are cleared and v is then put in whole, so a bit of v outside the mask is set as
// well. With f = 5, v = 2 and m = 3: 5 without bits 1 and 2 is 4, and 4 | 2 gives 6.
inline int16_t applyMask(int16_t f, int16_t v, int16_t m) {
    return static_cast<int16_t>((f & ~m) | v);
}
}  // namespace

ComponentPartition::ComponentPartition(ChangeMark& mark, int32_t capacity, SymbolPartition& symbols)
    : PartitionRecords(mark, capacity), symbols_(symbols) {
    // The symbol partition now holds this object's address, here and in the guard below, so the
    // object must stay where it is, and the symbol partition must outlive it.
    symbols_.setObserver(this);
    // A new symbol never takes a handle that components still refer to: they would show it unasked.
    symbols_.setHandleGuard([this](int16_t h) { return refersTo(h); });
}

// Both hooks are taken back, or the next symbol change would call into a destroyed object.
ComponentPartition::~ComponentPartition() {
    symbols_.setObserver(nullptr);
    symbols_.setHandleGuard(nullptr);
}

// ---- the pin index ------------------------------------------------------------------------------

void ComponentPartition::indexPins(int16_t c, const Component& comp) {
    // A component may name a symbol that does not exist. It then has no pins in the index, but its
    // entry in users_ stays, and symbolAdded brings the pins in when the symbol arrives.
    const Symbol* s = symbols_.find(comp.symbol);
    if (!s) return;
    s->entries.forEach([&](int, uint32_t id, const PadEntry& e) {
        pins_.insertPoint(pinKey(c, id), comp.place.apply(e.x, e.y));
    });
}

// The positions are computed again from the record, not remembered. This must therefore run while
// the symbol and the placement are still those the pins were indexed with; otherwise the old
// points are not found and stay behind.
void ComponentPartition::unindexPins(int16_t c, const Component& comp) {
    const Symbol* s = symbols_.find(comp.symbol);
    if (!s) return;
    s->entries.forEach([&](int, uint32_t id, const PadEntry& e) {
        pins_.erasePoint(pinKey(c, id), comp.place.apply(e.x, e.y));
    });
}

void ComponentPartition::link(int16_t c, int16_t symbol) {
    // Symbol 0 means no symbol and is not tracked.
    if (symbol != 0) users_[symbol].insert(c);
}

void ComponentPartition::unlink(int16_t c, int16_t symbol) {
    auto it = users_.find(symbol);
    if (it == users_.end()) return;
    it->second.erase(c);
    // An empty set must go, since refersTo looks only for the key and would keep the handle
    // blocked.
    if (it->second.empty()) users_.erase(it);
}

bool ComponentPartition::refersTo(int16_t symbol) const {
    return users_.count(symbol) != 0;
}

// Runs for a handle that components may already refer to. The lookup in the table needs no check,
// because users_ holds only components that exist: adopt links after adding, and remove unlinks
// before deleting.
void ComponentPartition::symbolAdded(int16_t handle) {
    auto it = users_.find(handle);
    if (it == users_.end()) return;
    for (int16_t c : it->second) indexPins(c, *table_.find(c));
}

// Has to be called while the symbol can still be read. The components keep their reference, so a
// symbol added later under this handle gives them pins again.
void ComponentPartition::symbolRemoving(int16_t handle) {
    auto it = users_.find(handle);
    if (it == users_.end()) return;
    for (int16_t c : it->second) unindexPins(c, *table_.find(c));
}

// The entry must already be in the symbol, since its position is read from there; one point is
// added for each component using the symbol.
void ComponentPartition::entryAdded(int16_t handle, uint32_t entryId) {
    auto it = users_.find(handle);
    if (it == users_.end()) return;
    const PadEntry& e = symbols_.find(handle)->entries.byId(entryId);
    for (int16_t c : it->second) pins_.insertPoint(pinKey(c, entryId), table_.find(c)->place.apply(e.x, e.y));
}

// The entry must still be in the symbol, as its position is needed to find the points to erase.
void ComponentPartition::entryRemoving(int16_t handle, uint32_t entryId) {
    auto it = users_.find(handle);
    if (it == users_.end()) return;
    const PadEntry& e = symbols_.find(handle)->entries.byId(entryId);
    for (int16_t c : it->second) pins_.erasePoint(pinKey(c, entryId), table_.find(c)->place.apply(e.x, e.y));
}

// ---- records ------------------------------------------------------------------------------------

Component* ComponentPartition::edit(int16_t c) {
    Component* comp = table_.find(c);
    // The change is marked as soon as the record is handed out, so callers check their arguments
    // before they call this.
    if (comp) mark_.touch();
    return comp;
}

int16_t ComponentPartition::create(std::string_view name) {
    Component c;
    c.name = std::string(name);
    return adopt(0, std::move(c));
}

// With h = 0 a free handle is chosen; any other h must be positive and unused. Returns the handle,
// or 0 on refusal. The checks come before the record is added, so a refusal leaves no half-entered
// component.
int16_t ComponentPartition::adopt(int16_t h, Component c) {
    if (!capacity_.fits(1) || !table_.makeRoom()) return 0;
    if (!limits::coord(c.place.x) || !limits::coord(c.place.y) || !limits::coord(c.textX) ||
        !limits::coord(c.textY))
        return 0;
    // An empty text is refused because an empty string slot is held as no entry at all, as
    // setString does it.
    for (const auto& [k, text] : c.strings)
        if (k < 1 || k > limits::kStringSlots || text.empty() || text.size() > limits::kTextLength) return 0;
    if (h == 0) {
        h = table_.freeHandle(1, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        return 0;
    }
    // Stored in the form recordName gives; findByName converts its argument the same way, so the
    // two can be compared.
    c.name = recordName(c.name);
    // The record has been moved from c here, so the steps below read it through the reference to
    // the table's copy.
    const Component& added = table_.add(h, std::make_unique<Component>(std::move(c)));
    byName_.add(h, added.name, [&](int16_t o) { return table_.positionOf(o); });
    link(h, added.symbol);
    indexPins(h, added);
    capacity_.take(1);
    mark_.touch();
    return h;
}

bool ComponentPartition::remove(int16_t c) {
    Component* comp = table_.find(c);
    if (!comp) return false;
    // The pins, the symbol link and the name are all undone from the record's own fields, so these
    // steps must precede its removal from the table.
    unindexPins(c, *comp);
    unlink(c, comp->symbol);
    byName_.remove(c, comp->name);
    table_.remove(c);
    capacity_.give(1);
    mark_.touch();
    return true;
}

int16_t ComponentPartition::findByName(std::string_view name) const {
    return byName_.oldest(recordName(name), [](int16_t) { return true; });
}

std::optional<RecordTable<Component>::Hit> ComponentPartition::next(int p) const {
    return table_.next(p, [](int16_t, const Component&) { return true; });
}

// The users of a symbol are not kept in table order, so all of them are looked at and the lowest
// position not below p wins. With users at positions 7, 3 and 5, p = 4 gives 5; calling again with
// 6 gives 7.
std::optional<RecordTable<Component>::Hit> ComponentPartition::nextUsingSymbol(int p, int16_t symbol) const {
    auto it = users_.find(symbol);
    if (it == users_.end()) return std::nullopt;
    std::optional<RecordTable<Component>::Hit> best;
    for (int16_t c : it->second) {
        const int pos = table_.positionOf(c);
        if (pos >= p && (!best || pos < best->position)) best = RecordTable<Component>::Hit{c, pos};
    }
    return best;
}

// The symbols stay, and so do the observer and the guard, so components can be added again at
// once.
void ComponentPartition::clear() {
    table_.clear();
    byName_.clear();
    users_.clear();
    pins_.clear();
    capacity_.reset();
}

// The one way to change a symbol or placement: pins and link go out with the old values, the
// change is made, and they come back with the new ones. A change made past this would leave pins
// at their old places.
template <class F>
bool ComponentPartition::replace(int16_t c, F&& change) {
    Component* comp = edit(c);
    if (!comp) return false;
    unindexPins(c, *comp);
    unlink(c, comp->symbol);
    change(*comp);
    link(c, comp->symbol);
    indexPins(c, *comp);
    return true;
}

// The symbol need not exist yet; its pins then follow through symbolAdded.
bool ComponentPartition::setSymbol(int16_t c, int16_t symbol) {
    return replace(c, [&](Component& comp) { comp.symbol = symbol; });
}

// The device plays no part in the pin positions, so a plain edit is enough.
bool ComponentPartition::setDevice(int16_t c, int16_t device) {
    Component* comp = edit(c);
    if (!comp) return false;
    comp->device = device;
    return true;
}

// Bits 1, 2 and 4 of the mask choose which fields are taken over: a mask of 5 sets p and mi and
// leaves r.
bool ComponentPartition::setOrientation(int16_t c, int16_t p, int16_t r, int16_t mi, int16_t mask) {
    return replace(c, [&](Component& comp) {
        if (mask & 1) comp.place.p = p;
        if (mask & 2) comp.place.r = r;
        if (mask & 4) comp.place.mi = mi;
    });
}

bool ComponentPartition::move(int16_t c, int16_t x, int16_t y) {
    // Checked before replace, so a refused move neither marks a change nor touches the pins.
    if (!limits::coord(x) || !limits::coord(y)) return false;
    return replace(c, [&](Component& comp) {
        comp.place.x = x;
        comp.place.y = y;
    });
}

// The text position is relative to the component, as findAt runs it through the placement; a move
// therefore carries the text along without a change here.
bool ComponentPartition::setTextAt(int16_t c, int16_t x, int16_t y) {
    if (!limits::coord(x) || !limits::coord(y)) return false;
    Component* comp = edit(c);
    if (!comp) return false;
    comp->textX = x;
    comp->textY = y;
    return true;
}

bool ComponentPartition::setText(int16_t c, int16_t attr, int16_t size, int16_t rotation) {
    Component* comp = edit(c);
    if (!comp) return false;
    comp->textAttr = attr;
    comp->textSize = size;
    comp->textRotation = rotation;
    return true;
}

bool ComponentPartition::setString(int16_t c, int k, std::string_view text) {
    if (k < 1 || k > limits::kStringSlots) return false;
    Component* comp = edit(c);
    if (!comp) return false;
    if (text.empty())
        comp->strings.erase(static_cast<int16_t>(k));
    else
        comp->strings[static_cast<int16_t>(k)] = cutText(text);
    return true;
}

// Null means either no such component or an empty slot. The pointer leads into the record, so it
// must not be kept past a change of that string or the removal of the component.
const std::string* ComponentPartition::string(int16_t c, int k) const {
    const Component* comp = table_.find(c);
    if (!comp) return nullptr;
    auto it = comp->strings.find(static_cast<int16_t>(k));
    return it == comp->strings.end() ? nullptr : &it->second;
}

// The pins of a hidden component stay in the index; nearestPin and findAt pass over them by
// testing this field.
bool ComponentPartition::setShown(int16_t c, bool shown) {
    Component* comp = edit(c);
    if (!comp) return false;
    comp->shown = shown;
    return true;
}

bool ComponentPartition::setFlags(int16_t c, int16_t v, int16_t m) {
    Component* comp = edit(c);
    if (!comp) return false;
    comp->flags = applyMask(comp->flags, v, m);
    return true;
}

void ComponentPartition::clearFlagsAll(int16_t v, int16_t m) {
    table_.forEach([&](int16_t, Component& comp) { comp.flags = applyMask(comp.flags, v, m); });
    mark_.touch();
}

// Adds bit 64 and clears it nowhere, so marks from an earlier call stay beside the new ones.
void ComponentPartition::markByPrefix(std::string_view prefix) {
    table_.forEach([&](int16_t, Component& comp) {
        if (nameHasPrefix(comp.name, prefix)) comp.flags = static_cast<int16_t>(comp.flags | 64);
    });
    mark_.touch();
}

// ---- pins ---------------------------------------------------------------------------------------

std::optional<PlacedPin> ComponentPartition::pin(int16_t c, int k) const {
    const Component* comp = table_.find(c);
    if (!comp) return std::nullopt;
    const PadEntry* e = symbols_.entry(comp->symbol, k);
    if (!e) return std::nullopt;
    // On a mirrored component the pad is returned with its sides exchanged, so callers get it as
    // it lies on the board.
    return PlacedPin{k, comp->place.apply(e->x, e->y), comp->place.mirrored() ? otherSide(*e) : *e};
}

std::optional<PinHit> ComponentPartition::findPinAt(int x, int y, int tx, int ty) const {
    // A trace end or pin position mostly lies on its pin: the box of a mil about it is asked first.
    // Its best pin stands when it is no farther than that mil, for any pin of the whole box that
    // were nearer, or as near, would lie within that mil on both axes too.
    const int first = std::min({tx, ty, 1});
    // With tx = ty = 5 the first box reaches 1. A pin 1 off on one axis has squared distance 1 and
    // is accepted; one off by 1 on both axes has 2, so the whole box is searched. A tolerance of 0
    // makes the first box 0, and only an exact hit ends the search early.
    if (first < tx || first < ty) {
        int64_t distance = 0;
        auto hit = nearestPin(x, y, first, first, distance);
        if (hit && distance <= int64_t{first} * first) return hit;
    }
    int64_t distance = 0;
    return nearestPin(x, y, tx, ty, distance);
}

std::optional<PinHit> ComponentPartition::nearestPin(int x, int y, int tx, int ty,
                                                     int64_t& bestDistance) const {
    // bestDistance is given a value only together with a hit, so the caller may use it only when
    // one is returned.
    const LayoutBox box = LayoutBox::around(x, y, tx, ty);
    const LayoutPoint target{x, y};
    std::optional<PinHit> best;
    pins_.visit(box, [&](uint64_t key) {
        // The upper half of the key holds the component, the lower half the entry id:
        // 0x0000000C00000007 is component 12, entry id 7. The id is turned into the pin number
        // below.
        const auto c = static_cast<int16_t>(static_cast<uint16_t>(key >> 32));
        const Component* comp = table_.find(c);
        if (!comp || !comp->shown) return;
        const Symbol* s = symbols_.find(comp->symbol);
        const int n = s ? s->entries.numberOf(static_cast<uint32_t>(key)) : 0;
        if (n == 0) return;
        const PadEntry& e = s->entries.at(n);
        const LayoutPoint at = comp->place.apply(e.x, e.y);
        if (!box.contains(at)) return;
        const int64_t d = distanceSquared(at, target);
        // Equal distances go to the lower component handle, then to the lower pin number, so the
        // answer does not depend on the order in which the index is visited.
        if (!best || std::tie(d, c, n) < std::tie(bestDistance, best->component, best->pin)) {
            best = PinHit{c, n, at};
            bestDistance = d;
        }
    });
    return best;
}

// Finds the lowest pin number from k on that lies in the box, so a caller can go on with the pin
// after the last hit. Hidden components are not left out here.
std::optional<PinHit> ComponentPartition::pinInBox(int16_t c, int k, const LayoutBox& box) const {
    const Component* comp = table_.find(c);
    const Symbol* s = comp ? symbols_.find(comp->symbol) : nullptr;
    if (!s) return std::nullopt;
    const int from = std::max(k, 1);
    // A small box asks the index; a box that covers much of the board reads the pins in order.
    const int64_t span = (int64_t{box.xmax} - box.xmin) / 64 * ((int64_t{box.ymax} - box.ymin) / 64);
    // The span counts cells of 64 by 64: a box of 640 by 640 gives 100, one of 1280 by 1280 gives
    // 400 and is read in order. Starting at pin 1, a symbol of up to 64 pins is read in order too,
    // whatever the box.
    if (span > 256 || s->entries.size() - from < 64) {
        for (int n = from; n <= s->entries.size(); ++n) {
            const PadEntry& e = s->entries.at(n);
            const LayoutPoint at = comp->place.apply(e.x, e.y);
            if (box.contains(at)) return PinHit{c, n, at};
        }
        return std::nullopt;
    }
    // The index does not promise pin order, so the lowest number seen so far is kept and higher
    // ones are skipped before their position is computed.
    std::optional<PinHit> best;
    pins_.visit(box, [&](uint64_t key) {
        if (static_cast<int16_t>(static_cast<uint16_t>(key >> 32)) != c) return;
        const int n = s->entries.numberOf(static_cast<uint32_t>(key));
        if (n < from || (best && n >= best->pin)) return;
        const PadEntry& e = s->entries.at(n);
        const LayoutPoint at = comp->place.apply(e.x, e.y);
        if (box.contains(at)) best = PinHit{c, n, at};
    });
    return best;
}

std::optional<LayoutBox> ComponentPartition::extent(const Component& comp) const {
    const Symbol* s = symbols_.find(comp.symbol);
    if (!s) return std::nullopt;
    // The box is gathered in the symbol's own coordinates and placed once at the end. A symbol
    // with no pads or elements gives no extent.
    LayoutBox b = LayoutBox::empty();
    s->entries.forEach([&](int, uint32_t, const PadEntry& e) {
        // Half of the largest pad size is taken in both directions, so the pad's box is a square:
        // a largest size of 50 reaches 25 each way.
        const int32_t r = std::max({e.cl, e.cm, e.sl, e.sm, e.ml}) / 2;
        b.add(LayoutBox::around(e.x, e.y, r, r));
    });
    s->elements.forEach(
        [&](int, uint32_t, const Element& e) { b.add(elementExtent(e, symbols_.textMetrics())); });
    if (b.isEmpty()) return std::nullopt;
    return comp.place.apply(b);
}

int16_t ComponentPartition::findAt(int x, int y, int tx, int ty) const {
    const LayoutBox box = LayoutBox::around(x, y, tx, ty);
    const LayoutPoint target{x, y};
    int16_t best = 0;
    int64_t bestDistance = 0;
    auto consider = [&](int16_t c, LayoutPoint from) {
        const int64_t d = distanceSquared(from, target);
        // A best of 0 can mean nothing found yet, because adopt never gives out handle 0. At equal
        // distance the lower handle wins.
        if (best == 0 || std::tie(d, c) < std::tie(bestDistance, best)) {
            best = c;
            bestDistance = d;
        }
    };
    // The first pass looks at text positions, and only here do the tolerances count. A text hit
    // ends the search even when the point also lies inside another component.
    table_.forEach([&](int16_t c, const Component& comp) {
        if (!comp.shown) return;
        const LayoutPoint text = comp.place.apply(comp.textX, comp.textY);
        if (box.contains(text)) consider(c, text);
    });
    if (best != 0) return best;
    // The second pass takes components whose extent holds the point itself. Where several overlap,
    // the one whose own place is nearest wins, not the one with the smallest box.
    table_.forEach([&](int16_t c, const Component& comp) {
        if (!comp.shown) return;
        auto b = extent(comp);
        if (b && b->contains(target)) consider(c, {comp.place.x, comp.place.y});
    });
    return best;
}

}  // namespace aw::resident
