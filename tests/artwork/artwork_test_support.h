/*
 * Runs Gerber text held in memory through the conversion and lets a test look at the outcome.
 * Convert feeds the text to the preprocessor, which writes its artwork into an in-memory record
 * store; GraphicsItems and Record then read that store back, as items or as raw bytes. Other
 * helpers read fixture files and parse aperture tables, and the PrintTo overloads make GoogleTest
 * failures show field values.
 */
#pragma once
// Helpers of the artwork tests: running conversions on text, reading back items and files.
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/artwork_file.h"
#include "artwork/gerber_conversion.h"

namespace aw {

inline void PrintTo(const ArtworkItem& item, std::ostream* out) {
    *out << "{" << static_cast<int>(item.type) << ", " << item.aperture << ", " << item.x << ", " << item.y
         << "}";
}

inline void PrintTo(const GerberOperation& op, std::ostream* out) {
    *out << "{" << op.code << ", D" << op.dcode << ", " << op.x << ", " << op.y << "}";
}

namespace testing_support {

// The span points into the caller's text and copies nothing, so the text must outlive it.
inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Converted {
    ConversionResult result;
    MemoryRecordStore artwork;
};

inline Converted Convert(std::string_view gerber, ArtworkApertureTables tables = {}, GerberFormat format = {},
                         ConversionHooks* hooks = nullptr) {
    Converted converted;
    MemoryGerberSource source(AsBytes(gerber));
    ConversionHooks no_hooks;
    GerberPreprocessor preprocessor(format, std::move(tables));
    converted.result = preprocessor.run(source, converted.artwork, hooks ? *hooks : no_hooks);
    return converted;
}

// The graphics items of an artwork, from item 5 of record 1 up to the end item (not included).
inline std::vector<ArtworkItem> GraphicsItems(RecordStore& artwork) {
    ArtworkItemReader reader(artwork);
    // The reader goes item by item from record 1, so four reads bring it to item 5.
    for (int i = 0; i < 4; ++i) reader.read();
    std::vector<ArtworkItem> items;
    for (;;) {
        const ArtworkItem item = reader.read();
        // The second condition ends the loop on an artwork that lacks its end item; the item just
        // read is dropped in both cases.
        if (item.type == ArtworkItemType::GraphicsEnd || reader.pastEnd()) break;
        items.push_back(item);
    }
    return items;
}

inline std::vector<uint8_t> Record(const MemoryRecordStore& store, int n) {
    // Records count from 1, so record 2 begins at byte kArtworkRecordSize. The store must hold n
    // whole records, as nothing is checked here.
    const auto begin = store.bytes().begin() + static_cast<std::ptrdiff_t>(n - 1) * kArtworkRecordSize;
    return {begin, begin + kArtworkRecordSize};
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string FixturePath(const std::string& name) {
    return std::string(AW_SOURCE_DIR) + "/tests/fixtures/artwork/" + name;
}

// An aperture table file as the suite writes it: records of size, line, round and square D-code,
// ended by the record 999.
inline ApertureDcodes ParseApertureTable(const std::string& text) {
    ApertureDcodes apertures;
    std::string normalised = text;
    for (char& c : normalised)
        if (c == ',') c = ' ';
    std::istringstream in(normalised);
    int size = 0;
    int line = 0;
    int round = 0;
    int square = 0;
    while (in >> size >> line >> round >> square) {
        // Tested before the range check, which would otherwise skip 999 as a size above 255 and
        // read on.
        if (size == 999) break;
        if (size < 1 || size > 255) continue;
        apertures.by_size[static_cast<std::size_t>(size)] = {
            static_cast<int16_t>(line), static_cast<int16_t>(round), static_cast<int16_t>(square)};
    }
    return apertures;
}

}  // namespace testing_support
}  // namespace aw
