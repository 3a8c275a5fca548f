#pragma once
// The utilities functions that move library symbols between the kernel and symbol files.

namespace aw {

class UtilitySession;

// Function 5: A1 "ALL" writes every library symbol to its own file in the symbol directory; any
// other A1 lets the operator pick the symbols to save from a list.
void SymbolFileSave(UtilitySession& s);

// Function 8: loads symbol files picked in the browser into the local library; a symbol of the same
// name is replaced under its old handle, so that the components using it show the new one.
void LibraryFileLoader(UtilitySession& s);

}  // namespace aw
