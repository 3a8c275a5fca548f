#pragma once
// The profile of AWEDIT, the library symbol editor, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwEditProfile{
    .program = {.name = "AWEDIT", .shell = kGraphicsShellTraits},
    .view = {.viewMenu = 21,
             .zoomByte = param_byte::kSymbolZoom,
             .fit = FitExtents::LayoutAndSymbol,
             .cursorOptionBeforePan = false},
    .grid = {.gridMenu = 22, .editorForm = true},
};

}  // namespace aw
