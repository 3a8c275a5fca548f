/*
 * Maps DOS paths onto a folder of the host and carries out the file operations of the drive there.
 * A path is first resolved against the current directory, then hostPath walks its names one by
 * one, matching case-blind and refusing symbolic links that lead out of the root; the operations
 * check folder and entry before they act, so that the program gets the DOS error number that fits.
 * Host errors that still occur are translated by dosErrorOf. The probes turn a RunError into
 * false, the other operations let it through.
 */
#include "platform/dos_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/run_error.h"

namespace aw {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

[[noreturn]] void pathNotFound(const std::string& path) {
    throw RunError(kPathNotFound, "Path not found: " + path);
}

// Looks at the entry itself, not at what a link points to, so a dangling link still counts as a
// name that is taken.
bool entryExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

bool isSymlink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// The names of a host folder's entries; false when the folder cannot be read.
bool entryNames(const fs::path& folder, std::vector<std::string>& names) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) return false;
        names.push_back(entries->path().filename().string());
    }
    // An increment that fails leaves the end iterator, which ends the loop, so its error has to be
    // looked at here.
    return !error;
}

// The entry of a host folder that carries a DOS name. The upper-case spelling wins; among other
// spellings of the same name the first in byte order is taken, so that the choice is always the same.
fs::path findEntry(const fs::path& folder, const std::string& name) {
    fs::path exact = folder / name;
    // The plain upper-case name is probed first, which spares reading the whole folder in the
    // usual case.
    if (entryExists(exact)) return exact;
    std::vector<std::string> hostNames;
    entryNames(folder, hostNames);
    std::string found;
    for (const std::string& hostName : hostNames) {
        // `name` must already be upper case. Of "gsetup.prm" and "Gsetup.prm" the second is taken,
        // as "G" comes before "g" in byte order.
        if (isExactDosName(hostName) && upper(hostName) == name && (found.empty() || hostName < found))
            found = hostName;
    }
    // With no match the upper-case path is returned, so a file made from it gets the upper-case
    // spelling.
    return found.empty() ? exact : folder / found;
}

// Whether a host path that exists stays inside the root once its symbolic links are followed.
bool staysInside(const fs::path& path, const fs::path& root) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error) return false;  // a dangling or looping link leads nowhere we can vouch for
    fs::path realRoot = fs::canonical(root, error);
    if (error) return false;
    fs::path relative = real.lexically_relative(realRoot);
    // With the root /c, a link to /c/AW/X gives "AW/X" and stays inside, while one to /d/X gives
    // "../d/X" and is refused.
    return !relative.empty() && *relative.begin() != "..";
}

// Lets a folder be given without its trailing backslash: the last part, read as a file name,
// becomes the innermost folder.
DosPath asFolder(DosPath path) {
    if (!path.name.empty()) path.folders.push_back(std::move(path.name));
    path.name.clear();
    return path;
}

}  // namespace

// ENOENT alone does not tell a missing file from a missing folder, so the caller says through
// notFound which number it stands for.
int dosErrorOf(int errnoValue, int notFound) {
    switch (errnoValue) {
        case ENOENT:
            return notFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case ENAMETOOLONG:
            return kBadFileName;
        case EMFILE:
        case ENFILE:
            return kTooManyFiles;
        case EISDIR:
            return kPathFileAccessError;
        case EEXIST:
        case ENOTEMPTY:
            return kFileAlreadyExists;
        default:
            return kDeviceIoError;
    }
}

int dosErrorOf(const std::error_code& error, int notFound) {
    // Only in these two categories is the value an errno number that the switch can read.
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return dosErrorOf(error.value(), notFound);
    return kDeviceIoError;
}

DosDrive::DosDrive(fs::path root) : root_(std::move(root)), current_{{"AW"}, {}} {}

DosPath DosDrive::resolve(std::string_view dosPath, bool allowWildcards) const {
    return resolveDosPath(dosPath, current_, allowWildcards);
}

fs::path DosDrive::hostPath(const DosPath& path) const {
    std::vector<std::string> names = path.folders;
    if (!path.name.empty()) names.push_back(path.name);

    fs::path host = root_;
    // Once a name is missing, the rest cannot exist either and is appended without a lookup.
    bool present = true;
    for (size_t i = 0; i < names.size(); ++i) {
        host = present ? findEntry(host, names[i]) : host / names[i];
        if (!present) continue;
        std::error_code error;
        fs::file_status status = fs::symlink_status(host, error);
        if (!fs::exists(status)) {
            // Checked at each step of the walk, before the next name is looked up, so that no
            // folder outside the root is ever listed.
            present = false;
        } else if (fs::is_symlink(status) && !staysInside(host, root_)) {
            // A refused name is one that is not there: the file is not found, the folder is no path.
            if (!path.name.empty() && i + 1 == names.size())
                throw RunError(kFileNotFound, "File not found: " + path.text());
            pathNotFound(path.text());
        }
    }
    return host;
}

void DosDrive::setCurrentDirectory(std::string_view dos) {
    DosPath folder = asFolder(resolve(dos));
    // The check comes before the assignment, so a failed change leaves the current directory as it
    // was.
    if (!isDirectory(hostPath(folder))) pathNotFound(folder.text());
    current_ = std::move(folder);
}

bool DosDrive::fileExists(std::string_view dos) const {
    try {
        DosPath path = resolve(dos);
        return !path.name.empty() && isRegularFile(hostPath(path));
    } catch (const RunError&) {
        return false;
    }
}

bool DosDrive::directoryExists(std::string_view dos) const {
    try {
        return isDirectory(hostPath(asFolder(resolve(dos))));
    } catch (const RunError&) {
        return false;
    }
}

void DosDrive::makeDirectory(std::string_view dos) {
    DosPath folder = asFolder(resolve(dos));
    // With no folder names left the path is the root itself, which cannot be made.
    if (folder.folders.empty()) throw RunError(kPathFileAccessError, "Path/File access error: C:\\");
    fs::path host = hostPath(folder);
    if (!isDirectory(host.parent_path())) pathNotFound(folder.text());
    if (entryExists(host)) throw RunError(kPathFileAccessError, "Path/File access error: " + folder.text());
    std::error_code error;
    // create_directory also returns false, with no error set, when the folder has turned up since
    // the check; only a set error is a failure.
    if (!fs::create_directory(host, error) && error) {
        int number = dosErrorOf(error, kPathNotFound);
        // A name taken since the check above is reported with the same number that the check
        // gives.
        if (number == kFileAlreadyExists) number = kPathFileAccessError;
        throw RunError(number, "Cannot make directory " + folder.text() + ": " + error.message());
    }
}

void DosDrive::removeFile(std::string_view dos) {
    DosPath path = resolve(dos);
    if (path.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(dos));
    fs::path host = hostPath(path);
    if (!isDirectory(host.parent_path())) pathNotFound(path.text());
    if (!isRegularFile(host)) throw RunError(kFileNotFound, "File not found: " + path.text());
    std::error_code error;
    // A symbolic link is removed itself; the file it points to stays.
    if (!fs::remove(host, error))
        throw RunError(dosErrorOf(error), "Cannot remove " + path.text() + ": " + error.message());
}

void DosDrive::renameFile(std::string_view from, std::string_view to) {
    DosPath source = resolve(from);
    DosPath target = resolve(to);
    if (source.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(from));
    if (target.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(to));
    fs::path hostSource = hostPath(source);
    if (!isDirectory(hostSource.parent_path())) pathNotFound(source.text());
    if (!isRegularFile(hostSource)) throw RunError(kFileNotFound, "File not found: " + source.text());
    // Must come after the source is known to exist and before the target is checked, which would
    // find the source itself and report it as already existing.
    if (source == target) return;

    fs::path hostTarget = hostPath(target);
    if (!isDirectory(hostTarget.parent_path())) pathNotFound(target.text());
    // Needed because a host rename would silently replace an existing file.
    if (entryExists(hostTarget)) throw RunError(kFileAlreadyExists, "File already exists: " + target.text());
    std::error_code error;
    fs::rename(hostSource, hostTarget, error);
    if (error) throw RunError(dosErrorOf(error), "Cannot rename " + source.text() + ": " + error.message());
}

std::vector<std::string> DosDrive::findFiles(std::string_view pattern, bool withoutExtension) const {
    DosPath path = resolve(pattern, true);
    if (path.name.empty()) throw RunError(kBadFileName, "Bad file name: " + std::string(pattern));
    fs::path folder = hostPath(path.folder());

    std::vector<std::string> hostNames;
    if (!entryNames(folder, hostNames)) return {};
    // A set, so that two host spellings of one DOS name are listed once.
    std::set<std::string> names;
    for (const std::string& hostName : hostNames) {
        if (!isExactDosName(hostName)) continue;
        std::string name = upper(hostName);
        if (!matchesDosPattern(name, path.name)) continue;
        fs::path host = folder / hostName;
        if (!isRegularFile(host) || (isSymlink(host) && !staysInside(host, root_))) continue;
        names.insert(name);
    }

    std::vector<std::string> result;
    for (const std::string& name : names)
        result.push_back(withoutExtension ? name.substr(0, name.find('.')) : name);
    // Cutting the extensions can upset the order: "A!.X" sorts before "A.X", but "A" before "A!".
    // Names that differ only in their extension stay in the list as equal entries.
    std::sort(result.begin(), result.end());
    return result;
}

int DosDrive::openPrinterSpool() const {
    const fs::path spool = printerSpool();
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int descriptor;
    // The first try refuses a link in the last place with ELOOP; only then is its target checked
    // and the spool opened through it.
    do descriptor = ::open(spool.c_str(), kFlags | O_NOFOLLOW, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == ELOOP) {
        if (!staysInside(spool, root_))
            throw RunError(kDeviceIoError, "Printer not ready: LPT1.SPL leads out of the drive");
        do descriptor = ::open(spool.c_str(), kFlags, 0666);
        while (descriptor < 0 && errno == EINTR);
    }
    if (descriptor < 0) {
        int failure = errno;
        // ENOENT is passed on as a device error, since a program that prints has named no file
        // that could be missing.
        throw RunError(dosErrorOf(failure, kDeviceIoError),
                       std::string("Printer not ready: ") + std::strerror(failure));
    }
    return descriptor;
}

// Compares the whole text, so a name with a drive or folder before it is not the printer.
bool DosDrive::isPrinter(std::string_view dosPath) {
    std::string name = upper(std::string(dosPath));
    return name == "LPT1" || name == "LPT1:" || name == "PRN" || name == "PRN:";
}

}  // namespace aw
