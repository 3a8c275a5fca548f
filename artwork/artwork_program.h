#pragma once
// The graphics programs that work on artwork files (the Gerber input and the database builder): the
// ground of every graphics program with the handlers of the three aperture list screens, which
// each program runs on the artwork its own menu names.
#include <optional>

#include "artwork/aperture_list_screens.h"
#include "recreate/graphics_program.h"

namespace aw {

class ArtworkProgram : public GraphicsProgram {
public:
    // The pad (flash) apertures, the line apertures and the dimensions of the artwork.
    bool padApertures();
    bool lineApertures();
    bool artworkDimensions();

protected:
    using GraphicsProgram::GraphicsProgram;

    // The tables the screens edit.
    virtual ArtworkApertureTables& listTables() = 0;
    // The artwork the screens show; nothing, after the program said why, when it names none.
    virtual std::optional<ArtworkName> listArtwork() = 0;

private:
    bool apertureScreen(bool (ApertureListScreens::*screen)());
};

}  // namespace aw
