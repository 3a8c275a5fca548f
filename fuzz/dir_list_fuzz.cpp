// Fuzzes the reader of the kernel's list file (FILDIR.SCR). The first byte sets the list's
// capacity, the rest is the file. A file the reader takes must hold no more entries than the list
// and no longer names than the transfer buffer, and must come back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resident/dir_list.h"

using namespace aw::resident;

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t capacity = data[0] % 16;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    aw::resident::DirListFileContents contents = aw::resident::parseDirListFile(text, capacity);
    if (!contents.ok()) {
        check(contents.entries.empty() && contents.errorLine >= 1 && !contents.error.empty());
        return 0;
    }
    check(contents.entries.size() <= capacity);
    for (const auto& e : contents.entries) check(e.name.size() <= aw::resident::kDirListNameLimit);
    aw::resident::DirListFileContents again = aw::resident::parseDirListFile(aw::resident::formatDirListFile(contents.entries), capacity);
    check(again.ok() && again.entries == contents.entries);
    return 0;
}
