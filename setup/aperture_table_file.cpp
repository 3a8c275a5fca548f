/*
 * Reads and writes aperture tables as .APT text files and moves them between those files and the
 * kernel's ApertureTable. ApertureTableLoad collects the records in local rows and changes the
 * kernel's table only after the end record has been read. In the other direction,
 * ApertureTableFromKernel gathers rows that writeApertureTableFile can format and write. The
 * loader keeps the name of the table in current_ and, if its form asks for it, saves that name
 * after a load.
 */
#include "setup/aperture_table_file.h"

#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "setup/base_name.h"
#include "setup/field_reader.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr int kFieldsPerRecord = 4;

std::string tableFileName(std::string_view name) {
    return std::string(name) + ".APT";
}

}  // namespace

// A record is a size followed by three column values. Errors are returned, not thrown, and rows
// read before an error have already been handed to the callback, so the caller must check complete
// before using them.
ApertureFileRead readApertureRecords(FieldReader& fields,
                                     const std::function<void(int size, const ApertureRow&)>& row) {
    ApertureFileRead read;
    try {
        for (;;) {
            std::array<int16_t, kFieldsPerRecord> record{};
            for (int16_t& value : record) {
                std::optional<std::string> text = fields.numberField();
                std::optional<int16_t> number = text ? parseInteger16(*text) : std::nullopt;
                if (!number) {
                    read.errorNumber = integerFieldError(text);
                    return read;
                }
                value = *number;
            }
            int16_t size = record[0];
            // All four fields have to parse before the size is tested, so an end record cut short
            // counts as an error.
            if (size == kApertureEndSize) {
                read.complete = true;
                return read;
            }
            // A size outside 1 to kApertureSizes - 1 is skipped without being counted, and reading
            // goes on.
            if (size < 1 || size >= kApertureSizes) continue;
            row(size, ApertureRow{record[1], record[2], record[3]});
            ++read.records;
        }
    } catch (const RunError& e) {
        read.errorNumber = e.number();
        return read;
    }
}

std::string formatApertureTable(const ApertureRows& rows) {
    std::string text;
    for (int size = 1; size < kApertureSizes; ++size) {
        const ApertureRow& r = rows[static_cast<std::size_t>(size)];
        if (r[0] == 0 && r[1] == 0 && r[2] == 0) continue;
        text += std::to_string(size) + "," + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                std::to_string(r[2]) + "\r\n";
    }
    text += "999,0,0,0\r\n";
    return text;
}

void writeApertureTableFile(const DosDrive& drive, std::string_view name, const ApertureRows& rows) {
    // Checked before the output is made, so a refused name never reaches the drive.
    if (!isDosBaseName(name))
        throw RunError(kBadFileName, "Not an aperture table name: " + std::string(name));
    SequentialOutput out(drive, tableFileName(name));
    out.print(formatApertureTable(rows));
    out.close();
}

ApertureRows ApertureTableFromKernel(Shell& sh) {
    ApertureRows rows{};
    for (int size = 1; size < kApertureSizes; ++size)
        for (int column = 0; column < 3; ++column) {
            sh.kernel().ApertureTable.Get(size, column);
            // Copied at once, because the next Get answers in the same word.
            rows[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)] = sh.result().x;
        }
    return rows;
}

std::string dcodeText(int dcode) {
    if (dcode == 0) return "None ";
    // Padded and then cut to five characters, the width of the None text: 12 gives D12* and one
    // space, 999 gives D999* exactly.
    std::string text = "D" + std::to_string(dcode) + "*     ";
    return text.substr(0, 5);
}

std::string DcodeLookup(Shell& sh, int size, DcodeKind kind) {
    // A size outside the table reads like one with no D-code, and the kernel is not asked.
    if (size < 1 || size >= kApertureSizes) return dcodeText(0);
    sh.kernel().ApertureTable.Get(size, static_cast<int16_t>(kind));
    return dcodeText(sh.result().x);
}

void ApertureTableLoader::clearTable(int firstSize) {
    // Column 3 is cleared as well, though ApertureTableLoad fills only columns 0 to 2.
    for (int size = firstSize; size < kApertureSizes; ++size)
        for (int column = 0; column < 4; ++column) sh_.kernel().ApertureTable.Set(size, column, 0);
}

// Clears from size 1 whatever firstClearedSize is, and returns 1 so that callers can pass it
// straight on.
int16_t ApertureTableLoader::failed() {
    current_ = std::string(form_.noneName);
    if (form_.clearsOnFailure) clearTable(1);
    return 1;
}

// Reads only the name; the table itself is not loaded. On failure current_ becomes the none name.
int16_t ApertureTableLoader::ApertureNameRead() {
    std::optional<std::string> name =
        readApertureTableName(sh_.context().drive, systemDirectory_, form_.nameFileForm);
    current_ = name ? *name : std::string(form_.noneName);
    return name ? 0 : 1;
}

int16_t ApertureTableLoader::ApertureTableLoad(std::string_view name) {
    // The name comes from a file, a list or the operator: it must name a file of the current directory.
    if (!isDosBaseName(name)) return failed();
    SequentialInput in;
    try {
        in.open(sh_.context().drive, tableFileName(name));
    } catch (const RunError&) {
        return failed();
    }
    // The table reaches the kernel only when it has been read to its end record: a table that fails
    // halfway never stays in force, as none of the loaders marks it as not loaded.
    FieldReader fields = FieldReader::overFile(in);
    ApertureRows rows{};
    // Tells a size the file sets to zeros from one it does not mention: the first is written to
    // the kernel, the second is not.
    std::array<bool, kApertureSizes> given{};
    ApertureFileRead read = readApertureRecords(fields, [&](int size, const ApertureRow& row) {
        // A later record for the same size replaces the earlier one.
        rows[static_cast<std::size_t>(size)] = row;
        given[static_cast<std::size_t>(size)] = true;
    });
    in.close();
    if (!read.complete) return failed();
    // Sizes below firstClearedSize keep their old values unless the file gives them.
    clearTable(form_.firstClearedSize);
    for (int size = 1; size < kApertureSizes; ++size) {
        if (!given[static_cast<std::size_t>(size)]) continue;
        for (int column = 0; column < 3; ++column)
            sh_.kernel().ApertureTable.Set(
                size, column, rows[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)]);
    }
    current_ = std::string(name);
    // The table is already in the kernel here, so a 1 from ApertureNameWrite means only that the
    // name was not saved.
    return form_.writesNameFile ? ApertureNameWrite() : int16_t{0};
}

int16_t ApertureTableLoader::ApertureNameWrite() {
    if (!defined()) return 1;
    try {
        writeApertureTableName(sh_.context().drive, systemDirectory_, current_);
        return 0;
    } catch (const RunError&) {
        return 1;
    }
}

}  // namespace aw
