#pragma once
// The components: placed symbols with their device, name text, strings and flags, and the index of
// every placed pin in board coordinates, kept in step with the placements and with the entries of
// the symbols the components use.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resident/database/geometry.h"
#include "resident/database/name_index.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"
#include "resident/database/spatial_grid.h"
#include "resident/database/symbol_partition.h"

namespace aw::resident {

struct Component {
    std::string name;
    int16_t symbol = 0;
    int16_t device = 0;
    Placement place;
    int16_t textX = 0;  // name text, component-relative
    int16_t textY = 0;
    int16_t textAttr = 0;
    int16_t textSize = 0;
    int16_t textRotation = 0;
    int16_t flags = 0;
    bool shown = true;
    std::map<int16_t, std::string> strings;  // 1..32, never empty
    bool operator==(const Component&) const = default;
};

// A pin as placed: its number, board position and pad as seen from the component's side.
struct PlacedPin {
    int number = 0;
    LayoutPoint at;
    PadEntry pad;
};

struct PinHit {
    int16_t component = 0;
    int pin = 0;
    LayoutPoint at;
};

class ComponentPartition final : public PartitionRecords<Component>, public SymbolObserver {
public:
    ComponentPartition(ChangeMark& mark, int32_t capacity, SymbolPartition& symbols);
    ~ComponentPartition() override;

    // Records; create returns 0 when full.
    int16_t create(std::string_view name);
    int16_t adopt(int16_t h, Component c);
    bool remove(int16_t c);
    int16_t findByName(std::string_view name) const;
    std::optional<RecordTable<Component>::Hit> next(int p) const;
    std::optional<RecordTable<Component>::Hit> nextUsingSymbol(int p, int16_t symbol) const;
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    bool refersTo(int16_t symbol) const;
    void clear();
    // Between the two, the spatial index of the pins takes what is added in one batch (see SpatialGrid).
    void openIndexBatch() { pins_.openBatch(); }
    void closeIndexBatch() { pins_.closeBatch(); }

    bool setSymbol(int16_t c, int16_t symbol);
    bool setDevice(int16_t c, int16_t device);
    // Mask bits: 1 p, 2 r, 4 mi.
    bool setOrientation(int16_t c, int16_t p, int16_t r, int16_t mi, int16_t mask);
    bool move(int16_t c, int16_t x, int16_t y);
    bool setTextAt(int16_t c, int16_t x, int16_t y);
    bool setText(int16_t c, int16_t attr, int16_t size, int16_t rotation);
    bool setString(int16_t c, int k, std::string_view text);
    const std::string* string(int16_t c, int k) const;
    bool setShown(int16_t c, bool shown);
    bool setFlags(int16_t c, int16_t v, int16_t m);
    void clearFlagsAll(int16_t v, int16_t m);
    void markByPrefix(std::string_view prefix);

    // Entry k of the component's symbol under its placement.
    std::optional<PlacedPin> pin(int16_t c, int k) const;
    // Among shown components, the pin nearest (x, y) with |dx| <= tx and |dy| <= ty.
    std::optional<PinHit> findPinAt(int x, int y, int tx, int ty) const;
    // The first pin >= k of c whose board position lies in the box.
    std::optional<PinHit> pinInBox(int16_t c, int k, const LayoutBox& box) const;
    // The shown component whose name text lies in the box, else whose extent holds (x, y).
    int16_t findAt(int x, int y, int tx, int ty) const;

    // SymbolObserver: the symbols' entries move the placed pins.
    void symbolAdded(int16_t handle) override;
    void symbolRemoving(int16_t handle) override;
    void entryAdded(int16_t handle, uint32_t entryId) override;
    void entryRemoving(int16_t handle, uint32_t entryId) override;

private:
    // The nearest pin within the box and its squared distance; ties go to the lowest component and pin.
    std::optional<PinHit> nearestPin(int x, int y, int tx, int ty, int64_t& bestDistance) const;
    Component* edit(int16_t c);
    static uint64_t pinKey(int16_t c, uint32_t entryId) {
        return (uint64_t{static_cast<uint16_t>(c)} << 32) | entryId;
    }
    void indexPins(int16_t c, const Component& comp);
    void unindexPins(int16_t c, const Component& comp);
    void link(int16_t c, int16_t symbol);
    void unlink(int16_t c, int16_t symbol);
    // Changes a component's placement or symbol with its pins taken out of the index meanwhile.
    template <class F>
    bool replace(int16_t c, F&& change);
    std::optional<LayoutBox> extent(const Component& comp) const;

    SymbolPartition& symbols_;
    NameIndex byName_;
    std::unordered_map<int16_t, std::set<int16_t>> users_;  // symbol -> components
    SpatialGrid pins_{64};
};

}  // namespace aw::resident
