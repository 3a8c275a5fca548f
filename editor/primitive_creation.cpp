/*
 * Creates new primitives in the symbol being edited, from cursor picks, construction points or
 * typed numbers. create snaps the pick to the grid, turns the menu entry into a Command and runs
 * its handler. The handlers share ed: Cp holds points set beforehand that stand in for picks, Pick
 * holds the cursor, and Item receives the primitive. Pick handlers get their points from
 * takePoint, which draws a preview on each pass; typed ones ask through PromptValue. rounded and
 * StoredArc refuse values out of range before store adds the primitive. Texts and markers are
 * stored first and dragged afterwards.
 */
#include "editor/primitive_creation.h"

#include <cmath>

#include "editor/arc_geometry.h"
#include "editor/cursor_readout.h"
#include "editor/entry_line.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_paths.h"
#include "editor/symbol_redraw.h"
#include "shell/symbol_view.h"

namespace aw {

namespace {
using namespace primitive_type;
namespace m = editor_menu;

constexpr int16_t kPreviewSize = 200;
constexpr int16_t kCoincidentPreview = 100;
constexpr int16_t kZeroCircleRadius = 100;
constexpr int16_t kMarkerRadius = 25;
// Arc angles are in quarter degrees, as the factor 4 in arcTyped shows: 360 is a start at 90
// degrees and 680 a sweep of 170.
constexpr int16_t kPreviewStart = 360;
constexpr int16_t kPreviewSweep = 680;
constexpr int kPickTone = 37;

enum class Command { None, Line, Path, Rect, Arc, Circle, Marker, Text, TangentArcPath };

// The outline menu's entries lie one below the conductor menu's, and shift lines them up: entry 14
// is Path in the conductor menu, but 14 + 1 = 15, Line, in the outline menu.
Command commandOf(int16_t menu, int16_t entry) {
    const int shift = menu == m::kConductorCreate ? 0 : 1;
    // Has to come before the switch, where entry 10 would shift to 11 and give Circle.
    if (menu == m::kOutlineCreate && entry <= 10)
        return entry == 10 ? Command::TangentArcPath : Command::None;
    switch (entry + shift) {
        case 15:
            return Command::Line;
        case 14:
            return Command::Path;
        case 13:
            return Command::Rect;
        case 12:
            return Command::Arc;
        case 11:
            return Command::Circle;
        case 10:
            return Command::Marker;
        case 9:
            return Command::Text;
        default:
            return Command::None;
    }
}

RealPoint real(int16_t x, int16_t y) {
    return {double(x), double(y)};
}

RealPoint cp(const SymbolEditing& ed, std::size_t i) {
    return real(ed.Cp[i].x, ed.Cp[i].y);
}

// Rounds because callers also pass midpoints, which can fall on a half.
void reference(SymbolEditing& ed, RealPoint p) {
    ed.ReferenceX = static_cast<int16_t>(std::lround(p.x));
    ed.ReferenceY = static_cast<int16_t>(std::lround(p.y));
}

// The primitive with the layer and width of the mode; a CIRCLE always on the outline layer.
Primitive made(const SymbolEditing& ed, int16_t type) {
    Primitive p{.type = type};
    const bool outline = type == kCircle || !ed.ConductorMode;
    p.layer = outline ? ed.OutlineLayer : ed.ConductorLayer;
    p.width = outline ? ed.OutlineWidth : ed.newWidth();
    return p;
}

// Stores the primitive; true when it is in the symbol.
bool store(SymbolEditing& ed, const Primitive& p) {
    // Starts from an empty item, so that nothing of the previous one stays with the new primitive.
    // The item remains in ed.Item afterwards, where dragNew works on it.
    ed.Item = ItemInHand{};
    ed.Item.primitive = p;
    return AddElement(ed, ed.Item) == 0;
}

// Fills g from the front in the order given and leaves the remaining places as they were. One
// value that storedWord refuses gives nothing at all, so no half filled primitive gets out. The
// list must not be longer than g.
std::optional<Primitive> rounded(Primitive p, std::initializer_list<double> g, double limit) {
    std::size_t i = 0;
    for (double v : g) {
        const auto w = storedWord(v, limit);
        if (!w) return std::nullopt;
        p.g[i++] = *w;
    }
    return p;
}

// One point taken by a pick while `preview` draws what it would make; nothing on F10.
template <class Preview>
std::optional<RealPoint> takePoint(SymbolEditing& ed, Preview&& preview) {
    for (;;) {
        CursorWait(ed);
        CursorReadout(ed);
        // Taken before ViewPickDuringWait, so the point returned is the one the preview has just
        // shown.
        const RealPoint c = real(ed.Pick.x, ed.Pick.y);
        preview(c);
        ViewPickDuringWait(ed, m::kDrag);
        if (ed.functionKey() == editor_key::kF10) {
            // Cleared here, or the next wait would find F10 still set and cancel too.
            ed.functionKey() = 0;
            return std::nullopt;
        }
        if (ed.Event != 1) continue;
        ed.click(kPickTone);
        ed.k.Gfx.Refresh();
        return c;
    }
}

// Needed once before the first takePoint; handlers that find all their points in Cp return without
// it.
void pickFrame(SymbolEditing& ed) {
    ed.k.Menu.Show(m::kDrag, 0);
    ed.k.Gfx.Refresh();
    ed.k.Gfx.SetDrawState(1, 1);
}

void lineByPicks(SymbolEditing& ed) {
    // With both points set nothing is picked. Their coordinates are copied before
    // ConstructionPointsClear takes them away.
    if (ed.Cp[0].set && ed.Cp[1].set) {
        Primitive p = made(ed, kLine);
        p.g = {ed.Cp[0].x, ed.Cp[0].y, ed.Cp[1].x, ed.Cp[1].y, 0};
        ConstructionPointsClear(ed);
        store(ed, p);
        return;
    }
    pickFrame(ed);
    std::optional<RealPoint> first;
    if (ed.Cp[0].set) {
        first = cp(ed, 0);
    } else {
        first = takePoint(ed, [&](RealPoint c) {
            ed.k.Gfx.DrawLine(int16_t(c.x), int16_t(c.y), int16_t(c.x + kPreviewSize),
                              int16_t(c.y + kPreviewSize));
        });
    }
    if (!first) return;
    reference(ed, *first);
    std::optional<RealPoint> second;
    // A second pick on the first point would make a line without length, so it is asked for again.
    // While the cursor is there, the preview shows a diagonal of 100 units in each direction
    // instead.
    do {
        second = takePoint(ed, [&](RealPoint c) {
            const bool same = c.x == first->x && c.y == first->y;
            ed.k.Gfx.DrawLine(int16_t(first->x), int16_t(first->y),
                              int16_t(same ? first->x + kCoincidentPreview : c.x),
                              int16_t(same ? first->y + kCoincidentPreview : c.y));
        });
        if (!second) return;
    } while (second->x == first->x && second->y == first->y);
    Primitive p = made(ed, kLine);
    p.g = {int16_t(first->x), int16_t(first->y), int16_t(second->x), int16_t(second->y), 0};
    // The reference moves on to the end point only when the line was stored; otherwise it stays at
    // the first point.
    if (store(ed, p)) reference(ed, *second);
}

// Typed commands start at CP1 when it is set, otherwise at the snapped pick that create left in
// ed.Pick.
RealPoint typedStart(const SymbolEditing& ed) {
    return ed.Cp[0].set ? cp(ed, 0) : real(ed.Pick.x, ed.Pick.y);
}

void lineTyped(SymbolEditing& ed) {
    const RealPoint start = typedStart(ed);
    const auto length = PromptValue(ed, "L " + ed.UnitLabel + "- ");
    if (!length) return;
    // Only the magnitude is limited, so a negative length runs the opposite way: from (50, 0),
    // -100 at 0 degrees ends at (-50, 0). The end point is checked separately by rounded, as a
    // permitted length can still lead past the coordinate limit.
    if (std::fabs(*length * ed.TypedValueFactor) > kRadiusLimit) {
        OutOfRangeMessage(ed);
        return;
    }
    const auto degrees = PromptValue(ed, "< DEG:");
    if (!degrees) return;
    const double a = Radians(*degrees);
    const double l = *length * ed.TypedValueFactor;
    const auto p =
        rounded(made(ed, kLine), {start.x, start.y, start.x + std::cos(a) * l, start.y + std::sin(a) * l},
                kCoordinateLimit);
    if (!p) {
        OutOfRangeMessage(ed);
        return;
    }
    store(ed, *p);
}

// One zero side is enough to refuse the rectangle. True means that the operator has been told and
// the caller must stop.
bool zeroSize(SymbolEditing& ed, double dx, double dy) {
    if (dx != 0 && dy != 0) return false;
    ed.message("Zero size(s) rectangle");
    ed.sh.context().speaker.beep();
    return true;
}

void rectByPicks(SymbolEditing& ed) {
    // Points that share an x or a y would give a zero side. They aren't used as a pair; the first
    // then serves as the corner for the picks below.
    if (ed.Cp[0].set && ed.Cp[1].set && ed.Cp[0].x != ed.Cp[1].x && ed.Cp[0].y != ed.Cp[1].y) {
        Primitive p = made(ed, kRect);
        // Stored as a corner with signed width and height: corners (100, 50) and (40, 90) give
        // 100, 50, -60, 40.
        p.g = {ed.Cp[0].x, ed.Cp[0].y, int16_t(ed.Cp[1].x - ed.Cp[0].x), int16_t(ed.Cp[1].y - ed.Cp[0].y), 0};
        ConstructionPointsClear(ed);
        store(ed, p);
        return;
    }
    pickFrame(ed);
    std::optional<RealPoint> corner;
    if (ed.Cp[0].set) {
        corner = cp(ed, 0);
    } else {
        corner = takePoint(ed, [&](RealPoint c) {
            ed.k.Gfx.DrawRect(int16_t(c.x), int16_t(c.y), kPreviewSize, kPreviewSize);
        });
    }
    if (!corner) return;
    reference(ed, *corner);
    const auto far = takePoint(ed, [&](RealPoint c) {
        ed.k.Gfx.DrawRect(int16_t(corner->x), int16_t(corner->y), int16_t(c.x - corner->x),
                          int16_t(c.y - corner->y));
    });
    if (!far) return;
    const double dx = far->x - corner->x, dy = far->y - corner->y;
    // Unlike the line, a zero size ends the command instead of asking for the point again.
    if (zeroSize(ed, dx, dy)) return;
    const auto p = rounded(made(ed, kRect), {corner->x, corner->y, dx, dy}, kRadiusLimit);
    if (p && store(ed, *p)) reference(ed, *far);
}

void rectTyped(SymbolEditing& ed) {
    const RealPoint corner = typedStart(ed);
    const auto base = PromptValue(ed, "base " + ed.UnitLabel + "- ");
    if (!base) return;
    const auto height = PromptValue(ed, "height " + ed.UnitLabel + "- ");
    if (!height) return;
    const double dx = *base * ed.TypedValueFactor, dy = *height * ed.TypedValueFactor;
    // The primitive holds the size, not the opposite corner, so rounded can't see where that
    // corner falls; it is checked here.
    if (std::fabs(corner.x + dx) > kCoordinateLimit || std::fabs(corner.y + dy) > kCoordinateLimit) {
        OutOfRangeMessage(ed);
        return;
    }
    if (zeroSize(ed, dx, dy)) return;
    const auto p = rounded(made(ed, kRect), {corner.x, corner.y, dx, dy}, kRadiusLimit);
    if (p) store(ed, *p);
}

// No arc through the points and an arc that StoredArc refuses end alike: the out of range message,
// and nothing stored.
void storeArc(SymbolEditing& ed, const std::optional<ArcValues>& arc) {
    const std::optional<Primitive> p = arc ? StoredArc(*arc, made(ed, kArc)) : std::nullopt;
    if (!p) {
        OutOfRangeMessage(ed);
        return;
    }
    Primitive stored = *p;
    ArcNormalize(stored);
    store(ed, stored);
}

void drawArc(SymbolEditing& ed, const Primitive& a) {
    ed.k.Gfx.DrawArc(a.g[0], a.g[1], a.g[2], a.g[3], a.g[4]);
}

void arcByPicks(SymbolEditing& ed) {
    if (ed.Cp[0].set && ed.Cp[1].set && ed.Cp[2].set) {
        // CP3, CP2, CP1 is the same order as third point, a, b below, where b is the first point
        // and a the second.
        const auto arc = ThreePointArc(cp(ed, 2), cp(ed, 1), cp(ed, 0));
        ConstructionPointsClear(ed);
        storeArc(ed, arc);
        return;
    }
    pickFrame(ed);
    Primitive preview = made(ed, kArc);
    std::optional<RealPoint> b, a;
    if (ed.Cp[0].set && ed.Cp[1].set) {
        b = cp(ed, 0);
        a = cp(ed, 1);
    } else {
        if (ed.Cp[0].set) {
            b = cp(ed, 0);
        } else {
            b = takePoint(ed, [&](RealPoint c) {
                preview.g = {int16_t(c.x), int16_t(c.y + kPreviewSize), kPreviewSize, kPreviewStart,
                             kPreviewSweep};
                drawArc(ed, preview);
            });
        }
        if (!b) return;
        reference(ed, *b);
        // Until a third point exists, the preview takes b and the cursor as the ends of a
        // diameter: b at (0, 0) and the cursor at (300, 400) give centre (150, 200) and radius
        // 250.
        a = takePoint(ed, [&](RealPoint c) {
            const double r = std::hypot(c.x - b->x, c.y - b->y) / 2;
            const double start = VectorAngle(c.x - b->x, c.y - b->y) * 4;
            preview.g = {int16_t((b->x + c.x) / 2), int16_t((b->y + c.y) / 2), int16_t(r), int16_t(start),
                         kPreviewSweep};
            drawArc(ed, preview);
        });
        if (!a) return;
    }
    reference(ed, {(a->x + b->x) / 2, (a->y + b->y) / 2});
    // Keeps the latest arc that could be made, so the preview doesn't vanish where the cursor
    // allows none. The picked point is computed afresh and can still be refused by storeArc.
    std::optional<ArcValues> last;
    const auto third = takePoint(ed, [&](RealPoint c) {
        if (auto arc = ThreePointArc(c, *a, *b)) last = arc;
        if (!last) return;
        if (const auto p = StoredArc(*last, preview)) drawArc(ed, *p);
    });
    if (!third) return;
    storeArc(ed, ThreePointArc(*third, *a, *b));
    reference(ed, *a);
}

// A whole number of degrees within one turn, or nothing (out of range shown).
std::optional<int> typedDegrees(SymbolEditing& ed, const std::string& prompt, bool& refused) {
    const auto v = PromptValue(ed, prompt);
    if (!v) return std::nullopt;
    // The fraction is dropped before the range test: 45.9 counts as 45 and -45.9 as -45.
    const auto d = TypedAngle(std::trunc(*v));
    if (!d) {
        refused = true;
        OutOfRangeMessage(ed);
        return std::nullopt;
    }
    return static_cast<int>(*d);
}

void arcTyped(SymbolEditing& ed) {
    const RealPoint centre = typedStart(ed);
    const auto r = PromptValue(ed, "R " + ed.UnitLabel + "- ");
    if (!r) return;
    const double radius = std::fabs(*r * ed.TypedValueFactor);
    if (radius > kRadiusLimit) {
        OutOfRangeMessage(ed);
        return;
    }
    bool refused = false;
    auto start = typedDegrees(ed, std::string("START ") + char(16) + char(24) + " -", refused);
    if (!start) return;
    auto sweep = typedDegrees(ed, std::string("ARC  ") + char(17) + char(24) + " -", refused);
    if (!sweep) return;
    // A negative sweep becomes a positive one over the same arc, begun at its other end: start 30
    // and sweep -90 turn into -60 and 90, and the start then into 300. In quarter degrees that
    // makes 1200 and 360.
    if (*sweep < 0) {
        *sweep = -*sweep;
        *start -= *sweep;
    }
    if (*start < 0) *start += 360;
    const auto p =
        rounded(made(ed, kArc), {centre.x, centre.y, radius, *start * 4.0, *sweep * 4.0}, kRadiusLimit);
    if (p) store(ed, *p);
}

// The number of construction points decides what they mean: three lie on the circle, two are the
// ends of a diameter, and one is the centre, with the radius still to be picked.
void circleByPicks(SymbolEditing& ed) {
    Primitive c = made(ed, kCircle);
    if (ed.Cp[0].set && ed.Cp[1].set && ed.Cp[2].set) {
        const auto arc = ThreePointArc(cp(ed, 2), cp(ed, 1), cp(ed, 0));
        ConstructionPointsClear(ed);
        const auto p = arc ? rounded(c, {arc->cx, arc->cy, arc->r}, kCoordinateLimit) : std::nullopt;
        if (!p) {
            OutOfRangeMessage(ed);
            return;
        }
        store(ed, *p);
        return;
    }
    if (ed.Cp[0].set && ed.Cp[1].set) {
        // Copied because the next line empties both points. (0, 0) and (60, 80) give centre (30,
        // 40) and radius 50.
        const RealPoint a = cp(ed, 0), b = cp(ed, 1);
        ed.Cp[0] = ed.Cp[1] = {};
        const auto p =
            rounded(c, {(a.x + b.x) / 2, (a.y + b.y) / 2, std::round(std::hypot(a.x - b.x, a.y - b.y) / 2)},
                    kCoordinateLimit);
        if (p) store(ed, *p);
        return;
    }
    pickFrame(ed);
    std::optional<RealPoint> centre;
    if (ed.Cp[0].set) {
        centre = cp(ed, 0);
    } else {
        centre = takePoint(
            ed, [&](RealPoint p) { ed.k.Gfx.DrawCircle(int16_t(p.x), int16_t(p.y), kPreviewSize); });
    }
    if (!centre) return;
    reference(ed, *centre);
    // Serves both the preview and the stored circle, so the two agree. A pick 30 across and 40 up
    // gives 50; a radius that rounds to 0 is replaced by 100, so a pick on the centre still makes
    // a circle.
    auto radiusAt = [&](RealPoint p) {
        const double r = std::round(std::hypot(p.x - centre->x, p.y - centre->y));
        return r == 0 ? double(kZeroCircleRadius) : r;
    };
    const auto edge = takePoint(ed, [&](RealPoint p) {
        ed.k.Gfx.DrawCircle(int16_t(centre->x), int16_t(centre->y), int16_t(radiusAt(p)));
    });
    if (!edge) return;
    const auto p = rounded(c, {centre->x, centre->y, radiusAt(*edge)}, kRadiusLimit);
    if (p) store(ed, *p);
}

// The centre comes from typedStart and the radius counts without its sign, so one number completes
// the circle and no pick follows.
void circleTyped(SymbolEditing& ed) {
    const RealPoint centre = typedStart(ed);
    const auto r = PromptValue(ed, "R " + ed.UnitLabel + "- ");
    if (!r) return;
    const double radius = std::fabs(*r * ed.TypedValueFactor);
    if (radius > kCoordinateLimit) {
        OutOfRangeMessage(ed);
        return;
    }
    const auto p = rounded(made(ed, kCircle), {centre.x, centre.y, radius}, kCoordinateLimit);
    if (p) store(ed, *p);
}

// The new TEXT or marker follows the cursor (or CP1) until a pick; F9 turns a TEXT, F10 deletes it.
void dragNew(SymbolEditing& ed, bool text) {
    // The element is already in the symbol: it is erased from view and marked as moving, and each
    // pass of the loop rewrites its position. The pick only ends the move.
    ItemErase(ed);
    ItemMarkMoving(ed);
    ed.k.Gfx.Refresh();
    ed.k.Gfx.SetDrawState(1, 1);
    // A reference, since the store calls below are given ed and not p; changes to a copy would be
    // lost to them.
    Primitive& p = ed.Item.primitive;
    for (;;) {
        CursorWait(ed);
        CursorReadout(ed);
        const RealPoint at = ed.Cp[0].set ? cp(ed, 0) : real(ed.Pick.x, ed.Pick.y);
        if (text && ed.functionKey() == editor_key::kF9 && ed.WaitMenu == m::kDrag) {
            ed.functionKey() = 0;
            // Counts quarter turns and wraps: 3 + 1 = 4, and 4 & 3 is 0.
            p.rotation = static_cast<int16_t>((p.rotation + 1) & 3);
            ElementAttrStore(ed);
        }
        if (ed.functionKey() == editor_key::kF10) {
            ed.functionKey() = 0;
            // Cancelling has to delete, because the element was stored before the drag began.
            ed.k.DbSymbols.DeleteElement(ed.Symbol, ed.Item.number);
            ed.sh.MessageLineClear();
            SymbolViewRedrawNoClear(ed.k, ed.Symbol);
            return;
        }
        p.g[0] = static_cast<int16_t>(at.x);
        p.g[1] = static_cast<int16_t>(at.y);
        ElementGeometryStore(ed);
        DrawItem(ed, p.type, ed.Item.number);
        ViewPickDuringWait(ed, m::kDrag);
        if (ed.Event != 1) continue;
        ItemUnmarkMoving(ed);
        SymbolViewRedrawNoClear(ed.k, ed.Symbol);
        reference(ed, at);
        // A marker uses up the construction points and switches the readout off; a text leaves
        // both as they are.
        if (!text) {
            ConstructionPointsClear(ed);
            ed.ReadoutOn = false;
        }
        return;
    }
}

void textPlace(SymbolEditing& ed) {
    ed.k.Menu.Show(m::kDrag, 0);
    ed.sh.MessageText = "TXT - ";
    ed.sh.MessageLineInput();
    // MessageText carries the prompt in and the typed line out, so the line is copied before
    // another message takes its place. An aborted or empty input stores nothing.
    const std::string typed = ed.sh.MessageText;
    if (ed.sh.result().status != 0 || typed.empty()) {
        ed.sh.MessageLineClear();
        return;
    }
    // In a text, width carries the size class and g[2] the number of characters: "R12" stores 3.
    Primitive p{.type = kText, .layer = ed.OutlineLayer, .width = ed.TextSizeClass, .text = typed};
    p.g = {ed.Pick.x, ed.Pick.y, static_cast<int16_t>(typed.size()), 0, 0};
    if (!store(ed, p)) return;
    ed.message("<F9> to rotate 90 deg");
    dragNew(ed, true);
}

void markerPlace(SymbolEditing& ed) {
    // A marker is a circle of fixed radius on layer 0 with width 0, so it bypasses made, which
    // would give it the outline layer and width.
    Primitive p{.type = kCircle, .layer = 0, .width = 0};
    p.g = {ed.Pick.x, ed.Pick.y, kMarkerRadius, 0, 0};
    if (!store(ed, p)) return;
    ed.k.Menu.Show(m::kDrag, 0);
    dragNew(ed, false);
}

// A failed store's message stays on the message line.
CreationEnd pathEnd(PathEnd end) {
    return end == PathEnd::Cancelled ? CreationEnd::UsageMessage : CreationEnd::Loop;
}

CreationEnd create(SymbolEditing& ed, int16_t menu, CreationSwitches switches) {
    const bool typed = switches.typed;
    ed.k.View.Mode42(0, 1);
    // Snap leaves the grid point in the result block. It is copied back to Pick before the
    // dispatch, because typed starts, texts and markers take their position from there.
    ed.k.Grid.Snap(0, 0, ed.Pick.x, ed.Pick.y, ed.GridValue);
    ed.Pick.x = ed.sh.result().x;
    ed.Pick.y = ed.sh.result().y;
    const PathStart path{.creationMenu = menu, .arcKey = switches.pathArcKey};
    switch (commandOf(menu, ed.Pick.entry)) {
        case Command::Path:
            return pathEnd(StraightPath(ed, path));
        case Command::TangentArcPath:
            return pathEnd(TangentArcPath(ed, path));
        case Command::Line:
            typed ? lineTyped(ed) : lineByPicks(ed);
            break;
        case Command::Rect:
            typed ? rectTyped(ed) : rectByPicks(ed);
            break;
        case Command::Arc:
            typed ? arcTyped(ed) : arcByPicks(ed);
            break;
        case Command::Circle:
            typed ? circleTyped(ed) : circleByPicks(ed);
            break;
        case Command::Text:
            textPlace(ed);
            // Brings the creation menu back and returns, so the Menu.Show(0, 1) at the end isn't
            // reached; the marker does the same.
            ed.k.Menu.Show(menu, 1);
            SymbolViewRedrawNoClear(ed.k, ed.Symbol);
            return CreationEnd::Loop;
        case Command::Marker:
            markerPlace(ed);
            ed.k.Menu.Show(menu, 1);
            SymbolViewRedrawNoClear(ed.k, ed.Symbol);
            return CreationEnd::Loop;
        case Command::None:
            return CreationEnd::Loop;
    }
    // Reached by line, rectangle, arc and circle alone, whether they stored something or were
    // cancelled.
    ed.k.Menu.Show(0, 1);
    return CreationEnd::Loop;
}
}  // namespace

// Gives nothing when the input ends with a status or an input error, or when ReadPromptNumber
// finds no value in it. The handlers then return without storing.
std::optional<double> PromptValue(SymbolEditing& ed, const std::string& prompt) {
    ed.sh.MessageText = prompt;
    ed.sh.NumericInputCheck();
    if (ed.sh.result().status != 0 || ed.sh.InputError != 0) return std::nullopt;
    const PromptNumber n = ReadPromptNumber(ed.sh.MessageText);
    if (n.kind != PromptNumber::Kind::Value) return std::nullopt;
    return n.value;
}

// Differs from CreateMenu47Handler only in the menu passed on, which decides how commandOf reads
// the entry and which menu is shown again.
CreationEnd CreateMenu42Handler(SymbolEditing& ed, CreationSwitches switches) {
    return create(ed, m::kConductorCreate, switches);
}

CreationEnd CreateMenu47Handler(SymbolEditing& ed, CreationSwitches switches) {
    return create(ed, m::kOutlineCreate, switches);
}

}  // namespace aw
