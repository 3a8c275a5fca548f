#pragma once
// The utilities functions that move the layout database between the kernel and its files.

namespace aw {

class UtilitySession;

// Function 1: loads the database file named by A1 (or picked in the browser when A1 is blank) from
// the job directory. A file that fails to load leaves the database in memory as it was.
void LayoutDatabaseLoad(UtilitySession& s);

// Function 2: saves the database under the name A1 in the job directory, asking before an existing
// file is overwritten. The file is replaced whole or left as it was.
void LayoutDatabaseSave(UtilitySession& s);

}  // namespace aw
