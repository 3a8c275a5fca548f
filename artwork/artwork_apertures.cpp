/*
 * Builds the line and pad lists that a conversion starts from, either from a table of D-codes
 * indexed by size or from a fixed built-in set. Both ways create pads through NewPadAperture and
 * leave the counts at 0. An entry whose count is still 0 when the lists are written to an artwork
 * file is left out there.
 */
#include "artwork/artwork_apertures.h"

namespace aw {

PadAperture NewPadAperture(float size, int16_t dcode, PadShape shape) {
    PadAperture pad;
    pad.size = size;
    pad.dcode = dcode;
    pad.shape = shape;
    pad.hole_dcode = dcode;
    return pad;
}

ArtworkApertureTables ArtworkTablesFromApertures(const ApertureDcodes& apertures) {
    ArtworkApertureTables tables;
    // One size gives up to three entries: row 62 holding {17, 21, 72} adds line D17, round pad D21
    // and square pad D72. That makes at most 255 lines and 510 pads, within both capacities.
    for (int size = 1; size <= 255; ++size) {
        const auto& row = apertures.by_size[static_cast<std::size_t>(size)];
        const auto width = static_cast<float>(size);
        if (row[ApertureDcodes::kLine] != 0) tables.lines.push_back({width, row[ApertureDcodes::kLine], 0});
        if (row[ApertureDcodes::kRound] != 0)
            tables.pads.push_back(NewPadAperture(width, row[ApertureDcodes::kRound], PadShape::Round));
        if (row[ApertureDcodes::kSquare] != 0)
            tables.pads.push_back(NewPadAperture(width, row[ApertureDcodes::kSquare], PadShape::Square));
    }
    return tables;
}

ArtworkApertureTables DefaultArtworkApertureTables() {
    struct Pad {
        int16_t dcode;
        float size;
        PadShape shape;
    };
    static constexpr LineAperture kLines[] = {{5, 10, 0},  {8, 11, 0},  {13, 12, 0}, {16, 13, 0},
                                              {20, 14, 0}, {30, 15, 0}, {50, 16, 0}, {62, 17, 0},
                                              {75, 18, 0}, {100, 19, 0}};
    // The D-code comes first here, unlike in kLines: {70, 40} is D70 of 40 mils, while {5, 10, 0}
    // is a 5 mil line on D10. Sizes are neither sorted nor unique; D23 and D28 are both round 100.
    static constexpr Pad kPads[] = {
        {70, 40, PadShape::Round},  {71, 50, PadShape::Round},  {20, 55, PadShape::Round},
        {21, 62, PadShape::Round},  {22, 75, PadShape::Round},  {23, 100, PadShape::Round},
        {24, 125, PadShape::Round}, {25, 150, PadShape::Round}, {26, 200, PadShape::Round},
        {27, 59, PadShape::Round},  {28, 100, PadShape::Round}, {29, 55, PadShape::Square},
        {72, 62, PadShape::Square}, {73, 86, PadShape::Round}};
    ArtworkApertureTables tables;
    tables.lines.assign(std::begin(kLines), std::end(kLines));
    for (const Pad& pad : kPads) tables.pads.push_back(NewPadAperture(pad.size, pad.dcode, pad.shape));
    return tables;
}

}  // namespace aw
