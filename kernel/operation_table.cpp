#include "kernel/operation_table.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace aw {

namespace {

constexpr uint64_t keyOf(uint8_t entryOffset, int16_t code, int16_t sub) {
    return (uint64_t{entryOffset} << 32) | (uint64_t{static_cast<uint16_t>(code)} << 16) |
           static_cast<uint16_t>(sub);
}

struct OperationIndex {
    std::unordered_map<uint64_t, Op> byKey;
    // (entry, code) pairs whose operations are told apart by a sub-code.
    std::unordered_set<uint64_t> withSubCodes;

    OperationIndex() {
        for (std::size_t i = 0; i < kOpCount; ++i) {
            const OperationSpec& s = kOperations[i];
            byKey.emplace(keyOf(s.entry, s.code, s.subCode), static_cast<Op>(i));
            if (s.subCode >= 0) withSubCodes.insert(keyOf(s.entry, s.code, -1));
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
    if (auto fixed = t.byKey.find(keyOf(entryOffset, -1, -1)); fixed != t.byKey.end()) return fixed->second;
    if (words.empty()) return std::nullopt;
    const int16_t code = *words[0];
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
