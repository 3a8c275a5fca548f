/*
 * Walks the layout database held by the kernel and records in column 3 of the aperture table what
 * each aperture size is needed for. The passes share one pattern: a kernel call leaves its answer
 * in the shell's result and record words, and the pass copies what it needs before a later call
 * replaces it. setBits only adds bits, so the caller has to zero column 3 before a full run, as
 * AwDcodes::startUp does.
 */
#include "apertures/aperture_diagnostics.h"

#include "apertures/aperture_usage.h"
#include "browser/item_entries.h"
#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr int kLargestSize = kApertureSizes - 1;
constexpr int kTextClasses = 7;
constexpr int16_t kSpecialSymbol = -10011;
constexpr int16_t kPlacedFlag = 16;
constexpr int16_t kMirroredFlag = 32;

int16_t R(Shell& sh, int i) {
    return sh.words().record[static_cast<std::size_t>(i)];
}

}  // namespace

std::string PadGroupText(int group) {
    static constexpr const char* kGroups[] = {"C.M", "C.L", "M.L", "S.L", "S.M"};
    return group >= 1 && group <= 5 ? kGroups[group - 1] : "";
}

// Get leaves the present word in result().x, and the OR keeps what earlier passes found. Sizes
// outside 1..255 are dropped, so callers may pass 0 for a pad or width that does not exist.
void ApertureDiagnostics::setBits(int size, uint16_t bits) {
    if (size < 1 || size > kLargestSize) return;
    KernelClient& k = sh_.kernel();
    k.ApertureTable.Get(size, 3);
    k.ApertureTable.Set(size, 3, static_cast<int16_t>(static_cast<uint16_t>(sh_.result().x) | bits));
}

// AirgapBits comes last because it derives the upper bits from the trace, pad, via and outline
// bits the other passes have set.
void ApertureDiagnostics::RunAll(int doubledAirgap) {
    ViaPads();
    Texts();
    OutlineAndSilk();
    ComponentPads();
    TraceWidths();
    AirgapBits(doubledAirgap);
}

void ApertureDiagnostics::ViaPads() {
    KernelClient& k = sh_.kernel();
    // A database without vias must not keep the figures of an earlier run.
    vias_ = {};
    k.DbVias.Usage(1);
    vias_.count = R(sh_, 1);
    if (vias_.count == 0) return;
    k.DbVias.GetDefaults();
    // Component mask, component layer, middle layers, solder layer, solder mask.
    vias_.pads = {R(sh_, 1), R(sh_, 2), R(sh_, 5), R(sh_, 3), R(sh_, 4)};
    vias_.hole = R(sh_, 8);
    for (int group = 1; group <= 5; ++group) {
        const int16_t size = vias_.pads[static_cast<std::size_t>(group - 1)];
        setBits(size, usage_bit::kViaPad);
        // A strict comparison keeps the first group on a tie: pads of 50, 60, 60 in groups 1 to 3
        // report 60 with C.L.
        if (size > vias_.largest) {
            vias_.largest = size;
            vias_.largestGroup = PadGroupText(group);
        }
    }
}

void ApertureDiagnostics::Texts() {
    std::array<int16_t, kTextClasses> widths{};
    for (int n = 1; n <= kTextClasses; ++n) {
        const auto entry = itemEntry(sh_, kernel_item::kTextSizeItem, n);
        if (!entry) break;
        widths[static_cast<std::size_t>(n - 1)] = entry->w5;
    }
    int16_t position = 0;
    for (;;) {
        sh_.kernel().DbTexts.Next(position);
        if (sh_.result().status != 0) return;
        const int16_t textClass = R(sh_, 8);
        const int16_t next = R(sh_, 13);
        // A class without a line width in the item has nothing to mark.
        if (textClass >= 1 && textClass <= kTextClasses)
            setBits(widths[static_cast<std::size_t>(textClass - 1)], usage_bit::kText);
        // The link to the next text has to grow; a link of 0 or back to an earlier position ends
        // the walk instead of looping for ever.
        if (next <= position) return;
        position = next;
    }
}

void ApertureDiagnostics::OutlineAndSilk() {
    const auto entry = itemEntry(sh_, kernel_item::kOutlineWidthItem, 1);
    if (!entry) return;
    setBits(entry->w4, usage_bit::kOutline);
    setBits(entry->w5, usage_bit::kSilk);
}

void ApertureDiagnostics::notePad(int size, int group, int16_t shapeWord, int16_t shapeBit, int16_t hole) {
    // A layer without a pad has no size to flash and no combination to list.
    if (size < 1) return;
    KernelClient& k = sh_.kernel();
    // The shape word carries one bit per group, from 2 for group 1 up to 32 for group 5, and a set
    // bit means square. With the word 4, only the component layer pad is square.
    setBits(size, (shapeWord & shapeBit) != 0 ? usage_bit::kSquarePad : usage_bit::kRoundPad);
    int16_t from = 1;
    for (;;) {
        // Find matches size and hole but not the group, which is compared below. If entry 3 has
        // the right pair under another group, the search goes on from 4; the combination is
        // appended only when the search ends without a match.
        k.DispList.Find(kPadHoleList, from, size, hole);
        if (sh_.result().status != 0) break;
        const int16_t found = sh_.result().item;
        k.DispList.GetEntry(kPadHoleList, found);
        if (sh_.result().status == 0 && sh_.result().value == group) return;
        if (found < from) break;
        from = static_cast<int16_t>(found + 1);
    }
    k.DispList.AppendEntry(kPadHoleList, -1, 1, 0, group, size, hole);
}

void ApertureDiagnostics::ComponentPads() {
    KernelClient& k = sh_.kernel();
    k.DbSymbols.ClearFlagsAll(0, kPlacedFlag | kMirroredFlag);
    k.DispList.Delete(kPadHoleList);
    k.DispList.Create(kPadHoleList);
    int16_t position = 0;
    for (;;) {
        k.DbComponents.Next(position);
        if (sh_.result().status != 0) return;
        const int16_t component = R(sh_, 10);
        const int16_t symbol = R(sh_, 1);
        const int16_t next = R(sh_, 13);
        k.DbComponents.GetData(component);
        const int16_t flag = R(sh_, 7) == 0 ? kPlacedFlag : kMirroredFlag;
        k.DbSymbols.SetFlags(symbol, flag, flag);
        for (int16_t entry = 1; entry > 0; ++entry) {
            k.DbSymbols.GetEntry(symbol, entry);
            if (sh_.result().status != 0) break;
            k.DbSymbols.EntryShape(1);
            const int16_t shape = R(sh_, 6);
            // EntryShape has put its own answer in the record words, so the entry is fetched
            // again. Its words are all copied before notePad calls the kernel.
            k.DbSymbols.GetEntry(symbol, entry);
            const int16_t hole = R(sh_, 7);
            const int16_t middle = R(sh_, 9), layer = R(sh_, 3), solder = R(sh_, 5), mask = R(sh_, 4),
                          solderMask = R(sh_, 6);
            notePad(middle, 3, shape, 8, hole);
            notePad(layer, 2, shape, 4, hole);
            notePad(solder, 4, shape, 16, hole);
            notePad(mask, 1, shape, 2, hole);
            notePad(solderMask, 5, shape, 32, hole);
        }
        if (next <= position) return;
        position = next;
    }
}

void ApertureDiagnostics::markCountedWidths(uint16_t bit) {
    for (int width = 1; width <= kLargestSize; ++width) {
        sh_.kernel().DbTraces.CountWidth(width);
        if (R(sh_, 1) != 0) setBits(width, bit);
    }
}

void ApertureDiagnostics::TraceWidths() {
    KernelClient& k = sh_.kernel();
    k.DbSymbols.Op14(1, -1);
    for (int16_t symbol : {-10000, -10003, -10004, -10005, -10006, -10007, -10008, -10009}) {
        k.DbSymbols.SetFlags(symbol, kPlacedFlag, kPlacedFlag);
        k.DbSymbols.Op16(symbol, -1);
    }
    markCountedWidths(usage_bit::kTrace);
    k.DbTraces.LayerCounts(0, 0, -1);
    markCountedWidths(usage_bit::kTrace);
}

void ApertureDiagnostics::AirgapBits(int doubledAirgap) {
    KernelClient& k = sh_.kernel();
    // AddAirgapBits clears bits 8 to 15 first, so a repeated call with another airgap replaces the
    // old marks. That also clears kSpecialWidth, which is why the special symbol is counted after
    // the write back.
    UsageWords usage = UsageFromKernel(sh_);
    AddAirgapBits(usage, doubledAirgap);
    UsageToKernel(sh_, usage);
    k.DbSymbols.Info(kSpecialSymbol);
    if (sh_.result().status != 0) return;
    k.DbSymbols.ClearFlagsAll(0, kPlacedFlag | kMirroredFlag);
    k.DbSymbols.Op14(1, 0);
    k.DbSymbols.SetFlags(kSpecialSymbol, kPlacedFlag, kPlacedFlag);
    k.DbSymbols.Op16(kSpecialSymbol, -1);
    k.DbSymbols.SetFlags(kSpecialSymbol, 0, kPlacedFlag);
    markCountedWidths(usage_bit::kSpecialWidth);
}

}  // namespace aw
