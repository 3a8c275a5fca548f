#pragma once
// After a database has been loaded: the loaded parameter items are adapted to the kernel's working
// values, items written by older versions completed, and the net symbol marker renewed.

namespace aw {

class Shell;

void DatabaseLoadSync(Shell& sh);

}  // namespace aw
