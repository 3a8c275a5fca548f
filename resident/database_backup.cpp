/*
 * Decides whether a database is worth backing up, builds the file path from the job name and hands
 * the writing to the save routine. The database is told it was backed up only after a save that
 * succeeded or, for the job's backup, when there was nothing to write.
 */
#include "kernel/parameter_map.h"
#include "resident/database_backup.h"

#include "platform/dos_path.h"
#include "platform/run_error.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

constexpr int kBackupDirectorySlot = string_slot::kBackupDirSlot;

bool usableFileName(const std::string& name) {
    try {
        dosName(name + ".FLA");
        return true;
    } catch (const RunError&) {
        return false;
    }
}

std::string backupPath(ResidentKernel& kernel, const Database& database, const char* extension) {
    const std::string& job = database.job().name();
    // "MAIN REV2" gives "MAIN"; without a blank the whole name is kept, and a leading blank leaves
    // it empty.
    std::string name = job.substr(0, job.find(' '));
    if (name.empty() || !usableFileName(name)) name = "BACKUP";
    // No separator is put in, so the slot's text has to end with its own.
    return kernel.slot(kBackupDirectorySlot).text + name + extension;
}

}  // namespace

std::string jobBackupPath(ResidentKernel& kernel, const Database& database) {
    return backupPath(kernel, database, ".FLA");
}

std::string exitBackupPath(ResidentKernel& kernel, const Database& database) {
    return backupPath(kernel, database, ".FLX");
}

bool holdsWork(const Database& d) {
    // A database with just the scratch symbol counts 1 - 1 = 0 symbols and so holds no work.
    const std::size_t scratch = d.symbols().find(kScratchSymbol) ? 1 : 0;
    return d.symbols().count() - scratch + d.components().count() + d.traces().count() + d.vias().count() +
               d.nets().count() + d.pinNets().count() + d.devices().count() + d.texts().count() >
           0;
}

bool backupJob(ResidentKernel& kernel) {
    Database& database = kernelDatabase(kernel);
    if (holdsWork(database) && !dbops::saveDatabaseTo(kernel, database, jobBackupPath(kernel, database)))
        return false;
    database.backedUp();
    return true;
}

ExitBackup backupUnsavedWork(ResidentKernel& kernel) {
    return backupUnsavedWork(kernel, kernelDatabase(kernel));
}

ExitBackup backupUnsavedWork(ResidentKernel& kernel, Database& database) {
    ExitBackup b;
    b.needed = database.job().unsaved() && holdsWork(database);
    if (!b.needed) return b;
    b.path = exitBackupPath(kernel, database);
    if (!dbops::saveDatabaseTo(kernel, database, b.path)) {
        // The problem as noted names the file first.
        b.problem = kernel.room<DatabaseRoom>().lastProblem();
        // Only a prefix at position 0 is cut; the 2 covers the colon and the blank.
        if (b.problem.rfind(b.path + ": ", 0) == 0) b.problem.erase(0, b.path.size() + 2);
        // Leaving before backedUp keeps the work marked as unsaved.
        return b;
    }
    database.backedUp();
    b.written = true;
    return b;
}

}  // namespace aw::resident
