#pragma once
// The profile of AWHOLES, the via recreation program, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwHolesProfile{
    .program = {.name = "AWHOLES", .shell = kRecreationShellTraits},
    .picking = {.artworkPads = ArtworkPadFilter::FirstPin},
};

}  // namespace aw
