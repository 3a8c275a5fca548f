#pragma once
// Taking segments out of traces. The kernel holds a trace as a list of points, so a segment in the
// middle can only go by building new traces from the points around it and deleting the old one:
// TraceSplit takes out one segment, MarkedSegmentDeletion every box-selected segment of the marked
// traces. When the trace memory runs out, the trace in hand stays as it was and the pieces already
// made from it are removed again; traces finished before stay finished.
#include <cstdint>
#include <string_view>

#include "shell/shell.h"

namespace aw {

inline constexpr std::string_view kLackingSpace = "Lacking space in working memory";

// Point marks of the box selection: the start point of a selected segment carries both, its end
// point only kSegmentEndMark.
inline constexpr int16_t kSegmentEndMark = 16;
inline constexpr int16_t kSegmentStartMark = 32;
// The point bits a rebuilt trace keeps: break point, via link, pad link.
inline constexpr int16_t kLinkBits = 7;

// Removes the segment from point k to point k + 1 of the trace: points 1..k and k + 1..last become
// traces of their own (a piece of fewer than 2 points is dropped), drawn in colour 7. 0 done, 1 the
// trace memory is full ("Lacking space in working memory" on the message line; the trace stays).
int16_t TraceSplit(Shell& shell, int16_t trace, int16_t k);

// Rebuilds every trace whose flags carry `traceBit` without its box-selected segments. The cleanup
// program draws for good first (`drawForGood`). 0 done, 1 the trace memory is full (the message,
// a beep; the trace in hand stays, those rebuilt before stay rebuilt).
int16_t MarkedSegmentDeletion(Shell& shell, int16_t traceBit, bool drawForGood);

}  // namespace aw
