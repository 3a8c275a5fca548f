#pragma once
// Names that the parameter files and the operator give for files of the current directory (an
// aperture table, a driver module): a bare DOS base name, never a path.
#include <string_view>

namespace aw {

// One to eight characters that DOS takes in a name, no extension, no folder, no drive, no device
// name. Anything else would name a file outside the place the programs look in, or none at all.
bool isDosBaseName(std::string_view name);

}  // namespace aw
