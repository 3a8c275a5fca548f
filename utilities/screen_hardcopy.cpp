/*
 * Loads the printer driver named in a string slot and has the kernel print the screen under a
 * header of A1, A2 and the date. The driver must load before the printer is tried, and either
 * failure shows a message and sets result 1.
 */
#include "utilities/screen_hardcopy.h"

#include <string>

#include "platform/clock.h"
#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/utility_session.h"

namespace aw {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

void ScreenHardcopy(UtilitySession& s) {
    KernelClient& k = s.sh.kernel();
    k.Slot.Read(string_slot::kPrinterDriverSlot);
    // The slot's number is kept before later kernel calls replace the result block; it tells
    // Bin.Load which module to load.
    const int16_t number = s.sh.result().x;
    const std::string file = CutAtBlank(k.Xfer.Get()) + ".BIN";
    k.Xfer.Put(file);
    k.Bin.Load(number);
    if (s.sh.result().status != 0) {
        s.UtilityMessage("Driver:" + file + " not found", true);
        s.result = 1;
        return;
    }
    s.result = 0;
    const std::string header = withoutTrailingBlanks(s.A(1).text) + " " + withoutTrailingBlanks(s.A(2).text) +
                               "     DATE:" + ClockNow().date + "\r\n";
    bool printed = false;
    try {
        // The printer is tested as a file before the kernel prints through its driver.
        SequentialOutput printer(s.sh.context().drive, "LPT1");
        printer.print("   ");
        // The test output is closed before the kernel uses the printer.
        printer.close();
        k.Xfer.Put(header);
        k.Printer.SendLine(6 * k.Param.Get(param_byte::kPrinterPageLength));
        // An exception skips this line and leaves `printed` false, so both kinds of failure end in
        // the same message.
        printed = s.sh.result().status == 0;
    } catch (const RunError&) {
    }
    if (printed) return;
    s.UtilityMessage("Printer not ready. <ENTER> to continue", true);
    s.result = 1;
}

}  // namespace aw
