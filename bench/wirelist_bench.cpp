// The wirelist recreation on a board of 100,000 pins (1,000 components of 100) and 50,000 trace
// segments: 12,500 nets, each two traces of two segments from a pin to a via and on to the next
// pin, linked to both. Timed from AWNETS's start to its chain back to the trace program: the goal
// is under 100 ms. The steps over each group (clearing the work marks, the mass updates, the next
// trace without a net) must cost the group, not the board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "host/machine.h"
#include "platform/script_source.h"
#include "recreate/awholes.h"
#include "recreate/awnets.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPitch = 80;
constexpr int kPinsAcross = 10;  // a component's pins: 10 x 10
constexpr int kComponentsAcross = 40;
constexpr int kComponentsUp = 25;
constexpr int kColumns = kPinsAcross * kComponentsAcross;
constexpr int kLeft = -16000;
constexpr int kBottom = -10000;
constexpr int kNets = 12500;

struct At {
    int16_t x, y;
};
At pinAt(int column, int row) {
    return {static_cast<int16_t>(kLeft + column * kPitch), static_cast<int16_t>(kBottom + row * kPitch)};
}

class Board {
public:
    // `linked`: the trace ends linked to their pins and vias (the wirelist's board); else break
    // points, as the builder leaves them (the trace program's).
    explicit Board(bool linked = true)
        : dir_(std::filesystem::temp_directory_path() /
               ("aw-wirelist-bench-" + std::to_string(std::random_device{}()))) {
        MachineOptions o;
        o.root = dir_ / "root";
        o.configLines = {"CAPACITY COMPONENTS 5000", "CAPACITY VIAS 40000", "CAPACITY TRACES 200000",
                         "CAPACITY NETS 100000"};
        machine_ = std::make_unique<Machine>(o);
        ScriptSource none(parseScript(""), {});
        machine_->setInput(&none);
        {
            Shell sh(machine_->context(), AwHoles::kProfile.program);
            sh.InitCommon();
            build(sh, linked);
        }
        machine_->kernel().dropRegistrations();
        machine_->setInput(nullptr);
    }
    ~Board() {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // AWNETS from its start to its chain back; the seconds it took.
    double wirelist() {
        ScriptSource none(parseScript(""), {});
        machine_->setInput(&none);
        AwNets nets(machine_->context());
        const auto start = Clock::now();
        try {
            nets.run();
        } catch (const std::exception&) {
            // The chain back.
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        machine_->kernel().dropRegistrations();
        machine_->setInput(nullptr);
        return seconds;
    }
    // The trace program's automatic run, confirmed, to its completion message; the seconds of the
    // whole program (its start-up and the run).
    double traceRun() {
        ScriptSource script(parseScript("menu 0 15\nmenu 4 2\n"), {});
        machine_->setInput(&script);
        const auto start = Clock::now();
        try {
            machine_->run("AWTRACKS");
        } catch (const std::exception&) {
            // The script used up.
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        machine_->setInput(nullptr);
        return seconds;
    }
    Database& db() { return kernelDatabase(machine_->kernel()); }

private:
    void build(Shell& sh, bool linked) {
        KernelClient& k = sh.kernel();
        RegisteredWords& w = sh.words();
        k.DbSymbols.Create(0, "DIL100");
        const int16_t symbol = w.R(10);
        for (int j = 0; j < kPinsAcross; ++j)
            for (int i = 0; i < kPinsAcross; ++i)
                k.DbSymbols.AddEntry(symbol, -1, i * kPitch, j * kPitch, 40, 40, 40, 40, 40, 20, 1);
        std::vector<int16_t> components;
        for (int cy = 0; cy < kComponentsUp; ++cy)
            for (int cx = 0; cx < kComponentsAcross; ++cx) {
                k.DbComponents.Create(0, "U" + std::to_string(components.size() + 1));
                const int16_t c = w.R(10);
                k.DbComponents.SetSymbol(c, symbol);
                const At at = pinAt(cx * kPinsAcross, cy * kPinsAcross);
                k.DbComponents.Move(c, at.x, at.y);
                components.push_back(c);
            }
        const auto pinLink = [&](int column, int row) {
            const int c = (row / kPinsAcross) * kComponentsAcross + column / kPinsAcross;
            const int pin = (row % kPinsAcross) * kPinsAcross + column % kPinsAcross + 1;
            return PointLink{kPinLink, components[static_cast<std::size_t>(c)], static_cast<int16_t>(pin)};
        };
        Database& d = db();
        d.traces().openIndexBatch();
        for (int n = 0; n < kNets; ++n) {
            const int column = (n * 2) % kColumns;
            const int row = (n * 2) / kColumns;
            const At a = pinAt(column, row);
            const At b = pinAt(column + 1, row);
            const int16_t via = d.vias().create(static_cast<int16_t>(a.x + 40),
                                                static_cast<int16_t>(a.y + 30), d.viaDefaults());
            const PointLink viaLink{kViaLink, via, 0};
            const auto point = [linked](int x, int y, int16_t flags, PointLink link) {
                if (!linked)
                    return TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, 10, {}};
                return TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), flags, 1, 10, link};
            };
            TraceContent first;
            first.points = {point(a.x, a.y, 4, pinLink(column, row)), point(a.x + 20, a.y + 20, 0, {}),
                            point(a.x + 40, a.y + 30, 2, viaLink)};
            TraceContent second;
            second.points = {point(a.x + 40, a.y + 30, 2, viaLink), point(a.x + 60, a.y + 20, 0, {}),
                             point(b.x, b.y, 4, pinLink(column + 1, row))};
            d.traces().adopt(0, first);
            d.traces().adopt(0, second);
        }
        d.traces().closeIndexBatch();
    }

    std::filesystem::path dir_;
    std::unique_ptr<Machine> machine_;
};

void BM_WirelistRecreation(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Board board;
        state.ResumeTiming();
        state.SetIterationTime(board.wirelist());
        state.PauseTiming();
        if (board.db().nets().count() != kNets) state.SkipWithError("not one net for each pair of pins");
        state.ResumeTiming();
    }
    state.counters["nets"] = kNets;
    state.counters["segments"] = 4 * kNets;
}
BENCHMARK(BM_WirelistRecreation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The automatic run over the same board with every point a break point: 25,000 traces linked at
// 50,000 ends and joined in pairs at their vias. The join finds its candidates by position, so the
// run grows with the traces, not with their square.
void BM_AutomaticTraceRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Board board(false);
        state.ResumeTiming();
        state.SetIterationTime(board.traceRun());
        state.PauseTiming();
        if (board.db().traces().count() != kNets) state.SkipWithError("not one trace for each pair of pins");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutomaticTraceRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace aw
