/*
 * Redraws one symbol through the kernel client. The clearing form empties the view and leaves the
 * drawing to the other, which also records the symbol as the one under edit.
 */
#include "shell/symbol_view.h"

#include "kernel/parameter_map.h"

namespace aw {

namespace {
constexpr int16_t kAllLayerClasses = 15;
}  // namespace

void SymbolViewRedraw(KernelClient& k, int16_t symbol) {
    k.Gfx.ClearView();
    SymbolViewRedrawNoClear(k, symbol);
}

void SymbolViewRedrawNoClear(KernelClient& k, int16_t symbol) {
    k.Gfx.SetDrawState(0, 1);
    k.DbSymbols.DrawEntries(symbol, 1, 0, 0, 4, 0, 0);
    k.DbSymbols.DrawElements(symbol, kAllLayerClasses, 0, 0, 4, 0, 0);
    k.View.Reset11(0, 0);
    k.AuxParam.Set(param_word::kEditSymbol, symbol);
}

}  // namespace aw
