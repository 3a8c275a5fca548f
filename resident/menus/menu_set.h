#pragma once
// The loaded menu set: menus with their headings and entries, the current (check-marked) entry of
// each menu, the entry texts the programs write, the comments, and which menu is active. What the
// menu screen shows is the path from the root menu 0 to the active menu along the return links.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace aw::resident {

enum class EntryKind : uint8_t {
    Command,     // a pick reports it
    Selectable,  // a pick also makes it the menu's current entry
    Link,        // a pick opens the linked menu, reported as a movement
};

struct MenuEntry {
    int16_t text = 0;  // kernel text number; 0 = none
    int16_t value = 0;
    EntryKind kind = EntryKind::Command;
    int16_t target = 0;  // the linked menu
    std::string entryText;
    int16_t state = 0;  // display state: 3 shows a swatch of the layer named by the value
    bool removed = false;
};

struct Menu {
    int16_t headingText = 0;
    int16_t headingValue = 0;
    std::string headingEntryText;
    // The return menu that the file or a heading link names; -1: none, and the menu returns to the
    // one that was active when it was shown.
    int16_t parent = -1;
    // Entries' values are layers 0..15; their marks follow the layer table.
    bool layerMenu = false;
    std::map<int16_t, MenuEntry> entries;
    int16_t current = 0;

    // An entry that is there to be shown and picked.
    const MenuEntry* live(int16_t e) const {
        auto it = entries.find(e);
        return it == entries.end() || it->second.removed ? nullptr : &it->second;
    }
};

using MenuComments = std::map<std::pair<int16_t, int16_t>, std::string>;

// What a pick of the operator comes to.
struct MenuPick {
    enum class Kind {
        Nothing,  // no entry there: the wait goes on as after a movement
        Report,   // Event 1 with the menu, entry and value
        Opened,   // a link opened its menu: Event 0
    };
    Kind kind = Kind::Nothing;
    int16_t menu = 0;
    int16_t entry = 0;
    int16_t value = 0;
};

class MenuSet final {
public:
    static constexpr int16_t kRoot = 0;

    const std::map<int16_t, Menu>& menus() const { return menus_; }
    Menu* find(int16_t m);
    const Menu* find(int16_t m) const;
    int16_t active() const { return active_; }

    // A newly loaded set of menus replaces the old one; the root menu becomes active.
    void replaceMenus(std::map<int16_t, Menu> menus);
    void replaceComments(MenuComments comments) { comments_ = std::move(comments); }
    const MenuComments& comments() const { return comments_; }
    // Menus, selections, entry texts and comments (the kernel texts are dropped by the caller).
    void clear();

    // Menu.Show: mode 0 opens m as a box over the menus on the screen, returning to the active menu
    // unless its heading names a return menu; mode 1 shows m again and closes the boxes above it;
    // (0, 0) goes back to the root menu, (0, 1) keeps the active menu. Other modes act as mode 0.
    void show(int16_t m, int16_t mode);
    // The menus on the screen, root first, the active menu last.
    std::vector<int16_t> path() const;
    bool onScreen(int16_t m) const;

    // The current entry of m when it can be reported (0 when none, removed or absent).
    int16_t liveCurrent(int16_t m) const;
    // A pick of entry e of menu m (e = 0: the heading), opening m first when it is not on the screen.
    MenuPick pick(int16_t m, int16_t e);
    // A pick in the drawing area: the active menu with its current entry.
    MenuPick drawingAreaPick() const;

    // Why the last Menu.LoadFile failed, naming the file and the line.
    const std::string& loadProblem() const { return loadProblem_; }
    void setLoadProblem(std::string problem) { loadProblem_ = std::move(problem); }

private:
    void open(int16_t m, int16_t from);
    int16_t parentOf(int16_t m) const;

    std::map<int16_t, Menu> menus_;
    std::map<int16_t, int16_t> dynamicParents_;
    std::string loadProblem_;
    MenuComments comments_;
    int16_t active_ = kRoot;
};

}  // namespace aw::resident
