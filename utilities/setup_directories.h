#pragma once
// The utilities program's reading of the setup file: it needs only the directory strings that
// follow the parameter block.
#include <array>
#include <string>

namespace aw {

class DosDrive;

inline constexpr int kSetupParameterCount = 200;
inline constexpr int kSetupDirectoryCount = 6;

// Reads system directory + "GSETUP.PRM": the 200 numbers, then the six directory strings (D1 the
// schematic symbols, D2 the layout symbols, ...), then the three driver strings, which must be there
// although they are not used here. Throws RunError when the file is missing or defective.
std::array<std::string, kSetupDirectoryCount> readSetupDirectories(const DosDrive& drive,
                                                                   const std::string& systemDirectory);

}  // namespace aw
