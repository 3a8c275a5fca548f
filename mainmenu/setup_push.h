#pragma once
// The main menu's push of the setup file into the kernel: parameter bytes and words, grid table,
// text styles, layer table and string slots, then the interaction-device driver module.
#include "kernel/kernel_client.h"
#include "kernel/registered_words.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

// Everything but the driver module, in the order the kernel is to see it. `result` is the
// registered ResultBlock the client's calls answer in (the selected grid is read back).
void PushSetupValues(KernelClient& k, const ResultBlock& result, const SetupFileContents& setup);

// The display state and colour of the sixteen layers of the setup file's first layer set.
void PushLayerStates(KernelClient& k, const ParameterBlock& p);

// The whole push: PushSetupValues, then the interaction-device driver module of string slot 2 (the
// program ends when the kernel cannot load it).
void SetupPush(Shell& sh, const SetupFileContents& setup);

}  // namespace aw
