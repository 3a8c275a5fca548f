/*
 * Both functions judge success by the status in the shell's shared result block, so the words are
 * copied out before another kernel call.
 */
#include "browser/item_entries.h"

#include "shell/shell.h"

namespace aw {

bool itemExists(Shell& sh, int16_t item) {
    sh.kernel().Item.Fetch(item);
    return sh.result().status == 0;
}

std::optional<ItemEntryWords> itemEntry(Shell& sh, int16_t item, int k) {
    sh.kernel().Item.GetEntry(item, k);
    const ResultBlock& r = sh.result();
    if (r.status != 0) return std::nullopt;
    return ItemEntryWords{r.menu, r.value, r.x, r.y};
}

}  // namespace aw
