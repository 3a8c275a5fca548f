#pragma once
// Paths: a chain of segments drawn point after point, each pick storing one segment from the end of
// the previous one (the anchor) to the cursor. A straight path stores LINEs; a path with tangent
// arcs stores ARCs that leave the anchor without a kink, or a LINE where the arc would turn by less
// than 10 degrees. Every segment is stored at once, so a path that ends keeps what was drawn.
#include <cstdint>

#include "editor/symbol_editing.h"

namespace aw {

// What a path started from a creation menu needs besides the editor's state: that menu, shown
// again when the path ends, and whether F6 (tangent arcs in a straight path) serves the symbol.
struct PathStart {
    int16_t creationMenu = 0;
    bool arcKey = false;
};

// How a path ended: by F10 (the event loop then shows the usage message), or by a store that failed
// (its message stays).
enum class PathEnd { Cancelled, StoreFailed };

PathEnd StraightPath(SymbolEditing& ed, PathStart start);
// The first point is not stored: it only gives the direction the first arc leaves the anchor in.
PathEnd TangentArcPath(SymbolEditing& ed, PathStart start);

}  // namespace aw
