#pragma once
// The profile of AWNETS, the wirelist program, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwNetsProfile{
    .name = "AWNETS",
    .shell = {.registersKeyCode = false, .legendOff = true},
};

}  // namespace aw
