#pragma once
// Reading a window back from the display server, as a screenshot sees it. Kept apart from the
// rest of the front end because the X11 headers define names that clash with ours.
#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Window;

namespace aw {

// The window's pixels, 0x00RRGGBB row by row, once it is on the screen; `present` draws it again
// while it is being mapped. Empty where the display cannot be read back.
std::vector<uint32_t> captureWindow(SDL_Window* window, int width, int height,
                                    const std::function<void()>& present);

}  // namespace aw
