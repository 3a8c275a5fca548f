#pragma once
// The library symbol memory: symbols by handle (positive handles are library symbols, negative ones
// special layout objects), their entries and elements numbered 1..N, the element index of each
// symbol, the name index, and the memory of the last element read.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resident/database/element_geometry.h"
#include "resident/database/name_index.h"
#include "resident/database/numbered_list.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"
#include "resident/database/spatial_grid.h"
#include "resident/database/symbol_records.h"
#include "resident/database/width_histogram.h"

namespace aw::resident {

struct Symbol {
    std::string name;
    int16_t flags = 0;
    NumberedList<PadEntry> entries;
    NumberedList<Element> elements;
    SpatialGrid elementIndex{256};  // element ids by extent
};

// Told of every change that moves a symbol's entries, so the placed pins can follow.
class SymbolObserver {
public:
    virtual ~SymbolObserver() = default;
    virtual void symbolAdded(int16_t handle) = 0;
    virtual void symbolRemoving(int16_t handle) = 0;
    virtual void entryAdded(int16_t handle, uint32_t entryId) = 0;
    virtual void entryRemoving(int16_t handle, uint32_t entryId) = 0;
};

struct ElementHit {
    int number = 0;
    const Element* element = nullptr;  // valid until the symbol changes
};

// A symbol as the file readers deliver it.
struct SymbolContent {
    std::string name;
    int16_t flags = 0;
    std::vector<PadEntry> entries;
    std::vector<Element> elements;
};

// The scratch symbol holds what a program shows or collects for a moment (the main menu's help
// drawing, flashes picked in a box): never work, so its changes leave the changed mark alone.
inline constexpr int16_t kScratchSymbol = -30000;

class SymbolPartition final : public PartitionRecords<Symbol> {
public:
    SymbolPartition(ChangeMark& mark, int32_t capacity, const TextMetrics& metrics)
        : PartitionRecords(mark, capacity), metrics_(metrics) {}

    void setObserver(SymbolObserver* o) { observer_ = o; }
    // Handles that a new symbol must not take (those that components still refer to).
    void setHandleGuard(std::function<bool(int16_t)> inUse) { guard_ = std::move(inUse); }

    // Records. create: h = 0 takes the next free positive handle; returns 0 when full or h is taken.
    int16_t create(int16_t h, std::string_view name);
    int16_t adopt(int16_t h, SymbolContent content);
    bool remove(int16_t h);
    int16_t findByName(std::string_view name) const;
    bool rename(int16_t h, std::string_view name);
    bool setFlags(int16_t h, int16_t v, int16_t m);
    void clearFlagsAll(int16_t v, int16_t m);
    void markByPrefix(std::string_view prefix);
    bool renumber(int16_t from, int16_t to);
    // Library symbols only (positive handles), in creation order.
    std::optional<RecordTable<Symbol>::Hit> next(int p) const;
    int64_t freeUnits() const { return capacity_.limit() - capacity_.used(); }
    int positionOf(int16_t h) const { return table_.positionOf(h); }
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();

    // Entries. addEntry: pos -1 appends, k inserts as entry k; returns the new number, 0 on failure.
    int addEntry(int16_t h, int pos, const PadEntry& e);
    const PadEntry* entry(int16_t h, int n) const;
    bool updateEntry(int16_t h, int n, const PadEntry& sizes);  // sizes, hole and category only
    bool setEntryShape(int16_t h, int n, int16_t bits, int16_t mask);
    bool moveEntry(int16_t h, int n, int16_t x, int16_t y);
    bool deleteEntry(int16_t h, int n);
    int findEntryAt(int16_t h, int start, int x, int y, int tx, int ty) const;
    std::optional<LayoutBox> entryExtents(int16_t h, int first, const Placement& place) const;

    // Elements. addElement returns the new number, 0 on failure.
    int addElement(int16_t h, Element e);
    bool deleteElement(int16_t h, int n);
    bool setElementGeometry(int16_t h, int n, const std::array<int16_t, 5>& g);
    bool setElementAttr(int16_t h, int n, int16_t layer, int16_t width, int16_t rotation);
    bool setElementFlags(int16_t h, int n, int16_t v, int16_t m);
    bool setElementConnection(int16_t h, int n, int16_t c);
    void clearElementFlags(int16_t h, int16_t v, int16_t m);
    // Searches from continuation c (c <= 0 counts as 1).
    std::optional<ElementHit> nextElement(int16_t h, int c) const;
    std::optional<ElementHit> nextFlagged(int16_t h, int c, int16_t bits) const;
    std::optional<ElementHit> nextByKey(int16_t h, int c, int16_t mask, int16_t key) const;
    // The lowest-numbered element >= c matching mask, on a layer of `visibleLayers` (bit L), whose
    // extent meets the box.
    std::optional<ElementHit> findElementAt(int16_t h, int c, int16_t mask, const LayoutBox& box,
                                            uint16_t visibleLayers) const;
    int16_t newConnection(int16_t h, int16_t mask) const;
    std::optional<LayoutBox> elementExtents(int16_t h, const Placement& place, int16_t mask) const;
    void addConductorWidths(int16_t h, int layerChoice, WidthHistogram& out) const;

    // The last element read, for CopyElement; forgotten when that element or its symbol goes.
    void noteElementRead(int16_t h, int n);
    const Element* lastElementRead() const;
    // The shape word of the last entry or pin read.
    void noteEntryShape(int16_t shape) { lastEntryShape_ = shape; }
    std::optional<int16_t> lastEntryShape() const { return lastEntryShape_; }

    void setTextMetrics(const TextMetrics& m);
    const TextMetrics& textMetrics() const { return metrics_; }

private:
    Symbol* edit(int16_t h);
    void touch(int16_t h);  // the changed mark, but for the scratch symbol
    Element* editElement(int16_t h, int n);
    // Element n as `change` leaves a copy of it, when the copy is a valid element; its place in the
    // element index follows its new extent.
    template <class Change>
    bool changeElement(int16_t h, int n, Change&& change);
    void indexElement(Symbol& s, uint32_t id);
    void unindexElement(Symbol& s, uint32_t id);
    void indexName(int16_t h, const std::string& name);
    template <class Match>
    std::optional<ElementHit> scan(int16_t h, int c, Match&& match) const;

    TextMetrics metrics_;
    SymbolObserver* observer_ = nullptr;
    std::function<bool(int16_t)> guard_;
    NameIndex byName_;
    struct ElementRef {
        int16_t handle;
        uint32_t id;
    };
    std::optional<ElementRef> lastElement_;
    std::optional<int16_t> lastEntryShape_;
    // The symbol added last and the change count just after it.
    struct Adoption {
        int16_t handle = 0;
        uint64_t count = 0;
    } newest_;
};

}  // namespace aw::resident
