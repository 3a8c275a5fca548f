#include "browser/trace_width_item.h"

#include "browser/item_entries.h"
#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

using kernel_item::kTraceWidthItem;

namespace {
constexpr int kTraceWidthBoxes = param_word::kTraceWidths.count;
}  // namespace

void TraceWidthItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Item.Delete(kTraceWidthItem);
    k.Item.Store(kTraceWidthItem, "LINE    ");
    // The low byte of each width word: trace widths are 1..255 mils.
    for (int i = 0; i < kTraceWidthBoxes; ++i)
        k.Item.AppendEntry(kTraceWidthItem, -1, 0, 0, 1, k.Param.Get(param_byte::kTraceWidths[i]), 0);
}

void TraceWidthSync(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (int i = 0; i < kTraceWidthBoxes; ++i)
        k.AuxParam.Set(param_word::kTraceWidths[i], k.AuxParam.Get(param_word::kDefaultTraceWidths[i]));
    if (!itemExists(sh, kTraceWidthItem)) TraceWidthItemCreate(sh);
    int n = 1;
    for (; n <= kTraceWidthBoxes; ++n) {
        auto e = itemEntry(sh, kTraceWidthItem, n);
        if (!e) break;
        k.AuxParam.Set(param_word::kTraceWidths[n - 1], e->w4);
    }
    // An item with more widths than the boxes hold is cut to them, never written past word 140.
    const bool overlong = n > kTraceWidthBoxes && itemEntry(sh, kTraceWidthItem, n).has_value();
    if (n < kTraceWidthBoxes || overlong) TraceWidthItemCreate(sh);
}

}  // namespace aw
