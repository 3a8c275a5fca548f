#include "artwork/gerber_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace aw {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
constexpr std::size_t kBatchSize = 1024;

int RecordsFor(int items) { return (items + kArtworkItemsPerRecord - 1) / kArtworkItemsPerRecord; }

// One run of the conversion: the parser, the tables with their counts, the artwork being written.
class Conversion {
public:
    Conversion(const GerberFormat& format, ArtworkApertureTables tables, RecordStore& artwork,
               ConversionHooks& hooks, int record_limit)
        : parser_(format),
          tables_(std::move(tables)),
          artwork_(artwork),
          hooks_(hooks),
          record_limit_(record_limit),
          writer_(artwork, [this](int record) { recordWritten(record); }) {}

    ConversionResult run(GerberSource& input);

private:
    void recordWritten(int record) {
        if (finishing_) {
            // The lists are short; a stop asked for while they are written would only lose the artwork.
            hooks_.recordWritten(record);
            return;
        }
        if (record >= record_limit_) stop(ConversionOutcome::kArtworkFull);
        if (!hooks_.recordWritten(record)) stop(ConversionOutcome::kStopped);
    }
    void stop(ConversionOutcome outcome) {
        if (stopped_) return;
        stopped_ = true;
        result_.outcome = outcome;
    }
    void apply(const GerberOperation& op);
    int lineEntry(int16_t dcode);
    int padEntry(int16_t dcode);
    void extend(float x, float y);
    void finish();
    ConversionResult end();

    GerberBlockParser parser_;
    ArtworkApertureTables tables_;
    RecordStore& artwork_;
    ConversionHooks& hooks_;
    int record_limit_;
    ArtworkItemWriter writer_;
    ConversionResult result_;
    bool stopped_ = false;
    bool finishing_ = false;

    // Index of the current D-code's entry in each table, -1 until the next draw or flash looks it up.
    int line_cache_ = -1;
    int pad_cache_ = -1;
    // A move is written only in front of the draw that follows it.
    bool pending_move_ = false;
    float pending_x_ = 0;
    float pending_y_ = 0;
    bool extents_seen_ = false;
    ArtworkHeader header_;
};

int Conversion::lineEntry(int16_t dcode) {
    auto& lines = tables_.lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].dcode == dcode) return static_cast<int>(i);
    if (lines.size() == kLineApertureCapacity) return -1;
    lines.push_back({kNewApertureSize, dcode, 0});
    return static_cast<int>(lines.size() - 1);
}

int Conversion::padEntry(int16_t dcode) {
    auto& pads = tables_.pads;
    for (std::size_t i = 0; i < pads.size(); ++i)
        if (pads[i].dcode == dcode) return static_cast<int>(i);
    if (pads.size() == kPadApertureCapacity) return -1;
    pads.push_back(NewPadAperture(kNewApertureSize, dcode, PadShape::kRound));
    return static_cast<int>(pads.size() - 1);
}

inline void Conversion::extend(float x, float y) {
    if (!extents_seen_) {
        header_.xmin = header_.xmax = x;
        header_.ymin = header_.ymax = y;
        extents_seen_ = true;
        return;
    }
    header_.xmin = std::min(header_.xmin, x);
    header_.xmax = std::max(header_.xmax, x);
    header_.ymin = std::min(header_.ymin, y);
    header_.ymax = std::max(header_.ymax, y);
}

inline void Conversion::apply(const GerberOperation& op) {
    switch (op.code) {
        case kGerberSelect:
            line_cache_ = -1;
            pad_cache_ = -1;
            break;
        case kGerberDraw:
            if (line_cache_ < 0 && (line_cache_ = lineEntry(op.dcode)) < 0) {
                stop(ConversionOutcome::kLineAperturesFull);
                return;
            }
            if (pending_move_) {
                writer_.write({ArtworkItemType::kMove, 0, pending_x_, pending_y_});
                pending_move_ = false;
            }
            writer_.write({ArtworkItemType::kDraw, op.dcode, op.x, op.y});
            ++tables_.lines[static_cast<std::size_t>(line_cache_)].count;
            extend(op.x, op.y);
            break;
        case kGerberMove:
            pending_move_ = true;
            pending_x_ = op.x;
            pending_y_ = op.y;
            extend(op.x, op.y);
            break;
        case kGerberFlash:
            if (pad_cache_ < 0 && (pad_cache_ = padEntry(op.dcode)) < 0) {
                stop(ConversionOutcome::kPadAperturesFull);
                return;
            }
            writer_.write({ArtworkItemType::kFlash, op.dcode, op.x, op.y});
            ++tables_.pads[static_cast<std::size_t>(pad_cache_)].count;
            // The flash position is where a following draw starts.
            pending_move_ = true;
            pending_x_ = op.x;
            pending_y_ = op.y;
            extend(op.x, op.y);
            break;
        default:  // D04 to D09: the coordinates were taken, nothing is drawn
            break;
    }
}

void Conversion::finish() {
    const auto pads = static_cast<int>(std::count_if(tables_.pads.begin(), tables_.pads.end(),
                                                     [](const PadAperture& pad) { return pad.count > 0; }));
    const auto lines = static_cast<int>(std::count_if(tables_.lines.begin(), tables_.lines.end(),
                                                      [](const LineAperture& line) { return line.count > 0; }));
    const int needed =
        RecordsFor(writer_.itemCount() + 1) + RecordsFor(pads + 1) + RecordsFor(lines + 1) + RecordsFor(pads + 2);
    if (writer_.record() + needed > record_limit_) {
        stop(ConversionOutcome::kArtworkFull);
        return;
    }
    finishing_ = true;
    writer_.write({ArtworkItemType::kGraphicsEnd, 0, 0, 0});
    writer_.partEnd();
    header_.pad_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::kPads, tables_);
    header_.line_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::kLines, tables_);
    header_.hole_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::kHoles, tables_);
    ArtworkHeaderRewrite(artwork_, header_);
    result_.outcome = ConversionOutcome::kCompleted;
    result_.header = header_;
}

ConversionResult Conversion::end() {
    result_.tables = std::move(tables_);
    result_.records = writer_.record();
    return std::move(result_);
}

ConversionResult Conversion::run(GerberSource& input) {
    // Room for the four header items; they are written for good at the end.
    for (const ArtworkItem& item : ArtworkHeaderItems({})) writer_.write(item);

    std::vector<uint8_t> chunk(kChunkSize);
    std::array<GerberOperation, kBatchSize> ops;
    GerberSource* source = &input;
    for (;;) {
        const GerberRead got = source->read(chunk);
        if (got.error != 0) {
            result_.outcome = ConversionOutcome::kReadError;
            result_.error = got.error;
            return end();
        }
        if (got.size == 0) {
            parser_.inputEnded();
            source = hooks_.continuation();
            if (source == nullptr) break;
            continue;
        }
        const std::size_t size = std::min(got.size, chunk.size());
        result_.bytes += size;
        std::span<const uint8_t> rest(chunk.data(), size);
        while (!rest.empty()) {
            const std::size_t count = parser_.parse(rest, ops);
            for (std::size_t i = 0; i < count; ++i) {
                if (ops[i].code == kGerberEnd) {
                    finish();
                    return end();
                }
                apply(ops[i]);
                if (stopped_) return end();
            }
        }
    }
    finish();
    return end();
}

}  // namespace

GerberRead MemoryGerberSource::read(std::span<uint8_t> buffer) {
    std::size_t size = std::min(buffer.size(), bytes_.size());
    if (chunk_ != 0) size = std::min(size, chunk_);
    if (size != 0) std::memcpy(buffer.data(), bytes_.data(), size);
    bytes_ = bytes_.subspan(size);
    return {size, 0};
}

const char* ConversionMessage(ConversionOutcome outcome) {
    switch (outcome) {
        case ConversionOutcome::kCompleted:
            return "Preprocessing Completed";
        case ConversionOutcome::kStopped:
            return "Preprocessing stopped";
        case ConversionOutcome::kLineAperturesFull:
            return "More than 255 line apertures - Preprocessing stopped";
        case ConversionOutcome::kPadAperturesFull:
            return "More than 511 pad apertures - Preprocessing stopped";
        case ConversionOutcome::kArtworkFull:
            return "Artwork file full - Preprocessing stopped";
        case ConversionOutcome::kReadError:
            return " Disk error:";
    }
    return "";
}

GerberPreprocessor::GerberPreprocessor(const GerberFormat& format, ArtworkApertureTables tables)
    : format_(format), start_tables_(std::move(tables)) {}

ConversionResult GerberPreprocessor::run(GerberSource& input, RecordStore& artwork, ConversionHooks& hooks) {
    Conversion conversion(format_, start_tables_, artwork, hooks, record_limit_);
    return conversion.run(input);
}

}  // namespace aw
