/*
 * Runs the three aperture list screens through one helper, which takes the screen as a member
 * function pointer.
 */
#include "artwork/artwork_program.h"

namespace aw {

bool ArtworkProgram::apertureScreen(bool (ApertureListScreens::*screen)()) {
    const std::optional<ArtworkName> artwork = listArtwork();
    if (!artwork) return false;
    // The name is captured by value, so the screen keeps one artwork while it runs.
    ApertureListScreens screens(sh_, listTables(), frame_.Units, [artwork] { return *artwork; });
    return (screens.*screen)();
}

bool ArtworkProgram::padApertures() {
    return apertureScreen(&ApertureListScreens::PadApertureScreen);
}

bool ArtworkProgram::lineApertures() {
    return apertureScreen(&ApertureListScreens::LineApertureScreen);
}

bool ArtworkProgram::artworkDimensions() {
    return apertureScreen(&ApertureListScreens::ArtworkDimensionsScreen);
}

}  // namespace aw
