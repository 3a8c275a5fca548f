// Conversion of a generated RS-274-D photoplot file of at least 100 MB into an artwork file, read from
// disk in chunks: throughput (MB_per_s, and bytes_per_second in MiB) and peak resident memory of the
// process (peak_MB), which must not grow with the file. Build with -DCMAKE_BUILD_TYPE=Release. The board is
// generated once into $AW_BENCH_DIR (default /tmp/aw_gerber_bench) and reused while its size fits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "artwork/gerber_conversion.h"
#include "bench/board_generator.h"

namespace {

// Times the Gerber conversion from a file source into one of two record stores, and the block
// parser by itself on bytes in memory. Board() supplies the input file and aperture tables once
// per process, before any timing starts. Convert is shared by both conversion benchmarks: it opens
// a new source and store for each iteration, so a run never continues the output of the one
// before. The gap between the two results shows what writing the artwork to disk costs.
constexpr uint64_t kBoardBytes = 100'000'000;
constexpr uint64_t kBoardSeed = 1;

struct BenchBoard {
    std::string folder;
    std::string gerber;  // component side
    aw::ArtworkApertureTables tables;
    uint64_t bytes = 0;
};

// A missing file counts as size 0, which lets Board() treat absent and too short alike.
uint64_t FileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// The aperture table file beside the layers: records of size, line, round and square D-code.
aw::ArtworkApertureTables TablesOf(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string records = text.str();
    // With commas turned into blanks, the stream extraction below splits the fields: 12,20,21,22
    // stores 20, 21 and 22 under size 12.
    for (char& c : records)
        if (c == ',') c = ' ';
    std::istringstream in(records);
    aw::ApertureDcodes apertures;
    int size = 0, line = 0, round = 0, square = 0;
    // Reading ends at size 999, at the end of the text or at a field that is no number. Sizes
    // outside 1 to 255 are passed over, and a repeated size keeps its last record. A file that
    // cannot be opened yields no records.
    while (in >> size >> line >> round >> square && size != 999)
        if (size >= 1 && size <= 255)
            apertures.by_size[static_cast<std::size_t>(size)] = {
                static_cast<int16_t>(line), static_cast<int16_t>(round), static_cast<int16_t>(square)};
    return aw::ArtworkTablesFromApertures(apertures);
}

const BenchBoard& Board() {
    static const BenchBoard board = [] {
        BenchBoard made;
        const char* folder = std::getenv("AW_BENCH_DIR");
        made.folder = folder ? folder : "/tmp/aw_gerber_bench";
        // The result is ignored because the folder usually exists already. Only the last path
        // component is created, so its parent must exist.
        mkdir(made.folder.c_str(), 0755);
        made.gerber = made.folder + "/BENCHC.GBR";
        // Both files must be present, since the aperture table is needed to convert the layer. If
        // either falls short, the whole board is written again.
        if (FileSize(made.gerber) < kBoardBytes || FileSize(made.folder + "/BENCH.APT") == 0) {
            std::fprintf(stderr, "generating a board of %llu MB in %s ...\n",
                         static_cast<unsigned long long>(kBoardBytes / 1000000), made.folder.c_str());
            aw::WriteBoard(aw::BoardSpecForSize(kBoardBytes, kBoardSeed), made.folder, "BENCH");
        }
        made.bytes = FileSize(made.gerber);
        // The sizing aims at a byte count, so the real size is checked. A throw leaves the static
        // uninitialized, and the next call tries again.
        if (made.bytes < kBoardBytes) throw std::runtime_error("generated board smaller than 100 MB");
        made.tables = TablesOf(made.folder + "/BENCH.APT");
        return made;
    }();
    return board;
}

class FileSource final : public aw::GerberSource {
public:
    explicit FileSource(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
        // Hints to the kernel that the file is read front to back, so it can read ahead.
        posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~FileSource() override { close(fd_); }
    aw::GerberRead read(std::span<uint8_t> buffer) override {
        // A read interrupted by a signal is repeated. A size of 0 with code 0 is the end of the
        // file; any other failure gives size 0 with code 57.
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got >= 0) return {static_cast<std::size_t>(got), 0};
            if (errno != EINTR) return {0, 57};
        }
    }

private:
    int fd_;
};

// Keeps record 1 (the header is rewritten in place) and a digest of the rest.
class DigestStore final : public aw::RecordStore {
public:
    // Records other than the first come back as zeros, because their contents are not kept.
    void get(int n, std::span<uint8_t, aw::kArtworkRecordSize> record) override {
        if (n == 1)
            std::memcpy(record.data(), first_.data(), first_.size());
        else
            std::memset(record.data(), 0, record.size());
    }
    void put(int n, std::span<const uint8_t, aw::kArtworkRecordSize> record) override {
        if (n == 1) std::memcpy(first_.data(), record.data(), first_.size());
        // Only bytes 1 and 217 of a record are mixed in, so the store adds little to the
        // conversion time. The multiplication binds tighter than the XORs.
        digest_ = digest_ * 1099511628211u ^ record[1] ^ (static_cast<uint64_t>(record[217]) << 8);
        // The count is the highest record number put so far, so rewriting record 1 leaves it
        // unchanged.
        count_ = std::max(count_, n);
    }
    int count() const override { return count_; }

private:
    std::array<uint8_t, aw::kArtworkRecordSize> first_{};
    uint64_t digest_ = 14695981039346656037u;
    int count_ = 0;
};

// An artwork file on disk, appended in large writes as the conversion writes it.
class FileStore final : public aw::RecordStore {
public:
    explicit FileStore(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
        if (fd_ < 0) throw std::runtime_error("cannot create " + path);
        pending_.reserve(kFlush);
    }
    ~FileStore() override { close(fd_); }
    void get(int n, std::span<uint8_t, aw::kArtworkRecordSize> record) override {
        // Records still in memory must reach the file first, or the read would miss them. A record
        // that cannot be read in full comes back as zeros.
        flush();
        if (pread(fd_, record.data(), record.size(), Offset(n)) != static_cast<ssize_t>(record.size()))
            std::memset(record.data(), 0, record.size());
    }
    void put(int n, std::span<const uint8_t, aw::kArtworkRecordSize> record) override {
        // With 3 records written and 2 pending, record 6 is the next in line and joins the buffer.
        // Record 1 instead flushes the two and is then written in place, leaving the count at 5.
        if (n == written_ + pending_records_ + 1) {
            pending_.insert(pending_.end(), record.begin(), record.end());
            ++pending_records_;
            if (pending_.size() >= kFlush) flush();
        } else {
            flush();
            if (pwrite(fd_, record.data(), record.size(), Offset(n)) != static_cast<ssize_t>(record.size()))
                throw std::runtime_error("artwork write failed");
            written_ = std::max(written_, n);
        }
    }
    int count() const override { return written_ + pending_records_; }

private:
    static constexpr std::size_t kFlush = 1 << 20;
    // Records are numbered from 1, so record 1 lies at offset 0. The cast comes before the
    // multiplication, so the product is computed in off_t rather than int.
    static off_t Offset(int n) { return static_cast<off_t>(n - 1) * aw::kArtworkRecordSize; }
    void flush() {
        if (pending_.empty()) return;
        // Pending records are consecutive and follow the last written one, so a single write
        // covers them. A short write is treated as a failure.
        if (pwrite(fd_, pending_.data(), pending_.size(), Offset(written_ + 1)) !=
            static_cast<ssize_t>(pending_.size()))
            throw std::runtime_error("artwork write failed");
        written_ += pending_records_;
        pending_records_ = 0;
        pending_.clear();
    }

    int fd_;
    std::vector<uint8_t> pending_;
    int written_ = 0;
    int pending_records_ = 0;
};

// Peak resident memory in MB since the last reset (VmHWM), or since the start when it cannot be reset.
void ResetPeakMemory() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        // On Linux, writing 5 to this file resets the process's peak resident size to its current
        // size.
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

double PeakMemoryMb() {
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kb = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
                std::fclose(status);
                return static_cast<double>(kb) / 1024.0;
            }
        }
        std::fclose(status);
    }
    // Used when the status file cannot be opened or has no VmHWM line. Linux gives ru_maxrss in
    // kilobytes, so the same division applies.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Store>
void Convert(benchmark::State& state, const BenchBoard& board, const std::string& artwork_path) {
    aw::ConversionHooks hooks;
    const aw::GerberPreprocessor preprocessor({}, board.tables);
    int records = 0;
    ResetPeakMemory();
    for (auto _ : state) {
        FileSource source(board.gerber);
        // The lambda's return value is built directly in store, without a copy. That matters for
        // FileStore, whose destructor closes its descriptor: a copy would close it a second time.
        Store store = [&] {
            if constexpr (std::is_same_v<Store, FileStore>)
                return Store(artwork_path);
            else
                return Store();
        }();
        const aw::ConversionResult result = preprocessor.run(source, store, hooks);
        // Comparing the byte count as well keeps a run that ended early from passing as a fast
        // one.
        if (result.outcome != aw::ConversionOutcome::Completed || result.bytes != board.bytes) {
            state.SkipWithError("conversion did not complete");
            return;
        }
        records = result.records;
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * board.bytes));
    // kIsRate divides by the elapsed time: ten passes over 100,000,000 bytes in 5 seconds give
    // 200.
    state.counters["MB_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * board.bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["gerber_MB"] = static_cast<double>(board.bytes) / 1e6;
    state.counters["records"] = records;
    state.counters["peak_MB"] = PeakMemoryMb();
}

void BM_GerberConversion(benchmark::State& state) {
    Convert<DigestStore>(state, Board(), "");
}

void BM_GerberConversionToFile(benchmark::State& state) {
    const BenchBoard& board = Board();
    Convert<FileStore>(state, board, board.folder + "/BENCHC.ART");
}

// The parser alone, on 32 MB of the file held in memory.
void BM_GerberBlockParser(benchmark::State& state) {
    const BenchBoard& board = Board();
    std::vector<uint8_t> bytes(32u << 20);
    {
        FileSource source(board.gerber);
        std::size_t filled = 0;
        // One read may return less than asked, so reading goes on until the buffer is full or a
        // read gives nothing. The buffer is then cut to what arrived.
        while (filled < bytes.size()) {
            const aw::GerberRead got = source.read(std::span<uint8_t>(bytes).subspan(filled));
            if (got.size == 0) break;
            filled += got.size;
        }
        bytes.resize(filled);
    }
    std::array<aw::GerberOperation, 1024> ops;
    for (auto _ : state) {
        // A new parser for each pass keeps state from the end of the last pass out of the next.
        aw::GerberBlockParser parser;
        // The loop below ends only when this span is empty, so it relies on parse shortening it by
        // what it consumed. The bytes stay in place for the next pass.
        std::span<const uint8_t> rest(bytes);
        uint64_t count = 0;
        while (!rest.empty()) count += parser.parse(rest, ops);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["MB_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * bytes.size()) / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace

// One pass covers at least 100 MB, so a minimum of two seconds lets fast runs average over several
// passes.
BENCHMARK(BM_GerberConversion)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GerberConversionToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GerberBlockParser)->Unit(benchmark::kMillisecond);
