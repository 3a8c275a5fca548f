/*
 * Holds the symbols by handle, each with its numbered entries and elements, and keeps what is
 * derived from them in step: the name index, each symbol's spatial index, the units taken, the
 * change mark and the observer's view. An edit looks the symbol up, checks the new values, changes
 * the record, and then settles the units and the mark. A refused edit returns 0, false or null and
 * leaves the records alone. Callers speak in numbers from 1, while the spatial index, the observer
 * and the last element read go by id.
 */
#include "resident/database/symbol_partition.h"

#include <algorithm>
#include <cstdlib>

#include "resident/database/limits.h"
#include "resident/database/names.h"

namespace aw::resident {

namespace {
// The mask only says which bits are cleared; v goes in whole, even outside m. With f = 12, m = 4
// and v = 1 the result is 9.
inline int16_t applyMask(int16_t f, int16_t v, int16_t m) {
    return static_cast<int16_t>((f & ~m) | v);
}
}  // namespace

// ---- records ------------------------------------------------------------------------------------

Symbol* SymbolPartition::edit(int16_t h) {
    Symbol* s = table_.find(h);
    // The mark is touched as soon as the symbol is found, before the caller changes anything, so
    // rename() to the same name counts as a change as well.
    if (s) touch(h);
    return s;
}

void SymbolPartition::touch(int16_t h) {
    // Changes to the scratch symbol are not counted as work.
    if (h != kScratchSymbol) mark_.touch();
}

void SymbolPartition::indexName(int16_t h, const std::string& name) {
    // The index asks for positions by handle, so the symbol must already be in table_ under h; an
    // unknown handle would give -1.
    byName_.add(h, name, [&](int16_t o) { return table_.positionOf(o); });
}

int16_t SymbolPartition::create(int16_t h, std::string_view name) {
    return adopt(h, SymbolContent{std::string(name), 0, {}, {}});
}

// Takes a whole symbol in one go. Every check comes before the record is built, so a refusal (0)
// adds nothing and takes no units.
int16_t SymbolPartition::adopt(int16_t h, SymbolContent content) {
    const int64_t units = 1 + static_cast<int64_t>(content.entries.size() + content.elements.size());
    if (!capacity_.fits(units) || !table_.makeRoom()) return 0;
    // A TEXT's length is set from its text before validElement() sees it; whatever the caller left
    // in g[2] does not matter.
    for (auto& e : content.elements)
        if (e.type == kText) e.g[2] = static_cast<int16_t>(e.text.size());
    if (content.entries.size() > limits::kMaxNumbered || content.elements.size() > limits::kMaxNumbered ||
        !std::all_of(content.entries.begin(), content.entries.end(), validEntry) ||
        !std::all_of(content.elements.begin(), content.elements.end(), validElement))
        return 0;
    if (h == 0) {
        // The search starts at 1 and passes over handles that are taken or that the guard refuses.
        h = table_.freeHandle(1, [&](int16_t c) { return !guard_ || !guard_(c); });
        if (h == 0) return 0;
    } else if (table_.contains(h)) {
        return 0;
    }
    auto s = std::make_unique<Symbol>();
    s->name = recordName(content.name);
    s->flags = content.flags;
    s->entries.reserve(content.entries.size());
    for (auto& e : content.entries) s->entries.append(e);
    s->elements.reserve(content.elements.size());
    for (auto& e : content.elements) s->elements.append(std::move(e));
    Symbol& added = table_.add(h, std::move(s));
    // The spatial index is keyed by id, and the batch lets the grid place all the elements
    // together instead of one by one.
    added.elementIndex.openBatch();
    for (int n = 1; n <= added.elements.size(); ++n) indexElement(added, added.elements.idAt(n));
    added.elementIndex.closeBatch();
    indexName(h, added.name);
    capacity_.take(units);
    touch(h);
    // Remembers the mark's count just after this addition. If it left the count at 8 and it is
    // still 8 when renumber() makes this the scratch symbol, the count goes back to 7.
    newest_ = {h, mark_.count};
    // Told last, when the symbol can be found by handle and by name.
    if (observer_) observer_->symbolAdded(h);
    return h;
}

bool SymbolPartition::remove(int16_t h) {
    Symbol* s = table_.find(h);
    if (!s) return false;
    // Told first, while the symbol and its entries can still be read. The name and the counts are
    // also used before table_.remove(), which ends the life of *s.
    if (observer_) observer_->symbolRemoving(h);
    if (lastElement_ && lastElement_->handle == h) lastElement_.reset();
    byName_.remove(h, s->name);
    capacity_.give(1 + s->entries.size() + s->elements.size());
    table_.remove(h);
    touch(h);
    return true;
}

int16_t SymbolPartition::findByName(std::string_view name) const {
    // Only positive handles are found by name; among several symbols with the name the oldest is
    // taken.
    return byName_.oldest(recordName(name), [](int16_t h) { return h > 0; });
}

bool SymbolPartition::rename(int16_t h, std::string_view name) {
    Symbol* s = edit(h);
    if (!s) return false;
    // The old name must leave the index before it is overwritten, since the index is searched by
    // it.
    byName_.remove(h, s->name);
    s->name = recordName(name);
    indexName(h, s->name);
    return true;
}

bool SymbolPartition::setFlags(int16_t h, int16_t v, int16_t m) {
    Symbol* s = edit(h);
    if (!s) return false;
    s->flags = applyMask(s->flags, v, m);
    return true;
}

void SymbolPartition::clearFlagsAll(int16_t v, int16_t m) {
    table_.forEach([&](int16_t, Symbol& s) { s.flags = applyMask(s.flags, v, m); });
    mark_.touch();
}

void SymbolPartition::markByPrefix(std::string_view prefix) {
    table_.forEach([&](int16_t h, Symbol& s) {
        // Only adds the bit: symbols that do not match keep theirs from earlier calls, and handles
        // below 1 are passed over.
        if (h > 0 && nameHasPrefix(s.name, prefix)) s.flags = static_cast<int16_t>(s.flags | 64);
    });
    mark_.touch();
}

bool SymbolPartition::renumber(int16_t from, int16_t to) {
    // Handle 0 is refused because it means "none" elsewhere. Equal handles are refused too, as
    // `to` is then taken.
    if (to == 0 || !table_.contains(from) || table_.contains(to)) return false;
    // For the observer a new handle is a removal and an addition, though the record keeps its
    // position and its contents.
    if (observer_) observer_->symbolRemoving(from);
    const std::string name = table_.find(from)->name;
    byName_.remove(from, name);
    table_.rehandle(from, to);
    indexName(to, name);
    // The element's id does not change with the handle, so the last element read stays valid.
    if (lastElement_ && lastElement_->handle == from) lastElement_->handle = to;
    // A symbol added only to become the scratch symbol (the help drawing) was never work.
    if (to == kScratchSymbol && newest_.handle == from && newest_.count == mark_.count)
        mark_.takeBack(mark_.count - 1);
    else
        mark_.touch();
    if (observer_) observer_->symbolAdded(to);
    return true;
}

std::optional<RecordTable<Symbol>::Hit> SymbolPartition::next(int p) const {
    // p is a position, not a handle; a walk goes on from the hit's position + 1 and may delete the
    // symbol it stands on.
    return table_.next(p, [](int16_t h, const Symbol&) { return h > 0; });
}

// Drops the records and all that refers to them, without telling the observer or touching the
// mark; the text metrics stay. newest_ is reset so that renumber() cannot match a symbol from
// before.
void SymbolPartition::clear() {
    table_.clear();
    byName_.clear();
    capacity_.reset();
    lastElement_.reset();
    lastEntryShape_.reset();
    newest_ = {};
}

// ---- entries ------------------------------------------------------------------------------------

int SymbolPartition::addEntry(int16_t h, int pos, const PadEntry& e) {
    Symbol* s = table_.find(h);
    if (!s || !validEntry(e) || !capacity_.fits(1) || s->entries.size() >= limits::kMaxNumbered) return 0;
    // -1 appends; otherwise pos is the number the entry will have. With 3 entries, 4 still appends
    // and 5 is refused.
    const int n = pos == -1 ? s->entries.size() + 1 : pos;
    if (n < 1 || n > s->entries.size() + 1) return 0;
    uint32_t id = s->entries.insert(n, e);
    capacity_.take(1);
    touch(h);
    if (observer_) observer_->entryAdded(h, id);
    return n;
}

const PadEntry* SymbolPartition::entry(int16_t h, int n) const {
    const Symbol* s = table_.find(h);
    return s && s->entries.has(n) ? &s->entries.at(n) : nullptr;
}

bool SymbolPartition::updateEntry(int16_t h, int n, const PadEntry& sizes) {
    Symbol* s = table_.find(h);
    if (!s || !s->entries.has(n)) return false;
    // Works on a copy, so sizes that fail validEntry() never reach the record. Position, shape and
    // label place are kept, whatever `sizes` holds for them.
    PadEntry e = s->entries.at(n);
    e.cl = sizes.cl;
    e.cm = sizes.cm;
    e.sl = sizes.sl;
    e.sm = sizes.sm;
    e.ml = sizes.ml;
    e.hole = sizes.hole;
    e.category = sizes.category;
    if (!validEntry(e)) return false;
    s->entries.at(n) = e;
    touch(h);
    return true;
}

bool SymbolPartition::setEntryShape(int16_t h, int n, int16_t bits, int16_t mask) {
    Symbol* s = table_.find(h);
    if (!s || !s->entries.has(n)) return false;
    PadEntry& e = s->entries.at(n);
    // Unlike applyMask(), bits outside the mask are dropped: shape 6 with mask 3 and bits 5
    // becomes 5.
    e.shape = static_cast<int16_t>((e.shape & ~mask) | (bits & mask));
    touch(h);
    return true;
}

bool SymbolPartition::moveEntry(int16_t h, int n, int16_t x, int16_t y) {
    Symbol* s = table_.find(h);
    if (!s || !s->entries.has(n) || !limits::coord(x) || !limits::coord(y)) return false;
    const uint32_t id = s->entries.idAt(n);
    // The removal is announced while the entry still has its old coordinates and the addition once
    // it has the new ones, so an observer that files entries by place can find both.
    if (observer_) observer_->entryRemoving(h, id);
    s->entries.at(n).x = x;
    s->entries.at(n).y = y;
    touch(h);
    if (observer_) observer_->entryAdded(h, id);
    return true;
}

bool SymbolPartition::deleteEntry(int16_t h, int n) {
    Symbol* s = table_.find(h);
    if (!s || !s->entries.has(n)) return false;
    // Announced before the erase, while the number still leads to the id.
    if (observer_) observer_->entryRemoving(h, s->entries.idAt(n));
    s->entries.erase(n);
    capacity_.give(1);
    touch(h);
    return true;
}

int SymbolPartition::findEntryAt(int16_t h, int start, int x, int y, int tx, int ty) const {
    const Symbol* s = table_.find(h);
    if (!s) return 0;
    for (int n = std::max(start, 1); n <= s->entries.size(); ++n) {
        const PadEntry& e = s->entries.at(n);
        // The tolerances are inclusive: x = 100 with tx = 5 takes 95 to 105. To find the next
        // match, start again at the returned number + 1.
        if (std::abs(e.x - x) <= tx && std::abs(e.y - y) <= ty) return n;
    }
    return 0;
}

std::optional<LayoutBox> SymbolPartition::entryExtents(int16_t h, int first, const Placement& place) const {
    const Symbol* s = table_.find(h);
    if (!s) return std::nullopt;
    LayoutBox b = LayoutBox::empty();
    for (int n = std::max(first, 1); n <= s->entries.size(); ++n) {
        const PadEntry& e = s->entries.at(n);
        // Only the entries' placed centres count, not their pad sizes. When no entry is left from
        // `first` on, the box stays empty and there is no result.
        b.add(place.apply(e.x, e.y));
    }
    if (b.isEmpty()) return std::nullopt;
    return b;
}

// ---- elements -----------------------------------------------------------------------------------

void SymbolPartition::indexElement(Symbol& s, uint32_t id) {
    s.elementIndex.insertBox(id, elementExtent(s.elements.byId(id), metrics_));
}

void SymbolPartition::unindexElement(Symbol& s, uint32_t id) {
    // The cells are worked out again from the element as it stands, so this must run before its
    // geometry, its text or the metrics change; otherwise the old cells would keep the id.
    s.elementIndex.eraseBox(id, elementExtent(s.elements.byId(id), metrics_));
}

// Gives direct access without checking or re-indexing, so it suits only fields such as flags and
// connection. A change that affects the extent goes through changeElement().
Element* SymbolPartition::editElement(int16_t h, int n) {
    Symbol* s = table_.find(h);
    if (!s || !s->elements.has(n)) return nullptr;
    touch(h);
    return &s->elements.at(n);
}

int SymbolPartition::addElement(int16_t h, Element e) {
    Symbol* s = table_.find(h);
    // The length comes from the text and is held to 255 before the cast: 300 characters give a
    // g[2] of 255.
    if (e.type == kText) e.g[2] = static_cast<int16_t>(std::min<std::size_t>(e.text.size(), 255));
    if (!s || !validElement(e) || !capacity_.fits(1) || s->elements.size() >= limits::kMaxNumbered) return 0;
    uint32_t id = s->elements.append(std::move(e));
    indexElement(*s, id);
    capacity_.take(1);
    touch(h);
    return s->elements.size();
}

bool SymbolPartition::deleteElement(int16_t h, int n) {
    Symbol* s = table_.find(h);
    if (!s || !s->elements.has(n)) return false;
    const uint32_t id = s->elements.idAt(n);
    // The last element read and the index entry go first; both need the element's id, and the
    // index also needs its extent.
    if (lastElement_ && lastElement_->handle == h && lastElement_->id == id) lastElement_.reset();
    unindexElement(*s, id);
    s->elements.erase(n);
    capacity_.give(1);
    touch(h);
    return true;
}

// Applies `change` to a copy and checks that, so a refusal leaves both the record and the index as
// they were. The old extent is taken out before the new element is stored and indexed, under the
// same id.
template <class Change>
bool SymbolPartition::changeElement(int16_t h, int n, Change&& change) {
    Symbol* s = table_.find(h);
    if (!s || !s->elements.has(n)) return false;
    Element changed = s->elements.at(n);
    change(changed);
    if (!validElement(changed)) return false;
    const uint32_t id = s->elements.idAt(n);
    unindexElement(*s, id);
    s->elements.at(n) = std::move(changed);
    indexElement(*s, id);
    touch(h);
    return true;
}

bool SymbolPartition::setElementGeometry(int16_t h, int n, const std::array<int16_t, 5>& g) {
    return changeElement(h, n, [&](Element& e) {
        e.g = g;
        if (e.type == kText) e.g[2] = static_cast<int16_t>(e.text.size());  // its length
    });
}

// Re-indexed like the geometry: a TEXT's size class and rotation shape its extent.
bool SymbolPartition::setElementAttr(int16_t h, int n, int16_t layer, int16_t width, int16_t rotation) {
    return changeElement(h, n, [&](Element& e) {
        e.layer = layer;
        e.width = width;
        e.rotation = rotation;
    });
}

bool SymbolPartition::setElementFlags(int16_t h, int n, int16_t v, int16_t m) {
    Element* e = editElement(h, n);
    if (!e) return false;
    e->flags = applyMask(e->flags, v, m);
    return true;
}

bool SymbolPartition::setElementConnection(int16_t h, int n, int16_t c) {
    Element* e = editElement(h, n);
    if (!e) return false;
    e->connection = c;
    return true;
}

void SymbolPartition::clearElementFlags(int16_t h, int16_t v, int16_t m) {
    // One touch covers the whole pass, and it counts even when the symbol has no elements.
    Symbol* s = edit(h);
    if (!s) return;
    for (int n = 1; n <= s->elements.size(); ++n) {
        Element& e = s->elements.at(n);
        e.flags = applyMask(e.flags, v, m);
    }
}

// c is the first number looked at, with anything below 1 read as 1, so a caller goes on from the
// last hit's number + 1.
template <class Match>
std::optional<ElementHit> SymbolPartition::scan(int16_t h, int c, Match&& match) const {
    const Symbol* s = table_.find(h);
    if (!s) return std::nullopt;
    for (int n = std::max(c, 1); n <= s->elements.size(); ++n)
        if (match(s->elements.at(n))) return ElementHit{n, &s->elements.at(n)};
    return std::nullopt;
}

std::optional<ElementHit> SymbolPartition::nextElement(int16_t h, int c) const {
    return scan(h, c, [](const Element&) { return true; });
}

std::optional<ElementHit> SymbolPartition::nextFlagged(int16_t h, int c, int16_t bits) const {
    return scan(h, c, [&](const Element& e) { return (e.flags & bits) != 0; });
}

std::optional<ElementHit> SymbolPartition::nextByKey(int16_t h, int c, int16_t mask, int16_t key) const {
    // Any one bit of the mask is enough, but the connection must equal the key.
    return scan(h, c, [&](const Element& e) { return (e.flags & mask) != 0 && e.connection == key; });
}

std::optional<ElementHit> SymbolPartition::findElementAt(int16_t h, int c, int16_t mask, const LayoutBox& box,
                                                         uint16_t visibleLayers) const {
    const Symbol* s = table_.find(h);
    if (!s) return std::nullopt;
    const int from = std::max(c, 1);
    int best = 0;
    // The grid hands out ids in no useful order and an element once per cell, so the lowest number
    // is kept: visits to 9, 4, 4 and 7 end with 4.
    s->elementIndex.visit(box, [&](uint64_t key) {
        const auto id = static_cast<uint32_t>(key);
        const int n = s->elements.numberOf(id);
        // Repeats and numbers that cannot win leave here, before the costlier extent test.
        if (n < from || (best != 0 && n >= best)) return;
        const Element& e = s->elements.byId(id);
        // The layer is checked before it is used as a shift count. A visibleLayers of 6 shows
        // layers 1 and 2.
        if ((e.flags & mask) == 0 || !limits::layer(e.layer) || ((visibleLayers >> e.layer) & 1) == 0) return;
        // Sharing a cell with the box only makes an element a candidate; its extent decides.
        if (!elementExtent(e, metrics_).meets(box)) return;
        best = n;
    });
    if (best == 0) return std::nullopt;
    return ElementHit{best, &s->elements.at(best)};
}

int16_t SymbolPartition::newConnection(int16_t h, int16_t mask) const {
    const Symbol* s = table_.find(h);
    int32_t highest = 0;
    if (s)
        for (int n = 1; n <= s->elements.size(); ++n) {
            const Element& e = s->elements.at(n);
            // Starting from 0 leaves negative connections out: 3 and 8 give 9, and no match or no
            // symbol gives 1. The cap below keeps the result within 16 bits.
            if ((e.flags & mask) != 0) highest = std::max<int32_t>(highest, e.connection);
        }
    return static_cast<int16_t>(std::min<int32_t>(highest + 1, 32767));
}

std::optional<LayoutBox> SymbolPartition::elementExtents(int16_t h, const Placement& place,
                                                         int16_t mask) const {
    const Symbol* s = table_.find(h);
    if (!s) return std::nullopt;
    LayoutBox b = LayoutBox::empty();
    for (int n = 1; n <= s->elements.size(); ++n) {
        const Element& e = s->elements.at(n);
        // An element counts when it has any bit of the mask, so a mask of 0 gives no box.
        if ((e.flags & mask) != 0) b.add(place.apply(elementExtent(e, metrics_)));
    }
    if (b.isEmpty()) return std::nullopt;
    return b;
}

void SymbolPartition::addConductorWidths(int16_t h, int layerChoice, WidthHistogram& out) const {
    const Symbol* s = table_.find(h);
    if (!s) return;
    for (int n = 1; n <= s->elements.size(); ++n) {
        const Element& e = s->elements.at(n);
        // A TEXT's width is a size class and not a line width, so it is left out. A layerChoice of
        // -1 takes layers 1 to 14, and a choice outside them adds nothing.
        if (e.type == kText || e.layer < 1 || e.layer > 14) continue;
        if (layerChoice == -1 || layerChoice == e.layer) out.add(e.width);
    }
}

void SymbolPartition::noteElementRead(int16_t h, int n) {
    const Symbol* s = table_.find(h);
    // Kept by id, because the number would lead to another element once an earlier one is deleted.
    if (s && s->elements.has(n)) lastElement_ = ElementRef{h, s->elements.idAt(n)};
}

const Element* SymbolPartition::lastElementRead() const {
    if (!lastElement_) return nullptr;
    const Symbol* s = table_.find(lastElement_->handle);
    // Both the symbol and the id are looked up afresh, so the reference yields null and not a
    // stale pointer when either is gone.
    if (!s || s->elements.numberOf(lastElement_->id) == 0) return nullptr;
    return &s->elements.byId(lastElement_->id);
}

void SymbolPartition::setTextMetrics(const TextMetrics& m) {
    if (m == metrics_) return;
    metrics_ = m;
    table_.forEach([&](int16_t, Symbol& s) {
        // Cleared as a whole: with the new metrics already in place, unindexElement() would work
        // out different cells from those a TEXT was filed under. The records do not change, so the
        // mark is not touched.
        s.elementIndex.clear();
        s.elementIndex.openBatch();
        for (int n = 1; n <= s.elements.size(); ++n) indexElement(s, s.elements.idAt(n));
        s.elementIndex.closeBatch();
    });
}

}  // namespace aw::resident
