#include "artwork/mbf_single.h"

#include <cmath>

namespace aw {

namespace {
constexpr uint32_t kMbfLargest = 0xFF7FFFFFu;  // exponent 255, mantissa all ones: (2 - 2^-23) x 2^127
}

uint32_t MbfEncodeSlow(uint32_t ieee_bits) {
    const uint32_t sign = ieee_bits >> 31;
    const uint32_t exponent = (ieee_bits >> 23) & 0xFFu;
    const uint32_t mantissa = ieee_bits & 0x7FFFFFu;
    if (exponent == 0xFFu && mantissa != 0) return 0;         // NaN
    if (exponent >= 254u) return kMbfLargest | (sign << 23);  // too large, infinity
    if (exponent != 0) return ((exponent + 2u) << 24) | (sign << 23) | mantissa;
    // Subnormal: value = mantissa x 2^-149. Bit 22 set means 2^-127 (MBF exponent 2), bit 21 2^-128
    // (exponent 1); smaller ones are below what MBF holds.
    if (mantissa & (1u << 22)) return (2u << 24) | (sign << 23) | ((mantissa << 1) & 0x7FFFFFu);
    if (mantissa & (1u << 21)) return (1u << 24) | (sign << 23) | ((mantissa << 2) & 0x7FFFFFu);
    return 0;
}

float MbfDecodeSlow(uint32_t mbf) {
    const uint32_t exponent = mbf >> 24;
    if (exponent == 0) return 0.0f;
    if (exponent >= 3u) return MbfToFloat(mbf);
    // Exponents 1 and 2 lie below the IEEE normal range: exact in double, rounded once to single.
    const double magnitude =
        std::ldexp(static_cast<double>((1u << 23) | (mbf & 0x7FFFFFu)), static_cast<int>(exponent) - 152);
    return static_cast<float>(((mbf >> 23) & 1u) ? -magnitude : magnitude);
}

}  // namespace aw
