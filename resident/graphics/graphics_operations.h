#pragma once
// The handlers of the graphics room's operations, registered by registerGraphicsOperations.
#include "resident/resident_kernel.h"

namespace aw::resident {

void registerDrawingOperations(OperationHandlers& h);  // Gfx, View, Layer
void registerCursorOperations(OperationHandlers& h);   // Cursor.Track
void registerTableOperations(OperationHandlers& h);    // Grid, TextStyle, DispList, Printer
void registerMenuOperations(OperationHandlers& h);     // Menu

}  // namespace aw::resident
