#include "editor/symbol_paths.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/arc_geometry.h"
#include "editor/cursor_readout.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"

namespace aw {

namespace {
using namespace primitive_type;
namespace m = editor_menu;
namespace key = editor_key;

constexpr int kKeyTone = 37;

// The path between two segments: where the next one starts and the way it must leave.
class Path final {
public:
    Path(SymbolEditing& ed, PathStart start) : ed_(ed), start_(start) {
        ed.RubberKind = 0;
        ed.functionKey() = 0;
        ed.k.Menu.Show(m::kPath, 0);
        if (ed.Cp[0].set) {
            anchorX_ = ed.Cp[0].x;
            anchorY_ = ed.Cp[0].y;
            ed.Cp[0] = {};
        } else {
            anchorX_ = clamped(ed.Pick.x);
            anchorY_ = clamped(ed.Pick.y);
        }
        reference();
    }

    // The direction of the first arc, from a point that is not stored; false when the path ended.
    bool firstDirection() {
        for (;;) {
            const auto q = pointWait();
            if (!q) return false;
            if (q->g[2] == anchorX_ && q->g[3] == anchorY_) continue;
            tangentX_ = static_cast<int16_t>(q->g[2] - anchorX_);
            tangentY_ = static_cast<int16_t>(q->g[3] - anchorY_);
            turnSign_ = -1;
            arcMode_ = true;
            return true;
        }
    }

    // Segments until F10 or a failed store.
    PathEnd segments() {
        for (;;) {
            auto segment = pointWait();
            if (!segment) return PathEnd::Cancelled;
            if (endsAtAnchor(*segment)) continue;
            // The mode's layer and width as they are now: a width picked during the path counts.
            segment->layer = ed_.newLayer();
            segment->width = ed_.newWidth();
            ed_.Item = ItemInHand{};
            ed_.Item.primitive = *segment;
            if (AddElement(ed_, ed_.Item) != 0) {
                ed_.k.Menu.Show(start_.creationMenu, 1);
                return PathEnd::StoreFailed;
            }
            continueAfter(*segment);
        }
    }

private:
    static int16_t clamped(int16_t v) {
        const int limit = static_cast<int>(kCoordinateLimit);
        return static_cast<int16_t>(std::max(-limit, std::min(limit, int{v})));
    }

    void reference() {
        ed_.ReferenceX = anchorX_;
        ed_.ReferenceY = anchorY_;
    }

    bool endsAtAnchor(const Primitive& s) const {
        return s.type == kLine && s.g[2] == anchorX_ && s.g[3] == anchorY_;
    }

    void continueAfter(const Primitive& s) {
        if (s.type == kLine) {
            tangentX_ = static_cast<int16_t>(s.g[2] - s.g[0]);
            tangentY_ = static_cast<int16_t>(s.g[3] - s.g[1]);
            turnSign_ = -1;
            anchorX_ = s.g[2];
            anchorY_ = s.g[3];
        } else {
            const double r = s.g[2];
            const double e = Radians((s.g[3] + s.g[4]) / 4.0);
            anchorX_ = static_cast<int16_t>(s.g[0] + std::lround(r * std::cos(e)));
            anchorY_ = static_cast<int16_t>(s.g[1] + std::lround(r * std::sin(e)));
            tangentX_ = static_cast<int16_t>(std::lround(r * std::sin(e)));
            tangentY_ = static_cast<int16_t>(std::lround(-r * std::cos(e)));
            turnSign_ = s.g[4] < 0 ? -1 : 1;
        }
        reference();
    }

    // The segment from the anchor to the cursor: an ARC in arc mode where it turns by 10 degrees or
    // more, else a LINE; nothing where the arc's centre would leave the legal area.
    std::optional<Primitive> segmentTo(RealPoint cursor) {
        Primitive line{.type = kLine};
        line.g = {anchorX_, anchorY_, static_cast<int16_t>(cursor.x), static_cast<int16_t>(cursor.y), 0};
        if (!arcMode_) return line;
        const TangentSegment t = TangentArc({double(anchorX_), double(anchorY_)},
                                            {double(tangentX_), double(tangentY_)}, turnSign_, cursor);
        if (const auto* l = std::get_if<TangentLine>(&t)) {
            if (l->radiusTooLarge) ed_.sh.context().speaker.beep();
            return line;
        }
        if (const auto* a = std::get_if<TangentArcResult>(&t)) return StoredArc(a->arc, Primitive{});
        return std::nullopt;
    }

    void preview(const Primitive& s) {
        const auto& g = s.g;
        if (s.type == kLine)
            ed_.k.Gfx.DrawLine(g[0], g[1], g[2], g[3]);
        else
            ed_.k.Gfx.DrawArc(g[0], g[1], g[2], g[3], g[4]);
    }

    // The function keys of a path, served only while the path menu is the event's.
    void keys() {
        const int16_t k = ed_.functionKey();
        if (k == 0) return;
        if (ed_.Pick.menu != m::kPath) {
            ed_.functionKey() = 0;
            return;
        }
        ed_.click(kKeyTone);
        switch (k) {
            case key::kF10:
                cancelled_ = true;
                break;
            case key::kF8:
                ed_.RubberKind = 0;
                arcMode_ = false;
                break;
            case key::kF9:
                ed_.RubberKind = 1;
                arcMode_ = false;
                break;
            case key::kF7:
                ed_.SelectMode = true;
                break;
            case key::kF5:
                ConstructionPoint(ed_, PointSource::Typed);
                break;
            case key::kF2:
                ConstructionPointPick(ed_, PointSource::End);
                break;
            case key::kF3:
                ConstructionPointPick(ed_, PointSource::Centre);
                break;
            case key::kF4:
                ConstructionPointPick(ed_, PointSource::Entry);
                break;
            case key::kF6:
                if (start_.arcKey) {
                    ed_.RubberKind = 0;
                    arcMode_ = true;
                }
                break;
            default:
                break;
        }
        ed_.functionKey() = 0;
    }

    // The next segment at a pick, or nothing when F10 ended the path.
    std::optional<Primitive> pointWait() {
        for (;;) {
            cancelled_ = false;
            ed_.AngleReadoutOn = true;
            ed_.k.Gfx.Refresh();
            ed_.k.View.Reset11(0, 0);
            ed_.k.Gfx.SetDrawState(1, 1);
            // Where the cursor cannot end an arc, the last segment shown stays and a pick takes it.
            std::optional<Primitive> inHand;
            for (;;) {
                ed_.RubberX = anchorX_;
                ed_.RubberY = anchorY_;
                CursorWaitRubber(ed_);
                CursorReadout(ed_);
                const int16_t x = ed_.Pick.x, y = ed_.Pick.y;
                keys();
                // A construction-point key may have moved the cursor.
                ed_.Pick.x = x;
                ed_.Pick.y = y;
                if (cancelled_) {
                    // The menu the path started from, as after a failed store.
                    ed_.k.Menu.Show(start_.creationMenu, 1);
                    ed_.ReadoutOn = false;
                    ed_.AngleReadoutOn = false;
                    return std::nullopt;
                }
                if (ed_.Cp[0].set) {
                    ed_.Pick.x = ed_.Cp[0].x;
                    ed_.Pick.y = ed_.Cp[0].y;
                    ed_.Event = 1;
                }
                if (auto s = segmentTo({double(ed_.Pick.x), double(ed_.Pick.y)})) {
                    inHand = s;
                } else {
                    RangeFrameDraw(ed_.k);
                }
                if (inHand) preview(*inHand);
                ViewPickDuringWait(ed_, m::kPath);
                if (ed_.Event != 1) continue;
                if (ed_.Pick.menu == m::kWidths) break;
                if (!inHand) continue;
                ed_.Cp[0] = {};
                ed_.sh.MessageLineClear();
                return inHand;
            }
            LineWidthPick(ed_, ed_.Pick.entry);
            // The width pick shows the main menu: the path menu again, so that its keys still serve.
            ed_.k.Menu.Show(m::kPath, 1);
        }
    }

    SymbolEditing& ed_;
    PathStart start_;
    int16_t anchorX_ = 0, anchorY_ = 0;
    int16_t tangentX_ = 0, tangentY_ = 0;
    int turnSign_ = -1;
    bool arcMode_ = false;
    bool cancelled_ = false;
};
}  // namespace

PathEnd StraightPath(SymbolEditing& ed, PathStart start) {
    Path path(ed, start);
    return path.segments();
}

PathEnd TangentArcPath(SymbolEditing& ed, PathStart start) {
    Path path(ed, start);
    return path.firstDirection() ? path.segments() : PathEnd::Cancelled;
}

}  // namespace aw
