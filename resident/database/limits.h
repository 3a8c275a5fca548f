#pragma once
// The value ranges of stored records. The partitions refuse what lies outside them and the file
// readers reject it, so that whatever the database holds can be saved and loaded again.
#include <cstddef>
#include <cstdint>

namespace aw::resident::limits {

inline constexpr int kCoordMin = -16000;  // stored positions, mils
inline constexpr int kCoordMax = 16000;
inline constexpr int kSizeMax = 32000;  // sizes, radii, widths, pad sizes, holes
inline constexpr int kLayerMax = 15;
inline constexpr std::size_t kNameLength = 8;
inline constexpr std::size_t kTextLength = 255;  // the transfer buffer's length
inline constexpr int kStringSlots = 32;          // component strings 1..32
inline constexpr int kMaxPosition = 32767;       // iteration positions are words
inline constexpr int kMaxNumbered = 32767;       // entries, elements, points, pins are numbered in words

inline constexpr bool coord(int v) {
    return v >= kCoordMin && v <= kCoordMax;
}
inline constexpr bool size(int v) {
    return v >= 0 && v <= kSizeMax;
}
inline constexpr bool signedSize(int v) {
    return v >= -kSizeMax && v <= kSizeMax;
}
inline constexpr bool layer(int v) {
    return v >= 0 && v <= kLayerMax;
}

}  // namespace aw::resident::limits
