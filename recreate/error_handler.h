#pragma once
// Small routines the graphics programs share: the general error trap that ends the program, the job
// name for the file menu and the save request, and (from the browser) the cutting of a name at its
// first blank.
#include <cstdint>
#include <string>
#include <string_view>

#include "browser/padded_names.h"

namespace aw {

class RunError;
class Shell;

inline constexpr std::string_view kBackupJobName = "BACKUP";

// The general error trap: the text screen, the error number from column 1 and the program location
// from column 15 of the same line, and the end of the program.
[[noreturn]] void FatalErrorHandler(Shell& sh, const RunError& error);
[[noreturn]] void FatalErrorHandler(Shell& sh, int errorNumber, int location);

struct DesignName {
    std::string jobName{kBackupJobName};  // at most 8 characters
    int16_t boardFlag = 0;                // 1: the database has a board outline and a job name was read
};
// The kernel's job name cut at its first blank, or BACKUP when there is no usable name or no board.
DesignName DesignNameLookup(Shell& sh);

}  // namespace aw
