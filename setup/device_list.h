#pragma once
// The interaction devices the setup program offers (DRIVER.LST in the current directory) and the
// loading of the chosen driver module (NAME.BIN), which is one of the kernel's built-in pointer
// services: loading switches it on and never runs code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace aw {

class DosDrive;
class Shell;
class TextScreen;

inline constexpr std::string_view kDeviceListFileName = "DRIVER.LST";
inline constexpr std::string_view kInteractionDeviceType = "I";
inline constexpr std::string_view kDeviceListEndType = "#";

struct DeviceRecord {
    std::string type;  // "I" an interaction device; other types are kept and not offered
    std::string manufacturer;
    std::string driver;  // base name of the driver module
    bool operator==(const DeviceRecord&) const = default;
};

struct DeviceDriverList {
    static constexpr std::size_t kMaxRecords = 200;
    std::vector<DeviceRecord> records;  // up to the end record "#", which is not kept
};

// Reads the list; a missing file gives none, a file that ends without the end record gives what was
// read. Records past the 200th are not kept. A record whose driver is not a DOS base name is not
// kept: it could name no module of the current directory.
DeviceDriverList DeviceListRead(const DosDrive& drive);

// The manufacturers (15 on 1) and driver names (14 on 1, 25 columns further) of the records of one
// type, in columns of `rowsPerColumn` rows 40 columns apart from `firstRow`; devices for which the
// screen has no column left are not shown. Ends in colours 10 on 1.
void DeviceListShow(TextScreen& screen, const DeviceDriverList& list, std::string_view type, int firstRow,
                    int rowsPerColumn);

// Whether NAME.BIN can be opened in the current directory.
bool DriverModulePresent(const DosDrive& drive, std::string_view driver);
// Proves that the kernel loads the driver: a DOS base name whose module file is in the current
// directory and names a built-in pointer service. The proof is a load under the number of string
// slot 2, so a loadable driver is switched on.
bool DriverLoadable(Shell& sh, std::string_view driver);

// The driver string into string slot 2, then DeviceDriverLoaderFromSlot.
void DeviceDriverLoader(Shell& sh, std::string_view driver);
// Loads the module named by string slot 2 under the slot's number. When it cannot be loaded:
// "MODULE: " name " MISSING ON DEFAULT DISK", "Cannot continue", and the program ends.
void DeviceDriverLoaderFromSlot(Shell& sh);

// The device ratio as the setup file keeps it (ratio x 256, rounded) and as the device screen shows
// it ("##.###" and a blank).
inline constexpr double kMaxDeviceRatio = 9.0;
bool deviceRatioAcceptable(double ratio);
int16_t deviceRatioWord(double ratio);
std::string deviceRatioText(int16_t word);

}  // namespace aw
