#pragma once
// The menu set of a program: its menu, text and comment files, loaded into the kernel.
#include <string_view>

#include "shell/shell.h"

namespace aw {

// Loads the program's NAME.MEN, NAME.TXT and NAME.CMT unless the kernel holds its set already.
// A file that cannot be loaded stops the program: a graphics program after the operator's input on
// the message line, a text-screen program at once with the message on the cleared text screen.
void ModuleResourceLoader(Shell& shell, std::string_view ownName);

}  // namespace aw
