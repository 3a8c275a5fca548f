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

// A trace point as read and written, with the link the kernel keeps for it in the words
// DbTraces.LinkPoint takes: pin `linkB` of component `linkA`, via `linkA` when `linkB` is 0, none
// when `linkA` is 0.
struct TracePointRecord {
    int16_t x = 0, y = 0, flags = 0, layer = 0, width = 0;
    int16_t linkA = 0, linkB = 0;
};
// Point n of the trace, when it exists.
bool TracePointRead(Shell& shell, int16_t trace, int16_t n, TracePointRecord& point);
// Appends a copy of the point with the flags given, linked to the point's pin or via while that
// still lies where the point does (the kernel writes a link only by moving the point onto it).
// False when the trace memory is full.
bool TracePointAppend(Shell& shell, int16_t trace, const TracePointRecord& point, int16_t flags);

// Removes the segment from point k to point k + 1 of the trace: points 1..k and k + 1..last become
// traces of their own (a piece of fewer than 2 points is dropped), drawn in colour 7; the points keep
// their whole flag words and their links. 0 done, 1 the trace memory is full ("Lacking space in
// working memory" on the message line; the trace stays).
int16_t TraceSplit(Shell& shell, int16_t trace, int16_t k);

// Rebuilds every trace whose flags carry `traceBit` without its box-selected segments; the points
// keep their link bits and their links. The cleanup program draws for good first (`drawForGood`).
// 0 done, 1 the trace memory is full (the message, a beep; the trace in hand stays, those rebuilt
// before stay rebuilt).
int16_t MarkedSegmentDeletion(Shell& shell, int16_t traceBit, bool drawForGood);

}  // namespace aw
