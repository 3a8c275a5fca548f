/*
 * Expands the kernel's number lists into rows and checks that the numbering hangs together. Each
 * list macro is run through the same two row makers, so single numbers and evenly spaced runs end
 * up in one form that the tests can walk. The first test looks at every kind by itself, and the
 * other two compare words with bytes, which share one memory area.
 */
#include "kernel/parameter_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "resident/parameter_area.h"
#include "resident/resident_kernel.h"

namespace aw {
namespace {

struct Row {
    std::string_view name;
    int first;
    int count;
    int step;

    std::vector<int> numbers() const {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(first + i * step);
        return v;
    }
};

// A single number becomes a run of one with step 1, so the tests need no second case. The trailing
// comma lets the list expand straight into a braced initialiser.
#define AW_TEST_NUMBER(name, n) Row{#name, n, 1, 1},
#define AW_TEST_RUN(name, first, count, step) Row{#name, first, count, step},
const std::vector<Row> kBytes{AW_PARAM_BYTES(AW_TEST_NUMBER, AW_TEST_RUN)};
const std::vector<Row> kWords{AW_PARAM_WORDS(AW_TEST_NUMBER, AW_TEST_RUN)};
const std::vector<Row> kSlots{AW_STRING_SLOTS(AW_TEST_NUMBER, AW_TEST_RUN)};
const std::vector<Row> kItems{AW_KERNEL_ITEMS(AW_TEST_NUMBER, AW_TEST_RUN)};
const std::vector<Row> kTexts{AW_KERNEL_TEXTS(AW_TEST_NUMBER, AW_TEST_RUN)};
#undef AW_TEST_RUN
#undef AW_TEST_NUMBER

// Holds the rows by reference, so the row vectors must be defined above kKinds. The range is half
// open: a limit of 32768 admits 32767 as the last number.
struct Kind {
    std::string_view name;
    const std::vector<Row>& rows;
    int lowest;
    int limit;  // first number past the kind
};

const std::vector<Kind> kKinds{
    {"byte", kBytes, 0, resident::ParameterArea::kSize},
    // A word takes two bytes of the area.
    {"word", kWords, 0, resident::ParameterArea::kSize - 1},
    {"slot", kSlots, 0, resident::ResidentKernel::kSlotCount},
    {"item", kItems, 1, 32768},
    {"text", kTexts, 0, 32768},
};

TEST(ParameterMap, EveryNumberOfAKindHasOneNameAndLiesInTheKernelsRange) {
    for (const Kind& kind : kKinds) {
        std::map<int, std::string_view> owner;
        std::set<std::string_view> names;
        for (const Row& row : kind.rows) {
            EXPECT_TRUE(names.insert(row.name).second) << kind.name << " " << row.name << " is named twice";
            // A run with a count of zero or less yields no numbers and would pass the loop below
            // unseen.
            if (row.count != 1) {
                EXPECT_GE(row.count, 2) << row.name;
                EXPECT_GE(row.step, 1) << row.name;
            }
            for (int n : row.numbers()) {
                EXPECT_GE(n, kind.lowest) << kind.name << " " << row.name;
                EXPECT_LT(n, kind.limit) << kind.name << " " << row.name;
                // emplace keeps an existing entry, so on a clash the iterator still names the
                // earlier owner for the message.
                auto [at, fresh] = owner.emplace(n, row.name);
                EXPECT_TRUE(fresh) << kind.name << " " << n << " is both " << at->second << " and "
                                   << row.name;
            }
        }
    }
}

TEST(ParameterMap, WordsLieAtEvenOffsets) {
    for (const Row& row : kWords) {
        EXPECT_EQ(row.first % 2, 0) << row.name;
        // Single numbers carry step 1, which is odd, so the step is checked for runs only.
        if (row.count > 1) {
            EXPECT_EQ(row.step % 2, 0) << row.name;
        }
    }
}

// The two views overlay: a byte inside a named word is that word's low byte under the word's name,
// never a value of its own.
TEST(ParameterMap, NoByteLiesInsideAWordExceptThatWordsLowByte) {
    // With a word at 10, byte 10 may be listed only under the word's own name and byte 11 not at
    // all.
    std::map<int, const Row*> byteOwner;
    for (const Row& row : kBytes)
        for (int n : row.numbers()) byteOwner[n] = &row;
    for (const Row& word : kWords) {
        for (int offset : word.numbers()) {
            auto low = byteOwner.find(offset);
            if (low != byteOwner.end()) {
                EXPECT_EQ(low->second->name, word.name) << "byte " << offset << " lies in word " << word.name;
            }
            auto high = byteOwner.find(offset + 1);
            // The message reads through the iterator, which is fine because it is evaluated only
            // when an owner was found.
            EXPECT_EQ(high, byteOwner.end()) << "byte " << offset + 1 << " (" << high->second->name
                                             << ") is the high half of word " << word.name;
        }
    }
    // A byte view covers its word exactly.
    for (const Row& word : kWords) {
        // The loop above accepts a byte row that covers part of a word run; this one demands the
        // same numbers in the same order.
        for (const Row& bytes : kBytes) {
            if (bytes.name == word.name) {
                EXPECT_EQ(bytes.numbers(), word.numbers()) << word.name;
            }
        }
    }
}

}  // namespace
}  // namespace aw
