/*
 * Fills the kernel's name list from a caller's iteration and shows it in pages whose cells are
 * mouse zones. Collect sets the counts and returns to the first page; ShowNames then draws the
 * cells from `first`, and ItemPage adds the buttons and the picking loop. Zone numbers are 1-based
 * places in the list, while `first` is 0-based, so a page covers first + 1 to lastOnPage.
 */
#include "utilities/name_list_page.h"

#include <algorithm>
#include <string>

#include "shell/shell.h"

namespace aw {

int NameListPage::lastOnPage() const {
    // The last page may be short: with 200 names and first at 136, min(272, 200) gives 200, so
    // zones 137 to 200 are names.
    return std::min(first + pageSize(), count);
}

void NameListPage::nextPage() {
    if (hasNext()) first += pageSize();
}

void NameListPage::previousPage() {
    if (hasPrevious()) first = std::max(0, first - pageSize());
}

bool NameListPage::Collect(const std::function<bool(int& position)>& next,
                           const std::function<Taken()>& take) {
    KernelClient& k = sh_.kernel();
    count = 0;
    present = 0;
    first = 0;
    bool full = false;
    for (int position = 0; next(position);) {
        // `take` runs before the list is written, while the result words and the transfer string
        // still describe the record just stepped to.
        const Taken t = take();
        if (!t.take) continue;
        ++present;
        if (full || count + 1 > kCapacity) {
            // The iteration goes on after the list is full so that `present` counts the names left
            // out too; callers compare it with `count`.
            full = true;
            continue;
        }
        k.DirList.Put(count + 1, t.handle, t.mark, 0, k.Xfer.Get());
        // A kernel list set up smaller is full where it refuses a name.
        if (sh_.result().status != 0)
            full = true;
        else
            ++count;
    }
    return count > 0;
}

void NameListPage::ShowNames() {
    KernelClient& k = sh_.kernel();
    TextScreen& screen = sh_.context().screen;
    k.Zone.Define(0, 208);
    for (int cell = 0; cell < pageSize(); ++cell) {
        // In the 8-column item grid, cell 9 falls in row 3 + 1 = 4 and column 1 + 10 * 1 = 11.
        const int row = grid_.firstRow + cell / grid_.columns;
        const int column = 1 + grid_.columnStep * (cell % grid_.columns);
        screen.setColour(10, 1);
        screen.locate(row, column);
        // Cells past the last name are blanked too, so a short page leaves nothing of the page
        // before it.
        screen.print(std::string(static_cast<std::size_t>(grid_.blankWidth), ' '));
        const int index = first + cell + 1;
        if (index > count) continue;
        k.DirList.Get(index, 0, 0, 0);
        if (sh_.result().status != 0) continue;
        if (sh_.result().y == 1) screen.setColour(grid_.markFg, grid_.markBg);
        std::string name = k.Xfer.Get().substr(0, static_cast<std::size_t>(grid_.nameWidth));
        k.Zone.Define(static_cast<int16_t>(index), static_cast<int16_t>(name.size()), column, row, column,
                      row);
        if (!grid_.namesOn) k.Zone.Highlight(static_cast<int16_t>(index), 0);
        screen.locate(row, column);
        screen.print(name);
    }
    screen.setColour(10, 1);
}

void NameListPage::SetNames(bool on) {
    for (int i = first + 1; i <= lastOnPage(); ++i)
        sh_.kernel().Zone.Highlight(static_cast<int16_t>(i), on ? 1 : 0);
}

void NameListPage::Button(int16_t zone, std::string_view text, int row, int column) {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(14, 1);
    sh_.kernel().Zone.Define(zone, static_cast<int16_t>(text.size()), column, row, column, row);
    screen.locate(row, column);
    screen.print(text);
    screen.setColour(10, 1);
}

void ItemPage::Show() {
    TextScreen& screen = sh_.context().screen;
    // The names come first because ShowNames drops every zone, which would take the buttons with
    // it.
    names.ShowNames();
    screen.setColour(10, 1);
    screen.locate(kButtonRow, 1);
    screen.print(std::string(80, ' '));
    names.Button(kReturnZone, returnText_, kButtonRow, 10);
    if (names.hasNext()) names.Button(kNextPageZone, "Next page", kButtonRow, 30);
    if (names.hasPrevious()) names.Button(kPrevPageZone, "Prev.page", kButtonRow, 50);
    sh_.kernel().Zone.SetCurrent(static_cast<int16_t>(names.first + 1));
}

int16_t ItemPage::Pick(int clickHertz) {
    KernelClient& k = sh_.kernel();
    for (;;) {
        do k.Input.Poll();
        while (sh_.result().event != 1);
        const int16_t zone = sh_.result().item;
        if (clickHertz > 0) sh_.context().speaker.sound(clickHertz, 1);
        if (zone == kReturnZone) return zone;
        // The button zones are negative and names count from 1, so the two cannot be confused.
        if (zone == kNextPageZone || zone == kPrevPageZone) {
            if (zone == kNextPageZone)
                names.nextPage();
            else
                names.previousPage();
            Show();
            continue;
        }
        if (names.OnPage(zone)) return zone;
    }
}

void ItemPage::SetButtons(bool on) {
    for (int16_t z : {kReturnZone, kNextPageZone, kPrevPageZone}) sh_.kernel().Zone.Highlight(z, on ? 1 : 0);
}

}  // namespace aw
