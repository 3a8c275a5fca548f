#include "artwork/gerber_parser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace aw {

namespace {

enum ByteClass : uint8_t { kDrop, kDigit, kKept, kLetterX, kLetterY, kLetterD, kStar, kPercent, kMinus };

constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> classes{};
    for (int byte = '0'; byte <= 'Y'; ++byte) classes[static_cast<std::size_t>(byte)] = kKept;
    for (int byte = '0'; byte <= '9'; ++byte) classes[static_cast<std::size_t>(byte)] = kDigit;
    classes['X'] = kLetterX;
    classes['Y'] = kLetterY;
    classes['D'] = kLetterD;
    classes['*'] = kStar;
    classes['%'] = kPercent;
    classes['-'] = kMinus;
    return classes;
}

constexpr std::array<uint8_t, 256> kByteClass = MakeByteClasses();

constexpr uint32_t Text3(char a, char b, char c) {
    return (static_cast<uint32_t>(a) << 16) | (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(c);
}
constexpr uint32_t kEndBlock = Text3('M', '0', '2');
constexpr uint32_t kCommentBlock = Text3('G', '0', '4');

constexpr std::array<uint64_t, 20> MakePowersOfTen() {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}
constexpr std::array<uint64_t, 20> kPowerOfTen = MakePowersOfTen();

}  // namespace

GerberBlockParser::GerberBlockParser(const GerberFormat& format) {
    const int n = format.integer_digits;
    const int m = format.decimal_digits;
    if (n < 1 || n > 4 || m < 1 || m > 5) throw std::invalid_argument("Gerber format outside 1..4 . 1..5");
    if (!(format.scale != 0 && format.scale <= 10)) throw std::invalid_argument("Gerber scale 0 or above 10");
    digits_ = n + m;
    trailing_ = format.zeros == ZeroSuppression::Trailing;
    // value x 1000 / 10^m: a whole factor up to 3 decimals, a division by 10 or 100 beyond, so that
    // the one rounding is the final one to single precision.
    divide_ = m > 3;
    unit_ = divide_ ? static_cast<double>(kPowerOfTen[static_cast<std::size_t>(m - 3)])
                    : static_cast<double>(kPowerOfTen[static_cast<std::size_t>(3 - m)]);
    scale_ = format.scale;
}

void GerberBlockParser::reset() {
    operation_ = kGerberSelect;
    dcode_ = 0;
    x_ = 0;
    y_ = 0;
    blocks_ = 0;
    too_long_word_ = 0;
    mode_ = kData;
    block_ = {};
}

// A digit beyond kMaxRunDigits of one run. A coordinate is too long by now and keeps no value. A D-code
// is held at a value beyond any D-code once it passes one, so that only leading zeros can make a long
// run a D-code.
void GerberBlockParser::wideDigit(Run& run, bool coordinate, unsigned digit) const {
    if (coordinate) return;
    run.value = std::min<uint64_t>(run.value, 100000) * 10 + digit;
}

// A run of at most n + m digits: exactly n + m with zeros put in front or, trailing zeros omitted,
// behind.
inline float GerberBlockParser::coordinate(uint64_t value, int digits, bool negative) const {
    if (trailing_) value *= kPowerOfTen[static_cast<std::size_t>(digits_ - digits)];
    double mils = divide_ ? static_cast<double>(value) / unit_ : static_cast<double>(value) * unit_;
    if (scale_ != 1) mils *= scale_;
    const auto result = static_cast<float>(mils);
    return negative ? -result : result;
}

// The operation of a complete block from its D word, if any, and the operation before it.
inline int16_t GerberBlockParser::nextOperation(int16_t operation, bool has_d, uint64_t d,
                                                int16_t& dcode) const {
    if (!has_d) {
        // Bare coordinates after a flash or a select move; after a draw they draw again.
        return operation == kGerberFlash || operation == kGerberSelect ? kGerberMove : operation;
    }
    // D0, a D without digits and a D-code beyond a 16-bit word leave the operation as it was.
    if (d >= 10 && d <= 32767) {
        dcode = static_cast<int16_t>(d);
        return kGerberSelect;
    }
    if (d >= 1 && d <= 9) return static_cast<int16_t>(d);
    return operation;
}

namespace {

// Up to 8 digits from the front of a little-endian word of 8 bytes: their count and their value.
inline unsigned SwarDigits(uint64_t word, uint64_t& value) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    // A byte is a digit when its high nibble is 3 before and after adding 6; a carry out of a byte of
    // 0xFA or more only touches bytes behind the first that is not a digit.
    const uint64_t high = word & (0xF0 * kOnes);
    const uint64_t high_plus6 = (word + 0x06 * kOnes) & (0xF0 * kOnes);
    const uint64_t other = (high ^ (0x30 * kOnes)) | (high_plus6 ^ (0x30 * kOnes));
    const uint64_t nonzero = (((other & (0x7F * kOnes)) + 0x7F * kOnes) | other) & (0x80 * kOnes);
    const unsigned count = nonzero == 0 ? 8u : static_cast<unsigned>(std::countr_zero(nonzero)) / 8u;
    if (count == 0) return 0;
    // The digits to the top bytes, zeros in front: "00012345" read with the first byte most significant.
    uint64_t digits = (word - 0x30 * kOnes) << (8u * (8u - count));
    digits = ((digits & (0x0F * kOnes)) * 2561u) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FFu) * 6553601u) >> 16;
    digits = ((digits & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
    value = digits;
    return count;
}

// The digits of a run as far as they go without a break; the rest comes byte by byte.
template <class Run>
inline const uint8_t* ReadDigits(const uint8_t* p, const uint8_t* end, Run& run, int max_digits) {
    uint64_t value = run.value;
    int digits = run.digits;
    while (end - p >= 8 && digits + 8 <= max_digits) {
        uint64_t word = 0;
        std::memcpy(&word, p, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        uint64_t part = 0;
        const unsigned count = SwarDigits(word, part);
        value = value * kPowerOfTen[count] + part;
        digits += static_cast<int>(count);
        p += count;
        if (count < 8) {
            run.value = value;
            run.digits = digits;
            return p;
        }
    }
    while (p < end && digits < max_digits) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit > 9) break;
        value = value * 10 + digit;
        ++digits;
        ++p;
    }
    run.value = value;
    run.digits = digits;
    return p;
}

}  // namespace

std::size_t GerberBlockParser::parse(std::span<const uint8_t>& input, std::span<GerberOperation> out) {
    const uint8_t* p = input.data();
    const uint8_t* const end = p + input.size();
    std::size_t produced = 0;

    // The modal state and the block under way live in locals here, so that they stay in registers.
    int16_t operation = operation_;
    int16_t dcode = dcode_;
    float x = x_;
    float y = y_;
    uint64_t blocks = blocks_;
    Mode mode = mode_;
    Run x_run = block_.x;
    Run y_run = block_.y;
    Run d_run = block_.d;
    Word word = block_.word;
    unsigned seen = block_.seen;
    unsigned negative = block_.negative;
    unsigned kept = block_.kept;
    uint32_t prefix = block_.prefix;

    const auto clear = [&] {
        x_run = y_run = d_run = Run{};
        word = kNoWord;
        seen = negative = kept = 0;
        prefix = 0;
    };
    // Passes over a comment to its "*" or a parameter section to its closing "%", counting the blocks
    // ended on the way; false when the input ends first.
    const auto skip_to = [&](uint8_t stop) {
        const void* found = std::memchr(p, stop, static_cast<std::size_t>(end - p));
        const uint8_t* to = found == nullptr ? end : static_cast<const uint8_t*>(found);
        if (stop == '%')
            blocks += static_cast<uint64_t>(std::count(p, to, uint8_t{'*'}));
        else if (found != nullptr)
            ++blocks;
        if (found == nullptr) {
            p = end;
            return false;
        }
        p = to + 1;
        return true;
    };
    // A kept byte other than X, Y, D; false when it makes the block a comment that runs past the input.
    const auto keep = [&](uint8_t byte) {
        if (kept > 3) return true;
        if (kept < 3) prefix = (prefix << 8) | byte;
        if (++kept != 3 || prefix != kCommentBlock) return true;
        mode = kComment;
        if (!skip_to('*')) return false;
        clear();
        mode = kData;
        return true;
    };
    // A word letter and its digits; the words that follow at once are taken here too, the common
    // "X..Y..D.." needing no trip through the byte switch.
    const auto words = [&](uint8_t byte_class) {
        // A block with X, Y or D among its first bytes is neither the end block nor a comment.
        kept = 4;
        for (;;) {
            const unsigned bit = 1u << (byte_class - kLetterX);
            if (seen & bit) {
                word = kNoWord;
                return;
            }
            seen |= bit;
            if (byte_class == kLetterX) {
                word = kXWord;
                p = ReadDigits(p, end, x_run, kMaxRunDigits);
            } else if (byte_class == kLetterY) {
                word = kYWord;
                p = ReadDigits(p, end, y_run, kMaxRunDigits);
            } else {
                word = kDWord;
                // The operation codes D01 to D03 are by far the most common D words.
                if (end - p >= 3 && p[0] == '0' && static_cast<unsigned>(p[1] - '0') <= 9u &&
                    static_cast<unsigned>(p[2] - '0') > 9u) {
                    d_run = {static_cast<uint64_t>(p[1] - '0'), 2};
                    p += 2;
                } else {
                    p = ReadDigits(p, end, d_run, kMaxRunDigits);
                }
            }
            if (p == end) return;
            byte_class = kByteClass[*p];
            if (byte_class < kLetterX || byte_class > kLetterD) return;
            ++p;
        }
    };
    // A digit after a dropped byte: the run goes on.
    const auto digit = [&](Run& run, bool coordinate, unsigned value) {
        if (run.digits < kMaxRunDigits) {
            run.value = run.value * 10 + value;
            ++run.digits;
        } else {
            wideDigit(run, coordinate, value);
        }
    };
    if (mode != kData) {
        if (!skip_to(mode == kComment ? '*' : '%')) goto done;
        if (mode == kComment) clear();
        mode = kData;
    }
    if (out.empty()) goto done;
    while (p < end) {
        const uint8_t byte = *p++;
        switch (kByteClass[byte]) {
            case kDrop:
                break;
            case kLetterX:
            case kLetterY:
            case kLetterD:
                words(kByteClass[byte]);
                // Most blocks end right after their last word.
                if (p < end && *p == '*') {
                    ++p;
                    goto block_end;
                }
                break;
            case kDigit:
                switch (word) {
                    case kXWord:
                        digit(x_run, true, byte - '0');
                        break;
                    case kYWord:
                        digit(y_run, true, byte - '0');
                        break;
                    case kDWord:
                        digit(d_run, false, byte - '0');
                        break;
                    case kNoWord:
                        if (!keep(byte)) goto done;
                        break;
                }
                break;
            case kKept:
                word = kNoWord;
                if (!keep(byte)) goto done;
                break;
            case kMinus:
                if (word == kXWord && x_run.digits == 0) negative |= 1u;
                if (word == kYWord && y_run.digits == 0) negative |= 2u;
                break;
            case kPercent:
                mode = kSection;
                if (!skip_to('%')) goto done;
                mode = kData;
                break;
            case kStar:
            block_end:
                ++blocks;
                if (kept == 3 && prefix == kEndBlock) {
                    out[produced++] = {kGerberEnd, dcode, x, y};
                    clear();
                    goto done;
                }
                if (((seen & 1u) && x_run.digits > digits_) || ((seen & 2u) && y_run.digits > digits_)) {
                    too_long_word_ = (seen & 1u) && x_run.digits > digits_ ? 'X' : 'Y';
                    out[produced++] = {kGerberTooManyDigits, dcode, x, y};
                    clear();
                    goto done;
                }
                if (seen != 0) {
                    if (seen & 1u) x = coordinate(x_run.value, x_run.digits, negative & 1u);
                    if (seen & 2u) y = coordinate(y_run.value, y_run.digits, negative & 2u);
                    operation = nextOperation(operation, seen & 4u, d_run.value, dcode);
                    out[produced++] = {operation, dcode, x, y};
                }
                clear();
                if (produced == out.size()) goto done;
                // Line ends between blocks.
                while (p < end && kByteClass[*p] == kDrop) ++p;
                break;
        }
    }
done:
    operation_ = operation;
    dcode_ = dcode;
    x_ = x;
    y_ = y;
    blocks_ = blocks;
    mode_ = mode;
    block_.x = x_run;
    block_.y = y_run;
    block_.d = d_run;
    block_.word = word;
    block_.seen = static_cast<uint8_t>(seen);
    block_.negative = static_cast<uint8_t>(negative);
    block_.kept = static_cast<uint8_t>(kept);
    block_.prefix = prefix;
    input = input.subspan(static_cast<std::size_t>(p - input.data()));
    return produced;
}

GerberOperation GerberBlockParser::inputEnded() {
    mode_ = kData;
    block_ = {};
    blocks_ = 0;
    return {kGerberInputEnded, dcode_, x_, y_};
}

}  // namespace aw
