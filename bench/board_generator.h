#pragma once
// Synthetic boards for tests, the demonstration and the benchmarks: the photoplot layers of both sides
// in RS-274-D (format 2.3, leading zeros omitted, inches, "*" block ends), the aperture table that
// gives their D-codes, and beside them the true netlist and placement they were drawn from.
// Deterministic from the seed; written as it is generated, so memory does not grow with the size.
//
// The board is a grid of cells. Each cell holds a DIP (through-hole) or SO (surface) package with its
// pins on two rows, plus axial resistors (through-hole, one pin on each row) and chip capacitors
// (surface, both pins on one row). Pins of a row are joined in nets by two-layer routing: a solder-side
// stub from the pin (surface pins first through a via beside the pad) to a component-side track of
// the net in the channel beside the row, with a via at each end. Each net has a track of its own, so
// nothing crosses on a layer. The last pin of a row and the first of the same row in the next cell
// form a net on the outermost track. Large boards get hatched copper-balancing areas, isolated copper
// that belongs to no net, on both sides between the rows and within the routed copper's extents.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace aw {

struct BoardSpec {
    uint64_t seed = 1;
    int columns = 2;   // cells across, 1400 mils each
    int rows = 1;      // cells up, 1000 mils each
    int fill = 0;      // hatch strokes per cell and layer in the balancing areas; 0 for none
    int x_origin = 0;  // lower left corner of the board, mils
    int y_origin = 0;
};

// A board whose component-side layer takes at least about `bytes` bytes (within a few percent).
BoardSpec BoardSpecForSize(uint64_t bytes, uint64_t seed = 1);

struct BoardStreams {
    std::ostream& component_side;
    std::ostream& solder_side;
    std::ostream& apertures;  // "size,line,round,square" records, ended by 999,0,0,0
    std::ostream& netlist;    // "NET name pin pin ...", pins as REF.NUMBER
    std::ostream& placement;  // "COMP ref package mount x y", "PIN ref.number x y mount", "VIA x y net"
};

struct BoardSummary {
    int components = 0;
    int pins = 0;
    int vias = 0;
    int nets = 0;
    uint64_t flashes[2] = {0, 0};  // component side, solder side
    uint64_t draws[2] = {0, 0};
    uint64_t bytes[2] = {0, 0};
    int xmin = 0;  // extents of every position on either layer, mils
    int ymin = 0;
    int xmax = 0;
    int ymax = 0;
};

BoardSummary GenerateBoard(const BoardSpec& spec, BoardStreams& streams);

// Writes NAMEC.GBR (component side), NAMES.GBR (solder side), NAME.APT, NAME.NET and NAME.PLC into
// `folder`, which must exist. `name` should have at most 7 characters (DOS names). Throws
// std::runtime_error when a file cannot be written.
BoardSummary WriteBoard(const BoardSpec& spec, const std::string& folder, const std::string& name);

}  // namespace aw
