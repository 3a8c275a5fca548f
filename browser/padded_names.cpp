/*
 * Strips blank padding; a name without a blank comes back whole.
 */
#include "browser/padded_names.h"

namespace aw {

std::string CutAtBlank(std::string_view name) {
    return std::string(name.substr(0, name.find(' ')));
}

}  // namespace aw
