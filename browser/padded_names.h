#pragma once
// Names as the kernel and the hand-over between programs carry them: blank-padded to their field.
#include <string>
#include <string_view>

namespace aw {

// The name up to, not including, its first blank.
std::string CutAtBlank(std::string_view name);

}  // namespace aw
