#pragma once
// The redraw of the symbol under edit that the editor programs share: its entries, then all its
// primitives, untransformed, and the symbol kept as EditSymbol.
#include <cstdint>

#include "kernel/kernel_client.h"

namespace aw {

// The view cleared first.
void SymbolViewRedraw(KernelClient& k, int16_t symbol);
// Drawn over what the view shows.
void SymbolViewRedrawNoClear(KernelClient& k, int16_t symbol);

}  // namespace aw
