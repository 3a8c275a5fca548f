// The via program on a board of 100,000 flashes: the 20,000 flashes of the via aperture turned into
// vias one artwork pad component at a time (21 components, the first of 999 flashes), and one box
// over 10,000 via flashes. Each is timed from the operator's confirmation to the main loop's wait
// for the next pick: the 21 conversions together should stay under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_machine.h"
#include "host/machine.h"
#include "platform/script_source.h"
#include "recreate/awholes.h"
#include "recreate/menu_files.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPitch = 50;
constexpr int kViaColumns = 200;  // the via flashes: 200 x 100 on the pitch, below the board's middle
constexpr int kViaFlashes = 20000;
constexpr int kViaLeft = -5000;
constexpr int kViaBottom = -6000;
constexpr int kOtherColumns = 320;  // the other apertures' flashes: 320 x 250 above it
constexpr int kOtherFlashes = 80000;
constexpr int kOtherLeft = -8000;
constexpr int kOtherBottom = 500;
constexpr int kPerComponent = 1000;  // as the builder fills them: the first one 999

struct Flash {
    int16_t x, y;
};

Flash viaFlash(int n) {
    return {static_cast<int16_t>(kViaLeft + (n % kViaColumns) * kPitch),
            static_cast<int16_t>(kViaBottom + (n / kViaColumns) * kPitch)};
}
Flash otherFlash(int n) {
    return {static_cast<int16_t>(kOtherLeft + (n % kOtherColumns) * kPitch),
            static_cast<int16_t>(kOtherBottom + (n / kOtherColumns) * kPitch)};
}

// The script as input, with the time from each marked event to the next wait for input summed up.
class TimedInput final : public InputSource {
public:
    TimedInput(const std::string& script, std::set<int> marked)
        : inner_(parseScript(script), {}), marked_(std::move(marked)) {}
    InputEvent next(WaitKind wait) override {
        if (timing_) {
            total_ += Clock::now() - started_;
            timing_ = false;
        }
        InputEvent e = inner_.next(wait);
        if (marked_.count(++count_)) {
            timing_ = true;
            started_ = Clock::now();
        }
        return e;
    }
    double seconds() const { return std::chrono::duration<double>(total_).count(); }

private:
    ScriptSource inner_;
    std::set<int> marked_;
    int count_ = 0;
    bool timing_ = false;
    Clock::time_point started_;
    Clock::duration total_{};
};

// A machine holding the board: the artwork pad components of 1000 flashes each, the via
// aperture's first.
class Board {
public:
    Board()
        : bench_("aw-vias-bench",
                 {"CAPACITY SYMBOLS 200000", "CAPACITY COMPONENTS 5000", "CAPACITY VIAS 40000"}) {
        bench_.build(AwHoles::kProfile.program, [this](Shell& sh) {
            sh.kernel().DbVias.SetDefaults(0, 40, 0, 40, 0, 20, 1);
            components(sh, kViaFlashes, viaFlash, viaFirsts_);
            std::vector<Flash> others;
            components(sh, kOtherFlashes, otherFlash, others);
        });
    }

    // The first flash of each via component.
    const std::vector<Flash>& viaFirsts() const { return viaFirsts_; }
    // Runs the via program over the script; the seconds from the marked events on.
    double run(const std::string& script, std::set<int> marked) {
        TimedInput input(script, std::move(marked));
        bench_.run("AWHOLES", input);
        return input.seconds();
    }
    std::size_t vias() { return kernelDatabase(bench_.machine().kernel()).vias().count(); }

private:
    template <class F>
    void components(Shell& sh, int flashes, F at, std::vector<Flash>& firsts) {
        KernelClient& k = sh.kernel();
        RegisteredWords& w = sh.words();
        int16_t symbol = 0;
        for (int n = 0; n < flashes; ++n) {
            // The reference entry counts among a component's thousand.
            if (n == 0 || (n + 1) % kPerComponent == 0) {
                k.DbSymbols.Create(0, "FLASHES");
                symbol = w.R(10);
                k.DbSymbols.AddEntry(symbol, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                k.DbComponents.Create(0, "D22_" + std::to_string(firsts.size() + 1));
                const int16_t c = w.R(10);
                k.DbComponents.SetSymbol(c, symbol);
                ArtworkPadMarkSet(k, c);
                firsts.push_back(at(n));
            }
            const Flash f = at(n);
            k.DbSymbols.AddEntry(symbol, -1, f.x, f.y, 40, 40, 40, 40, 0, 20, 1);
        }
    }

    BenchMachine bench_;
    std::vector<Flash> viaFirsts_;
};

std::string pick(const Flash& f) {
    return "pick " + std::to_string(f.x) + " " + std::to_string(f.y) + "\n";
}

// Mode 3 over every via component: a pick of its first flash, then the confirmation.
void BM_ViaComponentsConverted(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Board board;
        std::string script = "menu 2 12\nmenu 0 15\n";
        std::set<int> confirmations;
        int event = 2;
        for (const Flash& f : board.viaFirsts()) {
            script += pick(f) + pick(f);
            event += 2;
            confirmations.insert(event);
        }
        state.ResumeTiming();
        const double seconds = board.run(script, confirmations);
        state.SetIterationTime(seconds);
        state.counters["components"] = static_cast<double>(board.viaFirsts().size());
        if (board.vias() != kViaFlashes) state.SkipWithError("not every via flash became a via");
    }
}
BENCHMARK(BM_ViaComponentsConverted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Mode 2 over the lower half of the via flashes: the box's second corner to the confirmation wait
// (the collection), and the confirmation to the main loop (the conversion).
void BM_ViaBoxConverted(benchmark::State& state) {
    constexpr int kBoxed = 10000;
    const Flash low = viaFlash(0);
    const Flash high = viaFlash(kBoxed - 1);
    const std::string script = "menu 2 11\nmenu 0 15\npick " + std::to_string(low.x - 10) + " " +
                               std::to_string(low.y - 10) + "\npick " + std::to_string(high.x + 10) + " " +
                               std::to_string(high.y + 10) + "\npick 0 0\n";
    double collection = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board board;
        Board twin;
        state.ResumeTiming();
        state.SetIterationTime(board.run(script, {5}));
        collection += twin.run(script, {4});
        if (board.vias() != kBoxed) state.SkipWithError("not every boxed flash became a via");
    }
    state.counters["collection_ms"] =
        benchmark::Counter(collection * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ViaBoxConverted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace aw
