/*
 * Keeps the name of the current aperture table in a one-line file of the system directory. Reading
 * and writing apply the same base-name check, so a name that one side would refuse does not pass
 * through the other either.
 */
#include "setup/aperture_table_name.h"

#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "setup/base_name.h"

namespace aw {

namespace {

std::string namePath(std::string_view systemDirectory) {
    return std::string(systemDirectory) + std::string(kApertureNameFileName);
}

}  // namespace

std::optional<std::string> readApertureTableName(const DosDrive& drive, std::string_view systemDirectory,
                                                 ApertureNameFileForm form) {
    std::string text;
    try {
        SequentialInput in(drive, namePath(systemDirectory));
        text = form == ApertureNameFileForm::WholeLine ? in.lineInput() : in.inputField();
    } catch (const RunError&) {
        return std::nullopt;
    }
    // Without a blank, find gives npos and the whole text is kept. A text that starts with a blank
    // gives an empty name, which the check below refuses.
    std::string name = text.substr(0, text.find(' '));
    if (!isDosBaseName(name)) return std::nullopt;
    return name;
}

void writeApertureTableName(const DosDrive& drive, std::string_view systemDirectory, std::string_view name) {
    if (!isDosBaseName(name))
        throw RunError(kBadFileName, "Not an aperture table name: " + std::string(name));
    SequentialOutput out(drive, namePath(systemDirectory));
    out.printLine(name);
    out.close();
}

}  // namespace aw
