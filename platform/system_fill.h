#pragma once
// The system directory C:\AW\ filled from the files that ship with aw. They are of two kinds:
// - the operator's files (the setup, the aperture tables, ...): each is put into a root the first
//   time it is shipped to it and never again, so that whatever the operator makes of it, an edit or a
//   deletion, stands;
// - the suite's own files (menus, texts, modules, ...): each is brought to its shipped content when
//   that content is new to the root (a file new in this aw, or one this aw changed), replacing what the
//   drive holds under its name; otherwise it is left alone, edited or deleted as it may be.
// The root keeps a record of the shipped content each name got (".aw-shipped" in the system
// folder: no DOS name, so the programs never see it). A root without the record is a new one.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aw {

class DosDrive;

// The host name of the record in the system folder.
inline constexpr std::string_view kShippedRecordName = ".aw-shipped";

// Makes the root and C:\AW\ and fills C:\AW\ from the exact DOS names of dataDir. A name matching
// one of the DOS patterns of operatorFiles ("GSETUP.PRM", "*.APT") is the operator's; every other is
// the suite's. A symbolic link or a folder in C:\AW\ is never written through or over. Throws RunError
// when the root or C:\AW\ cannot be made or dataDir cannot be read; the files that cannot be written
// are told in what it returns.
std::vector<std::string> fillSystemDirectory(DosDrive& drive, const std::filesystem::path& dataDir,
                                             std::span<const std::string_view> operatorFiles);

}  // namespace aw
