/*
 * Reads a window's pixels back through Xlib, from the window SDL made. It first draws and polls
 * until the server reports the window viewable, for about five seconds at most, then fetches one
 * image and converts each pixel to 0x00RRGGBB. Each failure on the way, and a build without X11,
 * gives an empty vector.
 */
#include "host/window_capture.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <thread>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace aw {

#ifdef SDL_VIDEO_DRIVER_X11
namespace {

// Xlib's default handler ends the process on a protocol error; with this one a refused XGetImage
// just returns null.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Scales one colour field to 0..255 whatever its width. With the green mask 0x07E0 the shift is 5
// and bits is 63, so a field of 31 becomes 31 * 255 / 63 = 125. The zero test comes first because
// the search for the lowest set bit would not end on an empty mask.
uint32_t channel(unsigned long v, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long bits = mask >> shift;
    return static_cast<uint32_t>(((v & mask) >> shift) * 255 / bits);
}

}  // namespace
#endif

std::vector<uint32_t> captureWindow(SDL_Window* window, int width, int height,
                                    const std::function<void()>& present) {
    std::vector<uint32_t> pixels;
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the structure, so it must be set before the
    // call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
    Display* display = info.info.x11.display;
    ::Window w = info.info.x11.window;
    // The window must be on the screen before it can be read back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XWindowAttributes attributes{};
    for (;;) {
        SDL_PumpEvents();
        present();
        XSync(display, False);
        if (XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable) break;
        if (std::chrono::steady_clock::now() > deadline) return pixels;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    present();
    // Flushes the drawing and brings in errors of earlier requests while the usual handler is
    // still in place.
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreXError);
    XImage* image = XGetImage(display, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long v = XGetPixel(image, x, y);
            pixels.push_back(channel(v, image->red_mask) << 16 | channel(v, image->green_mask) << 8 |
                             channel(v, image->blue_mask));
        }
    XDestroyImage(image);
#endif
    return pixels;
}

}  // namespace aw
