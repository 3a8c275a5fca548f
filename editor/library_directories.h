#pragma once
// The library program's directories: the symbol, job and device directories of the string slots,
// shown in menu 3 and changed there after a typed path has passed the probe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recreate/layer_states.h"

namespace aw {

class Shell;

// A typed directory as the library takes it: 2 to 32 characters, with its trailing backslash
// added when it lacks one; nothing when it is refused.
std::optional<std::string> LibraryPathRule(std::string_view typed);

// The directories as the field texts of menu 3: symbol into entry 10, device 8, job 6.
void LibraryPathCaptions(Shell& sh, const LibraryDirectories& directories);

// A path asked with the text of the menu's entry as the prompt until one is accepted by the rule and
// the probe; nothing when the operator gave an empty line (the message line is cleared).
std::optional<std::string> LibraryPathAsk(Shell& sh, int16_t menu, int16_t entry);

// A pick of menu 3 that names a directory: asks the new path until one is accepted or the line is
// empty. Entries 10, 8 and 6 set the symbol, device and job directory; any other entry asks and
// changes nothing.
void LibraryDirectorySetup(Shell& sh, LibraryDirectories& directories, int16_t entry);

}  // namespace aw
