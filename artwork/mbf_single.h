#pragma once
// Single-precision reals as the artwork file holds them: 4 bytes of Microsoft Binary Format.
// Bytes 0..2 are the mantissa, least significant first, with the sign in the top bit of byte 2; byte 3
// is the exponent. Value = (-1)^sign x (2^23 + mantissa) x 2^(exponent - 152); exponent 0 is zero
// whatever the other bytes hold.
//
// Every IEEE single of magnitude 2^-128 up to below 2^127 has exactly one MBF form and round-trips.
// What MBF cannot hold:
//  - magnitudes of 2^127 and more, and the infinities: stored as the largest MBF magnitude with the sign;
//  - subnormals below 2^-128 (MBF's smallest magnitude): stored as zero (those from 2^-128 up are exact);
//  - NaN: stored as zero;
//  - minus zero: stored as zero (MBF has no sign on zero).
// MBF values below 2^-126 decode to the nearest IEEE subnormal (ties to even).
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace aw {

// The MBF form as a little-endian word: mantissa in bits 0..22, sign in bit 23, exponent in bits 24..31.
uint32_t MbfEncodeSlow(uint32_t ieee_bits);
float MbfDecodeSlow(uint32_t mbf);

inline uint32_t MbfFromFloat(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    // IEEE exponents 1..253 are the common case: the MBF exponent is two higher, the mantissa the same.
    if (exponent - 1u < 253u) return ((exponent + 2u) << 24) | ((bits >> 31) << 23) | (bits & 0x7FFFFFu);
    return MbfEncodeSlow(bits);
}

inline float MbfToFloat(uint32_t mbf) {
    const uint32_t exponent = mbf >> 24;
    if (exponent >= 3u)
        return std::bit_cast<float>((((mbf >> 23) & 1u) << 31) | ((exponent - 2u) << 23) | (mbf & 0x7FFFFFu));
    return MbfDecodeSlow(mbf);
}

inline void MbfEncode(float value, std::span<uint8_t, 4> out) {
    const uint32_t mbf = MbfFromFloat(value);
    out[0] = static_cast<uint8_t>(mbf);
    out[1] = static_cast<uint8_t>(mbf >> 8);
    out[2] = static_cast<uint8_t>(mbf >> 16);
    out[3] = static_cast<uint8_t>(mbf >> 24);
}

inline std::array<uint8_t, 4> MbfEncode(float value) {
    std::array<uint8_t, 4> out{};
    MbfEncode(value, std::span<uint8_t, 4>(out));
    return out;
}

inline float MbfDecode(std::span<const uint8_t, 4> in) {
    return MbfToFloat(static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                      (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24));
}

}  // namespace aw
