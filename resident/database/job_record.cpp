/*
 * Supplies the monotonic millisecond clock, whose readings are useful only as differences, and
 * stores the job's names, cutting them first so that blanks left at the cut are trimmed too.
 */
#include "resident/database/job_record.h"

#include <chrono>

#include "resident/database/names.h"

namespace aw::resident {

KernelClock systemClock() {
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

void JobRecord::setName(std::string_view name) {
    name_ = trimTrailingBlanks(cutText(name));
}

void JobRecord::setFileName(std::string_view name) {
    fileName_ = trimTrailingBlanks(cutText(name));
}

}  // namespace aw::resident
