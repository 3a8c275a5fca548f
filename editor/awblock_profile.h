#pragma once
// The profile of AWBLOCK, the block operations program, until the program is written around it.
#include "recreate/graphics_profile.h"

namespace aw {

inline constexpr GraphicsProfile kAwBlockProfile{
    .program = {.name = "AWBLOCK",
                .shell = {.traps = KeyTraps::GraphicsAll58, .graphicsView = true, .poundAsHash = false}},
    .view = {.viewMenu = 21,
             .zoomByte = param_byte::kSymbolZoom,
             .fit = FitExtents::LayoutAndSymbol,
             .cursorOptionBeforePan = false},
    // The block program leaves the grid captions as they are.
    .grid = {.gridMenu = 22, .editorForm = true, .writesCaptions = false},
};

}  // namespace aw
