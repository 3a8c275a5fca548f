/*
 * Runs a directory search in one go: start takes the whole list of matching names from the drive,
 * and next walks it by position until it is used up.
 */
#include "resident/file_find.h"

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

FileFind::FileFind(ResidentKernel& kernel) : kernel_(kernel) {
    // The callback captures this, so the object must outlive the kernel's use of it.
    kernel_.onStart([this] { clear(); });
}

void FileFind::start(std::string_view pattern) {
    clear();
    DosDrive* drive = kernel_.devices().drive;
    if (!drive) return;
    try {
        names_ = drive->findFiles(pattern, false);
    } catch (const RunError&) {
        names_.clear();  // a pattern that names no folder of the drive finds nothing
    }
}

std::optional<std::string> FileFind::next() {
    if (position_ >= names_.size()) return std::nullopt;
    return names_[position_++];
}

void FileFind::clear() {
    names_.clear();
    position_ = 0;
}

std::string FileFind::shown(const std::string& name, bool withoutExtension) {
    return withoutExtension ? name.substr(0, name.find('.')) : name;
}

}  // namespace aw::resident
