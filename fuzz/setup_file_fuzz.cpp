// Fuzzes the setup file reader. Whatever it reads completely must write back to a text that reads to
// the same values, and the device list and aperture table name readers must take the same bytes
// without leaving the drive's root.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "setup/aperture_table_name.h"
#include "setup/base_name.h"
#include "setup/device_list.h"
#include "setup/field_reader.h"
#include "setup/setup_file.h"

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    fs::path root;
    Sandbox() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // afterwards holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "aw-fuzz-setup-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "AW");
    }
    ~Sandbox() {
        // The error_code overload reports a failed removal without throwing, which in a destructor
        // would terminate the process.
        std::error_code error;
        fs::remove_all(root, error);
    }
};

void check(bool condition) {
    // The trap kills the process, which makes the fuzzer keep the input as a crash.
    if (!condition) __builtin_trap();
}

void writeHost(const fs::path& file, std::string_view text) {
    // Binary mode keeps the input's bytes unchanged, and opening truncates what the previous input
    // left. The temporary stream closes at the end of the statement, so the file is complete
    // before a reader opens it.
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void roundTrip(std::string_view text) {
    aw::FieldReader fields = aw::FieldReader::overText(text);
    aw::SetupParse parse = aw::parseSetupFile(fields);
    if (!parse.complete) {
        // A refusal has to name a field from 1 to 209 and carry a non-zero error number.
        check(parse.failedField >= 1 && parse.failedField <= 209 && parse.errorNumber != 0);
        return;
    }
    std::string written;
    try {
        written = aw::formatSetupFile(parse.values);
    } catch (const aw::RunError& e) {
        check(e.number() == aw::kIllegalFunctionCall);  // a string the file cannot carry
        return;
    }
    aw::FieldReader again = aw::FieldReader::overText(written);
    aw::SetupParse back = aw::parseSetupFile(again);
    check(back.complete && back.values == parse.values);
    // Writing the re-read values must also give the same text, so one pass through the writer
    // already reaches a stable form.
    check(aw::formatSetupFile(back.values) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One directory serves the whole run; each input overwrites the three files in it before they
    // are read.
    static const Sandbox sandbox;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip(text);

    aw::DosDrive drive(sandbox.root);
    writeHost(sandbox.root / "AW" / "GSETUP.PRM", text);
    aw::SetupFileRead read = aw::readSetupFile(drive, "C:\\AW\\");
    // The file was written just above, so bad content may give any state except a missing file.
    check(read.state != aw::SetupFileState::Missing);

    writeHost(sandbox.root / "AW" / "DRIVER.LST", text);
    aw::DeviceDriverList devices = aw::DeviceListRead(drive);
    check(devices.records.size() <= aw::DeviceDriverList::kMaxRecords);
    for (const auto& record : devices.records) check(aw::isDosBaseName(record.driver));

    writeHost(sandbox.root / "AW" / "A_PER.PRM", text);
    for (auto form : {aw::ApertureNameFileForm::FirstField, aw::ApertureNameFileForm::WholeLine}) {
        // No name is an acceptable result. One that is returned is resolved without a directory,
        // and its table file must land directly in AW, neither above it nor in a folder below.
        std::optional<std::string> name = aw::readApertureTableName(drive, "C:\\AW\\", form);
        if (name)
            check(aw::isDosBaseName(*name) &&
                  drive.hostPath(*name + ".APT").parent_path() == sandbox.root / "AW");
    }
    return 0;
}
