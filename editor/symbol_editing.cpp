#include "editor/symbol_editing.h"

namespace aw {

void SymbolEditing::message(std::string_view text) {
    sh.MessageText = std::string(text);
    sh.MessageLine();
}

int16_t SymbolEditing::newWidth() const {
    if (!ConductorMode) return OutlineWidth;
    const int index = ConductorWidthIndex >= 0 && ConductorWidthIndex < 16 ? ConductorWidthIndex : 0;
    return TraceWidthTable[static_cast<std::size_t>(index)];
}

}  // namespace aw
