#pragma once
// The profile of AWJOBPAR, the current board parameters program, until the program is written around it.
#include "shell/program_profile.h"

namespace aw {

inline constexpr ProgramProfile kAwJobparProfile{
    .name = "AWJOBPAR",
    .shell = {.form = StartForm::Short,
              .registersRecordBlock = false,
              .fetchesVersion = true,
              .textScreenProgram = true},
};

}  // namespace aw
