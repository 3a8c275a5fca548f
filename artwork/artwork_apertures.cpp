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
    for (int size = 1; size <= 255; ++size) {
        const auto& row = apertures.by_size[static_cast<std::size_t>(size)];
        const auto width = static_cast<float>(size);
        if (row[ApertureDcodes::kLine] != 0) tables.lines.push_back({width, row[ApertureDcodes::kLine], 0});
        if (row[ApertureDcodes::kRound] != 0)
            tables.pads.push_back(NewPadAperture(width, row[ApertureDcodes::kRound], PadShape::kRound));
        if (row[ApertureDcodes::kSquare] != 0)
            tables.pads.push_back(NewPadAperture(width, row[ApertureDcodes::kSquare], PadShape::kSquare));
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
    static constexpr Pad kPads[] = {
        {70, 40, PadShape::kRound},  {71, 50, PadShape::kRound},  {20, 55, PadShape::kRound},
        {21, 62, PadShape::kRound},  {22, 75, PadShape::kRound},  {23, 100, PadShape::kRound},
        {24, 125, PadShape::kRound}, {25, 150, PadShape::kRound}, {26, 200, PadShape::kRound},
        {27, 59, PadShape::kRound},  {28, 100, PadShape::kRound}, {29, 55, PadShape::kSquare},
        {72, 62, PadShape::kSquare}, {73, 86, PadShape::kRound}};
    ArtworkApertureTables tables;
    tables.lines.assign(std::begin(kLines), std::end(kLines));
    for (const Pad& pad : kPads) tables.pads.push_back(NewPadAperture(pad.size, pad.dcode, pad.shape));
    return tables;
}

}  // namespace aw
