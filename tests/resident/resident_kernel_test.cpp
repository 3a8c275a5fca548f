/*
 * Drives a resident kernel in process, by raw word lists and through the typed client, and checks
 * what comes back in the registered words and the transfer buffer. The fixture starts strict, so a
 * malformed call throws; with strict off the same call only sets the status word. Most tests
 * follow one path: set sentinels or buffer text, call an operation, then read status, result words
 * and buffer. The drive lies in a temporary directory and the other devices are null, so these
 * tests need neither screen nor keyboard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/kernel_client.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class KernelTest : public ::testing::Test {
protected:
    KernelTest() : drive(dir.path()), kernel(KernelDevices{nullptr, nullptr, nullptr, nullptr, &drive}), k(kernel) {
        // Strict comes first, so that a fault in the two registrations below would throw as well.
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
        // The result block must be registered already: the record block is accepted only if it
        // shares that block's status word.
        k.Reg.RecordBlock(w);
    }
    // Declaration order is construction order: the drive needs the directory's path, the kernel
    // the drive's address, and the client the kernel.
    test::TempDir dir;
    DosDrive drive;
    ResidentKernel kernel;
    KernelClient k;
    RegisteredWords w;
};

TEST_F(KernelTest, BindingFaultsThrowInStrictRunsAndFailOtherwise) {
    // The last word counts the words before it, the code included: 19 and 1 make two, so 3 is
    // wrong.
    int16_t code = 19, on = 1, wrongCount = 3;
    std::array<int16_t*, 3> call{&code, &on, &wrongCount};
    EXPECT_THROW(kernel.call(entry::kGraphics, call), BindingFault);
    // The count is right here, so the unknown code 99 is the only fault.
    int16_t unknown = 99, count = 1;
    std::array<int16_t*, 2> bad{&unknown, &count};
    EXPECT_THROW(kernel.call(entry::kGraphics, bad), BindingFault);

    kernel.setStrict(false);
    // Zeroed before each call, so a nonzero status can only come from that call.
    w.result.status = 0;
    kernel.call(entry::kGraphics, call);
    EXPECT_NE(w.result.status, 0);
    w.result.status = 0;
    kernel.call(entry::kGraphics, bad);
    EXPECT_NE(w.result.status, 0);
}

// The table is the kernel's whole surface: a row without a handler is a fault of the build.
TEST(OperationHandlers, EveryOperationOfTheTableHasAHandler) {
    const OperationHandlers& handlers = operationHandlers();
    // The index is cast straight to an operation, which relies on the operations being numbered
    // from 0 without gaps.
    for (std::size_t i = 0; i < kOpCount; ++i)
        EXPECT_NE(handlers[i], nullptr) << operationName(static_cast<Op>(i)) << " has no handler";
}

TEST(OperationHandlers, AnOperationBoundTwiceIsRefused) {
    // The table starts empty, so the clash arises within the one list and not with an earlier
    // binding.
    OperationHandlers handlers{};
    const OperationBinding twice[] = {
        {Op::Gfx_Screen, [](ResidentKernel&, const KernelCall&) {}},
        {Op::Gfx_Screen, [](ResidentKernel&, const KernelCall&) {}},
    };
    EXPECT_THROW(bindHandlers(handlers, twice), std::logic_error);
}

// Words that name no operation of the table, or not in one of its forms.
TEST_F(KernelTest, CallsOutsideTheTableAreRefused) {
    struct Row {
        const char* what;
        uint8_t entry;
        std::vector<int16_t> words;
    };
    // A multiplexed entry takes its code first and a count last; a fixed entry takes its bare
    // arguments, so a count word there is one word too many.
    std::vector<Row> rows = {
        {"no entry at that offset", 0x03, {0, 1}},
        {"an offset past the last entry", 0x63, {}},
        {"code 27 with an unknown sub-code", entry::kGraphics, {27, 99, 2}},
        {"code 27 without its sub-code", entry::kGraphics, {27}},
        {"a multiplexed entry without its code", entry::kItems, {}},
        {"a fixed entry with a word too many", entry::kParamSet, {3, 1, 2}},
        {"a fixed entry with a word too few", entry::kBinLoad, {}},
        {"Slot with a count word", entry::kSlot, {0, 16, 2}},
        {"the transfer buffer called with words", entry::kXferPut, {1}},
    };
    // On every multiplexed entry, the first code that no row of that entry has.
    std::set<uint8_t> entries;
    // An entry has a row for each of its codes; the set keeps it once.
    for (const auto& s : kOperations)
        if (s.hasCode()) entries.insert(s.entry);
    for (uint8_t e : entries) {
        int16_t code = 0;
        // Counts up from 0 to the first gap: with codes 0, 1 and 2 in the table it stops at 3.
        while (std::any_of(std::begin(kOperations), std::end(kOperations),
                           [&](const OperationSpec& s) { return s.entry == e && s.code == code; }))
            ++code;
        // The count of 3 matches the code and two zeros, which leaves the code as the only fault.
        rows.push_back({"an unknown code", e, {code, 0, 0, 3}});
    }
    for (auto& r : rows) {
        std::vector<int16_t*> pointers;
        // Taken by reference: the kernel gets the addresses of the row's own words, so the vector
        // must not grow after this.
        for (auto& word : r.words) pointers.push_back(&word);
        const std::string label = std::string(r.what) + " on entry " + std::to_string(r.entry);
        // Set again for each row, because the row before left strict off.
        kernel.setStrict(true);
        EXPECT_THROW(kernel.call(r.entry, pointers), BindingFault) << label;
        kernel.setStrict(false);
        w.result.status = 0;
        kernel.call(r.entry, pointers);
        EXPECT_NE(w.result.status, 0) << label;
    }
}

// Status belongs to the multiplexed entries: a fixed entry writes only its own words.
TEST_F(KernelTest, TheFixedEntriesWriteOnlyTheirOwnWords) {
    k.Param.Set(40, 7);
    // 513 is 0x0201, two different bytes, so a lost or swapped half would show.
    k.AuxParam.Set(120, 513);
    // Sentinels in the result words: the fixed calls that follow must leave both as they are.
    w.result.status = 5;
    w.result.x = 6;
    EXPECT_EQ(k.Param.Get(40), 7);
    EXPECT_EQ(k.AuxParam.Get(120), 513);
    k.Xfer.Put("NAME");
    EXPECT_EQ(k.Xfer.Get(), "NAME");
    k.Kernel.Start();
    EXPECT_EQ(w.result.status, 5);
    EXPECT_EQ(w.result.x, 6);
    k.Slot.Read(16);
    EXPECT_EQ(w.result.status, 0) << "a multiplexed entry sets Status";
}

TEST_F(KernelTest, RecordBlockMustShareTheStatusWord) {
    // This block has a status word of its own, not the one registered with the result block.
    RegisteredWords other;
    k.Reg.ResultBlock(w.result);
    EXPECT_THROW(k.Reg.RecordBlock(other), BindingFault);
}

TEST_F(KernelTest, ByteAndWordViewsOverlay) {
    // The low byte comes first: 0x1234 at 110 puts 0x34 at 110 and 0x12 at 111.
    k.AuxParam.Set(110, 0x1234);
    EXPECT_EQ(k.Param.Get(110), 0x34);
    EXPECT_EQ(k.Param.Get(111), 0x12);
    k.Param.Set(112, 300);  // the low byte is stored
    // Byte 113 is the high half of word 112. With 300 stored as 44 (0x2C) below it, the word reads
    // 0xFF2C, which is -212.
    k.Param.Set(113, 0xFF);
    EXPECT_EQ(k.Param.Get(112), 44);
    EXPECT_EQ(k.AuxParam.Get(112), static_cast<int16_t>(0xFF2C));
    k.AuxParam.Set(140, -2);
    EXPECT_EQ(k.Param.Get(140), 0xFE);
    EXPECT_EQ(k.Param.Get(141), 0xFF);
    // An offset outside the area reads as 0 and does not throw, even in a strict run.
    EXPECT_EQ(k.Param.Get(5000), 0) << "outside the area";
}

TEST_F(KernelTest, WritesGoThroughTheRegisteredWordsUntilTheyAreDropped) {
    k.Slot.Read(16);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(kernel.words().unregisteredWrites(), 0);
    // From here the kernel must not touch the program's words: the 5 set below survives the read,
    // and the lost write is counted instead.
    kernel.dropRegistrations();
    w.result.status = 5;
    k.Slot.Read(16);
    EXPECT_EQ(w.result.status, 5) << "a dropped program is never written";
    EXPECT_GT(kernel.words().unregisteredWrites(), 0);
}

TEST_F(KernelTest, SlotsKeepTheirNumbers) {
    k.Slot.Read(1);
    EXPECT_EQ(k.Xfer.Get(16), "AWSTART");
    EXPECT_EQ(w.result.x, 1);
    k.Xfer.Put("MY TITLE");
    // Writing replaces the slot's text from the transfer buffer; the number attached to the slot
    // is not touched.
    k.Slot.Write(1);
    k.Slot.Read(1);
    EXPECT_EQ(k.Xfer.Get(), "MY TITLE");
    EXPECT_EQ(w.result.x, 1) << "the attached number stays";
    // Sentinels for the failing read: it may set the status, but neither the number nor the
    // buffer.
    w.result.x = 42;
    k.Xfer.Put("untouched");
    k.Slot.Read(17);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(w.result.x, 42);
    EXPECT_EQ(k.Xfer.Get(), "untouched");
}

TEST_F(KernelTest, NamedItems) {
    k.Item.Store(9979, "AWBUILD ");
    k.Item.AppendEntry(9979, -1, 1, 2, 3, 4, 5);
    k.Item.AppendEntry(9979, -1, 6, 7, 8, 9, 10);
    // Entries count from 1, so 2 is the second one appended. The last four of its five values come
    // back in menu, value, x and y.
    k.Item.GetEntry(9979, 2);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(std::vector<int16_t>({w.result.menu, w.result.value, w.result.x, w.result.y}),
              std::vector<int16_t>({7, 8, 9, 10}));
    // The head call replaces the menu and value words and the next call x and y, so together they
    // turn the four words into 20, 30, 40, 50.
    k.Item.SetEntryHead(9979, 1, 20, 30);
    k.Item.SetEntryValues(9979, 1, 40, 50);
    k.Item.GetEntry(9979, 1);
    EXPECT_EQ(std::vector<int16_t>({w.result.menu, w.result.value, w.result.x, w.result.y}),
              std::vector<int16_t>({20, 30, 40, 50}));
    k.Item.Fetch(9979);
    EXPECT_EQ(k.Xfer.Get(), "AWBUILD ");

    // One past the last entry: the failing call clears the words, where a failing slot read leaves
    // them alone.
    k.Item.GetEntry(9979, 3);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(w.result.menu, 0);
    EXPECT_EQ(w.result.y, 0);
    k.Item.Delete(9979);
    EXPECT_EQ(w.result.status, 0);
    k.Item.Delete(9979);
    EXPECT_NE(w.result.status, 0) << "an absent item is harmless but reported";
    // Appending does not create the item; it must have been stored first.
    k.Item.AppendEntry(9979, -1, 0, 0, 0, 0, 0);
    EXPECT_NE(w.result.status, 0);
    k.Xfer.Put("kept");
    k.Item.Fetch(9979);
    EXPECT_EQ(k.Xfer.Get(), "kept");
}

TEST(KernelCapacity, TheItemStoreCanFill) {
    test::TempDir dir;
    DosDrive drive(dir.path());
    KernelConfig cfg;
    // Room for two items, so the third store is the first to fail.
    cfg.capacities["ITEMS"] = 2;
    ResidentKernel kernel(KernelDevices{nullptr, nullptr, nullptr, nullptr, &drive}, cfg);
    KernelClient k(kernel);
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    k.Item.Store(1, "A");
    k.Item.Store(2, "B");
    EXPECT_EQ(w.result.status, 0);
    k.Item.Store(3, "C");
    EXPECT_NE(w.result.status, 0);
    // Item 2 exists already, so the full store still takes its new text.
    k.Item.Store(2, "B2");
    EXPECT_EQ(w.result.status, 0) << "replacing needs no room";
}

TEST_F(KernelTest, TextsAndTheTransferBuffer) {
    k.Text.Put(801, "AWMENU    ");
    k.Text.Get(801);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "AWMENU    ");
    // Unlike fetching an absent item, which keeps the buffer, this empties it.
    k.Text.Get(802);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(k.Xfer.Get(), "") << "an undefined text leaves the buffer empty";

    // The buffer holds at most 255 characters: the 300 are cut, and asking for 400 brings back no
    // more.
    k.Xfer.Put(std::string(300, 'x'));
    EXPECT_EQ(k.Xfer.Get(400).size(), 255u);
    k.Xfer.Put("survives");
    k.Param.Set(3, 1);
    k.Gfx.Screen(0);
    EXPECT_EQ(k.Xfer.Get(), "survives") << "operations without a string leave it alone";
}

TEST_F(KernelTest, GraphicsScreenSwitch) {
    k.Gfx.Screen(1);
    // Byte 200 holds 24 while the graphics screen is on and goes back to 0 with Screen(0).
    EXPECT_EQ(k.Param.Get(200), 24);
    EXPECT_EQ(w.result.x, kernel.config().windowWidth);
    EXPECT_EQ(w.result.y, kernel.config().windowHeight);
    EXPECT_TRUE(kernel.graphics().holdsScreen);
    k.Gfx.Message(9, "Preprocessing Completed");
    k.Prompt.Show("<HIT> to ADD VIA <F10> to CANCEL");
    EXPECT_EQ(kernel.graphics().messageLine, "Preprocessing Completed");
    EXPECT_EQ(kernel.graphics().promptField, "<HIT> to ADD VIA <F10> to CANCEL");
    // A message without text clears the line.
    k.Gfx.Message(0);
    EXPECT_EQ(kernel.graphics().messageLine, "");
    k.Gfx.Screen(0);
    EXPECT_EQ(k.Param.Get(200), 0);
}

TEST_F(KernelTest, ModulesAreBuiltInServicesWhoseFileIsThere) {
    // Only these two files exist during the loop. QSORT.BIN passes both conditions, EVIL.BIN has a
    // file but is no known service, and MOUSE.BIN is a known service without its file.
    test::writeFile(drive.hostPath("C:\\AW\\QSORT.BIN"), "x");
    test::writeFile(drive.hostPath("C:\\AW\\EVIL.BIN"), "x");
    struct Row {
        const char* file;
        bool loads;
    };
    const Row rows[] = {
        {"QSORT.BIN", true},      {"C:\\AW\\QSORT.BIN", true}, {"EVIL.BIN", false},
        {"MOUSE.BIN", false},     {"..\\..\\QSORT.BIN", false}, {"NUL", false},
    };
    for (const auto& r : rows) {
        k.Xfer.Put(r.file);
        k.Bin.Load(5);
        // Compares success with the expectation, so one loop covers the rows that load and those
        // that are refused.
        EXPECT_EQ(w.result.status == 0, r.loads) << r.file;
    }
    EXPECT_TRUE(kernel.serviceEnabled(ServiceKind::Sort));
    EXPECT_FALSE(kernel.serviceEnabled(ServiceKind::Pointer));

    // The interaction driver's load number takes only an interaction driver.
    test::writeFile(drive.hostPath("C:\\AW\\DOTPRINT.BIN"), "x");
    // MOUSE.BIN was refused above; with its file in place it now loads.
    test::writeFile(drive.hostPath("C:\\AW\\MOUSE.BIN"), "x");
    k.Xfer.Put("DOTPRINT.BIN");
    // DOTPRINT.BIN has its file, so the refusal comes from load number 2 and not from a missing
    // file.
    k.Bin.Load(2);
    EXPECT_NE(w.result.status, 0);
    k.Xfer.Put("MOUSE.BIN");
    k.Bin.Load(2);
    EXPECT_EQ(w.result.status, 0);
}

}  // namespace
}  // namespace aw
