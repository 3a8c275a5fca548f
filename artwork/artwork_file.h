#pragma once
// The artwork file: the form between a Gerber photoplot file and the layout artwork database. A random
// file of 220-byte records numbered from 1, each of 20 items of 11 bytes; no file or record header.
// Parts, each starting on a fresh record: the header and graphics items (record 1 on), the pad aperture
// list, the line aperture list, the hole list with the end-of-file item.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "artwork/artwork_apertures.h"
#include "artwork/mbf_single.h"

namespace aw {

inline constexpr int kArtworkRecordSize = 220;
inline constexpr int kArtworkItemSize = 11;
inline constexpr int kArtworkItemsPerRecord = kArtworkRecordSize / kArtworkItemSize;
inline constexpr uint8_t kArtworkFillByte = ' ';  // fills the rest of the last record of a part

enum class ArtworkItemType : uint8_t {
    HeaderMin = 1,    // Xmin, Ymin
    HeaderMax = 2,    // Xmax, Ymax
    HeaderLists = 3,  // first record of the pad list, of the line list
    HeaderHoles = 4,  // first record of the hole list, 0
    Flash = 5,        // D-code; position
    Move = 6,         // 0; new current position
    Draw = 7,         // D-code; end of a line from the current position
    GraphicsEnd = 9,
    RoundPad = 10,   // size; D-code, flashes
    SquarePad = 11,  // size; D-code, flashes
    PadListEnd = 19,
    Line = 20,  // width; D-code, draws
    LineListEnd = 29,
    Hole = 30,  // hole diameter; hole D-code, hole category
    HoleListEnd = 39,
    FileEnd = 99,
};

// One item: type byte, aperture as a little-endian 16-bit word, X and Y as MBF singles (mils).
// A type read from a file may be any byte; readers check it.
struct ArtworkItem {
    ArtworkItemType type{};
    int16_t aperture = 0;
    float x = 0;
    float y = 0;

    bool operator==(const ArtworkItem&) const = default;
};

inline void EncodeArtworkItem(const ArtworkItem& item, std::span<uint8_t, kArtworkItemSize> out) {
    out[0] = static_cast<uint8_t>(item.type);
    const auto aperture = static_cast<uint16_t>(item.aperture);
    out[1] = static_cast<uint8_t>(aperture);
    out[2] = static_cast<uint8_t>(aperture >> 8);
    MbfEncode(item.x, out.subspan<3, 4>());
    MbfEncode(item.y, out.subspan<7, 4>());
}

inline ArtworkItem DecodeArtworkItem(std::span<const uint8_t, kArtworkItemSize> in) {
    ArtworkItem item;
    item.type = static_cast<ArtworkItemType>(in[0]);
    item.aperture = static_cast<int16_t>(static_cast<uint16_t>(in[1] | (in[2] << 8)));
    item.x = MbfDecode(in.subspan<3, 4>());
    item.y = MbfDecode(in.subspan<7, 4>());
    return item;
}

// The random file under an artwork. The platform binds it to its random-file class; tests and
// benchmarks use the memory one. Errors of the file system are thrown by the implementation.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    // Record n (from 1). A record past the end of the file reads as 220 zero bytes.
    virtual void get(int n, std::span<uint8_t, kArtworkRecordSize> record) = 0;
    // Writes record n (from 1); past the end the file grows, and records skipped read as zeros.
    virtual void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) = 0;
    // Number of records in the file.
    virtual int count() const = 0;
};

class MemoryRecordStore final : public RecordStore {
public:
    MemoryRecordStore() = default;
    // The bytes of a file; a short last record is filled with zeros.
    explicit MemoryRecordStore(std::vector<uint8_t> bytes);

    void get(int n, std::span<uint8_t, kArtworkRecordSize> record) override;
    void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) override;
    int count() const override { return static_cast<int>(bytes_.size() / kArtworkRecordSize); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Appends items record by record. `record()` is the number of the last record written.
class ArtworkItemWriter {
public:
    // `on_record` is told the number of every record written ("Block:" on the message line).
    explicit ArtworkItemWriter(RecordStore& store, std::function<void(int)> on_record = {})
        : store_(store), on_record_(std::move(on_record)) {}

    void write(const ArtworkItem& item) {
        EncodeArtworkItem(item,
                          std::span<uint8_t, kArtworkItemSize>(buffer_.data() + fill_, kArtworkItemSize));
        fill_ += kArtworkItemSize;
        if (fill_ == kArtworkRecordSize) flush();
    }
    // Ends a part: a partly filled record is filled with blanks and written.
    void partEnd();
    // The next item goes into item 1 of record `first`; the buffer is emptied.
    void positionAt(int first);

    int record() const { return record_; }
    int itemCount() const { return fill_ / kArtworkItemSize; }

private:
    void flush();

    RecordStore& store_;
    std::function<void(int)> on_record_;
    std::array<uint8_t, kArtworkRecordSize> buffer_{};
    int fill_ = 0;
    int record_ = 0;
};

// Reads items record by record. There is no end-of-file test: callers stop at end items, and a record
// past the end of the file reads as zeros (item type 0, which no caller accepts).
class ArtworkItemReader {
public:
    explicit ArtworkItemReader(RecordStore& store) : store_(store) {}

    ArtworkItem read() {
        if (fill_ == kArtworkRecordSize) next();
        const auto item = DecodeArtworkItem(
            std::span<const uint8_t, kArtworkItemSize>(buffer_.data() + fill_, kArtworkItemSize));
        fill_ += kArtworkItemSize;
        return item;
    }
    // The next read takes item 1 of record `first`.
    void positionAt(int first);

    int record() const { return record_; }
    // True once a read went past the last record of the file.
    bool pastEnd() const { return past_end_; }

private:
    void next();

    RecordStore& store_;
    std::array<uint8_t, kArtworkRecordSize> buffer_{};
    int fill_ = kArtworkRecordSize;
    int record_ = 0;
    bool past_end_ = false;
};

// Header items 1 to 4 of record 1. List record numbers are held as reals in the file.
struct ArtworkHeader {
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
    int pad_list_record = 0;
    int line_list_record = 0;
    int hole_list_record = 0;

    bool operator==(const ArtworkHeader&) const = default;
};

// The four header items (types 1..4).
std::array<ArtworkItem, 4> ArtworkHeaderItems(const ArtworkHeader& header);
// Writes the header in place: record 1 is read again and its first four items replaced.
void ArtworkHeaderRewrite(RecordStore& store, const ArtworkHeader& header);

enum class ArtworkList { Pads, Lines, Holes };

// Writes one list from the tables: an item for every aperture with at least one flash (pads, holes)
// or draw (lines), then the end item (for holes also the end-of-file item), then ends the part.
void ArtworkListWrite(ArtworkItemWriter& writer, ArtworkList list, const ArtworkApertureTables& tables);

// Reads the header and the three lists, then leaves the reader before item 5 of record 1, where the
// graphics items start. False when the file is not an artwork file ("ARTWRK file - wrong format"); the
// header and tables are then left as they were.
bool ArtworkListsRead(ArtworkItemReader& reader, ArtworkHeader& header, ArtworkApertureTables& tables);

// Rewrites one list in place from the tables, after its entries were edited. False, with the file
// unchanged, when the header's record numbers are not those of lists behind the graphics part in
// their order, or the list would no longer fit into the records it held.
// `on_record` is told of every record written, as the item writer tells it.
bool ArtworkListRewrite(RecordStore& store, const ArtworkHeader& header, ArtworkList list,
                        const ArtworkApertureTables& tables, std::function<void(int)> on_record = {});

}  // namespace aw
