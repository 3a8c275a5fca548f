#pragma once
// The monospaced screen font: the DejaVu Sans Mono of the fonts-dejavu-core package, found at run
// time in the system's font folders, with the glyph of every code page 437 character looked up
// once. Texts are set one glyph per cell, so that columns line up whatever the
// font's own advance is.
#include <cairo.h>

#include <array>
#include <string_view>

namespace aw::resident {

class ScreenFont final {
public:
    ScreenFont();
    ~ScreenFont();
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    // Metrics per unit of font size.
    double advance() const { return advance_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    // The largest size whose glyphs fit a cell.
    double sizeForCell(double cellWidth, double cellHeight) const;

    // Sets the face and size on cr.
    void use(cairo_t* cr, double size) const;
    // Draws the code page 437 bytes at the given size, one glyph centred in each cell, from x on the
    // baseline. Blanks and NULs draw nothing.
    void drawCells(cairo_t* cr, double size, double x, double baseline, double cellWidth,
                   std::string_view cp437) const;
    unsigned long glyph(unsigned char c) const { return glyphs_[c]; }

private:
    cairo_font_face_t* face_ = nullptr;
    std::array<unsigned long, 256> glyphs_{};
    double advance_ = 0.6;
    double ascent_ = 0.93;
    double descent_ = 0.24;
};

}  // namespace aw::resident
