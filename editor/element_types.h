#pragma once
// The type words of a symbol's elements: one definition, the editor's primitive types.
#include "editor/symbol_primitive.h"

namespace aw {
namespace element_type = primitive_type;
}  // namespace aw
