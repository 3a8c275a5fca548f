/*
 * Each wait copies the kernel's event into ed.Event, ed.Pick and ed.WaitMenu, and the other
 * functions work from those. CursorReadout shows the pick as an offset from the reference point,
 * and ConstructionPoint turns a pick, a typed offset or a picked element into one of the three
 * slots in ed.Cp. A function key is zeroed by whoever serves it, so the order in which a loop
 * calls these functions decides who gets the key.
 */
#include "editor/cursor_readout.h"

#include <cmath>

#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "platform/basic_number.h"

namespace aw {

namespace {
using namespace primitive_type;

constexpr std::size_t kValueWidth = 7;
constexpr std::size_t kAngleWidth = 4;
constexpr char kAngleSign = 16;
constexpr char kMarkerGlyph = 11;
constexpr int16_t kCoordinateClamp = 16000;
// The attribute of each marker: CP1, CP2, CP3.
constexpr int16_t kMarkerAttribute[3] = {0, 2, 1};

// Text longer than the width keeps its rightmost characters, so the result is always exactly
// `width` long and the columns of the read-out stay in place.
std::string rightAligned(std::string text, std::size_t width) {
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

// Limits a coordinate to -16000..16000: 16050 becomes 16000, so an operation's pointer cannot
// leave that range.
int16_t clamped(int16_t v) {
    if (v > kCoordinateClamp) return kCoordinateClamp;
    if (v < -kCoordinateClamp) return -kCoordinateClamp;
    return v;
}

void takeEvent(SymbolEditing& ed) {
    const ResultBlock& r = ed.sh.result();
    ed.Event = r.event;
    ed.Pick = CursorPick{r.menu, r.item, clamped(r.x), clamped(r.y)};
    // Kept apart from ed.Pick.menu, which ViewPickDuringWait overwrites with the operation's own
    // menu.
    ed.WaitMenu = r.menu;
}

// A typed offset in the coordinate unit: nothing on an empty or invalid answer.
std::optional<double> typedOffset(SymbolEditing& ed, const char* axis) {
    // MessageText carries the prompt in and the typed answer out, so it must be set anew before
    // each question and parsed before the next one.
    ed.sh.MessageText = std::string(axis) + " " + ed.UnitLabel + "- ";
    ed.sh.NumericInputCheck();
    if (ed.sh.result().status != 0 || ed.sh.InputError != 0) return std::nullopt;
    double v = 0;
    if (!parseBasicNumber(ed.sh.MessageText, v)) return std::nullopt;
    // The answer becomes mils here: 1.5 is 1500 in inch mode and about 59 in millimetre mode.
    return v * ed.TypedValueFactor;
}

std::optional<RealPoint> pointOf(SymbolEditing& ed, PointSource source) {
    const RealPoint cursor{double(ed.Pick.x), double(ed.Pick.y)};
    switch (source) {
        case PointSource::Cursor:
            return cursor;
        case PointSource::Typed: {
            const auto dx = typedOffset(ed, "DX");
            if (!dx) return std::nullopt;
            const auto dy = typedOffset(ed, "DY");
            if (!dy) return std::nullopt;
            // Typed values are offsets from the reference point, not absolute places: DX of 1 inch
            // with the reference at x = 500 gives 1500. An answer missing for either axis drops
            // the whole point.
            return RealPoint{*dx + ed.ReferenceX, *dy + ed.ReferenceY};
        }
        case PointSource::Entry:
            if (EntryPick(ed) != 0) return std::nullopt;
            return RealPoint{double(ed.Item.entry.x), double(ed.Item.entry.y)};
        case PointSource::End:
            if (PrimitivePick(ed) != 0) return std::nullopt;
            return ed.Item.ends.picked;
        case PointSource::Centre: {
            if (PrimitivePick(ed) != 0) return std::nullopt;
            const auto& g = ed.Item.primitive.g;
            switch (ed.Item.primitive.type) {
                case kRect:
                    // A RECT keeps its size in words 2 and 3, so half of it is added to the
                    // corner; a LINE keeps its second point there, so the two ends are averaged.
                    // Any other kind answers with its first point, which for an ARC is the centre.
                    return RealPoint{g[0] + g[2] / 2.0, g[1] + g[3] / 2.0};
                case kLine:
                    return RealPoint{(g[0] + g[2]) / 2.0, (g[1] + g[3]) / 2.0};
                default:
                    return RealPoint{double(g[0]), double(g[1])};
            }
        }
    }
    return std::nullopt;
}
}  // namespace

std::string ReadoutText(const SymbolEditing& ed, double dx, double dy, bool withAngle) {
    const double f = ed.TypedValueFactor;
    auto value = [&](double v) {
        return rightAligned(FixedDecimalFormatter(static_cast<float>(v), ed.ReadoutDecimals), kValueWidth);
    };
    // The distance in the unit: divided by the factor once.
    const double distance = std::sqrt(dx * dx + dy * dy) / f;
    // With the inch factor an offset of (300, 400) mils shows dX 0.3, dY 0.4 and D 0.5.
    std::string text = "dX=" + value(dx / f) + " dY=" + value(dy / f) + " D=" + value(distance);
    if (withAngle) {
        const long degrees = std::lround(VectorAngle(dx, dy));
        text += std::string(" ") + kAngleSign + rightAligned(std::to_string(degrees), kAngleWidth);
    }
    return text;
}

void CursorReadout(SymbolEditing& ed) {
    if (ed.functionKey() == editor_key::kF1) {
        ed.ReadoutOn = !ed.ReadoutOn;
        ed.sh.context().speaker.sound(37, 1);
        ed.functionKey() = 0;
        // Forgetting the last offset makes the text appear as soon as the read-out is on again,
        // even if the pointer has not moved.
        ed.LastShownOffset.reset();
    }
    if (!ed.ReadoutOn) return;
    const double dx = double(ed.Pick.x) - ed.ReferenceX;
    const double dy = double(ed.Pick.y) - ed.ReferenceY;
    // The message line is rewritten only when the offset changes, so other text on it survives
    // events that leave the pointer in place. The reference mark below is drawn on every call
    // while the read-out is on.
    if (!ed.LastShownOffset || ed.LastShownOffset->first != dx || ed.LastShownOffset->second != dy) {
        ed.LastShownOffset = std::pair{dx, dy};
        ed.message(ReadoutText(ed, dx, dy, ed.AngleReadoutOn));
    }
    ed.k.Gfx.DrawMark(ed.ReferenceX, ed.ReferenceY, 1);
}

void ReferencePointSet(SymbolEditing& ed, int16_t entry) {
    auto take = [&](int16_t x, int16_t y) {
        ed.ReferenceX = x;
        ed.ReferenceY = y;
        ed.ReadoutOn = true;
        ed.LastShownOffset.reset();
    };
    if (entry == 6) {
        take(ed.Pick.x, ed.Pick.y);
    } else if (entry >= 3 && entry <= 5) {
        // Entries count down while the slots count up: entry 5 is slot 0 (CP1) and entry 3 is slot
        // 2 (CP3). An unset point leaves the reference where it was.
        const ConstructionPointSlot& cp = ed.Cp[static_cast<std::size_t>(5 - entry)];
        if (cp.set) take(cp.x, cp.y);
    }
    ed.k.Menu.Show(editor_menu::kReference, 1);
}

void ConstructionPointsClear(SymbolEditing& ed) {
    for (ConstructionPointSlot& cp : ed.Cp) cp = {};
}

void ConstructionPointMarkers(SymbolEditing& ed) {
    for (std::size_t i = 0; i < ed.Cp.size(); ++i) {
        const ConstructionPointSlot& cp = ed.Cp[i];
        if (!cp.set) continue;
        // Set again for each marker, because the three points have different attributes.
        ed.k.Gfx.TextAttr(kMarkerAttribute[i], 0);
        ed.k.Gfx.DrawText(cp.x, cp.y, std::string(1, kMarkerGlyph));
    }
    // For loops that have not already taken F10, as BlockWaitReport does. The slots are emptied
    // after the markers of this pass were drawn.
    if (ed.functionKey() == editor_key::kF10) {
        ConstructionPointsClear(ed);
        ed.functionKey() = 0;
    }
}

void CursorWait(SymbolEditing& ed) {
    ed.k.Cursor.Track(3, ed.GridValue, 0);
    takeEvent(ed);
}

void CursorWaitRubber(SymbolEditing& ed) {
    ed.k.Cursor.Track(3, ed.GridValue, ed.RubberKind, ed.RubberX, ed.RubberY);
    takeEvent(ed);
}

void ViewPickDuringWait(SymbolEditing& ed, int16_t operationMenu) {
    ed.view.AltKeyZoom(ed.Pick);
    if (ed.WaitMenu != editor_menu::kView) return;
    ed.functionKey() = 0;
    // On the view menu the function key is dropped even when nothing was picked.
    if (ed.Event != 1) return;
    CursorPick pick = ed.Pick;
    ed.view.Handle(pick);
    // With the operation's menu put back and the event set to 0, the calling loop sees no pick and
    // goes on waiting.
    ed.Pick.menu = operationMenu;
    ed.k.Gfx.Refresh();
    ed.k.Gfx.SetDrawState(1, 1);
    ed.Event = 0;
    ed.functionKey() = 0;
}

bool ConstructionPoint(SymbolEditing& ed, PointSource source) {
    const std::optional<RealPoint> p = pointOf(ed, source);
    if (!p) return false;
    // No real beyond the legal area, or not finite, becomes a point.
    const auto x = storedWord(p->x, kCoordinateLimit);
    const auto y = storedWord(p->y, kCoordinateLimit);
    // The real values are tested as well as the stored words, so a point past the limit by a mere
    // fraction is refused too. A refusal leaves ed.Pick and the slots unchanged.
    if (!x || !y || std::fabs(p->x) > kCoordinateLimit || std::fabs(p->y) > kCoordinateLimit) {
        OutOfRangeMessage(ed);
        return false;
    }
    // The point replaces the pointer position, so code that reads ed.Pick next gets the exact
    // place.
    ed.Pick.x = *x;
    ed.Pick.y = *y;
    // The first free slot is used. When all three are set the choice stays on the last one, so a
    // fourth point replaces CP3 and leaves CP1 and CP2 alone.
    ConstructionPointSlot* slot = &ed.Cp[2];
    for (ConstructionPointSlot& cp : ed.Cp)
        if (!cp.set) {
            slot = &cp;
            break;
        }
    *slot = {*x, *y, true};
    ed.click();
    return true;
}

bool ConstructionPointPick(SymbolEditing& ed, PointSource source) {
    const char* prompt = source == PointSource::End      ? "Select End of Primitive"
                         : source == PointSource::Centre ? "Select Center of Primitive"
                                                         : "Select Pad/Entry";
    ed.message(prompt);
    ed.functionKey() = 0;
    do {
        ed.k.Cursor.Track(1);
    } while (ed.sh.result().event != 1);
    // Only the position is replaced, and before ConstructionPoint runs, since that works from ed;
    // menu and entry keep their earlier values.
    ed.Pick.x = ed.sh.result().x;
    ed.Pick.y = ed.sh.result().y;
    // The result is held so that the prompt is cleared and the screen refreshed whether or not a
    // point was set.
    const bool set = ConstructionPoint(ed, source);
    ed.sh.MessageLineClear();
    ed.k.Gfx.Refresh();
    return set;
}

}  // namespace aw
