#pragma once
// The draws of an artwork into the layout database, in one of two ways the operator chooses per
// artwork: as conductor traces on the trace layer, one trace per run of connected draws with each
// segment as wide as its line aperture; or as line elements of the artwork symbol "@DES" on the
// line layer, for artwork that is no copper (outlines, silk screen, drawings). Flashes are not
// loaded by either.
#include <cstdint>
#include <optional>

#include "artwork/artwork_loader.h"

namespace aw {

class Shell;

class ArtworkTraceLoader final {
public:
    ArtworkTraceLoader(Shell& shell, BuilderValues& values, ArtworkLoadFrame& frame)
        : sh_(shell), v_(values), frame_(frame) {}

    void Load();

private:
    bool newTrace();

    Shell& sh_;
    BuilderValues& v_;
    ArtworkLoadFrame& frame_;
    int16_t trace_ = 0;
    BoardPosition current_;
    std::optional<int16_t> dcode_;
    int16_t width_ = 0;
};

class ArtworkLineLoader final {
public:
    ArtworkLineLoader(Shell& shell, BuilderValues& values, ArtworkLoadFrame& frame)
        : sh_(shell), v_(values), frame_(frame) {}

    void Load();

private:
    Shell& sh_;
    BuilderValues& v_;
    ArtworkLoadFrame& frame_;
};

}  // namespace aw
