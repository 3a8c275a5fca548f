#pragma once
// The profile of AWDCODES, the aperture check program, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwDcodesProfile{
    .name = "AWDCODES",
    .shell = {.registersKeyCode = false, .fetchesVersion = true, .textScreenProgram = true},
};

}  // namespace aw
