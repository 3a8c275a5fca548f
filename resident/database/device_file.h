#pragma once
// Device files (.DEV): one device description, its pin count and the names of its symbols.
#include <istream>
#include <ostream>

#include "resident/database/device_partition.h"
#include "resident/database/file_result.h"
#include "resident/database/text_records.h"

namespace aw::resident {

FileResult writeDeviceFile(const DeviceDescription& d, std::ostream& out);
FileResult readDeviceFile(std::istream& in, DeviceDescription& d);
// Adds the file's description under a new handle; nothing is added on failure (Malformed, or
// TooLarge when the partition is full).
FileResult loadDeviceFile(std::istream& in, DevicePartition& devices, int16_t& handle);

// The description body shared with the database file: the DEVICE fields flags, pins, symbol count
// and name (written after what the caller put first; read from field `first` of the DEVICE line
// just read), then one DSYMBOL line per symbol.
void writeDeviceBody(RecordWriter& w, const DeviceDescription& d);
DeviceDescription readDeviceBody(RecordReader& r, std::size_t first);

}  // namespace aw::resident
