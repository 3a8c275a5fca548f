/*
 * Drives the kernel's aperture table through client calls and checks the result words each call
 * leaves. Every test starts with its own kernel in strict mode and registers w.result as the
 * result block, so status and x are read there before the next call replaces them. Cells are
 * addressed by size 0 to 255 and column 0 to 3, and a cell that was never set reads as 0.
 */
#include <gtest/gtest.h>

#include "kernel/kernel_client.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class ApertureOpsTest : public ::testing::Test {
protected:
    ApertureOpsTest()
        : drive(dir.path()), kernel(KernelDevices{nullptr, nullptr, nullptr, nullptr, &drive}), k(kernel) {
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
    }
    // Declaration order matters here: the drive is built from the directory's path, the kernel
    // keeps the drive's address and the client is built on the kernel.
    test::TempDir dir;
    DosDrive drive;
    ResidentKernel kernel;
    KernelClient k;
    RegisteredWords w;
};

TEST_F(ApertureOpsTest, CellsOfSizes0To255AndFourColumns) {
    const std::array<std::pair<int, int>, 4> corners{{{0, 0}, {0, 3}, {255, 0}, {255, 3}}};
    for (auto [size, column] : corners) {
        // The four corners get distinct nonzero values, 1, 4, 1021 and 1024, so a read from the
        // wrong cell shows.
        k.ApertureTable.Set(size, column, size * 4 + column + 1);
        EXPECT_EQ(w.result.status, 0);
        k.ApertureTable.Get(size, column);
        EXPECT_EQ(w.result.status, 0);
        EXPECT_EQ(w.result.x, size * 4 + column + 1);
    }
    k.ApertureTable.Set(10, 3, -1);
    k.ApertureTable.Get(10, 3);
    EXPECT_EQ(w.result.x, -1) << "usage flags take any word";
}

TEST_F(ApertureOpsTest, OutOfRangeFailsAndChangesNothing) {
    const std::array<std::pair<int, int>, 5> outside{{{-1, 0}, {256, 0}, {10, -1}, {10, 4}, {999, 0}}};
    for (auto [size, column] : outside) {
        k.ApertureTable.Set(size, column, 7);
        EXPECT_NE(w.result.status, 0) << size << "," << column;
        // The planted 55 proves that a failing Get itself writes 0 to x.
        w.result.x = 55;
        k.ApertureTable.Get(size, column);
        EXPECT_NE(w.result.status, 0) << size << "," << column;
        EXPECT_EQ(w.result.x, 0) << size << "," << column;
    }
    // The sweep finds a refused Set that landed elsewhere: with cells laid out row by row, size 10
    // column 4 would be size 11 column 0.
    for (int size = 0; size < 256; ++size)
        for (int column = 0; column < 4; ++column) {
            k.ApertureTable.Get(size, column);
            ASSERT_EQ(w.result.x, 0);
        }
}

TEST_F(ApertureOpsTest, FindSizeGivesTheLowestSizeOfTheDcodeInThatColumn) {
    k.ApertureTable.Set(40, 1, 15);
    k.ApertureTable.Set(20, 1, 15);
    k.ApertureTable.Set(10, 0, 15);
    k.ApertureTable.FindSize(15, 1);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(w.result.x, 20);
    k.ApertureTable.FindSize(15, 2);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(w.result.x, 0);
    k.ApertureTable.FindSize(15, 4);
    EXPECT_NE(w.result.status, 0);
    k.ApertureTable.Set(0, 2, 33);
    k.ApertureTable.FindSize(33, 2);
    EXPECT_NE(w.result.status, 0) << "size 0 is no aperture";
}

TEST_F(ApertureOpsTest, TheTableOutlivesTheStartOfWork) {
    k.ApertureTable.Set(12, 2, 44);
    k.Kernel.Start();
    k.Reg.ResultBlock(w.result);
    k.ApertureTable.Get(12, 2);
    EXPECT_EQ(w.result.x, 44);
}

}  // namespace
}  // namespace aw
