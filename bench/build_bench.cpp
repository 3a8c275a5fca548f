// The database builder at full size: a board of 100,000 flashes and 50,000 draws built from its two
// artwork sides, as the operator builds it: the component side's pads and traces into a new
// database, then the solder side's pads merged pin by pin into them and its traces.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "artwork/artwork_file.h"
#include "host/machine.h"
#include "platform/script_source.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"

namespace aw {

using namespace aw::resident;
namespace {

constexpr int kColumns = 300;  // pads on a 100-mil pitch
constexpr int kRows = 200;
constexpr int kPitch = 100;
constexpr int kSolderFlashes = 40000;  // through-hole pads: on both sides at the same places
constexpr int kDrawsPerSide = 25000;
constexpr int kDrawsPerRun = 5;

struct Side {
    std::vector<ArtworkItem> items;
    ArtworkApertureTables tables;
};

// The apertures of the board: round and square pads, via pads, two trace widths.
ArtworkApertureTables apertures() {
    ArtworkApertureTables t;
    t.pads = {NewPadAperture(60, 10, PadShape::Round), NewPadAperture(60, 11, PadShape::Square),
              NewPadAperture(40, 12, PadShape::Round), NewPadAperture(50, 13, PadShape::Square)};
    t.lines = {LineAperture{12, 20, 0}, LineAperture{25, 21, 0}};
    return t;
}

int16_t padDcode(int n) {
    return static_cast<int16_t>(n % 10 == 0 ? 11 : n % 7 == 0 ? 12 : n % 5 == 0 ? 13 : 10);
}

Side side(bool component, uint64_t seed) {
    Side s;
    s.tables = apertures();
    const int flashes = component ? kColumns * kRows : kSolderFlashes;
    for (int n = 0; n < flashes; ++n) {
        const float x = static_cast<float>((n % kColumns) * kPitch);
        const float y = static_cast<float>((n / kColumns) * kPitch);
        s.items.push_back({ArtworkItemType::Flash, padDcode(n), x, y});
    }
    // Runs of draws along the channels between the pad rows.
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> column(0, kColumns - kDrawsPerRun - 1), row(0, kRows - 2);
    for (int drawn = 0; drawn < kDrawsPerSide; drawn += kDrawsPerRun) {
        const int c = column(rng);
        const float y = static_cast<float>(row(rng) * kPitch + kPitch / 2);
        const auto dcode = static_cast<int16_t>(drawn % 3 == 0 ? 21 : 20);
        s.items.push_back({ArtworkItemType::Move, 0, static_cast<float>(c * kPitch), y});
        for (int k = 1; k <= kDrawsPerRun; ++k)
            s.items.push_back({ArtworkItemType::Draw, dcode, static_cast<float>((c + k) * kPitch), y});
    }
    for (const ArtworkItem& item : s.items) {
        if (item.type == ArtworkItemType::Flash)
            for (auto& p : s.tables.pads) p.count += p.dcode == item.aperture;
        if (item.type == ArtworkItemType::Draw)
            for (auto& l : s.tables.lines) l.count += l.dcode == item.aperture;
    }
    return s;
}

void writeArtwork(const std::filesystem::path& path, const Side& s) {
    ArtworkHeader header{
        0, 0, static_cast<float>((kColumns - 1) * kPitch), static_cast<float>((kRows - 1) * kPitch), 0, 0, 0};
    MemoryRecordStore store;
    ArtworkItemWriter writer(store);
    for (const ArtworkItem& item : ArtworkHeaderItems(header)) writer.write(item);
    for (const ArtworkItem& item : s.items) writer.write(item);
    writer.write({ArtworkItemType::GraphicsEnd, 0, 0, 0});
    writer.partEnd();
    header.pad_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Pads, s.tables);
    header.line_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Lines, s.tables);
    header.hole_list_record = writer.record() + 1;
    ArtworkListWrite(writer, ArtworkList::Holes, s.tables);
    ArtworkHeaderRewrite(store, header);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(store.bytes().data()),
              static_cast<std::streamsize>(store.bytes().size()));
}

// The operator's session: both sides' pads (component side as layer group 1, solder side as 3) and
// traces (layers 2 and 13), each load after the first confirmed as an append.
constexpr const char* kSession =
    "type C\nzone 5\n"
    "menu 5 12\nzone 1\nzone -1500\n"
    "menu 12 15\n"
    "menu 12 12\nmenu 7 2\n"
    "menu 5 12\nzone 2\nzone -1500\n"
    "menu 2 13\nmenu 12 15\nmenu 7 2\n"
    "menu 101 4\nmenu 12 12\nmenu 7 2\n";

void BM_BuildBoard(benchmark::State& state) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "aw-build-bench";
    const Side top = side(true, 1);
    const Side bottom = side(false, 2);
    std::size_t pins = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(base);
        MachineOptions options;
        options.root = base / "root";
        auto machine = std::make_unique<Machine>(options);
        writeArtwork(machine->drive().hostPath("C:\\CADJOB\\BENCHC.ART"), top);
        writeArtwork(machine->drive().hostPath("C:\\CADJOB\\BENCHS.ART"), bottom);
        ScriptSource source(parseScript(kSession), {[&] { return machine->visibleText(); }, {}, {}});
        machine->setInput(&source);
        state.ResumeTiming();
        machine->run("AWBOOT");
        state.PauseTiming();
        Database& db = kernelDatabase(machine->kernel());
        pins = 0;
        db.components().forEach([&](int16_t, const Component& c) {
            if (const Symbol* s = db.symbols().find(c.symbol))
                pins += static_cast<std::size_t>(s->entries.size());
        });
        points = 0;
        db.traces().forEach(
            [&](int16_t, const Trace& t) { points += static_cast<std::size_t>(t.points.size()); });
        machine.reset();
        std::filesystem::remove_all(base);
        state.ResumeTiming();
    }
    state.counters["flashes"] = static_cast<double>(kColumns * kRows + kSolderFlashes);
    state.counters["draws"] = static_cast<double>(2 * kDrawsPerSide);
    state.counters["pins"] = static_cast<double>(pins);
    state.counters["trace_points"] = static_cast<double>(points);
}
BENCHMARK(BM_BuildBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace aw
