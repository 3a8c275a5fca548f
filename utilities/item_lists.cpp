/*
 * Shows the database's components, symbols, devices or nets as a sorted, paged list, or hands over
 * to the system files screen, as the code in argument 1 decides. ListFunction clears the prefix
 * marks, marks the names that match argument 3 and lets ItemListPager collect, sort and show them.
 * A picked component gets a detail row under the page, while a symbol or net opens a screen of its
 * own, after which the list is drawn again. Kernel answers arrive in shared register words, a
 * result block and a transfer buffer, so the code copies what it needs before it calls again.
 */
#include "utilities/item_lists.h"

#include <optional>

#include "artwork/aperture_list_screens.h"
#include "artwork/screen_buttons.h"
#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "editor/symbol_pad_list.h"
#include "platform/basic_number.h"
#include "shell/shell.h"
#include "utilities/system_files.h"
#include "utilities/text_zones.h"
#include "utilities/utility_session.h"

namespace aw {

namespace {

constexpr int16_t kPrefixFlag = 64;
constexpr int16_t kNetBusFlag = 4;
constexpr int16_t kNetNamedFlag = 8;
constexpr int16_t kNetPowerFlag = 16;
// Tested against the flag word of a pin, while the three net flags above are tested against the
// flag word of a net. Both arrive in R(6), so the call made last decides which set applies.
constexpr int16_t kPinConnectedFlag = 1;
constexpr int kDetailRow = 22;
constexpr int kSheetFirstRow = 3;
constexpr int kSheetLastRow = 22;
constexpr int kSheetButtonRow = 23;

struct KindRow {
    std::string_view code;
    ListKind kind;
    const char* title;
};
// Codes are exactly four characters, padded with a blank, because ListKindOf compares the first
// four characters of the argument. The files row has no title, as ListFunction leaves for the
// files screen before it asks for one.
constexpr KindRow kKinds[] = {
    {"COMP", ListKind::Components, "LIST OF COMPONENTS   "},
    {"SYM ", ListKind::Symbols, "LIST OF LOCAL LIBRARY SYMBOLS   "},
    {"DEVI", ListKind::Devices, "LIST OF LOCAL LIBRARY DEVICES   "},
    {"NET ", ListKind::Nets, "LIST OF NETS  "},
    {"FILE", ListKind::Files, ""},
};

const char* titleOf(ListKind kind) {
    for (const KindRow& r : kKinds)
        if (r.kind == kind) return r.title;
    return "";
}

// The kind's partition, as the lists walk and mark it.
void clearPrefixMarks(KernelClient& k, ListKind kind) {
    switch (kind) {
        case ListKind::Components:
            return k.DbComponents.ClearFlagsAll(0, kPrefixFlag);
        case ListKind::Symbols:
            return k.DbSymbols.ClearFlagsAll(0, kPrefixFlag);
        case ListKind::Devices:
            return k.DbDevices.ClearFlagsAll(0, kPrefixFlag);
        case ListKind::Nets:
            return k.DbNets.ClearFlagsAll(0, kPrefixFlag);
        default:
            return;
    }
}

void markByPrefix(KernelClient& k, ListKind kind, const std::string& prefix) {
    switch (kind) {
        case ListKind::Components:
            return k.DbComponents.MarkByPrefix(0, prefix);
        case ListKind::Symbols:
            return k.DbSymbols.MarkByPrefix(0, prefix);
        case ListKind::Devices:
            return k.DbDevices.MarkByPrefix(0, prefix);
        case ListKind::Nets:
            return k.DbNets.MarkByPrefix(0, prefix);
        default:
            return;
    }
}

// The caller reads the status and takes the next position from R(13). A kind without a case makes
// no call and leaves the old status standing, so Files and Unknown have to be turned away before a
// walk starts, as ListFunction does.
void nextRecord(KernelClient& k, ListKind kind, int position) {
    switch (kind) {
        case ListKind::Components:
            return k.DbComponents.Next(position);
        case ListKind::Symbols:
            return k.DbSymbols.Next(position);
        case ListKind::Devices:
            return k.DbDevices.Next(position);
        case ListKind::Nets:
            return k.DbNets.Next(position);
        default:
            return;
    }
}

// A net is marked when any of its pins is connected.
int16_t netMark(Shell& sh, int16_t net) {
    // Pins count from 1 until GetPin fails. The first connected pin ends the search with 1; a net
    // without pins gives 0.
    for (int pin = 1;; ++pin) {
        sh.kernel().DbNets.GetPin(net, pin);
        if (sh.result().status != 0) return 0;
        if (sh.words().R(6) & kPinConnectedFlag) return 1;
    }
}

// The text the utilities show for a net without traces, or nothing when it has one.
std::string routedText(UtilitySession& s, int16_t net) {
    // The search from 0 finds the net's first trace, if it has one. The wording of noTracesText
    // was chosen from the selection byte at start-up.
    s.sh.kernel().DbTraces.NextOfNet(0, net);
    return s.sh.result().status == 0 ? std::string() : s.noTracesText;
}

void printIn(TextScreen& screen, int fg, int bg, std::string_view text) {
    screen.setColour(fg, bg);
    screen.print(text);
}

// The details of a component on row 22 under the page: its name, device and symbol.
void componentDetails(UtilitySession& s, const std::string& name) {
    KernelClient& k = s.sh.kernel();
    k.DbComponents.FindByName(name);
    if (s.sh.result().status != 0) return;
    k.DbComponents.Info(s.sh.words().R(10));
    if (s.sh.result().status != 0) return;
    // Both handles are copied before the symbol lookup, which would otherwise overwrite the words
    // that hold the device.
    const int16_t symbol = s.sh.words().R(1);
    const int16_t device = s.sh.words().R(2);
    k.DbSymbols.Info(symbol);
    const std::string symbolName = s.sh.result().status == 0 ? k.Xfer.Get() : "Undefined";
    k.DbDevices.Info(device);
    const std::string deviceName = s.sh.result().status == 0 ? k.Xfer.Get() : "Undefined";
    TextScreen& screen = s.sh.context().screen;
    screen.setColour(10, 1);
    screen.locate(kDetailRow, 5);
    // Seventy-six blanks from column 5 reach column 80, so a shorter text leaves nothing of the
    // previous component behind.
    screen.print(std::string(76, ' '));
    screen.locate(kDetailRow, 5);
    printIn(screen, 15, 1, "Component: ");
    printIn(screen, 10, 1, name);
    printIn(screen, 15, 1, "     Device: ");
    printIn(screen, 10, 1, deviceName);
    printIn(screen, 15, 1, "     Symbol: ");
    printIn(screen, 10, 1, symbolName);
    screen.setColour(10, 1);
}

// The sheet of one net or bus: the header, then one row a node or member, 20 to a page.
class NetSheet {
public:
    NetSheet(UtilitySession& s) : s_(s), k_(s.sh.kernel()), screen_(s.sh.context().screen) {}

    // False when the net is not found (the list ends).
    bool show(const std::string& name) {
        k_.DbNets.FindByName(name);
        if (s_.sh.result().status != 0) return false;
        // Handle, flags and pin count are saved at once, because the trace search and the member
        // walk below reuse the same words.
        net_ = s_.sh.words().R(10);
        const int16_t flags = s_.sh.words().R(6);
        const int16_t pins = s_.sh.words().R(1);
        const bool bus = (flags & kNetBusFlag) != 0;
        const std::string routed = routedText(s_, net_);
        // A bus has its members counted by a full walk before the header is printed; a plain net
        // shows the pin count from the lookup.
        int16_t members = 0;
        if (bus)
            for (int position = 0; step(position); position = s_.sh.words().R(13)) ++members;
        // The name is fetched again by handle because the member walk leaves member names in the
        // transfer buffer.
        k_.DbNets.GetName(net_);
        const std::string shownName = k_.Xfer.Get();

        screen_.setColour(10, 1);
        screen_.clear();
        printIn(screen_, 15, 1, bus ? "Bus: " : "Net: ");
        printIn(screen_, 10, 1, shownName);
        printIn(screen_, 15, 1, bus ? " No.of members:" : " No.of nodes:");
        printIn(screen_, 10, 1, basicIntegerText(bus ? members : pins));
        printIn(screen_, 15, 1, "  Status= ");
        printIn(screen_, 10, 1, statusText(flags));
        printIn(screen_, 15, 4, routed);
        screen_.setColour(10, 1);
        // Each lambda keeps its own place between calls: the bus rows carry a position that
        // memberRow moves on, the net rows a pin number raised before use, so the first pin is 1.
        if (bus)
            pages([this, position = 0]() mutable { return memberRow(position); });
        else
            pages([this, pin = 0]() mutable { return nodeRow(++pin); });
        return true;
    }

private:
    struct Row {
        std::string text;
        std::string warning;  // in white on red after the text
    };

    // The power flag wins over the named flag: 24 (16 + 8) gives "Ps/Gnd", 8 gives "Named " and a
    // bare bus flag of 4 gives "Unnamed ".
    static const char* statusText(int16_t flags) {
        if (flags & kNetPowerFlag) return "Ps/Gnd";
        if (flags & kNetNamedFlag) return "Named ";
        return "Unnamed ";
    }

    // After success R(10) holds the member and R(13) the position for the next step; the caller
    // has to take that over, or the walk stays on the same member.
    bool step(int position) {
        k_.DbNets.Op21(position, net_);
        return s_.sh.result().status == 0;
    }

    std::optional<Row> nodeRow(int pin) {
        k_.DbNets.GetPin(net_, pin);
        if (s_.sh.result().status != 0) return std::nullopt;
        // The pin's words are read before the component lookup replaces them. The number is set
        // right in four columns, so pin 7 prints as "   7"; a component that cannot be read prints
        // as "Undef. ,".
        const int16_t component = s_.sh.words().R(1);
        const int16_t number = s_.sh.words().R(2);
        const bool connected = (s_.sh.words().R(6) & kPinConnectedFlag) != 0;
        k_.DbComponents.Info(component);
        const std::string owner = s_.sh.result().status == 0 ? k_.Xfer.Get() + " ," : "Undef. ,";
        return Row{owner + RightAligned(std::to_string(number), 4) + " ", connected ? "" : " Unconnected "};
    }

    std::optional<Row> memberRow(int& position) {
        if (!step(position)) return std::nullopt;
        // Position, number, handle, flag and name are all taken before routedText() makes its own
        // kernel call in the return statement.
        position = s_.sh.words().R(13);
        const int16_t number = s_.sh.words().R(5);
        const int16_t member = s_.sh.words().R(10);
        const bool named = (s_.sh.words().R(6) & kNetNamedFlag) != 0;
        const std::string name = k_.Xfer.Get();
        return Row{"Memb:" + RightAligned(std::to_string(number), 4) + " - " + name +
                       " Status= " + (named ? "Named   " : "Unnamed "),
                   routedText(s_, member)};
    }

    // Rows 3 to 22, then Continue or Cancel while rows remain; at the end a Continue.
    template <class Next>
    void pages(Next next) {
        // One row is read ahead, so the loop knows whether another page is needed. With 20 rows
        // the look-ahead is empty after row 22 and the closing Continue follows; with 21 the last
        // one waits for a second page, where it prints on row 3.
        std::optional<Row> row = next();
        for (;;) {
            int r = kSheetFirstRow;
            for (; r <= kSheetLastRow && row; ++r, row = next()) {
                blankRows(r);
                screen_.locate(r, 1);
                printIn(screen_, 10, 1, row->text);
                if (!row->warning.empty()) printIn(screen_, 15, 4, row->warning);
                screen_.setColour(10, 1);
            }
            if (!row) {
                // On the last page the rows below the final entry may still show the page before,
                // so they are blanked.
                for (; r <= kSheetLastRow; ++r) blankRows(r);
                break;
            }
            screen_.locate(kSheetButtonRow, 1);
            ScreenButtons buttons(s_.sh, ButtonForm::Library);
            buttons.ContinueCancelButtons();
            // Picks in other zones are ignored until Continue or Cancel is chosen. Cancel then
            // returns at once, without the closing Continue button.
            while (buttons.PickZone != ScreenButtons::kContinueZone &&
                   buttons.PickZone != ScreenButtons::kCancelZone)
                buttons.ZonePickWait();
            screen_.locate(kSheetButtonRow, 1);
            screen_.print(std::string(79, ' '));
            if (buttons.PickZone == ScreenButtons::kCancelZone) return;
        }
        screen_.locate(kSheetButtonRow, 1);
        screen_.print(std::string(79, ' '));
        ContinueButton(s_.sh, 2, kSheetButtonRow);
    }

    // Clears the given row and the one after it, which sets a new row off from old ones still
    // below it; on row 22 just that row is cleared.
    void blankRows(int row) {
        screen_.setColour(10, 1);
        for (int r = row; r <= row + 1 && r <= kSheetLastRow; ++r) {
            screen_.locate(r, 1);
            screen_.print(std::string(80, ' '));
        }
    }

    UtilitySession& s_;
    KernelClient& k_;
    TextScreen& screen_;
    int16_t net_ = 0;
};

}  // namespace

// Characters after the fourth do not count: "COMPONEN" and "COMP    " both select components. Text
// shorter than four characters matches no code and gives Unknown.
ListKind ListKindOf(std::string_view a1) {
    const std::string_view code = a1.substr(0, 4);
    for (const KindRow& r : kKinds)
        if (r.code == code) return r.kind;
    return ListKind::Unknown;
}

// prefixed makes Start() filter on the prefix flag; the marking itself must have been done before,
// as ListFunction does it.
ItemListPager::ItemListPager(UtilitySession& s, ListKind kind, std::string title, bool prefixed)
    : s_(s), kind_(kind), title_(std::move(title)), prefixed_(prefixed), page_(s.sh, kItemGrid, "Return") {}

bool ItemListPager::Start() {
    KernelClient& k = s_.sh.kernel();
    TextScreen& screen = s_.sh.context().screen;
    s_.sh.TextModeScreen();
    screen.setColour(15, 1);
    screen.clear();
    screen.print(title_);
    screen.setColour(10, 1);
    NameListPage& names = page_.names;
    // The first callback moves to the next record and the second judges that same record from the
    // register words, so no kernel call may come between the step and the reading of its handle
    // and flags.
    names.Collect(
        [&](int& position) {
            nextRecord(k, kind_, position);
            if (s_.sh.result().status != 0) return false;
            position = s_.sh.words().R(13);
            return true;
        },
        [&] {
            // The handle is copied first because netMark() reads pins and so overwrites the words.
            const int16_t handle = s_.sh.words().R(10);
            if (prefixed_ && !(s_.sh.words().R(6) & kPrefixFlag))
                return NameListPage::Taken{false, handle, 0};
            if (kind_ != ListKind::Nets) return NameListPage::Taken{true, handle, 0};
            // The name stays in the transfer buffer: the pin reads put no string there.
            return NameListPage::Taken{true, handle, netMark(s_.sh, handle)};
        });
    if (names.count == 0) {
        screen.newLine();
        screen.newLine();
        screen.print(" No item(s) ");
        ContinueButton(s_.sh, 2, 22);
        return false;
    }
    // Sorting comes before the first Show(), so the page and the later DirList.Get in Pick() work
    // on the sorted list.
    k.DirList.Sort(names.count, 0, 0, 0);
    header();
    page_.Show();
    return true;
}

void ItemListPager::header() {
    TextScreen& screen = s_.sh.context().screen;
    const NameListPage& names = page_.names;
    screen.setColour(15, 1);
    screen.clear();
    screen.print(title_);
    screen.setColour(15, 5);
    screen.locate(1, 60);
    screen.print("Total:" + basicIntegerText(names.count) + " items");
    // More names exist than the page object took in, so row 2 tells the operator that the list is
    // cut.
    if (names.present > names.count) {
        screen.locate(2, 1);
        screen.print(ListCutText(names.count, names.present, "names"));
    }
    screen.setColour(10, 1);
}

// Redraws from the names already collected and sorted; the database is not walked again.
void ItemListPager::Reshow() {
    header();
    page_.Show();
}

int16_t ItemListPager::Pick() {
    const int16_t zone = page_.Pick(37);
    // Return leaves pickedHandle and pickedName as they were, so the caller must check the zone
    // before using them.
    if (zone == ItemPage::kReturnZone) return zone;
    KernelClient& k = s_.sh.kernel();
    k.DirList.Get(zone, 0, 0, 0);
    pickedHandle = s_.sh.result().x;
    pickedName = k.Xfer.Get();
    return zone;
}

void ListFunction(UtilitySession& s) {
    s.result = 0;
    const ListKind kind = ListKindOf(s.A(1).text);
    if (kind == ListKind::Unknown) {
        s.result = 1;
        return;
    }
    if (kind == ListKind::Files) return SystemFilesScreen(s);
    KernelClient& k = s.sh.kernel();
    // Marks left by an earlier list would mix with the new prefix, so all of them are cleared
    // before any are set.
    clearPrefixMarks(k, kind);
    // The argument is padded, so it is cut at the first blank: "U1      " becomes "U1" and the
    // title ends in "( name prefix <U1>):".
    const std::string prefix = CutAtBlank(s.A(3).text);
    std::string title = titleOf(kind);
    // A prefix that begins with a blank is no prefix: the whole list.
    if (prefix.empty()) {
        title += " (full list):";
    } else {
        markByPrefix(k, kind, prefix);
        title += "( name prefix <" + prefix + ">):";
    }
    ItemListPager pager(s, kind, title, !prefix.empty());
    if (!pager.Start()) return;
    for (;;) {
        const int16_t zone = pager.Pick();
        // Devices have no detail view, so any pick there ends the function just as Return does.
        if (kind == ListKind::Devices || zone == ItemPage::kReturnZone) return;
        switch (kind) {
            case ListKind::Components:
                // No Reshow() here, as the details are written under the page and leave it
                // standing; the symbol and net screens replace it.
                componentDetails(s, pager.pickedName);
                break;
            case ListKind::Symbols:
                SymbolPadList(s.sh, pager.pickedHandle, CutAtBlank(pager.pickedName));
                pager.Reshow();
                break;
            case ListKind::Nets:
                // A net that can no longer be found by its name ends the list, with the result
                // still 0.
                if (!NetSheet(s).show(pager.pickedName)) return;
                pager.Reshow();
                break;
            default:
                return;
        }
    }
}

}  // namespace aw
