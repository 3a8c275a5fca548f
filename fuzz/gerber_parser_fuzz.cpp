// The Gerber parser and the conversion on any bytes. The first byte picks the number format, the
// second the size of the pieces the input comes in and where a continuation file starts. Checks:
// pieces give the same operations as the whole; a completed artwork reads back with the header and
// counts the conversion reported; a conversion that stopped leaves an artwork readers refuse.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "artwork/artwork_file.h"
#include "artwork/gerber_conversion.h"
#include "artwork/gerber_parser.h"

namespace {

using namespace aw;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<GerberOperation> Operations(const GerberFormat& format, std::span<const uint8_t> input,
                                        std::size_t piece) {
    GerberBlockParser parser(format);
    std::vector<GerberOperation> ops;
    GerberOperation out[7];
    while (!input.empty()) {
        std::span<const uint8_t> part = input.first(std::min(piece, input.size()));
        input = input.subspan(part.size());
        while (!part.empty()) {
            const std::size_t count = parser.parse(part, out);
            ops.insert(ops.end(), out, out + count);
            if (count > 0 && out[count - 1].code == kGerberEnd) return ops;
        }
    }
    return ops;
}

bool SameOperations(const std::vector<GerberOperation>& a, const std::vector<GerberOperation>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared as bits: NaN cannot occur, minus zero must come out the same either way.
        if (a[i].code != b[i].code || a[i].dcode != b[i].dcode ||
            std::bit_cast<uint32_t>(a[i].x) != std::bit_cast<uint32_t>(b[i].x) ||
            std::bit_cast<uint32_t>(a[i].y) != std::bit_cast<uint32_t>(b[i].y))
            return false;
    }
    return true;
}

class SplitHooks final : public ConversionHooks {
public:
    explicit SplitHooks(std::span<const uint8_t> rest, std::size_t piece) : next_(rest, piece) {}
    GerberSource* continuation() override {
        if (used_) return nullptr;
        used_ = true;
        return &next_;
    }

private:
    MemoryGerberSource next_;
    bool used_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    GerberFormat format;
    format.integer_digits = static_cast<int16_t>(1 + data[0] % 4);
    format.decimal_digits = static_cast<int16_t>(1 + (data[0] / 4) % 5);
    format.zeros = (data[0] & 0x80) ? ZeroSuppression::Trailing : ZeroSuppression::Leading;
    format.scale = (data[1] & 0x80) ? -2.5f : 1.0f;
    const std::size_t piece = 1 + data[1] % 61;
    const std::span<const uint8_t> input(data + 2, size - 2);

    Check(SameOperations(Operations(format, input, input.size() + 1), Operations(format, input, piece)));

    // The input in two files, the second as the continuation of the first.
    const std::size_t cut = input.empty() ? 0 : (static_cast<std::size_t>(data[1]) * 7) % input.size();
    MemoryGerberSource first(input.first(cut), piece);
    SplitHooks hooks(input.subspan(cut), piece);
    MemoryRecordStore artwork;
    const GerberPreprocessor preprocessor(format, DefaultArtworkApertureTables());
    const ConversionResult result = preprocessor.run(first, artwork, hooks);

    ArtworkItemReader reader(artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    const bool readable = ArtworkListsRead(reader, header, tables);
    if (result.outcome != ConversionOutcome::Completed) {
        Check(!readable);
        return 0;
    }
    Check(readable);
    Check(header == result.header);
    uint64_t flashes = 0;
    uint64_t draws = 0;
    for (const PadAperture& pad : result.tables.pads) flashes += static_cast<uint64_t>(pad.count);
    for (const LineAperture& line : result.tables.lines) draws += static_cast<uint64_t>(line.count);
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd) break;
        Check(!reader.pastEnd());
        if (item.type == ArtworkItemType::Flash) {
            Check(flashes-- > 0);
        } else if (item.type == ArtworkItemType::Draw) {
            Check(draws-- > 0);
        } else {
            Check(item.type == ArtworkItemType::Move);
        }
    }
    Check(flashes == 0 && draws == 0);
    return 0;
}
