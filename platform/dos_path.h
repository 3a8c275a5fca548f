#pragma once
// DOS path names as the programs write them, resolved against a current directory without touching
// the host: drive letter, separators, "." and "..", 8.3 cutting, the characters and device names DOS
// refuses. The drive (dos_drive.h) maps the result into its host folder.
#include <string>
#include <string_view>
#include <vector>

namespace aw {

// A resolved path on drive C:: the folders from the root and the last name. An empty name means the
// path names the folder itself ("C:\AW\", "..").
struct DosPath {
    std::vector<std::string> folders;
    std::string name;

    // "C:\AW\GSETUP.PRM"; a folder is written with its trailing backslash ("C:\AW\", "C:\").
    std::string text() const;
    // The folder part alone, with its trailing backslash.
    DosPath folder() const { return DosPath{folders, {}}; }
    bool operator==(const DosPath&) const = default;
};

// Resolves a DOS path against the current directory (a folder). Names come back upper case and cut
// to 8.3. Throws RunError 76 for a drive other than C: and for ".." past the root, 64 for a bad name
// (a device name, a character DOS refuses, a second dot, an empty path). With allowWildcards, "?" and
// "*" are accepted in the last name (for directory searches).
DosPath resolveDosPath(std::string_view path, const DosPath& currentDirectory, bool allowWildcards = false);

// One name ("GSETUP.PRM") checked and cut to 8.3 as DOS does: the part before the dot to 8 characters,
// the part after it to 3; trailing blanks of either part are dropped. Throws RunError 64.
std::string dosName(std::string_view name, bool allowWildcards = false);

// Whether a host entry's name is exactly a DOS name (upper-cased, no cutting needed); entries that
// are not are invisible on the drive.
bool isExactDosName(std::string_view hostName);

// PRN, CON, NUL, AUX, LPT1..LPT9, COM1..COM9, CLOCK$, compared without regard to case, with or
// without an extension.
bool isDeviceName(std::string_view name);

// DOS wildcard match of one name against a pattern ("*.ART", "A?B.*"): each part is compared as DOS
// compares the blank-padded 8 + 3 characters, so "?" matches one character or none at the end of a
// part, "*" matches the rest of its part, and "*.???" also matches a name without extension.
bool matchesDosPattern(std::string_view name, std::string_view pattern);

}  // namespace aw
