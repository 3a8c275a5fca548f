#pragma once
// The type words of a symbol's elements as the kernel keeps them, and the kind of an entry.
#include <cstdint>

namespace aw::element_type {

inline constexpr int16_t kLine = 3;
inline constexpr int16_t kRect = 4;
inline constexpr int16_t kEntry = 6;
inline constexpr int16_t kText = 22;
inline constexpr int16_t kArc = 28;
inline constexpr int16_t kCircle = 29;

}  // namespace aw::element_type
