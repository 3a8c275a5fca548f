#pragma once
// Artwork files for the tests of the programs that work on them: written as the conversion writes
// them, and their aperture lists read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "artwork/artwork_file.h"

namespace aw::test {

// An artwork file as the conversion writes it, from graphics items and the tables of its lists
// (only apertures with a count are listed).
inline std::vector<uint8_t> MakeArtwork(const ArtworkHeader& extents, const std::vector<ArtworkItem>& items,
                                        const ArtworkApertureTables& tables) {
    MemoryRecordStore store;
    ArtworkItemWriter writer(store);
    for (const ArtworkItem& item : ArtworkHeaderItems({})) writer.write(item);
    for (const ArtworkItem& item : items) writer.write(item);
    writer.write({ArtworkItemType::GraphicsEnd, 0, 0, 0});
    writer.partEnd();
    ArtworkHeader header = extents;
    header.pad_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Pads, tables);
    header.line_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Lines, tables);
    header.hole_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Holes, tables);
    ArtworkHeaderRewrite(store, header);
    return store.bytes();
}

// The aperture lists of an artwork file's bytes.
inline ArtworkApertureTables ArtworkListsOf(const std::string& bytes) {
    MemoryRecordStore store(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ArtworkItemReader reader(store);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    EXPECT_TRUE(ArtworkListsRead(reader, header, tables));
    return tables;
}

}  // namespace aw::test
