#pragma once
// The board's drawing parameters as the database carries them: the parameter items 2001 to 2008,
// and the synchronisation that makes the kernel's working values follow them at the start of every
// program that works on the database.
#include <cstdint>

#include "browser/trace_width_item.h"
#include "kernel/parameter_map.h"

namespace aw {

class Shell;

namespace parameter_items {
// The parameter area holds seven layout text classes.
inline constexpr int kTextClasses = param_byte::kTextLineWidths.count;
}  // namespace parameter_items

// Resets the working values to the system defaults, overrides them with what the items hold and
// re-creates every item that is missing, so that all five items exist afterwards.
void ParameterSyncRoutine(Shell& sh);

// Each replaces its item with one built from the current working values. Item 2001 and its
// TraceWidthItemCreate are shared with the utilities (browser/trace_width_item.h).
void TextSizeItemCreate(Shell& sh);
void OutlineWidthItemCreate(Shell& sh);
void DefaultPadItemCreate(Shell& sh);

}  // namespace aw
