#pragma once
// Where things are on the framebuffer. In graphics mode: the drawing area (W x H, the view window)
// at the top left, the menu area to its right, the message line and the prompt field below both.
// In text mode the 80 x 25 cells of the text screen fill the frame, centred.
namespace aw::resident {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct FrameLayout {
    static constexpr int kMenuWidth = 256;
    static constexpr int kLineHeight = 24;
    static constexpr int kMenuRowHeight = 18;

    PixelRect drawing;
    PixelRect menu;
    PixelRect message;
    PixelRect prompt;
    int width = 0;
    int height = 0;
    // Text mode.
    int cellWidth = 0;
    int cellHeight = 0;
    int textX = 0;
    int textY = 0;

    static FrameLayout forView(int viewWidth, int viewHeight) {
        FrameLayout f;
        f.drawing = {0, 0, viewWidth, viewHeight};
        f.menu = {viewWidth, 0, kMenuWidth, viewHeight};
        f.width = viewWidth + kMenuWidth;
        f.message = {0, viewHeight, f.width, kLineHeight};
        f.prompt = {0, viewHeight + kLineHeight, f.width, kLineHeight};
        f.height = viewHeight + 2 * kLineHeight;
        f.cellWidth = f.width / 80;
        f.cellHeight = f.height / 25;
        f.textX = (f.width - 80 * f.cellWidth) / 2;
        f.textY = (f.height - 25 * f.cellHeight) / 2;
        return f;
    }

    // The text-screen cell (1-based column and row) under a frame position; false outside.
    bool cellAt(double px, double py, int& column, int& row) const {
        if (cellWidth <= 0 || cellHeight <= 0) return false;
        double cx = (px - textX) / cellWidth;
        double cy = (py - textY) / cellHeight;
        if (cx < 0 || cy < 0 || cx >= 80 || cy >= 25) return false;
        column = static_cast<int>(cx) + 1;
        row = static_cast<int>(cy) + 1;
        return true;
    }
};

}  // namespace aw::resident
