/*
 * Fits a freshly loaded database to the kernel's parameter bytes. A non-zero selection word sends
 * two trace widths to the trace partition and ends the work there; otherwise the net symbol's
 * marker is renewed, the trace widths are synchronised, a one-time step runs if its item is
 * absent, and three parameter items are completed. For text sizes and outline widths a zero field
 * in entry 1 decides whether the item still needs filling.
 */
#include "utilities/database_load_sync.h"

#include "browser/item_entries.h"
#include "browser/trace_width_item.h"
#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

namespace {

using kernel_item::kDefaultPadItem;
using kernel_item::kOutlineWidthItem;
using kernel_item::kParamSyncItem;
using kernel_item::kTextSizeItem;
constexpr int16_t kNetSymbolMarker = -10000;

// The net symbol's special text 1 is renewed as the text "SPL0" at the origin.
void renewNetSymbolMarker(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.DbSymbols.Info(kNetSymbolMarker);
    // A database without the net symbol is left alone; the symbol is not created here.
    if (sh.result().status != 0) return;
    // The search resumes at the deleted number, not after it: with element 5 gone, the former 6 is
    // now 5 and would be skipped by a start at 6.
    for (int start = 1;;) {
        k.DbSymbols.NextByKey(kNetSymbolMarker, start, 8, 1);
        if (sh.result().status != 0) break;
        int16_t number = sh.words().R(14);
        k.DbSymbols.DeleteElement(kNetSymbolMarker, number);
        if (sh.result().status != 0) break;
        start = number;  // later elements renumbered down onto it
    }
    k.DbSymbols.AddElement(kNetSymbolMarker, 22, 0, 0, 0, 1, 0, "SPL0");
    if (sh.result().status != 0) return;
    int16_t element = sh.words().R(14);
    k.DbSymbols.SetElementFlags(kNetSymbolMarker, element, 8, 9);
    k.DbSymbols.SetElementConnection(kNetSymbolMarker, element, 1);
}

void completeTextSizes(Shell& sh) {
    KernelClient& k = sh.kernel();
    auto first = itemEntry(sh, kTextSizeItem, 1);
    if (!first) return;
    // Entry 1 decides for the whole item. The code sits in both bytes of w4: entry 1 gets 10 * 256
    // + 10 = 2570, entry 2 gets 5140; w5 is passed through unchanged.
    if (first->w4 == 0) {
        for (int n = 1; auto e = itemEntry(sh, kTextSizeItem, n); ++n) {
            int code = 10 * n;
            k.Item.SetEntryValues(kTextSizeItem, n, code * 256 + code, e->w5);
        }
    }
    first = itemEntry(sh, kTextSizeItem, 1);
    if (first && first->w3 == 0) {
        // This pass keeps w4 and replaces w5 with the default line width; entries count from 1,
        // the table from 0.
        for (int n = 1; auto e = itemEntry(sh, kTextSizeItem, n); ++n) {
            k.Item.SetEntryValues(kTextSizeItem, n, e->w4,
                                  k.Param.Get(param_byte::kDefaultTextLineWidths[n - 1]));
            k.Item.SetEntryHead(kTextSizeItem, n, 0, 1);
        }
    }
}

void completeOutlineWidths(Shell& sh) {
    KernelClient& k = sh.kernel();
    auto e = itemEntry(sh, kOutlineWidthItem, 1);
    if (!e || e->w3 != 0) return;
    k.Item.SetEntryValues(kOutlineWidthItem, 1, k.Param.Get(param_byte::kDefaultOutlineWidth),
                          k.Param.Get(param_byte::kDefaultSilkWidth));
    k.Item.SetEntryHead(kOutlineWidthItem, 1, 0, 1);
}

void completeDefaultPad(Shell& sh) {
    KernelClient& k = sh.kernel();
    // The walk ends at the first entry number that does not exist.
    for (int n = 1; itemEntry(sh, kDefaultPadItem, n); ++n) k.Item.SetEntryHead(kDefaultPadItem, n, 0, 1);
}

}  // namespace

void DatabaseLoadSync(Shell& sh) {
    KernelClient& k = sh.kernel();
    if (k.Param.Get(param_byte::kSelectionWord20) != 0) {
        // Selection word set: the widths of boxes 2 and 6 go to the trace partition instead.
        k.DbTraces.Op9(8, k.Param.Get(param_byte::kTraceWidths[1]));
        k.DbTraces.Op9(5, k.Param.Get(param_byte::kTraceWidths[5]));
        return;
    }
    renewNetSymbolMarker(sh);
    TraceWidthSync(sh);
    // The stored item marks the step as done, so a database that already has it skips the block.
    if (!itemExists(sh, kParamSyncItem)) {
        k.Item.Store(kParamSyncItem, "PARAMSYN");
        k.Item.Delete(kernel_item::kUpgradeItem);
        k.DbTraces.Op13();
        k.DbSymbols.Op14(0);
    }
    if (itemExists(sh, kTextSizeItem)) completeTextSizes(sh);
    if (itemExists(sh, kOutlineWidthItem)) completeOutlineWidths(sh);
    if (itemExists(sh, kDefaultPadItem)) completeDefaultPad(sh);
}

}  // namespace aw
