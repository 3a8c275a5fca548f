// Fuzzes the symbol and shape file reader: a file either adds one symbol, which writes out and reads
// back the same, or adds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "resident/database/database.h"
#include "resident/database/symbol_file.h"

using namespace aw::resident;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    aw::resident::DatabaseSettings settings;
    settings.capacities.symbols = 4000;
    aw::resident::Database db(settings);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int16_t h = 0;
    aw::resident::FileResult r = aw::resident::loadSymbolFile(in, db.symbols(), h);
    if (!r.ok()) {
        if (db.symbols().count() != 0) std::abort();
        return 0;
    }
    std::ostringstream once;
    if (!aw::resident::writeSymbolFile(*db.symbols().find(h), aw::resident::SymbolFileKind::Symbol, once).ok()) std::abort();
    std::istringstream in2(once.str());
    int16_t h2 = 0;
    if (!aw::resident::loadSymbolFile(in2, db.symbols(), h2).ok()) std::abort();
    std::ostringstream twice;
    aw::resident::writeSymbolFile(*db.symbols().find(h2), aw::resident::SymbolFileKind::Symbol, twice);
    if (once.str() != twice.str()) std::abort();
    return 0;
}
