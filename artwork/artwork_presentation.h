#pragma once
// The artwork on the graphics screen, so that the operator can check a conversion before the artwork
// goes into the database: every draw as a line of its aperture's width, every flash as a pad of its
// aperture's size and shape, the artwork's centre on the view's 0,0. A cover artwork (the solder side
// over the component side) is drawn over the first one in the first one's frame. F10 cancels.
#include <cstdint>
#include <functional>
#include <string>

#include "artwork/artwork_apertures.h"
#include "artwork/artwork_disk_files.h"
#include "artwork/artwork_file.h"

namespace aw {

class Shell;

// What is presented: the artwork alone, or the artwork with a cover over it.
inline constexpr int16_t kPresentOneArtwork = 0;
inline constexpr int16_t kPresentWithCover = 1;

// Positions farther than this from the artwork's centre are left out.
inline constexpr float kPresentationLimit = 32000;

class ArtworkPresentation final {
public:
    // `artwork(cover)` names the file of the artwork (false) or of the cover artwork (true).
    // `tables` are the program's aperture tables, which every drawing reads anew from its file.
    ArtworkPresentation(Shell& shell, ArtworkApertureTables& tables,
                        std::function<ArtworkName(bool cover)> artwork);

    int16_t PresentationMode = kPresentOneArtwork;

    // Draws as PresentationMode says; also the redraw of the view control after a zoom or pan.
    void ArtworkRedraw();
    // Draws one artwork (the first one or the cover) and tells how it went on the message line.
    void ArtworkDraw();
    // Draws the graphics items from where `reader` stands (item 5 of record 1) to the end item or to
    // F10. False when an item is not an artwork item or names an aperture the lists do not hold.
    bool ArtworkItemsDraw(ArtworkItemReader& reader);

    // Set when the last drawing left out items beyond the limit.
    bool offRange() const { return off_range_; }

private:
    Shell& sh_;
    ArtworkApertureTables& tables_;
    std::function<ArtworkName(bool)> artwork_;
    bool cover_ = false;
    ArtworkHeader header_;
    // The first artwork's extents, the frame of its cover.
    float kept_xmin_ = 0;
    float kept_ymin_ = 0;
    float kept_xmax_ = 0;
    float kept_ymax_ = 0;
    bool off_range_ = false;
};

}  // namespace aw
