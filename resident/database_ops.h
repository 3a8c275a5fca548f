#pragma once
// The layout database as a room of the kernel, and what the handlers of its operations share: the
// record words they write, the kernel tolerance, the files they read and write on the drive, and
// the painter that draws the layout through the graphics room.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "resident/database/database.h"
#include "resident/database/database_items.h"
#include "resident/database/file_result.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

// Capacities by store name from the kernel configuration (SYMBOLS, COMPONENTS, TRACES, VIAS, NETS,
// PINNETS, DEVICES, TEXTS), over the generous defaults.
DatabaseSettings databaseSettings(const KernelConfig& config);

class DatabaseRoom final {
public:
    explicit DatabaseRoom(ResidentKernel& kernel);

    Database& db() { return db_; }
    // The last file that failed to load or save: path, line and what was wrong.
    const std::string& lastProblem() const { return lastProblem_; }
    void setProblem(std::string problem) { lastProblem_ = std::move(problem); }

private:
    Database db_;
    std::string lastProblem_;
};

inline Database& kernelDatabase(ResidentKernel& k) {
    return k.room<DatabaseRoom>().db();
}

namespace dbops {

// Record words.
void writeEntryRecord(ResidentKernel& k, const PadEntry& e, bool withPosition = true);
// R1..R11 and R14, R15 of an element numbered n; a TEXT's characters go into the transfer buffer.
void writeElementRecord(ResidentKernel& k, const Element& e, int n);
// The tolerance of the searches that take none: 2 x the current zoom, at least 1 mil.
int kernelTolerance(ResidentKernel& k);
// Bit L set for every layer shown.
uint16_t visibleLayers(ResidentKernel& k);
// The layout text styles as the extents of TEXT elements.
void followTextStyles(ResidentKernel& k);
Placement placementOf(const KernelCall& c, std::size_t first);

// Items 2001..2010 of the item store, as the database file carries them.
std::vector<SavedItem> databaseItems(ResidentKernel& k);
// Writes the database with its items to the drive (Db.SaveFile, DbJob.Backup, the exit backup).
bool saveDatabaseTo(ResidentKernel& k, const Database& db, const std::string& path);
bool saveDatabaseTo(ResidentKernel& k, const std::string& path);

// Files of the drive: the whole file, or nullopt with the problem noted.
std::optional<std::string> readDriveFile(ResidentKernel& k, const std::string& path);
// Whole or not at all.
bool writeDriveFile(ResidentKernel& k, const std::string& path, const std::string& text);

// R8 of a failed load, as each load operation answers it: the file could not be read or is
// malformed, or it does not fit the memory.
struct LoadFailureCodes {
    int16_t unreadable;
    int16_t tooLarge;
};
// A load operation's file: read from the drive and handed to `read`. When either fails, Status 1, R8
// from `codes` and, in the transfer buffer, what was wrong, naming the file and the line.
bool loadDriveFile(ResidentKernel& k, const std::string& path, LoadFailureCodes codes,
                   const std::function<FileResult(std::istream&)>& read);
// The failure of a load after its file was read: Status 1, R8 = r8 and the problem noted last in the
// transfer buffer.
void failLoad(ResidentKernel& k, int16_t r8);

// Drawing in the current draw state (the graphics room's rules).
void drawEntries(ResidentKernel& k, int16_t symbol, int first, int last, const Placement& place);
void drawElements(ResidentKernel& k, int16_t symbol, int16_t mask, const Placement& place, int only = 0);
void drawComponent(ResidentKernel& k, int16_t c, bool nameOnly);
void drawTrace(ResidentKernel& k, int16_t t, int16_t traceBits = 0, int16_t pointBits = 0);
void drawVia(ResidentKernel& k, int16_t v, bool trueSize = true);
void drawNet(ResidentKernel& k, int16_t n);
// Gfx.ClearView's content: the layout (byte 19 = 0) or the symbol of word 198 alone.
void drawViewContent(ResidentKernel& k);

void registerSymbolOperations(OperationHandlers& h);
void registerComponentOperations(OperationHandlers& h);
void registerTraceOperations(OperationHandlers& h);
void registerNetOperations(OperationHandlers& h);
void registerPartitionOperations(OperationHandlers& h);  // texts, devices, pin-net lists, vias, job

// Status 1: the operation did not do what was asked.
inline void fail(ResidentKernel& k) {
    k.words().status(1);
}
inline void check(ResidentKernel& k, bool ok) {
    if (!ok) fail(k);
}
inline int16_t word(int64_t v) {
    return clampWord(v);
}

}  // namespace dbops
}  // namespace aw::resident
