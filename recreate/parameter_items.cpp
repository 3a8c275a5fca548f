#include "recreate/parameter_items.h"

#include <string_view>

#include "browser/item_entries.h"
#include "shell/shell.h"

namespace aw {

using namespace parameter_items;

namespace {

// Word offsets and byte numbers of the working values in the parameter area.
constexpr int kTextLineWidthByte = 141;  // + class
constexpr int kDefaultTextLineWidthByte = 169;
constexpr int kLayoutTextSizeWord = 148;  // + 2 x class
constexpr int kOutlineWidthByte = 180;
constexpr int kSilkWidthByte = 181;
constexpr int kDefaultOutlineWidthByte = 168;
constexpr int kDefaultSilkWidthByte = 169;
constexpr int kPadSizeByte = 830;  // mask, outer layers, middle layers
constexpr int kDefaultPadSizeByte = 833;
constexpr int kPadHoleByte = 836;
constexpr int kDefaultPadHoleByte = 837;
constexpr int kPadShapeBitsByte = 838;
constexpr int kDefaultPadShapeBitsByte = 839;

void renew(KernelClient& k, int16_t item, std::string_view text) {
    k.Item.Delete(item);
    k.Item.Store(item, text);
}

// A size word holds the height code in its high byte and the width code in its low byte.
void setLayoutStyle(KernelClient& k, int textClass, int16_t sizeWord) {
    k.TextStyle.SetLayout(textClass, sizeWord & 255, sizeWord >> 8);
}

void syncTextClasses(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (int i = 1; i <= kTextClasses; ++i) {
        k.Param.Set(kTextLineWidthByte + i, k.Param.Get(kDefaultTextLineWidthByte + i));
        setLayoutStyle(k, i, k.AuxParam.Get(kLayoutTextSizeWord + 2 * i));
    }
    if (!itemExists(sh, kTextSizeItem)) TextSizeItemCreate(sh);
    for (int c = 1; c <= kTextClasses; ++c) {
        auto e = itemEntry(sh, kTextSizeItem, c);
        if (!e) break;
        k.Param.Set(kTextLineWidthByte + c, e->w5);
        setLayoutStyle(k, c, e->w4);
    }
}

void syncOutlineWidths(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Param.Set(kOutlineWidthByte, k.Param.Get(kDefaultOutlineWidthByte));
    k.Param.Set(kSilkWidthByte, k.Param.Get(kDefaultSilkWidthByte));
    if (!itemExists(sh, kOutlineWidthItem)) OutlineWidthItemCreate(sh);
    auto e = itemEntry(sh, kOutlineWidthItem, 1);
    if (!e) {
        OutlineWidthItemCreate(sh);
        e = itemEntry(sh, kOutlineWidthItem, 1);
    }
    // An item store too full to hold the entry leaves the defaults just set.
    if (!e) return;
    k.Param.Set(kOutlineWidthByte, e->w4);
    k.Param.Set(kSilkWidthByte, e->w5);
}

void syncDefaultPad(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (int i = 0; i < 3; ++i) k.Param.Set(kPadSizeByte + i, k.Param.Get(kDefaultPadSizeByte + i));
    k.Param.Set(kPadHoleByte, k.Param.Get(kDefaultPadHoleByte));
    k.Param.Set(kPadShapeBitsByte, k.Param.Get(kDefaultPadShapeBitsByte));
    if (!itemExists(sh, kDefaultPadItem)) DefaultPadItemCreate(sh);
    int n = 1;
    for (; n <= 4; ++n) {
        auto e = itemEntry(sh, kDefaultPadItem, n);
        if (!e) break;
        if (n == 4) {
            k.Param.Set(kPadHoleByte, e->w5);
        } else {
            k.Param.Set(kPadSizeByte - 1 + n, e->w5);
            k.Param.Set(kPadShapeBitsByte, e->w4);
        }
    }
    // Three sizes without the hole entry: the hole diameter in force is added.
    if (n == 4) k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 0, 0, k.Param.Get(kPadHoleByte));
}

}  // namespace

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
        int16_t lineWidth = k.Param.Get(kTextLineWidthByte + i);
        k.TextStyle.GetLayout(i);
        int width = sh.result().x;
        int height = sh.result().y;
        k.Item.AppendEntry(kTextSizeItem, -1, 0, 0, 1, (height << 8) | (width & 255), lineWidth);
    }
}

void OutlineWidthItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    renew(k, kOutlineWidthItem, "SILKBOAR");
    k.Item.AppendEntry(kOutlineWidthItem, -1, 0, 0, 1, k.Param.Get(kOutlineWidthByte),
                       k.Param.Get(kSilkWidthByte));
}

void DefaultPadItemCreate(Shell& sh) {
    KernelClient& k = sh.kernel();
    renew(k, kDefaultPadItem, "DEFPAD  ");
    for (int i = 0; i < 3; ++i)
        k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 1, k.Param.Get(kPadShapeBitsByte),
                           k.Param.Get(kPadSizeByte + i));
    k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 0, 0, k.Param.Get(kPadHoleByte));
}

}  // namespace aw
