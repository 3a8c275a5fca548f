#pragma once
// The trace widths of the sixteen trace-width boxes as the database carries them: item 2001
// "LINE    ", one entry a box. Every program that works on a loaded database takes its widths from
// the item and keeps the item whole.
#include <cstdint>

namespace aw {

class Shell;

// Replaces the item with one built from the current widths.
void TraceWidthItemCreate(Shell& sh);
// The default widths become current, then the item's widths override them box by box; an item that
// is missing, holds fewer than fifteen widths or more than the boxes is built again from the widths
// now current.
void TraceWidthSync(Shell& sh);

}  // namespace aw
