#pragma once
// Whether a typed directory can stand in the setup file: a folder of drive C: that every program
// reaches by the same prefix, and that the file can carry (no comma, no leading blank). A folder that
// is missing is made at once, as the suite has no other way to make one.
#include <string_view>

namespace aw {

class DosDrive;

enum class DirectoryCheck { Exists, Made, Refused };

// `directory` ends with "\". Refused: another drive, ".." above the root, a device name, wildcards or
// a character DOS does not allow, a comma or a leading blank, a file of that name, or a folder that
// could not be made.
DirectoryCheck DirectoryProbeOrMake(DosDrive& drive, std::string_view directory);

}  // namespace aw
