#pragma once
// The kernel's directory search (FileFind.Next): a pattern starts a search over one folder of the
// drive, and each further call hands out the next name, in ascending order.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aw::resident {

class ResidentKernel;

class FileFind final {
public:
    explicit FileFind(ResidentKernel& kernel);

    // A new search with a DOS pattern (folder prefix and 8.3 wildcard name). A missing folder or a
    // name the drive refuses gives an empty search.
    void start(std::string_view pattern);
    // The next full name found (with its extension, upper case), or nothing at the end.
    std::optional<std::string> next();
    void clear();

    // A found name as the caller asked for it: with or without its extension.
    static std::string shown(const std::string& name, bool withoutExtension);

private:
    ResidentKernel& kernel_;
    std::vector<std::string> names_;
    std::size_t position_ = 0;
};

}  // namespace aw::resident
