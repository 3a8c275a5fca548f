// The artwork reader on any bytes taken as an artwork file: the header and lists read or are refused,
// the graphics items read up to their end or the end of the file, and a list rewrite either refuses or
// leaves a file that reads back with the same lists.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "artwork/artwork_file.h"

namespace {

using namespace aw;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool ReadLists(MemoryRecordStore& store, ArtworkHeader& header, ArtworkApertureTables& tables) {
    ArtworkItemReader reader(store);
    return ArtworkListsRead(reader, header, tables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    MemoryRecordStore store(std::vector<uint8_t>(data, data + size));
    ArtworkItemReader reader(store);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    if (!ArtworkListsRead(reader, header, tables)) return 0;
    Check(tables.pads.size() <= kPadApertureCapacity && tables.lines.size() <= kLineApertureCapacity);

    // The graphics items as the presentation reads them: up to the end item or the end of the file.
    for (long items = 0;; ++items) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd || reader.pastEnd()) break;
        Check(items <= static_cast<long>(store.count()) * kArtworkItemsPerRecord);
    }

    // Entries without flashes or draws are not written back; with none of those the lists come back
    // the same.
    bool all_used = true;
    for (const PadAperture& pad : tables.pads) all_used = all_used && pad.count > 0;
    for (const LineAperture& line : tables.lines) all_used = all_used && line.count > 0;
    for (ArtworkList list : {ArtworkList::Pads, ArtworkList::Lines, ArtworkList::Holes}) {
        const std::vector<uint8_t> before = store.bytes();
        if (!ArtworkListRewrite(store, header, list, tables)) {
            Check(store.bytes() == before);
            continue;
        }
        Check(store.bytes().size() == before.size());
        ArtworkHeader header_again;
        ArtworkApertureTables again;
        const bool readable = ReadLists(store, header_again, again);
        if (all_used) Check(readable && again == tables && header_again == header);
    }
    return 0;
}
