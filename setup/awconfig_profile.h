#pragma once
// The profile of AWCONFIG, the default parameters setup program, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwConfigProfile{
    .name = "AWCONFIG",
    .shell = {.form = StartForm::Short,
              .registersRecordBlock = false,
              .traps = KeyTraps::F1Counter,
              .fetchesVersion = true,
              .textScreenProgram = true},
};

}  // namespace aw
