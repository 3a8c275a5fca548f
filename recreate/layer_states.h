#pragma once
// Services of the recreation frame: the display state of the sixteen layers kept across chains,
// the library and job directories of the string slots, the unit of measure and the directory input
// of the file menu with its check that the directory exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

inline constexpr int kLayerCount = 16;

struct LibraryDirectories {
    std::string symbol;  // .LAY files
    std::string job;     // .FLA files
    std::string device;  // .DEV files
};

struct UnitValues {
    int unitsPerInch = 1000;
    std::string label;        // " <inch>" or " <mm>"
    std::string shortLabel;   // the inch mark and a blank, or "mm"
    float inputFactor = 0;    // mils per typed unit
    float displayFactor = 0;  // typed units per inch
};

// Writes item 2011 from the display states of layers 0..15, before a chain to the library or editor.
void LayerStateSave(Shell& shell);
// Applies item 2011 to the layers it holds; without the item nothing changes.
void LayerStateRestore(Shell& shell);

LibraryDirectories ReadDirectorySlots(KernelClient& k);
UnitValues UnitSetup(KernelClient& k);

// Checks that `path` names a usable directory and gives it its trailing backslash. Returns the
// status (0 usable, 1 refused), which is also left in ResultBlock.Status.
int16_t DirectoryCheck(Shell& shell, std::string& path);
// A directory asked behind `prompt` until one passes the check; nothing after an empty line.
std::optional<std::string> AskDirectory(Shell& shell, std::string_view prompt);
// A pick of the file menu that is no database file entry: asks for a directory, with the entry's
// text as the prompt, until one passes the check or the line is empty.
void DirectoryInput(Shell& shell, LibraryDirectories& directories, int16_t entry, std::string_view entryText);

}  // namespace aw
