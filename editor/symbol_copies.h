#pragma once
// The editor's multiplying commands on a picked primitive or entry.
#include "editor/symbol_editing.h"

namespace aw {

// dX, dY and n asked; n copies each one more step away. `entry`: the entry at the cursor.
void LinearRepeat(SymbolEditing& ed, bool entry);

}  // namespace aw
