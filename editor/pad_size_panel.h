#pragma once
// The pad size panel: one pad description (five layer group sizes, hole, hole category and the
// round or square shape of each group) composed on a sizes face and a shapes face. The library
// stamps it onto every symbol or onto the browser's symbol (menus 60 and 61); the editor's entry pad
// editor works on one entry at a time and writes every change at once (menus 10 and 62).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace aw {

// Sizes in mils, 0..255; the hole category 0..7; shape bits 2, 4, 8, 16, 32 square for groups 1..5.
struct PadSizeSet {
    int16_t cm = 0, cl = 0, ml = 0, sl = 0, sm = 0, hole = 0, category = 0;
    int16_t shape = 0;
    bool operator==(const PadSizeSet&) const = default;
};

// What sets the two forms of the panel apart.
struct PadPanelForm {
    int16_t sizeMenu;
    int16_t shapeMenu;
    // The value entries of P.CM, P.CL, P.ML, P.SL, P.SM, HOLE and H.cat; each is picked by the entry
    // above it.
    std::array<int16_t, 7> valueEntries;
    int16_t applyEntry;  // 0: no apply entry, every change goes to the target at once
    std::string_view sizePrefix;
    std::string_view round, square;
    bool fieldTexts;  // the texts go into the active menu's fields, not into the entries' own texts
    // Menu.Show (0, mode) on leaving: the library goes back to its main menu's wait (mode 0 makes the
    // root menu active; mode 1 would keep the panel's), the editor to its command's end.
    int16_t leaveMode;
};

inline constexpr PadPanelForm kLibraryPadPanel{
    60, 61, {15, 13, 11, 9, 7, 5, 3}, 2, " ", " ROUND ", " SQUARE ", false, 0};
inline constexpr PadPanelForm kEntryPadPanel{10,   62, {15, 13, 11, 9, 7, 4, 2}, 0, "  ", " ROUND", " SQUARE",
                                             true, 1};

// A typed size in display units (0.001 inch or 0.0254 mm a mil) as mils: a number of the numeric
// rule within 0..255 before it is rounded.
std::optional<int16_t> PadSizeTyped(std::string_view typed, float unitFactor);
// A typed hole category: a number of the numeric rule that rounds to 0..7 (never wrapped).
std::optional<int16_t> HoleCategoryTyped(std::string_view typed);

// What the panel works on.
class PadPanelTarget {
public:
    virtual ~PadPanelTarget() = default;
    // A form without an apply entry hands over every change at once.
    virtual void store(const PadSizeSet&, bool shapeChanged) {}
    // The apply entry; true when the panel ends with it.
    virtual bool apply(const PadSizeSet&, bool shapes) { return false; }
    // A pick in the drawing area; the target may put another set in hand (the editor's next entry).
    virtual void drawingAreaPick(PadSizeSet&) {}
    // Each pass of the cursor wait.
    virtual void tracking() {}
};

class PadSizePanel {
public:
    PadSizePanel(Shell& shell, const PadPanelForm& form, PadPanelTarget& target);

    // Shows the face (sizes, or shapes) with the set in hand and serves its picks until the
    // operator leaves it (entry 1) or an apply ends it. The set in hand comes back.
    PadSizeSet Run(PadSizeSet set, bool shapes);

private:
    int16_t menu() const { return shapes_ ? form_.shapeMenu : form_.sizeMenu; }
    void showAll();
    void show(int16_t entry, const std::string& text);
    void sizeUnit(bool inch);
    void edit(int item, const std::string& caption);
    int16_t& item(int i);

    Shell& sh_;
    const PadPanelForm& form_;
    PadPanelTarget& target_;
    PadSizeSet set_;
    bool shapes_ = false;
    bool inch_ = true;
    float factor_ = 0.001f;
};

// The library's target: every library symbol but those of artwork pad components (their entries are
// the artwork's flashes, whose sizes the recreation compares), or the one symbol of the browser.
class LibraryPadTarget final : public PadPanelTarget {
public:
    // symbol 0: every symbol.
    LibraryPadTarget(Shell& shell, int16_t symbol) : sh_(shell), symbol_(symbol) {}
    bool apply(const PadSizeSet& set, bool shapes) override;

private:
    bool artworkPadSymbol(int16_t symbol);
    int write(int16_t symbol, const PadSizeSet& set, bool shapes);

    Shell& sh_;
    int16_t symbol_;
};

}  // namespace aw
