/*
 * Writes one symbol as text records and reads it back. The writer puts out the marker, a format
 * line and a SYMBOL header with the counts, then the entries, the elements and END; the reader
 * asks for them in the same order. Parsing fills a local content, and a failure thrown at any
 * depth ends in readSymbolFile(), which turns it into a FileResult. loadSymbolFile() goes one step
 * further and hands the content to the partition. The entry and element functions work in pairs
 * over one field order, so a change to one needs the same change in the other.
 */
#include "resident/database/symbol_file.h"

#include "resident/database/limits.h"

namespace aw::resident {

namespace {
constexpr int kCoordLo = limits::kCoordMin, kCoordHi = limits::kCoordMax;
constexpr int kSizeHi = limits::kSizeMax;
}  // namespace

// The order of the numbers is the format: readEntry() takes them by position, x as field 1 up to
// labelY as field 12.
void writeEntry(RecordWriter& w, const PadEntry& e) {
    w.key("ENTRY").num(e.x).num(e.y).num(e.cl).num(e.cm).num(e.sl).num(e.sm).num(e.ml).num(e.hole);
    w.num(e.category).num(e.shape).num(e.labelX).num(e.labelY).end();
}

void writeElement(RecordWriter& w, const Element& e) {
    w.key("ELEMENT").num(e.type);
    for (int16_t g : e.g) w.num(g);
    w.num(e.flags).num(e.layer).num(e.width).num(e.rotation).num(e.connection).text(e.text).end();
}

PadEntry readEntry(RecordReader& r) {
    r.expect("ENTRY", 12);
    PadEntry e;
    e.x = r.num(1, kCoordLo, kCoordHi);
    e.y = r.num(2, kCoordLo, kCoordHi);
    e.cl = r.num(3, 0, kSizeHi);
    e.cm = r.num(4, 0, kSizeHi);
    e.sl = r.num(5, 0, kSizeHi);
    e.sm = r.num(6, 0, kSizeHi);
    e.ml = r.num(7, 0, kSizeHi);
    e.hole = r.num(8, 0, kSizeHi);
    e.category = r.num(9);
    e.shape = r.num(10);
    e.labelX = r.num(11, kCoordLo, kCoordHi);
    e.labelY = r.num(12, kCoordLo, kCoordHi);
    return e;
}

Element readElement(RecordReader& r) {
    r.expect("ELEMENT", 12);
    Element e;
    e.type = r.num(1);
    if (!isElementType(e.type)) r.fail("unknown element type " + std::to_string(e.type));
    // The type is field 1, so g[0] is field 2 and g[4] is field 6.
    for (std::size_t i = 0; i < 5; ++i) e.g[i] = r.num(2 + i);
    e.flags = r.num(7);
    e.layer = r.num(8, 0, limits::kLayerMax);
    e.width = r.num(9, 0, kSizeHi);
    e.rotation = r.num(10);
    e.connection = r.num(11);
    e.text = r.text(12, limits::kTextLength);
    // A TEXT carries its length in g[2] as well as the text itself: five characters with a g[2] of
    // 4 are refused.
    if (e.type == kText && e.g[2] != static_cast<int16_t>(e.text.size()))
        r.fail("text length does not match");
    if (!validElement(e)) r.fail("element geometry out of range");
    return e;
}

FileResult writeSymbolFile(const Symbol& symbol, SymbolFileKind kind, std::ostream& out) {
    RecordWriter w;
    w.key(kFileMarker).end();
    w.key("FORMAT").key(kind == SymbolFileKind::Shape ? "SHAPE" : "SYMBOL").num(1).end();
    // The counts go ahead of the records, so the reader can weigh the symbol against the free
    // units before it reads any of them.
    w.key("SYMBOL").num(symbol.flags).num(symbol.entries.size()).num(symbol.elements.size());
    w.text(symbol.name).end();
    symbol.entries.forEach([&](int, uint32_t, const PadEntry& e) { writeEntry(w, e); });
    symbol.elements.forEach([&](int, uint32_t, const Element& e) { writeElement(w, e); });
    w.key("END").end();
    out.write(w.str().data(), static_cast<std::streamsize>(w.str().size()));
    // Flushed before the check, so that a failure while buffered data goes out is reported too.
    out.flush();
    if (!out) return FileResult::failed(FileResult::Failure::WriteError, 0, "write error");
    return {};
}

// `content` is assigned only after END and the end of the input have been checked, so a failed
// read leaves it as it was.
FileResult readSymbolFile(std::istream& in, SymbolContent& content, int64_t maxUnits) {
    RecordReader r(in);
    try {
        r.expectLine(kFileMarker);
        if (!r.readLine() || (r.raw() != "FORMAT SYMBOL 1" && r.raw() != "FORMAT SHAPE 1"))
            r.fail("not a symbol file of a known version");
        r.expect("SYMBOL", 4);
        SymbolContent c;
        c.flags = r.num(1);
        const int entries = r.num(2, 0, limits::kMaxNumbered);
        const int elements = r.num(3, 0, limits::kMaxNumbered);
        c.name = r.text(4, limits::kNameLength);
        // The symbol itself costs one unit: 3 entries and 4 elements need 8. This comes before the
        // reserves, so a header with large counts is turned down without allocating for them.
        if (1 + int64_t{entries} + elements > maxUnits)
            r.tooLarge("symbol larger than the free library memory");
        c.entries.reserve(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) c.entries.push_back(readEntry(r));
        c.elements.reserve(static_cast<std::size_t>(elements));
        for (int i = 0; i < elements; ++i) c.elements.push_back(readElement(r));
        r.expect("END", 0);
        r.expectEnd();
        content = std::move(c);
    } catch (const CapacityError& e) {
        return FileResult::failed(FileResult::Failure::TooLarge, e.line(), e.what());
    } catch (const FormatError& e) {
        return FileResult::failed(FileResult::Failure::Malformed, e.line(), e.what());
    }
    return {};
}

FileResult loadSymbolFile(std::istream& in, SymbolPartition& symbols, int16_t& handle) {
    SymbolContent content;
    FileResult r = readSymbolFile(in, content, symbols.freeUnits());
    if (!r.ok()) return r;
    // Handle 0 lets the partition choose one; `handle` is written only on success.
    const int16_t h = symbols.adopt(0, std::move(content));
    if (h == 0) return FileResult::failed(FileResult::Failure::TooLarge, 0, "library memory full");
    handle = h;
    return {};
}

}  // namespace aw::resident
