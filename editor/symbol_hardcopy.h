#pragma once
// The screen hardcopy of the symbol under edit: the printer driver of string slot 6 is loaded, the
// printer tested, and the kernel prints the graphics screen headed by the symbol's name and the time.
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "shell/shell.h"

namespace aw {

// "LAYOUT  LIBRARY SYMBOL: <name    >     TM:hh:mm:ss  DATE:mm-dd-yyyy" and CR LF.
std::string SymbolHardcopyHeader(std::string_view symbolName, const ClockReading& clock);

// Prints the screen on LPT1 (its spool). A missing driver module or a printer that is not ready is
// told on the message line and waits for Enter; nothing else changes. True when it was printed.
bool SymbolHardcopy(Shell& sh, std::string_view symbolName);

}  // namespace aw
