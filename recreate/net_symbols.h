#pragma once
// The trace program's net symbols: library symbols with the special handle -10000 - key, named
// after a net, that keep trace segments as LINE elements (the symbol editor can later edit them as a
// layout object); and the link counters of the trace points, recounted over all traces.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace aw {

inline constexpr int16_t kNetSymbolBase = -10000;
inline constexpr std::string_view kSymbolMemoryFull = "No more space in symbol memory";

// Trace point flags: a break point still to be linked, a point linked to a via, to a component pin.
inline constexpr int16_t kBreakPoint = 1;
inline constexpr int16_t kViaLinked = 2;
inline constexpr int16_t kPadLinked = 4;

// The net that segments are moved into: the key of its menu-2 entry and its name.
struct CurrentNet {
    int16_t key = 0;
    std::string name = "@GND";
    int16_t handle() const { return static_cast<int16_t>(kNetSymbolBase - key); }
};

// Points linked to pads, to vias, and break points left.
struct LinkCounters {
    int pads = 0;
    int vias = 0;
    int breaks = 0;
};
// Behind the first three characters of menu 0's entries 12 (pads), 10 (vias) and 8 (break points).
void LinkCountersShow(Shell& shell, const LinkCounters& counters);

// The current net's symbol, made with its "SPL0" text when there is none: 0, or 1 when the symbol
// memory refuses it (the message and a beep). `handle` is the symbol's.
int16_t NetSymbolGet(Shell& shell, const CurrentNet& net);
// The segment as a LINE of the net symbol, drawn: 0, or 1 when the symbol memory is full (the
// message). `element` is the new line's number.
int16_t NetLineAdd(Shell& shell, int16_t handle, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   int16_t layer, int16_t width, int16_t& element);
// 1 when the net symbol has this line on this layer already, either way round (the message), else 0.
int16_t NetLineDuplicate(Shell& shell, const CurrentNet& net, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int16_t layer);

// Recounts the link counters over every trace and deletes the traces of fewer than two points.
LinkCounters TraceRecount(Shell& shell);

}  // namespace aw
