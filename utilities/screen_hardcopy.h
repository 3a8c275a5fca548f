#pragma once
// Function 4 of the utilities: the kernel prints a hardcopy of the screen shown, under a header line,
// through the printer driver module.

namespace aw {

class UtilitySession;

// The header: A1, A2 and the date. Result 1 when the driver cannot be loaded or the printer fails.
void ScreenHardcopy(UtilitySession& s);

}  // namespace aw
