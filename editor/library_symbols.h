#pragma once
// The local library's symbols as the library program works on them: the handle table the browser
// steps through, one symbol shown alone, which components use a symbol, the delete rule, the
// usage reports, the purge of unreferenced symbols and the copy of one symbol into another.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aw {

class Shell;

inline constexpr int kSymbolTableCapacity = 4096;
inline constexpr int16_t kSymbolViewZoom = 10;

// The handles of the library's symbols in the kernel's order; symbols past the capacity are left
// out of the browser.
std::vector<int16_t> SymbolTableBuild(Shell& sh, int capacity = kSymbolTableCapacity);
// The index (1..n) of the symbol of that name in the table.
std::optional<int> SymbolTableFind(Shell& sh, const std::vector<int16_t>& table, std::string_view name);

// Draws the symbol alone in the view with the zoom code and leaves it in EditSymbol.
void SymbolShow(Shell& sh, int16_t symbol, int16_t zoom = kSymbolViewZoom);

struct SymbolUser {
    int16_t next = 0;  // where the search goes on
    std::string component;
};
// The next component from `position` that uses the symbol.
std::optional<SymbolUser> SymbolUsedBy(Shell& sh, int16_t symbol, int16_t position);

// Asks "Are you sure ? " and deletes the symbol unless a component uses it. 0 when deleted.
int16_t SymbolDelete(Shell& sh, int16_t symbol, int16_t callerMenu);

// The usage lines of one symbol at the text screen's current row: 1 when it is used.
int16_t SymbolUsageText(Shell& sh, int16_t symbol, std::string_view name);
// The usage report of every symbol, one at a time with Continue and Cancel.
void SymbolUsageAll(Shell& sh);
// The report of one symbol, on the text screen with a Continue button.
void SymbolUsageOne(Shell& sh, int16_t symbol, std::string_view name);
// Deletes every symbol no component uses, naming each; a special object is never one of them.
void UnreferencedSymbolPurge(Shell& sh);

// Appends the entries (with their shapes) and then the elements of `source` to `target`: false
// when the library became full on the way.
bool SymbolCopyInto(Shell& sh, int16_t source, int16_t target);

}  // namespace aw
