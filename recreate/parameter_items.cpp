/*
 * Brings the kernel's working parameters into line with the parameter items of the database. The
 * sync helpers follow one pattern: set the working values to the defaults, create the item from
 * them if it is missing, then read the entries back over the working values. That order matters,
 * because the create routines take their contents from the working values. In the entries appended
 * here, the last two arguments come back as w4 and w5.
 */
#include "recreate/parameter_items.h"

#include <string_view>

#include "browser/item_entries.h"
#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

using kernel_item::kDefaultPadItem;
using kernel_item::kOutlineWidthItem;
using kernel_item::kParamSyncItem;
using kernel_item::kTextSizeItem;
using parameter_items::kTextClasses;

namespace {

void renew(KernelClient& k, int16_t item, std::string_view text) {
    // The old item goes first, so the entries appended after this start from a new item and not
    // behind old ones.
    k.Item.Delete(item);
    k.Item.Store(item, text);
}

// A size word holds the height code in its high byte and the width code in its low byte.
void setLayoutStyle(KernelClient& k, int textClass, int16_t sizeWord) {
    // For example, 0x0A06 gives width 6 and height 10.
    k.TextStyle.SetLayout(textClass, sizeWord & 255, sizeWord >> 8);
}

void syncTextClasses(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (int i = 1; i <= kTextClasses; ++i) {
        k.Param.Set(param_byte::kTextLineWidths[i - 1],
                    k.Param.Get(param_byte::kDefaultTextLineWidths[i - 1]));
        setLayoutStyle(k, i, k.AuxParam.Get(param_word::kLayoutTextSizes[i - 1]));
    }
    if (!itemExists(sh, kTextSizeItem)) TextSizeItemCreate(sh);
    for (int c = 1; c <= kTextClasses; ++c) {
        auto e = itemEntry(sh, kTextSizeItem, c);
        // Classes without an entry keep the defaults set in the first loop.
        if (!e) break;
        k.Param.Set(param_byte::kTextLineWidths[c - 1], e->w5);
        setLayoutStyle(k, c, e->w4);
    }
}

void syncOutlineWidths(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Param.Set(param_byte::kOutlineWidthCurrent, k.Param.Get(param_byte::kDefaultOutlineWidth));
    k.Param.Set(param_byte::kSilkWidthCurrent, k.Param.Get(param_byte::kDefaultSilkWidth));
    if (!itemExists(sh, kOutlineWidthItem)) OutlineWidthItemCreate(sh);
    auto e = itemEntry(sh, kOutlineWidthItem, 1);
    // The item can exist without its first entry; it is then rebuilt from the defaults just set
    // and read once more.
    if (!e) {
        OutlineWidthItemCreate(sh);
        e = itemEntry(sh, kOutlineWidthItem, 1);
    }
    // An item store too full to hold the entry leaves the defaults just set.
    if (!e) return;
    k.Param.Set(param_byte::kOutlineWidthCurrent, e->w4);
    k.Param.Set(param_byte::kSilkWidthCurrent, e->w5);
}

void syncDefaultPad(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (std::size_t i = 0; i < param_byte::kPadSizes.size(); ++i)
        k.Param.Set(param_byte::kPadSizes[i], k.Param.Get(param_byte::kDefaultPadSizes[i]));
    k.Param.Set(param_byte::kPadHole, k.Param.Get(param_byte::kDefaultPadHole));
    k.Param.Set(param_byte::kPadShapeBits, k.Param.Get(param_byte::kDefaultPadShapeBits));
    if (!itemExists(sh, kDefaultPadItem)) DefaultPadItemCreate(sh);
    int n = 1;
    // Entries 1 to 3 carry a pad size in w5 and the shape bits in w4, so the shape bits of the
    // last one read stay in force. Entry 4 carries the hole in w5. After a complete item n is 5;
    // when the fourth entry is missing the loop stops with n at 4.
    for (; n <= 4; ++n) {
        auto e = itemEntry(sh, kDefaultPadItem, n);
        if (!e) break;
        if (n == 4) {
            k.Param.Set(param_byte::kPadHole, e->w5);
        } else {
            k.Param.Set(param_byte::kPadSizes[static_cast<std::size_t>(n - 1)], e->w5);
            k.Param.Set(param_byte::kPadShapeBits, e->w4);
        }
    }
    // Three sizes without the hole entry: the hole diameter in force is added.
    if (n == 4) k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 0, 0, k.Param.Get(param_byte::kPadHole));
}

}  // namespace

// TraceWidthSync comes from the trace width item's own routines. The PARAMSYN item is renewed on
// every run, whereas the others are created here when they or their needed entry are missing.
void ParameterSyncRoutine(Shell& sh) {
    TraceWidthSync(sh);
    syncTextClasses(sh);
    renew(sh.kernel(), kParamSyncItem, "PARAMSYN");
    syncOutlineWidths(sh);
    syncDefaultPad(sh);
}

void TextSizeItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    renew(k, kTextSizeItem, "TEXT    ");
    for (int i = 1; i <= kTextClasses; ++i) {
        int16_t lineWidth = k.Param.Get(param_byte::kTextLineWidths[i - 1]);
        // GetLayout answers through the result block, width in x and height in y, so both are
        // copied before the next call.
        k.TextStyle.GetLayout(i);
        int width = sh.result().x;
        int height = sh.result().y;
        // Packs the size the way setLayoutStyle unpacks it: height 10 and width 6 give 10 * 256 +
        // 6 = 2566.
        k.Item.AppendEntry(kTextSizeItem, -1, 0, 0, 1, (height << 8) | (width & 255), lineWidth);
    }
}

void OutlineWidthItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    renew(k, kOutlineWidthItem, "SILKBOAR");
    k.Item.AppendEntry(kOutlineWidthItem, -1, 0, 0, 1, k.Param.Get(param_byte::kOutlineWidthCurrent),
                       k.Param.Get(param_byte::kSilkWidthCurrent));
}

void DefaultPadItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    renew(k, kDefaultPadItem, "DEFPAD  ");
    for (int16_t size : param_byte::kPadSizes)
        k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 1, k.Param.Get(param_byte::kPadShapeBits),
                           k.Param.Get(size));
    // The hole has to come after the pad sizes, because syncDefaultPad looks for it as entry 4.
    k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 0, 0, k.Param.Get(param_byte::kPadHole));
}

}  // namespace aw
