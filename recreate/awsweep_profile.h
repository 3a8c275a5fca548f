#pragma once
// The profile of AWSWEEP, the cleanup program, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwSweepProfile{
    .program = {.name = "AWSWEEP", .shell = kRecreationShellTraits},
    .netDisplay = true,
    .picking = {.boxPrompt = "Select Items to Delete <F10> to CANCEL"},
};

}  // namespace aw
