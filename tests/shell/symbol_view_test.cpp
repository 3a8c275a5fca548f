// The editors' redraw of the symbol under edit: the calls in their order, with and without clearing.
#include "shell/symbol_view.h"

#include <gtest/gtest.h>

#include "mainmenu/menu_test_support.h"

namespace aw {
namespace {

using test::RecordedCall;

// Both redraws must make the same calls in the same order; the clearing one only puts
// Gfx.ClearView in front.
TEST(SymbolViewRedraw, DrawsEntriesThenPrimitivesAndKeepsTheSymbol) {
    test::TestMachine m;
    test::InterceptingVector v(m->kernel());
    RegisteredWords words;
    KernelClient k(v);
    // The words are registered before the symbol is created, because its handle is read from R(10)
    // right afterwards.
    k.Reg.ResultBlock(words.result);
    k.Reg.RecordBlock(words);
    k.DbSymbols.Create(0, "PADS");
    const int16_t h = words.R(10);
    const std::vector<RecordedCall> drawing{
        {"Gfx.SetDrawState", {0, 1}, ""},
        {"DbSymbols.DrawEntries", {h, 1, 0, 0, 4, 0, 0}, ""},
        {"DbSymbols.DrawElements", {h, 15, 0, 0, 4, 0, 0}, ""},
        {"View.Reset11", {0, 0}, ""},
        {"AuxParam.Set", {198, h}, ""},
    };
    // Copies the calls from index first onwards, which leaves out the setup and any earlier
    // redraw. The transfer field is emptied in the copy, so it has no say in the comparison.
    auto callsAfter = [&](std::size_t first) {
        std::vector<RecordedCall> out(v.calls.begin() + static_cast<std::ptrdiff_t>(first), v.calls.end());
        for (RecordedCall& c : out) c.transfer.clear();
        return out;
    };
    std::size_t first = v.calls.size();
    SymbolViewRedrawNoClear(k, h);
    EXPECT_EQ(callsAfter(first), drawing);
    first = v.calls.size();
    SymbolViewRedraw(k, h);
    std::vector<RecordedCall> cleared{{"Gfx.ClearView", {}, ""}};
    cleared.insert(cleared.end(), drawing.begin(), drawing.end());
    EXPECT_EQ(callsAfter(first), cleared);
    // Reading the parameter back shows that the handle was really stored, not just that the call
    // was recorded.
    EXPECT_EQ(k.AuxParam.Get(198), h);
}

}  // namespace
}  // namespace aw
