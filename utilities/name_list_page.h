#pragma once
// The names of the kernel's list (DirList) as the utilities' text screens page through them: a grid
// of cells, each name a mouse zone numbered by its place in the sorted list, with the page buttons
// under it. The symbol picker, the item lists and the system files screen all page with it.
#include <cstdint>
#include <functional>
#include <string_view>

namespace aw {

class Shell;

struct NameGrid {
    int columns;
    int rows;
    int firstRow;
    int columnStep;
    int nameWidth;   // a name is shown cut to this
    int blankWidth;  // blanked of a cell before its name
    int markFg;      // a name whose mark word (w2) is 1
    int markBg;
    bool namesOn;  // the names can be picked as soon as they are shown
};

// 136 names in 8 columns by 17 rows from row 3, for the item lists and the symbol picker.
inline constexpr NameGrid kItemGrid{8, 17, 3, 10, 8, 9, 15, 5, true};

class NameListPage final {
public:
    static constexpr int kCapacity = 4096;

    NameListPage(Shell& shell, NameGrid grid) : sh_(shell), grid_(grid) {}

    // The names in the list and the place of the page's first one (0-based).
    int count = 0;
    int first = 0;
    // The names the iteration offered, also those the full list could not take.
    int present = 0;

    int pageSize() const { return grid_.columns * grid_.rows; }
    int lastOnPage() const;
    bool hasNext() const { return first + pageSize() < count; }
    bool hasPrevious() const { return first > 0; }
    void nextPage();
    void previousPage();

    // Puts every record `next` steps to into the list, up to its capacity: `next` moves the position
    // on and answers false at the end; `take` says whether the record it left in the result words
    // goes in, and with which handle and mark word. True when the list holds a name.
    struct Taken {
        bool take;
        int16_t handle;
        int16_t mark;
    };
    bool Collect(const std::function<bool(int& position)>& next, const std::function<Taken()>& take);

    // Forgets every zone and shows the page's cells: each blanked, then its name as a zone.
    void ShowNames();
    // Whether `zone` is a name of the page shown.
    bool OnPage(int16_t zone) const { return zone > first && zone <= lastOnPage(); }
    // The page's names switched on or off.
    void SetNames(bool on);
    // A button in yellow on blue as a zone.
    void Button(int16_t zone, std::string_view text, int row, int column);

private:
    Shell& sh_;
    NameGrid grid_;
};

// The item lists' and the symbol picker's page: the names, row 20 blanked and the buttons under
// them ("Return" or "Cancel" always, "Next page" and "Prev.page" where there are such pages), the
// page's first name current.
class ItemPage final {
public:
    static constexpr int16_t kReturnZone = -1000;
    static constexpr int16_t kNextPageZone = -1001;
    static constexpr int16_t kPrevPageZone = -1002;
    static constexpr int kButtonRow = 20;

    ItemPage(Shell& shell, NameGrid grid, std::string_view returnText)
        : names(shell, grid), sh_(shell), returnText_(returnText) {}

    NameListPage names;

    void Show();
    // Polls until the Return button or a name of the page is picked and answers its zone; the page
    // buttons page. A pick of nothing, or of a zone that is no name of this page, polls again. Each
    // pick clicks at `clickHertz` (0: silent).
    int16_t Pick(int clickHertz);
    // The three buttons switched on or off.
    void SetButtons(bool on);

private:
    Shell& sh_;
    std::string_view returnText_;
};

}  // namespace aw
