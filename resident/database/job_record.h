#pragma once
// The job record: the job's name and file name, and what the backups need: the changes of the
// database since its last save and since its last backup, and the time of that backup on the kernel
// clock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "resident/database/partition_support.h"

namespace aw::resident {

// Milliseconds on a monotonic clock; tests hand in their own.
using KernelClock = std::function<int64_t()>;
KernelClock systemClock();

class JobRecord final {
public:
    JobRecord(ChangeMark& mark, int64_t now) : mark_(mark), lastBackup_(now) {}

    const std::string& name() const { return name_; }
    const std::string& fileName() const { return fileName_; }
    // Stored as given (cut to the transfer buffer's length), trailing blanks dropped.
    void setName(std::string_view name);
    void setFileName(std::string_view name);

    // Changed since the last save or backup.
    bool changed() const { return mark_.count != mark_.backedUpAt; }
    // Changed since the database was last saved or loaded: a backup does not save it.
    bool unsaved() const { return mark_.count != mark_.savedAt; }
    // After a save or a load of the whole database: nothing is left unsaved.
    void saved() { mark_.savedAt = mark_.backedUpAt = mark_.count; }
    // After a backup: the backup clock starts again as well.
    void backedUp(int64_t now) {
        mark_.backedUpAt = mark_.count;
        lastBackup_ = now;
    }
    // Due when the interval is set, the database changed since the last backup and that many minutes
    // passed.
    bool backupDue(int64_t now, int intervalMinutes) const {
        return intervalMinutes > 0 && changed() && now - lastBackup_ >= int64_t{intervalMinutes} * 60000;
    }
    int64_t lastBackup() const { return lastBackup_; }
    // A new clock: the interval counts from now on it.
    void restartClock(int64_t now) { lastBackup_ = now; }

private:
    ChangeMark& mark_;
    std::string name_;
    std::string fileName_;
    int64_t lastBackup_;
};

}  // namespace aw::resident
