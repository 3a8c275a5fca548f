#pragma once
// The pick of the editors: the kernel offers the candidates near the cursor and the editor's own hit
// test decides which one was meant (a rectangle at its outline, a line near its infinite line, a
// circle or arc on its ring); the entry pick; the one store of every new primitive or entry; the
// write-backs of the item in hand; and the re-orientation of a LINE or RECT before a drag.
#include <cstdint>

#include "editor/symbol_editing.h"

namespace aw {

inline constexpr std::string_view kCandidatePrompt = "HIT - select   F10 - skip";
inline constexpr std::string_view kLibraryFull = "Library full";

// Whether the cursor picks the primitive within the tolerance. TEXT always does.
bool PrimitiveHitTest(const Primitive& p, RealPoint cursor, int tolerance);

// 0 with the item in hand, or the failing status when no primitive is near the cursor.
int16_t PrimitivePick(SymbolEditing& ed);
// The same search, on from the candidate after the item in hand.
int16_t PrimitivePickNext(SymbolEditing& ed);
// Select mode: the candidate shown highlighted until a pick takes it or F10 skips it.
bool CandidateConfirm(SymbolEditing& ed);
// 0 with the entry in hand, or the failing status.
int16_t EntryPick(SymbolEditing& ed);

// The primitive appended to the symbol as it stands, without a check or a drawing: false when the
// kernel refused it (the library is full, or the type is none of the five).
bool ElementRecordAdd(Shell& sh, int16_t symbol, const Primitive& p);
// Stores the item (a new primitive, or an entry of kind primitive_type::kEntry) and draws it: 0 and
// its number in the item, or 1 when it is out of range or the library is full (told).
int16_t AddElement(SymbolEditing& ed, ItemInHand& item);

void EntryMoveStore(SymbolEditing& ed);
void EntryDataStore(SymbolEditing& ed);
void ElementGeometryStore(SymbolEditing& ed);
// The element record the kernel answered with, into the item in hand (a TEXT cut to its length).
void TakeElementRecord(SymbolEditing& ed);
void ElementAttrStore(SymbolEditing& ed);

enum class DragKind { Move, Stretch };
// A LINE or RECT in hand turned so that its picked end leads (move) or trails (stretch), stored.
void PrimitiveNormalisation(SymbolEditing& ed, DragKind kind);

// The second point of the LINE in hand swung about its fixed first point towards the cursor, its
// length kept, as reals for the stretch's range check; the read-out then measures from the fixed
// point with the angle.
RealPoint LineSwingPoint(SymbolEditing& ed);

}  // namespace aw
