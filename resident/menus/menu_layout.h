#pragma once
// The menu screen laid out in rows: the boxes of the menus on the screen (root first, the active one
// last), each a heading row and one row per entry that is not removed. The renderer draws these rows
// and the window finds the entry under the mouse in them, so both always agree.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resident/graphics/frame_layout.h"
#include "resident/graphics/layer_table.h"
#include "resident/menus/menu_set.h"

namespace aw::resident {

struct MenuRow {
    int16_t menu = 0;
    int16_t entry = 0;  // 0: the heading
    PixelRect rect;
    std::string text;  // code page 437: the kernel text, then the entry text
    bool activeBox = false;
    bool marked = false;  // the current entry, or a shown layer of a layer menu
    int swatch = -1;      // colour of the swatch, -1 none
};

std::vector<MenuRow> layoutMenus(const MenuSet& set, const std::map<int16_t, std::string>& texts,
                                 const LayerTable& layers, const PixelRect& area, int rowHeight);

// The row under a frame position, or nullptr.
const MenuRow* menuRowAt(const std::vector<MenuRow>& rows, double x, double y);

}  // namespace aw::resident
