#pragma once
// The profile of AWTRACKS, the trace recreation program, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwTracksProfile{
    .program = {.name = "AWTRACKS", .shell = kRecreationShellTraits},
    .netDisplay = true,
    .picking = {.artworkPads = ArtworkPadFilter::AnyPin},
};

}  // namespace aw
