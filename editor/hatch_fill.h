#pragma once
// The hatch core of the block program's fill: an outline of straight edges and arcs in, the fill
// lines out. Each hatch line of the family is crossed with every edge and arc; the crossings, kept in
// order along the line, are cleaned of corners the line only touches and of edges it runs along,
// and then paired into fill lines.
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/block_transform.h"

namespace aw {

struct HatchEdge {
    PointI a, b;
};

// An arc in quarter degrees: start in 0..1439, sweep 0..1440 (counter-clockwise).
struct HatchArc {
    int16_t xc = 0, yc = 0, r = 0, start = 0, sweep = 0;
};

struct HatchOutline {
    std::vector<HatchEdge> edges;
    std::vector<HatchArc> arcs;
    int16_t minX = 16000, maxX = -16000, minY = 16000, maxY = -16000;
};

// Adds an element to the outline (a RECT as its four sides, a CIRCLE as a full arc) and extends the
// bounding box by its points within the field. False when a point lies beyond +-16000: a LINE or
// ARC then adds nothing, a RECT's or CIRCLE's outline stays.
bool FillOutlineAdd(HatchOutline& outline, const ElementGeometry& e);

struct HatchSegment {
    PointI a, b;
    bool operator==(const HatchSegment&) const = default;
};

// The fill lines D mils apart (D <= 0 fills at 8) at A degrees across the outline's bounding box.
// `goOn`, asked before each hatch line, may stop the fill (the lines so far stay).
std::vector<HatchSegment> HatchLines(const HatchOutline& outline, int density, int angle,
                                     const std::function<bool()>& goOn = {});

}  // namespace aw
