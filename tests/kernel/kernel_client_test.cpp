/*
 * Checks the calling convention between the client and the kernel from both sides. The first tests
 * go through the operation table: codes must be unique, and the words of a call must lead back to
 * its row. The others put a recording vector in the kernel's place and compare the entry, words,
 * transfer text and addresses that the client hands over. A counter in the client's callback shows
 * that it runs after ordinary calls but not after the registrations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/kernel_client.h"

namespace aw {
namespace {

// Records what the client passes through the vector.
class RecordingVector final : public KernelVector {
public:
    // The values are copied at the call because the words may change or be gone afterwards. The
    // pointers are kept for comparing addresses and are not to be read through later.
    struct Call {
        uint8_t entry;
        std::vector<int16_t> words;
        std::string transfer;  // the buffer at the time of the call
        std::vector<int16_t*> pointers;
    };
    void call(uint8_t offset, std::span<int16_t* const> words) override {
        Call c{offset, {}, transfer_, {words.begin(), words.end()}};
        for (auto* w : words) c.words.push_back(*w);
        calls.push_back(c);
        // The answer goes into the caller's second word after the call has been recorded, so the
        // record still shows the 0 that was passed in.
        if (offset == entry::kParamGet) *words[1] = 77;
    }
    void transferPut(std::string_view text) override { transfer_ = std::string(text); }
    void transferGet(std::string& buffer, int16_t& length) override {
        // The buffer's size is the caller's limit: a longer text is cut, and length tells how much
        // was copied.
        std::size_t n = std::min(transfer_.size(), buffer.size());
        std::copy_n(transfer_.begin(), n, buffer.begin());
        length = static_cast<int16_t>(n);
    }
    std::vector<Call> calls;
    std::string transfer_;
};

TEST(OperationTable, EveryEntryAndCodeNamesOneOperation) {
    std::set<std::tuple<int, int, int>> seen;
    // An entry must be in one of the two sets alone. Its first word is either a code or plain
    // data, and a mixture would let a data word be taken for a code.
    std::set<int> withCodes, withoutCodes;
    for (const auto& s : kOperations) {
        const std::string name = std::string(s.familyName) + "." + std::string(s.name);
        EXPECT_TRUE(seen.insert({s.entry, s.code, s.subCode}).second) << name << " shares its code";
        (s.hasCode() ? withCodes : withoutCodes).insert(s.entry);
        // A counted call needs at least one legal count, since the next test builds its words from
        // the first.
        if (s.form == Form::Counted) {
            EXPECT_GE(s.countCount, 1u) << name;
        }
        // The number of words includes the code and the sub-code, so it cannot be smaller than
        // they are.
        if (s.form == Form::Words) {
            EXPECT_GE(s.words, s.leadWords()) << name;
        }
        EXPECT_TRUE(s.hasCode() || s.subCode < 0) << name << ": a sub-code without a code";
    }
    for (int e : withoutCodes)
        EXPECT_EQ(withCodes.count(e), 0u) << "entry " << e << " is fixed and multiplexed";
}

// Every row is found again from the words of its own call, so that the dispatch reaches each one.
TEST(OperationTable, TheWordsOfEveryCallNameItsOperation) {
    // Builds the words of a call for each row: the code and sub-code first, zeros up to the row's
    // count, and for a counted form the count itself at the end. A row with the count 4 thus gives
    // five words.
    for (std::size_t i = 0; i < kOpCount; ++i) {
        const OperationSpec& s = kOperations[i];
        std::vector<int16_t> words;
        if (s.hasCode()) words.push_back(s.code);
        if (s.subCode >= 0) words.push_back(s.subCode);
        const int count = s.form == Form::Counted ? s.counts[0] : std::max<int>(s.words, 0);
        words.resize(static_cast<std::size_t>(count), 0);
        if (s.form == Form::Counted) words.push_back(static_cast<int16_t>(count));
        // The addresses are taken once the vector has its final size; a later push_back could move
        // the words and leave the pointers dangling.
        std::vector<int16_t*> pointers;
        for (auto& w : words) pointers.push_back(&w);
        // The row's index is also its Op value, so the table has to keep the order of the
        // enumeration.
        EXPECT_EQ(operationOf(s.entry, pointers), static_cast<Op>(i)) << operationName(static_cast<Op>(i));
    }
    int16_t code = 99, sub = 1;
    std::vector<int16_t*> unknown{&code, &sub};
    EXPECT_EQ(operationOf(entry::kGraphics, unknown), std::nullopt);
    EXPECT_EQ(operationOf(0x03, unknown), std::nullopt) << "no entry at that offset";
    code = 27;
    sub = 99;
    EXPECT_EQ(operationOf(entry::kGraphics, unknown), std::nullopt) << "an unknown sub-code";
    // 257 is 256 + 1, so a comparison of the low byte alone would take it for sub-code 1.
    sub = 257;
    EXPECT_EQ(operationOf(entry::kGraphics, unknown), std::nullopt) << "only the whole sub-code names one";
    EXPECT_EQ(operationOf(entry::kGraphics, std::span(unknown).first(1)), std::nullopt) << "no sub-code";
    EXPECT_EQ(operationOf(entry::kItems, {}), std::nullopt) << "no code";
}

TEST(OperationTable, CodesOfTheCallForms) {
    struct Row {
        Op op;
        uint8_t entry;
        int code;
        int sub;
    };
    // -1 stands for no code or no sub-code. Entries 0x06 and 0x21 serve several operations, which
    // is why their rows need a code, and code 27 of 0x06 a sub-code as well.
    const Row rows[] = {
        {Op::Gfx_Screen, 0x06, 19, -1},
        {Op::Gfx_MarkPoint, 0x06, 6, -1},
        {Op::Gfx_DrawMark, 0x06, 5, -1},
        {Op::Grid_Snap, 0x06, 27, 5},
        {Op::DispList_Find, 0x06, 27, 14},
        {Op::Item_AppendEntry, 0x21, 9, -1},
        {Op::Menu_GetEntry, 0x21, 21, -1},
        {Op::Layer_GetVisible, 0x21, 40, -1},
        {Op::DbSymbols_ClearElementFlags, 0x4B, 37, -1},
        {Op::DbNets_GetPinByPosition, 0x5A, 54, -1},
        {Op::DbJob_BackupDue, 0x60, 52, -1},
        {Op::DirList_SaveFile, 0x24, 4, -1},
        // The fixed entries take no code.
        {Op::Reg_ResultBlock, 0x12, -1, -1},
        {Op::Param_Set, 0x15, -1, -1},
        {Op::Param_Get, 0x18, -1, -1},
        {Op::Xfer_Put, 0x2A, -1, -1},
        {Op::Xfer_Get, 0x30, -1, -1},
        {Op::Reg_KeyCode, 0x33, -1, -1},
        {Op::AuxParam_Set, 0x36, -1, -1},
        {Op::AuxParam_Get, 0x39, -1, -1},
        {Op::Kernel_Start, 0x3F, -1, -1},
        {Op::Bin_Load, 0x42, -1, -1},
        {Op::Reg_RecordBlock, 0x48, -1, -1},
    };
    for (const auto& r : rows) {
        const auto& s = spec(r.op);
        EXPECT_EQ(s.entry, r.entry) << operationName(r.op);
        EXPECT_EQ(s.code, r.code) << operationName(r.op);
        EXPECT_EQ(s.subCode, r.sub) << operationName(r.op);
    }
    // The legal counts are single values and not a range: 1 and 6 are accepted, 3 between them is
    // not.
    EXPECT_TRUE(spec(Op::Cursor_Track).accepts(1));
    EXPECT_TRUE(spec(Op::Cursor_Track).accepts(6));
    EXPECT_FALSE(spec(Op::Cursor_Track).accepts(3));
    EXPECT_EQ(operationName(Op::Gfx_Screen), "Gfx.Screen");
    EXPECT_EQ(operationName(Op::Reg_RecordBlock), "Reg.RecordBlock");
    EXPECT_EQ(spec(Op::Reg_RecordBlock).form, Form::Words);
    EXPECT_EQ(spec(Op::Reg_RecordBlock).words, 16);
    EXPECT_EQ(spec(Op::Kernel_Start).words, 0);
    EXPECT_EQ(spec(Op::DirList_Get).words, 5);
    EXPECT_EQ(spec(Op::Xfer_Get).form, Form::String);
}

TEST(KernelClient, PassesCodeWordsAndCountAndPutsTheStringFirst) {
    RecordingVector v;
    int after = 0;
    // The callback only counts here; the vector beneath it does no work, so the words seen are
    // those the client made.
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
    // The last word counts the words before it, code included: the code 9 and seven arguments give
    // 8. With a sub-code, as in the grid call below, both leading words are counted.
    EXPECT_EQ(v.calls[1].words, (W{9, 100, -1, 1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(v.calls[2].words, (W{27, 2, 0, 3, 4}));
    EXPECT_EQ(v.calls[3].entry, 0x21);
    // The file name is not among the words. It has to be in the transfer buffer before the call is
    // made, as the text recorded with the call shows.
    EXPECT_EQ(v.calls[3].words, (W{20, 0, 2}));
    EXPECT_EQ(v.calls[3].transfer, "AWMENU.MEN");
    EXPECT_EQ(v.calls[4].entry, 0x00);
    EXPECT_EQ(v.calls[4].words, (W{0, 2}));
    EXPECT_EQ(v.calls[5].entry, 0x24);
    // An operation with a fixed number of words, five here, passes no count at the end.
    EXPECT_EQ(v.calls[5].words, (W{1, 7, 0, 0, 0}));
    EXPECT_EQ(v.calls[6].words, (W{0, 1}));
    EXPECT_EQ(after, 7) << "traps get their chance after every call";
}

TEST(KernelClient, FixedEntriesAndTheTransferBuffer) {
    RecordingVector v;
    int after = 0;
    KernelClient k(v, [&] { ++after; });
    EXPECT_EQ(k.Param.Get(202), 77);
    k.Param.Set(12, 300);
    k.AuxParam.Set(110, -5);
    k.AuxParam.Get(112);
    k.Kernel.Start();
    k.Bin.Load(5);
    using W = std::vector<int16_t>;
    // The fixed entries have neither code nor count. The two Get calls pass a second word of 0 as
    // the place for the answer.
    const std::vector<std::pair<uint8_t, W>> want = {
        {0x18, {202, 0}}, {0x15, {12, 300}}, {0x36, {110, -5}}, {0x39, {112, 0}}, {0x3F, {}}, {0x42, {5}},
    };
    ASSERT_EQ(v.calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(v.calls[i].entry, want[i].first) << i;
        EXPECT_EQ(v.calls[i].words, want[i].second) << i;
    }
    EXPECT_EQ(after, 6);

    k.Xfer.Put("C:\\AW\\LONGNAME");
    // The text has 14 characters, so a limit of 16 returns it without padding.
    EXPECT_EQ(k.Xfer.Get(16), "C:\\AW\\LONGNAME");
    EXPECT_EQ(k.Xfer.Get(4), "C:\\A") << "a buffer keeps what fits";
    EXPECT_EQ(v.calls.size(), want.size()) << "the transfer buffer has functions of its own";
}

// The registrations pass the program's own words, which the kernel keeps and writes later.
TEST(KernelClient, RegistrationsPassTheProgramsOwnWords) {
    RecordingVector v;
    int after = 0;
    KernelClient k(v, [&] { ++after; });
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    k.Reg.RecordBlock(w);
    k.Reg.KeyCode(w.functionKeyCode);
    ASSERT_EQ(v.calls.size(), 3u);
    // Addresses are compared and not values, because a registration that passed copies would leave
    // the program's words unwritten.
    EXPECT_EQ(v.calls[0].entry, 0x12);
    EXPECT_EQ(v.calls[0].pointers,
              (std::vector<int16_t*>{&w.result.event, &w.result.status, &w.result.item, &w.result.menu,
                                     &w.result.value, &w.result.x, &w.result.y}));
    EXPECT_EQ(v.calls[1].entry, 0x48);
    ASSERT_EQ(v.calls[1].pointers.size(), 16u);
    // The record block does not begin with a word of its own: its first pointer is one that the
    // result block has registered too, so both entries write the same status.
    EXPECT_EQ(v.calls[1].pointers[0], &w.result.status) << "R0 is the Status word";
    EXPECT_EQ(v.calls[1].pointers[15], &w.R(15));
    EXPECT_EQ(v.calls[2].entry, 0x33);
    EXPECT_EQ(v.calls[2].pointers, (std::vector<int16_t*>{&w.functionKeyCode}));
    EXPECT_EQ(after, 0) << "a trap run between the registrations would find the record words missing";
}

}  // namespace
}  // namespace aw
