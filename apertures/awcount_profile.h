#pragma once
// The profile of AWCOUNT, the statistics program, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwCountProfile{
    .name = "AWCOUNT",
    .shell = {.registersKeyCode = false, .fetchesVersion = true, .textScreenProgram = true},
};

}  // namespace aw
