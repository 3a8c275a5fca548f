#include "mainmenu/setup_push.h"

#include "kernel/parameter_map.h"
#include "setup/device_list.h"

namespace aw {

namespace {
int lowByte(int16_t v) {
    return v & 255;
}
// The high byte rounded down: an arithmetic shift, so -1 gives -1 as a division rounding down does.
int highByte(int16_t v) {
    return v >> 8;
}
}  // namespace

void PushSetupValues(KernelClient& k, const ResultBlock& result, const SetupFileContents& setup) {
    auto P = [&](int n) { return setup.parameters.P(n); };
    // Pushed twice, before and after the text styles.
    auto defaultTextLineWidths = [&] {
        for (int i = 0; i < param_byte::kDefaultTextLineWidths.count; ++i)
            k.Param.Set(param_byte::kDefaultTextLineWidths[i], P(71 + i));
    };

    k.Param.Set(param_byte::kDeviceParam3, P(14));
    k.Param.Set(param_byte::kDeviceParam2, P(15));
    k.Param.Set(param_byte::kDeviceParam4, P(16));
    k.Param.Set(param_byte::kDeviceParam5, P(17));
    // The kernel ignores a selected grid outside 1..4, so a grid the operator chose survives this.
    k.Grid.Set(0, 15);
    k.Param.Set(param_byte::kRasterColour, P(25));
    k.Param.Set(param_byte::kBackgroundColour, P(26));
    k.Param.Set(param_byte::kHelpTextColour, P(27));
    for (int i = 1; i <= 4; ++i) k.Grid.Set(i, P(i));
    for (int i = 0; i < 4; ++i) k.Grid.Set(10 + i, P(6 + i));
    k.Param.Set(param_byte::kDeviceRatioLow, lowByte(P(28)));
    k.Param.Set(param_byte::kDeviceRatioHigh, highByte(P(28)));
    k.Param.Set(param_byte::kUnitOfMeasure, P(29));
    k.Param.Set(param_byte::kMenuCursorAttribute, P(24));
    k.Param.Set(param_byte::kPrinterPageLength, P(21));
    k.Param.Set(param_byte::kDefaultOutlineWidth, P(48));
    k.Param.Set(param_byte::kDefaultSilkWidth, P(49));
    k.Param.Set(param_byte::kSetupParam23, P(23));
    defaultTextLineWidths();
    k.Param.Set(param_byte::kSelectionWord20, 3);
    k.AuxParam.Set(param_word::kBackupInterval, P(20));
    k.Param.Set(param_byte::kSetupParam53, 0);
    k.Param.Set(param_byte::kDefaultPadShapeBits, P(84));
    k.Param.Set(param_byte::kDefaultPadSizeMask, P(80));
    k.Param.Set(param_byte::kDefaultPadSizeLayer, P(81));
    k.Param.Set(param_byte::kDefaultPadSizeInner, P(82));
    k.Param.Set(param_byte::kDefaultPadHole, P(83));
    for (int i = 1; i <= 7; ++i) {
        k.TextStyle.SetLayout(i, lowByte(P(50 + i)), highByte(P(50 + i)));
        k.TextStyle.SetSchematic(i, lowByte(P(60 + i)), highByte(P(60 + i)));
    }
    k.Param.Set(param_byte::kSelectionWord20, 0);
    k.Param.Set(param_byte::kLayoutObjectEdit, 0);
    k.Param.Set(param_byte::kLibraryCallFlag, 0);
    for (int i = 0; i < param_word::kLayoutTextSizes.count; ++i)
        k.AuxParam.Set(param_word::kLayoutTextSizes[i], P(51 + i));
    // The sixteen default trace widths, which the synchronisation of the parameter items gives every
    // new database: the width in the low byte, without what the setup file keeps above it.
    for (int i = 0; i < param_word::kDefaultTraceWidths.count; ++i)
        k.AuxParam.Set(param_word::kDefaultTraceWidths[i], lowByte(P(setup_position::kFirstTraceWidth + i)));
    defaultTextLineWidths();
    PushLayerStates(k, setup.parameters);
    k.Param.Set(param_byte::kLayoutZoom, P(11));
    k.Param.Set(param_byte::kDefaultTraceWidthBox, P(12));
    k.Param.Set(param_byte::kGridVisible, P(13));
    k.Grid.Get(0);
    if (result.item < 1 || result.item > 4) k.Grid.Set(0, P(5));
    k.Param.Set(param_byte::kViewResetPending, 1);

    auto write = [&](int slot, const std::string& text) {
        k.Xfer.Put(text);
        k.Slot.Write(slot);
    };
    write(string_slot::kPrinterDriverSlot, setup.drivers.printer);
    write(string_slot::kDriverSlot3, setup.drivers.slot3);
    write(string_slot::kInteractionDriverSlot, setup.drivers.interaction);
    // D1, the schematic symbol directory, stays in the file.
    write(string_slot::kSymbolDirSlot, setup.directories.layoutLibrary);
    write(string_slot::kJobDirSlot, setup.directories.jobFiles);
    write(string_slot::kDeviceDirSlot, setup.directories.deviceLibrary);
    write(string_slot::kBackupDirSlot, setup.directories.backup);
    write(string_slot::kParamDirSlot, setup.directories.parameter);
}

void PushLayerStates(KernelClient& k, const ParameterBlock& p) {
    using namespace setup_position;
    for (int layer = 0; layer < 16; ++layer) {
        k.Layer.SetVisible(layer, p.P(kFirstLayerShown + layer));
        k.Layer.SetColour(layer, p.P(kFirstLayerColour + layer));
    }
}

void SetupPush(Shell& sh, const SetupFileContents& setup) {
    PushSetupValues(sh.kernel(), sh.result(), setup);
    // The slot has just been written from the setup file.
    DeviceDriverLoaderFromSlot(sh);
}

}  // namespace aw
