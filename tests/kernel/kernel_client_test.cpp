#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "kernel/kernel_client.h"

namespace aw {
namespace {

// Records what the client passes through the vector.
class RecordingVector final : public KernelVector {
public:
    struct Call {
        uint8_t entry;
        std::vector<int16_t> words;
        std::string transfer;  // the buffer at the time of the call
    };
    void call(uint8_t offset, std::span<int16_t* const> words) override {
        Call c{offset, {}, transfer_};
        for (auto* w : words) c.words.push_back(*w);
        calls.push_back(c);
        if (offset == entry::kParamGet) *words[1] = 77;
    }
    void transferPut(std::string_view text) override { transfer_ = std::string(text); }
    void transferGet(std::string& buffer, int16_t& length) override {
        std::size_t n = std::min(transfer_.size(), buffer.size());
        std::copy_n(transfer_.begin(), n, buffer.begin());
        length = static_cast<int16_t>(n);
    }
    std::vector<Call> calls;
    std::string transfer_;
};

TEST(OperationTable, EveryEntryAndCodeNamesOneOperation) {
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& s : kOperations) {
        EXPECT_TRUE(seen.insert({s.entry, s.code, s.subCode}).second)
            << s.familyName << "." << s.name << " shares its code";
        EXPECT_GE(s.countCount, 1u) << s.familyName << "." << s.name;
    }
}

TEST(OperationTable, CodesOfTheCallForms) {
    struct Row {
        Op op;
        uint8_t entry;
        int code;
        int sub;
    };
    const Row rows[] = {
        {Op::Gfx_Screen, 0x06, 19, -1},      {Op::Gfx_MarkPoint, 0x06, 6, -1},
        {Op::Gfx_DrawMark, 0x06, 5, -1},     {Op::Grid_Snap, 0x06, 27, 5},
        {Op::DispList_Find, 0x06, 27, 14},   {Op::Item_AppendEntry, 0x21, 9, -1},
        {Op::Menu_GetEntry, 0x21, 21, -1},   {Op::Layer_GetVisible, 0x21, 40, -1},
        {Op::DbSymbols_ClearElementFlags, 0x4B, 37, -1},
        {Op::DbNets_GetPinByPosition, 0x5A, 54, -1},
        {Op::DbJob_BackupDue, 0x60, 52, -1}, {Op::DirList_SaveFile, 0x24, 4, -1},
    };
    for (const auto& r : rows) {
        const auto& s = spec(r.op);
        EXPECT_EQ(s.entry, r.entry) << operationName(r.op);
        EXPECT_EQ(s.code, r.code) << operationName(r.op);
        EXPECT_EQ(s.subCode, r.sub) << operationName(r.op);
    }
    EXPECT_TRUE(spec(Op::Cursor_Track).accepts(1));
    EXPECT_TRUE(spec(Op::Cursor_Track).accepts(6));
    EXPECT_FALSE(spec(Op::Cursor_Track).accepts(3));
    EXPECT_EQ(operationName(Op::Gfx_Screen), "Gfx.Screen");
}

TEST(KernelClient, PassesCodeWordsAndCountAndPutsTheStringFirst) {
    RecordingVector v;
    int after = 0;
    KernelClient k(v, [&] { ++after; });
    k.Gfx.Screen(1);
    k.Item.AppendEntry(100, -1, 1, 2, 3, 4, 5);
    k.Grid.Set(0, 3);
    k.Menu.LoadFile(0, "AWMENU.MEN");
    k.Slot.Read(2);
    k.DirList.Get(7, 0, 0, 0);
    k.Gfx.ClearView();

    using W = std::vector<int16_t>;
    ASSERT_EQ(v.calls.size(), 7u);
    EXPECT_EQ(v.calls[0].entry, 0x06);
    EXPECT_EQ(v.calls[0].words, (W{19, 1, 2}));
    EXPECT_EQ(v.calls[1].words, (W{9, 100, -1, 1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(v.calls[2].words, (W{27, 2, 0, 3, 4}));
    EXPECT_EQ(v.calls[3].entry, 0x21);
    EXPECT_EQ(v.calls[3].words, (W{20, 0, 2}));
    EXPECT_EQ(v.calls[3].transfer, "AWMENU.MEN");
    EXPECT_EQ(v.calls[4].entry, 0x00);
    EXPECT_EQ(v.calls[4].words, (W{0, 2}));
    EXPECT_EQ(v.calls[5].entry, 0x24);
    EXPECT_EQ(v.calls[5].words, (W{1, 7, 0, 0, 0}));
    EXPECT_EQ(v.calls[6].words, (W{0, 1}));
    EXPECT_EQ(after, 7) << "traps get their chance after every call";
}

TEST(KernelClient, FixedEntriesAndTheTransferBuffer) {
    RecordingVector v;
    KernelClient k(v);
    EXPECT_EQ(k.Param.Get(202), 77);
    k.AuxParam.Set(110, -5);
    EXPECT_EQ(v.calls.back().entry, 0x36);
    EXPECT_EQ(v.calls.back().words, (std::vector<int16_t>{110, -5}));
    k.Xfer.Put("C:\\AW\\LONGNAME");
    EXPECT_EQ(k.Xfer.Get(16), "C:\\AW\\LONGNAME");
    EXPECT_EQ(k.Xfer.Get(4), "C:\\A") << "a buffer keeps what fits";
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    k.Reg.RecordBlock(w);
    EXPECT_EQ(v.calls.back().entry, 0x48);
    EXPECT_EQ(v.calls.back().words.size(), 16u);
}

}  // namespace
}  // namespace aw
