// Fuzzes the aperture table file reader: every row it hands over is a size of the table, and a table
// that reads completely writes back to a file that reads to the same rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/aperture_table_file.h"
#include "setup/field_reader.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

aw::ApertureFileRead readRows(std::string_view text, aw::ApertureRows& rows) {
    aw::FieldReader fields = aw::FieldReader::overText(text);
    return aw::readApertureRecords(fields, [&rows](int size, const aw::ApertureRow& row) {
        check(size >= 1 && size < aw::kApertureSizes);
        rows[static_cast<std::size_t>(size)] = row;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    aw::ApertureRows rows{};
    aw::ApertureFileRead read = readRows(text, rows);
    check(read.complete == (read.errorNumber == 0));
    if (!read.complete) return 0;
    std::string written = aw::formatApertureTable(rows);
    aw::ApertureRows back{};
    check(readRows(written, back).complete);
    check(back == rows);
    for (std::size_t i = 0; i < 4; ++i) (void)aw::dcodeText(rows[i + 1][i % 3]);
    return 0;
}
