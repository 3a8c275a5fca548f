/*
 * Prints the graphics screen through a loadable printer driver. The kernel's transfer string
 * carries first the driver's file name and later the heading, so the steps must keep their order.
 * A failed load, printer test or print waits for Enter and returns false before the next step.
 */
#include "editor/symbol_hardcopy.h"

#include "kernel/parameter_map.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace aw {
namespace {

// Tells the operator and waits for Enter.
void holdMessage(Shell& sh, const std::string& text) {
    sh.MessageText = text;
    sh.MessageLineInput();
}

}  // namespace

std::string SymbolHardcopyHeader(std::string_view symbolName, const ClockReading& clock) {
    // Cut or padded to eight characters, so the heading keeps its width: "R1" becomes "R1" and six
    // blanks.
    std::string name(symbolName.substr(0, 8));
    name.resize(8, ' ');
    return "LAYOUT  LIBRARY SYMBOL: <" + name + ">     TM:" + clock.time + "  DATE:" + clock.date + "\r\n";
}

bool SymbolHardcopy(Shell& sh, std::string_view symbolName) {
    KernelClient& k = sh.kernel();
    k.Gfx.Mode20(0);
    const std::string header = SymbolHardcopyHeader(symbolName, ClockNow());

    k.Slot.Read(string_slot::kPrinterDriverSlot);
    // Kept now, because later kernel calls answer through the same result.
    const int16_t loadNumber = sh.result().x;
    const std::string driver = k.Xfer.Get() + ".BIN";
    k.Xfer.Put(driver);
    k.Bin.Load(loadNumber);
    if (sh.result().status != 0) {
        holdMessage(sh, "Driver:" + driver + " not found. <ENTER > to cont.");
        return false;
    }

    // The printer is tried as a file first: a few blanks printed, then opened and closed again.
    try {
        SequentialOutput test(sh.context().drive, "LPT1:");
        test.printLine("    ");
        test.close();
        SequentialOutput again(sh.context().drive, "LPT1:");
        again.close();
    } catch (const RunError&) {
        holdMessage(sh, "Printer not ready. <ENTER> to cont.");
        return false;
    }

    // The heading may replace the driver name only after Bin.Load has used it.
    k.Xfer.Put(header);
    k.Printer.SendLine(6 * k.Param.Get(param_byte::kPrinterPageLength));
    if (sh.result().status != 0) {
        holdMessage(sh, "Printer not ready. <ENTER> to cont.");
        return false;
    }
    return true;
}

}  // namespace aw
