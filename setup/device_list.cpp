/*
 * Reads the list of interaction devices, shows the entries of one type in columns and loads the
 * chosen driver module into the kernel. A driver is known by its base name throughout, and the
 * module's file name is formed from it only when the file is probed or loaded. DriverLoadable
 * tries a module and reports the result to its caller, while the two loader functions end the
 * program when the load fails.
 */
#include "setup/device_list.h"

#include <cmath>
#include <cstdio>

#include "kernel/parameter_map.h"
#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "setup/base_name.h"
#include "setup/field_reader.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr int kColumnStep = 40;
constexpr int kDriverColumnOffset = 25;
// One less than the driver's offset, so that a blank column always stays between a cut
// manufacturer name and the driver name.
constexpr std::size_t kManufacturerWidth = kDriverColumnOffset - 1;

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string moduleFile(std::string_view driver) {
    return std::string(driver) + ".BIN";
}

}  // namespace

DeviceDriverList DeviceListRead(const DosDrive& drive) {
    DeviceDriverList list;
    try {
        SequentialInput in(drive, kDeviceListFileName);
        FieldReader fields = FieldReader::overFile(in);
        while (list.records.size() < DeviceDriverList::kMaxRecords) {
            // All three fields are read before any is tested, which keeps the reader at a record
            // boundary. The end record is therefore read as a full record too, and a list that
            // stops in the middle of a record loses only that record.
            std::optional<std::string> type = fields.textField(true);
            std::optional<std::string> manufacturer = fields.textField(true);
            std::optional<std::string> driver = fields.textField(true);
            if (!type || !manufacturer || !driver) break;  // ended without the end record
            DeviceRecord record{withoutTrailingBlanks(*type), withoutTrailingBlanks(*manufacturer),
                                withoutTrailingBlanks(*driver)};
            if (record.type == kDeviceListEndType) break;
            // A record with an unusable driver name is passed over and does not count towards
            // kMaxRecords.
            if (!isDosBaseName(record.driver)) continue;
            list.records.push_back(std::move(record));
        }
    } catch (const RunError&) {
        // A missing list offers no devices; a damaged one offers what came before the damage.
    }
    return list;
}

void DeviceListShow(TextScreen& screen, const DeviceDriverList& list, std::string_view type, int firstRow,
                    int rowsPerColumn) {
    int count = 0;
    int column = 1;
    for (const DeviceRecord& record : list.records) {
        if (record.type != type) continue;
        // Only records of the wanted type count. With 10 rows per column the eleventh match starts
        // again at firstRow in column 41, its driver name in column 66.
        if (count == rowsPerColumn) {
            count = 0;
            column += kColumnStep;
        }
        if (column + kDriverColumnOffset > TextScreen::kColumns) break;  // no room for another column
        screen.setColour(15, 1);
        screen.locate(firstRow + count, column);
        screen.print(record.manufacturer.substr(0, kManufacturerWidth));
        screen.setColour(14, 1);
        screen.locate(firstRow + count, column + kDriverColumnOffset);
        screen.print(record.driver);
        ++count;
    }
    screen.setColour(10, 1);
}

bool DriverModulePresent(const DosDrive& drive, std::string_view driver) {
    if (!isDosBaseName(driver)) return false;
    try {
        // Opening the file is the whole test; nothing is read from it, and the probe closes when
        // it goes out of scope.
        SequentialInput probe(drive, moduleFile(driver));
        return true;
    } catch (const RunError&) {
        return false;
    }
}

bool DriverLoadable(Shell& sh, std::string_view driver) {
    if (!DriverModulePresent(sh.context().drive, driver)) return false;
    KernelClient& k = sh.kernel();
    k.Slot.Read(string_slot::kInteractionDriverSlot);
    // The slot's number must be copied before the next kernel calls put their own results in the
    // same place. The slot's text is not changed here, so a failed try leaves the stored driver
    // name alone.
    int16_t number = sh.result().x;
    k.Xfer.Put(moduleFile(driver));
    k.Bin.Load(number);
    return sh.result().status == 0;
}

// The name is written to the slot before the module is loaded, because the load takes it from
// there. A failed load thus ends the program with the new name already in the slot.
void DeviceDriverLoader(Shell& sh, std::string_view driver) {
    KernelClient& k = sh.kernel();
    k.Xfer.Put(driver);
    k.Slot.Write(string_slot::kInteractionDriverSlot);
    DeviceDriverLoaderFromSlot(sh);
}

void DeviceDriverLoaderFromSlot(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Slot.Read(string_slot::kInteractionDriverSlot);
    int16_t number = sh.result().x;
    std::string driver = k.Xfer.Get(16);
    std::string module = moduleFile(driver);
    // The slot comes from the setup file: only a name of the current directory goes to the kernel.
    bool loaded = false;
    if (isDosBaseName(driver)) {
        k.Xfer.Put(module);
        k.Bin.Load(number);
        loaded = sh.result().status == 0;
    }
    if (loaded) return;
    TextScreen& screen = sh.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    sh.context().speaker.beep();
    screen.setColour(4, 1);
    screen.printLine("MODULE: " + module + " MISSING ON DEFAULT DISK");
    screen.printLine("Cannot continue");
    sh.end();
}

// Zero is refused and the upper limit itself is accepted. A NaN fails the comparison and is
// refused as well.
bool deviceRatioAcceptable(double ratio) {
    return ratio > 0 && ratio <= kMaxDeviceRatio;
}

// Fixed point with 8 fraction bits, rounded to the nearest step: 1.5 becomes 384 and 0.3 becomes
// 77. The caller checks the range first, as the cast keeps only 16 bits.
int16_t deviceRatioWord(double ratio) {
    return static_cast<int16_t>(std::lround(ratio * 256.0));
}

// The inverse of deviceRatioWord, with three decimals: 384 gives " 1.500 ". From 100 up the number
// needs more than six characters, so 25600 gives "%100.000 ", longer than the usual seven.
std::string deviceRatioText(int16_t word) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.3f", word / 256.0);
    std::string s(text);
    if (s.size() > 6) s = "%" + s;  // the field is too narrow, as PRINT USING marks it
    return s + " ";
}

}  // namespace aw
