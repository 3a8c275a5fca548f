#pragma once
// Symbol files (.LAY) and shape files (.SHP): one symbol each, with its entries and elements. A
// shape is a symbol whose entry 1 lies at (0, 0) with its elements relative to it; both share the
// format and either reader accepts both.
#include <istream>
#include <ostream>

#include "resident/database/file_result.h"
#include "resident/database/symbol_partition.h"
#include "resident/database/text_records.h"

namespace aw::resident {

enum class SymbolFileKind { Symbol, Shape };

FileResult writeSymbolFile(const Symbol& symbol, SymbolFileKind kind, std::ostream& out);
// Reads the file into `content`; counts of entries and elements beyond `maxUnits` are TooLarge.
FileResult readSymbolFile(std::istream& in, SymbolContent& content, int64_t maxUnits);
// Adds the file's symbol to the partition under a new positive handle (even when the name exists).
// Nothing is added when the file is malformed (Malformed) or the partition cannot take it (TooLarge).
FileResult loadSymbolFile(std::istream& in, SymbolPartition& symbols, int16_t& handle);

// The symbol body shared with the database file: a SYMBOL header is followed by its entries and
// elements.
void writeEntry(RecordWriter& w, const PadEntry& e);
void writeElement(RecordWriter& w, const Element& e);
PadEntry readEntry(RecordReader& r);
Element readElement(RecordReader& r);

}  // namespace aw::resident
