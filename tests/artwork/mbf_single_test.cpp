#include "artwork/mbf_single.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace aw {
namespace {

using Bytes = std::array<uint8_t, 4>;

float FromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

Bytes AsBytes(uint32_t mbf) {
    return {static_cast<uint8_t>(mbf), static_cast<uint8_t>(mbf >> 8), static_cast<uint8_t>(mbf >> 16),
            static_cast<uint8_t>(mbf >> 24)};
}

struct Encoding {
    float value;
    Bytes bytes;  // mantissa low, middle, high with sign, exponent
};

// Values as the old interpreter stored them.
TEST(MbfSingle, KnownEncodings) {
    const Encoding cases[] = {
        {1.0f, {0x00, 0x00, 0x00, 0x81}},    {-1.0f, {0x00, 0x00, 0x80, 0x81}},
        {0.5f, {0x00, 0x00, 0x00, 0x80}},    {10.0f, {0x00, 0x00, 0x20, 0x84}},
        {1000.0f, {0x00, 0x00, 0x7A, 0x8A}}, {-50.0f, {0x00, 0x00, 0xC8, 0x86}},
        {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},    {0.0f, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const Encoding& c : cases) {
        EXPECT_EQ(MbfEncode(c.value), c.bytes) << c.value;
        EXPECT_EQ(MbfDecode(c.bytes), c.value) << c.value;
    }
}

// The writer stores some zeros with mantissa bytes (0, 0, 121, 0); every exponent byte 0 is zero.
TEST(MbfSingle, EveryZeroFormReadsAsZero) {
    for (uint32_t mantissa : {0u, 1u, 0x790000u, 0x7FFFFFu, 0x800000u, 0xFFFFFFu, 0x123456u}) {
        const float value = MbfDecode(AsBytes(mantissa));
        EXPECT_EQ(std::bit_cast<uint32_t>(value), 0u) << std::hex << mantissa;
    }
    EXPECT_EQ(MbfDecode(Bytes{0, 0, 121, 0}), 0.0f);
}

// Every single MBF can hold comes back with the same bits: all exponents from 2^-128 to below 2^127,
// both signs, edge and spread mantissas.
TEST(MbfSingle, FloatsRoundTrip) {
    std::vector<uint32_t> mantissas = {0, 1, 2, 0x400000, 0x7FFFFE, 0x7FFFFF};
    uint32_t spread = 12345;
    for (int i = 0; i < 200; ++i) mantissas.push_back((spread = spread * 1103515245u + 12345u) & 0x7FFFFFu);
    int checked = 0;
    for (uint32_t sign : {0u, 1u}) {
        for (uint32_t exponent = 1; exponent <= 253; ++exponent) {
            for (uint32_t mantissa : mantissas) {
                const uint32_t bits = (sign << 31) | (exponent << 23) | mantissa;
                const float back = MbfToFloat(MbfFromFloat(FromBits(bits)));
                ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << std::hex << bits;
                ++checked;
            }
        }
        // Subnormals from 2^-128 up (mantissa bit 21 or 22 set) are held exactly.
        for (uint32_t mantissa :
             {0x200000u, 0x200001u, 0x2ABCDEu, 0x3FFFFFu, 0x400000u, 0x400001u, 0x7FFFFFu}) {
            const uint32_t bits = (sign << 31) | mantissa;
            ASSERT_EQ(std::bit_cast<uint32_t>(MbfToFloat(MbfFromFloat(FromBits(bits)))), bits)
                << std::hex << bits;
        }
    }
    EXPECT_GT(checked, 100000);
}

// The other way: every MBF value that a single holds (exponent byte 3 and above) comes back unchanged.
TEST(MbfSingle, MbfValuesRoundTrip) {
    for (uint32_t exponent = 3; exponent <= 255; ++exponent) {
        for (uint32_t low : {0x000000u, 0x000001u, 0x3C5A96u, 0x7FFFFFu, 0x800000u, 0xFFFFFFu}) {
            const uint32_t mbf = (exponent << 24) | low;
            ASSERT_EQ(MbfFromFloat(MbfToFloat(mbf)), mbf) << std::hex << mbf;
        }
    }
}

struct Unheld {
    const char* name;
    float value;
    uint32_t mbf;
};

TEST(MbfSingle, ValuesMbfCannotHold) {
    const Unheld cases[] = {
        {"2^127 saturates", std::ldexp(1.0f, 127), 0xFF7FFFFFu},
        {"largest single saturates", std::numeric_limits<float>::max(), 0xFF7FFFFFu},
        {"infinity saturates", std::numeric_limits<float>::infinity(), 0xFF7FFFFFu},
        {"minus infinity saturates with sign", -std::numeric_limits<float>::infinity(), 0xFFFFFFFFu},
        {"NaN is zero", std::numeric_limits<float>::quiet_NaN(), 0},
        {"minus zero is zero", -0.0f, 0},
        {"smallest subnormal is zero", std::numeric_limits<float>::denorm_min(), 0},
        {"just below 2^-128 is zero", FromBits(0x001FFFFFu), 0},
        {"2^-128 is held", std::ldexp(1.0f, -128), 0x01000000u},
        {"minus 2^-127 is held", -std::ldexp(1.0f, -127), 0x02800000u},
    };
    for (const Unheld& c : cases) {
        EXPECT_EQ(MbfFromFloat(c.value), c.mbf) << c.name;
    }
    // The largest MBF value, just below 2^127, is a single.
    EXPECT_EQ(MbfToFloat(0xFF7FFFFFu), FromBits(0x7EFFFFFFu));
}

// Below the normal singles MBF has more digits than a subnormal: the nearest one is taken.
TEST(MbfSingle, TinyMbfValuesRoundToNearestSubnormal) {
    EXPECT_EQ(MbfToFloat(0x01000000u), std::ldexp(1.0f, -128));
    EXPECT_EQ(MbfToFloat(0x01000001u), std::ldexp(1.0f, -128));  // 2^-151 above: down
    EXPECT_EQ(MbfToFloat(0x01000002u), std::ldexp(1.0f, -128));  // half way: to even
    EXPECT_EQ(MbfToFloat(0x01000003u), std::ldexp(1.0f, -128) + std::ldexp(1.0f, -149));  // 3 x 2^-151: up
    EXPECT_EQ(MbfToFloat(0x02800000u), -std::ldexp(1.0f, -127));
}

}  // namespace
}  // namespace aw
