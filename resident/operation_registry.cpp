/*
 * Builds the one table of handlers, indexed by operation, on the first call of operationHandlers()
 * and shares it from then on. Each register function fills its own slots through bindHandlers.
 */
#include <stdexcept>
#include <string>

#include "resident/resident_kernel.h"

namespace aw::resident {

void bindHandlers(OperationHandlers& handlers, std::span<const OperationBinding> bindings) {
    for (const OperationBinding& b : bindings) {
        OperationHandler& slot = handlers[static_cast<std::size_t>(b.op)];
        // Throwing keeps a second binding from silently replacing the first.
        if (slot) throw std::logic_error(std::string(operationName(b.op)) + " is bound twice");
        slot = b.handler;
    }
}

const OperationHandlers& operationHandlers() {
    static const OperationHandlers handlers = [] {
        OperationHandlers h{};
        registerCoreOperations(h);
        registerTextScreenOperations(h);
        registerApertureOperations(h);
        registerGraphicsOperations(h);
        registerDatabaseOperations(h);
        return h;
    }();
    return handlers;
}

}  // namespace aw::resident
