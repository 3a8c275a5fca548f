/*
 * Keeps all partitions and the job record in one heap-allocated Content and hands out references
 * into it. Since the partitions refer to one another by address, they are replaced only together:
 * clear() builds a new Content, and swapContent() exchanges the two pointers. Settings belong to
 * the Database rather than to its content, so text metrics are applied to the symbols again after
 * a swap. The job record is handed the time from now() for its backup interval.
 */
#include "resident/database/database.h"

namespace aw::resident {

// The partitions refer to one another (pins to symbols, nets and traces to pins and vias), so they
// live and move together.
struct Database::Content {
    explicit Content(const DatabaseSettings& s)
        : symbols(mark, s.capacities.symbols, s.textMetrics),
          components(mark, s.capacities.components, symbols),
          vias(mark, s.capacities.vias),
          traces(mark, s.capacities.traces, components, vias),
          nets(mark, s.capacities.nets, components),
          pinNets(mark, s.capacities.pinNets),
          devices(mark, s.capacities.devices),
          texts(mark, s.capacities.texts),
          job(mark, s.clock()) {}

    // Declared first because the partitions are constructed with a reference to it; likewise
    // symbols comes before components, and components and vias before traces. Destruction runs in
    // reverse, so a partition goes before those it refers to.
    ChangeMark mark;
    SymbolPartition symbols;
    ComponentPartition components;
    ViaPartition vias;
    TracePartition traces;
    NetPartition nets;
    PinNetPartition pinNets;
    DevicePartition devices;
    TextPartition texts;
    JobRecord job;
};

Database::Database(DatabaseSettings settings)
    : settings_(std::move(settings)), content_(std::make_unique<Content>(settings_)) {}

Database::~Database() = default;

SymbolPartition& Database::symbols() {
    return content_->symbols;
}
const SymbolPartition& Database::symbols() const {
    return content_->symbols;
}
ComponentPartition& Database::components() {
    return content_->components;
}
const ComponentPartition& Database::components() const {
    return content_->components;
}
TracePartition& Database::traces() {
    return content_->traces;
}
const TracePartition& Database::traces() const {
    return content_->traces;
}
ViaPartition& Database::vias() {
    return content_->vias;
}
const ViaPartition& Database::vias() const {
    return content_->vias;
}
NetPartition& Database::nets() {
    return content_->nets;
}
const NetPartition& Database::nets() const {
    return content_->nets;
}
PinNetPartition& Database::pinNets() {
    return content_->pinNets;
}
const PinNetPartition& Database::pinNets() const {
    return content_->pinNets;
}
DevicePartition& Database::devices() {
    return content_->devices;
}
const DevicePartition& Database::devices() const {
    return content_->devices;
}
TextPartition& Database::texts() {
    return content_->texts;
}
const TextPartition& Database::texts() const {
    return content_->texts;
}
JobRecord& Database::job() {
    return content_->job;
}
const JobRecord& Database::job() const {
    return content_->job;
}

// References obtained earlier from symbols(), components() and the other accessors dangle after
// this call.
void Database::clear() {
    content_ = std::make_unique<Content>(settings_);
}

void Database::swapContent(Database& other) {
    std::swap(content_, other.content_);
    // Each set of symbols arrives with the metrics of its former owner, so both sides are given
    // those of their new one.
    content_->symbols.setTextMetrics(settings_.textMetrics);
    other.content_->symbols.setTextMetrics(other.settings_.textMetrics);
}

void Database::openIndexBatch() {
    content_->components.openIndexBatch();
    content_->vias.openIndexBatch();
    content_->traces.openIndexBatch();
}

void Database::closeIndexBatch() {
    content_->components.closeIndexBatch();
    content_->vias.closeIndexBatch();
    content_->traces.closeIndexBatch();
}

void Database::setTextMetrics(const TextMetrics& m) {
    settings_.textMetrics = m;
    content_->symbols.setTextMetrics(m);
}

void Database::setClock(KernelClock clock) {
    settings_.clock = std::move(clock);
    // The new clock must be in place before now() is called, or the interval would start at a time
    // of the old one.
    content_->job.restartClock(now());
}

bool Database::backupDue(int intervalMinutes) const {
    return content_->job.backupDue(now(), intervalMinutes);
}

void Database::backedUp() {
    content_->job.backedUp(now());
}

void Database::loaded() {
    content_->job.saved();
    content_->job.restartClock(now());
}

}  // namespace aw::resident
