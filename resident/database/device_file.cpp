/*
 * Converts a device description to and from text records and adds a loaded one to the device
 * partition. The body functions handle the part shared with the database file, while the file
 * functions put the marker, format line and END around it. Reading takes the fields in the order
 * writing puts them, so the two sides must change together.
 */
#include "resident/database/device_file.h"

#include "resident/database/limits.h"

namespace aw::resident {

void writeDeviceBody(RecordWriter& w, const DeviceDescription& d) {
    w.num(d.flags).num(d.pinCount).num(static_cast<int64_t>(d.symbols.size())).text(d.name).end();
    for (const auto& s : d.symbols) w.key("DSYMBOL").text(s).end();
}

// The symbol count is read with the bounds 0 to 64 and then drives the loop, one DSYMBOL line for
// each name. The pin count's upper bound, 32767, is the largest value its int16_t field can hold.
DeviceDescription readDeviceBody(RecordReader& r, std::size_t first) {
    DeviceDescription d;
    d.flags = r.num(first);
    d.pinCount = r.num(first + 1, 0, 32767);
    const int symbols = r.num(first + 2, 0, static_cast<int>(DevicePartition::kMaxSymbols));
    d.name = r.text(first + 3, limits::kNameLength);
    for (int i = 0; i < symbols; ++i) {
        r.expect("DSYMBOL", 1);
        d.symbols.push_back(r.text(1, limits::kNameLength));
    }
    return d;
}

FileResult writeDeviceFile(const DeviceDescription& d, std::ostream& out) {
    RecordWriter w;
    w.key(kFileMarker).end();
    w.key("FORMAT").key("DEVICE").num(1).end();
    w.key("DEVICE");
    writeDeviceBody(w, d);
    w.key("END").end();
    out.write(w.str().data(), static_cast<std::streamsize>(w.str().size()));
    out.flush();
    if (!out) return FileResult::failed(FileResult::Failure::WriteError, 0, "write error");
    return {};
}

FileResult readDeviceFile(std::istream& in, DeviceDescription& out) {
    RecordReader r(in);
    try {
        r.expectLine(kFileMarker);
        r.expectLine("FORMAT DEVICE 1");
        r.expect("DEVICE", 4);
        DeviceDescription d = readDeviceBody(r, 1);
        r.expect("END", 0);
        r.expectEnd();
        // The caller's description is replaced only after END and the end of the input were
        // checked, so a FormatError leaves it unchanged.
        out = std::move(d);
    } catch (const FormatError& e) {
        return FileResult::failed(FileResult::Failure::Malformed, e.line(), e.what());
    }
    return {};
}

FileResult loadDeviceFile(std::istream& in, DevicePartition& devices, int16_t& handle) {
    DeviceDescription d;
    FileResult r = readDeviceFile(in, d);
    if (!r.ok()) return r;
    // Handle 0 asks the partition to choose one; a returned 0 means nothing was added, and the
    // caller's handle keeps its value.
    const int16_t h = devices.add(0, std::move(d));
    if (h == 0) return FileResult::failed(FileResult::Failure::TooLarge, 0, "device memory full");
    handle = h;
    return {};
}

}  // namespace aw::resident
