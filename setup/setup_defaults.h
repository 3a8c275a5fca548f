#pragma once
// The system defaults that the setup program builds when the setup file cannot be read: constants,
// and the kernel's current grids, bytes, layers and driver slots.
namespace aw {

class Shell;
struct SetupFileContents;

// Sets every position and string the setup file gives a default for; the unused positions keep what
// they hold.
void SetupDefaults(Shell& sh, SetupFileContents& values);

}  // namespace aw
