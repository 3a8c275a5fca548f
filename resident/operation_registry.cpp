#include "resident/resident_kernel.h"

namespace aw::resident {

void registerAllOperations(OperationHandlers& handlers) {
    registerCoreOperations(handlers);
    registerTextScreenOperations(handlers);
    registerApertureOperations(handlers);
    registerGraphicsOperations(handlers);
    registerDatabaseOperations(handlers);
}

}  // namespace aw::resident
