/*
 * Checks how ParameterSyncRoutine brings the numbered items of a database and the kernel's
 * parameter area into line. Values found in an item replace the working values, values it lacks
 * come from the defaults, and a missing item is created from them. The fixture fills the parameter
 * area and puts a shell on it; a test then stores items or changes defaults, runs the routine once
 * per prepared kernel and reads both sides back. Items and defaults have to be in place before the
 * call.
 */
#include "recreate/parameter_items.h"

#include <gtest/gtest.h>

#include "shell/shell.h"
#include "support/suite_profiles.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// No value here lies between 101 and 124, the widths the trace test puts into its item, so a width
// tells which source it came from.
constexpr int kDefaultWidths[16] = {5, 8, 13, 16, 20, 30, 40, 50, 62, 70, 75, 86, 90, 100, 150, 200};
constexpr int kDefaultLineWidths[7] = {13, 16, 20, 30, 50, 50, 62};

// A kernel holding the system defaults, and a program's shell on it.
class ParameterItemsTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    // Builds a new machine and shell, so that one test can run several cases without the items and
    // values of the case before. The shell goes first because it works on the machine's context.
    void fresh() {
        sh.reset();
        m = std::make_unique<test::TestMachine>();
        ParameterArea& p = kernel().params();
        for (int i = 0; i < 16; ++i) {
            // The defaults fill words 220 to 250 and the working widths 110 to 140. The working
            // ones start at 1, which is no default, so a box the routine skips shows up.
            p.setWord(220 + 2 * i, kDefaultWidths[i]);
            p.setWord(110 + 2 * i, 1);  // stale working values
        }
        for (int i = 1; i <= 7; ++i) {
            p.setByte(169 + i, kDefaultLineWidths[i - 1]);
            // Each word packs two equal bytes, so i = 3 puts 30 * 256 + 30 at 154. These words lie
            // just beyond the working widths and also reveal an overrun.
            p.setWord(148 + 2 * i, (10 * i) * 256 + 10 * i);
        }
        p.setByte(168, 5);
        p.setByte(169, 13);
        p.setByte(833, 75);
        p.setByte(834, 62);
        p.setByte(835, 55);
        p.setByte(837, 35);
        p.setByte(839, 0);
        sh = std::make_unique<Shell>((*m)->context(), test::profileOf("AWCOMPS"));
        sh->InitCommon();
    }

    ResidentKernel& kernel() { return (*m)->kernel(); }
    // An empty list leaves an item that exists without entries, a different case from an item that
    // was never stored.
    void putItem(int16_t number, const std::string& name, const std::vector<ItemEntry>& entries) {
        kernel().items().store(number, name);
        for (const auto& e : entries) kernel().items().append(number, e);
    }
    const NamedItem* item(int16_t number) { return kernel().items().find(number); }
    // Boxes count from 1: box 1 is word 110 and box 16 is word 140.
    int width(int box) { return kernel().params().word(110 + 2 * (box - 1)); }

    // Declared before the shell, so that it is destroyed after it.
    std::unique_ptr<test::TestMachine> m;
    std::unique_ptr<Shell> sh;
};

struct TraceWidthCase {
    int entries;  // -1: no item
    std::size_t entriesAfter;
    int fromItem;  // boxes taken from the item
};

TEST_F(ParameterItemsTest, TraceWidthsComeFromTheItemAndItsDefaults) {
    // Up to 14 entries the item is filled to 16 from the defaults. With 15 it stays at 15 and only
    // box 16 takes its default, and 24 entries are cut to 16.
    const TraceWidthCase cases[] = {
        {-1, 16, 0}, {0, 16, 0}, {10, 16, 10}, {14, 16, 14}, {15, 15, 15}, {16, 16, 16}, {24, 16, 16},
    };
    for (const auto& c : cases) {
        fresh();
        if (c.entries >= 0) {
            std::vector<ItemEntry> entries;
            for (int k = 1; k <= c.entries; ++k)
                entries.push_back({0, 0, 1, static_cast<int16_t>(100 + k), 0});
            putItem(2001, "LINE    ", entries);
        }
        ParameterSyncRoutine(*sh);
        for (int box = 1; box <= 16; ++box)
            EXPECT_EQ(width(box), box <= c.fromItem ? 100 + box : kDefaultWidths[box - 1])
                << c.entries << " entries, box " << box;
        ASSERT_NE(item(2001), nullptr);
        EXPECT_EQ(item(2001)->name, "LINE    ");
        ASSERT_EQ(item(2001)->entries.size(), c.entriesAfter) << c.entries << " entries";
        if (c.entriesAfter == 16) {
            for (int box = 1; box <= 16; ++box) {
                EXPECT_EQ(item(2001)->entries[box - 1],
                          (ItemEntry{0, 0, 1, static_cast<int16_t>(width(box)), 0}));
            }
        }
        // Entries past the sixteenth never reach the words beyond the trace widths.
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(kernel().params().word(148 + 2 * i), (10 * i) * 256 + 10 * i);
    }
}

TEST_F(ParameterItemsTest, ANewDatabaseGetsEveryItemFromTheDefaults) {
    ParameterSyncRoutine(*sh);
    ASSERT_NE(item(2001), nullptr);
    EXPECT_EQ(item(2001)->entries.size(), 16u);
    ASSERT_NE(item(2004), nullptr);
    EXPECT_EQ(item(2004)->name, "SILKBOAR");
    // The last two fields come from bytes 168 and 169, which also end up in the working bytes 180
    // and 181.
    EXPECT_EQ(item(2004)->entries, (std::vector<ItemEntry>{{0, 0, 1, 5, 13}}));
    ASSERT_NE(item(2007), nullptr);
    EXPECT_EQ(item(2007)->name, "DEFPAD  ");
    EXPECT_EQ(
        item(2007)->entries,
        (std::vector<ItemEntry>{{0, 0, 1, 0, 75}, {0, 0, 1, 0, 62}, {0, 0, 1, 0, 55}, {0, 0, 0, 0, 35}}));
    ASSERT_NE(item(2008), nullptr);
    EXPECT_TRUE(item(2008)->entries.empty());
    ParameterArea& p = kernel().params();
    EXPECT_EQ(p.byte(180), 5);
    EXPECT_EQ(p.byte(181), 13);
    EXPECT_EQ(p.byte(830), 75);
    EXPECT_EQ(p.byte(836), 35);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(p.byte(141 + i), kDefaultLineWidths[i - 1]);
    ASSERT_NE(item(2002), nullptr);
    ASSERT_EQ(item(2002)->entries.size(), 7u);
    // The third text class joins the packed word at 154 with the third default line width, 20.
    EXPECT_EQ(item(2002)->entries[2], (ItemEntry{0, 0, 1, 30 * 256 + 30, 20}));
    EXPECT_EQ(kernel().words().unregisteredWrites(), 0);
}

TEST_F(ParameterItemsTest, OutlineAndPadItemsAreCompleted) {
    // An outline item without its entry is re-created from the defaults just set.
    putItem(2004, "SILKBOAR", {});
    // Three pad entries: sizes and shape bits are taken, the hole entry is added with the default.
    putItem(2007, "DEFPAD  ", {{0, 0, 1, 6, 80}, {0, 0, 1, 6, 70}, {0, 0, 1, 6, 60}});
    // Changed from the fixture's 5, so the 7 expected below proves that the new entry is built
    // from the default as it stands at the call.
    kernel().params().setByte(168, 7);
    ParameterSyncRoutine(*sh);
    ParameterArea& p = kernel().params();
    EXPECT_EQ(item(2004)->entries, (std::vector<ItemEntry>{{0, 0, 1, 7, 13}}));
    EXPECT_EQ(p.byte(180), 7);
    EXPECT_EQ(p.byte(830), 80);
    EXPECT_EQ(p.byte(831), 70);
    EXPECT_EQ(p.byte(832), 60);
    EXPECT_EQ(p.byte(838), 6);
    EXPECT_EQ(p.byte(836), 35);
    ASSERT_EQ(item(2007)->entries.size(), 4u);
    EXPECT_EQ(item(2007)->entries[3], (ItemEntry{0, 0, 0, 0, 35}));
}

TEST_F(ParameterItemsTest, ItemValuesOverrideTheDefaults) {
    putItem(2004, "SILKBOAR", {{0, 0, 1, 9, 11}});
    // The first shape value differs from the later ones, so a 2 in byte 838 would mean that only
    // the first entry had been used.
    putItem(2007, "DEFPAD  ", {{0, 0, 1, 2, 80}, {0, 0, 1, 4, 70}, {0, 0, 1, 4, 60}, {0, 0, 1, 4, 40}});
    ParameterSyncRoutine(*sh);
    ParameterArea& p = kernel().params();
    EXPECT_EQ(p.byte(180), 9);
    EXPECT_EQ(p.byte(181), 11);
    EXPECT_EQ(p.byte(836), 40);
    EXPECT_EQ(p.byte(838), 4) << "the shape bits of the last size entry stay";
    EXPECT_EQ(item(2007)->entries.size(), 4u);
}

TEST_F(ParameterItemsTest, TextSizeWordsSetTheLayoutStyles) {
    // The high byte is the y size and the low byte the x size: 0x0A08 gives y 10 and x 8.
    putItem(2002, "TEXT    ", {{0, 0, 1, 0x0A08, 21}, {0, 0, 1, 0x1410, 22}});
    ParameterSyncRoutine(*sh);
    KernelClient& k = sh->kernel();
    k.TextStyle.GetLayout(1);
    EXPECT_EQ(sh->result().x, 8);
    EXPECT_EQ(sh->result().y, 10);
    k.TextStyle.GetLayout(3);
    EXPECT_EQ(sh->result().x, 30) << "classes the item leaves out keep their defaults";
    EXPECT_EQ(kernel().params().byte(142), 21);
    EXPECT_EQ(kernel().params().byte(143), 22);
    EXPECT_EQ(kernel().params().byte(144), 20);
    EXPECT_EQ(item(2002)->entries.size(), 2u) << "no count check follows";
}

}  // namespace
}  // namespace aw
