// The full redraw of a large board through the graphics room's drawing calls: 100,000 pads and
// 50,000 trace segments, cleared, drawn and composed into the frame; and a cursor movement over
// such a board, which composes the frame again without redrawing the board.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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

// zoom 45: the whole board in the view; zoom 5: a part of it, the rest left out quickly.
void BM_FullRedraw(benchmark::State& state) {
    ResidentKernel kernel(KernelDevices{});
    kernel.graphics().holdsScreen = true;
    kernel.graphics().zoom = static_cast<int16_t>(state.range(0));
    GraphicsRoom& g = kernel.room<GraphicsRoom>();
    g.drawViewContent = drawBoard;
    for (auto _ : state) {
        g.clearView();
        benchmark::DoNotOptimize(g.compose().data);
    }
    state.counters["figures"] = 150000;
    state.counters["figures/s"] =
        benchmark::Counter(150000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRedraw)->Arg(45)->Arg(5)->Unit(benchmark::kMillisecond);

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
