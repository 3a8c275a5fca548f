#pragma once
// The outcome of reading or writing one of the kernel's files.
#include <string>

namespace aw::resident {

struct FileResult {
    enum class Failure { None, Malformed, TooLarge, WriteError };

    Failure failure = Failure::None;
    int line = 0;  // the line a read failed on
    std::string message;

    bool ok() const { return failure == Failure::None; }
    static FileResult failed(Failure f, int line, std::string message) {
        return {f, line, std::move(message)};
    }
};

// The first line of every file the kernel writes, which the programs check before a load.
inline constexpr const char* kFileMarker = "MARK75";

}  // namespace aw::resident
