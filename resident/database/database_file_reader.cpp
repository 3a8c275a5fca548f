// Reading the layout database file into a fresh database. Every line is checked as it comes: a
// field out of range, a handle given twice, a count that does not match the records that follow or
// a missing END is a malformed file; a partition that cannot hold what the file declares makes the
// file too large. Only a whole file replaces the database.
#include <bitset>

#include "resident/database/database_file.h"
#include "resident/database/device_file.h"
#include "resident/database/limits.h"
#include "resident/database/symbol_file.h"
#include "resident/database/text_records.h"

namespace aw::resident {

namespace {

// Bounds handed to num(): coordinates run from kCoordLo to kCoordHi, while via pads and point
// widths run from 0 to kSizeHi.
constexpr int kCoordLo = limits::kCoordMin, kCoordHi = limits::kCoordMax, kSizeHi = limits::kSizeMax;

// Goes through the file once, front to back, and puts each record into its partition as soon as it
// is complete. No step returns a status: bad input leaves through the exceptions that
// readDatabaseFile catches, so code after a check can rely on it.
class DatabaseReader final {
public:
    DatabaseReader(std::istream& in, Database& db) : r_(in), db_(db) {}

    void read(std::vector<SavedItem>& items);

private:
    // A partition header: the record count (checked against the capacity) and the handle counter.
    int section(std::string_view keyword, int64_t capacity, int16_t* counter);
    // The handles of one section so far, by their 16 bits.
    using Seen = std::bitset<65536>;
    // The cast maps negative handles to the upper half of the set, -1 to bit 65535 for example, so
    // every int16_t value has its own bit. Each section has its own Seen, which lets a via and a
    // component share a handle.
    void handleOnce(Seen& seen, int16_t h) {
        const auto bit = static_cast<uint16_t>(h);
        if (seen.test(bit)) r_.fail("handle " + std::to_string(h) + " comes twice");
        seen.set(bit);
    }
    // Turns a partition's refusal into a capacity error. Most callers pass the comparison of the
    // returned handle with the one asked for, so a record stored under another handle would count
    // as refused too.
    void added(bool ok, std::string_view what) {
        if (!ok) r_.tooLarge(std::string(what) + " memory full");
    }

    void readItems(std::vector<SavedItem>& items);
    void readSymbols();
    void readDevices();
    void readComponents();
    void readVias();
    void readTraces();
    void readNets();
    void readPinNets();
    void readTexts();

    RecordReader r_;
    Database& db_;
};

// A null counter means the header has the count alone, as for PINNETS. The count is compared with
// the capacity before any record is read: with room for 500, a count of 500 passes and 501 stops
// the load here.
int DatabaseReader::section(std::string_view keyword, int64_t capacity, int16_t* counter) {
    r_.expect(keyword, counter ? 2 : 1);
    const auto count = static_cast<int>(r_.integer(1, 0, 65535));
    if (count > capacity) r_.tooLarge(std::string(keyword) + ": more records than the memory holds");
    if (counter) *counter = r_.num(2, 1, 32767);
    return count;
}

// The sections have one fixed order, which a writer of this format has to match. A count that is
// too low shows at the next keyword: the surplus record stands where the next section or END is
// expected.
void DatabaseReader::read(std::vector<SavedItem>& items) {
    r_.expectLine(kFileMarker);
    r_.expectLine("FORMAT FLA 1");
    r_.expect("JOB", 2);
    db_.job().setName(r_.text(1, limits::kTextLength));
    db_.job().setFileName(r_.text(2, limits::kTextLength));
    // The spatial indexes are filled once the records are in.
    db_.openIndexBatch();
    readItems(items);
    readSymbols();
    readDevices();
    readComponents();
    readVias();
    readTraces();
    readNets();
    readPinNets();
    readTexts();
    r_.expect("END", 0);
    r_.expectEnd();
    // Reached only when the file was accepted to its end. An exception on the way leaves the batch
    // open, so a database from a failed read must not be used further.
    db_.closeIndexBatch();
}

void DatabaseReader::readItems(std::vector<SavedItem>& items) {
    r_.expect("ITEMS", 1);
    // The upper bound is the number of distinct item numbers: 2010 - 2001 + 1 = 10. As handleOnce
    // refuses repeats, a file with ten items has each number exactly once.
    const auto count = static_cast<int>(r_.integer(1, 0, kLastDatabaseItem - kFirstDatabaseItem + 1));
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("ITEM", 3);
        SavedItem item;
        item.number = r_.num(1, kFirstDatabaseItem, kLastDatabaseItem);
        handleOnce(seen, item.number);
        const auto entries = static_cast<int>(r_.integer(2, 0, kMaxItemEntries));
        item.name = r_.text(3, limits::kTextLength);
        for (int k = 0; k < entries; ++k) {
            r_.expect("E", 5);
            item.entries.push_back({r_.num(1), r_.num(2), r_.num(3), r_.num(4), r_.num(5)});
        }
        items.push_back(std::move(item));
    }
}

void DatabaseReader::readSymbols() {
    SymbolPartition& symbols = db_.symbols();
    int16_t counter = 1;
    // Symbol memory is counted in units, not records. Every symbol takes at least one, so a count
    // above the free units cannot fit.
    const int count = section("SYMBOLS", symbols.freeUnits(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("SYMBOL", 5);
        const int16_t h = r_.num(1);
        // Symbol handles may be negative, unlike those of the sections that demand 1..32767; only
        // 0, the value a Component starts with as its symbol, is refused.
        if (h == 0) r_.fail("symbol handle 0");
        handleOnce(seen, h);
        SymbolContent c;
        c.flags = r_.num(2);
        const int entries = r_.num(3, 0, limits::kMaxNumbered);
        const int elements = r_.num(4, 0, limits::kMaxNumbered);
        c.name = r_.text(5, limits::kNameLength);
        // A symbol costs one unit for itself and one for each entry and element: 14 entries and 6
        // elements need 21. Testing this before the reserves below keeps a declared size that
        // cannot fit from allocating memory.
        if (1 + int64_t{entries} + elements > symbols.freeUnits()) r_.tooLarge("symbol memory full");
        c.entries.reserve(static_cast<std::size_t>(entries));
        for (int k = 0; k < entries; ++k) c.entries.push_back(readEntry(r_));
        c.elements.reserve(static_cast<std::size_t>(elements));
        for (int k = 0; k < elements; ++k) c.elements.push_back(readElement(r_));
        added(symbols.adopt(h, std::move(c)) == h, "symbol");
    }
    // Set after the last adopt, so the value from the file stands whatever the adopts did to the
    // counter. The other sections with a counter keep the same order.
    symbols.setHandleCounter(counter);
}

void DatabaseReader::readDevices() {
    DevicePartition& devices = db_.devices();
    int16_t counter = 1;
    // The count is measured against the partition's whole limit, not its free room, which presumes
    // a database that starts empty.
    const int count = section("DEVICES", devices.capacity().limit(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("DEVICE", 5);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        // Field 1 is the handle; readDeviceBody takes over from field 2.
        added(devices.add(h, readDeviceBody(r_, 2)) == h, "device");
    }
    devices.setHandleCounter(counter);
}

void DatabaseReader::readComponents() {
    ComponentPartition& components = db_.components();
    int16_t counter = 1;
    const int count = section("COMPONENTS", components.capacity().limit(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("COMPONENT", 17);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        Component c;
        // Symbol and device are kept as read, without looking the handles up in the sections
        // before.
        c.symbol = r_.num(2);
        c.device = r_.num(3);
        // The braces fill Placement by position, so these fields must follow the order of its
        // members.
        c.place = {r_.num(4, kCoordLo, kCoordHi), r_.num(5, kCoordLo, kCoordHi), r_.num(6), r_.num(7),
                   r_.num(8)};
        c.textX = r_.num(9, kCoordLo, kCoordHi);
        c.textY = r_.num(10, kCoordLo, kCoordHi);
        c.textAttr = r_.num(11);
        c.textSize = r_.num(12);
        c.textRotation = r_.num(13);
        c.flags = r_.num(14);
        c.shown = r_.num(15, 0, 1) == 1;
        const int strings = r_.num(16, 0, limits::kStringSlots);
        c.name = r_.text(17, limits::kNameLength);
        for (int k = 0; k < strings; ++k) {
            r_.expect("STRING", 2);
            const int16_t slot = r_.num(1, 1, limits::kStringSlots);
            std::string text = r_.text(2, limits::kTextLength);
            // Keeps the rule of Component::strings that a slot is either absent or holds text.
            if (text.empty()) r_.fail("empty string");
            // emplace leaves the first text in place and reports false when the slot is taken, so
            // a second STRING for slot 5 fails the file instead of being dropped silently.
            if (!c.strings.emplace(slot, std::move(text)).second) r_.fail("string comes twice");
        }
        added(components.adopt(h, std::move(c)) == h, "component");
    }
    components.setHandleCounter(counter);
}

void DatabaseReader::readVias() {
    ViaPartition& vias = db_.vias();
    int16_t counter = 1;
    const int count = section("VIAS", vias.capacity().limit(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("VIA", 11);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        Via v;
        v.x = r_.num(2, kCoordLo, kCoordHi);
        v.y = r_.num(3, kCoordLo, kCoordHi);
        v.shown = r_.num(4, 0, 1) == 1;
        // Filled by position as well: six sizes from 0 to kSizeHi, then a last value without
        // bounds of its own.
        v.pads = {r_.num(5, 0, kSizeHi),
                  r_.num(6, 0, kSizeHi),
                  r_.num(7, 0, kSizeHi),
                  r_.num(8, 0, kSizeHi),
                  r_.num(9, 0, kSizeHi),
                  r_.num(10, 0, kSizeHi),
                  r_.num(11)};
        added(vias.adopt(h, v) == h, "via");
    }
    vias.setHandleCounter(counter);
}

void DatabaseReader::readTraces() {
    TracePartition& traces = db_.traces();
    int16_t counter = 1;
    const int count = section("TRACES", traces.capacity().limit(), &counter);
    Seen seen;
    TraceContent t;  // one for all, its room kept from trace to trace
    for (int i = 0; i < count; ++i) {
        r_.expect("TRACE", 4);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        t.net = r_.num(2);
        t.flags = r_.num(3);
        const int points = r_.num(4, 0, limits::kMaxNumbered);
        // clear() empties the vector but keeps its memory. As t outlives the round, any field
        // added to it must be set or reset here, or it would carry over from the previous trace.
        t.points.clear();
        for (int k = 0; k < points; ++k) {
            r_.expect("POINT", 8);
            TracePoint p;
            p.x = r_.num(1, kCoordLo, kCoordHi);
            p.y = r_.num(2, kCoordLo, kCoordHi);
            p.flags = r_.num(3);
            p.layer = r_.num(4, 0, limits::kLayerMax);
            p.width = r_.num(5, 0, kSizeHi);
            // The range check relies on the link kinds being numbered without a gap from kNoLink
            // up to kViaLink.
            p.link = {r_.num(6, kNoLink, kViaLink), r_.num(7), r_.num(8)};
            t.points.push_back(p);
        }
        // Passed without std::move, unlike the records of other sections, so that t keeps its
        // buffer for the next trace.
        added(traces.adopt(h, t) == h, "trace");
    }
    traces.setHandleCounter(counter);
}

void DatabaseReader::readNets() {
    NetPartition& nets = db_.nets();
    int16_t counter = 1;
    const int count = section("NETS", nets.capacity().limit(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("NET", 6);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        Net n;
        n.flags = r_.num(2);
        n.bus = r_.num(3);
        n.member = r_.num(4);
        const int pins = r_.num(5, 0, limits::kMaxNumbered);
        n.name = r_.text(6, limits::kNameLength);
        // The declared number is only a claim until the PIN lines arrive, so at most 4096 places
        // are reserved ahead. A net declaring 5000 pins reserves 4096, and the vector grows for
        // the rest.
        n.pins.reserve(static_cast<std::size_t>(std::min(pins, 4096)));
        for (int k = 0; k < pins; ++k) {
            r_.expect("PIN", 5);
            n.pins.push_back({r_.num(1), r_.num(2), r_.num(3, kCoordLo, kCoordHi),
                              r_.num(4, kCoordLo, kCoordHi), r_.num(5)});
        }
        added(nets.adopt(h, std::move(n)) == h, "net");
    }
    nets.setHandleCounter(counter);
}

void DatabaseReader::readPinNets() {
    PinNetPartition& pinNets = db_.pinNets();
    // Pin-net lists are stored under keys from the file and have no handle counter, hence the
    // nullptr and the shorter header.
    const int count = section("PINNETS", pinNets.capacity().limit(), nullptr);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("PINNET", 5);
        const int16_t key = r_.num(1);
        if (key == 0) r_.fail("pin-net key 0");
        handleOnce(seen, key);
        PinNetList l;
        l.device = r_.num(2);
        // Read as a value of its own; the number of PE lines that follow comes from field 4.
        l.pinCount = r_.num(3, 0, 32767);
        const int entries = r_.num(4, 0, limits::kMaxNumbered);
        l.name = r_.text(5, limits::kNameLength);
        l.entries.reserve(static_cast<std::size_t>(std::min(entries, 4096)));
        for (int k = 0; k < entries; ++k) {
            r_.expect("PE", 3);
            l.entries.push_back({r_.num(1), r_.num(2), r_.num(3)});
        }
        added(pinNets.adopt(key, std::move(l)), "pin-net");
    }
}

void DatabaseReader::readTexts() {
    TextPartition& texts = db_.texts();
    int16_t counter = 1;
    const int count = section("TEXTS", texts.capacity().limit(), &counter);
    Seen seen;
    for (int i = 0; i < count; ++i) {
        r_.expect("TEXT", 8);
        const int16_t h = r_.num(1, 1, 32767);
        handleOnce(seen, h);
        LayoutText t;
        t.x = r_.num(2, kCoordLo, kCoordHi);
        t.y = r_.num(3, kCoordLo, kCoordHi);
        t.layer = r_.num(4, 0, limits::kLayerMax);
        t.sizeClass = r_.num(5);
        t.rotation = r_.num(6);
        t.flags = r_.num(7);
        t.text = r_.text(8, limits::kTextLength);
        added(texts.add(h, std::move(t)) == h, "text");
    }
    texts.setHandleCounter(counter);
}

}  // namespace

// Items are appended straight to the caller's vector, so it should come in empty, and after a
// failure it may hold some of them. Only the two exceptions below become a result with their line;
// others, such as std::bad_alloc, pass through to the caller.
FileResult readDatabaseFile(std::istream& in, Database& fresh, std::vector<SavedItem>& items) {
    try {
        DatabaseReader(in, fresh).read(items);
    } catch (const CapacityError& e) {
        return FileResult::failed(FileResult::Failure::TooLarge, e.line(), e.what());
    } catch (const FormatError& e) {
        return FileResult::failed(FileResult::Failure::Malformed, e.line(), e.what());
    }
    return {};
}

FileResult loadDatabaseFile(std::istream& in, Database& db, std::vector<SavedItem>& items) {
    // Built from the settings of db, so that the file is measured against the same capacities and
    // the backup interval starts on the same clock.
    Database fresh(db.settings());
    std::vector<SavedItem> read;
    FileResult r = readDatabaseFile(in, fresh, read);
    if (!r.ok()) return r;
    // A database just loaded holds nothing unsaved.
    fresh.loaded();
    // From here on nothing can report failure. The former content moves into fresh and is
    // destroyed with it on return, while the via defaults and the width histogram of db stay as
    // they are.
    db.swapContent(fresh);
    items = std::move(read);
    return {};
}

}  // namespace aw::resident
