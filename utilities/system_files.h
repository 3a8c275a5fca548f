#pragma once
// The system files directories of the utilities: a chooser of file kinds, each with the directory
// it is kept in, from which the operator lists a directory, displays files and deletes them.
#include <string>
#include <string_view>

namespace aw {

class UtilitySession;

// "Other files": the operator's specification as typed, and the directory the files are in.
struct FileSpecification {
    std::string pattern;    // what the search looks for ("*.*" where nothing names the files)
    std::string directory;  // up to the last "\", else up to the ":"; "" for the current one
    bool operator==(const FileSpecification&) const = default;
};
FileSpecification OtherFilesSpecification(std::string_view typed);

// ListKind "FILE": until the operator returns from the chooser.
void SystemFilesScreen(UtilitySession& s);

}  // namespace aw
