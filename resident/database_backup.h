#pragma once
// The backups of the job, and the rule they all keep: a backup never destroys another one.
// - Only work is backed up: a database without records (emptied for a new board, or holding no more
//   than the scratch symbol, where the main menu shows its help drawing) is never written as a
//   backup, so it never replaces one that holds work.
// - The kernel's backup during a session (DbJob.Backup) is the job's .FLA in the backup directory;
//   the exit backup, what was left unsaved when the session ended, is the job's .FLX beside it,
//   which the backups of a later session never write.
#include <string>

namespace aw::resident {

class Database;
class ResidentKernel;

struct ExitBackup {
    bool needed = false;  // the database holds work that was not saved
    bool written = false;
    std::string path;     // where it was written, or was to be written
    std::string problem;  // why it could not be written
};

// Backup directory (string slot 10) + the job name up to its first blank + ".FLA"; "BACKUP" stands
// for a job without a name or with one that is no file name.
std::string jobBackupPath(ResidentKernel& kernel, const Database& database);
// The same name with ".FLX".
std::string exitBackupPath(ResidentKernel& kernel, const Database& database);

// Records outside the scratch symbol.
bool holdsWork(const Database& database);

// DbJob.Backup: the job's backup when the database holds work; then the backup clock starts again
// and the changed mark is cleared. False, with the problem noted for the programs, when the file
// could not be written.
bool backupJob(ResidentKernel& kernel);

// Writes the exit backup of the kernel's database when it holds unsaved work; the file is replaced
// whole or not at all.
ExitBackup backupUnsavedWork(ResidentKernel& kernel);
// The same for a database of its own (tests).
ExitBackup backupUnsavedWork(ResidentKernel& kernel, Database& database);

}  // namespace aw::resident
