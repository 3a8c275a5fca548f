/*
 * Searches a DOS drive laid over a temporary folder by wildcard pattern and checks which names
 * come out and in what order. The fixture fills the folder and registers a result block, so a test
 * reads the status there after each call and the found name from the transfer buffer. A search is
 * a sequence of calls: the first passes 0 and a pattern, later ones pass 1 and carry on from the
 * place the kernel holds. A nonzero status means no further name.
 */
#include "resident/file_find.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kernel/kernel_client.h"
#include "platform/dos_drive.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class FileFindTest : public ::testing::Test {
protected:
    FileFindTest() {
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
        // D.ARTX is no DOS name: the drive does not show it.
        for (const char* name : {"b.art", "A.ART", "C.GBR", "NOEXT", "AB.ART", "D.ARTX"})
            test::writeFile(dir.path() / "JOB" / name, "x");
        // A directory whose name matches *.ART; it is absent from the expected lists, so a search
        // must hand out files only.
        std::filesystem::create_directories(dir.path() / "JOB" / "SUB.ART");
        std::filesystem::create_directories(dir.path() / "AW");
    }
    // Every name a search hands out, in order.
    std::vector<std::string> all(std::string_view pattern, int withoutExtension) {
        std::vector<std::string> out;
        k.FileFind.Next(0, withoutExtension, pattern);
        while (w.result.status == 0) {
            // The name is fetched before the next call, which puts its own find in the same
            // buffer.
            out.push_back(k.Xfer.Get());
            k.FileFind.Next(1, withoutExtension);
        }
        return out;
    }

    test::TempDir dir;
    // Members are built in declaration order: the drive needs the folder, the kernel needs the
    // drive's address, and the client needs the kernel.
    DosDrive drive{dir.path()};
    ResidentKernel kernel{KernelDevices{nullptr, nullptr, nullptr, nullptr, &drive}};
    KernelClient k{kernel};
    RegisteredWords w;
};

struct FindCase {
    const char* pattern;
    int withoutExtension;
    std::vector<std::string> names;
};

TEST_F(FileFindTest, PatternsFindTheFilesOfOneDirectoryInOrder) {
    const FindCase cases[] = {
        {"C:\\JOB\\*.ART", 1, {"A", "AB", "B"}},
        {"C:\\JOB\\*.ART", 0, {"A.ART", "AB.ART", "B.ART"}},
        {"\\JOB\\?.ART", 0, {"A.ART", "B.ART"}},
        {"C:\\JOB\\*.???", 0, {"A.ART", "AB.ART", "B.ART", "C.GBR", "NOEXT"}},
        {"C:\\JOB\\*.*", 1, {"A", "AB", "B", "C", "NOEXT"}},
        {"C:\\JOB\\*.PRM", 0, {}},
        {"C:\\NOWHERE\\*.ART", 0, {}},
        {"C:\\JOB\\", 0, {}},
        {"", 0, {}},
    };
    for (const FindCase& c : cases) EXPECT_EQ(all(c.pattern, c.withoutExtension), c.names) << c.pattern;
}

// The search itself is never cut: every name of a large folder comes out, in order.
TEST_F(FileFindTest, ALargeFolderIsFoundWhole) {
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.GER", i);
        test::writeFile(dir.path() / "BIG" / name, "");
    }
    std::vector<std::string> names = all("C:\\BIG\\*.GER", 1);
    ASSERT_EQ(names.size(), 5000u);
    EXPECT_EQ(names[4095], "F4095");
    EXPECT_EQ(names[4096], "F4096");
    EXPECT_EQ(names.back(), "F4999");
}

TEST_F(FileFindTest, TheEndOfASearchLeavesTheTransferBufferAndStaysAtTheEnd) {
    k.FileFind.Next(0, 0, "C:\\JOB\\A*.ART");
    EXPECT_EQ(k.Xfer.Get(), "A.ART");
    k.FileFind.Next(1, 0);
    EXPECT_EQ(k.Xfer.Get(), "AB.ART");
    // Overwrites the last find, so an unchanged buffer can be told from one rewritten with AB.ART.
    k.Xfer.Put("kept");
    k.FileFind.Next(1, 0);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "kept");
    k.FileFind.Next(1, 0);
    EXPECT_NE(w.result.status, 0);
}

TEST_F(FileFindTest, TheSearchIsDroppedAtTheStartOfWork) {
    k.FileFind.Next(0, 0, "C:\\JOB\\*.ART");
    // AB.ART and B.ART are still to come here, so the failure below is due to the start and not to
    // a finished search.
    k.Kernel.Start();
    k.FileFind.Next(1, 0);
    EXPECT_NE(w.result.status, 0);
}

}  // namespace
}  // namespace aw
