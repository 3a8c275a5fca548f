#pragma once
// The aperture table name file A_PER.PRM in the system directory: one line with the base name of the
// current aperture table file (the name without ".APT").
#include <optional>
#include <string>
#include <string_view>

namespace aw {

class DosDrive;

inline constexpr std::string_view kApertureNameFileName = "A_PER.PRM";

enum class ApertureNameFileForm {
    FirstField,  // the first field of the line (the setup programs and the main menu)
    WholeLine,   // the whole line (the Gerber input program)
};

// The name, cut at its first blank. Nothing when the file is missing or empty, or when it names no
// table of the current directory: a name that is not a DOS base name (a path, "..", a host path, a
// device) is refused as if the file held none.
std::optional<std::string> readApertureTableName(
    const DosDrive& drive, std::string_view systemDirectory,
    ApertureNameFileForm form = ApertureNameFileForm::FirstField);

// Writes the name and the line end, whole or not at all. Throws RunError; a name that is not a DOS
// base name is refused with 64 (bad file name) and the file stays as it was.
void writeApertureTableName(const DosDrive& drive, std::string_view systemDirectory, std::string_view name);

}  // namespace aw
