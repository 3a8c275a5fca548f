/*
 * Puts messages on the shell's message line and supplies the widths of new primitives.
 */
#include "editor/symbol_editing.h"

#include "kernel/parameter_map.h"

namespace aw {

void SymbolEditing::message(std::string_view text) {
    sh.MessageText = std::string(text);
    sh.MessageLine();
}

void SymbolEditing::TraceWidthTableLoad() {
    for (std::size_t i = 0; i < TraceWidthTable.size(); ++i) {
        // Kernel entries count from 1, table slots from 0; a failed read leaves the remaining
        // slots unchanged.
        k.Item.GetEntry(kernel_item::kTraceWidthItem, static_cast<int16_t>(i + 1));
        if (sh.result().status != 0) break;
        TraceWidthTable[i] = sh.result().x;
    }
}

int16_t SymbolEditing::newWidth() const {
    if (!ConductorMode) return OutlineWidth;
    // An index outside 0..15 falls back to slot 0.
    const int index = ConductorWidthIndex >= 0 && ConductorWidthIndex < 16 ? ConductorWidthIndex : 0;
    return TraceWidthTable[static_cast<std::size_t>(index)];
}

}  // namespace aw
