/*
 * Exercises the kernel's directory list, whose entries are numbered from 1 and hold a name and
 * three words. Names and file names travel in the transfer text, which has to be filled before
 * Put, SetEntry, SaveFile or LoadFile and is read after a Get; the three words come back in the
 * result's x, y and value. The fixture maps a temporary host directory to drive C, so list files
 * can be written by the kernel and inspected on the host, or the other way round. The list object
 * is also read directly, to compare whole contents after a call.
 */
#include "resident/dir_list.h"

#include <gtest/gtest.h>

#include "kernel/kernel_client.h"
#include "platform/dos_drive.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// The number limits how many entries the list may hold: with 3, a Put at entry 3 succeeds and one
// at entry 4 is refused.
KernelConfig withCapacity(int n) {
    KernelConfig c;
    c.capacities["DIRLIST"] = n;
    return c;
}

class DirListTest : public ::testing::Test {
protected:
    explicit DirListTest(int capacity = 4096)
        : kernel(KernelDevices{nullptr, nullptr, nullptr, nullptr, &drive}, withCapacity(capacity)) {
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
        // The host directory is made first, so that C:\AW exists when it becomes the current
        // directory. Bare names such as FILDIR.SCR then resolve into it.
        std::filesystem::create_directories(dir.path() / "AW");
        drive.setCurrentDirectory("C:\\AW\\");
    }
    // The name goes first because DirList.Put carries only the entry number and the words and
    // takes the name from the transfer text.
    void put(int i, std::string_view name, int w1 = 0, int w2 = 0, int w3 = 0) {
        k.Xfer.Put(name);
        k.DirList.Put(i, w1, w2, w3);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : list().entries()) out.push_back(e.name);
        return out;
    }
    DirList& list() { return kernel.room<DirList>(); }
    // Sort reports failure until a service of this kind is enabled, so a test that needs sorting
    // calls this first.
    void enableSort() { kernel.enableService(5, ServiceKind::Sort, "QSORT"); }
    std::filesystem::path host(const std::string& name) { return dir.path() / "AW" / name; }

    test::TempDir dir;
    DosDrive drive{dir.path()};
    ResidentKernel kernel;
    KernelClient k{kernel};
    RegisteredWords w;
};

class SmallDirListTest : public DirListTest {
protected:
    SmallDirListTest() : DirListTest(3) {}
};

TEST_F(DirListTest, EntriesKeepTheirNameAndThreeWords) {
    put(1, "FIRST", 1, -2, 300);
    // Entry 2 is skipped on purpose: the Put at 3 extends the list over it.
    put(3, "THIRD");
    EXPECT_EQ(w.result.status, 0);
    k.DirList.Get(1, 0, 0, 0);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "FIRST");
    EXPECT_EQ(w.result.x, 1);
    EXPECT_EQ(w.result.y, -2);
    EXPECT_EQ(w.result.value, 300);
    k.DirList.Get(2, 0, 0, 0);
    EXPECT_EQ(w.result.status, 0) << "a gap below the highest entry is an empty entry";
    EXPECT_EQ(k.Xfer.Get(), "");

    k.Xfer.Put("MARKED");
    k.DirList.SetEntry(3, 1, 0, 0);
    k.DirList.Get(3, 0, 0, 0);
    EXPECT_EQ(k.Xfer.Get(), "MARKED");
    EXPECT_EQ(w.result.x, 1);

    // These numbers lie just outside the entries 1 to 3. The planted text and the 77 show that a
    // refused Get touches neither the transfer text nor x.
    for (int i : {0, -1, 4}) {
        k.Xfer.Put("kept");
        w.result.x = 77;
        k.DirList.Get(i, 0, 0, 0);
        EXPECT_NE(w.result.status, 0) << i;
        EXPECT_EQ(k.Xfer.Get(), "kept") << i;
        EXPECT_EQ(w.result.x, 77) << i;
        k.DirList.SetEntry(i, 0, 0, 0);
        EXPECT_NE(w.result.status, 0) << "SetEntry only overwrites: " << i;
    }
    EXPECT_EQ(list().size(), 3u);
}

TEST_F(SmallDirListTest, ThePutPastTheCapacityFails) {
    put(3, "LAST");
    EXPECT_EQ(w.result.status, 0);
    put(4, "OVER");
    EXPECT_NE(w.result.status, 0);
    put(0, "NONE");
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(list().size(), 3u);
}

TEST_F(DirListTest, SortingNeedsTheSortModule) {
    put(1, "DELTA", 4);
    put(2, "alpha", 1);
    put(3, "CHARLIE", 3);
    put(4, "BRAVO", 2);
    put(5, "ALPHA", 5);
    k.DirList.Sort(5, 0, 0, 0);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"DELTA", "alpha", "CHARLIE", "BRAVO", "ALPHA"}));

    enableSort();
    // With n = 3 only DELTA, alpha and CHARLIE are ordered. Capitals have lower byte values than
    // small letters, so alpha comes last of the three, and BRAVO and ALPHA stay at 4 and 5.
    k.DirList.Sort(3, 0, 0, 0);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"CHARLIE", "DELTA", "alpha", "BRAVO", "ALPHA"}))
        << "only entries 1..n, in byte order";
    k.DirList.Sort(5, 0, 0, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "alpha"}));
    // BRAVO was put at entry 4 with first word 2; it now stands at entry 2 and must still carry
    // that 2.
    k.DirList.Get(2, 0, 0, 0);
    EXPECT_EQ(w.result.x, 2) << "the words go with their names";
    k.DirList.Sort(6, 0, 0, 0);
    EXPECT_NE(w.result.status, 0) << "there is no entry 6";
}

TEST_F(DirListTest, TheListFileGivesBackEveryNameByteForByte) {
    // The names cover what a quoted text line could lose: nothing at all, trailing blanks, quotes
    // and backslashes, line ends, a NUL and high bytes. The explicit length 8 keeps the NUL inside
    // the string, and 255 bytes is the longest name a list file may hold. The second entry takes
    // the words to both ends of the 16-bit range.
    const std::vector<DirListEntry> entries = {
        {"PLAIN", 1, 0, 0},
        {"", -32768, 32767, -1},
        {"TRAIL   ", 0, 1, 0},
        {"say \"hi\", \\ back", 2, 3, 4},
        {std::string("\r\n\x01\x7f\xff\x00 z", 8), 0, 0, 0},
        {std::string(255, '\xb3'), 5, 5, 5},
    };
    for (std::size_t i = 0; i < entries.size(); ++i)
        put(static_cast<int>(i + 1), entries[i].name, entries[i].w1, entries[i].w2, entries[i].w3);
    k.Xfer.Put("FILDIR.SCR");
    k.DirList.SaveFile(static_cast<int>(entries.size()), 0, 0, 0);
    ASSERT_EQ(w.result.status, 0);

    // The list is altered and extended to nine entries before loading, so equality afterwards
    // proves that the load replaces the list instead of merging into it. The full path in small
    // letters must reach the same file.
    put(1, "CHANGED");
    put(9, "MORE");
    k.Xfer.Put("C:\\AW\\fildir.scr");
    k.DirList.LoadFile(0, 0, 0, 0);
    ASSERT_EQ(w.result.status, 0) << list().problem();
    EXPECT_EQ(list().entries(), entries) << "the file's own count is used";
}

TEST_F(DirListTest, TheListFileIsPlainText) {
    put(1, "ALPHA", 1);
    put(2, "B\"\\", 0, -5, 7);
    put(3, "NOT SAVED");
    k.Xfer.Put("FILDIR.SCR");
    k.DirList.SaveFile(2, 0, 0, 0);
    // The saved count of 2 leaves the third entry out. The second name is three bytes, B, a quote
    // and a backslash, and the last two each gain a backslash in the file.
    EXPECT_EQ(test::readFile(host("FILDIR.SCR")),
              "DIRLIST 1\r\nCOUNT 2\r\n1 1 0 0 \"ALPHA\"\r\n2 0 -5 7 \"B\\\"\\\\\"\r\nEND\r\n");

    k.Xfer.Put("OTHER.SCR");
    // The count is checked before the file is created, so a refused save leaves no file behind.
    k.DirList.SaveFile(4, 0, 0, 0);
    EXPECT_NE(w.result.status, 0) << "the list has no entry 4";
    EXPECT_FALSE(std::filesystem::exists(host("OTHER.SCR")));
    k.Xfer.Put("C:\\NOWHERE\\X.SCR");
    k.DirList.SaveFile(1, 0, 0, 0);
    EXPECT_EQ(w.result.status, 76);
}

struct BadFile {
    const char* why;
    std::string text;
};

TEST_F(SmallDirListTest, AMalformedListFileLeavesTheListAsItWas) {
    const std::string head = "DIRLIST 1\r\nCOUNT 1\r\n";
    // Each text breaks the format in one place, mostly after a valid head that promises one entry.
    // Count 4 is too large only because this fixture's capacity is 3, and the explicit length 12
    // keeps the NUL in the binary case.
    const BadFile cases[] = {
        {"empty", ""},
        {"other file", "MARK75\r\n"},
        {"other version", "DIRLIST 2\r\nCOUNT 0\r\nEND\r\n"},
        {"no count", "DIRLIST 1\r\nEND\r\n"},
        {"negative count", "DIRLIST 1\r\nCOUNT -1\r\nEND\r\n"},
        {"count past the capacity", "DIRLIST 1\r\nCOUNT 4\r\n"},
        {"count with junk", "DIRLIST 1\r\nCOUNT 1x\r\n1 0 0 0 \"A\"\r\nEND\r\n"},
        {"entry missing", head + "END\r\n"},
        {"file cut short", head + "1 0 0 0 \"A\"\r\n"},
        {"wrong number", head + "2 0 0 0 \"A\"\r\nEND\r\n"},
        {"word too large", head + "1 32768 0 0 \"A\"\r\nEND\r\n"},
        {"word not a number", head + "1 0 x 0 \"A\"\r\nEND\r\n"},
        {"two blanks", head + "1 0  0 0 \"A\"\r\nEND\r\n"},
        {"three words", head + "1 0 0 \"A\"\r\nEND\r\n"},
        {"unquoted name", head + "1 0 0 0 A\r\nEND\r\n"},
        {"open quote", head + "1 0 0 0 \"A\r\nEND\r\n"},
        {"text after the name", head + "1 0 0 0 \"A\" B\r\nEND\r\n"},
        {"unknown escape", head + "1 0 0 0 \"\\q\"\r\nEND\r\n"},
        {"short hex escape", head + "1 0 0 0 \"\\x4\"\r\nEND\r\n"},
        {"raw control byte", head + "1 0 0 0 \"\x01\"\r\nEND\r\n"},
        {"name too long", head + "1 0 0 0 \"" + std::string(256, 'N') + "\"\r\nEND\r\n"},
        {"line too long", head + "1 0 0 0 \"" + std::string(5000, 'N') + "\"\r\nEND\r\n"},
        {"text after END", head + "1 0 0 0 \"A\"\r\nEND\r\nMORE\r\n"},
        {"binary", std::string("DIRLIST 1\0\r\n", 12)},
    };
    // This entry must survive every refused load, so a reader may replace the list only once the
    // whole file has been accepted, including what follows END.
    put(1, "KEEP", 9);
    for (const BadFile& c : cases) {
        test::writeFile(host("BAD.SCR"), c.text);
        k.Xfer.Put("BAD.SCR");
        k.DirList.LoadFile(1, 0, 0, 0);
        EXPECT_NE(w.result.status, 0) << c.why;
        EXPECT_EQ(list().entries(), (std::vector<DirListEntry>{{"KEEP", 9, 0, 0}})) << c.why;
        EXPECT_NE(list().problem().find("BAD.SCR"), std::string::npos) << c.why << ": " << list().problem();
    }

    k.Xfer.Put("MISSING.SCR");
    k.DirList.LoadFile(1, 0, 0, 0);
    // A missing file in an existing directory gives 53, while a missing directory gives 76, as it
    // does for SaveFile.
    EXPECT_EQ(w.result.status, 53);
    k.Xfer.Put("C:\\NOWHERE\\X.SCR");
    k.DirList.LoadFile(1, 0, 0, 0);
    EXPECT_EQ(w.result.status, 76);

    test::writeFile(host("GOOD.SCR"), "DIRLIST 1\nCOUNT 1\n1 0 0 0 \"LF\"\nEND");
    k.Xfer.Put("GOOD.SCR");
    k.DirList.LoadFile(1, 0, 0, 0);
    EXPECT_EQ(w.result.status, 0) << "LF line ends and no end after END are read";
    EXPECT_EQ(names(), (std::vector<std::string>{"LF"}));
}

TEST_F(DirListTest, TheListIsEmptiedAtTheStartOfWork) {
    put(1, "A");
    // Entry 1 existed until this call, so the Get below fails because the list was emptied, not
    // because the number was never valid.
    k.Kernel.Start();
    EXPECT_EQ(list().size(), 0u);
    k.DirList.Get(1, 0, 0, 0);
    EXPECT_NE(w.result.status, 0);
}

}  // namespace
}  // namespace aw
