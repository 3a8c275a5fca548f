#pragma once
// The artwork's aperture lists held in memory: line apertures with their draws and pad apertures with
// their flashes and holes. Filled from the kernel's aperture table (or the built-in defaults) before a
// conversion, extended by the conversion, read back from an artwork file for the list screens.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace aw {

enum class PadShape : int16_t { Round = 0, Square = 1 };

inline constexpr std::size_t kLineApertureCapacity = 255;
inline constexpr std::size_t kPadApertureCapacity = 511;
// A D-code the aperture table does not know enters the artwork with this size; the operator corrects it
// on the list screens.
inline constexpr float kNewApertureSize = 255;
inline constexpr float kDefaultHoleDiameter = 35;
inline constexpr int16_t kHoleCategories = 8;

struct LineAperture {
    float width = 0;  // mils; an edited value keeps its fraction until it is written
    int16_t dcode = 0;
    int32_t count = 0;  // draws

    bool operator==(const LineAperture&) const = default;
};

struct PadAperture {
    float size = 0;  // mils
    int16_t dcode = 0;
    int32_t count = 0;  // flashes
    PadShape shape = PadShape::Round;
    float hole_diameter = kDefaultHoleDiameter;
    int16_t hole_dcode = 0;
    int16_t hole_category = 0;  // 0..7

    bool operator==(const PadAperture&) const = default;
};

struct ArtworkApertureTables {
    std::vector<LineAperture> lines;  // at most kLineApertureCapacity
    std::vector<PadAperture> pads;    // at most kPadApertureCapacity

    bool operator==(const ArtworkApertureTables&) const = default;
};

// The kernel's aperture table as far as the conversion needs it: for every size 1..255 in mils the
// D-code of a line, a round pad and a square pad of that size; 0 means none. Row 0 is not used.
struct ApertureDcodes {
    enum Kind { kLine = 0, kRound = 1, kSquare = 2 };
    std::array<std::array<int16_t, 3>, 256> by_size{};
};

// A pad aperture as the tables start it: no flashes yet, the default hole, its own D-code as hole D-code.
PadAperture NewPadAperture(float size, int16_t dcode, PadShape shape);

// Both tables from the aperture table, sizes ascending; a size with a round and a square D-code gives
// the round entry first. Counts start at 0.
ArtworkApertureTables ArtworkTablesFromApertures(const ApertureDcodes& apertures);

// The apertures used when no aperture table is loaded.
ArtworkApertureTables DefaultArtworkApertureTables();

}  // namespace aw
