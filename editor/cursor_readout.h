#pragma once
// How every operation of the editors waits for the pointer: snapped to the grid and kept inside the
// legal area, with a rubber figure, zooming and panning on the view menu without ending the
// operation; the read-out of the cursor against the reference point; and the construction points
// CP1..CP3 that stand in for the cursor where exact points are needed.
#include <cstdint>
#include <string>

#include "editor/symbol_editing.h"

namespace aw {

// The read-out text of an offset in database units (mils), with the angle when asked.
std::string ReadoutText(const SymbolEditing& ed, double dx, double dy, bool withAngle);

// After every cursor event: F1 turns the read-out on and off; the text is rewritten when the offset
// changed; the reference point is marked.
void CursorReadout(SymbolEditing& ed);
// Menu 41: the reference at the pick (entry 6) or at CP1, CP2, CP3 (entries 5, 4, 3) when set.
void ReferencePointSet(SymbolEditing& ed, int16_t entry);
// The set points marked; F10 clears them.
void ConstructionPointMarkers(SymbolEditing& ed);
void ConstructionPointsClear(SymbolEditing& ed);

// The snapped wait: ed.Pick and ed.Event hold the event, ed.WaitMenu its menu.
void CursorWait(SymbolEditing& ed);
void CursorWaitRubber(SymbolEditing& ed);
// A pick of the view menu acts during an operation, which then goes on waiting on `operationMenu`.
void ViewPickDuringWait(SymbolEditing& ed, int16_t operationMenu);

enum class PointSource { Cursor, Typed, Entry, End, Centre };
// One more construction point from the source; false (with the out-of-range message where the point
// lies outside the legal area) when none was set.
bool ConstructionPoint(SymbolEditing& ed, PointSource source);
// F2, F3, F4: the prompt, a pick, then the point at the end, the centre or the entry picked.
bool ConstructionPointPick(SymbolEditing& ed, PointSource source);

}  // namespace aw
