#pragma once
// The Gerber block parser: reads an RS-274-D photoplot stream block by block (blocks end with "*") and
// reduces each block to an operation with the modal D-code and coordinates. The stream comes in chunks
// of any size; the parser keeps no block text, so its memory does not grow with the input.
//
// Only the bytes "0" to "Y" are kept (digits, ":" to "@", "A" to "Y"); every other byte is dropped, except
// a minus sign standing directly before the digits of an X or Y word, which makes it negative. A block
// that begins with G04 is a comment, and everything between two "%" (an extended parameter section) is
// passed over; neither gives an operation. An X or Y of more digits than the format holds is refused:
// its digits would be cut, and the artwork would be wrong.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace aw {

enum class ZeroSuppression : int16_t { Leading = 0, Trailing = 1 };

struct GerberFormat {
    int16_t integer_digits = 2;  // 1..4
    int16_t decimal_digits = 3;  // 1..5
    ZeroSuppression zeros = ZeroSuppression::Leading;
    float scale = 1;  // not 0, at most 10
};

// Operation codes of a block: 0 select (D10 and above), 1 draw, 2 move, 3 flash, 4..9 other D-codes.
inline constexpr int16_t kGerberSelect = 0;
inline constexpr int16_t kGerberDraw = 1;
inline constexpr int16_t kGerberMove = 2;
inline constexpr int16_t kGerberFlash = 3;
inline constexpr int16_t kGerberEnd = 90;         // the block "M02"
inline constexpr int16_t kGerberInputEnded = 91;  // the input ended without "M02"
// A block whose X or Y has more digits than the format holds; its coordinates are not taken.
inline constexpr int16_t kGerberTooManyDigits = 92;

struct GerberOperation {
    int16_t code = kGerberSelect;
    int16_t dcode = 0;  // the current aperture after the block
    float x = 0;        // the current coordinates after the block, in mils
    float y = 0;

    bool operator==(const GerberOperation&) const = default;
};

class GerberBlockParser {
public:
    // Throws std::invalid_argument for a format outside 1..4 integer and 1..5 decimal digits or a scale
    // of 0 or above 10.
    explicit GerberBlockParser(const GerberFormat& format = {});

    // Reads blocks from the front of `input` until `out` is full, `input` is used up or the block "M02"
    // or a block of too many digits was read (its operation is the last one stored). Returns the number of
    // operations stored and leaves `input` at the first byte not read; a block cut by the end of `input` goes
    // on in the next call. Blocks without X, Y or D give no operation.
    std::size_t parse(std::span<const uint8_t>& input, std::span<GerberOperation> out);

    // The input ended: a block under way is dropped. The result is not modal: blocks of a following
    // continuation input go on from the operation before it.
    GerberOperation inputEnded();

    // Start state: operation 0, D-code 0, X = Y = 0.
    void reset();

    // The blocks ended in this input so far, those of comments and parameter sections included: the
    // number of the block last read.
    uint64_t block() const { return blocks_; }
    // The word of the last block of too many digits: 'X' or 'Y'.
    char tooLongWord() const { return too_long_word_; }

    int16_t operation() const { return operation_; }
    int16_t dcode() const { return dcode_; }
    float x() const { return x_; }
    float y() const { return y_; }

private:
    enum Mode : uint8_t { kData, kComment, kSection };
    // The word whose digits are being read; digits of any other word are not gathered.
    enum Word : uint8_t { kNoWord = 0, kXWord = 1, kYWord = 2, kDWord = 3 };

    // A digit run: its value and digit count. Past kMaxRunDigits a coordinate keeps only its count
    // above n + m, a D word a value beyond any D-code.
    struct Run {
        uint64_t value = 0;
        int digits = 0;
    };
    static constexpr int kMaxRunDigits = 18;

    // The block under way. `kept` counts the bytes kept, up to 4; `prefix` holds the first three,
    // which tell the end block and comments apart.
    struct Block {
        Run x, y, d;
        Word word = kNoWord;
        uint8_t seen = 0;      // bit 1 X, 2 Y, 4 D
        uint8_t negative = 0;  // bit 1 X, 2 Y
        uint8_t kept = 0;
        uint32_t prefix = 0;
    };

    void wideDigit(Run& run, bool coordinate, unsigned digit) const;
    float coordinate(uint64_t value, int digits, bool negative) const;
    int16_t nextOperation(int16_t operation, bool has_d, uint64_t d, int16_t& dcode) const;

    // Format
    int digits_ = 5;  // n + m
    bool trailing_ = false;
    bool divide_ = false;  // m above 3: mils = value / unit, else value x unit
    double unit_ = 1;
    double scale_ = 1;

    // Modal state
    int16_t operation_ = kGerberSelect;
    int16_t dcode_ = 0;
    float x_ = 0;
    float y_ = 0;
    uint64_t blocks_ = 0;
    char too_long_word_ = 0;

    Mode mode_ = kData;
    Block block_;
};

}  // namespace aw
