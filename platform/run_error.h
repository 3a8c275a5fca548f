#pragma once
// Run-time errors of the suite's programs. They carry the error number the programs test
// (the DOS numbers) and the place in the program where they happened, in the program's own numbering.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace aw {

enum DosError : int {
    kIllegalFunctionCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kBadFileMode = 54,
    kFileNotFound = 53,
    kFileAlreadyOpen = 55,
    kDeviceIoError = 57,
    kFileAlreadyExists = 58,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadRecordNumber = 63,
    kBadFileName = 64,
    kTooManyFiles = 67,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

class RunError : public std::runtime_error {
public:
    RunError(int number, std::string what, int location = 0)
        : std::runtime_error(std::move(what)), number_(number), location_(location) {}
    int number() const { return number_; }
    int location() const { return location_; }
    void setLocation(int location) { location_ = location; }

private:
    int number_;
    int location_;
};

}  // namespace aw
