/*
 * Keeps track of the active menu and derives the menus on the screen from it. No list of open
 * boxes is stored: path() walks from active_ up the return links, which are either fixed in the
 * menu or remembered in dynamicParents_ when open() first puts a menu on the screen. show() and
 * pick() change active_, mostly through open(), and the path follows by itself.
 */
#include "resident/menus/menu_set.h"

#include <algorithm>

namespace aw::resident {

Menu* MenuSet::find(int16_t m) {
    auto it = menus_.find(m);
    return it == menus_.end() ? nullptr : &it->second;
}

const Menu* MenuSet::find(int16_t m) const {
    auto it = menus_.find(m);
    return it == menus_.end() ? nullptr : &it->second;
}

// The remembered returns belong to the old menus and would link the new ones wrongly, so they go
// too. The comments stay.
void MenuSet::replaceMenus(std::map<int16_t, Menu> menus) {
    menus_ = std::move(menus);
    dynamicParents_.clear();
    active_ = kRoot;
}

void MenuSet::clear() {
    menus_.clear();
    comments_.clear();
    dynamicParents_.clear();
    active_ = kRoot;
}

// A fixed parent wins over a remembered one; -1 ends the walk in path().
int16_t MenuSet::parentOf(int16_t m) const {
    const Menu* menu = find(m);
    if (!menu) return -1;
    if (menu->parent >= 0) return menu->parent;
    auto it = dynamicParents_.find(m);
    return it == dynamicParents_.end() ? int16_t{-1} : it->second;
}

std::vector<int16_t> MenuSet::path() const {
    std::vector<int16_t> chain;
    if (!find(active_)) return find(kRoot) ? std::vector<int16_t>{kRoot} : chain;
    // Up the return links to the root; a loop in the links ends the walk where it closes.
    for (int16_t m = active_; m >= 0 && find(m);) {
        // If 5 returns to 3 and 3 to 5, with 5 active, the chain is 5, 3 and stops at the second
        // 5. The root is then added and the reversal gives 0, 3, 5.
        if (std::find(chain.begin(), chain.end(), m) != chain.end()) break;
        chain.push_back(m);
        if (m == kRoot) break;
        m = parentOf(m);
    }
    if (find(kRoot) && std::find(chain.begin(), chain.end(), kRoot) == chain.end()) chain.push_back(kRoot);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool MenuSet::onScreen(int16_t m) const {
    auto p = path();
    return std::find(p.begin(), p.end(), m) != p.end();
}

// onScreen() must be asked before active_ changes, since the path starts there. If 4 opened 7 and
// 7 links back to 4, no return from 4 to 7 is recorded, which would otherwise close a loop.
void MenuSet::open(int16_t m, int16_t from) {
    const Menu* menu = find(m);
    if (!menu) return;
    // A menu shown again from below closes the boxes above it; a new box returns to `from` unless
    // its heading link names a menu of its own.
    if (m != kRoot && menu->parent < 0 && !onScreen(m) && from != m) dynamicParents_[m] = from;
    active_ = m;
}

void MenuSet::show(int16_t m, int16_t mode) {
    if (m == kRoot) {
        if (mode != 1 && find(kRoot)) active_ = kRoot;
        return;
    }
    if (!find(m)) return;
    // No return is recorded here, so m keeps the link it already has; without one the path is just
    // the root and m.
    if (mode == 1) {
        active_ = m;
        return;
    }
    open(m, active_);
}

// current may name an entry that was removed or never existed, so it is checked at each use.
int16_t MenuSet::liveCurrent(int16_t m) const {
    const Menu* menu = find(m);
    if (!menu || menu->current == 0 || !menu->live(menu->current)) return 0;
    return menu->current;
}

MenuPick MenuSet::pick(int16_t m, int16_t e) {
    Menu* menu = find(m);
    if (!menu) return {};
    // Done before the entry is looked up, so a pick that comes to nothing can still have made m
    // active.
    if (!onScreen(m)) open(m, active_);
    if (e == 0) return {MenuPick::Kind::Report, m, 0, menu->headingValue};
    const MenuEntry* entry = menu->live(e);
    if (!entry) return {};
    switch (entry->kind) {
        case EntryKind::Command:
            return {MenuPick::Kind::Report, m, e, entry->value};
        case EntryKind::Selectable:
            menu->current = e;
            return {MenuPick::Kind::Report, m, e, entry->value};
        case EntryKind::Link:
            if (!find(entry->target)) return {};
            open(entry->target, m);
            return {MenuPick::Kind::Opened, active_, 0, 0};
    }
    return {};
}

MenuPick MenuSet::drawingAreaPick() const {
    int16_t e = liveCurrent(active_);
    const Menu* menu = find(active_);
    int16_t value = 0;
    // live(e) cannot be null here, because liveCurrent() has just found that entry in the same
    // menu.
    if (menu && e != 0) value = menu->live(e)->value;
    return {MenuPick::Kind::Report, active_, e, value};
}

}  // namespace aw::resident
