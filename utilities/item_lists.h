#pragma once
// Function 3 of the utilities: the lists of the loaded database's components, library symbols,
// devices and nets, each optionally of the names that begin with a prefix, paged on the text screen;
// a picked name shows its details. A1 names the kind ("FILE" is the system files screen).
#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/name_list_page.h"

namespace aw {

class UtilitySession;

enum class ListKind { Components, Symbols, Devices, Nets, Files, Unknown };

// The kind from the first four characters of A1.
ListKind ListKindOf(std::string_view a1);

// The shared pager of the item lists: the title, the names of the kind's partition (only those the
// prefix marked when one is in force) sorted in the kernel's list, the total and the page.
class ItemListPager final {
public:
    ItemListPager(UtilitySession& s, ListKind kind, std::string title, bool prefixed);

    // Collects and shows the first page, or says that there is no item. False when the list is
    // empty (the operator has seen " No item(s) ").
    bool Start();
    // The title, the total and the page again.
    void Reshow();
    // Polls on the page until Return (ItemPage::kReturnZone) or a name is picked; for a name, the
    // handle (the list's first word) and its whole name.
    int16_t Pick();
    int16_t pickedHandle = 0;
    std::string pickedName;

    ItemPage& page() { return page_; }

private:
    void header();

    UtilitySession& s_;
    ListKind kind_;
    std::string title_;
    bool prefixed_;
    ItemPage page_;
};

// Function 3: the list A1 names, restricted to the prefix of A3; result 1 for a kind it does not know.
void ListFunction(UtilitySession& s);

}  // namespace aw
