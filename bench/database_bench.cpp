// The layout database at full size: a board of 100,000 flashes held as artwork pad components of up
// to 1000 pins each, and 50,000 trace segments. Saving, loading and the pin pick among them.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "resident/database/database.h"
#include "resident/database/database_file.h"

namespace aw {

using namespace aw::resident;
namespace {

// Fills one in-memory database with pads and traces from a fixed random seed, then times saving,
// loading and two kinds of point lookup on it. The benchmarks share that database through board(),
// which fills it on the first call. Loading instead reads the saved text into a database of its
// own, so the shared one is not its target.
constexpr int kPins = 100000;
constexpr int kPinsPerComponent = 1000;
constexpr int kSegments = 50000;
constexpr int kSegmentsPerTrace = 5;

// Flashes on a 94-mil pitch across the board, gathered per aperture as the pad loader does: each
// component's symbol holds a reference entry and up to 999 flashes.
void buildBoard(Database& db) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> jitter(-3, 3);
    int made = 0;
    // The reference entry counts as a pin, so 100 components of 1000 entries make up the 100,000.
    // Serials 1 to 100 give distinct names, since serial % 100 does not repeat among them.
    for (int serial = 1; made < kPins; ++serial) {
        const std::string name = "D" + std::to_string(10 + serial % 90) + "_" + std::to_string(serial % 100);
        const int16_t s = db.symbols().create(0, name);
        const int16_t c = db.components().create(name);
        db.components().setSymbol(c, s);
        db.components().setString(c, 1, "@GRB");
        db.symbols().addEntry(s, -1, PadEntry{});
        ++made;
        for (int k = 1; k < kPinsPerComponent && made < kPins; ++k, ++made) {
            PadEntry e;
            // Pin 1001 lands in column 41, row 3, at -11146, -14718 before jitter. The last column
            // and row stay below 15000, so the casts to int16_t lose nothing. Cells 0, 1000, 2000
            // and so on stay empty, because the reference entry takes that count.
            e.x = static_cast<int16_t>(-15000 + (made % 320) * 94 + jitter(rng));
            e.y = static_cast<int16_t>(-15000 + (made / 320) * 94 + jitter(rng));
            e.cl = 60;
            e.sl = 60;
            e.hole = 32;
            db.symbols().addEntry(s, -1, e);
        }
    }
    std::uniform_int_distribution<int> start(-15000, 15000), step(-400, 400), width(8, 40);
    for (int made_segments = 0; made_segments < kSegments; made_segments += kSegmentsPerTrace) {
        const int16_t t = db.traces().create(0);
        int x = start(rng), y = start(rng);
        const auto w = static_cast<int16_t>(width(rng));
        // Five segments need six points, hence the <=.
        for (int k = 0; k <= kSegmentsPerTrace; ++k) {
            db.traces().addPoint(t, -1,
                                 TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, w, {}});
            // The walk can leave the start range by up to 400 a step; the clamp keeps it within
            // what int16_t holds.
            x = std::clamp(x + step(rng), -16000, 16000);
            y = std::clamp(y + step(rng), -16000, 16000);
        }
    }
}

Database& board() {
    static Database db;  // built once for every benchmark of the run
    // The comma expression runs buildBoard while the static is initialized, so later calls skip
    // it.
    static bool built = (buildBoard(db), true);
    (void)built;
    return db;
}

std::string savedBoard() {
    std::ostringstream out;
    writeDatabaseFile(board(), {}, out);
    return out.str();
}

void BM_SaveDatabase(benchmark::State& state) {
    Database& db = board();
    for (auto _ : state) {
        std::ostringstream out;
        writeDatabaseFile(db, {}, out);
        // Taking the string copies the whole text, and that copy is part of the measured time.
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["bytes"] = static_cast<double>(savedBoard().size());
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
    const std::string text = savedBoard();
    // The database and item list outlive the iterations, so from the second one on each load goes
    // into a database that was already loaded.
    Database db;
    std::vector<SavedItem> items;
    for (auto _ : state) {
        std::istringstream in(text);
        FileResult r = loadDatabaseFile(in, db, items);
        if (!r.ok()) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_FindPinAt(benchmark::State& state) {
    Database& db = board();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> where(-15000, 15000);
    const int tolerance = static_cast<int>(state.range(0));
    int64_t found = 0;
    for (auto _ : state) {
        // Drawing the two random coordinates is timed along with the lookup.
        auto hit = db.components().findPinAt(where(rng), where(rng), tolerance, tolerance);
        found += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // kAvgIterations divides the hits by the iterations, so 0.25 means one pick in four found a
    // pin.
    state.counters["hit rate"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPinAt)->Arg(2)->Arg(20)->Arg(200);

void BM_FindSegmentAt(benchmark::State& state) {
    Database& db = board();
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> where(-15000, 15000);
    for (auto _ : state) benchmark::DoNotOptimize(db.traces().findSegmentAt(-1, where(rng), where(rng), 20));
}
BENCHMARK(BM_FindSegmentAt);

}  // namespace
}  // namespace aw
