#pragma once
// The kernel's name list (DirList): entries 1..N of a name and three words, filled by the programs,
// sorted by the sort service and kept in the list file FILDIR.SCR between two uses of a list.
//
// The list file is plain text, one record a line, CR LF line ends:
//   DIRLIST 1
//   COUNT 2
//   1 0 0 0 "ALPHA"
//   2 1 0 0 "BETA"
//   END
// Each entry line holds its number, the three words and the name in double quotes; inside the
// quotes a backslash, a double quote and every byte outside 0x20..0x7E are written as \\, \" and
// \xHH, so that every name the transfer buffer can hold comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aw::resident {

class ResidentKernel;

struct DirListEntry {
    std::string name;
    int16_t w1 = 0;
    int16_t w2 = 0;
    int16_t w3 = 0;
    bool operator==(const DirListEntry&) const = default;
};

// What the reader makes of a list file: the entries, or the line and the reason it stopped.
struct DirListFileContents {
    std::vector<DirListEntry> entries;
    int errorLine = 0;  // 0: the whole file was read
    std::string error;
    bool ok() const { return errorLine == 0; }
};

inline constexpr std::size_t kDirListNameLimit = 255;

std::string formatDirListFile(std::span<const DirListEntry> entries);
// Strict and bounded: anything but a whole, well-formed file of at most `capacity` entries is a
// failure.
DirListFileContents parseDirListFile(std::string_view text, std::size_t capacity);

class DirList final {
public:
    explicit DirList(ResidentKernel& kernel);

    std::size_t capacity() const { return capacity_; }
    // The highest entry.
    std::size_t size() const { return entries_.size(); }
    const std::vector<DirListEntry>& entries() const { return entries_; }
    // Entry i (1-based), or nullptr.
    const DirListEntry* get(int index) const;

    // Entry i := e; entries between the highest and i come into being empty. False beyond the
    // capacity or below 1.
    bool put(int index, DirListEntry e);
    // Overwrites an existing entry.
    bool set(int index, DirListEntry e);
    // Entries 1..n in ascending byte order of their names, equal names kept in their order.
    bool sort(int n);
    void clear() { entries_.clear(); }

    // The list file, through the drive. Both answer 0, the DOS error number of a failed file
    // operation, or 1 (no such entries, a malformed file); a file that cannot be read leaves the
    // list as it was and says why in problem().
    int save(std::string_view path, int n);
    int load(std::string_view path);
    const std::string& problem() const { return problem_; }

private:
    ResidentKernel& kernel_;
    std::size_t capacity_;
    std::vector<DirListEntry> entries_;
    std::string problem_;
};

}  // namespace aw::resident
