#pragma once
// The small routines through which the graphics programs write values into menu entries,
// check-mark entries and read entry texts back (their menu set comes in with ModuleResourceLoader,
// shell/module_resources.h).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {

struct LibraryDirectories;

inline constexpr int16_t kFileMenu = 8;

// Makes the entry the current, check-marked one of its menu.
void MenuEntryCheck(KernelClient& k, int16_t menu, int16_t entry);
// The entry's text becomes its first `captionLength` characters followed by the value.
void MenuEntryValueShow(Shell& shell, int16_t menu, int16_t entry, std::string_view value, int captionLength);
// The entry's text up to its first blank.
std::string MenuEntryValueRead(Shell& shell, int16_t menu, int16_t entry);
// Marks the component as an artwork pad component.
void ArtworkPadMarkSet(KernelClient& k, int16_t component);
// The entry text shown after the entry's own text: written, or read back up to its first blank.
void MenuFieldText(KernelClient& k, int16_t menu, int16_t entry, std::string_view text);
std::string MenuFieldText(KernelClient& k, int16_t menu, int16_t entry);
// The directories as entry texts of the file menu.
void PathCaptions(KernelClient& k, const LibraryDirectories& directories);

// The initial menu fields shared by the recreation programs: directories and job name in the file
// menu, the display option's check mark, then the program's own fields, the grid captions and the
// check mark of the current zoom.
void MenuFieldsInit(Shell& shell, const LibraryDirectories& directories, std::string_view jobName,
                    GridControl& grid, ViewControl& view, const std::function<void()>& programFields = {});

}  // namespace aw
