#include "mainmenu/user_routines.h"

#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "utilities/text_zones.h"

namespace aw {

std::vector<UserRoutine> readUserRoutineList(const DosDrive& drive, std::string_view path,
                                             std::size_t limit) {
    SequentialInput in(drive, path);
    std::vector<UserRoutine> routines;
    while (routines.size() < limit) {
        UserRoutine r;
        try {
            r.name = in.inputField();
            r.description = in.inputField();
        } catch (const RunError& e) {
            // The end of the list, with or without a name that has no description.
            if (e.number() == kInputPastEnd) break;
            throw;
        }
        routines.push_back(std::move(r));
    }
    return routines;
}

std::optional<std::string> UserRoutineLauncher::run() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(10, 1);
    screen.clear();

    std::vector<UserRoutine> routines;
    try {
        routines = readUserRoutineList(sh_.context().drive);
    } catch (const RunError& e) {
        if (e.number() != kFileNotFound && e.number() != kPathNotFound && e.number() != kBadFileName) throw;
        screen.locate(12, 1);
        screen.print("File USERCODE.GER not found - strike any key - ");
        sh_.context().speaker.beep();
        waitForKey();
        return std::nullopt;
    }
    if (routines.empty()) {
        screen.locate(12, 1);
        screen.print("File USERCODE.GER empty - strike any key - ");
        waitForKey();
        return std::nullopt;
    }

    KernelClient& k = sh_.kernel();
    screen.setColour(15, 1);
    screen.locate(1, 1);
    screen.print(" Select User Coded Software Routine: ");
    MenuItemZones items(sh_);
    items.ZoneListReset();
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const int row = static_cast<int>(i) + 3;
        screen.setColour(14, 1);
        items.ItemText = routines[i].name;
        items.ItemText.resize(8, ' ');
        items.Column = 1;
        items.Row = static_cast<int16_t>(row);
        items.MenuItemZone();
        // A description stays on its own row: a longer one would run into the rows below (and
        // scroll the screen away from its zones at the foot of the list).
        screen.setColour(10, 1);
        screen.locate(row, 10);
        screen.print(routines[i].description.substr(0, TextScreen::kColumns - 9));
    }
    screen.setColour(14, 1);
    items.ItemText = "Cancel";
    items.Zone = kUserRoutineCancelZone;
    items.Column = 25;
    items.Row = 23;
    items.MenuItemZone();
    screen.setColour(10, 1);

    for (;;) {
        k.Input.Poll(1);
        if (sh_.result().event != 1) continue;
        const int16_t zone = sh_.result().item;
        if (zone == kUserRoutineCancelZone) return std::nullopt;
        // A pick beside every offered zone names no routine: keep waiting.
        if (zone >= 1 && static_cast<std::size_t>(zone) <= routines.size())
            return routines[static_cast<std::size_t>(zone) - 1].name;
    }
}

void UserRoutineLauncher::waitForKey() {
    sh_.context().keyboard.read();
}

}  // namespace aw
