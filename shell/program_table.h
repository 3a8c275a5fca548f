#pragma once
// What each program of the suite registers with the kernel and which function keys it traps.
#include <optional>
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

struct ProgramTraits {
    std::string_view name;
    StartForm form;
    bool registersKeyCode;
    bool registersRecordBlock;
    KeyTraps traps;
    bool graphicsView;      // keeps pi
    bool clearsStartBytes;  // sets bytes 106 and 182 to 0
    bool fetchesVersion;    // reads the version title into its version line
    bool legendOff;         // switches off the function-key legend line
    bool textScreenProgram; // already on the text screen when a chain fails
    bool quietFlush;        // the keyboard flush beeps 100 Hz for one tick (else 200 Hz for two)
    bool poundAsHash;       // the line editor types the pound key (code 156) as "#"
    bool restartsItself;    // a failed chain through the fallback starts the program again
};

// The row of a program, or nothing for a name the suite does not know (user-coded programs).
std::optional<ProgramTraits> programTraits(std::string_view name);

}  // namespace aw
