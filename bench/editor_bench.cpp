// The symbol editor on the artwork symbol of a large board at fit zoom: as many lines as a symbol's
// word numbering holds (32,767; a board's 50,000 artwork lines do not fit one symbol). A pick at the
// cursor (the kernel's candidates and the editor's hit tests) should answer within 1 ms, the element
// redraw that ends a command on a primitive within 50 ms, so that a click answers at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "editor/primitive_pick.h"
#include "editor/symbol_editing.h"
#include "editor/symbol_redraw.h"
#include "host/machine.h"
#include "kernel/parameter_map.h"
#include "platform/script_source.h"
#include "shell/module_resources.h"
#include "shell/symbol_view.h"

namespace aw {

namespace {

constexpr int16_t kArtworkSymbol = -10001;
constexpr int kLines = 32767;
constexpr int kColumns = 250;  // 250 x 132 cells of 120 x 150 mils over the legal area
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 150;
constexpr int16_t kFitZoom = 50;

class EditorBench {
public:
    EditorBench() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("aw-editor-bench-" + std::to_string(rd()));
        MachineOptions o;
        o.root = dir_ / "root";
        o.configLines = {"CAPACITY SYMBOLS 100000"};
        machine_ = std::make_unique<Machine>(o);
        machine_->setInput(&none_);
        sh_ = std::make_unique<Shell>(machine_->context(),
                                      ProgramProfile{.name = "AWEDIT", .shell = kGraphicsShellTraits});
        sh_->InitCommon();
        ModuleResourceLoader(*sh_, "AWSYMLIB");
        sh_->GraphicsModeScreen();
        KernelClient& k = sh_->kernel();
        k.DbSymbols.Create(kArtworkSymbol, "@DES");
        // Short strokes in every cell, turned a little one from the next, as an artwork's lines lie.
        for (int n = 0; n < kLines; ++n) {
            const int x = -15000 + (n % kColumns) * kCellWidth;
            const int y = -15000 + (n / kColumns) * kCellHeight;
            k.DbSymbols.AddElement(kArtworkSymbol, 3, x, y, x + 100, y + (n % 7) * 10, 1 + n % 4, 8);
            if (sh_->result().status != 0) throw std::runtime_error("the symbol is full");
        }
        for (int16_t layer = 0; layer < 16; ++layer) k.Layer.SetVisible(layer, 1);
        k.Param.Set(param_byte::kLayoutZoom, kFitZoom);
        k.View.Set(0, 0, kFitZoom);
        view_ = std::make_unique<ViewControl>(
            *sh_, ViewSettings{.viewMenu = 21, .zoomByte = param_byte::kLayoutZoom});
        grid_ = std::make_unique<GridControl>(*sh_, GridSettings{.gridMenu = 22, .editorForm = true});
        view_->ReadZoom();
        ed_ = std::make_unique<SymbolEditing>(*sh_, *view_, *grid_);
        ed_->Symbol = kArtworkSymbol;
        ed_->ConductorMode = true;
    }
    ~EditorBench() {
        ed_.reset();
        sh_.reset();
        machine_->setInput(nullptr);
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SymbolEditing& editing() { return *ed_; }
    KernelClient& kernel() { return sh_->kernel(); }

private:
    ScriptSource none_{parseScript(""), {}};
    std::filesystem::path dir_;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<Shell> sh_;
    std::unique_ptr<ViewControl> view_;
    std::unique_ptr<GridControl> grid_;
    std::unique_ptr<SymbolEditing> ed_;
};

EditorBench& bench() {
    static EditorBench b;
    return b;
}

void BM_PrimitivePickAtFitZoom(benchmark::State& state) {
    SymbolEditing& ed = bench().editing();
    int n = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        // A point on the line of cell n, the cursor a few mils off it.
        const int cell = static_cast<int>((n++ * int64_t{7919}) % kLines);
        ed.Pick = {36, 9, static_cast<int16_t>(-15000 + (cell % kColumns) * kCellWidth + 50),
                   static_cast<int16_t>(-15000 + (cell / kColumns) * kCellHeight + 3)};
        hits += PrimitivePick(ed) == 0 ? 1 : 0;
    }
    // Every pick takes the line it points at.
    state.counters["picked"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PrimitivePickAtFitZoom)->Unit(benchmark::kMicrosecond);

void BM_ElementRedrawAtFitZoom(benchmark::State& state) {
    SymbolEditing& ed = bench().editing();
    ed.Item.kind = primitive_type::kLine;
    ed.Item.number = 1;
    for (auto _ : state) CommandFinish(ed);
}
BENCHMARK(BM_ElementRedrawAtFitZoom)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aw
