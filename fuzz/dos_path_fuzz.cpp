// Fuzzes DOS path resolution on a drive and the sequential-input reader. The first byte picks the
// reader, the rest is the input. Aborts when a resolved path leaves the drive's root or a canonical
// name does not resolve to itself.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/basic_number.h"
#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace {

namespace fs = std::filesystem;

// One drive for the whole run, with a few entries for the paths to meet: a folder, a hand-made
// lower-case file and a link out of the root.
struct Sandbox {
    fs::path base;
    fs::path root;
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "aw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        root = base / "root";
        fs::create_directories(root / "AW" / "SUB");
        fs::create_directories(base / "outside");
        std::ofstream(root / "AW" / "gsetup.prm") << " 1 , 2 ,\\CADLIB\\\r\n";
        fs::create_directory_symlink(base / "outside", root / "AW" / "OUT");
    }
    ~Sandbox() {
        std::error_code error;
        fs::remove_all(base, error);
    }
};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool inside(const fs::path& path, const fs::path& root) {
    fs::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

void resolvePath(const Sandbox& sandbox, std::string_view text) {
    aw::DosDrive drive(sandbox.root);
    try {
        std::string canonical = drive.canonical(text);
        check(drive.canonical(canonical) == canonical);
        fs::path host = drive.hostPath(text);
        check(host == sandbox.root || inside(host, sandbox.root));
        drive.fileExists(text);
        drive.directoryExists(text);
    } catch (const aw::RunError& e) {
        // A link out of the root is a name that is not there: 53 when it is the file named.
        check(e.number() == aw::kPathNotFound || e.number() == aw::kBadFileName ||
              e.number() == aw::kFileNotFound);
    }
    try {
        drive.findFiles(text, text.size() % 2 == 0);
    } catch (const aw::RunError&) {
    }
    aw::matchesDosPattern("GSETUP.PRM", text);
}

void readFields(const Sandbox& sandbox, std::string_view text) {
    fs::path file = sandbox.root / "AW" / "FUZZ.TXT";
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    aw::DosDrive drive(sandbox.root);
    aw::SequentialInput in(drive, "FUZZ.TXT");
    for (size_t i = 0; i < 4 * text.size() + 4; ++i) {
        try {
            switch (i % 4) {
                case 0:
                    in.inputField();
                    break;
                case 1:
                    in.inputSingle();
                    break;
                case 2:
                    in.inputInteger();
                    break;
                case 3:
                    in.lineInput();
                    break;
            }
        } catch (const aw::RunError& e) {
            if (e.number() == aw::kInputPastEnd) break;
            check(e.number() == aw::kOverflow || e.number() == aw::kDeviceIoError);
        }
    }
}

void readNumber(std::string_view text) {
    double value = 0;
    if (!aw::parseBasicNumber(text, value) || !(std::abs(value) <= 3.4e38)) return;
    float single = static_cast<float>(value);
    double again = 0;
    check(aw::parseBasicNumber(aw::basicSingleText(single), again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Sandbox sandbox;
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            resolvePath(sandbox, text);
            break;
        case 1:
            readFields(sandbox, text);
            break;
        case 2:
            readNumber(text);
            break;
    }
    return 0;
}
