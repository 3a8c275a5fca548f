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
        : width_(width),
          height_(height),
          cx_(centreX),
          cy_(centreY),
          zoom_(zoom < 1 ? 1 : zoom),
          centreX_(cx_),
          centreY_(cy_),
          mils_(zoom_),
          originX_(width_ / 2 + 0.5),
          originY_(height_ / 2 + 0.5),
          reachX_((width_ / 2 + 2.0) * zoom_),
          reachY_((height_ / 2 + 2.0) * zoom_) {}
    explicit ViewGeometry(const GraphicsState& g)
        : ViewGeometry(g.viewWidth, g.viewHeight, g.centreX, g.centreY, g.zoom) {}
    // Whether this is the view the state describes.
    bool shows(const GraphicsState& g) const {
        return width_ == g.viewWidth && height_ == g.viewHeight && cx_ == g.centreX && cy_ == g.centreY &&
               zoom_ == (g.zoom < 1 ? 1 : g.zoom);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int zoom() const { return zoom_; }

    ScreenPoint toScreen(double bx, double by) const {
        return {originX_ + (bx - centreX_) / mils_, originY_ - (by - centreY_) / mils_};
    }
    // Whether a board box (mils) may show in the drawing area, or is surely off it: the quick
    // test, without a division, that leaves out most figures of a large board seen up close.
    bool mayShow(double xmin, double ymin, double xmax, double ymax) const {
        return xmax >= centreX_ - reachX_ && xmin <= centreX_ + reachX_ && ymax >= centreY_ - reachY_ &&
               ymin <= centreY_ + reachY_;
    }
    // A length in mils as pixels.
    double pixels(double mils) const { return mils / mils_; }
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
    double originX() const { return originX_; }
    double originY() const { return originY_; }

    int width_;
    int height_;
    int cx_;
    int cy_;
    int zoom_;
    // The same as numbers for the figures' arithmetic, made once.
    double centreX_, centreY_, mils_;
    double originX_, originY_;
    double reachX_, reachY_;  // mils from the centre to two pixels beyond the area's edges
};

}  // namespace aw::resident
