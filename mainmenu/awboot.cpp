/*
 * Starts the kernel, loads two modules named by kernel string slots, shows the product banner and
 * chains to AWMENU. startUp() has to run first: it registers the ResultBlock that loadModule()
 * reads its status from, and fills in the module names, their numbers and the memory text. Strings
 * pass through the transfer buffer and numbers through the ResultBlock, both shared by successive
 * calls, so each result is picked up before a later call can replace it.
 */
#include "mainmenu/awboot.h"

#include "kernel/parameter_map.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace aw {

void AwBoot::run() {
    startUp();
    TextScreen& screen = sh_.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    screen.setKeyLegend(false);

    ProductInfo info = readProductInfo();
    KernelClient& k = sh_.kernel();
    // Slot.Write is given only the slot number, so its text has to be in the transfer buffer
    // already; keep these two calls together.
    k.Xfer.Put(info.name + " (Ver. " + info.version + " Rev. " + info.release + ")");
    k.Slot.Write(string_slot::kVersionSlot);

    // The start-up module first; a failure ends the work before the driver is tried.
    if (!loadModule(startupModule_, startupNumber_)) moduleFailure(startupModule_ + ".BIN");
    if (!loadModule(driverModule_, driverNumber_)) moduleFailure(driverModule_ + ".BIN");

    banner(info);
    sh_.chain("AWMENU");
}

void AwBoot::startUp() {
    KernelClient& k = sh_.kernel();
    k.Kernel.Start();
    // Registered before the first Slot.Read, whose number comes back in the block's x word while
    // its string is fetched with Xfer.Get.
    k.Reg.ResultBlock(sh_.result());
    int m = k.Param.Get(param_byte::kMemoryConfiguration);
    // A value other than 1 or 3 leaves the text empty, and banner() then prints no coloured box.
    memoryText_ = m == 1 ? " Standard Memory Configuration " : m == 3 ? " Expanded Memory Configuration " : "";
    k.Text.Put(kernel_text::kBlankText0, "  ");
    k.Slot.Read(string_slot::kInteractionDriverSlot);
    driverNumber_ = sh_.result().x;
    driverModule_ = k.Xfer.Get(16);
    k.Slot.Read(string_slot::kStartupModuleSlot);
    startupNumber_ = sh_.result().x;
    startupModule_ = k.Xfer.Get(16);
    k.Item.Delete(kernel_item::kReentryItem);
    k.Item.Store(kernel_item::kReentryItem, "REENTRY");
    k.Item.AppendEntry(kernel_item::kReentryItem, -1, 0, 0, 0, 0, 0);
}

// The fields are read in file order. If the third read fails, name and subtitle are kept while
// version and release stay at their defaults.
AwBoot::ProductInfo AwBoot::readProductInfo() {
    ProductInfo info;
    // A missing or short file is no error: what was read is kept, the rest stays at its default.
    try {
        SequentialInput in(sh_.context().drive, "AWBOOT.PRM");
        info.name = in.inputField();
        info.subtitle = in.inputField();
        info.version = in.inputField();
        info.release = in.inputField();
    } catch (const RunError&) {
    }
    return info;
}

// The file name goes through the transfer buffer and the number as an argument; status 0 counts as
// loaded.
bool AwBoot::loadModule(const std::string& name, int16_t number) {
    KernelClient& k = sh_.kernel();
    k.Xfer.Put(name + ".BIN");
    k.Bin.Load(number);
    return sh_.result().status == 0;
}

void AwBoot::moduleFailure(const std::string& file) {
    TextScreen& screen = sh_.context().screen;
    screen.clear();
    screen.setColour(4, 1);
    screen.clear();
    sh_.context().speaker.beep();
    sh_.context().speaker.beep();
    screen.printLine("SOFTWARE MODULE: " + file + " IS MISSING OR DEFECTIVE");
    screen.printLine("CANNOT CONTINUE");
    screen.newLine();
    screen.newLine();
    sh_.end();
}

void AwBoot::banner(const ProductInfo& info) {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    screen.locate(1, 1);
    screen.print(" " + info.name + " - " + info.subtitle + " (Ver. " + info.version + " Rev. " + info.release + ")");
    screen.locate(2, 1);
    screen.print(" ORBELLA Designer Workstation ");
    screen.setColour(15, 4);
    screen.locate(20, 23);
    // Blank rows of the text's own width above and below make an even block: the 31-character
    // standard text fills columns 23 to 53 of rows 20 to 22.
    screen.print(std::string(memoryText_.size(), ' '));
    screen.locate(21, 23);
    screen.print(memoryText_);
    screen.locate(22, 23);
    screen.print(std::string(memoryText_.size(), ' '));
    screen.setColour(10, 1);
    for (;;) {
        screen.locate(24, 18);
        sh_.context().speaker.beep();
        screen.print(" <Caps lock> and strike <C> to continue");
        Key key = sh_.context().keyboard.read();
        // Only a capital C leaves the loop; a small c or an extended key brings another beep and
        // the prompt again.
        if (!key.isExtended() && key.code == 'C') return;
    }
}

}  // namespace aw
