/*
 * Generates a reproducible two-sided board as two Gerber layers, an aperture table, a netlist and
 * a placement list. BoardGenerator works row by row: planCell places parts, planNets joins their
 * pins, writeRow and writeFill emit the copper, and the row is dropped, so memory does not grow
 * with the number of rows. The random choices come from one seeded generator, so the order of its
 * draws decides the board. LayerWriter turns flashes and lines into text and counts it.
 * BoardSpecForSize uses such counts from trial runs to reach a wanted file size; WriteBoard sends
 * a board to files.
 */
#include "bench/board_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <vector>

namespace aw {

namespace {

// Coordinates are in thousandths of an inch. From the bottom of a cell upwards come tracks at 50
// to 200, pins at 300 and 600, tracks at 700 to 850 and the fill at 900 to 980; the next cell's
// first track follows at 1050. A change to one of these constants has to keep the bands apart.
constexpr int kCellWidth = 1400;
constexpr int kCellHeight = 1000;
constexpr int kBottomRow = 300;  // y of the bottom pin row in its cell
constexpr int kRowSpacing = 300;
constexpr int kTracks = 4;  // per channel; track 0, the outermost, joins neighbouring cells
constexpr int kTrackPitch = 50;
constexpr int kInnerTrack = 100;  // distance of the innermost track from its row
// Fits between pads and tracks: a 40 mil via centred here spans 35 to 75 from the row, clear of a
// 50 mil chip pad, which reaches 25, and of a via on the innermost track, which begins at 80.
constexpr int kSurfaceVia = 55;   // distance of a surface pin's via from its row, towards the channel
constexpr int kFillLow = 900;     // the balancing area in its cell
constexpr int kFillHigh = 980;
constexpr int kFillSegment = 20;     // strokes are drawn in pieces of this length
constexpr int kFormatLimit = 99999;  // 2.3 digits

// D-codes of the aperture table written beside the layers.
enum Dcode : int {
    kTraceLine = 10,  // 12 mil
    kFillLine = 11,   // 8 mil
    kRoundPad = 20,   // 60 mil, through-hole pins
    kSquarePad = 21,  // 60 mil, pin 1 of a DIP
    kViaPad = 22,     // 40 mil
    kChipPad = 23,    // 50 mil square, chip capacitors
    kSoPad = 24,      // 30 mil square, SO packages
    kAxialPad = 25,   // 70 mil round, axial resistors
};

// A row gives a size in mils, then the D-codes for lines, round pads and square pads of that size,
// 0 for none: 60,0,20,21 is round pad D20 and square pad D21. It has to agree with the Dcode
// values above.
constexpr const char* kApertureTable =
    "8,11,0,0\r\n12,10,0,0\r\n30,0,0,24\r\n40,0,22,0\r\n50,0,0,23\r\n60,0,20,21\r\n70,0,25,0\r\n999,0,0,"
    "0\r\n";

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

struct Pin {
    int x = 0;
    int y = 0;
    bool surface = false;
    int dcode = 0;
    int component = 0;  // index into the row's components
    int number = 0;
    int net = -1;  // index into the row's nets
};

struct Component {
    std::string ref;
    const char* package = "";
    bool surface = false;
    int x = 0;  // pin 1
    int y = 0;
};

struct Net {
    int side = 0;           // 0 bottom row, 1 top row
    int track = 0;          // 0..kTracks-1
    std::vector<int> pins;  // indexes into the row's pins
};

// Writes one layer, leaving out coordinates that do not change and selecting apertures as needed.
class LayerWriter {
public:
    // The buffer is checked only after a whole command, so it may run past kFlushSize by one. The
    // longest line command, an aperture change with a move and a draw, is 49 characters with
    // five-digit coordinates, which the 64 spare bytes take without reallocating.
    explicit LayerWriter(std::ostream& out) : out_(out) { text_.reserve(kFlushSize + 64); }

    void block(const char* text) {
        text_ += text;
        text_ += "*\r\n";
        flushIfFull();
    }
    void flash(int dcode, int x, int y) {
        select(dcode);
        position(x, y);
        text_ += "D03*\r\n";
        ++flashes_;
        flushIfFull();
    }
    // Consecutive lines share their joint: after 0,0 to 20,0 a line from 20,0 to 40,0 adds just
    // X40D01, with no move. A line of no length is dropped before it can select an aperture.
    void line(int dcode, int x0, int y0, int x1, int y1) {
        if (x0 == x1 && y0 == y1) return;
        select(dcode);
        if (!started_ || x0 != x_ || y0 != y_) {
            position(x0, y0);
            text_ += "D02*\r\n";
        }
        position(x1, y1);
        text_ += "D01*\r\n";
        ++draws_;
        flushIfFull();
    }
    // Has to follow the layer's last command; without it the text still buffered is neither
    // written nor counted in bytes().
    void end() {
        block("M02");
        flush();
    }

    uint64_t flashes() const { return flashes_; }
    uint64_t draws() const { return draws_; }
    uint64_t bytes() const { return bytes_; }
    bool started() const { return started_; }
    const std::array<int, 4>& extents() const { return extents_; }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    void select(int dcode) {
        if (dcode == dcode_) return;
        dcode_ = dcode;
        text_ += "G54D";
        number(dcode);
        text_ += "*\r\n";
    }
    // Coordinates are modal in Gerber, so an unchanged one may be left out, but the first position
    // needs both. The extents follow the centres of flashes and line ends, not the width of the
    // copper.
    void position(int x, int y) {
        if (!started_ || x != x_) {
            text_ += 'X';
            number(x);
        }
        if (!started_ || y != y_) {
            text_ += 'Y';
            number(y);
        }
        if (!started_) extents_ = {x, y, x, y};
        extents_ = {std::min(extents_[0], x), std::min(extents_[1], y), std::max(extents_[2], x),
                    std::max(extents_[3], y)};
        started_ = true;
        x_ = x;
        y_ = y;
    }
    // Writes no leading zeros, so 300 stands for 0.300 inch. Digits are found last first and then
    // reversed; the do loop makes 0 print as one digit, and the unsigned negation also holds for
    // the smallest int.
    void number(int value) {
        if (value < 0) text_ += '-';
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0) text_ += digits[--count];
    }
    void flushIfFull() {
        if (text_.size() >= kFlushSize) flush();
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        bytes_ += text_.size();
        text_.clear();
    }

    std::ostream& out_;
    std::string text_;
    int dcode_ = 0;
    bool started_ = false;
    int x_ = 0;
    int y_ = 0;
    std::array<int, 4> extents_{};
    uint64_t flashes_ = 0;
    uint64_t draws_ = 0;
    uint64_t bytes_ = 0;
};

// One row of cells, planned before it is written: nets join neighbouring cells of the row.
struct CellRow {
    std::vector<Component> components;
    std::vector<Pin> pins;
    std::vector<std::array<std::vector<int>, 2>> cell_pins;  // per cell, per pin row, sorted by x
    std::vector<Net> nets;
};

class BoardGenerator {
public:
    BoardGenerator(const BoardSpec& spec, BoardStreams& streams)
        : spec_(spec),
          streams_(streams),
          random_(spec.seed),
          component_side_(streams.component_side),
          solder_side_(streams.solder_side) {}

    BoardSummary run();

private:
    int addComponent(CellRow& row, char prefix, const char* package, bool surface, int x, int y);
    void addPin(CellRow& row, int cell, int side, int component, int number, int x, int y, bool surface,
                int dcode);
    void planCell(CellRow& row, int cell, int x0, int y0);
    void planNets(CellRow& row);
    void writeRow(const CellRow& row, int y0);
    void writeFill(const CellRow& row, std::size_t cell, int y0);

    const BoardSpec& spec_;
    BoardStreams& streams_;
    Random random_;
    LayerWriter component_side_;
    LayerWriter solder_side_;
    BoardSummary summary_;
    int next_ref_[3] = {1, 1, 1};  // U, R, C
};

// The counters run on over the whole board, so a reference such as U2 is not given twice, while
// the index returned is good only within this row.
int BoardGenerator::addComponent(CellRow& row, char prefix, const char* package, bool surface, int x, int y) {
    int& counter = next_ref_[prefix == 'U' ? 0 : prefix == 'R' ? 1 : 2];
    row.components.push_back({std::string(1, prefix) + std::to_string(counter++), package, surface, x, y});
    ++summary_.components;
    return static_cast<int>(row.components.size() - 1);
}

void BoardGenerator::addPin(CellRow& row, int cell, int side, int component, int number, int x, int y,
                            bool surface, int dcode) {
    row.pins.push_back({x, y, surface, dcode, component, number, -1});
    row.cell_pins[static_cast<std::size_t>(cell)][static_cast<std::size_t>(side)].push_back(
        static_cast<int>(row.pins.size() - 1));
    ++summary_.pins;
}

void BoardGenerator::planCell(CellRow& row, int cell, int x0, int y0) {
    const int bottom = y0 + kBottomRow;
    const int top = bottom + kRowSpacing;
    int x = x0 + 100;

    // The package: pins 1..N/2 along the bottom row, the rest back along the top row.
    static constexpr struct {
        const char* name;
        int pins;
        bool surface;
    } kPackages[] = {
        {"DIP8", 8, false}, {"DIP14", 14, false}, {"DIP16", 16, false}, {"SO8", 8, true}, {"SO14", 14, true}};
    // The bound has to match the number of entries in kPackages.
    const auto& package = kPackages[random_.below(5)];
    const int pitch = package.surface ? 50 : 100;
    const int half = package.pins / 2;
    const int part = addComponent(row, 'U', package.name, package.surface, x, bottom);
    for (int number = 1; number <= package.pins; ++number) {
        const bool lower = number <= half;
        // Numbers run left to right below and back right to left above: on a DIP14 pins 1 to 7
        // stand at x to x + 600, pin 8 at x + 600 over pin 7, and pin 14 at x over pin 1.
        const int px = lower ? x + (number - 1) * pitch : x + (package.pins - number) * pitch;
        const int dcode = package.surface ? kSoPad : number == 1 ? kSquarePad : kRoundPad;
        addPin(row, cell, lower ? 0 : 1, part, number, px, lower ? bottom : top, package.surface, dcode);
    }
    x += (half - 1) * pitch + 150;

    // Up to three smaller parts to the right, as far as the cell has room.
    const int extras = 1 + random_.below(3);
    for (int i = 0; i < extras; ++i) {
        const int kind = random_.below(3);
        if (kind == 0) {
            // No pin goes beyond 1300 in its cell, which leaves 200 to the first pin of the next
            // one. The first part that does not fit ends the filling.
            if (x > x0 + kCellWidth - 100) break;
            const int resistor = addComponent(row, 'R', "AXIAL300", false, x, bottom);
            addPin(row, cell, 0, resistor, 1, x, bottom, false, kAxialPad);
            addPin(row, cell, 1, resistor, 2, x, top, false, kAxialPad);
            x += 150;
        } else {
            if (x + 80 > x0 + kCellWidth - 100) break;
            const int side = kind - 1;
            const int y = side == 0 ? bottom : top;
            const int capacitor = addComponent(row, 'C', "C0805", true, x, y);
            addPin(row, cell, side, capacitor, 1, x, y, true, kChipPad);
            addPin(row, cell, side, capacitor, 2, x + 80, y, true, kChipPad);
            x += 200;
        }
    }
    // The package's top pins were added from right to left. planNets takes front() and back() as
    // the leftmost and rightmost pin, so the lists need sorting.
    for (auto& side : row.cell_pins[static_cast<std::size_t>(cell)])
        std::sort(side.begin(), side.end(), [&](int a, int b) {
            return row.pins[static_cast<std::size_t>(a)].x < row.pins[static_cast<std::size_t>(b)].x;
        });
}

// Needs all cells of the row planned. The outer pass comes first because the inner one takes only
// pins that still have no net.
void BoardGenerator::planNets(CellRow& row) {
    const auto cells = row.cell_pins.size();
    const auto join = [&](int side, int track, const std::vector<int>& pins) {
        const int net = static_cast<int>(row.nets.size());
        row.nets.push_back({side, track, pins});
        for (int pin : pins) row.pins[static_cast<std::size_t>(pin)].net = net;
    };
    for (int side = 0; side < 2; ++side) {
        // The outer track: the last pin of a cell's row to the first of the next cell's.
        for (std::size_t cell = 0; cell + 1 < cells; ++cell) {
            const auto& here = row.cell_pins[cell][static_cast<std::size_t>(side)];
            const auto& next = row.cell_pins[cell + 1][static_cast<std::size_t>(side)];
            // With two pins or more the first and last of a cell differ, so no pin can end up in
            // two outer nets, and neighbouring outer tracks do not overlap.
            if (here.size() >= 2 && next.size() >= 2) join(side, 0, {here.back(), next.front()});
        }
        // The inner tracks: nets of two to four pins of one cell.
        for (std::size_t cell = 0; cell < cells; ++cell) {
            std::vector<int> free;
            for (int pin : row.cell_pins[cell][static_cast<std::size_t>(side)])
                if (row.pins[static_cast<std::size_t>(pin)].net < 0) free.push_back(pin);
            for (std::size_t i = free.size(); i > 1; --i)
                std::swap(free[i - 1], free[static_cast<std::size_t>(random_.below(static_cast<int>(i)))]);
            // Each net gets a track to itself within the cell, so there are at most three on a
            // side. With seven free pins and counts of 4 and 2, tracks 1 and 2 are used and the
            // last pin stays unconnected.
            for (int track = 1; track < kTracks && free.size() >= 2; ++track) {
                const auto count =
                    std::min<std::size_t>(free.size(), 2 + static_cast<std::size_t>(random_.below(3)));
                join(side, track,
                     std::vector<int>(free.end() - static_cast<std::ptrdiff_t>(count), free.end()));
                free.resize(free.size() - count);
            }
        }
    }
}

void BoardGenerator::writeRow(const CellRow& row, int y0) {
    std::ostream& placement = streams_.placement;
    const auto pin_name = [&](const Pin& pin) {
        return row.components[static_cast<std::size_t>(pin.component)].ref + "." + std::to_string(pin.number);
    };
    for (const Component& part : row.components)
        placement << "COMP " << part.ref << ' ' << part.package << ' ' << (part.surface ? "SMD" : "TH") << ' '
                  << part.x << ' ' << part.y << "\r\n";
    for (const Pin& pin : row.pins)
        placement << "PIN " << pin_name(pin) << ' ' << pin.x << ' ' << pin.y << ' '
                  << (pin.surface ? "SMD" : "TH") << "\r\n";

    // Pads: through-hole pins on both sides, surface pins on the component side.
    for (const Pin& pin : row.pins) {
        component_side_.flash(pin.dcode, pin.x, pin.y);
        if (!pin.surface) solder_side_.flash(pin.dcode, pin.x, pin.y);
    }

    // Nets: vias first, then the tracks and stubs.
    struct Route {
        int x, row_y, via_y, track_y;
        bool surface;
    };
    std::vector<Route> routes;
    for (std::size_t n = 0; n < row.nets.size(); ++n) {
        const Net& net = row.nets[n];
        const int direction = net.side == 0 ? -1 : 1;
        const int row_y = y0 + kBottomRow + net.side * kRowSpacing;
        // Bottom nets run below their row, top nets above theirs. With y0 at 0, side 0 and track 0
        // give 300 - (100 + 3 x 50) = 50; side 1 and track 3 give 600 + 100 = 700.
        const int track_y = row_y + direction * (kInnerTrack + (kTracks - 1 - net.track) * kTrackPitch);
        const std::string name = "N" + std::to_string(++summary_.nets);
        streams_.netlist << "NET " << name;
        for (int index : net.pins) {
            const Pin& pin = row.pins[static_cast<std::size_t>(index)];
            streams_.netlist << ' ' << pin_name(pin);
            // A through-hole pin already reaches both sides, so its stub starts at the row and no
            // via is added there.
            const int via_y = pin.surface ? row_y + direction * kSurfaceVia : row_y;
            routes.push_back({pin.x, row_y, via_y, track_y, pin.surface});
            if (pin.surface) {
                placement << "VIA " << pin.x << ' ' << via_y << ' ' << name << "\r\n";
                ++summary_.vias;
            }
            placement << "VIA " << pin.x << ' ' << track_y << ' ' << name << "\r\n";
            ++summary_.vias;
        }
        streams_.netlist << "\r\n";
    }
    // Flashing the row's vias before drawing lets a layer select the via aperture once and the
    // trace aperture once, instead of switching for every net.
    for (const Route& route : routes) {
        if (route.surface) {
            component_side_.flash(kViaPad, route.x, route.via_y);
            solder_side_.flash(kViaPad, route.x, route.via_y);
        }
        component_side_.flash(kViaPad, route.x, route.track_y);
        solder_side_.flash(kViaPad, route.x, route.track_y);
    }
    // Walks routes in the order they were pushed, net by net and pin by pin; both loops must keep
    // that order, or stubs would go to the wrong track.
    std::size_t next_route = 0;
    for (const Net& net : row.nets) {
        int low = 0;
        int high = 0;
        for (std::size_t i = 0; i < net.pins.size(); ++i) {
            const Route& route = routes[next_route++];
            if (route.surface) component_side_.line(kTraceLine, route.x, route.row_y, route.x, route.via_y);
            // Stubs lie on the solder side and tracks on the component side, so a stub can cross
            // another net's track without touching it.
            solder_side_.line(kTraceLine, route.x, route.via_y, route.x, route.track_y);
            low = i == 0 ? route.x : std::min(low, route.x);
            high = i == 0 ? route.x : std::max(high, route.x);
        }
        const int track_y = routes[next_route - 1].track_y;
        component_side_.line(kTraceLine, low, track_y, high, track_y);
    }
}

// Hatched balancing copper across the top of a cell, under the next row's channel, from the cell's
// first pin to its last: it never reaches beyond the routed copper, so a layer's extents (and the
// board frame taken from them) are those of the board without it. The two sides' strokes interleave,
// the component side's first; each layer's strokes run in alternate directions.
void BoardGenerator::writeFill(const CellRow& row, std::size_t cell, int y0) {
    int left = 0;
    int right = 0;
    bool first = true;
    for (const auto& side : row.cell_pins[cell])
        for (int index : side) {
            const int x = row.pins[static_cast<std::size_t>(index)].x;
            left = first ? x : std::min(left, x);
            right = first ? x : std::max(right, x);
            first = false;
        }
    const int strokes = 2 * spec_.fill;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        // Spreads the strokes evenly from 900 to 980, both included: fill 3 gives six strokes, 16
        // apart. The caller comes here only with a positive fill, so strokes - 1 is at least 1 and
        // the division holds.
        const int y = y0 + kFillLow + stroke * (kFillHigh - kFillLow) / (strokes - 1);
        LayerWriter& layer = stroke % 2 == 0 ? component_side_ : solder_side_;
        const bool forward = stroke / 2 % 2 == 0;
        int from = forward ? left : right;
        while (forward ? from < right : from > left) {
            const int to =
                forward ? std::min(from + kFillSegment, right) : std::max(from - kFillSegment, left);
            // A piece starts where the last one ended, so only the first of a stroke needs a move.
            // The final one is cut short at the edge: 100 to 150 is drawn through 120 and 140.
            layer.line(kFillLine, from, y, to, y);
            from = to;
        }
    }
}

BoardSummary BoardGenerator::run() {
    if (spec_.columns < 1 || spec_.rows < 1 || spec_.fill < 0)
        throw std::invalid_argument("board needs at least one cell and no negative fill");
    // With an origin of 0, 71 columns end at 99400 and pass, while 72 would end at 100800. The
    // check precedes all output, so a refused board writes nothing.
    if (spec_.x_origin + spec_.columns * kCellWidth > kFormatLimit ||
        spec_.y_origin + spec_.rows * kCellHeight > kFormatLimit || spec_.x_origin < -kFormatLimit ||
        spec_.y_origin < -kFormatLimit)
        throw std::invalid_argument("board beyond the 2.3 coordinate format");

    streams_.apertures << kApertureTable;
    component_side_.block("G04 Synthetic board, component side");
    solder_side_.block("G04 Synthetic board, solder side");
    for (LayerWriter* layer : {&component_side_, &solder_side_}) {
        layer->block("G90");
        layer->block("G70");
    }
    for (int r = 0; r < spec_.rows; ++r) {
        const int y0 = spec_.y_origin + r * kCellHeight;
        CellRow row;
        row.cell_pins.resize(static_cast<std::size_t>(spec_.columns));
        for (int c = 0; c < spec_.columns; ++c) planCell(row, c, spec_.x_origin + c * kCellWidth, y0);
        planNets(row);
        writeRow(row, y0);
        // The top row has no row above it to balance against.
        if (spec_.fill > 0 && r + 1 < spec_.rows)
            for (std::size_t c = 0; c < row.cell_pins.size(); ++c) writeFill(row, c, y0);
    }
    component_side_.end();
    solder_side_.end();

    const LayerWriter* layers[2] = {&component_side_, &solder_side_};
    bool first = true;
    for (int i = 0; i < 2; ++i) {
        summary_.flashes[i] = layers[i]->flashes();
        summary_.draws[i] = layers[i]->draws();
        summary_.bytes[i] = layers[i]->bytes();
        // A side with no coordinates has no extents to merge. The flag makes the first side that
        // has some replace the zeros in summary_, which would otherwise win the comparisons for a
        // board away from the origin.
        if (!layers[i]->started()) continue;
        const auto& e = layers[i]->extents();
        summary_.xmin = first ? e[0] : std::min(summary_.xmin, e[0]);
        summary_.ymin = first ? e[1] : std::min(summary_.ymin, e[1]);
        summary_.xmax = first ? e[2] : std::max(summary_.xmax, e[2]);
        summary_.ymax = first ? e[3] : std::max(summary_.ymax, e[3]);
        first = false;
    }
    return summary_;
}

// Counts what is written and keeps none of it.
class CountingBuffer final : public std::streambuf {
protected:
    // Reporting every character as taken keeps the stream good; the bytes themselves are added up
    // in LayerWriter.
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

uint64_t ComponentSideBytes(const BoardSpec& spec) {
    CountingBuffer sink;
    std::ostream null(&sink);
    BoardStreams streams{null, null, null, null, null};
    return GenerateBoard(spec, streams).bytes[0];
}

}  // namespace

BoardSummary GenerateBoard(const BoardSpec& spec, BoardStreams& streams) {
    BoardGenerator generator(spec, streams);
    return generator.run();
}

BoardSpec BoardSpecForSize(uint64_t bytes, uint64_t seed) {
    constexpr int kMaxColumns = kFormatLimit / kCellWidth;
    constexpr int kMaxRows = kFormatLimit / kCellHeight;
    BoardSpec spec;
    spec.seed = seed;
    spec.columns = 1;
    spec.rows = 1;
    const double cell = static_cast<double>(ComponentSideBytes(spec));
    const double cells = std::max(1.0, static_cast<double>(bytes) / cell);
    if (cells <= static_cast<double>(kMaxColumns) * kMaxRows) {
        // Cells are 1.4 times as wide as high, and 0.7 is about 1 / 1.4, so the board comes out
        // nearly square: 700 cells give sqrt(490), rounded up to 23 columns, and about 31 rows,
        // 32.2 by 31 inches.
        spec.columns = std::clamp(static_cast<int>(std::ceil(std::sqrt(cells * 0.7))), 1, kMaxColumns);
    } else {
        // The largest board, made heavier with balancing copper: bytes grow linearly with the strokes,
        // which every row but the top one carries. Measured on two rows, the lower one filled.
        spec.columns = kMaxColumns;
        BoardSpec two = spec;
        two.rows = 2;
        const double plain = static_cast<double>(ComponentSideBytes(two));
        two.fill = 10;
        const double per_stroke = (static_cast<double>(ComponentSideBytes(two)) - plain) / 10.0;
        const double extra = static_cast<double>(bytes) - plain / 2 * kMaxRows;
        // Say a plain row takes 100,000 bytes and one unit of fill 20,000. For 29,500,000 bytes,
        // 99 plain rows leave 19,600,000 to make up, shared by 98 filled rows: 19,600,000 /
        // 1,960,000 gives fill 10.
        spec.fill = std::max(1, static_cast<int>(std::ceil(extra / (per_stroke * (kMaxRows - 1)))));
        const double row = plain / 2 + per_stroke * spec.fill;
        // In the same example a filled row takes 300,000 bytes, so 98.3 is rounded up to 99 rows.
        // At least two are needed, as a single row would carry no fill.
        spec.rows = std::clamp(static_cast<int>(std::ceil(static_cast<double>(bytes) / row)), 2, kMaxRows);
        return spec;
    }
    // Measured again at full width, since the lone trial cell had no outer nets and so understates
    // a row.
    const double row = static_cast<double>(ComponentSideBytes(spec));
    spec.rows = std::clamp(static_cast<int>(std::ceil(static_cast<double>(bytes) / row)), 1, kMaxRows);
    return spec;
}

BoardSummary WriteBoard(const BoardSpec& spec, const std::string& folder, const std::string& name) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    const auto open = [](const std::string& path) {
        // Binary mode keeps the carriage return and line feed pairs as written on every platform;
        // an existing file is replaced.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + path);
        return file;
    };
    std::ofstream component_side = open(base + "C.GBR");
    std::ofstream solder_side = open(base + "S.GBR");
    std::ofstream apertures = open(base + ".APT");
    std::ofstream netlist = open(base + ".NET");
    std::ofstream placement = open(base + ".PLC");
    BoardStreams streams{component_side, solder_side, apertures, netlist, placement};
    const BoardSummary summary = GenerateBoard(spec, streams);
    for (std::ofstream* file : {&component_side, &solder_side, &apertures, &netlist, &placement}) {
        // Closing writes out what the stream still buffers, so a full disk may show only here. The
        // state is tested afterwards and also reflects writes that failed earlier.
        file->close();
        if (!*file) throw std::runtime_error("cannot write the board files of " + base);
    }
    return summary;
}

}  // namespace aw
