// The full redraw of a large board through the graphics room's drawing calls: 100,000 pads and
// 50,000 trace segments, cleared, drawn and composed into the frame; the same size of board drawn
// from the layout database (components with their pads, outlines and names, traces, vias); and a
// cursor movement over such a board, which composes the frame again without redrawing the board.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "resident/database_ops.h"
#include "resident/graphics/graphics_room.h"
#include "resident/resident_kernel.h"

namespace aw {

using namespace aw::resident;
namespace {

struct Flash {
    int x, y, size, layer;
    PadShape shape;
};
struct Segment {
    int x1, y1, x2, y2, width, layer;
};

struct Board {
    std::vector<Flash> flashes;
    std::vector<Segment> segments;
};

// Components' pins on a 100-mil raster and short traces between them, over a 32 x 32 inch board.
Board makeBoard() {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> raster(-160, 159);
    std::uniform_int_distribution<int> step(-4, 4);
    std::uniform_int_distribution<int> coin(0, 1);
    Board b;
    b.flashes.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        b.flashes.push_back({raster(rng) * 100, raster(rng) * 100, 60, coin(rng) ? 1 : 14,
                             coin(rng) ? PadShape::Round : PadShape::Square});
    b.segments.reserve(50000);
    for (int i = 0; i < 50000; ++i) {
        int x = raster(rng) * 100, y = raster(rng) * 100;
        b.segments.push_back({x, y, x + step(rng) * 100, y + step(rng) * 100, 12, coin(rng) ? 1 : 14});
    }
    return b;
}

const Board& board() {
    static const Board b = makeBoard();
    return b;
}

void drawBoard(ResidentKernel& k) {
    GraphicsRoom& g = k.room<GraphicsRoom>();
    for (const auto& s : board().segments) g.line(s.x1, s.y1, s.x2, s.y2, s.width, Ink::onLayer(s.layer));
    for (const auto& f : board().flashes) g.pad(f.x, f.y, f.size, f.shape, Ink::onLayer(f.layer));
}

// zoom 45: the whole board in the view; zoom 5: a part of it, the rest left out quickly; zoom 1:
// a few components up close.
void BM_FullRedraw(benchmark::State& state) {
    ResidentKernel kernel(KernelDevices{});
    kernel.graphics().holdsScreen = true;
    kernel.graphics().zoom = static_cast<int16_t>(state.range(0));
    GraphicsRoom& g = kernel.room<GraphicsRoom>();
    g.drawViewContent = drawBoard;
    board();  // made before the clock runs
    for (auto _ : state) {
        g.clearView();
        benchmark::DoNotOptimize(g.compose().data);
    }
    state.counters["figures"] = 150000;
    state.counters["figures/s"] =
        benchmark::Counter(150000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRedraw)->Arg(45)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

// A layout of 6241 sixteen-pin packages in rows over a 30 x 30 inch board (99,856 pads on both
// sides), 10,000 traces of five segments between them and 5000 vias.
void makeLayout(Database& db) {
    const int16_t dip = db.symbols().create(0, "DIP16");
    for (int pin = 0; pin < 16; ++pin) {
        PadEntry e;
        e.x = static_cast<int16_t>((pin % 8) * 100);
        e.y = static_cast<int16_t>(pin < 8 ? 0 : 300);
        e.cl = e.sl = 60;
        e.hole = 32;
        e.shape = pin == 0 ? static_cast<int16_t>(shape_bits::kCL | shape_bits::kSL) : int16_t{0};
        db.symbols().addEntry(dip, -1, e);
    }
    Element outline;
    outline.type = kRect;
    outline.g = {-50, 50, 800, 200, 0};
    outline.layer = 15;
    db.symbols().addElement(dip, outline);
    int n = 0;
    for (int row = 0; row < 79; ++row) {
        for (int column = 0; column < 79; ++column) {
            std::string name = "U";
            name += std::to_string(++n);
            const int16_t c = db.components().create(name);
            db.components().setSymbol(c, dip);
            db.components().move(c, static_cast<int16_t>(-15000 + column * 380),
                                 static_cast<int16_t>(-15000 + row * 380));
            db.components().setTextAt(c, 0, 120);
            db.components().setText(c, 0, 1, 0);
        }
    }
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> start(-15000, 15000), step(-300, 300), coin(0, 1);
    for (int t = 0; t < 10000; ++t) {
        const int16_t h = db.traces().create(0);
        int x = start(rng), y = start(rng);
        const auto layer = static_cast<int16_t>(coin(rng) ? 1 : 14);
        for (int k = 0; k <= 5; ++k) {
            db.traces().addPoint(
                h, -1, TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, layer, 12, {}});
            x = std::clamp(x + step(rng), -15000, 15000);
            y = std::clamp(y + step(rng), -15000, 15000);
        }
    }
    for (int v = 0; v < 5000; ++v)
        db.vias().create(static_cast<int16_t>(start(rng)), static_cast<int16_t>(start(rng)),
                         ViaDefaults{.cl = 50, .sl = 50, .hole = 25});
}

void BM_LayoutRedraw(benchmark::State& state) {
    ResidentKernel kernel(KernelDevices{});
    kernel.graphics().holdsScreen = true;
    kernel.graphics().zoom = static_cast<int16_t>(state.range(0));
    kernel.params().setByte(24, 1);  // pads true to size
    makeLayout(kernelDatabase(kernel));
    GraphicsRoom& g = kernel.room<GraphicsRoom>();
    for (auto _ : state) {
        g.clearView();
        benchmark::DoNotOptimize(g.compose().data);
    }
}
BENCHMARK(BM_LayoutRedraw)->Arg(45)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CursorMovementOverTheBoard(benchmark::State& state) {
    ResidentKernel kernel(KernelDevices{});
    kernel.graphics().holdsScreen = true;
    kernel.graphics().zoom = 45;
    GraphicsRoom& g = kernel.room<GraphicsRoom>();
    g.drawViewContent = drawBoard;
    g.clearView();
    g.compose();
    g.setDrawState(1, 1);
    int x = 0;
    for (auto _ : state) {
        g.picture().clearOverlay();
        g.rubberFigure(0, 0, x, 3000, 1);
        x = (x + 50) % 10000;
        benchmark::DoNotOptimize(g.compose().data);
    }
}
BENCHMARK(BM_CursorMovementOverTheBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace aw
