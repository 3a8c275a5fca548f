#include "resident/resident_kernel.h"

namespace aw {

void registerApertureOperations(OperationHandlers&) {}

}  // namespace aw
