#pragma once
// The kernel state that the programs hand to one another, by name, expanded from parameter_map.def:
// param_byte (Param.Get/Param.Set), param_word (AuxParam.Get/AuxParam.Set, even byte offsets),
// string_slot (Slot.Read/Slot.Write), kernel_item (Item.*) and kernel_text (Text.Get/Text.Put).
#include <array>
#include <cstdint>

#include "kernel/parameter_map.def"

namespace aw {

// Numbers that follow one another at a fixed step: trace-width boxes, text classes, arguments.
struct NumberRun {
    int16_t first;
    int16_t count;
    int16_t step;

    // Member i, from 0. Like the arithmetic it stands for, i is not checked against the count.
    constexpr int16_t operator[](int i) const { return static_cast<int16_t>(first + i * step); }
};

#define AW_MAP_NUMBER(name, n) inline constexpr int16_t k##name = n;
#define AW_MAP_RUN(name, first, count, step) inline constexpr NumberRun k##name{first, count, step};

namespace param_byte {
AW_PARAM_BYTES(AW_MAP_NUMBER, AW_MAP_RUN)
// The default pad's three layer groups in their order: mask, outer layers, middle layers.
inline constexpr std::array<int16_t, 3> kPadSizes{kPadSizeMask, kPadSizeLayer, kPadSizeInner};
inline constexpr std::array<int16_t, 3> kDefaultPadSizes{kDefaultPadSizeMask, kDefaultPadSizeLayer,
                                                         kDefaultPadSizeInner};
}  // namespace param_byte

namespace param_word {
AW_PARAM_WORDS(AW_MAP_NUMBER, AW_MAP_RUN)
}  // namespace param_word

namespace string_slot {
AW_STRING_SLOTS(AW_MAP_NUMBER, AW_MAP_RUN)
}  // namespace string_slot

namespace kernel_item {
AW_KERNEL_ITEMS(AW_MAP_NUMBER, AW_MAP_RUN)
}  // namespace kernel_item

namespace kernel_text {
AW_KERNEL_TEXTS(AW_MAP_NUMBER, AW_MAP_RUN)
}  // namespace kernel_text

#undef AW_MAP_RUN
#undef AW_MAP_NUMBER

}  // namespace aw
