#include "resident/resident_kernel.h"

namespace aw {

void registerTextScreenOperations(OperationHandlers&) {}

}  // namespace aw
