// The builder's form of the artwork presentation: the artwork of menu 5 drawn where a load would put
// it on the board, in the board's frame and with the offset, flashes true to size or as marks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "artwork/awbuild.h"

namespace aw {

namespace {

constexpr std::string_view kInProgress = "Display in progress (<F10> to cancel) ...";
constexpr std::string_view kOffRange = "ARTWRK file - cordinates off range";
constexpr std::string_view kReady = "Display ready";
constexpr int16_t kF10 = 10;

// Anything that is not finite becomes 0, a negative size becomes 0 and anything above 32767
// becomes 32767, so the cast to int16_t cannot wrap: a width of 40000 is drawn as 32767 and not as
// a negative number.
int16_t roundedSize(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(nearestInteger(v), 0, 32767));
}

}  // namespace

void AwBuild::BuilderArtworkDraw() {
    sh_.MessageText = std::string(kInProgress);
    sh_.MessageLine();
    k_.View.Reset11(0, 0);
    k_.Gfx.SetDrawState(0, 1);
    k_.Grid.Op23(1);
    // The wrong-format text is the answer until the loop proves otherwise. Lists that cannot be
    // read, an item of an unexpected type and an aperture missing from the lists all leave it
    // standing; the end item or F10 replaces it.
    std::string_view message = load_messages::kWrongFormat;
    bool offRange = false;
    {
        // No chosen artwork and a file that does not open both end as a null pointer, and the
        // return below then skips the closing message.
        std::unique_ptr<ArtworkFileReader> file =
            ArtworkNamed(sh_, currentArtwork()) ? ArtworkFileOpen(sh_, v_.artwork) : nullptr;
        if (!file) {
            sh_.context().speaker.sound(100, 1);
            return;
        }
        ArtworkItemReader reader(*file);
        // The reader works through the file in order, so the header and the aperture lists have to
        // be taken before the first item. They land in v_.tables, the same tables that listTables
        // gives to the list screens.
        if (ArtworkListsRead(reader, v_.header, v_.tables)) {
            // Where a load would put the artwork: in the frame of the board the database holds.
            ArtworkToBoardTransform transform(sh_);
            // When the database has no frame yet, the artwork's own header supplies one.
            transform.SetUp(BoardFrameRead(sh_).value_or(BoardFrameOf(v_.header)), v_.offset);
            std::optional<int16_t> drawDcode;
            std::optional<int16_t> flashDcode;
            int16_t width = 0;
            int16_t size = 0;
            int16_t shape = 0;
            BoardPosition current;
            for (;;) {
                const ArtworkItem item = reader.read();
                // F10 is looked at once per item and counts as a normal end: what has been drawn
                // stays and the closing message is the same as for a complete artwork.
                if (item.type == ArtworkItemType::GraphicsEnd || sh_.functionKeyCode() == kF10) {
                    message = offRange ? kOffRange : kReady;
                    break;
                }
                if (item.type != ArtworkItemType::Move && item.type != ArtworkItemType::Draw &&
                    item.type != ArtworkItemType::Flash)
                    break;
                BoardPosition at;
                // An item outside the range is skipped and only remembered for the closing
                // message. The current position is not moved, so a later draw starts from the last
                // position that could be transformed.
                if (!transform.Transform(item.x, item.y, at)) {
                    offRange = true;
                    continue;
                }
                if (item.type == ArtworkItemType::Move) {
                    current = at;
                } else if (item.type == ArtworkItemType::Draw) {
                    // The list is searched only when the aperture changes. The empty optional
                    // forces the search for the first draw, and draws and flashes remember their
                    // codes separately because they are looked up in different lists.
                    if (drawDcode != item.aperture) {
                        const auto& lines = v_.tables.lines;
                        auto it = std::find_if(lines.begin(), lines.end(), [&](const LineAperture& l) {
                            return l.dcode == item.aperture;
                        });
                        if (it == lines.end()) break;
                        drawDcode = item.aperture;
                        width = roundedSize(it->width);
                    }
                    k_.Gfx.DrawArtworkLine(current.x, current.y, at.x, at.y, width, 0, 0);
                    current = at;
                } else {
                    if (flashDcode != item.aperture) {
                        const auto& pads = v_.tables.pads;
                        auto it = std::find_if(pads.begin(), pads.end(), [&](const PadAperture& p) {
                            return p.dcode == item.aperture;
                        });
                        if (it == pads.end()) break;
                        flashDcode = item.aperture;
                        size = roundedSize(it->size);
                        shape = static_cast<int16_t>(it->shape);
                    }
                    if (padDisplay_ == 1)
                        k_.Gfx.DrawPad(at.x, at.y, size, shape);
                    else
                        k_.Gfx.MarkPoint(at.x, at.y);
                }
            }
        }
    }
    sh_.MessageText = std::string(message);
    sh_.MessageLine();
    sh_.context().speaker.sound(100, 1);
}

}  // namespace aw
