/*
 * Turns the open menus of a set into a flat list of rows, stacked downwards from the top of the
 * given area, and finds the row under a point. layoutMenus collects one box per menu on the path,
 * collapses boxes until the stack fits, then emits the rows. Boxes point into the set and live
 * only for that call, while the rows own their texts and can outlive it.
 */
#include "resident/menus/menu_layout.h"

namespace aw::resident {

namespace {

// Counted under each box, the last one included, so a stack that just fits without its final gap
// still collapses a box.
constexpr int kBoxGap = 4;

// Number 0 and a number missing from the table both give an empty kernel text, so the entry text
// still shows.
std::string textOf(const std::map<int16_t, std::string>& texts, int16_t number,
                   const std::string& entryText) {
    std::string s;
    if (number != 0) {
        auto it = texts.find(number);
        if (it != texts.end()) s = it->second;
    }
    return s + entryText;
}

struct Box {
    int16_t menu;
    const Menu* data;
    bool collapsed = false;
    int rows() const {
        if (collapsed) return 1;
        int n = 1;
        for (const auto& [e, entry] : data->entries)
            if (!entry.removed) ++n;
        return n;
    }
};

}  // namespace

std::vector<MenuRow> layoutMenus(const MenuSet& set, const std::map<int16_t, std::string>& texts,
                                 const LayerTable& layers, const PixelRect& area, int rowHeight) {
    std::vector<Box> boxes;
    for (int16_t m : set.path())
        if (const Menu* menu = set.find(m)) boxes.push_back({m, menu});
    if (boxes.empty()) return {};

    // When the boxes do not fit, the ones below the active box shrink to their headings, from the
    // top; the active box always shows its entries.
    auto height = [&] {
        int h = 0;
        for (const auto& b : boxes) h += b.rows() * rowHeight + kBoxGap;
        return h;
    };
    // With rows of 16, boxes of 5 and 3 entries take 100 + 68 = 168. In an area 120 high the first
    // shrinks to 20, and 88 fits.
    for (std::size_t i = 0; i + 1 < boxes.size() && height() > area.h; ++i) boxes[i].collapsed = true;

    std::vector<MenuRow> rows;
    int y = area.y;
    for (const auto& b : boxes) {
        bool active = b.menu == set.active();
        auto add = [&](MenuRow r) {
            // Needed when the active box alone is too tall. y stays put after a refusal, so the
            // later rows are refused too.
            if (y + rowHeight > area.y + area.h) return;
            r.rect = {area.x, y, area.w, rowHeight};
            r.activeBox = active;
            rows.push_back(std::move(r));
            y += rowHeight;
        };
        MenuRow heading;
        heading.menu = b.menu;
        heading.text = textOf(texts, b.data->headingText, b.data->headingEntryText);
        add(std::move(heading));
        if (!b.collapsed) {
            for (const auto& [e, entry] : b.data->entries) {
                if (entry.removed) continue;
                MenuRow r;
                r.menu = b.menu;
                r.entry = e;
                r.text = textOf(texts, entry.text, entry.entryText);
                r.marked = b.data->current == e || (b.data->layerMenu && layers.shown(entry.value));
                // Swatches only for values that name a layer.
                if (entry.state == 3 && LayerTable::valid(entry.value)) r.swatch = layers.colour(entry.value);
                add(std::move(r));
            }
        }
        y += kBoxGap;
    }
    return rows;
}

// The result points into rows and is valid only while that vector is unchanged. A point in a gap
// between boxes gives nullptr.
const MenuRow* menuRowAt(const std::vector<MenuRow>& rows, double x, double y) {
    for (const auto& r : rows)
        if (r.rect.contains(x, y)) return &r;
    return nullptr;
}

}  // namespace aw::resident
