#pragma once
// The passes that clean a symbol before the editor hands it on: collapsed primitives go, a library
// symbol is moved so that its entry 1 lies at the origin, and the conductor primitives are grouped
// into connections, each attached to the entry it runs through or numbered as a free connection.
// AWSHAPE runs the same passes before it returns to the editor.
#include <cstdint>
#include <functional>

#include "shell/shell.h"

namespace aw {

// Erases element n of the symbol from the screen before it is deleted (the editor's item erase).
using ElementErase = std::function<void(int16_t element)>;

// Deletes every primitive that has collapsed to nothing, telling the operator each kind ("**LINE").
// The symbol's special texts are protected first.
void DegenerateItemCleanup(Shell& sh, int16_t symbol, const ElementErase& erase);

// Moves the symbol so that entry 1 lies at (0, 0), then groups its conductors. A symbol without
// entry 1, or one the move would push beyond the field ("Too large to normalize", kept until the
// operator presses Enter), stays as it is and is not grouped. True when the connectivity pass ran.
bool Normalization(Shell& sh, int16_t symbol);

// Groups the conductor primitives (layers 1..14) that touch one another into connections: a group
// that runs through entry i gets -i, any other a free positive number. Outline primitives and texts
// keep their connection words. Afterwards no element carries flag bits 16..128.
void ConnectivityPass(Shell& sh, int16_t symbol);

}  // namespace aw
