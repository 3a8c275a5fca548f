#pragma once
// Drive C: of the machine, kept in one folder of the host. Every DOS path the programs use is
// resolved here; nothing reaches the host outside that folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/dos_path.h"

namespace aw {

class DosDrive {
public:
    explicit DosDrive(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The current directory starts at C:\AW\. Changing to a folder that does not exist is 76.
    void setCurrentDirectory(std::string_view dos);
    std::string currentDirectory() const { return current_.text(); }

    // The resolved DOS path ("C:\AW\GSETUP.PRM"; a folder with its trailing backslash).
    std::string canonical(std::string_view dosPath) const { return resolve(dosPath).text(); }
    DosPath resolve(std::string_view dosPath, bool allowWildcards = false) const;

    // The host path of a DOS path. Existing entries are found without regard to case; missing ones are
    // named upper case. Throws 76 when the path would leave the root and the errors of resolve(). A
    // symbolic link that points out of the root is refused as a name that is not there: 53 for the file
    // the path names, 76 for a folder on the way.
    std::filesystem::path hostPath(std::string_view dosPath) const { return hostPath(resolve(dosPath)); }
    std::filesystem::path hostPath(const DosPath& path) const;

    // Probes that never write. A path that cannot name an entry of the drive does not exist.
    bool fileExists(std::string_view dos) const;
    bool directoryExists(std::string_view dos) const;

    // 75 when the name exists, 76 when its folder does not.
    void makeDirectory(std::string_view dos);
    // 53 when the file does not exist.
    void removeFile(std::string_view dos);
    // 53 when `from` does not exist, 58 when `to` does. Renaming a file onto itself succeeds when it
    // exists, which is how the programs probe a directory.
    void renameFile(std::string_view from, std::string_view to);

    // The files of a folder whose names match the wildcard pattern of the last name, upper case, in
    // ascending order; with withoutExtension the extensions are left off. A missing folder gives none.
    std::vector<std::string> findFiles(std::string_view pattern, bool withoutExtension) const;

    // "LPT1", "LPT1:" or "PRN": the printer, whose output goes to the spool file.
    static bool isPrinter(std::string_view dosPath);
    // The spool file in the root; it has no DOS name, so no program sees it as a file.
    std::filesystem::path printerSpool() const { return root_ / "LPT1.SPL"; }
    // The spool opened for appending, confined like every file of the drive: a symbolic link of that
    // name is followed only where it stays inside the root. The descriptor belongs to the caller.
    // Throws RunError 57 when the printer cannot take output.
    int openPrinterSpool() const;

private:
    std::filesystem::path root_;
    DosPath current_;
};

// The DOS error number of a failed host operation: 53 no such file, 76 no such folder, 70 denied,
// 61 disk full, 57 anything else.
int dosErrorOf(const std::error_code& error, int notFound = 53);
int dosErrorOf(int errnoValue, int notFound = 53);

}  // namespace aw
