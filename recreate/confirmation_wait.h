#pragma once
// The wait of the graphics commands between showing what they will change and doing it: the cursor
// is tracked, every event pre-processed, and the pick button confirms while F10 cancels. A view,
// grid, display or layer pick is served by the pre-processing and confirms nothing, whatever event
// the pre-processing leaves standing.
#include <cstdint>
#include <functional>
#include <string_view>

#include "recreate/recreation_frame.h"

namespace aw {

inline constexpr int16_t kWaitMenu = 9;

enum class WaitStep { None, Cancel, Event };

// One step: the cursor tracked (mode 1, or `trackMode` on `grid`), the event pre-processed, the
// pick left in the frame's Pick. `waitMenu` is shown again after a served menu's pick.
WaitStep ConfirmationWaitStep(RecreationFrame& frame, int16_t waitMenu, int16_t trackMode = 1,
                              int16_t grid = 0);

// The whole wait with menu 9 and the prompt on the message line; `draw` runs after every step
// that decided nothing (the overlay goes with each event). True when confirmed. `resetOverlay`
// clears the overlay before the first step, as the box commands do.
bool ConfirmationWait(RecreationFrame& frame, std::string_view prompt, const std::function<void()>& draw,
                      bool resetOverlay = false);

}  // namespace aw
