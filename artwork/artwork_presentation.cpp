/*
 * Reads an artwork file item by item and puts its draws and flashes on the graphics screen.
 * ArtworkRedraw prepares the view once or, with a cover, twice; ArtworkDraw then opens the file
 * that cover_ selects, reads its header and aperture lists and hands the reader on to
 * ArtworkItemsDraw. The first artwork has to be read before its cover, because the cover borrows
 * the extents kept from it. Success or failure of a drawing goes to the message line, not back to
 * the caller.
 */
#include "artwork/artwork_presentation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "kernel/parameter_map.h"
#include "shell/shell.h"
#include "view/view_control.h"

namespace aw {

namespace {

constexpr std::string_view kInProgress = "Display in progress (<F10> to cancel) ...";
constexpr std::string_view kWrongFormat = "ARTWRK file - wrong format";
constexpr std::string_view kOffRange = "ARTWRK file - cordinates off range";
constexpr std::string_view kReady = "Display ready";

constexpr int16_t kF10 = 10;

// The clamp comes before the cast, so an aperture width of 40000 becomes 32767 instead of wrapping
// to a negative number.
int16_t Rounded(double v) {
    return static_cast<int16_t>(std::clamp(nearestInteger(v), -32768, 32767));
}

}  // namespace

// The tables stay the caller's and must outlive this object. The function is asked again at each
// drawing, so what it returns at that moment decides the file.
ArtworkPresentation::ArtworkPresentation(Shell& shell, ArtworkApertureTables& tables,
                                         std::function<ArtworkName(bool cover)> artwork)
    : sh_(shell), tables_(tables), artwork_(std::move(artwork)) {}

void ArtworkPresentation::ArtworkRedraw() {
    KernelClient& k = sh_.kernel();
    sh_.MessageText = std::string(kInProgress);
    sh_.MessageLine();
    if (PresentationMode != kPresentWithCover) {
        cover_ = false;
        k.View.Reset11(0, 0);
        k.Gfx.ClearView();
        k.Gfx.SetDrawState(0, 1);
        ArtworkDraw();
        return;
    }
    // Erasing figures drawn in the cover colour: the first artwork shows under the cover.
    const int16_t draw_mode = k.Param.Get(param_byte::kArtworkDrawMode);
    // Mode 1 holds for the first artwork alone; the value saved above is put back before the cover
    // is drawn.
    k.Param.Set(param_byte::kArtworkDrawMode, 1);
    k.View.Reset11(0, 0);
    k.Gfx.ClearView();
    cover_ = false;
    k.Gfx.SetDrawState(0, 0);
    ArtworkDraw();
    k.Param.Set(param_byte::kArtworkDrawMode, draw_mode);
    // No ClearView follows this reset: the first artwork has to stay on the screen for the cover
    // to be drawn over it.
    k.View.Reset11(0, 0);
    // F10 stops the first artwork and its cover alike: the key word stays 10 until the main loop.
    cover_ = true;
    k.Gfx.SetDrawState(0, 1);
    ArtworkDraw();
    // Put back so that a direct call of ArtworkDraw takes the first artwork again.
    cover_ = false;
}

void ArtworkPresentation::ArtworkDraw() {
    KernelClient& k = sh_.kernel();
    // Cleared per artwork, so after a drawing with a cover offRange() speaks of the cover alone.
    off_range_ = false;
    k.Grid.Op23(1);
    {
        // When no file opens, the message line is left as it is and just the sound at the end is
        // heard.
        std::unique_ptr<ArtworkFileReader> file = ArtworkFileOpen(sh_, artwork_(cover_));
        if (file) {
            ArtworkItemReader reader(*file);
            std::string_view message = kWrongFormat;
            if (ArtworkListsRead(reader, header_, tables_)) {
                if (!cover_) {
                    kept_xmin_ = header_.xmin;
                    kept_ymin_ = header_.ymin;
                    kept_xmax_ = header_.xmax;
                    kept_ymax_ = header_.ymax;
                } else {
                    // Without the first artwork's frame each would be centred on its own extents,
                    // and a cover whose extents differ would be shifted against the artwork under
                    // it.
                    header_.xmin = kept_xmin_;
                    header_.ymin = kept_ymin_;
                    header_.xmax = kept_xmax_;
                    header_.ymax = kept_ymax_;
                }
                const bool drawn = ArtworkItemsDraw(reader);
                message = !drawn ? kWrongFormat : off_range_ ? kOffRange : kReady;
            }
            sh_.MessageText = std::string(message);
            sh_.MessageLine();
        }
    }
    sh_.context().speaker.sound(100, 1);
}

bool ArtworkPresentation::ArtworkItemsDraw(ArtworkItemReader& reader) {
    KernelClient& k = sh_.kernel();
    const double xmin = header_.xmin;
    const double ymin = header_.ymin;
    // Half the extent moves the centre to 0: with xmin 1000 and xmax 5000 hx is 2000, so an item
    // at 3000 lands on 0 and one at 5000 on 2000.
    const double hx = (static_cast<double>(header_.xmax) - xmin) / 2;
    const double hy = (static_cast<double>(header_.ymax) - ymin) / 2;
    // The aperture of the last draw and of the last flash; looked up again only when it changes.
    std::optional<int16_t> draw_dcode;
    int16_t width = 0;
    std::optional<int16_t> flash_dcode;
    int16_t size = 0;
    int16_t shape = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd) return true;
        // F10 counts as a normal end, so a cancelled drawing does not report a wrong format.
        if (sh_.functionKeyCode() == kF10) return true;
        // What is not a graphics item ends the drawing before its position is looked at: the zeros
        // read past the end of a short file must not pass as items left out.
        if (item.type != ArtworkItemType::Move && item.type != ArtworkItemType::Draw &&
            item.type != ArtworkItemType::Flash)
            return false;
        const double px = item.x - xmin - hx;
        const double py = item.y - ymin - hy;
        // A value MBF cannot hold reads as no number at all: it is off range as well.
        if (!(std::fabs(px) <= kPresentationLimit && std::fabs(py) <= kPresentationLimit)) {
            // An item out of range does not stop the drawing; the flag just changes the closing
            // message.
            off_range_ = true;
            continue;
        }
        const int16_t x = Rounded(px);
        const int16_t y = Rounded(py);
        switch (item.type) {
            case ArtworkItemType::Move:
                cx = x;
                cy = y;
                break;
            case ArtworkItemType::Draw: {
                // An empty optional differs from every D-code, so the first draw is sure to look
                // its width up.
                if (draw_dcode != item.aperture) {
                    auto it = std::find_if(tables_.lines.begin(), tables_.lines.end(),
                                           [&](const LineAperture& l) { return l.dcode == item.aperture; });
                    if (it == tables_.lines.end()) return false;
                    draw_dcode = item.aperture;
                    width = Rounded(it->width);
                }
                k.Gfx.DrawArtworkLine(cx, cy, x, y, width, 0, 0);
                cx = x;
                cy = y;
                break;
            }
            case ArtworkItemType::Flash: {
                if (flash_dcode != item.aperture) {
                    auto it = std::find_if(tables_.pads.begin(), tables_.pads.end(),
                                           [&](const PadAperture& p) { return p.dcode == item.aperture; });
                    if (it == tables_.pads.end()) return false;
                    flash_dcode = item.aperture;
                    size = Rounded(it->size);
                    shape = static_cast<int16_t>(it->shape);
                }
                k.Gfx.DrawPad(x, y, size, shape);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace aw
