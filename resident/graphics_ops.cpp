#include "resident/resident_kernel.h"

namespace aw {

void registerGraphicsOperations(OperationHandlers&) {}

}  // namespace aw
