/*
 * Reads and writes the parts of an artwork file that surround its graphics: the header in record 1
 * and the pad, line and hole lists. Items are packed into fixed-size records by ArtworkItemWriter
 * and unpacked by ArtworkItemReader, both working on a RecordStore that may be memory or a disk
 * file. The header holds the record number at which each list starts, so a list starts on a record
 * of its own. Reading checks the lists and hands them over only when all are good; rewriting one
 * list must fit the records it already has, because the parts behind it do not move.
 */
#include "artwork/artwork_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace aw {

namespace {

// Sizes and widths are reals in the tables and whole mils in the file.
int16_t RoundToWord(float value) {
    // Infinity and NaN have no whole value and become 0. The clamp below comes before the cast,
    // since converting a real outside the range of the target type is undefined.
    if (!std::isfinite(value)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    return static_cast<int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

// A real of the file read back as a whole number in [low, high]; false when it is not one.
bool WholeNumber(float value, double low, double high, double& out) {
    if (!std::isfinite(value)) return false;
    // The value is rounded before the range test, so 12.4 is accepted as 12. `out` is set even
    // when the range test fails; callers may use it only after true.
    out = std::nearbyint(static_cast<double>(value));
    return out >= low && out <= high;
}

bool ReadWord(float value, int16_t& out) {
    double number = 0;
    if (!WholeNumber(value, -32768.0, 32767.0, number)) return false;
    out = static_cast<int16_t>(number);
    return true;
}

bool ReadCount(float value, int32_t& out) {
    double number = 0;
    // The limit is compared as a double, which holds 2147483647 exactly; the next higher value,
    // 2147483648, is refused and so cannot overflow the cast.
    if (!WholeNumber(value, 0.0, std::numeric_limits<int32_t>::max(), number)) return false;
    out = static_cast<int32_t>(number);
    return true;
}

bool ReadRecordNumber(float value, int& out) {
    double number = 0;
    // Records count from 1, so the 0 that a zero-filled header gives is refused here.
    if (!WholeNumber(value, 1.0, std::numeric_limits<int>::max(), number)) return false;
    out = static_cast<int>(number);
    return true;
}

// Items a list holds besides its end item(s).
int ListEntries(ArtworkList list, const ArtworkApertureTables& tables) {
    // These tests must match the entries ArtworkListWrite skips, or the space check in
    // ArtworkListRewrite counts wrongly. Holes are counted by pads, as each written pad has one
    // hole entry.
    if (list == ArtworkList::Lines)
        return static_cast<int>(std::count_if(tables.lines.begin(), tables.lines.end(),
                                              [](const LineAperture& line) { return line.count > 0; }));
    return static_cast<int>(std::count_if(tables.pads.begin(), tables.pads.end(),
                                          [](const PadAperture& pad) { return pad.count > 0; }));
}

int ListEndItems(ArtworkList list) {
    // The hole list closes the file, so an end-of-file item follows its own end item.
    return list == ArtworkList::Holes ? 2 : 1;
}

}  // namespace

MemoryRecordStore::MemoryRecordStore(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // Padding the last record with zeros keeps the copy in get() inside the vector.
    const std::size_t records = (bytes_.size() + kArtworkRecordSize - 1) / kArtworkRecordSize;
    bytes_.resize(records * kArtworkRecordSize, 0);
}

void MemoryRecordStore::get(int n, std::span<uint8_t, kArtworkRecordSize> record) {
    if (n < 1 || n > count()) {
        std::fill(record.begin(), record.end(), uint8_t{0});
        return;
    }
    std::memcpy(record.data(), bytes_.data() + static_cast<std::size_t>(n - 1) * kArtworkRecordSize,
                kArtworkRecordSize);
}

void MemoryRecordStore::put(int n, std::span<const uint8_t, kArtworkRecordSize> record) {
    if (n < 1) throw std::out_of_range("artwork record number below 1");
    const std::size_t end = static_cast<std::size_t>(n) * kArtworkRecordSize;
    // Writing beyond the end fills the gap with zeros: put(5) on a store of two records also
    // creates records 3 and 4.
    if (bytes_.size() < end) bytes_.resize(end, 0);
    std::memcpy(bytes_.data() + end - kArtworkRecordSize, record.data(), kArtworkRecordSize);
}

void ArtworkItemWriter::flush() {
    // record_ is the number of the last record written, so it is raised before the put. The
    // callback runs after it and hears only of records already stored.
    ++record_;
    store_.put(record_, buffer_);
    fill_ = 0;
    if (on_record_) on_record_(record_);
}

void ArtworkItemWriter::partEnd() {
    // An empty buffer means the part ended exactly on a record boundary; flushing it would add a
    // needless record.
    if (fill_ == 0) return;
    std::fill(buffer_.begin() + fill_, buffer_.end(), kArtworkFillByte);
    flush();
}

// Moves so that the next flush writes record `first`. Items still in the buffer are dropped, so a
// part has to be closed with partEnd() before moving.
void ArtworkItemWriter::positionAt(int first) {
    record_ = first - 1;
    fill_ = 0;
}

void ArtworkItemReader::next() {
    ++record_;
    if (record_ >= 1 && record_ <= store_.count()) {
        store_.get(record_, buffer_);
    } else {
        // Beyond the end the reader delivers zeros and sets past_end_ instead of failing; it is up
        // to the caller to notice.
        buffer_.fill(0);
        past_end_ = true;
    }
    fill_ = 0;
}

void ArtworkItemReader::positionAt(int first) {
    record_ = first - 1;
    // Marks the buffer as used up, so the next item makes the reader load record `first`.
    fill_ = kArtworkRecordSize;
}

// The order is part of the format: ArtworkListsRead takes these four items by position, without
// looking at their types.
std::array<ArtworkItem, 4> ArtworkHeaderItems(const ArtworkHeader& header) {
    return {{{ArtworkItemType::HeaderMin, 0, header.xmin, header.ymin},
             {ArtworkItemType::HeaderMax, 0, header.xmax, header.ymax},
             {ArtworkItemType::HeaderLists, 0, static_cast<float>(header.pad_list_record),
              static_cast<float>(header.line_list_record)},
             {ArtworkItemType::HeaderHoles, 0, static_cast<float>(header.hole_list_record), 0}}};
}

void ArtworkHeaderRewrite(RecordStore& store, const ArtworkHeader& header) {
    std::array<uint8_t, kArtworkRecordSize> record{};
    // The record is read first because only the bytes of the four items are replaced; what follows
    // them in record 1 has to survive.
    store.get(1, record);
    const auto items = ArtworkHeaderItems(header);
    for (std::size_t i = 0; i < items.size(); ++i)
        EncodeArtworkItem(items[i], std::span<uint8_t, kArtworkItemSize>(record.data() + i * kArtworkItemSize,
                                                                         kArtworkItemSize));
    store.put(1, record);
}

// Writes the used entries of one list, its end item and the filling up to the record boundary. A
// round pad of 62.4 mils on D21 with 8 flashes becomes a RoundPad item with 62, 21 and 8.
void ArtworkListWrite(ArtworkItemWriter& writer, ArtworkList list, const ArtworkApertureTables& tables) {
    switch (list) {
        case ArtworkList::Pads:
            for (const PadAperture& pad : tables.pads) {
                if (pad.count <= 0) continue;
                writer.write({pad.shape == PadShape::Square ? ArtworkItemType::SquarePad
                                                             : ArtworkItemType::RoundPad,
                              RoundToWord(pad.size), static_cast<float>(pad.dcode),
                              static_cast<float>(pad.count)});
            }
            writer.write({ArtworkItemType::PadListEnd, 0, 0, 0});
            break;
        case ArtworkList::Lines:
            for (const LineAperture& line : tables.lines) {
                if (line.count <= 0) continue;
                writer.write({ArtworkItemType::Line, RoundToWord(line.width), static_cast<float>(line.dcode),
                              static_cast<float>(line.count)});
            }
            writer.write({ArtworkItemType::LineListEnd, 0, 0, 0});
            break;
        case ArtworkList::Holes:
            for (const PadAperture& pad : tables.pads) {
                // The same test as for the pads. It keeps the two lists parallel, as the reader
                // pairs them by position alone.
                if (pad.count <= 0) continue;
                writer.write({ArtworkItemType::Hole, RoundToWord(pad.hole_diameter),
                              static_cast<float>(pad.hole_dcode), static_cast<float>(pad.hole_category)});
            }
            writer.write({ArtworkItemType::HoleListEnd, 0, 0, 0});
            writer.write({ArtworkItemType::FileEnd, 0, 0, 0});
            break;
    }
    writer.partEnd();
}

// The pads are read before the holes, which are stored into them. Everything is collected in local
// copies, so on false the caller's header and tables are unchanged.
bool ArtworkListsRead(ArtworkItemReader& reader, ArtworkHeader& header, ArtworkApertureTables& tables) {
    ArtworkHeader read_header;
    reader.positionAt(1);
    const ArtworkItem extents_min = reader.read();
    const ArtworkItem extents_max = reader.read();
    const ArtworkItem lists = reader.read();
    const ArtworkItem holes = reader.read();
    read_header.xmin = extents_min.x;
    read_header.ymin = extents_min.y;
    read_header.xmax = extents_max.x;
    read_header.ymax = extents_max.y;
    if (!ReadRecordNumber(lists.x, read_header.pad_list_record) ||
        !ReadRecordNumber(lists.y, read_header.line_list_record) ||
        !ReadRecordNumber(holes.x, read_header.hole_list_record))
        return false;

    ArtworkApertureTables read_tables;
    reader.positionAt(read_header.pad_list_record);
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::PadListEnd) break;
        if (item.type != ArtworkItemType::RoundPad && item.type != ArtworkItemType::SquarePad) return false;
        // This also bounds the loop: a list without an end item is given up after 511 entries.
        if (read_tables.pads.size() == kPadApertureCapacity) return false;
        PadAperture pad;
        pad.size = item.aperture;
        pad.shape = item.type == ArtworkItemType::SquarePad ? PadShape::Square : PadShape::Round;
        if (!ReadWord(item.x, pad.dcode) || !ReadCount(item.y, pad.count)) return false;
        read_tables.pads.push_back(pad);
    }

    reader.positionAt(read_header.line_list_record);
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::LineListEnd) break;
        if (item.type != ArtworkItemType::Line) return false;
        if (read_tables.lines.size() == kLineApertureCapacity) return false;
        LineAperture line;
        line.width = item.aperture;
        if (!ReadWord(item.x, line.dcode) || !ReadCount(item.y, line.count)) return false;
        read_tables.lines.push_back(line);
    }

    // The hole list runs parallel to the pad list: entry i belongs to pad entry i.
    reader.positionAt(read_header.hole_list_record);
    for (std::size_t i = 0;; ++i) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::HoleListEnd) {
            // Too few holes are refused here and too many at the test below. With no pads at all,
            // the first item must be the end item.
            if (i != read_tables.pads.size()) return false;
            break;
        }
        if (item.type != ArtworkItemType::Hole || i == read_tables.pads.size()) return false;
        PadAperture& pad = read_tables.pads[i];
        pad.hole_diameter = item.aperture;
        if (!ReadWord(item.x, pad.hole_dcode) || !ReadWord(item.y, pad.hole_category)) return false;
        if (pad.hole_category < 0 || pad.hole_category >= kHoleCategories) return false;
    }

    // Leaves the reader just behind the header items, so the caller can go on reading from there.
    reader.positionAt(1);
    for (int i = 0; i < 4; ++i) reader.read();
    header = read_header;
    tables = std::move(read_tables);
    return true;
}

// Replaces one list where it lies. All checks come before the first write, so false means the
// store is untouched. The header is not changed, as the list keeps its starting record.
bool ArtworkListRewrite(RecordStore& store, const ArtworkHeader& header, ArtworkList list,
                        const ArtworkApertureTables& tables, std::function<void(int)> on_record) {
    // The lists follow the graphics part in this order, each up to the next; a header that says
    // otherwise would have the rewrite overwrite another part.
    const int pads = header.pad_list_record;
    const int lines = header.line_list_record;
    const int holes = header.hole_list_record;
    // The pads start at record 2 at the earliest, because record 1 holds the header.
    if (!(2 <= pads && pads < lines && lines < holes && holes <= store.count())) return false;
    int first = holes;
    int limit = store.count() + 1;  // the records [first, limit) that the list held
    if (list == ArtworkList::Pads) {
        first = pads;
        limit = lines;
    } else if (list == ArtworkList::Lines) {
        first = lines;
        limit = holes;
    }
    // Rounded up to whole records: 10 used lines make 11 items with the end item, and a partly
    // filled last record counts in full.
    const int records = (ListEntries(list, tables) + ListEndItems(list) + kArtworkItemsPerRecord - 1) /
                        kArtworkItemsPerRecord;
    // A shorter list is fine: its end item stops the reader before any old records left behind it.
    if (records > limit - first) return false;
    ArtworkItemWriter writer(store, std::move(on_record));
    writer.positionAt(first);
    ArtworkListWrite(writer, list, tables);
    return true;
}

}  // namespace aw
