#pragma once
// The guards of the symbol database's ranges: a new primitive before it is stored, a primitive
// dragged or stretched, the out-of-range message with the frame of the legal area; the check that a
// picked primitive belongs to the layer class of the current mode; and the menus that choose the
// conductor layer, the outline layer and the conductor width.
#include <cstdint>

#include "editor/symbol_editing.h"

namespace aw {

inline constexpr std::string_view kOutOfRangeText = "Out of Range !!  <ENTER> to continue";
inline constexpr std::string_view kConductorRefused = "Conductor !!";
inline constexpr std::string_view kOutlineRefused = "Outline !!";

bool isConductorLayer(int16_t layer);
bool isOutlineLayer(int16_t layer);

// Whether a new primitive or entry (kind primitive_type::kEntry) lies in the legal area.
bool PrimitiveInRange(const Primitive& p);
// 0 in range; 1 out of range, after the message.
int16_t PrimitiveRangeCheck(SymbolEditing& ed, const Primitive& p);
int16_t OutOfRangeMessage(SymbolEditing& ed);
void RangeFrameDraw(KernelClient& k);

// A primitive that keeps its shape and moves: its new first point and its new second point (LINE),
// far corner (RECT) or other end (ARC, whose first point is the new centre). True when accepted.
bool DragRangeCheck(const Primitive& p, RealPoint first, RealPoint second);

// The results of a stretch: the new point (LINE), size (RECT), radius (CIRCLE, ARC radius change)
// or arc (three-point stretch, end move).
struct StretchResult {
    enum class Kind { Plain, ThreePoint, EndMove, Radius };
    Kind kind = Kind::Plain;
    RealPoint point;
    double dx = 0, dy = 0;
    double r = 0;
    ArcValues arc;
};
// Writes the stretched geometry into the primitive when it is legal; false (and nothing written)
// when it is not.
bool StretchRangeCheck(Primitive& p, const StretchResult& s);

// After a primitive pick: the pick's own status when it failed, 1 with the message when the
// primitive is of the other layer class than the current mode, else 0.
int16_t LayerClassCheck(SymbolEditing& ed, int16_t pickStatus, const Primitive& p);

// The menus of the layers and widths, each with the picked entry.
void EditorLayerToggle(SymbolEditing& ed, int16_t entry);
void ConductorLayerPick(SymbolEditing& ed, int16_t entry);
void OutlineLayerPick(SymbolEditing& ed, int16_t entry);
void LineWidthPick(SymbolEditing& ed, int16_t entry);
void AltLayerPick(SymbolEditing& ed, int16_t entry);
// The check marks, the shown layers and the parameter bytes of the current selections.
void LayerWidthApply(SymbolEditing& ed);

}  // namespace aw
