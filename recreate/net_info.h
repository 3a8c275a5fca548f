#pragma once
// The net of the pad or trace under the cursor: its name on the message line ("In - " and the
// name, NAMED or UNNAMED) and the net flashed on the screen. A pad wins over a trace.
#include <cstdint>
#include <string_view>

#include "shell/shell.h"

namespace aw {

inline constexpr std::string_view kUnconnected = "Unconnected";

// `tolerance` is the pick tolerance for the pin search.
void NetInfo(Shell& shell, int16_t x, int16_t y, int16_t tolerance);

}  // namespace aw
