// The database room, the helpers its handlers share, and the operations on the whole database:
// Db.SaveFile, Db.Clear, Db.LoadFile. The partitions' operations live beside this file.
#include "resident/database_ops.h"

#include <fstream>
#include <sstream>

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "resident/database/database_file.h"
#include "resident/graphics/graphics_room.h"

namespace aw::resident {

// Sets up the database room, gives the handlers of the partitions their common helpers, and saves,
// clears and loads the whole database. Files pass through memory in full: a save builds its text
// before it touches the drive, and a load parses into a separate database before it replaces the
// live one. What went wrong with a file is kept in the room as the last problem, and failLoad
// copies it to the transfer buffer, so the problem must be set before failLoad is called. The
// database and items 2001..2010 are saved, cleared and loaded together.
DatabaseSettings databaseSettings(const KernelConfig& config) {
    DatabaseSettings s;
    DatabaseCapacities& c = s.capacities;
    // Each default is handed in as the fallback and then overwritten with the answer, so a store
    // the configuration does not mention keeps its default.
    c.symbols = config.capacity("SYMBOLS", c.symbols);
    c.components = config.capacity("COMPONENTS", c.components);
    c.traces = config.capacity("TRACES", c.traces);
    c.vias = config.capacity("VIAS", c.vias);
    c.nets = config.capacity("NETS", c.nets);
    c.pinNets = config.capacity("PINNETS", c.pinNets);
    c.devices = config.capacity("DEVICES", c.devices);
    c.texts = config.capacity("TEXTS", c.texts);
    return s;
}

DatabaseRoom::DatabaseRoom(ResidentKernel& kernel) : db_(databaseSettings(kernel.config())) {
    // Gives the graphics room its way to paint the layout. The lambda captures nothing and gets
    // the kernel with the call, so it holds no reference to this room.
    kernel.room<GraphicsRoom>().drawViewContent = [](ResidentKernel& k) { dbops::drawViewContent(k); };
}

namespace dbops {

// Without the position R1, R2, R10 and R11 are not touched, so a caller may keep or set its own
// values there. R3 to R9 are written in both cases.
void writeEntryRecord(ResidentKernel& k, const PadEntry& e, bool withPosition) {
    ResultWords& w = k.words();
    if (withPosition) {
        w.record(1, e.x);
        w.record(2, e.y);
    }
    w.record(3, e.cl);
    w.record(4, e.cm);
    w.record(5, e.sl);
    w.record(6, e.sm);
    w.record(7, e.hole);
    w.record(8, e.category);
    w.record(9, e.ml);
    if (withPosition) {
        w.record(10, e.labelX);
        w.record(11, e.labelY);
    }
}

void writeElementRecord(ResidentKernel& k, const Element& e, int n) {
    ResultWords& w = k.words();
    // g[0]..g[4] go to R1..R5. What they mean depends on the element's type in R10, and slots a
    // type does not use are passed on as stored.
    for (int i = 0; i < 5; ++i) w.record(1 + i, e.g[static_cast<std::size_t>(i)]);
    w.record(6, e.flags);
    w.record(7, e.layer);
    w.record(8, e.width);
    w.record(9, e.rotation);
    w.record(10, e.type);
    w.record(11, e.connection);
    w.record(14, word(n));
    // R15 is where a search goes on: element 7 answers R14 = 7 and R15 = 8.
    w.record(15, word(n + 1));
    // For other types the transfer buffer keeps what it held.
    if (e.type == kText) k.setTransfer(e.text);
}

int kernelTolerance(ResidentKernel& k) {
    // A zoom of 3 gives 6; a zoom of 0 would give 0, which the lower bound raises to 1.
    return std::max(2 * static_cast<int>(k.graphics().zoom), 1);
}

uint16_t visibleLayers(ResidentKernel& k) {
    // Layers 0 to 15 fit the word; bits above them are cut off, so a higher layer is never
    // reported as shown.
    return static_cast<uint16_t>(k.room<GraphicsRoom>().layers().shownMask() & 0xFFFF);
}

// The database holds its own copy of the text sizes, which does not follow a later change of
// style. Operations that measure TEXT elements therefore call this first, as findElementAt and
// elementExtents do.
void followTextStyles(ResidentKernel& k) {
    TextStyleTable& styles = k.room<GraphicsRoom>().layoutStyles();
    TextMetrics m;
    // Size classes count from 1, so slot 0 keeps the value TextMetrics starts with.
    for (int i = 1; i <= TextStyleTable::kClasses; ++i) {
        const TextStyle& s = styles.style(i);
        m.charWidth[static_cast<std::size_t>(i)] = static_cast<int16_t>(TextStyleTable::widthMils(s));
        m.height[static_cast<std::size_t>(i)] = static_cast<int16_t>(TextStyleTable::heightMils(s));
    }
    kernelDatabase(k).setTextMetrics(m);
}

// Takes five consecutive words: first = 3 reads c[3] to c[7], and an argument after the placement
// is then c[8].
Placement placementOf(const KernelCall& c, std::size_t first) {
    return Placement{c[first], c[first + 1], c[first + 2], c[first + 3], c[first + 4]};
}

std::optional<std::string> readDriveFile(ResidentKernel& k, const std::string& path) {
    DatabaseRoom& room = k.room<DatabaseRoom>();
    if (!k.devices().drive) {
        room.setProblem(path + ": no drive");
        return std::nullopt;
    }
    try {
        // hostPath stands inside the try because a path it rejects is reported as a RunError,
        // which becomes a noted problem. Binary mode keeps the bytes as they are on the disk.
        std::ifstream in(k.devices().drive->hostPath(path), std::ios::binary);
        if (!in) {
            room.setProblem(path + ": not found");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file does not end here: copying no characters sets the fail bit of `text`, not
        // the bad bit of `in`, and the answer is an empty string, not nullopt.
        if (in.bad()) {
            room.setProblem(path + ": read error");
            return std::nullopt;
        }
        return text.str();
    } catch (const RunError& e) {
        room.setProblem(path + ": " + e.what());
        return std::nullopt;
    }
}

bool writeDriveFile(ResidentKernel& k, const std::string& path, const std::string& text) {
    if (!k.devices().drive) {
        k.room<DatabaseRoom>().setProblem(path + ": no drive");
        return false;
    }
    try {
        ReplacingFile file(k.devices().drive->hostPath(path));
        file.write(text.data(), text.size());
        // The commit must stay last. If the write throws, it is not reached, and that is what
        // makes the file whole or not at all.
        file.commit();
        return true;
    } catch (const RunError& e) {
        k.room<DatabaseRoom>().setProblem(path + ": " + e.what());
        return false;
    }
}

std::vector<SavedItem> databaseItems(ResidentKernel& k) {
    std::vector<SavedItem> items;
    for (auto& [number, item] : k.items().range(kFirstDatabaseItem, kLastDatabaseItem))
        items.push_back(SavedItem{number, item.name, item.entries});
    return items;
}

void failLoad(ResidentKernel& k, int16_t r8) {
    k.setTransfer(k.room<DatabaseRoom>().lastProblem());
    k.words().record(8, r8);
    fail(k);
}

bool loadDriveFile(ResidentKernel& k, const std::string& path, LoadFailureCodes codes,
                   const std::function<FileResult(std::istream&)>& read) {
    std::optional<std::string> text = readDriveFile(k, path);
    if (!text) {
        failLoad(k, codes.unreadable);
        return false;
    }
    std::istringstream in(*text);
    FileResult r = read(in);
    if (!r.ok()) {
        k.room<DatabaseRoom>().setProblem(path + ": " + r.message);
        // Any failure other than TooLarge counts as unreadable. The codes come from the caller
        // because the operations number them differently: Db.LoadFile answers 1 for too large, the
        // device and symbol loads answer 0.
        failLoad(k, r.failure == FileResult::Failure::TooLarge ? codes.tooLarge : codes.unreadable);
        return false;
    }
    return true;
}

bool saveDatabaseTo(ResidentKernel& k, const std::string& path) {
    return saveDatabaseTo(k, kernelDatabase(k), path);
}

// The database may be another than the kernel's own, but the items written with it are the
// kernel's current ones.
bool saveDatabaseTo(ResidentKernel& k, const Database& db, const std::string& path) {
    std::ostringstream text;
    FileResult r = writeDatabaseFile(db, databaseItems(k), text);
    if (!r.ok()) {
        k.room<DatabaseRoom>().setProblem(path + ": " + r.message);
        return false;
    }
    return writeDriveFile(k, path, text.str());
}

}  // namespace dbops

namespace {

using namespace dbops;

// Items 2001..2010 := `items`, or, when the item store cannot hold them, as they were.
bool replaceDatabaseItems(ResidentKernel& k, const std::vector<SavedItem>& items) {
    // Taken before the range is emptied, since the way back needs it.
    const auto old = k.items().range(kFirstDatabaseItem, kLastDatabaseItem);
    auto put = [&](int16_t number, const std::string& name, const std::vector<ItemEntry>& entries) {
        if (!k.items().store(number, name)) return false;
        for (const auto& e : entries)
            if (!k.items().append(number, e)) return false;
        return true;
    };
    // Emptying first frees room for the new items and drops old numbers that the new list does not
    // contain.
    k.items().removeRange(kFirstDatabaseItem, kLastDatabaseItem);
    for (const auto& item : items) {
        if (put(item.number, item.name, item.entries)) continue;
        // A refused item may have been stored with part of its entries, so the range is emptied
        // again before the old items return.
        k.items().removeRange(kFirstDatabaseItem, kLastDatabaseItem);
        for (const auto& [number, was] : old) put(number, was.name, was.entries);
        return false;
    }
    return true;
}

// A saved database holds no unsaved work: the changed mark is cleared.
void dbSaveFile(ResidentKernel& k, const KernelCall&) {
    // On failure the changed mark stays set. The reason is kept in the room and is not put into
    // the transfer buffer, unlike a failed load.
    if (!saveDatabaseTo(k, k.transfer())) return k.words().status(1);
    kernelDatabase(k).job().saved();
}

void dbClear(ResidentKernel& k, const KernelCall&) {
    kernelDatabase(k).clear();
    k.items().removeRange(kFirstDatabaseItem, kLastDatabaseItem);
}

// R8 = 0: the file could not be read or is malformed; R8 = 1: it does not fit the memory. The
// database and its items stay as they were when the load fails.
void dbLoadFile(ResidentKernel& k, const KernelCall&) {
    // Kept as a copy of its own, because the path is needed again below for the message about the
    // items.
    const std::string path = k.transfer();
    Database& db = kernelDatabase(k);
    // Built with the live database's settings, so the file is measured against the same
    // capacities.
    Database fresh(db.settings());
    std::vector<SavedItem> items;
    auto read = [&](std::istream& in) { return readDatabaseFile(in, fresh, items); };
    if (!loadDriveFile(k, path, {.unreadable = 0, .tooLarge = 1}, read)) return;
    // This is the last step that can fail, and it undoes itself. It therefore comes after the
    // parsing and before the swap, which keeps database and items in step.
    if (!replaceDatabaseItems(k, items)) {
        k.room<DatabaseRoom>().setProblem(path + ": the item store cannot hold the database items");
        return failLoad(k, 1);
    }
    // Marked as loaded before the swap, so the live database takes over the content in that state.
    fresh.loaded();
    db.swapContent(fresh);
    // Success and an unreadable file both give R8 = 0; Status tells them apart.
    k.words().record(8, 0);
}

}  // namespace

// The one entry point for all database operations: it binds the three of this file and then calls
// the registration of each partition.
void registerDatabaseOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::Db_SaveFile, dbSaveFile},
        {Op::Db_Clear, dbClear},
        {Op::Db_LoadFile, dbLoadFile},
    };
    bindHandlers(h, kBindings);
    registerSymbolOperations(h);
    registerComponentOperations(h);
    registerTraceOperations(h);
    registerNetOperations(h);
    registerPartitionOperations(h);
}

}  // namespace aw::resident
