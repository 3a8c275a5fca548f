// Writing the layout database file: the job record, the database items, then each partition with its
// record count and handle counter, records in creation order.
#include <set>

#include "resident/database/database_file.h"
#include "resident/database/device_file.h"
#include "resident/database/limits.h"
#include "resident/database/symbol_file.h"
#include "resident/database/text_records.h"

namespace aw::resident {

namespace {

// Stops at the first bad item and puts its reason in why; when all items pass, why is left as it
// was.
bool validItems(const std::vector<SavedItem>& items, std::string& why) {
    std::set<int16_t> seen;
    for (const auto& item : items) {
        // The range tests come first, so only a number inside the database range reaches the set.
        // The second member of insert's result is false when the number is already there, which is
        // how a repeat is caught in one pass.
        if (item.number < kFirstDatabaseItem || item.number > kLastDatabaseItem ||
            !seen.insert(item.number).second) {
            why = "item " + std::to_string(item.number) + " is not a database item or comes twice";
            return false;
        }
        // Both limits are inclusive: an item with 16384 entries passes and one with 16385 is
        // refused.
        if (item.entries.size() > kMaxItemEntries || item.name.size() > limits::kTextLength) {
            why = "item " + std::to_string(item.number) + " is too long";
            return false;
        }
    }
    return true;
}

// The heading gives the record count and the partition's handle counter. Each SYMBOL line then
// gives its own entry and element counts, which tell where its nested lines stop, since no closing
// line is written for a record.
void writeSymbols(RecordWriter& w, const SymbolPartition& symbols) {
    w.key("SYMBOLS").num(static_cast<int64_t>(symbols.count())).num(symbols.handleCounter()).end();
    symbols.forEach([&](int16_t h, const Symbol& s) {
        w.key("SYMBOL").num(h).num(s.flags).num(s.entries.size()).num(s.elements.size()).text(s.name).end();
        s.entries.forEach([&](int, uint32_t, const PadEntry& e) { writeEntry(w, e); });
        s.elements.forEach([&](int, uint32_t, const Element& e) { writeElement(w, e); });
    });
}

// The handle goes in front of the fields that writeDeviceBody adds, so the flags are field 2 here
// but field 1 in a device file. The body also ends the line, which is why no end() follows the
// handle.
void writeDevices(RecordWriter& w, const DevicePartition& devices) {
    w.key("DEVICES").num(static_cast<int64_t>(devices.count())).num(devices.handleCounter()).end();
    devices.forEach([&](int16_t h, const DeviceDescription& d) {
        w.key("DEVICE").num(h);
        writeDeviceBody(w, d);
    });
}

void writeComponents(RecordWriter& w, const ComponentPartition& components) {
    w.key("COMPONENTS").num(static_cast<int64_t>(components.count())).num(components.handleCounter()).end();
    components.forEach([&](int16_t h, const Component& c) {
        const Placement& p = c.place;
        // These three statements build one line, and only the end() after the name closes it. The
        // string count just before the name announces the STRING lines that follow.
        w.key("COMPONENT").num(h).num(c.symbol).num(c.device).num(p.x).num(p.y).num(p.p).num(p.r).num(p.mi);
        w.num(c.textX).num(c.textY).num(c.textAttr).num(c.textSize).num(c.textRotation).num(c.flags);
        w.num(c.shown ? 1 : 0).num(static_cast<int64_t>(c.strings.size())).text(c.name).end();
        for (const auto& [k, text] : c.strings) w.key("STRING").num(k).text(text).end();
    });
}

void writeVias(RecordWriter& w, const ViaPartition& vias) {
    w.key("VIAS").num(static_cast<int64_t>(vias.count())).num(vias.handleCounter()).end();
    vias.forEach([&](int16_t h, const Via& v) {
        const ViaDefaults& p = v.pads;
        w.key("VIA").num(h).num(v.x).num(v.y).num(v.shown ? 1 : 0).num(p.cm).num(p.cl).num(p.ml).num(p.sl);
        w.num(p.sm).num(p.hole).num(p.category).end();
    });
}

void writeTraces(RecordWriter& w, const TracePartition& traces) {
    w.key("TRACES").num(static_cast<int64_t>(traces.count())).num(traces.handleCounter()).end();
    traces.forEach([&](int16_t h, const Trace& t) {
        w.key("TRACE").num(h).num(t.net).num(t.flags).num(t.points.size()).end();
        t.points.forEach([&](int, uint32_t, const TracePoint& p) {
            // The link's three words are written whatever its kind, so POINT lines all have the
            // same number of fields.
            w.key("POINT").num(p.x).num(p.y).num(p.flags).num(p.layer).num(p.width);
            w.num(p.link.kind).num(p.link.a).num(p.link.b).end();
        });
    });
}

void writeNets(RecordWriter& w, const NetPartition& nets) {
    w.key("NETS").num(static_cast<int64_t>(nets.count())).num(nets.handleCounter()).end();
    nets.forEach([&](int16_t h, const Net& n) {
        w.key("NET").num(h).num(n.flags).num(n.bus).num(n.member).num(static_cast<int64_t>(n.pins.size()));
        w.text(n.name).end();
        for (const NetPin& p : n.pins)
            w.key("PIN").num(p.component).num(p.pin).num(p.x).num(p.y).num(p.flags).end();
    });
}

void writePinNets(RecordWriter& w, const PinNetPartition& pinNets) {
    // This is the one partition heading without a handle counter; the records go out under the key
    // that forEach hands over.
    w.key("PINNETS").num(static_cast<int64_t>(pinNets.count())).end();
    pinNets.forEach([&](int16_t key, const PinNetList& l) {
        w.key("PINNET").num(key).num(l.device).num(l.pinCount).num(static_cast<int64_t>(l.entries.size()));
        w.text(l.name).end();
        for (const auto& e : l.entries) w.key("PE").num(e[0]).num(e[1]).num(e[2]).end();
    });
}

void writeTexts(RecordWriter& w, const TextPartition& texts) {
    w.key("TEXTS").num(static_cast<int64_t>(texts.count())).num(texts.handleCounter()).end();
    texts.forEach([&](int16_t h, const LayoutText& t) {
        w.key("TEXT").num(h).num(t.x).num(t.y).num(t.layer).num(t.sizeClass).num(t.rotation).num(t.flags);
        w.text(t.text).end();
    });
}

}  // namespace

FileResult writeDatabaseFile(const Database& db, const std::vector<SavedItem>& items, std::ostream& out) {
    std::string why;
    if (!validItems(items, why)) return FileResult::failed(FileResult::Failure::WriteError, 0, why);
    RecordWriter w;
    w.key(kFileMarker).end();
    w.key("FORMAT").key("FLA").num(1).end();
    w.key("JOB").text(db.job().name()).text(db.job().fileName()).end();
    w.key("ITEMS").num(static_cast<int64_t>(items.size())).end();
    for (const auto& item : items) {
        w.key("ITEM").num(item.number).num(static_cast<int64_t>(item.entries.size())).text(item.name).end();
        for (const auto& e : item.entries) w.key("E").num(e[0]).num(e[1]).num(e[2]).num(e[3]).num(e[4]).end();
    }
    // Symbols and devices come before the components that refer to them, and components before the
    // nets whose pins name them.
    writeSymbols(w, db.symbols());
    writeDevices(w, db.devices());
    writeComponents(w, db.components());
    writeVias(w, db.vias());
    writeTraces(w, db.traces());
    writeNets(w, db.nets());
    writePinNets(w, db.pinNets());
    writeTexts(w, db.texts());
    w.key("END").end();
    out.write(w.str().data(), static_cast<std::streamsize>(w.str().size()));
    // Flushing before the test brings out errors that buffering would otherwise hide until after
    // the result was returned.
    out.flush();
    if (!out) return FileResult::failed(FileResult::Failure::WriteError, 0, "write error");
    return {};
}

}  // namespace aw::resident
