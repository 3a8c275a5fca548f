#pragma once
// What sets one program apart in the shell: how it starts, what it registers with the kernel,
// which function keys it traps and how its line editor and chaining behave. Each program writes
// its profile where the program is and hands it to its Shell; a program that gives none (a
// user-coded program) gets the default profile.
#include <string_view>

namespace aw {

enum class StartForm { Full, Short, Own };

enum class KeyTraps {
    None,
    Graphics,       // F1..F10 into FunctionKeyCode: 38 Hz for F1..F9, 58 Hz for F10, two ticks
    GraphicsAll58,  // F1..F10, every click 58 Hz (the block program)
    F10Only,        // F10, 58 Hz for one tick (the library program)
    F10OwnWord,     // F10 into a word of the program's own, 38 Hz for one tick (the utilities)
    F1Menu,         // F1 sets FunctionKeyCode to 1, 37 Hz for one tick (the main menu)
    F1Counter,      // F1 advances a press counter modulo 4, 37 Hz for one tick (the setup program)
};

// The defaults are those of a user-coded program: the full form with the result words and no keys.
struct ShellTraits {
    StartForm form = StartForm::Full;
    bool registersKeyCode = true;
    bool registersRecordBlock = true;
    KeyTraps traps = KeyTraps::None;
    bool graphicsView = false;       // keeps pi
    bool clearsStartBytes = false;   // sets bytes 106 and 182 to 0
    bool fetchesVersion = false;     // reads the version title into its version line
    bool legendOff = false;          // switches off the function-key legend line
    bool textScreenProgram = false;  // already on the text screen when a chain fails
    bool quietFlush = false;         // the keyboard flush beeps 100 Hz for one tick (else 200 Hz for two)
    bool poundAsHash = true;         // the line editor types the pound key (code 156) as "#"
    bool restartsItself = false;     // a failed chain through the fallback starts the program again
};

struct ProgramProfile {
    std::string_view name;  // the program's own name as the registry knows it
    ShellTraits shell;
};

// The shell traits of the graphics programs that trap F1..F10 and keep pi; `clearsStartBytes` for
// those that work on the layout database.
inline constexpr ShellTraits kGraphicsShellTraits{.traps = KeyTraps::Graphics, .graphicsView = true};
inline constexpr ShellTraits kDatabaseGraphicsShellTraits{
    .traps = KeyTraps::Graphics, .graphicsView = true, .clearsStartBytes = true};

}  // namespace aw
