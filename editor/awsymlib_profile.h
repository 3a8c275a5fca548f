#pragma once
// The profile of AWSYMLIB, the local library update, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwSymlibProfile{
    .name = "AWSYMLIB",
    .shell = {.traps = KeyTraps::F10Only, .graphicsView = true, .quietFlush = true},
};

}  // namespace aw
