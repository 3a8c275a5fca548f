#pragma once
// The view of the drawing area: a zoom code z shows z mils per screen pixel around the centre board
// point. Board y grows upwards, screen y downwards. The centre lands on the middle of pixel
// (W / 2, H / 2), so board points on the zoom's raster fall on pixel centres and one-pixel lines
// stay crisp.
#include <cmath>
#include <cstdint>

#include "resident/graphics_state.h"

namespace aw::resident {

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

struct BoardPoint {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const BoardPoint&) const = default;
};

class ViewGeometry final {
public:
    ViewGeometry(int width, int height, int centreX, int centreY, int zoom)
        : width_(width), height_(height), cx_(centreX), cy_(centreY), zoom_(zoom < 1 ? 1 : zoom) {}
    explicit ViewGeometry(const GraphicsState& g)
        : ViewGeometry(g.viewWidth, g.viewHeight, g.centreX, g.centreY, g.zoom) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int zoom() const { return zoom_; }

    ScreenPoint toScreen(double bx, double by) const {
        return {originX() + (bx - cx_) / zoom_, originY() - (by - cy_) / zoom_};
    }
    // Whether a board box (mils) may show in the drawing area, or is surely off it: the quick
    // test, without a division, that leaves out most figures of a large board seen up close.
    bool mayShow(double xmin, double ymin, double xmax, double ymax) const {
        const double rx = (width_ / 2 + 2.0) * zoom_, ry = (height_ / 2 + 2.0) * zoom_;
        return xmax >= cx_ - rx && xmin <= cx_ + rx && ymax >= cy_ - ry && ymin <= cy_ + ry;
    }
    // A length in mils as pixels.
    double pixels(double mils) const { return mils / zoom_; }
    // The board point under a screen position (pixel coordinates, fractions allowed), rounded to
    // whole mils and kept inside the range of a kernel word.
    BoardPoint toBoard(double sx, double sy) const {
        double bx = cx_ + (sx - originX()) * zoom_;
        double by = cy_ - (sy - originY()) * zoom_;
        return {clampWord(bx), clampWord(by)};
    }
    // The board point at the centre of pixel (column, row).
    BoardPoint pixelToBoard(int column, int row) const { return toBoard(column + 0.5, row + 0.5); }

    static int16_t clampWord(double v) {
        if (v > 32767) return 32767;
        if (v < -32768) return -32768;
        return static_cast<int16_t>(std::lround(v));
    }

private:
    double originX() const { return width_ / 2 + 0.5; }
    double originY() const { return height_ / 2 + 0.5; }

    int width_;
    int height_;
    int cx_;
    int cy_;
    int zoom_;
};

}  // namespace aw::resident
