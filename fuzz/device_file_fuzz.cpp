// Fuzzes the device file reader: a file either adds one description, which writes out and reads back
// the same, or adds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "resident/database/database.h"
#include "resident/database/device_file.h"

using namespace aw::resident;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    aw::resident::Database db;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int16_t d = 0;
    aw::resident::FileResult r = aw::resident::loadDeviceFile(in, db.devices(), d);
    if (!r.ok()) {
        if (db.devices().count() != 0) std::abort();
        return 0;
    }
    std::ostringstream once;
    if (!aw::resident::writeDeviceFile(*db.devices().find(d), once).ok()) std::abort();
    aw::resident::DeviceDescription back;
    std::istringstream in2(once.str());
    if (!aw::resident::readDeviceFile(in2, back).ok() || !(back == *db.devices().find(d))) std::abort();
    return 0;
}
