#pragma once
// The creating commands of the two creation menus: LINE, RECT, ARC and CIRCLE by picks (construction
// points first where they are set) or by typed values, TEXT turned with F9 while it is dragged, and
// the small marker circle. Each stores through AddElement, which checks the range and a full library.
#include <optional>
#include <string>

#include "editor/symbol_editing.h"

namespace aw {

// A number typed on the message line after the prompt: nothing on an empty or invalid answer.
std::optional<double> PromptValue(SymbolEditing& ed, const std::string& prompt);

// What a creation row hands over besides the pick: the menu's typed-input switch, and whether F6
// in a path (tangent arcs) serves the symbol.
struct CreationSwitches {
    bool typed = false;
    bool pathArcKey = false;
};
enum class CreationEnd { Loop, UsageMessage };

// Menu 42 (conductors, CIRCLE, TEXT and the marker on the outline layer) and menu 47 (outlines);
// after a path ended by F10 the event loop shows the usage message.
CreationEnd CreateMenu42Handler(SymbolEditing& ed, CreationSwitches switches);
CreationEnd CreateMenu47Handler(SymbolEditing& ed, CreationSwitches switches);

}  // namespace aw
