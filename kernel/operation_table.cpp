#include "kernel/operation_table.h"

#include <string>

namespace aw {

std::string_view operationName(Op op) {
    static const auto names = [] {
        std::array<std::string, kOpCount> n;
        for (std::size_t i = 0; i < kOpCount; ++i)
            n[i] = std::string(kOperations[i].familyName) + "." + std::string(kOperations[i].name);
        return n;
    }();
    return names[static_cast<std::size_t>(op)];
}

}  // namespace aw
