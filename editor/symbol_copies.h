#pragma once
// The editor's multiplying commands on a picked primitive or entry.
#include "editor/symbol_editing.h"

namespace aw {

inline constexpr std::string_view kRotationUndefined = "Set CP(s) to define rotation";
inline constexpr std::string_view kSolidRectQuarterTurns = "Only 90\x18 rot. for solid rectangle";

// dX, dY and n asked; n copies each one more step away. `entry`: the entry at the cursor. False when
// the pick was refused (its message stays on the line).
bool LinearRepeat(SymbolEditing& ed, bool entry);

// n copies, each turned one more step about the centre the construction points give: CP3 with the
// angle from CP1 to CP2 about it, CP1 and CP2 with a typed step (the centre to the right of
// CP1 -> CP2), or CP1 alone as the centre with a typed step. An outline RECT goes as its four sides,
// a solid one only by quarter turns. False when a message of its own stays on the line.
bool RotateCopy(SymbolEditing& ed, bool entry);

// n copies of a LINE at the typed distance and its multiples, to the right of the line running
// towards its picked end. False when the pick was refused.
bool ParallelCopies(SymbolEditing& ed);

// The regular polygon of n sides, counter-clockwise, that the picked LINE begins, continuing at its
// picked end. False when the pick was refused or a side failed.
bool PolygonFromLine(SymbolEditing& ed);

}  // namespace aw
