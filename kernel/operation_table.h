#pragma once
// The operation table expanded from operations.def: an enumerator and a row per operation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "kernel/operations.def"

namespace aw {

enum class Family : uint8_t {
#define AW_FAMILY_ENUM(F) F,
    AW_KERNEL_FAMILIES(AW_FAMILY_ENUM) AW_KERNEL_BOUND_FAMILIES(AW_FAMILY_ENUM)
#undef AW_FAMILY_ENUM
};

enum class Op : uint16_t {
#define AW_OP_ENUM(F, N, E, C, S, TB, ...) F##_##N,
    AW_KERNEL_OPS(AW_OP_ENUM)
#undef AW_OP_ENUM
        Count
};

inline constexpr std::size_t kOpCount = static_cast<std::size_t>(Op::Count);

// How the words of a call are laid out.
enum class Form : uint8_t {
    Counted,  // the ArgumentCount last: one of `counts`
    Words,    // exactly `words` words, no count
    String,   // the transfer buffer's own functions of the vector
};

struct OperationSpec {
    Family family;
    std::string_view familyName;
    std::string_view name;
    uint8_t entry;
    int16_t code;     // -1: none (a fixed entry, one operation)
    int16_t subCode;  // -1: none
    bool readsTransferBuffer;
    Form form;
    int8_t words;                  // Form::Words: the number of words, code included
    std::array<int8_t, 4> counts;  // Form::Counted: the accepted ArgumentCounts, -1 unused
    std::size_t countCount;

    constexpr bool hasCode() const { return code >= 0; }
    // The words before the arguments: the function code and the sub-code, where there are.
    constexpr int leadWords() const { return (code >= 0 ? 1 : 0) + (subCode >= 0 ? 1 : 0); }
    constexpr bool accepts(int count) const {
        for (std::size_t i = 0; i < countCount; ++i)
            if (counts[i] == count) return true;
        return false;
    }
};

namespace detail {
constexpr OperationSpec row(Family family, std::string_view familyName, std::string_view name, int entry,
                            int code, int subCode, bool readsTransferBuffer,
                            std::initializer_list<int> form) {
    OperationSpec s{family,
                    familyName,
                    name,
                    static_cast<uint8_t>(entry),
                    static_cast<int16_t>(code),
                    static_cast<int16_t>(subCode),
                    readsTransferBuffer,
                    Form::Counted,
                    -1,
                    {-1, -1, -1, -1},
                    0};
    const int first = *form.begin();
    if (first == AW_STRING) {
        s.form = Form::String;
    } else if (first < 0) {
        s.form = Form::Words;
        s.words = static_cast<int8_t>(-1 - first);
    } else {
        for (int v : form) s.counts[s.countCount++] = static_cast<int8_t>(v);
    }
    return s;
}
}  // namespace detail

inline constexpr OperationSpec kOperations[] = {
#define AW_OP_ROW(F, N, E, C, S, TB, ...) detail::row(Family::F, #F, #N, E, C, S, TB, {__VA_ARGS__}),
    AW_KERNEL_OPS(AW_OP_ROW)
#undef AW_OP_ROW
};
static_assert(std::size(kOperations) == kOpCount);

constexpr const OperationSpec& spec(Op op) {
    return kOperations[static_cast<std::size_t>(op)];
}

// "Gfx.Screen" for messages.
std::string_view operationName(Op op);

// The operation that a call of `entry` names: an entry without a code by its offset alone, the
// others by the function code in word 0 and, where that code has them, the sub-code in word 1.
std::optional<Op> operationOf(uint8_t entry, std::span<int16_t* const> words);

// The entry offsets by name, as the table has them.
namespace entry {
inline constexpr uint8_t kSlot = spec(Op::Slot_Read).entry;
inline constexpr uint8_t kGraphics = spec(Op::Gfx_ClearView).entry;
inline constexpr uint8_t kRegResultBlock = spec(Op::Reg_ResultBlock).entry;
inline constexpr uint8_t kParamSet = spec(Op::Param_Set).entry;
inline constexpr uint8_t kParamGet = spec(Op::Param_Get).entry;
inline constexpr uint8_t kItems = spec(Op::Item_Store).entry;
inline constexpr uint8_t kDirList = spec(Op::DirList_Sort).entry;
inline constexpr uint8_t kXferPut = spec(Op::Xfer_Put).entry;
inline constexpr uint8_t kXferGet = spec(Op::Xfer_Get).entry;
inline constexpr uint8_t kRegKeyCode = spec(Op::Reg_KeyCode).entry;
inline constexpr uint8_t kAuxParamSet = spec(Op::AuxParam_Set).entry;
inline constexpr uint8_t kAuxParamGet = spec(Op::AuxParam_Get).entry;
inline constexpr uint8_t kKernelStart = spec(Op::Kernel_Start).entry;
inline constexpr uint8_t kBinLoad = spec(Op::Bin_Load).entry;
inline constexpr uint8_t kDbTexts = spec(Op::DbTexts_Usage).entry;
inline constexpr uint8_t kRegRecordBlock = spec(Op::Reg_RecordBlock).entry;
inline constexpr uint8_t kDbSymbols = spec(Op::DbSymbols_Create).entry;
inline constexpr uint8_t kDbComponents = spec(Op::DbComponents_Create).entry;
inline constexpr uint8_t kDbTraces = spec(Op::DbTraces_Create).entry;
inline constexpr uint8_t kDbDevices = spec(Op::DbDevices_Usage).entry;
inline constexpr uint8_t kDbPinNets = spec(Op::DbPinNets_Create).entry;
inline constexpr uint8_t kDbNets = spec(Op::DbNets_Create).entry;
inline constexpr uint8_t kDbVias = spec(Op::DbVias_Create).entry;
inline constexpr uint8_t kDbJob = spec(Op::DbJob_SetName).entry;
}  // namespace entry

}  // namespace aw
