#pragma once
// The profile of AWSHAPE, the pad and conductor shapes program, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwShapeProfile{
    .program = {.name = "AWSHAPE", .shell = kGraphicsShellTraits},
    .view = {.viewMenu = 21,
             .zoomByte = param_byte::kSymbolZoom,
             .fit = FitExtents::LayoutOrSymbol,
             .cursorOptionBeforePan = false},
    .grid = {.gridMenu = 22, .editorForm = true},
    // A question box of its own and no message box.
    .confirm = {.question = 15, .message = 0},
};

}  // namespace aw
