#include "kernel/operation_table.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace aw {

namespace {

constexpr uint64_t keyOf(uint8_t entryOffset, int16_t code, int16_t sub) {
    return (uint64_t{entryOffset} << 32) | (uint64_t{static_cast<uint16_t>(code)} << 16) |
           static_cast<uint16_t>(sub);
}

// Every call is looked up here, so the usual entries, codes and sub-codes are read from dense
// tables; a code or sub-code beyond them falls back to the keyed map.
struct OperationIndex {
    static constexpr int kCodes = 128;
    static constexpr int kSubCodes = 32;
    static constexpr uint16_t kNoOp = 0;
    static constexpr uint16_t kSubTable = 0x8000;  // with the sub-code table's number

    std::unordered_map<uint64_t, Op> byKey;
    // (entry, code) pairs whose operations are told apart by a sub-code.
    std::unordered_set<uint64_t> withSubCodes;
    std::array<uint16_t, 256> fixed{};                 // op + 1 of an entry without codes
    std::array<int16_t, 256> codeTable{};              // the entry's row of `byCode`, -1 none
    std::vector<std::array<uint16_t, kCodes>> byCode;  // op + 1, or kSubTable | table
    std::vector<std::array<uint16_t, kSubCodes>> bySubCode;

    OperationIndex() {
        codeTable.fill(-1);
        for (std::size_t i = 0; i < kOpCount; ++i) {
            const OperationSpec& s = kOperations[i];
            byKey.emplace(keyOf(s.entry, s.code, s.subCode), static_cast<Op>(i));
            if (s.subCode >= 0) withSubCodes.insert(keyOf(s.entry, s.code, -1));
        }
        for (std::size_t i = 0; i < kOpCount; ++i) {
            const OperationSpec& s = kOperations[i];
            const auto op = static_cast<uint16_t>(i + 1);
            if (!s.hasCode()) {
                fixed[s.entry] = op;
                continue;
            }
            if (s.code >= kCodes || s.subCode >= kSubCodes) continue;
            if (codeTable[s.entry] < 0) {
                codeTable[s.entry] = static_cast<int16_t>(byCode.size());
                byCode.emplace_back().fill(kNoOp);
            }
            uint16_t& at =
                byCode[static_cast<std::size_t>(codeTable[s.entry])][static_cast<std::size_t>(s.code)];
            if (withSubCodes.count(keyOf(s.entry, s.code, -1)) == 0) {
                at = op;
                continue;
            }
            if (at == kNoOp) {
                at = static_cast<uint16_t>(kSubTable | bySubCode.size());
                bySubCode.emplace_back().fill(kNoOp);
            }
            if (s.subCode >= 0) bySubCode[at & ~kSubTable][static_cast<std::size_t>(s.subCode)] = op;
        }
    }
};

const OperationIndex& index() {
    static const OperationIndex table;
    return table;
}

}  // namespace

std::string_view operationName(Op op) {
    static const auto names = [] {
        std::array<std::string, kOpCount> n;
        for (std::size_t i = 0; i < kOpCount; ++i)
            n[i] = std::string(kOperations[i].familyName) + "." + std::string(kOperations[i].name);
        return n;
    }();
    return names[static_cast<std::size_t>(op)];
}

std::optional<Op> operationOf(uint8_t entryOffset, std::span<int16_t* const> words) {
    const OperationIndex& t = index();
    if (const uint16_t op = t.fixed[entryOffset]; op != OperationIndex::kNoOp) return static_cast<Op>(op - 1);
    if (words.empty()) return std::nullopt;
    const int16_t code = *words[0];
    if (const int16_t row = t.codeTable[entryOffset];
        row >= 0 && code >= 0 && code < OperationIndex::kCodes) {
        const uint16_t at = t.byCode[static_cast<std::size_t>(row)][static_cast<std::size_t>(code)];
        if (at == OperationIndex::kNoOp) {
            // A code of this entry that only the keyed map can hold.
        } else if ((at & OperationIndex::kSubTable) == 0) {
            return static_cast<Op>(at - 1);
        } else {
            if (words.size() < 2 || *words[1] < 0) return std::nullopt;
            const int16_t sub = *words[1];
            if (sub < OperationIndex::kSubCodes) {
                const uint16_t op =
                    t.bySubCode[at & ~OperationIndex::kSubTable][static_cast<std::size_t>(sub)];
                if (op != OperationIndex::kNoOp) return static_cast<Op>(op - 1);
            }
        }
    }
    int16_t sub = -1;
    if (t.withSubCodes.count(keyOf(entryOffset, code, -1))) {
        if (words.size() < 2 || *words[1] < 0) return std::nullopt;
        sub = *words[1];
    }
    auto it = t.byKey.find(keyOf(entryOffset, code, sub));
    if (it == t.byKey.end()) return std::nullopt;
    return it->second;
}

}  // namespace aw
