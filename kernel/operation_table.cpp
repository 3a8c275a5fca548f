/*
 * Finds which operation a kernel call means from its entry offset and first words. Two indexes are
 * derived from kOperations: dense arrays computed at compile time and a hash map built on first
 * use. operationOf() tries the arrays first and turns to the map for codes or sub-codes that they
 * do not hold. Both indexes follow the operation table, so a new row needs no change here unless a
 * dense table runs out of rows, which stops the build.
 */
#include "kernel/operation_table.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace aw {

namespace {

// Packs the three numbers into separate bit fields. The casts to uint16_t keep a -1 from spreading
// its sign bits over the higher fields: entry 0x10, code 5, sub -1 gives 0x100005FFFF.
constexpr uint64_t keyOf(uint8_t entryOffset, int16_t code, int16_t sub) {
    return (uint64_t{entryOffset} << 32) | (uint64_t{static_cast<uint16_t>(code)} << 16) |
           static_cast<uint16_t>(sub);
}

// Every call is looked up here, so the usual entries, codes and sub-codes are read from dense
// tables made when the program is compiled; a code or sub-code beyond them falls back to the keyed
// map.
constexpr int kCodes = 128;
constexpr int kSubCodes = 32;
// Zero marks an empty cell, which is why operations are stored as their number plus one.
constexpr uint16_t kNoOp = 0;
// The top bit tells a table number from an operation, so op + 1 has to stay below 0x8000.
constexpr uint16_t kSubTable = 0x8000;  // with the sub-code table's number

struct DenseIndex {
    std::array<uint16_t, 256> fixed{};                      // op + 1 of an entry without codes
    std::array<int16_t, 256> codeRow{};                     // the entry's row of `byCode`, -1 none
    std::array<std::array<uint16_t, kCodes>, 32> byCode{};  // op + 1, or kSubTable | table
    std::array<std::array<uint16_t, kSubCodes>, 16> bySubCode{};
};

// Looks at the whole table, not just this row, because one row with a sub-code decides how every
// row of the same entry and code is indexed.
constexpr bool withSubCode(const OperationSpec& s) {
    for (const OperationSpec& o : kOperations)
        if (o.entry == s.entry && o.code == s.code && o.subCode >= 0) return true;
    return false;
}

constexpr DenseIndex makeDenseIndex() {
    DenseIndex d;
    d.codeRow.fill(-1);
    std::size_t rows = 0, subRows = 0;
    for (std::size_t i = 0; i < kOpCount; ++i) {
        const OperationSpec& s = kOperations[i];
        const auto op = static_cast<uint16_t>(i + 1);
        if (!s.hasCode()) {
            d.fixed[s.entry] = op;
            continue;
        }
        // Skipped rows stay reachable, since OperationIndex holds the whole table.
        if (s.code >= kCodes || s.subCode >= kSubCodes) continue;
        if (d.codeRow[s.entry] < 0) {
            // Reaching a throw during constant evaluation is a compile error, so a full table can
            // never show up at run time.
            if (rows == d.byCode.size()) throw "more coded entries than the dense table has rows";
            d.codeRow[s.entry] = static_cast<int16_t>(rows++);
        }
        uint16_t& at =
            d.byCode[static_cast<std::size_t>(d.codeRow[s.entry])][static_cast<std::size_t>(s.code)];
        if (!withSubCode(s)) {
            at = op;
            continue;
        }
        // The first row of a sub-coded code claims a table and later rows reuse it. The third
        // table claimed is stored as 0x8002, and masking off kSubTable gives back index 2.
        if (at == kNoOp) {
            if (subRows == d.bySubCode.size()) throw "more sub-coded codes than the dense table has rows";
            at = static_cast<uint16_t>(kSubTable | subRows++);
        }
        if (s.subCode >= 0) d.bySubCode[at & ~kSubTable][static_cast<std::size_t>(s.subCode)] = op;
    }
    return d;
}

constexpr DenseIndex kDense = makeDenseIndex();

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

// The names are joined once and kept in a static array, so the returned view stays valid after the
// call.
std::string_view operationName(Op op) {
    static const auto names = [] {
        std::array<std::string, kOpCount> n;
        for (std::size_t i = 0; i < kOpCount; ++i)
            n[i] = std::string(kOperations[i].familyName) + "." + std::string(kOperations[i].name);
        return n;
    }();
    return names[static_cast<std::size_t>(op)];
}

// Yields nullopt when the words name no operation. It reads at most words 0 and 1 and does not
// check the ArgumentCount, so a match says nothing about the remaining words.
std::optional<Op> operationOf(uint8_t entryOffset, std::span<int16_t* const> words) {
    if (const uint16_t op = kDense.fixed[entryOffset]; op != kNoOp) return static_cast<Op>(op - 1);
    if (words.empty()) return std::nullopt;
    const int16_t code = *words[0];
    if (const int16_t row = kDense.codeRow[entryOffset]; row >= 0 && code >= 0 && code < kCodes) {
        const uint16_t at = kDense.byCode[static_cast<std::size_t>(row)][static_cast<std::size_t>(code)];
        if (at == kNoOp) {
            // A code of this entry that only the keyed map can hold.
        } else if ((at & kSubTable) == 0) {
            return static_cast<Op>(at - 1);
        } else {
            // A negative sub-code is refused here because -1 is the table's own mark for having
            // none.
            if (words.size() < 2 || *words[1] < 0) return std::nullopt;
            const int16_t sub = *words[1];
            if (sub < kSubCodes) {
                const uint16_t op = kDense.bySubCode[at & ~kSubTable][static_cast<std::size_t>(sub)];
                if (op != kNoOp) return static_cast<Op>(op - 1);
            }
        }
    }
    const OperationIndex& t = index();
    int16_t sub = -1;
    // The set decides whether word 1 is a sub-code or an ordinary argument. For an ordinary
    // argument sub stays -1, matching the key under which such a row was stored.
    if (t.withSubCodes.count(keyOf(entryOffset, code, -1))) {
        if (words.size() < 2 || *words[1] < 0) return std::nullopt;
        sub = *words[1];
    }
    auto it = t.byKey.find(keyOf(entryOffset, code, sub));
    if (it == t.byKey.end()) return std::nullopt;
    return it->second;
}

}  // namespace aw
