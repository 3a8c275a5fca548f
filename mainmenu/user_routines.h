#pragma once
// The main menu's list of user-coded software routines (USERCODE.GER) and the screen that offers
// them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace aw {

class DosDrive;

struct UserRoutine {
    std::string name;  // as read: the program to chain to
    std::string description;
};

inline constexpr std::size_t kMaxUserRoutines = 20;
inline constexpr int16_t kUserRoutineCancelZone = 1000;

// Reads the pairs (name, description) of the list file until its end or until `limit` pairs are
// read; a name left without its description ends the list. Throws RunError when the file cannot be
// opened.
std::vector<UserRoutine> readUserRoutineList(const DosDrive& drive, std::string_view path = "USERCODE.GER",
                                             std::size_t limit = kMaxUserRoutines);

// The screen of the main menu's third item: the listed routines as zones and "Cancel". Returns the
// name of the picked routine as it was read, or nothing when the list is missing or empty or the
// operator cancels.
class UserRoutineLauncher final {
public:
    explicit UserRoutineLauncher(Shell& shell) : sh_(shell) {}
    std::optional<std::string> run();

private:
    void waitForKey();

    Shell& sh_;
};

}  // namespace aw
