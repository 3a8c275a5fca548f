#pragma once
// The backup the kernel writes when the session ends while the database holds work that was not
// saved: the job, as the database file holds it, in the backup directory.
#include <string>

namespace aw::resident {

class Database;
class ResidentKernel;

struct ExitBackup {
    bool needed = false;  // the database changed since it was last saved or backed up
    bool written = false;
    std::string path;     // where it was written, or was to be written
    std::string problem;  // why it could not be written
};

// Backup directory (string slot 10) + the job name up to its first blank + ".FLA"; "BACKUP" stands
// for a job without a name or with one that is no file name.
std::string exitBackupPath(ResidentKernel& kernel, const Database& database);

// Writes the backup of the kernel's database when it holds unsaved work; the file is replaced whole
// or not at all, and a written backup clears the changed mark as DbJob.Backup does.
ExitBackup backupUnsavedWork(ResidentKernel& kernel);
// The same for a database of its own (tests).
ExitBackup backupUnsavedWork(ResidentKernel& kernel, Database& database);

}  // namespace aw::resident
