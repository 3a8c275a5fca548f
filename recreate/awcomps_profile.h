#pragma once
// The profile of AWCOMPS, the component program.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwCompsProfile{
    .program = {.name = "AWCOMPS", .shell = kRecreationShellTraits},
    // The component program also keeps the picked pin in symbol coordinates.
    .picking = {.artworkPads = ArtworkPadFilter::FirstPin, .keepsEntryPosition = true},
};

}  // namespace aw
