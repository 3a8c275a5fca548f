// Fuzzes the layout database reader. A load either fails and leaves the database as it was, or
// succeeds; what it loaded saves and loads again to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "resident/database/database_file.h"

using namespace aw::resident;

namespace {

std::string saved(const aw::resident::Database& db, const std::vector<aw::resident::SavedItem>& items) {
    std::ostringstream out;
    if (!aw::resident::writeDatabaseFile(db, items, out).ok()) std::abort();
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    aw::resident::DatabaseSettings settings;
    settings.capacities.symbols = 5000;  // small enough that the limits are reached
    settings.capacities.traces = 5000;
    aw::resident::Database db(settings);
    db.symbols().create(0, "BEFORE");
    std::vector<aw::resident::SavedItem> items{{2001, "LINE", {{0, 0, 1, 10, 0}}}};
    const std::string before = saved(db, items);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    aw::resident::FileResult r = aw::resident::loadDatabaseFile(in, db, items);
    if (!r.ok()) {
        if (saved(db, items) != before || r.message.empty()) std::abort();
        return 0;
    }
    const std::string once = saved(db, items);
    aw::resident::Database again(settings);
    std::vector<aw::resident::SavedItem> againItems;
    std::istringstream in2(once);
    if (!aw::resident::loadDatabaseFile(in2, again, againItems).ok() || saved(again, againItems) != once) std::abort();
    return 0;
}
