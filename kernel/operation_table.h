#pragma once
// The operation table expanded from operations.def: an enumerator and a row per operation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "kernel/operations.def"

namespace aw {

enum class Family : uint8_t {
#define AW_FAMILY_ENUM(F) F,
    AW_KERNEL_FAMILIES(AW_FAMILY_ENUM)
#undef AW_FAMILY_ENUM
};

enum class Op : uint16_t {
#define AW_OP_ENUM(F, N, E, C, S, TB, ...) F##_##N,
    AW_KERNEL_OPS(AW_OP_ENUM)
#undef AW_OP_ENUM
        Count
};

inline constexpr std::size_t kOpCount = static_cast<std::size_t>(Op::Count);

struct OperationSpec {
    Family family;
    std::string_view familyName;
    std::string_view name;
    uint8_t entry;
    int16_t code;
    int16_t subCode;  // -1: none
    bool readsTransferBuffer;
    std::array<int8_t, 4> counts;  // accepted ArgumentCounts, -1 unused; {0} = fixed form without count
    std::size_t countCount;

    constexpr bool fixedForm() const { return counts[0] == 0; }
    constexpr bool accepts(int count) const {
        for (std::size_t i = 0; i < countCount; ++i)
            if (counts[i] == count) return true;
        return false;
    }
};

namespace detail {
constexpr std::array<int8_t, 4> countsOf(std::initializer_list<int> list) {
    std::array<int8_t, 4> a{-1, -1, -1, -1};
    std::size_t i = 0;
    for (int v : list) a[i++] = static_cast<int8_t>(v);
    return a;
}
}  // namespace detail

inline constexpr OperationSpec kOperations[] = {
#define AW_OP_ROW(F, N, E, C, S, TB, ...)                                                    \
    OperationSpec{Family::F, #F, #N, E, C, S, TB, detail::countsOf({__VA_ARGS__}), \
                  std::initializer_list<int>{__VA_ARGS__}.size()},
    AW_KERNEL_OPS(AW_OP_ROW)
#undef AW_OP_ROW
};
static_assert(std::size(kOperations) == kOpCount);

constexpr const OperationSpec& spec(Op op) { return kOperations[static_cast<std::size_t>(op)]; }

// "Gfx.Screen" for messages.
std::string_view operationName(Op op);

}  // namespace aw
