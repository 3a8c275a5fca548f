// The editor's connectivity pass on a groundplane object of 10,000 conductor segments in 1,000
// groups of ten (zig-zag chains on layers 1..10, a quarter of them through an entry): the pass
// should stay under 100 ms, where a scan of every element for every seed takes seconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "editor/awedit_profile.h"
#include "editor/exit_passes.h"
#include "host/machine.h"
#include "platform/script_source.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {
namespace {

// Sets up a machine and shell in a temporary folder, fills one symbol through the shell's kernel
// client and times ConnectivityPass on it. Chains are spaced so that no two touch, so the counters
// read after the last pass show how the groups were told apart. Setup and counting stay outside
// the timed loop.
constexpr int kGroups = 1000;
constexpr int kSegments = 10;
constexpr int kColumns = 40;
constexpr int kPitch = 700;
constexpr int16_t kGroundplane = -10003;

class Groundplane {
public:
    Groundplane() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("aw-bench-" + std::to_string(rd()));
        MachineOptions o;
        o.root = dir_ / "root";
        machine_ = std::make_unique<Machine>(o);
        input_ = std::make_unique<ScriptSource>(parseScript(""), ScriptSource::Hooks{});
        machine_->setInput(input_.get());
        shell_ = std::make_unique<Shell>(machine_->context(), kAwEditProfile.program);
        shell_->InitCommon();
        KernelClient& k = shell_->kernel();
        k.DbSymbols.Create(kGroundplane, "@GND");
        for (int g = 0; g < kGroups; ++g) {
            // Group 41 falls in column 1, row 1 and starts at -13300, -13300. A chain is 10 * 50 =
            // 500 wide, so the 700 pitch leaves 200 clear before the next.
            const int x0 = -14000 + (g % kColumns) * kPitch, y0 = -14000 + (g / kColumns) * kPitch;
            // Each segment starts where the one before ended: segment 0 climbs from y0 to y0 +
            // 300, segment 1 returns to y0.
            for (int s = 0; s < kSegments; ++s)
                k.DbSymbols.AddElement(kGroundplane, 3, x0 + s * 50, y0 + (s % 2) * 300, x0 + (s + 1) * 50,
                                       y0 + ((s + 1) % 2) * 300, 1 + g % 10, 12);
            if (g % 4 == 0) k.DbSymbols.AddEntry(kGroundplane, -1, x0, y0, 60, 70, 60, 70, 60, 35, 1);
        }
    }
    ~Groundplane() {
        // The shell works on the machine's context, so it goes first. The machine goes next, while
        // the input source it was given still exists; plain member destruction would free input_
        // before machine_.
        shell_.reset();
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Shell& sh() { return *shell_; }
    const resident::Symbol& symbol() {
        return *resident::kernelDatabase(machine_->kernel()).symbols().find(kGroundplane);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<ScriptSource> input_;
    std::unique_ptr<Shell> shell_;
};

void BM_ConnectivityPass(benchmark::State& state) {
    Groundplane plane;
    for (auto _ : state) ConnectivityPass(plane.sh(), kGroundplane);
    const resident::Symbol& s = plane.symbol();
    int attached = 0, highest = 0;
    // Elements are numbered from 1. A negative connection counts as attached, and highest stays 0
    // if no connection is positive.
    for (int n = 1; n <= s.elements.size(); ++n) {
        const int16_t c = s.elements.at(n).connection;
        attached += c < 0;
        highest = std::max<int>(highest, c);
    }
    state.counters["segments"] = s.elements.size();
    state.counters["attached"] = attached;
    state.counters["free_groups"] = highest;
    state.SetLabel("goal: under 100 ms a pass");
}
BENCHMARK(BM_ConnectivityPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aw
