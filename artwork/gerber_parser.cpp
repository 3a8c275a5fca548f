#include "artwork/gerber_parser.h"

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
    modulus_ = kPowerOfTen[static_cast<std::size_t>(digits_)];
    trailing_ = format.zeros == ZeroSuppression::kTrailing;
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
    mode_ = kData;
    block_ = {};
}

// A digit beyond kMaxRunDigits of one run. With leading zeros omitted only the last n + m digits count,
// with trailing zeros omitted only the first; a D-code that long is out of range anyway.
void GerberBlockParser::wideDigit(Run& run, bool coordinate, unsigned digit) const {
    if (!coordinate || trailing_) return;
    run.value = (run.value % modulus_) * 10 + digit;
    run.digits = digits_ + 1;
}

float GerberBlockParser::coordinate(const Run& run, bool negative) const {
    uint64_t value = run.value;
    if (!trailing_) {
        value %= modulus_;
    } else if (run.digits > digits_) {
        value /= kPowerOfTen[static_cast<std::size_t>(run.digits - digits_)];
    } else {
        value *= kPowerOfTen[static_cast<std::size_t>(digits_ - run.digits)];
    }
    double mils = divide_ ? static_cast<double>(value) / unit_ : static_cast<double>(value) * unit_;
    if (scale_ != 1) mils *= scale_;
    const auto result = static_cast<float>(mils);
    return negative ? -result : result;
}

// The block is complete: takes its words into the modal state and gives its operation.
int16_t GerberBlockParser::endBlock(const Block& block) {
    if (block.seen & 1u) x_ = coordinate(block.x, block.negative & 1u);
    if (block.seen & 2u) y_ = coordinate(block.y, block.negative & 2u);
    if (block.seen & 4u) {
        // D0, a D without digits and a D-code beyond a 16-bit word leave the operation as it was.
        const uint64_t d = block.d.value;
        if (d >= 10 && d <= 32767) {
            dcode_ = static_cast<int16_t>(d);
            operation_ = kGerberSelect;
        } else if (d >= 1 && d <= 9) {
            operation_ = static_cast<int16_t>(d);
        }
    } else if (operation_ == kGerberFlash || operation_ == kGerberSelect) {
        operation_ = kGerberMove;
    }
    return operation_;
}

namespace {

// The digits of a run as far as they go without a break; the rest comes byte by byte.
template <class Run>
inline const uint8_t* ReadDigits(const uint8_t* p, const uint8_t* end, Run& run, int max_digits) {
    uint64_t value = run.value;
    int digits = run.digits;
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
    Block block = block_;
    Mode mode = mode_;

    // Passes over a comment to its "*" or a parameter section to its closing "%"; false when the input
    // ends first.
    const auto skip_to = [&](uint8_t stop) {
        const void* found = std::memchr(p, stop, static_cast<std::size_t>(end - p));
        if (found == nullptr) {
            p = end;
            return false;
        }
        p = static_cast<const uint8_t*>(found) + 1;
        return true;
    };
    // A kept byte other than X, Y, D; false when it makes the block a comment that runs past the input.
    const auto keep = [&](uint8_t byte) {
        if (block.kept > 3) return true;
        if (block.kept < 3) block.prefix = (block.prefix << 8) | byte;
        if (++block.kept != 3 || block.prefix != kCommentBlock) return true;
        mode = kComment;
        if (!skip_to('*')) return false;
        block = {};
        mode = kData;
        return true;
    };
    const auto letter = [&](Word word, uint8_t bit, Run& run) {
        // A block with X, Y or D among its first bytes is neither the end block nor a comment.
        block.kept = 4;
        if (block.seen & bit) {
            block.word = kNoWord;
            return;
        }
        block.seen |= bit;
        block.word = word;
        p = ReadDigits(p, end, run, kMaxRunDigits);
    };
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
        if (mode == kComment) block = {};
        mode = kData;
    }
    if (out.empty()) goto done;
    while (p < end) {
        const uint8_t byte = *p++;
        switch (kByteClass[byte]) {
            case kDrop:
                break;
            case kLetterX:
                letter(kXWord, 1u, block.x);
                break;
            case kLetterY:
                letter(kYWord, 2u, block.y);
                break;
            case kLetterD:
                letter(kDWord, 4u, block.d);
                break;
            case kDigit:
                // A run goes on after bytes that are dropped.
                switch (block.word) {
                    case kXWord:
                        digit(block.x, true, byte - '0');
                        break;
                    case kYWord:
                        digit(block.y, true, byte - '0');
                        break;
                    case kDWord:
                        digit(block.d, false, byte - '0');
                        break;
                    case kNoWord:
                        if (!keep(byte)) goto done;
                        break;
                }
                break;
            case kKept:
                block.word = kNoWord;
                if (!keep(byte)) goto done;
                break;
            case kMinus:
                if (block.word == kXWord && block.x.digits == 0) block.negative |= 1u;
                if (block.word == kYWord && block.y.digits == 0) block.negative |= 2u;
                break;
            case kPercent:
                mode = kSection;
                if (!skip_to('%')) goto done;
                mode = kData;
                break;
            case kStar:
                if (block.kept == 3 && block.prefix == kEndBlock) {
                    out[produced++] = {kGerberEnd, dcode_, x_, y_};
                    block = {};
                    goto done;
                }
                if (block.seen != 0) {
                    const int16_t code = endBlock(block);
                    out[produced++] = {code, dcode_, x_, y_};
                }
                block = {};
                if (produced == out.size()) goto done;
                break;
        }
    }
done:
    block_ = block;
    mode_ = mode;
    input = input.subspan(static_cast<std::size_t>(p - input.data()));
    return produced;
}

GerberOperation GerberBlockParser::inputEnded() {
    mode_ = kData;
    block_ = {};
    return {kGerberInputEnded, dcode_, x_, y_};
}

}  // namespace aw
