// The interaction device selection of the setup program: the devices of the device list, the driver
// and ratio in force, a new driver and ratio typed. A driver is taken only when the kernel loads it,
// and the setup file is written after the load, so that no driver the kernel refuses reaches the
// file to stop every later main menu.
#include "platform/basic_number.h"
#include "platform/text_screen.h"
#include "setup/awconfig.h"
#include "setup/setup_screens.h"

namespace aw {

namespace {
constexpr int kFirstDeviceRow = 5;
constexpr int kDevicesPerColumn = 14;
}  // namespace

void AwConfig::DeviceSelection() {
    TextScreen& screen = sh_.context().screen;
    ParameterBlock& p = setup_.parameters;
    std::string& driver = setup_.drivers.interaction;
    for (bool done = false; !done;) {
        sh_.context().speaker.sound(58, 1);
        sh_.TextModeScreen();
        screen.setColour(10, 1);
        screen.clear();
        putText(screen, 1, 1, 10, 1, "SELECT INTERACTION DEVICE");
        putText(screen, 2, 1, 15, 3, "Supported interaction devices:              ");
        putText(screen, 3, 1, 15, 2,
                "Manufacturer:            Driver:        Manufacturer:            Driver:        ");
        screen.setColour(10, 1);
        DeviceListShow(screen, devices_, kInteractionDeviceType, kFirstDeviceRow, kDevicesPerColumn);
        putText(screen, 21, 1, 10, 1, "CURRENTLY SELECTED DRIVER:   ");
        putText(screen, 21, screen.column(), 7, 0, " " + driver + " ");
        putText(screen, 21, screen.column(), 10, 1, "  RATIO:");
        putText(screen, 21, screen.column(), 7, 0, deviceRatioText(p.P(setup_position::kDeviceRatio)));
        putText(screen, 1, 36, 15, 4, " Press <ENTER> To Accept Current Setting, Or ");
        putText(screen, 2, 36, 15, 4, " Specify New Setting And Press <ENTER>       ");
        screen.setColour(10, 1);

        const std::string typed = SetupLineInput(sh_, 22, 1, "Type in driver selection:");
        if (!typed.empty()) {
            if (!DriverLoadable(sh_, typed)) {
                sh_.context().speaker.beep();
                continue;
            }
            driver = typed;
            changed_ = true;
        }
        const std::string ratio = SetupLineInput(sh_, 22, 50, " Ratio (not > 9): ");
        done = true;
        if (!ratio.empty()) {
            double r = 0;
            parseBasicNumber(ratio, r);
            // Out of range: the screen again without a beep; a driver taken above stays taken.
            if (!deviceRatioAcceptable(r)) {
                done = false;
                continue;
            }
            p.P(setup_position::kDeviceRatio) = deviceRatioWord(r);
            changed_ = true;
        }
    }
    DeviceDriverLoader(sh_, driver);
    if (SetupFileWriter(sh_, systemDirectory_, setup_)) sh_.chain(kOwnName);
    // The file stays as it was: the values go on to the main menu, to be written by the next accept.
    unwritten_ = true;
}

}  // namespace aw
