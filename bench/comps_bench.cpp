// The component program on a board of 100,000 artwork flashes and 50,000 trace segments (with
// 20,000 artwork lines): the exchange of a placed 16-pin component with conductor lines, from the
// confirming pick to the main loop's wait (leftover pad components removed on the way), and the
// ENTRY, CONDUCTOR and PRIMITIVE boxes over one package, from the box's second corner to the wait
// for the confirmation. The goal of each is under 10 ms, below one frame of the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_machine.h"
#include "host/machine.h"
#include "platform/script_source.h"
#include "recreate/awcomps.h"
#include "recreate/menu_files.h"
#include "recreate/placement_helpers.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPitch = 50;
constexpr int kColumns = 400;  // the flashes: 400 x 250 on the pitch
constexpr int kFlashes = 100000;
constexpr int kLeft = -10000;
constexpr int kBottom = -6250;
constexpr int kPerComponent = 1000;
constexpr int kTraces = 10000;  // of five segments each
constexpr int kSegmentsPerTrace = 5;
constexpr int kLines = 20000;
// The package: two rows of eight pins, 100 apart, the rows 300 apart, on the flash grid.
constexpr int16_t kPackageX = 1000;
constexpr int16_t kPackageY = 1000;

// The script as input; the time from the last event to the program's next wait for input.
class TimedInput final : public InputSource {
public:
    explicit TimedInput(const std::string& script) : inner_(parseScript(script), {}) {}
    InputEvent next(WaitKind wait) override {
        if (started_) last_ = Clock::now() - *started_;
        InputEvent e = inner_.next(wait);
        started_ = Clock::now();
        return e;
    }
    double seconds() const { return std::chrono::duration<double>(last_).count(); }

private:
    ScriptSource inner_;
    std::optional<Clock::time_point> started_;
    Clock::duration last_{};
};

class Board {
public:
    Board()
        : bench_("aw-comps-bench",
                 {"CAPACITY SYMBOLS 400000", "CAPACITY COMPONENTS 5000", "CAPACITY TRACES 200000"}) {
        bench_.build(AwComps::kProfile.program, [this](Shell& sh) { build(sh); });
    }

    double run(const std::string& script) {
        TimedInput input(script);
        bench_.run("AWCOMPS", input);
        return input.seconds();
    }
    Database& db() { return kernelDatabase(bench_.machine().kernel()); }

private:
    void build(Shell& sh) {
        KernelClient& k = sh.kernel();
        RegisteredWords& w = sh.words();
        int16_t symbol = 0;
        int serial = 0;
        for (int n = 0; n < kFlashes; ++n) {
            if (n == 0 || (n + 1) % kPerComponent == 0) {
                k.DbSymbols.Create(0, "FLASHES");
                symbol = w.R(10);
                k.DbSymbols.AddEntry(symbol, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                k.DbComponents.Create(0, "D10_" + std::to_string(++serial));
                const int16_t c = w.R(10);
                k.DbComponents.SetSymbol(c, symbol);
                ArtworkPadMarkSet(k, c);
            }
            const auto x = static_cast<int16_t>(kLeft + (n % kColumns) * kPitch);
            const auto y = static_cast<int16_t>(kBottom + (n / kColumns) * kPitch);
            k.DbSymbols.AddEntry(symbol, -1, x, y, 60, 60, 60, 60, 0, 30, 1);
        }
        // The package's two rows as traces on layer 2, then the others between the flash rows.
        auto trace = [&](int16_t x, int16_t y, int points, int16_t step) {
            k.DbTraces.Create(0);
            const int16_t t = w.R(10);
            for (int i = 0; i < points; ++i)
                k.DbTraces.AppendPoint(t, -1, 0, 2, 12, static_cast<int16_t>(x + i * step), y);
        };
        trace(kPackageX, kPackageY, 8, 100);
        trace(kPackageX, kPackageY + 300, 8, 100);
        for (int t = 0; t < kTraces - 2; ++t)
            trace(static_cast<int16_t>(kLeft + (t % 40) * 500),
                  static_cast<int16_t>(kBottom + 25 + (t / 40) * kPitch), kSegmentsPerTrace + 1, 100);
        k.DbSymbols.Create(kArtworkSymbol, "@DES");
        for (int n = 0; n < kLines; ++n) {
            const auto x = static_cast<int16_t>(kLeft + (n % 200) * 100);
            const auto y = static_cast<int16_t>(kBottom + 10 + (n / 200) * 125);
            k.DbSymbols.AddElement(kArtworkSymbol, 3, x, y, static_cast<int16_t>(x + 80), y, 0, 8);
        }
        // The library symbol of the package: its pins and the conductor lines along both rows.
        k.DbSymbols.Create(0, "DIP16");
        const int16_t dip = w.R(10);
        for (int16_t row : {int16_t{0}, int16_t{300}})
            for (int16_t i = 0; i < 8; ++i)
                k.DbSymbols.AddEntry(dip, -1, static_cast<int16_t>(i * 100), row, 60, 60, 60, 60, 0, 30, 1);
        for (int16_t row : {int16_t{0}, int16_t{300}})
            for (int16_t i = 0; i < 7; ++i)
                k.DbSymbols.AddElement(dip, 3, static_cast<int16_t>(i * 100), row,
                                       static_cast<int16_t>(i * 100 + 100), row, 2, 12);
    }

    BenchMachine bench_;
};

std::string at(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Placed by symbol at the package and exchanged: 16 flashes and the 14 segments under it go.
void BM_ExchangeOfASixteenPinComponent(benchmark::State& state) {
    const std::string script = "menu 6 5\ntype DIP16\nkey ENTER\nmenu 6 14\npick " +
                               at(kPackageX, kPackageY) + "type 1\nkey ENTER\npick " +
                               at(kPackageX, kPackageY) + "pick " + at(kPackageX, kPackageY);
    for (auto _ : state) {
        state.PauseTiming();
        Board board;
        state.ResumeTiming();
        state.SetIterationTime(board.run(script));
        const std::size_t traces = board.db().traces().count();
        state.counters["traces_left"] = static_cast<double>(traces);
        if (traces != kTraces - 2) {
            state.SkipWithError("the package's traces are not gone");
            break;
        }
    }
}
BENCHMARK(BM_ExchangeOfASixteenPinComponent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A box over the package in the recreation: ENTRY (menu 1, 11), CONDUCTOR (10) or PRIMITIVE (9).
void BM_BoxOverOnePackage(benchmark::State& state) {
    const int entry = static_cast<int>(state.range(0));
    Board board;
    int run = 0;
    for (auto _ : state) {
        // A symbol of a new name each time: the last run's stays in the library.
        const std::string script =
            "menu 0 15\nmenu 1 15\ntype PKG" + std::to_string(++run) + "\nkey ENTER\nmenu 10 9\npick " +
            at(kPackageX, kPackageY) + "menu 2 11\nmenu 1 " + std::to_string(entry) + "\npick " +
            at(kPackageX - 40, kPackageY - 40) + "pick " + at(kPackageX + 740, kPackageY + 340);
        state.SetIterationTime(board.run(script));
    }
    // What the last box chose and waits to confirm.
    Database& db = board.db();
    std::size_t chosen = 0;
    if (entry == 11) {
        if (const Symbol* scratch = db.symbols().find(kBlockScratchSymbol)) chosen = scratch->entries.size();
    } else if (entry == 10) {
        db.traces().forEach([&](int16_t, const Trace& t) { chosen += (t.flags & 64) != 0; });
    } else {
        db.symbols().find(kArtworkSymbol)->elements.forEach([&](int, auto, const Element& e) {
            chosen += (e.flags & 64) != 0;
        });
    }
    state.counters["chosen"] = static_cast<double>(chosen);
    if (chosen == 0) state.SkipWithError("the box chose nothing");
}
BENCHMARK(BM_BoxOverOnePackage)
    ->ArgName("entry")
    ->Arg(11)
    ->Arg(10)
    ->Arg(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace aw
