/*
 * Keeps geometry within the coordinate limits and the layer and width selections in step with the
 * menus and kernel parameters. The range checks cover a finished primitive, the points of a drag
 * and a proposed stretch, which reaches the primitive only if it passes. The menu picks read the
 * value behind an entry, change a selection in the shared editing state and end in
 * LayerWidthApply, which passes the whole state on to the kernel.
 */
#include "editor/range_checks.h"

#include <cmath>

#include "kernel/parameter_map.h"

namespace aw {

namespace {
using namespace primitive_type;

// The check-marked entry of a layer in the layer menus.
constexpr int16_t kLayerEntryBase = 17;
// The width menu's entry of width index 0.
constexpr int16_t kWidthEntryBase = 2;
constexpr int16_t kWidthIndexes = 16;

// The limit itself is still inside, while infinities and NaN are refused.
bool inside(double v) {
    return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit;
}
bool inside(RealPoint p) {
    return inside(p.x) && inside(p.y);
}

// Testing both sides on each axis makes the sign of the radius irrelevant.
bool circleInside(double x, double y, double r) {
    return inside(x + r) && inside(x - r) && inside(y + r) && inside(y - r);
}

int16_t pickedValue(SymbolEditing& ed, int16_t menu, int16_t entry) {
    return readMenuEntry(ed.sh, menu, entry).value;
}
}  // namespace

// Together with the outline layers 0 and 15 this covers 0 to 15 without overlap.
bool isConductorLayer(int16_t layer) {
    return layer >= 1 && layer <= 14;
}
bool isOutlineLayer(int16_t layer) {
    return layer == 0 || layer == 15;
}

bool PrimitiveInRange(const Primitive& p) {
    const auto& g = p.g;
    if (!inside(RealPoint{double(g[0]), double(g[1])})) return false;
    switch (p.type) {
        case kLine:
            return inside(RealPoint{double(g[2]), double(g[3])});
        case kRect:
            // The far corner is added up in double, so 30000 + 10000 is tested as 40000 and cannot
            // wrap round as a 16-bit word.
            return inside(double(g[0]) + g[2]) && inside(double(g[1]) + g[3]);
        case kCircle:
            return circleInside(g[0], g[1], g[2]);
        case kArc: {
            // An arc is judged by its radius and its two end points. g[4] is relative to the start
            // angle g[3], so the end lies at their sum.
            if (std::abs(int(g[2])) > kRadiusLimit) return false;
            return inside(ArcPoint(p, g[3])) && inside(ArcPoint(p, g[3] + g[4]));
        }
        default:
            // For the remaining types only the anchor point counts.
            return true;
    }
}

void RangeFrameDraw(KernelClient& k) {
    k.Gfx.SetDrawState(1, 1);
    k.Gfx.DrawRect(-16000, -16000, 32000, 32000);
}

int16_t OutOfRangeMessage(SymbolEditing& ed) {
    ed.sh.context().speaker.beep();
    RangeFrameDraw(ed.k);
    ed.sh.MessageText = std::string(kOutOfRangeText);
    ed.sh.MessageLineInput();
    ed.sh.MessageLineClear();
    // The fixed 1 lets a range check return this call directly as its refusal.
    return 1;
}

int16_t PrimitiveRangeCheck(SymbolEditing& ed, const Primitive& p) {
    return PrimitiveInRange(p) ? 0 : OutOfRangeMessage(ed);
}

// Tests the dragged points, not the geometry in p, which supplies only the type and a circle's
// radius. For a RECT, second is the opposite corner, not a size.
bool DragRangeCheck(const Primitive& p, RealPoint first, RealPoint second) {
    if (!inside(first)) return false;
    switch (p.type) {
        case kLine:
        case kRect:
        case kArc:
            return inside(second);
        case kCircle:
            return circleInside(first.x, first.y, p.g[2]);
        default:
            return true;
    }
}

bool StretchRangeCheck(Primitive& p, const StretchResult& s) {
    using Kind = StretchResult::Kind;
    switch (p.type) {
        case kLine: {
            const auto x = storedWord(s.point.x, kCoordinateLimit);
            const auto y = storedWord(s.point.y, kCoordinateLimit);
            // Both words are converted before either is assigned, so a refused stretch leaves the
            // primitive as it was. The other cases keep the same rule.
            if (!x || !y) return false;
            p.g[2] = *x;
            p.g[3] = *y;
            return true;
        }
        case kRect: {
            const auto dx = storedWord(s.dx, kRadiusLimit);
            const auto dy = storedWord(s.dy, kRadiusLimit);
            // Each size has its own limit, and the corner it leads to must also lie inside: two
            // acceptable numbers can still add up to a point outside.
            if (!dx || !dy || !inside(double(p.g[0]) + *dx) || !inside(double(p.g[1]) + *dy)) return false;
            p.g[2] = *dx;
            p.g[3] = *dy;
            return true;
        }
        case kCircle: {
            const auto r = storedWord(s.r, kRadiusLimit);
            if (!r || !circleInside(p.g[0], p.g[1], *r)) return false;
            p.g[2] = *r;
            return true;
        }
        case kArc: {
            if (s.kind == Kind::Radius) {
                // The radius change has tested the new ends already.
                const auto r = storedWord(s.r, kRadiusLimit);
                if (!r) return false;
                p.g[2] = *r;
                return true;
            }
            auto stored = StoredArc(s.arc, p);
            if (!stored) return false;
            // Only a moved end is normalised, and on the copy, before it replaces the primitive.
            if (s.kind == Kind::EndMove) ArcNormalize(*stored);
            p = *stored;
            return true;
        }
        default:
            return false;
    }
}

int16_t LayerClassCheck(SymbolEditing& ed, int16_t pickStatus, const Primitive& p) {
    // A failed pick is passed on first, because p is then not a primitive the user chose.
    if (pickStatus != 0) return pickStatus;
    if (!ed.ConductorMode && !isOutlineLayer(p.layer)) {
        ed.message(kConductorRefused);
        return 1;
    }
    if (ed.ConductorMode && !isConductorLayer(p.layer)) {
        ed.message(kOutlineRefused);
        return 1;
    }
    return 0;
}

void EditorLayerToggle(SymbolEditing& ed, int16_t entry) {
    const int16_t layer = pickedValue(ed, editor_menu::kLayerDisplay, entry);
    if (layer < 0 || layer > 15) return;
    ed.k.Layer.GetVisible(layer);
    // Flips the state GetVisible has just answered with, 1 to 0 and 0 to 1, so no other kernel
    // call may come between the two.
    ed.k.Layer.SetVisible(layer, ed.sh.result().x ^ 1);
}

// A value that names no layer of the menu's class, or no width, changes nothing: the check marks go
// back to the selections as they stand.
template <class Valid>
void selectionPick(SymbolEditing& ed, int16_t menu, int16_t entry, Valid valid, int16_t& selection) {
    const int16_t value = pickedValue(ed, menu, entry);
    if (valid(value)) {
        // The selection is a reference into the editing state, so LayerWidthApply below already
        // works with the new value.
        selection = value;
        ed.k.Menu.Show(editor_menu::kMain, 1);
    }
    LayerWidthApply(ed);
}

void ConductorLayerPick(SymbolEditing& ed, int16_t entry) {
    selectionPick(ed, editor_menu::kConductorLayers, entry, isConductorLayer, ed.ConductorLayer);
}

void OutlineLayerPick(SymbolEditing& ed, int16_t entry) {
    selectionPick(ed, editor_menu::kOutlineLayers, entry, isOutlineLayer, ed.OutlineLayer);
}

void LineWidthPick(SymbolEditing& ed, int16_t entry) {
    auto isWidthIndex = [](int16_t index) { return index >= 0 && index < kWidthIndexes; };
    selectionPick(ed, editor_menu::kWidths, entry, isWidthIndex, ed.ConductorWidthIndex);
}

void AltLayerPick(SymbolEditing& ed, int16_t entry) {
    ed.AltLayerValue = pickedValue(ed, editor_menu::kAltLayer, entry);
    ed.k.Menu.Show(editor_menu::kMain, 1);
    LayerWidthApply(ed);
}

void LayerWidthApply(SymbolEditing& ed) {
    KernelClient& k = ed.k;
    // Width entries count up and layer entries count down: width index 3 marks entry 5, layer 15
    // marks entry 2 and layer 0 entry 17. The selections must therefore be valid before this call.
    k.Menu.Select(editor_menu::kWidths, ed.ConductorWidthIndex + kWidthEntryBase);
    k.Menu.Select(editor_menu::kConductorLayers, kLayerEntryBase - ed.ConductorLayer);
    k.Menu.Select(editor_menu::kOutlineLayers, kLayerEntryBase - ed.OutlineLayer);
    // Both current layers are switched on, so that new items do not land on a hidden layer.
    k.Layer.SetVisible(ed.ConductorLayer, 1);
    k.Layer.Apply();
    k.Layer.SetVisible(ed.OutlineLayer, 1);
    k.Layer.Apply();
    k.Param.Set(param_byte::kOutlineLayer, ed.OutlineLayer);
    k.Param.Set(param_byte::kConductorLayer, ed.ConductorLayer);
    k.Param.Set(param_byte::kConductorWidthIndex, ed.ConductorWidthIndex);
    k.Param.Set(param_byte::kOutlineWidth, ed.OutlineWidth);
}

}  // namespace aw
