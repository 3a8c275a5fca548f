#pragma once
// What the kernel keeps of the graphics screen that other rooms read: whether it holds the screen,
// the message line and the prompt field, the size of the drawing area and the view (centre and zoom
// code, z mils per screen pixel). The pictures themselves live in the graphics room.
#include <cstdint>
#include <string>

namespace aw::resident {

struct GraphicsState {
    bool holdsScreen = false;
    std::string messageLine;
    std::string promptField;
    int viewWidth = 800;
    int viewHeight = 560;
    // The view: board point at the centre of the drawing area and mils per pixel (>= 1).
    int16_t centreX = 0;
    int16_t centreY = 0;
    int16_t zoom = 10;
};

}  // namespace aw::resident
