/*
 * Fills a SetupFileContents with system defaults, some constant and some taken from what the
 * kernel holds at that moment. SetupDefaults asks the kernel for one item at a time and copies the
 * answer out of the shared result block before the next request overwrites it. Parameter positions
 * come first, then the driver texts, and last the directories, which go back to their
 * initializers.
 */
#include "setup/setup_defaults.h"

#include <array>

#include "kernel/parameter_map.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr std::array<int16_t, 16> kTraceWidths{5,  8,  13, 16, 20, 30,  40,  50,
                                               62, 70, 75, 86, 90, 100, 150, 200};
constexpr std::array<int16_t, 7> kTextLineWidths{13, 16, 20, 30, 50, 50, 62};

std::string slotText(KernelClient& k, int slot) {
    // The slot read has to come first, because the Xfer request itself names no slot.
    k.Slot.Read(slot);
    return k.Xfer.Get(255);
}

}  // namespace

void SetupDefaults(Shell& sh, SetupFileContents& values) {
    namespace pos = setup_position;
    KernelClient& k = sh.kernel();
    const ResultBlock& r = sh.result();
    ParameterBlock& p = values.parameters;

    for (int n = 1; n <= 4; ++n) {
        k.Grid.Get(n);
        p.P(pos::kGrid1 + n - 1) = r.x;
    }
    k.Grid.Get(0);
    p.P(pos::kSelectedGrid) = r.item;
    for (int n = 10; n <= 13; ++n) {
        k.Grid.Get(n);
        p.P(pos::kFurtherGrid1 + n - 10) = r.x;
    }
    // Copied only after position 5 has been set from the kernel; earlier it would pick up what the
    // caller passed in.
    p.P(pos::kSelectedGridCopy) = p.P(pos::kSelectedGrid);

    p.P(pos::kZoomCode) = 10;
    p.P(18) = 5;
    // Boxes count from B as 0, so 2 is box D, whose width below is the third entry, 13.
    p.P(pos::kTraceWidthBox) = 2;
    p.P(pos::kGridVisible) = 0;
    p.P(19) = 0;
    p.P(pos::kBackupInterval) = 1;
    p.P(pos::kPrinterPageLength) = 12;

    p.P(pos::kDeviceParam3) = k.Param.Get(param_byte::kDeviceParam3);
    p.P(pos::kDeviceParam2) = k.Param.Get(param_byte::kDeviceParam2);
    p.P(pos::kDeviceParam4) = k.Param.Get(param_byte::kDeviceParam4);
    p.P(pos::kDeviceParam5) = k.Param.Get(param_byte::kDeviceParam5);
    p.P(22) = 31;

    // High byte 1 and low byte 64 give 320, which stands for a ratio of 1.25.
    p.P(pos::kDeviceRatio) = static_cast<int16_t>(k.Param.Get(param_byte::kDeviceRatioHigh) * 256 +
                                                  k.Param.Get(param_byte::kDeviceRatioLow));
    p.P(pos::kUnitOfMeasure) = k.Param.Get(param_byte::kUnitOfMeasure);
    p.P(pos::kRasterColour) = k.Param.Get(param_byte::kRasterColour);
    p.P(pos::kBackgroundColour) = k.Param.Get(param_byte::kBackgroundColour);
    p.P(pos::kHelpTextColour) = k.Param.Get(param_byte::kHelpTextColour);
    p.P(pos::kMenuCursorAttribute) = k.Param.Get(param_byte::kMenuCursorAttribute);

    p.P(pos::kPadSizeMask) = 75;
    p.P(pos::kPadSizeLayer) = 62;
    p.P(pos::kPadSizeInner) = 55;
    p.P(pos::kPadHole) = 35;
    p.P(pos::kPadShapeBits) = 0;

    for (std::size_t i = 0; i < kTraceWidths.size(); ++i)
        p.P(pos::kFirstTraceWidth + static_cast<int>(i)) = kTraceWidths[i];
    p.P(pos::kOutlineWidth) = 5;
    p.P(pos::kSilkWidth) = 13;
    for (std::size_t i = 0; i < kTextLineWidths.size(); ++i)
        p.P(pos::kFirstTextLineWidth + static_cast<int>(i)) = kTextLineWidths[i];
    for (int i = 1; i <= 7; ++i) {
        // The same code goes into both bytes: i = 3 gives 30 * 256 + 30 = 7710, and the largest, i
        // = 7, gives 17990, which still fits int16_t.
        p.P(pos::kFirstLayoutTextSize + i - 1) = static_cast<int16_t>(10 * i * 256 + 10 * i);
        p.P(pos::kFirstSchematicTextSize + i - 1) = static_cast<int16_t>(5 * i * 256 + 5 * i);
    }

    for (int layer = 0; layer <= 15; ++layer) {
        k.Layer.GetVisible(layer);
        p.P(pos::kFirstLayerShown + layer) = r.x;
        p.P(pos::kFirstLayerColour + layer) = r.y;
        // Both layer sets start out equal, filled from one kernel answer per layer.
        p.P(pos::kFirstSecondSetShown + layer) = r.x;
        p.P(pos::kFirstSecondSetColour + layer) = r.y;
    }

    values.drivers.printer = slotText(k, string_slot::kPrinterDriverSlot);
    values.drivers.slot3 = slotText(k, string_slot::kDriverSlot3);
    values.drivers.interaction = slotText(k, string_slot::kInteractionDriverSlot);
    values.directories = DirectoryStrings{};
}

}  // namespace aw
