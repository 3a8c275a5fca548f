/*
 * Typed text is checked for form, resolved to a path and only then are its missing folders made; a
 * last probe, not the making itself, decides between Made and Refused.
 */
#include "setup/directory_check.h"

#include <string>

#include "browser/file_browser.h"
#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "setup/setup_file.h"

namespace aw {

DirectoryCheck DirectoryProbeOrMake(DosDrive& drive, std::string_view directory) {
    if (!isSetupString(directory) || directory.find_first_of("*?") != std::string_view::npos)
        return DirectoryCheck::Refused;
    DosPath path;
    try {
        path = drive.resolve(directory);
    } catch (const RunError&) {
        return DirectoryCheck::Refused;
    }
    if (!path.name.empty()) return DirectoryCheck::Refused;
    if (DirectoryProbe(drive, directory)) return DirectoryCheck::Exists;
    // Each missing folder on the way, from the root down.
    try {
        DosPath step;
        for (const std::string& folder : path.folders) {
            step.folders.push_back(folder);
            const std::string text = step.text();
            if (!drive.directoryExists(text)) drive.makeDirectory(text);
        }
    } catch (const RunError&) {
        return DirectoryCheck::Refused;
    }
    return DirectoryProbe(drive, directory) ? DirectoryCheck::Made : DirectoryCheck::Refused;
}

}  // namespace aw
