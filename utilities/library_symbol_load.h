#pragma once
// One symbol file into the local library, as the utilities' loader and the library program's load
// by name both take it: the first line checked, the file loaded into a new record, and a symbol of
// the same name replaced under its old handle so that the components placed with it show the new
// one. The symbol of an artwork pad component is never replaced: its entries are the artwork's
// flashes.
#include <cstdint>
#include <optional>
#include <string>

namespace aw {

class Shell;

enum class SymbolLoadOutcome {
    Loaded,
    NotFound,         // the file cannot be opened: it is not there
    OpenFailed,       // the file cannot be opened or read for another reason (errorNumber)
    BadFormat,        // its first line is not MARK75
    LibraryFull,      // the kernel had no room for it
    ReadError,        // the kernel could not read it
    ArtworkPadSymbol  // the symbol of that name belongs to an artwork pad component
};

struct SymbolLoadResult {
    SymbolLoadOutcome outcome = SymbolLoadOutcome::Loaded;
    int16_t handle = 0;
    int errorNumber = 0;
    std::string component;  // the artwork pad component
};

// Opens the file and reads its first line: Loaded when it is a symbol file (MARK75).
SymbolLoadOutcome SymbolFileCheck(Shell& sh, const std::string& path, int& errorNumber);

// The first artwork pad component (string 1 "@GRB") that uses the symbol.
std::optional<std::string> ArtworkPadUser(Shell& sh, int16_t symbol);

// Loads the symbol file at `path` under `name`.
SymbolLoadResult SymbolFileReplaceLoad(Shell& sh, const std::string& path, const std::string& name);

// "Used in " + component + " - can't erase".
std::string UsedInText(const std::string& component);

}  // namespace aw
