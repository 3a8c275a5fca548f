// The utilities' component and net lists on a board of 100,000 pins in 20,000 nets: 12,500
// components of eight pins, each net of five pins on five components, one pin in three connected.
// Each list is timed from its request to its first page on the screen: the marks of the last list
// cleared, the names collected (with the nets' marks), sorted, the first page shown. The goal of each
// is under 100 ms, the time of a keystroke.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "browser/file_browser.h"
#include "host/machine.h"
#include "platform/script_source.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "shell/shell.h"
#include "utilities/awtools.h"
#include "utilities/item_lists.h"
#include "utilities/utility_session.h"

namespace aw {

using namespace aw::resident;
namespace {

constexpr int kComponents = 12500;
constexpr int kPinsPerComponent = 8;
constexpr int kNets = 20000;
constexpr int kPinsPerNet = 5;

class Board {
public:
    Board()
        : dir_(std::filesystem::temp_directory_path() /
               ("aw-lists-bench-" + std::to_string(std::random_device{}()))) {
        MachineOptions o;
        o.root = dir_ / "root";
        o.configLines = {"CAPACITY COMPONENTS 20000", "CAPACITY NETS 200000"};
        machine_ = std::make_unique<Machine>(o);
        Database& db = kernelDatabase(machine_->kernel());
        const int16_t symbol = db.symbols().create(0, "DIP8");
        for (int k = 0; k < kPinsPerComponent; ++k)
            db.symbols().addEntry(symbol, -1, {.x = static_cast<int16_t>(100 * k), .cl = 60});
        for (int c = 0; c < kComponents; ++c) {
            // Scattered names, so that the sort has work to do.
            const int16_t h = db.components().create("U" + std::to_string((c * 7919) % kComponents + 1));
            db.components().setSymbol(h, symbol);
        }
        for (int n = 0; n < kNets; ++n) {
            Net net;
            net.name = "N" + std::to_string((n * 7919) % kNets + 1);
            for (int p = 0; p < kPinsPerNet; ++p) {
                const int pin = n * kPinsPerNet + p;
                net.pins.push_back({static_cast<int16_t>(pin / kPinsPerComponent + 1),
                                    static_cast<int16_t>(pin % kPinsPerComponent + 1), 0, 0,
                                    static_cast<int16_t>(pin % 3 == 2 ? 1 : 0)});
            }
            db.nets().adopt(0, net);
        }
        machine_->setInput(&none_);
    }
    ~Board() {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // One list to its first page.
    void list(ListKind kind) {
        Shell sh(machine_->context(), AwTools::kProfile);
        sh.InitCommon();
        UtilitySession s(sh);
        if (kind == ListKind::Nets)
            sh.kernel().DbNets.ClearFlagsAll(0, 64);
        else
            sh.kernel().DbComponents.ClearFlagsAll(0, 64);
        ItemListPager pager(s, kind, "LIST  (full list):", false);
        if (!pager.Start() || pager.page().names.count != 4096)
            throw std::runtime_error("the list is not full");
    }
    void enableSort() {
        Shell sh(machine_->context(), AwTools::kProfile);
        sh.InitCommon();
        if (!SortModuleLoad(sh)) throw std::runtime_error("no sort module");
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Machine> machine_;
    ScriptSource none_{parseScript(""), {}};
};

void runList(benchmark::State& state, ListKind kind) {
    Board board;
    board.enableSort();
    for (auto _ : state) board.list(kind);
}

void BM_ComponentList(benchmark::State& state) {
    runList(state, ListKind::Components);
}
void BM_NetList(benchmark::State& state) {
    runList(state, ListKind::Nets);
}
BENCHMARK(BM_ComponentList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aw
