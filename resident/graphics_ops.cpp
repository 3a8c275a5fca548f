// The graphics screen's operations: drawing and the view, the cursor, the layer, grid and text
// style tables, the display lists, the hardcopy and the menus.
#include "resident/graphics/graphics_operations.h"

namespace aw::resident {

void registerGraphicsOperations(OperationHandlers& h) {
    registerDrawingOperations(h);
    registerCursorOperations(h);
    registerTableOperations(h);
    registerMenuOperations(h);
}

}  // namespace aw::resident
