#pragma once
// The layout database file (.FLA): the job record, the named items 2001..2010 and every partition,
// records in creation order. Loading reads into a fresh database and swaps it in only when the
// whole file was read; on failure the database and the items are left as they were.
#include <istream>
#include <ostream>
#include <vector>

#include "resident/database/database.h"
#include "resident/database/database_items.h"
#include "resident/database/file_result.h"

namespace aw::resident {

FileResult writeDatabaseFile(const Database& db, const std::vector<SavedItem>& items, std::ostream& out);
FileResult loadDatabaseFile(std::istream& in, Database& db, std::vector<SavedItem>& items);
// The first half of a load: reads the file into `fresh`, an empty database, for the caller to swap
// in. On failure `fresh` holds part of the file and is to be dropped.
FileResult readDatabaseFile(std::istream& in, Database& fresh, std::vector<SavedItem>& items);

}  // namespace aw::resident
