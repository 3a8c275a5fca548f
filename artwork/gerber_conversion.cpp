/*
 * Pulls the input chunk by chunk through the block parser and turns the resulting operations, in
 * batches, into artwork items and aperture counts. GerberPreprocessor builds one Conversion per
 * run; its loop hands operations to apply(), which shares the tables, the item writer and a
 * Tracking value with finish(). The writer reports records back while items are being written, so
 * a stop is only noted there and the loop acts on it after the current operation. Placeholder
 * header items go first, and finish() replaces them once the graphics and the three lists are
 * written.
 */
#include "artwork/gerber_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace aw {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
// Operations taken from the parser per call. A full batch is no loss: parse() leaves the rest of
// the chunk for the next call.
constexpr std::size_t kBatchSize = 1024;

// Rounds up, as a partly filled record still takes a whole one; 0 items need 0 records.
int RecordsFor(int items) {
    return (items + kArtworkItemsPerRecord - 1) / kArtworkItemsPerRecord;
}

// What the conversion keeps from one operation to the next. A local of the run loop, so that it stays
// in registers while items are written.
struct Tracking {
    // Index of the current D-code's entry in each table, -1 until the next draw or flash looks it up.
    int line_cache = -1;
    int pad_cache = -1;
    // A move is written only in front of the draw that follows it.
    bool pending_move = false;
    float pending_x = 0;
    float pending_y = 0;
    // Tells "no position yet" from a real position at 0, 0.
    bool extents_seen = false;
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
};

// One run of the conversion: the parser, the tables with their counts, the artwork being written.
class Conversion {
public:
    // The writer's callback holds `this`, so a Conversion must stay where it was built and not be
    // copied or moved. The artwork and the hooks are held by reference and have to outlive it.
    Conversion(const GerberFormat& format, ArtworkApertureTables tables, RecordStore& artwork,
               ConversionHooks& hooks, int record_limit)
        : format_(format),
          parser_(format),
          tables_(std::move(tables)),
          artwork_(artwork),
          hooks_(hooks),
          record_limit_(record_limit),
          writer_(artwork, [this](int record) { recordWritten(record); }) {}

    ConversionResult run(GerberSource& input);

private:
    // Called from inside writer_.write(), in the middle of an operation, so it can only flag a
    // stop.
    void recordWritten(int record) {
        if (finishing_) {
            // The lists are short; a stop asked for while they are written would only lose the artwork.
            hooks_.recordWritten(record);
            return;
        }
        if (record >= record_limit_) stop(ConversionOutcome::ArtworkFull);
        if (!hooks_.recordWritten(record)) stop(ConversionOutcome::Stopped);
    }
    // The first reason wins: if the record limit is reached and the hook then returns false for
    // the same record, the outcome stays ArtworkFull.
    void stop(ConversionOutcome outcome) {
        if (stopped_) return;
        stopped_ = true;
        result_.outcome = outcome;
    }
    void apply(const GerberOperation& op, Tracking& tracking);
    int lineEntry(int16_t dcode);
    int padEntry(int16_t dcode);
    void finish(const Tracking& tracking);
    ConversionResult end();

    GerberFormat format_;
    GerberBlockParser parser_;
    ArtworkApertureTables tables_;
    RecordStore& artwork_;
    ConversionHooks& hooks_;
    int record_limit_;
    ArtworkItemWriter writer_;
    ConversionResult result_;
    bool stopped_ = false;
    bool finishing_ = false;
};

// Finds the D-code's entry, or appends one with count 0 and the default size; -1 when the table is
// full. Should a D-code be listed twice, the first entry gets the counts.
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
    pads.push_back(NewPadAperture(kNewApertureSize, dcode, PadShape::Round));
    return static_cast<int>(pads.size() - 1);
}

// The first point sets both corners, otherwise 0, 0 would count as part of the artwork. Points
// (100, 200) and (50, 300) give x 50 to 100 and y 200 to 300.
inline void Extend(Tracking& t, float x, float y) {
    if (!t.extents_seen) {
        t.xmin = t.xmax = x;
        t.ymin = t.ymax = y;
        t.extents_seen = true;
        return;
    }
    t.xmin = std::min(t.xmin, x);
    t.xmax = std::max(t.xmax, x);
    t.ymin = std::min(t.ymin, y);
    t.ymax = std::max(t.ymax, y);
}

inline void Conversion::apply(const GerberOperation& op, Tracking& t) {
    switch (op.code) {
        case kGerberSelect:
            // The parser changes the D-code only with a select, so between selects the cached
            // indexes stay right and the table search is skipped.
            t.line_cache = -1;
            t.pad_cache = -1;
            break;
        case kGerberDraw:
            // Looked up before anything is written, so a draw that finds the table full leaves
            // neither a move nor a draw item behind.
            if (t.line_cache < 0 && (t.line_cache = lineEntry(op.dcode)) < 0) {
                stop(ConversionOutcome::LineAperturesFull);
                return;
            }
            // Of several moves in a row only the last is written. A draw right after a draw has
            // none pending and goes on from the previous end point.
            if (t.pending_move) {
                writer_.write({ArtworkItemType::Move, 0, t.pending_x, t.pending_y});
                t.pending_move = false;
            }
            writer_.write({ArtworkItemType::Draw, op.dcode, op.x, op.y});
            // Counted even if the write above has just asked for a stop, so that the counts agree
            // with the items written.
            ++tables_.lines[static_cast<std::size_t>(t.line_cache)].count;
            Extend(t, op.x, op.y);
            break;
        case kGerberMove:
            t.pending_move = true;
            t.pending_x = op.x;
            t.pending_y = op.y;
            // Moves widen the extents at once, including those that no draw follows and that never
            // become an item.
            Extend(t, op.x, op.y);
            break;
        case kGerberFlash:
            if (t.pad_cache < 0 && (t.pad_cache = padEntry(op.dcode)) < 0) {
                stop(ConversionOutcome::PadAperturesFull);
                return;
            }
            writer_.write({ArtworkItemType::Flash, op.dcode, op.x, op.y});
            ++tables_.pads[static_cast<std::size_t>(t.pad_cache)].count;
            // The flash position is where a following draw starts.
            t.pending_move = true;
            t.pending_x = op.x;
            t.pending_y = op.y;
            Extend(t, op.x, op.y);
            break;
        default:  // D04 to D09: the coordinates were taken, nothing is drawn
            break;
    }
}

void Conversion::finish(const Tracking& tracking) {
    const auto pads = static_cast<int>(std::count_if(tables_.pads.begin(), tables_.pads.end(),
                                                     [](const PadAperture& pad) { return pad.count > 0; }));
    const auto lines = static_cast<int>(std::count_if(
        tables_.lines.begin(), tables_.lines.end(), [](const LineAperture& line) { return line.count > 0; }));
    // Records still to come: the open graphics items with their end mark, then the pad, line and
    // hole lists, each started in a record of its own. Only apertures with a count above 0 are
    // reckoned.
    const int needed = RecordsFor(writer_.itemCount() + 1) + RecordsFor(pads + 1) + RecordsFor(lines + 1) +
                       RecordsFor(pads + 2);
    // Checked before the first closing item, so the artwork is either finished whole or keeps its
    // placeholder header. With a limit of 100, record 96 and 4 needed pass; record 97 does not.
    if (writer_.record() + needed > record_limit_) {
        stop(ConversionOutcome::ArtworkFull);
        return;
    }
    // Set before the writes below, whose record reports could otherwise still stop the conversion.
    finishing_ = true;
    ArtworkHeader header{tracking.xmin, tracking.ymin, tracking.xmax, tracking.ymax, 0, 0, 0};
    writer_.write({ArtworkItemType::GraphicsEnd, 0, 0, 0});
    writer_.partEnd();
    // Each list's start is taken just before it is written: the part before it has been closed, so
    // the list begins in the next record.
    header.pad_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::Pads, tables_);
    header.line_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::Lines, tables_);
    header.hole_list_record = writer_.record() + 1;
    ArtworkListWrite(writer_, ArtworkList::Holes, tables_);
    // Last, because the list positions are known only now.
    ArtworkHeaderRewrite(artwork_, header);
    result_.outcome = ConversionOutcome::Completed;
    result_.header = header;
}

// Moves the tables and the result out, whatever the outcome, so a Conversion is good for one run.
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
    Tracking tracking;
    for (;;) {
        const GerberRead got = source->read(chunk);
        if (got.error != 0) {
            result_.outcome = ConversionOutcome::ReadError;
            result_.error = got.error;
            return end();
        }
        if (got.size == 0) {
            // Drops a block cut off by the end and restarts the block numbers. The D-code, the
            // coordinates and a pending move carry over into the continuation.
            parser_.inputEnded();
            source = hooks_.continuation();
            if (source == nullptr) break;
            continue;
        }
        const std::size_t size = std::min(got.size, chunk.size());
        // Counts the whole chunk, including bytes behind an "M02" that are never parsed.
        result_.bytes += size;
        std::span<const uint8_t> rest(chunk.data(), size);
        // One chunk can fill several batches; parse() shortens `rest` until a block cut by the
        // chunk's end is held in the parser.
        while (!rest.empty()) {
            const std::size_t count = parser_.parse(rest, ops);
            for (std::size_t i = 0; i < count; ++i) {
                if (ops[i].code == kGerberEnd) {
                    finish(tracking);
                    return end();
                }
                if (ops[i].code == kGerberTooManyDigits) {
                    stop(ConversionOutcome::TooManyDigits);
                    // The parser stops at such a block, so its block number is still that of the
                    // faulty one.
                    result_.block = parser_.block();
                    result_.word = parser_.tooLongWord();
                    result_.format = format_;
                    return end();
                }
                apply(ops[i], tracking);
                // Leaves without finish(): the remaining operations of the batch are dropped.
                if (stopped_) return end();
            }
        }
    }
    finish(tracking);
    return end();
}

}  // namespace

// Hands out the next bytes and shortens what is left. 10 bytes with a chunk of 4 come as 4, 4, 2
// and then 0, which means the end; the buffer must therefore not be empty.
GerberRead MemoryGerberSource::read(std::span<uint8_t> buffer) {
    std::size_t size = std::min(buffer.size(), bytes_.size());
    if (chunk_ != 0) size = std::min(size, chunk_);
    // An empty span may hold a null pointer, which memcpy must not be given even for 0 bytes.
    if (size != 0) std::memcpy(buffer.data(), bytes_.data(), size);
    bytes_ = bytes_.subspan(size);
    return {size, 0};
}

const char* ConversionMessage(ConversionOutcome outcome) {
    switch (outcome) {
        case ConversionOutcome::Completed:
            return "Preprocessing Completed";
        case ConversionOutcome::Stopped:
            return "Preprocessing stopped";
        case ConversionOutcome::LineAperturesFull:
            return "More than 255 line apertures - Preprocessing stopped";
        case ConversionOutcome::PadAperturesFull:
            return "More than 511 pad apertures - Preprocessing stopped";
        case ConversionOutcome::ArtworkFull:
            return "Artwork file full - Preprocessing stopped";
        case ConversionOutcome::ReadError:
            return " Disk error:";
        case ConversionOutcome::TooManyDigits:
            return "More digits than the format holds - Preprocessing stopped";
    }
    return "";
}

// Block 12 with a long X in format 2.3 gives "Block 12: X has more digits than format 2.3 -
// Preprocessing stopped".
std::string ConversionMessage(const ConversionResult& result) {
    if (result.outcome != ConversionOutcome::TooManyDigits) return ConversionMessage(result.outcome);
    return "Block " + std::to_string(result.block) + ": " + std::string(1, result.word) +
           " has more digits than format " + std::to_string(result.format.integer_digits) + "." +
           std::to_string(result.format.decimal_digits) + " - Preprocessing stopped";
}

GerberPreprocessor::GerberPreprocessor(const GerberFormat& format, ArtworkApertureTables tables)
    : format_(format), start_tables_(std::move(tables)) {}

ConversionResult GerberPreprocessor::run(GerberSource& input, RecordStore& artwork,
                                         ConversionHooks& hooks) const {
    // Works on a copy of the start tables, so repeated runs begin with the same counts. A bad
    // format throws std::invalid_argument here, from the parser's constructor, before the artwork
    // is touched.
    Conversion conversion(format_, start_tables_, artwork, hooks, record_limit_);
    return conversion.run(input);
}

}  // namespace aw
