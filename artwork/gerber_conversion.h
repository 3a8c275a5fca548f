#pragma once
// The conversion of a Gerber photoplot stream into an artwork file: every draw, move and flash of the
// stream becomes an artwork item, the apertures used are counted, and the three lists and the header
// are written at the end. Memory stays bounded whatever the size of the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "artwork/artwork_apertures.h"
#include "artwork/artwork_file.h"
#include "artwork/gerber_parser.h"

namespace aw {

struct GerberRead {
    std::size_t size = 0;  // bytes read; 0 with no error: the input ended
    int error = 0;         // 0, or the error number of a failed read (its bytes are not taken)
};

// The Gerber input: a file, a continuation file, or bytes in memory.
class GerberSource {
public:
    virtual ~GerberSource() = default;
    virtual GerberRead read(std::span<uint8_t> buffer) = 0;
};

class MemoryGerberSource final : public GerberSource {
public:
    // `chunk` limits the bytes handed out per read (0: all at once), to try blocks cut between reads.
    explicit MemoryGerberSource(std::span<const uint8_t> bytes, std::size_t chunk = 0)
        : bytes_(bytes), chunk_(chunk) {}
    GerberRead read(std::span<uint8_t> buffer) override;

private:
    std::span<const uint8_t> bytes_;
    std::size_t chunk_;
};

// What the program around the conversion answers.
class ConversionHooks {
public:
    virtual ~ConversionHooks() = default;
    // Told of every artwork record written ("Block:" and its number); false stops the conversion.
    virtual bool recordWritten(int /*record*/) { return true; }
    // The input ended without "M02" ("Continuation file ?"). The next input, which carries on the same
    // artwork, or nullptr to finish the artwork with what was read. The old input is no longer read.
    virtual GerberSource* continuation() { return nullptr; }
};

enum class ConversionOutcome {
    Completed,          // "M02", or the input ended and no continuation followed
    Stopped,            // the hooks asked to stop
    LineAperturesFull,  // a draw needed a line aperture beyond LineApertureCapacity
    PadAperturesFull,   // a flash needed a pad aperture beyond PadApertureCapacity
    ArtworkFull,        // the artwork would pass the records its header can number
    ReadError,          // reading the input failed (other than its end)
    TooManyDigits,      // an X or Y with more digits than the format holds: the format is wrong
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Completed;
    int error = 0;  // the error number of kReadError
    // TooManyDigits: the block by its number in the input file being read, its word and the format.
    uint64_t block = 0;
    char word = 0;
    GerberFormat format;
    // Only a completed conversion writes the header; otherwise the artwork keeps its placeholder header,
    // which readers refuse as not an artwork file. Without any position the extents are all 0.
    ArtworkHeader header;
    ArtworkApertureTables tables;  // the apertures with their counts of flashes and draws
    int records = 0;               // records the artwork holds
    uint64_t bytes = 0;            // input bytes read, continuation files included
};

// The records an artwork header can number exactly (they are held as single-precision reals).
inline constexpr int kArtworkMaxRecords = 1 << 24;

// The message for the operator; a read error is shown by the program with the file name and number.
const char* ConversionMessage(ConversionOutcome outcome);
// The same, naming the block and the format for TooManyDigits.
std::string ConversionMessage(const ConversionResult& result);

class GerberPreprocessor {
public:
    // `tables` are the apertures the conversion starts from (from the aperture table or the defaults);
    // their counts should be 0.
    GerberPreprocessor(const GerberFormat& format, ArtworkApertureTables tables);

    // Converts `input` (and its continuations) into the empty artwork `artwork`. Errors of the artwork
    // file, thrown by the store, pass through.
    ConversionResult run(GerberSource& input, RecordStore& artwork, ConversionHooks& hooks) const;

    // The records an artwork may hold; tests set small ones.
    void setRecordLimit(int records) { record_limit_ = records; }

private:
    GerberFormat format_;
    ArtworkApertureTables start_tables_;
    int record_limit_ = kArtworkMaxRecords;
};

}  // namespace aw
