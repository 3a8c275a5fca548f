#include "resident/database_backup.h"

#include <sstream>

#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/run_error.h"
#include "resident/database/database.h"
#include "resident/database/database_file.h"
#include "resident/database_ops.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

constexpr int kBackupDirectorySlot = 10;

std::vector<SavedItem> databaseItems(ResidentKernel& kernel) {
    std::vector<SavedItem> items;
    for (auto& [number, item] : kernel.items().range(kFirstDatabaseItem, kLastDatabaseItem))
        items.push_back(SavedItem{number, item.name, item.entries});
    return items;
}

bool usableFileName(const std::string& name) {
    try {
        dosName(name + ".FLA");
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace

std::string exitBackupPath(ResidentKernel& kernel, const Database& database) {
    const std::string& job = database.job().name();
    std::string name = job.substr(0, job.find(' '));
    if (name.empty() || !usableFileName(name)) name = "BACKUP";
    return kernel.slot(kBackupDirectorySlot).text + name + ".FLA";
}

ExitBackup backupUnsavedWork(ResidentKernel& kernel) {
    return backupUnsavedWork(kernel, kernelDatabase(kernel));
}

namespace {
// A database emptied again (the main menu's help drawing is loaded and removed) holds no work.
bool holdsRecords(const Database& d) {
    return d.symbols().count() + d.components().count() + d.traces().count() + d.vias().count() +
               d.nets().count() + d.pinNets().count() + d.devices().count() + d.texts().count() >
           0;
}
}  // namespace

ExitBackup backupUnsavedWork(ResidentKernel& kernel, Database& database) {
    ExitBackup b;
    b.needed = database.job().changed() && holdsRecords(database);
    if (!b.needed) return b;
    b.path = exitBackupPath(kernel, database);
    std::ostringstream text;
    FileResult r = writeDatabaseFile(database, databaseItems(kernel), text);
    if (!r.ok()) {
        b.problem = r.message;
        return b;
    }
    if (!kernel.devices().drive) {
        b.problem = "no drive";
        return b;
    }
    try {
        SequentialOutput out(*kernel.devices().drive, b.path);
        out.print(text.str());
        out.close();
    } catch (const RunError& e) {
        b.problem = e.what();
        return b;
    }
    database.backedUp();
    b.written = true;
    return b;
}

}  // namespace aw::resident
