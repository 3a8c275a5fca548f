#pragma once
// What the kernel keeps of the graphics screen: whether it holds the screen, the message line and
// the prompt field, and the size of the drawing area. The drawing itself lives in the renderer.
#include <string>

namespace aw {

struct GraphicsState {
    bool holdsScreen = false;
    std::string messageLine;
    std::string promptField;
    int viewWidth = 800;
    int viewHeight = 560;
};

}  // namespace aw
