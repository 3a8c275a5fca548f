/*
 * Reads the setup file strictly in order, consuming the numbers before the directory strings and
 * the trailing strings after them, so a change in either count shifts what is returned.
 */
#include "utilities/setup_directories.h"

#include "platform/dos_files.h"

namespace aw {

std::array<std::string, kSetupDirectoryCount> readSetupDirectories(const DosDrive& drive,
                                                                   const std::string& systemDirectory) {
    SequentialInput in(drive, systemDirectory + "GSETUP.PRM");
    for (int i = 0; i < kSetupParameterCount; ++i) in.inputInteger();
    std::array<std::string, kSetupDirectoryCount> directories;
    for (auto& d : directories) d = in.inputField();
    for (int i = 0; i < 3; ++i) in.inputField();
    return directories;
}

}  // namespace aw
