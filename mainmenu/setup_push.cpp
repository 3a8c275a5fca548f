#include "mainmenu/setup_push.h"

#include "platform/run_error.h"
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

    k.Param.Set(3, P(14));
    k.Param.Set(2, P(15));
    k.Param.Set(4, P(16));
    k.Param.Set(5, P(17));
    // The kernel ignores a selected grid outside 1..4, so a grid the operator chose survives this.
    k.Grid.Set(0, 15);
    k.Param.Set(48, P(25));
    k.Param.Set(42, P(26));
    k.Param.Set(43, P(27));
    for (int i = 1; i <= 4; ++i) k.Grid.Set(i, P(i));
    for (int i = 0; i < 4; ++i) k.Grid.Set(10 + i, P(6 + i));
    k.Param.Set(0, lowByte(P(28)));
    k.Param.Set(1, highByte(P(28)));
    k.Param.Set(21, P(29));
    k.Param.Set(196, P(24));
    k.Param.Set(973, P(21));
    k.Param.Set(168, P(48));
    k.Param.Set(169, P(49));
    k.Param.Set(7, P(23));
    for (int i = 0; i < 7; ++i) k.Param.Set(170 + i, P(71 + i));
    k.Param.Set(20, 3);
    k.AuxParam.Set(216, P(20));
    k.Param.Set(53, 0);
    k.Param.Set(839, P(84));
    k.Param.Set(833, P(80));
    k.Param.Set(834, P(81));
    k.Param.Set(835, P(82));
    k.Param.Set(837, P(83));
    for (int i = 1; i <= 7; ++i) {
        k.TextStyle.SetLayout(i, lowByte(P(50 + i)), highByte(P(50 + i)));
        k.TextStyle.SetSchematic(i, lowByte(P(60 + i)), highByte(P(60 + i)));
    }
    k.Param.Set(20, 0);
    k.Param.Set(14, 0);
    k.Param.Set(15, 0);
    for (int i = 0; i < 7; ++i) k.AuxParam.Set(150 + 2 * i, P(51 + i));
    for (int i = 0; i < 7; ++i) k.Param.Set(170 + i, P(71 + i));
    PushLayerStates(k, setup.parameters);
    k.Param.Set(10, P(11));
    k.Param.Set(13, P(12));
    k.Param.Set(29, P(13));
    k.Grid.Get(0);
    if (result.item < 1 || result.item > 4) k.Grid.Set(0, P(5));
    k.Param.Set(12, 1);

    auto write = [&](int slot, const std::string& text) {
        k.Xfer.Put(text);
        k.Slot.Write(slot);
    };
    write(6, setup.drivers.printer);
    write(3, setup.drivers.slot3);
    write(2, setup.drivers.interaction);
    // D1, the schematic symbol directory, stays in the file.
    write(7, setup.directories.layoutLibrary);
    write(8, setup.directories.jobFiles);
    write(9, setup.directories.deviceLibrary);
    write(10, setup.directories.backup);
    write(11, setup.directories.parameter);
}

void PushLayerStates(KernelClient& k, const ParameterBlock& p) {
    using namespace setup_position;
    for (int layer = 0; layer < 16; ++layer) {
        k.Layer.SetVisible(layer, p.P(kFirstLayerShown + layer));
        k.Layer.SetColour(layer, p.P(kFirstLayerColour + layer));
    }
}

void SetupFileOrDefaults(Shell& sh, std::string_view systemDirectory, SetupFileContents& values) {
    SetupLoad load = SetupFileLoad(sh, systemDirectory, values);
    if (load.outcome == SetupLoadOutcome::Loaded) return;
    SetupDefectiveNotice(sh, load);
    const bool replaceable = load.outcome == SetupLoadOutcome::Defective ? !load.keptCopy.empty()
                                                                         : load.openError == kFileNotFound;
    if (replaceable) SetupFileWriter(sh, systemDirectory, values);
}

void SetupPush(Shell& sh, const SetupFileContents& setup) {
    PushSetupValues(sh.kernel(), sh.result(), setup);
    // The slot has just been written from the setup file.
    DeviceDriverLoaderFromSlot(sh);
}

}  // namespace aw
