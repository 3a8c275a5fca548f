#pragma once
// The nets of the wirelist: each a name, flags (4 bus, 8 named, 16 power/ground, 64 prefix mark), an
// optional bus it belongs to, and its pins (component, pin, position, flags), with indexes of the
// pins by position and by component pin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resident/database/keyed_tally.h"
#include "resident/database/name_index.h"
#include "resident/database/partition_support.h"
#include "resident/database/record_table.h"

namespace aw::resident {

class ComponentPartition;

struct NetPin {
    int16_t component = 0;
    int16_t pin = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t flags = 0;  // bit 0 connected
    bool operator==(const NetPin&) const = default;
};

struct Net {
    std::string name;
    int16_t flags = 0;
    int16_t bus = 0;     // the bus net this net is a member of (0 none)
    int16_t member = 0;  // its member number in that bus
    std::vector<NetPin> pins;
    bool operator==(const Net&) const = default;
};

struct NetPinHit {
    int16_t net = 0;
    int pin = 0;
    int position = 0;
};

class NetPartition final : public PartitionRecords<Net> {
public:
    NetPartition(ChangeMark& mark, int32_t capacity, const ComponentPartition& components)
        : PartitionRecords(mark, capacity), components_(components) {}

    int16_t create(std::string_view name);
    int16_t adopt(int16_t h, Net net);
    bool remove(int16_t n);
    int16_t findByName(std::string_view name) const;
    std::optional<Hit> next(int p) const;
    int16_t handleCounter() const { return table_.handleCounter(); }
    void setHandleCounter(int16_t c) { table_.setHandleCounter(c); }
    void clear();

    // pos -1 appends (k inserts as pin k). The component pin found within 1 mil among the shown
    // components is recorded with it, else (0, 0).
    bool addPin(int16_t n, int pos, int16_t flags, int16_t x, int16_t y);
    bool deletePin(int16_t n, int k);
    bool markPin(int16_t n, int k, int16_t v, int16_t m);
    void clearPinFlags(int16_t v, int16_t m);
    bool hasPinAt(int16_t n, int k, int16_t x, int16_t y) const;
    const NetPin* pin(int16_t n, int k) const;
    bool setBusMember(int16_t n, int16_t bus, int16_t member);

    // The next member net of `bus` at or after position p.
    std::optional<Hit> nextMember(int p, int16_t bus) const;
    // The next net at or after position p with a pin at exactly (x, y), and that pin.
    std::optional<NetPinHit> findAtPosition(int p, int16_t x, int16_t y) const;
    // The oldest net holding pin k of component c.
    std::optional<NetPinHit> findAtComponentPin(int16_t c, int16_t k) const;

    bool setFlags(int16_t n, int16_t v, int16_t m);
    void clearFlagsAll(int16_t v, int16_t m);
    // Flag 64 on every net whose name begins with the prefix; returns the highest numeric suffix of
    // those names + 1 (1 when none).
    int16_t markByPrefix(std::string_view prefix);

private:
    static uint64_t posKey(int16_t x, int16_t y) {
        return (uint64_t{static_cast<uint16_t>(x)} << 16) | static_cast<uint16_t>(y);
    }
    static uint64_t pinRefKey(int16_t c, int16_t k) { return posKey(c, k); }
    void indexPin(int16_t n, const NetPin& p);
    void unindexPin(int16_t n, const NetPin& p);
    // The net of the lowest position at or after p among those under `key`, with its first pin
    // that `match` takes.
    template <class Match>
    std::optional<NetPinHit> oldestIn(const KeyedTally& index, uint64_t key, int p, Match&& match) const;

    const ComponentPartition& components_;
    NameIndex byName_;
    KeyedTally byPosition_;  // (x, y) -> nets, pin counts
    KeyedTally byPinRef_;    // (component, pin) -> nets
};

}  // namespace aw::resident
