#include "resident/resident_kernel.h"

namespace aw {

void registerDatabaseOperations(OperationHandlers&) {}

}  // namespace aw
