/*
 * Turns the moves and draws of an artwork into database geometry, either as points of traces or as
 * line elements of one symbol. Both loaders call Start on the shared frame, make sure there is
 * something to write to, call Prepare, and then transform and load item by item until the end item
 * leads to Done or a failure to Abort. Kernel calls answer through shared result and register
 * words, which are read right after the call they belong to.
 */
#include "artwork/artwork_trace_loader.h"

#include <algorithm>
#include <cmath>

#include "shell/shell.h"
#include "view/picking.h"

namespace aw {

namespace {

using namespace load_messages;

// NaN and infinities give 0 before any rounding; negative widths also give 0, and 40000 gives
// 32767.
int16_t roundedWidth(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(nearestInteger(v), 0, 32767));
}

}  // namespace

// The new trace's number is taken from register 10 after the status is known to be good; on
// failure trace_ keeps its old value.
bool ArtworkTraceLoader::newTrace() {
    KernelClient& k = sh_.kernel();
    k.DbTraces.Create(0);
    if (sh_.result().status != 0) return false;
    trace_ = sh_.words().R(10);
    return true;
}

void ArtworkTraceLoader::Load() {
    if (!frame_.Start()) return;
    // A trace exists before the first item is read, so a file that begins with a draw has one to
    // append to.
    if (!newTrace()) return frame_.Abort(kTracesFull);
    frame_.Prepare();
    // Forces a fresh lookup, since a width kept from an earlier load may not match the present
    // tables.
    dcode_.reset();
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    ArtworkItemReader& reader = frame_.reader();
    const int16_t layer = v_.traceLayer;
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd) return frame_.Done();
        BoardPosition at;
        // Done before the type is looked at, so a flash off the board aborts the load although
        // flashes are not loaded.
        if (!frame_.transform().Transform(item.x, item.y, at)) return frame_.Abort(kOffBoard);
        switch (item.type) {
            case ArtworkItemType::Move:
                current_ = at;
                // A trace that has no point yet takes the next run of draws.
                k.DbTraces.Info(trace_);
                if (sh_.result().status == 0 && w.R(1) == 0) break;
                if (!newTrace()) return frame_.Abort(kTracesFull);
                break;
            case ArtworkItemType::Draw: {
                if (dcode_ != item.aperture) {
                    const auto& lines = v_.tables.lines;
                    auto it = std::find_if(lines.begin(), lines.end(),
                                           [&](const LineAperture& l) { return l.dcode == item.aperture; });
                    if (it == lines.end()) return frame_.Abort(kWrongFormat);
                    dcode_ = item.aperture;
                    width_ = roundedWidth(it->width);
                }
                k.Gfx.DrawArtworkLine(current_.x, current_.y, at.x, at.y, width_, 0, 0);
                k.DbTraces.Info(trace_);
                // The point count, saved before the next kernel call. For a move to A and draws to
                // B and C, the first draw finds 0 and appends A and B; the second finds 2, sets
                // the attributes of point 2 and appends C.
                const int16_t points = w.R(1);
                if (sh_.result().status == 0 && points == 0) {
                    k.DbTraces.AppendPoint(trace_, -1, 1, layer, width_, current_.x, current_.y);
                    if (sh_.result().status != 0) return frame_.Abort(kTracesFull);
                } else {
                    // The segment starting at the trace's last point takes this draw's layer and width.
                    k.DbTraces.SetPointAttr(trace_, points, layer, width_);
                }
                k.DbTraces.AppendPoint(trace_, -1, 1, layer, width_, at.x, at.y);
                if (sh_.result().status != 0) return frame_.Abort(kTracesFull);
                current_ = at;
                break;
            }
            case ArtworkItemType::Flash:
                // The flash still moves the pen: a draw after it starts here.
                current_ = at;
                break;
            default:
                return frame_.Abort(kWrongFormat);
        }
    }
}

void ArtworkLineLoader::Load() {
    if (!frame_.Start()) return;
    KernelClient& k = sh_.kernel();
    // An existing symbol is kept, so a second load adds its lines to those of the first.
    k.DbSymbols.Info(kArtworkSymbol);
    if (sh_.result().status != 0) {
        k.DbSymbols.Create(kArtworkSymbol, "@DES");
        if (sh_.result().status != 0) return frame_.Abort(kSymbolsFull);
    }
    frame_.Prepare();
    ArtworkItemReader& reader = frame_.reader();
    const int16_t layer = v_.lineLayer;
    BoardPosition current;
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd) return frame_.Done();
        BoardPosition at;
        if (!frame_.transform().Transform(item.x, item.y, at)) return frame_.Abort(kOffBoard);
        switch (item.type) {
            case ArtworkItemType::Move:
            case ArtworkItemType::Flash:
                current = at;
                break;
            case ArtworkItemType::Draw:
                // Every draw is a thin line, whatever its aperture.
                k.Gfx.DrawArtworkLine(current.x, current.y, at.x, at.y, 1, 0, 0);
                k.DbSymbols.AddElement(kArtworkSymbol, 3, current.x, current.y, at.x, at.y, layer, 0);
                if (sh_.result().status != 0) return frame_.Abort(kSymbolsFull);
                current = at;
                break;
            default:
                return frame_.Abort(kWrongFormat);
        }
    }
}

}  // namespace aw
