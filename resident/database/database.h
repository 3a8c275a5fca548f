#pragma once
// The layout database of the kernel: its partitions (symbols, components, traces, vias, nets,
// pin-net lists, device descriptions, layout texts) wired to one another, and the job record.
// Beside it the kernel state that works on it: the via defaults and the width histogram.
#include <memory>

#include "resident/database/component_partition.h"
#include "resident/database/device_partition.h"
#include "resident/database/element_geometry.h"
#include "resident/database/job_record.h"
#include "resident/database/net_partition.h"
#include "resident/database/partition_support.h"
#include "resident/database/pin_net_partition.h"
#include "resident/database/symbol_partition.h"
#include "resident/database/text_partition.h"
#include "resident/database/trace_partition.h"
#include "resident/database/via_partition.h"
#include "resident/database/width_histogram.h"

namespace aw::resident {

struct DatabaseSettings {
    DatabaseCapacities capacities;
    TextMetrics textMetrics;
    KernelClock clock = systemClock();
};

class Database final {
public:
    explicit Database(DatabaseSettings settings = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    SymbolPartition& symbols();
    const SymbolPartition& symbols() const;
    ComponentPartition& components();
    const ComponentPartition& components() const;
    TracePartition& traces();
    const TracePartition& traces() const;
    ViaPartition& vias();
    const ViaPartition& vias() const;
    NetPartition& nets();
    const NetPartition& nets() const;
    PinNetPartition& pinNets();
    const PinNetPartition& pinNets() const;
    DevicePartition& devices();
    const DevicePartition& devices() const;
    TextPartition& texts();
    const TextPartition& texts() const;
    JobRecord& job();
    const JobRecord& job() const;

    // Empties every partition and the job record; settings, via defaults and histogram stay.
    void clear();
    // Exchanges the contents (partitions and job record) of two databases; a load reads into a
    // fresh database and swaps it in only when the whole file was read.
    void swapContent(Database& other);
    // Between the two, the spatial indexes take what is added in one batch: a load fills them at
    // once from the whole file.
    void openIndexBatch();
    void closeIndexBatch();

    const DatabaseSettings& settings() const { return settings_; }
    // Text extents follow the layout text styles; the element indexes are rebuilt.
    void setTextMetrics(const TextMetrics& m);
    int64_t now() const { return settings_.clock(); }
    // The kernel clock of the backup (tests hand in their own); the interval starts again on it.
    void setClock(KernelClock clock);
    bool backupDue(int intervalMinutes) const;
    void backedUp();
    // Read whole from a file: nothing is unsaved, and the backup interval starts again.
    void loaded();

    ViaDefaults& viaDefaults() { return viaDefaults_; }
    const ViaDefaults& viaDefaults() const { return viaDefaults_; }
    WidthHistogram& widths() { return widths_; }
    const WidthHistogram& widths() const { return widths_; }

private:
    struct Content;

    DatabaseSettings settings_;
    std::unique_ptr<Content> content_;
    ViaDefaults viaDefaults_;
    WidthHistogram widths_;
};

}  // namespace aw::resident
