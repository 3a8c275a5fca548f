/*
 * Checks that DatabaseLoadSync brings the named items of a freshly loaded database and the
 * kernel's working parameters into step. The tests store items on a test machine, make the call
 * through a Shell and then read back the parameter area, the items or both, since the call can
 * change either. The fixture first fills the parameters with recognisable defaults, so that a
 * value found afterwards shows where it came from.
 */
#include "support/suite_profiles.h"
#include "utilities/database_load_sync.h"

#include <gtest/gtest.h>

#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// The items of a database just loaded, on a kernel with default working values.
class DatabaseLoadSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParameterArea& p = kernel().params();
        // Words 220 to 250 hold the default widths 10 to 25, one for each of the sixteen boxes.
        for (int i = 0; i < 16; ++i) p.setWord(220 + 2 * i, 10 + i);
        for (int i = 1; i <= 7; ++i) {
            p.setByte(169 + i, 30 + i);
            p.setWord(148 + 2 * i, 0x0505);
        }
        p.setByte(168, 5);
        p.setByte(169, 13);
        sh = std::make_unique<Shell>(m->context(), test::profileOf("AWTOOLS"));
        sh->InitCommon();
    }
    ResidentKernel& kernel() { return m->kernel(); }
    void putItem(int16_t number, const std::vector<ItemEntry>& entries) {
        kernel().items().store(number, "X");
        for (const auto& e : entries) kernel().items().append(number, e);
    }
    // A missing item and an item without entries both give an empty list, so the tests that care
    // about existence ask find() directly.
    std::vector<ItemEntry> entries(int16_t number) {
        const NamedItem* i = kernel().items().find(number);
        return i ? i->entries : std::vector<ItemEntry>{};
    }

    test::TestMachine m;
    std::unique_ptr<Shell> sh;
};

TEST_F(DatabaseLoadSyncTest, AnOverlongTraceWidthItemIsCutToTheSixteenBoxes) {
    std::vector<ItemEntry> widths;
    // Box k keeps its width in word 110 + 2 * (k - 1), so entries 21 to 24, if not cut, would land
    // in words 150 to 156, which SetUp filled with 0x0505.
    for (int k = 1; k <= 24; ++k) widths.push_back({0, 0, 1, static_cast<int16_t>(100 + k), 0});
    putItem(2001, widths);
    putItem(2008, {});
    DatabaseLoadSync(*sh);
    for (int box = 1; box <= 16; ++box) EXPECT_EQ(kernel().params().word(110 + 2 * (box - 1)), 100 + box);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(kernel().params().word(148 + 2 * i), 0x0505) << "word " << 148 + 2 * i;
    auto after = entries(2001);
    ASSERT_EQ(after.size(), 16u);
    EXPECT_EQ(after[15], (ItemEntry{0, 0, 1, 116, 0}));
}

TEST_F(DatabaseLoadSyncTest, AShortTraceWidthItemIsCompletedFromTheDefaults) {
    putItem(2001, {{0, 0, 1, 99, 0}, {0, 0, 1, 98, 0}});
    putItem(2008, {});
    DatabaseLoadSync(*sh);
    auto after = entries(2001);
    ASSERT_EQ(after.size(), 16u);
    EXPECT_EQ(after[0][3], 99);
    EXPECT_EQ(after[1][3], 98);
    // The third box has no stored entry and takes 12 from word 224; its working word 110 + 2 * 2 =
    // 114 gets the same value.
    EXPECT_EQ(after[2][3], 12);
    EXPECT_EQ(kernel().params().word(114), 12);
}

TEST_F(DatabaseLoadSyncTest, ItemsOfAnOlderDatabaseAreCompletedWhereTheirWordThreeIsZero) {
    putItem(2002, {{0, 0, 0, 0, 7}, {0, 0, 0, 0, 8}});
    putItem(2004, {{0, 0, 0, 1, 2}});
    putItem(2006, {});
    putItem(2007, {{0, 0, 0, 0, 60}, {0, 0, 0, 0, 35}});
    DatabaseLoadSync(*sh);
    EXPECT_NE(kernel().items().find(2008), nullptr);
    EXPECT_EQ(kernel().items().find(2006), nullptr);
    // The closing 31 and 32 are bytes 170 and 171, which replace the stored 7 and 8.
    EXPECT_EQ(entries(2002),
              (std::vector<ItemEntry>{{0, 0, 1, 10 * 256 + 10, 31}, {0, 0, 1, 20 * 256 + 20, 32}}));
    // Both values are replaced from bytes 168 and 169, whereas item 2007 below keeps its 60 and 35
    // and only has its third word set to 1.
    EXPECT_EQ(entries(2004), (std::vector<ItemEntry>{{0, 0, 1, 5, 13}}));
    EXPECT_EQ(entries(2007), (std::vector<ItemEntry>{{0, 0, 1, 0, 60}, {0, 0, 1, 0, 35}}));
    EXPECT_EQ(kernel().words().unregisteredWrites(), 0);
}

TEST_F(DatabaseLoadSyncTest, CurrentItemsStayAsTheyAre) {
    const std::vector<ItemEntry> sizes{{0, 0, 1, 0x0A08, 21}};
    const std::vector<ItemEntry> outline{{0, 0, 1, 9, 9}};
    putItem(2002, sizes);
    putItem(2004, outline);
    putItem(2008, {});
    DatabaseLoadSync(*sh);
    EXPECT_EQ(entries(2002), sizes);
    EXPECT_EQ(entries(2004), outline);
}

TEST_F(DatabaseLoadSyncTest, WithTheSelectionWordSetNothingElseIsDone) {
    kernel().params().setByte(20, 1);
    // 77 is neither the stored width 99 nor the default 10, so an overwrite from either source
    // would show.
    kernel().params().setWord(110, 77);
    putItem(2001, {{0, 0, 1, 99, 0}});
    DatabaseLoadSync(*sh);
    EXPECT_EQ(kernel().params().word(110), 77);
    EXPECT_EQ(entries(2001).size(), 1u);
    EXPECT_EQ(kernel().items().find(2008), nullptr);
}

}  // namespace
}  // namespace aw
