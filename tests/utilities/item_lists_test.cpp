/*
 * Drives the list screens of AWTOOLS from a scripted caller and checks what they show for
 * components, symbols, devices and nets. A test fills the kernel's database through the fixture's
 * helpers, then list() sends the request together with a script of zone picks, mouse clicks and
 * named screen captures. The captures land in a map shared by the whole test, and the assertions
 * read them once the program has returned. Names are compared cell by cell, in sorted order, so
 * the numbers a script picks depend on how the names sort. Because captures stay in the map, tests
 * that run several lists clear it in between.
 */
#include "utilities/item_lists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "utility_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::TestRequest;
using test::UtilityMachine;

// The programs run for one request: the caller, the tool that shows the list, and the caller again
// once the list has ended.
const std::vector<std::string> kRoundTrip{"TCALLER", "AWTOOLS", "TCALLER"};

// The zero padding makes the alphabetical order of the names equal their numeric order: C002 sorts
// before C010, while C2 would sort after C10.
std::string numbered(const char* prefix, int n, int digits = 3) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*d", prefix, digits, n);
    return text;
}

class ItemListsTest : public ::testing::Test {
protected:
    ItemListsTest() {
        // A "screen x" step in a script stores a copy of the screen under x, so later output
        // cannot change it. Using a name again replaces the earlier copy.
        u.m.onScreen = [this](const std::string& name) { shots.insert_or_assign(name, u.m->screen()); };
    }
    Database& db() { return kernelDatabase(u.m->kernel()); }

    // Returns the handle that components refer to. The entries are spaced 100 apart in x, and an
    // entry that is refused fails the test here instead of showing up later as a missing pad.
    int16_t symbol(const std::string& name, int entries = 0) {
        const int16_t s = db().symbols().create(0, name);
        for (int e = 0; e < entries; ++e)
            EXPECT_NE(
                db().symbols().addEntry(s, -1, {.x = static_cast<int16_t>(100 * e), .cl = 60, .hole = 30}),
                0);
        return s;
    }
    // The device always names DIP14S as its symbol, whether or not the test has created a symbol
    // of that name.
    int16_t device(const std::string& name) {
        DeviceDescription d;
        d.name = name;
        d.pinCount = 2;
        d.symbols = {"DIP14S"};
        return db().devices().add(0, d);
    }
    // A handle of 0 leaves that link unset, which the list later shows as "Undefined".
    int16_t component(const std::string& name, int16_t symbolHandle = 0, int16_t deviceHandle = 0) {
        const int16_t c = db().components().create(name);
        if (symbolHandle) db().components().setSymbol(c, symbolHandle);
        if (deviceHandle) db().components().setDevice(c, deviceHandle);
        return c;
    }
    // A net of pins (component, pin number), connected where `connected` says.
    int16_t net(const std::string& name, const std::vector<std::pair<int16_t, int16_t>>& pins,
                const std::vector<bool>& connected, int16_t flags = 0) {
        // Pins beyond the end of `connected` count as unconnected, so a short or empty vector is
        // allowed. In the flags, 4 makes the net a bus, 8 shows as "Named", 16 as "Ps/Gnd" and 0
        // as "Unnamed".
        Net n;
        n.name = name;
        n.flags = flags;
        for (std::size_t i = 0; i < pins.size(); ++i)
            n.pins.push_back({pins[i].first, pins[i].second, 0, 0,
                              static_cast<int16_t>(i < connected.size() && connected[i] ? 1 : 0)});
        return db().nets().adopt(0, n);
    }
    // The kind is a code of four characters, padded with a blank where needed, as in "SYM " and
    // "NET ". An empty prefix asks for the full list.
    void list(const std::string& kind, const std::string& prefix, const std::string& script) {
        TestRequest r;
        r.function = 3;
        r.arguments = {kind, "", prefix};
        u.call(r, script);
    }
    // The names of a list page, cell by cell, as the screen shows them.
    std::vector<std::string> pageNames(const TextScreen& s) {
        std::vector<std::string> names;
        // Seventeen rows of eight cells make 136 names a page, which is why the paging tests use
        // 140 names: the second page then holds just four. Blank cells are skipped, so the result
        // alone does not tell where on the page a name stood.
        for (int row = 3; row <= 19; ++row)
            for (int column = 1; column <= 71; column += 10) {
                std::string cell = s.textAt(row, column, 8);
                while (!cell.empty() && cell.back() == ' ') cell.pop_back();
                if (!cell.empty()) names.push_back(cell);
            }
        return names;
    }
    std::string rowText(const TextScreen& s, int row) {
        std::string text = s.rowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    UtilityMachine u;
    std::map<std::string, TextScreen> shots;
};

TEST_F(ItemListsTest, TheComponentListPagesForwardAndBackAndShowsAPickedComponent) {
    const int16_t dip = symbol("DIP14S");
    const int16_t gone = symbol("GONE");
    const int16_t d = device("DIP14");
    // Made in reverse order: the list is sorted.
    for (int n = 140; n >= 1; --n) component(numbered("C", n), n == 7 ? gone : dip, n == 9 ? 0 : d);
    // Removed only after C007 was linked to it, so that component keeps a handle to a symbol that
    // no longer exists. C009 covers the other case, a link that was never set.
    db().symbols().remove(gone);
    // Zone -1001 turns to the next page, -1002 to the previous one and -1000 leaves the list. A
    // positive zone is the place of a name in the sorted list, so 5 picks C005.
    list("COMP", "",
         "screen 1\nzone -1001\nscreen 2\nzone -1002\nscreen 3\nzone 5\nscreen c5\n"
         "zone 7\nscreen c7\nzone 9\nscreen c9\nzone -1000\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 0);

    const TextScreen& p1 = shots.at("1");
    EXPECT_EQ(p1.textAt(1, 1, 34), "LIST OF COMPONENTS    (full list):");
    EXPECT_EQ(p1.textAt(1, 60, 16), "Total: 140 items");
    EXPECT_EQ(int{p1.cell(1, 60).bg}, 5);
    std::vector<std::string> first;
    for (int n = 1; n <= 136; ++n) first.push_back(numbered("C", n));
    EXPECT_EQ(pageNames(p1), first);
    EXPECT_EQ(p1.textAt(3, 11, 4), "C002") << "eight to a row";
    EXPECT_EQ(p1.textAt(4, 1, 4), "C009");
    EXPECT_EQ(rowText(p1, 20), "         Return              Next page");

    const TextScreen& p2 = shots.at("2");
    EXPECT_EQ(pageNames(p2), (std::vector<std::string>{"C137", "C138", "C139", "C140"}));
    EXPECT_EQ(rowText(p2, 20), "         Return                                  Prev.page");
    // Going back must rebuild the first page exactly, not merely show some earlier names.
    EXPECT_EQ(pageNames(shots.at("3")), first);

    EXPECT_EQ(rowText(shots.at("c5"), 22), "    Component: C005     Device: DIP14     Symbol: DIP14S");
    // Column 5 is the first letter of the label and column 16 the first letter of the name, so the
    // two are checked to differ in colour.
    EXPECT_EQ(int{shots.at("c5").cell(22, 5).fg}, 15);
    EXPECT_EQ(int{shots.at("c5").cell(22, 16).fg}, 10);
    EXPECT_EQ(rowText(shots.at("c7"), 22), "    Component: C007     Device: DIP14     Symbol: Undefined");
    EXPECT_EQ(rowText(shots.at("c9"), 22), "    Component: C009     Device: Undefined     Symbol: DIP14S");
    int clicks = 0;
    for (const Tone& t : u.m->speaker().tones()) clicks += t.hertz == 37;
    // One 37 hertz tone for each of the six zones in the script: two page turns, three picks and
    // the return.
    EXPECT_EQ(clicks, 6);
}

TEST_F(ItemListsTest, EveryKindPagesForwardAndBack) {
    const struct {
        const char* kind;
        const char* title;
        const char* prefix;
    } kinds[] = {{"COMP", "LIST OF COMPONENTS    (full list):", "C"},
                 {"SYM ", "LIST OF LOCAL LIBRARY SYMBOLS    (full list):", "S"},
                 {"DEVI", "LIST OF LOCAL LIBRARY DEVICES    (full list):", "D"},
                 {"NET ", "LIST OF NETS   (full list):", "N"}};
    // All four kinds are filled before the first list runs, so a list that mixed kinds would show
    // a wrong total or wrong names.
    for (int n = 140; n >= 1; --n) {
        component(numbered("C", n));
        symbol(numbered("S", n));
        device(numbered("D", n));
        net(numbered("N", n), {}, {});
    }
    for (const auto& k : kinds) {
        // Without this, a capture missing for one kind would go unnoticed, as the screen of the
        // kind before would be found under the same name.
        shots.clear();
        list(k.kind, "", "screen 1\nzone -1001\nscreen 2\nzone -1002\nscreen 3\nzone -1000\n");
        EXPECT_EQ(u.replyResult(), 0) << k.kind;
        EXPECT_EQ(rowText(shots.at("1"), 1).substr(0, std::string(k.title).size()), k.title);
        EXPECT_EQ(shots.at("1").textAt(1, 60, 16), "Total: 140 items") << k.kind;
        std::vector<std::string> first, second;
        for (int n = 1; n <= 136; ++n) first.push_back(numbered(k.prefix, n));
        for (int n = 137; n <= 140; ++n) second.push_back(numbered(k.prefix, n));
        EXPECT_EQ(pageNames(shots.at("1")), first) << k.kind;
        EXPECT_EQ(rowText(shots.at("1"), 20), "         Return              Next page") << k.kind;
        EXPECT_EQ(pageNames(shots.at("2")), second) << k.kind;
        EXPECT_EQ(rowText(shots.at("2"), 20), "         Return                                  Prev.page")
            << k.kind;
        EXPECT_EQ(pageNames(shots.at("3")), first) << k.kind;
    }
}

TEST_F(ItemListsTest, OnlyANameOfThePageShownCountsAsAPick) {
    for (int n = 1; n <= 140; ++n) component(numbered("C", n));
    // Page 2 holds four names: a blank cell, the empty rows and zone 0 poll again, and so do the names
    // of page 1, which are no zones of this page.
    list("COMP", "",
         "zone -1001\nclick 45 3\nclick 5 10\nclick 75 24\nzone 5\nscreen still\nzone 138\nscreen c\n"
         "zone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);
    // An empty row 22 shows that none of the clicks, nor zone 5, was taken as a pick. Column 45 of
    // row 3 lies in the fifth cell, while the four names fill only the first four.
    EXPECT_EQ(rowText(shots.at("still"), 22), "");
    EXPECT_EQ(pageNames(shots.at("still")), (std::vector<std::string>{"C137", "C138", "C139", "C140"}));
    // Zones keep counting through the whole list, so the second name of page 2 is zone 138, not 2.
    EXPECT_EQ(rowText(shots.at("c"), 22), "    Component: C138     Device: Undefined     Symbol: Undefined");
}

TEST_F(ItemListsTest, APrefixListsTheNamesThatBeginWithIt) {
    for (int n = 1; n <= 40; ++n) component(numbered("C", n));
    component("R1");
    struct Case {
        const char* prefix;
        const char* title;
        const char* total;
        std::size_t names;
    };
    // A prefix ends at its first blank, so "C01 X" acts as "C01" and a prefix of blanks alone
    // gives the full list. C01 matches C010 to C019, ten names; the full list has the forty C
    // names and R1. The empty prefix must stay last, because the check of the marks after the loop
    // relies on a full list having run last.
    const Case cases[] = {
        {"C01", "LIST OF COMPONENTS   ( name prefix <C01>):", "Total: 10 items", 10},
        {"C01 X", "LIST OF COMPONENTS   ( name prefix <C01>):", "Total: 10 items", 10},
        {"R", "LIST OF COMPONENTS   ( name prefix <R>):", "Total: 1 items", 1},
        {"        ", "LIST OF COMPONENTS    (full list):", "Total: 41 items", 41},
        {"", "LIST OF COMPONENTS    (full list):", "Total: 41 items", 41},
    };
    for (const Case& c : cases) {
        shots.clear();
        list("COMP", c.prefix, "screen 1\nzone -1000\n");
        const TextScreen& s = shots.at("1");
        EXPECT_EQ(rowText(s, 1).substr(0, std::string(c.title).size()), c.title) << c.prefix;
        EXPECT_EQ(s.textAt(1, 60, static_cast<int>(std::string(c.total).size())), c.total) << c.prefix;
        EXPECT_EQ(pageNames(s).size(), c.names) << c.prefix;
        if (std::string(c.prefix) == "C01") EXPECT_EQ(pageNames(s).front(), "C010");
    }
    // Every list clears the marks of the one before: the last, full one leaves none.
    int marked = 0;
    // Bit 64 of a component's flags is the mark that a prefix list works with.
    db().components().forEach([&](int16_t, const Component& c) { marked += (c.flags & 64) != 0; });
    EXPECT_EQ(marked, 0);
}

TEST_F(ItemListsTest, AFullListHoldsTheFirst4096NamesFound) {
    for (int n = 1; n <= 4096; ++n) component(numbered("N", n, 4));
    component("A0000");  // the 4097th found, which would sort first
    list("COMP", "", "screen 1\nzone -1000\n");
    const TextScreen& s = shots.at("1");
    // The limit applies in the order the names are found, before sorting: A0000 is dropped
    // although it would come first. The total counts the names listed, and row 2 tells how many
    // were found.
    EXPECT_EQ(s.textAt(1, 60, 17), "Total: 4096 items");
    EXPECT_EQ(s.textAt(3, 1, 8), "N0001   ");
    EXPECT_EQ(rowText(s, 2), "List cut: 4096 of 4097 names listed");
}

TEST_F(ItemListsTest, EmptyListsAndUnknownKinds) {
    list("NET ", "", "screen 1\nzone 1\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(rowText(shots.at("1"), 1), "LIST OF NETS   (full list):");
    EXPECT_EQ(rowText(shots.at("1"), 3), " No item(s)");
    EXPECT_EQ(shots.at("1").textAt(22, 2, 12), "Continue....");

    shots.clear();
    // With a component present, the refusal of "PADS" cannot be put down to an empty database.
    component("C1");
    // The screen still holds the empty net list, whose title would make the search for "LIST"
    // below fail.
    u.m->screen().clear();
    // The script is empty because an unknown kind returns at once with result 1 and waits for no
    // input.
    list("PADS", "", "");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_EQ(u.m->screen().dump().find("LIST"), std::string::npos) << "nothing is shown";
}

TEST_F(ItemListsTest, TheSymbolListShowsThePickedSymbolsPadsAndComesBack) {
    symbol("SO8", 8);
    symbol("DIP14S", 14);
    // Zone 1 means something else at each step: it picks DIP14S, which sorts before SO8, then
    // chooses a display mode, then turns to the second page of pads, and finally goes back to the
    // list.
    list("SYM ", "",
         "screen list\nzone 1\nscreen units\nzone 1\nscreen pads\nzone 1\nscreen pads2\nzone 1\n"
         "screen again\nzone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(rowText(shots.at("list"), 1).substr(0, 45), "LIST OF LOCAL LIBRARY SYMBOLS    (full list):");
    EXPECT_EQ(pageNames(shots.at("list")), (std::vector<std::string>{"DIP14S", "SO8"}));
    EXPECT_EQ(rowText(shots.at("units"), 1), "LOCAL LIBRARY SYMBOL  DIP14S - define display mode:");
    EXPECT_EQ(rowText(shots.at("pads"), 1), "LOCAL LIBRARY SYMBOL  DIP14S");
    EXPECT_EQ(shots.at("pads").textAt(4, 1, 4), "  1 ");
    // The second page starts at pad 11, so the first one holds ten, and a symbol of 14 pads needs
    // two pages.
    EXPECT_EQ(shots.at("pads2").textAt(4, 1, 4), " 11 ");
    EXPECT_EQ(pageNames(shots.at("again")), (std::vector<std::string>{"DIP14S", "SO8"}));
    EXPECT_EQ(shots.at("again").textAt(1, 60, 14), "Total: 2 items");
}

TEST_F(ItemListsTest, ADevicePickEndsTheList) {
    device("DIP14");
    device("74HC00");
    // The script has no -1000 step: the pick itself ends the list and returns to the caller.
    list("DEVI", "7", "screen 1\nzone 1\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(rowText(shots.at("1"), 1).substr(0, 51), "LIST OF LOCAL LIBRARY DEVICES   ( name prefix <7>):");
    EXPECT_EQ(pageNames(shots.at("1")), (std::vector<std::string>{"74HC00"}));
}

TEST_F(ItemListsTest, TheNetSheetPagesTwentyNodesAndMarksTheUnconnectedPins) {
    const int16_t s = symbol("SO8", 8);
    std::vector<int16_t> parts;
    for (int n = 1; n <= 6; ++n) parts.push_back(component(numbered("U", n, 1), s));
    std::vector<std::pair<int16_t, int16_t>> pins;
    std::vector<bool> connected;
    // Pin i belongs to part i % 6 with number i / 6 + 1, and every fourth one is unconnected. It
    // appears on page i / 20 + 1 in row 3 + i % 20. For i = 19 that is U2 pin 4, unconnected, in
    // row 22 of the first page.
    for (int i = 0; i < 45; ++i) {
        pins.push_back({parts[static_cast<std::size_t>(i % 6)], static_cast<int16_t>(i / 6 + 1)});
        connected.push_back(i % 4 != 3);
    }
    pins.back().first = 999;  // a component that is gone
    net("SIG1", pins, connected, 8);
    const int16_t routed = net("GND", {{parts[0], 8}, {parts[1], 8}}, {false, false}, 16);
    const int16_t t = db().traces().create(0);
    // This trace is what makes the header of GND leave out "No routed traces on BOARD", which the
    // other two nets show.
    db().traces().setNet(t, routed);
    net("N0001", {{parts[2], 1}}, {false});
    // The sorted list is GND, N0001, SIG1, so zone 3 opens SIG1. Inside a sheet zone 1 continues,
    // and on the last page it leads back to the list, where the same zone 1 then opens GND.
    list("NET ", "",
         "screen list\nzone 3\nscreen p1\nzone 1\nscreen p2\nzone 1\nscreen p3\nzone 1\nscreen back\n"
         "zone 1\nscreen gnd\nzone 1\nzone 2\nscreen gnd2\nzone 1\nzone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);

    const TextScreen& l = shots.at("list");
    EXPECT_EQ(pageNames(l), (std::vector<std::string>{"GND", "N0001", "SIG1"}));
    EXPECT_EQ(std::make_pair(int{l.cell(3, 21).fg}, int{l.cell(3, 21).bg}), std::make_pair(15, 5))
        << "SIG1 has connected pins";
    EXPECT_EQ(std::make_pair(int{l.cell(3, 11).fg}, int{l.cell(3, 11).bg}), std::make_pair(10, 1))
        << "N0001 has none";

    const TextScreen& p1 = shots.at("p1");
    EXPECT_EQ(rowText(p1, 1), "Net: SIG1 No.of nodes: 45  Status= Named  No routed traces on BOARD");
    EXPECT_EQ(int{p1.cell(1, 1).fg}, 15);
    EXPECT_EQ(int{p1.cell(1, 6).fg}, 10);
    // Column 43 is where the notice about missing traces begins; it has a background of its own.
    EXPECT_EQ(int{p1.cell(1, 43).bg}, 4);
    EXPECT_EQ(rowText(p1, 3), "U1 ,   1");
    EXPECT_EQ(rowText(p1, 4), "U2 ,   1");
    EXPECT_EQ(rowText(p1, 6), "U4 ,   1  Unconnected");
    EXPECT_EQ(std::make_pair(int{p1.cell(6, 10).fg}, int{p1.cell(6, 10).bg}), std::make_pair(15, 4));
    EXPECT_EQ(rowText(p1, 22), "U2 ,   4  Unconnected");
    EXPECT_EQ(p1.textAt(23, 2, 36), "Continue....                Cancel  ");

    const TextScreen& p2 = shots.at("p2");
    EXPECT_EQ(rowText(p2, 3), "U3 ,   4");
    EXPECT_EQ(rowText(p2, 22), "U4 ,   7  Unconnected");
    const TextScreen& p3 = shots.at("p3");
    EXPECT_EQ(rowText(p3, 3), "U5 ,   7");
    // This is pin 44, the last one: its component is gone, but the pin number 44 / 6 + 1 = 8 is
    // still shown.
    EXPECT_EQ(rowText(p3, 7), "Undef. ,   8");
    EXPECT_EQ(rowText(p3, 6), "U2 ,   8  Unconnected");
    EXPECT_EQ(rowText(p3, 8), "");
    EXPECT_EQ(rowText(p3, 22), "");
    EXPECT_EQ(p3.textAt(23, 2, 12), "Continue....");
    // The whole row is compared to prove that the last page offers no Cancel, which the shorter
    // check above would miss.
    EXPECT_EQ(rowText(p3, 23), " Continue....");

    EXPECT_EQ(pageNames(shots.at("back")), (std::vector<std::string>{"GND", "N0001", "SIG1"}));
    EXPECT_EQ(shots.at("back").textAt(1, 60, 14), "Total: 3 items");

    const TextScreen& gnd = shots.at("gnd");
    EXPECT_EQ(rowText(gnd, 1), "Net: GND No.of nodes: 2  Status= Ps/Gnd");
    EXPECT_EQ(rowText(gnd, 4), "U2 ,   8  Unconnected");
    EXPECT_EQ(rowText(shots.at("gnd2"), 1),
              "Net: N0001 No.of nodes: 1  Status= Unnamed  No routed traces on BOARD");
}

TEST_F(ItemListsTest, CancelEndsTheNetSheet) {
    const int16_t c = component("U1", symbol("SO8", 8));
    std::vector<std::pair<int16_t, int16_t>> pins;
    // Twenty-five pins run over to a second page, which is needed for the first page to offer
    // Cancel as zone 2.
    for (int16_t k = 1; k <= 25; ++k) pins.push_back({c, k});
    net("SIG1", pins, std::vector<bool>(25, true));
    list("NET ", "", "zone 1\nzone 2\nscreen back\nzone -1000\n");
    EXPECT_EQ(u.replyResult(), 0);
    // Cancel skips the second page and leads back to the list, not out of it.
    EXPECT_EQ(pageNames(shots.at("back")), (std::vector<std::string>{"SIG1"}));
}

TEST_F(ItemListsTest, ABusSheetListsItsMembers) {
    const int16_t bus = net("DATA", {}, {}, 4 | 8);
    const int16_t d0 = net("D0", {}, {}, 8);
    const int16_t d1 = net("D1", {}, {});
    ASSERT_TRUE(db().nets().setBusMember(d0, bus, 1));
    ASSERT_TRUE(db().nets().setBusMember(d1, bus, 2));
    // Only D0 gets a trace, so the notice must appear for D1 and for the bus itself but not for
    // D0.
    db().traces().setNet(db().traces().create(0), d0);
    // Digits sort before letters, so DATA comes after D0 and D1 and is zone 3.
    list("NET ", "D", "screen list\nzone 3\nscreen bus\nzone 1\nzone -1000\n");
    EXPECT_EQ(pageNames(shots.at("list")), (std::vector<std::string>{"D0", "D1", "DATA"}));
    const TextScreen& b = shots.at("bus");
    EXPECT_EQ(rowText(b, 1), "Bus: DATA No.of members: 2  Status= Named  No routed traces on BOARD");
    EXPECT_EQ(rowText(b, 3), "Memb:   1 - D0 Status= Named");
    EXPECT_EQ(rowText(b, 4), "Memb:   2 - D1 Status= Unnamed  No routed traces on BOARD");
    // Column 35 lies inside the notice of missing traces, which has the same background here as in
    // the header of a net sheet.
    EXPECT_EQ(int{b.cell(4, 35).bg}, 4);
}

}  // namespace
}  // namespace aw
