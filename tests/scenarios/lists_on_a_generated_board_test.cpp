// The lists of the utilities over a generated board: the database written from the generator's
// placement and netlist is loaded in the via program, whose list menu shows the components, symbols,
// devices and nets, each compared name by name with the database and with the generator; and the
// file directories from the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "resident/database_ops.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"
#include "tests/scenarios/generated_board_database.h"

namespace aw {

using namespace aw::resident;
namespace {

// 60 cells: about 170 components, 330 nets.
constexpr BoardSpec kBoard{21, 12, 5, 0, -8400, -2500};
// A list page holds 17 rows (3 to 19) of 8 cells each, so 136 names. The page arithmetic below and
// the loops in pageNames have to agree on this.
constexpr int kPage = 136;

// Strips trailing blanks only; leading ones stay, and the expected rows below count on them. A
// blank cell comes back empty, which is how the readers tell an unused cell.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Reads the cells row by row, left to right, in the order the list fills them. A cell is 8
// characters wide at a pitch of 10; blank cells are skipped, so a part-filled last page gives just
// its own names.
std::vector<std::string> pageNames(const TextScreen& s) {
    std::vector<std::string> names;
    for (int row = 3; row <= 19; ++row)
        for (int column = 1; column <= 71; column += 10)
            if (std::string cell = trimmed(s.textAt(row, column, 8)); !cell.empty()) names.push_back(cell);
    return names;
}

// Counts from 1, as the list's zones do. A name that is not in the list gives size + 1, not an
// error, so callers pass names they know to be there.
int indexOf(const std::vector<std::string>& sorted, const std::string& name) {
    return static_cast<int>(std::find(sorted.begin(), sorted.end(), name) - sorted.begin()) + 1;
}

// Pages forward through a list of `count` names and back to the first, each page a screen NAME1 ...
std::string pageThrough(const std::string& name, int count) {
    // Rounds up: 136 names make one page, 137 make (137 + 135) / 136 = 2.
    const int pages = (count + kPage - 1) / kPage;
    std::string script = "screen " + name + "1\n";
    for (int p = 2; p <= pages; ++p) script += "zone -1001\nscreen " + name + std::to_string(p) + "\n";
    // One step back fewer than there are pages, so the list stands on its first page again, which
    // is where pickOn starts counting.
    for (int p = pages; p > 1; --p) script += "zone -1002\n";
    return script + "screen " + name + "back\n";
}

// From the first page to the page of the name at `index`; the pick of it.
std::string pickOn(int index) {
    std::string script;
    // The index runs through the whole list, not the page: 136 needs no page turn, 137 needs one,
    // and the zone picked is still 137.
    for (int p = 1; p <= (index - 1) / kPage; ++p) script += "zone -1001\n";
    return script + "zone " + std::to_string(index) + "\n";
}

// Writes the generated board to a file for the session to load, and keeps a copy of each screen
// the script names, so that the tests compare the screens after the session has ended.
class ListsOnAGeneratedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        // The database is built apart from the machine's kernel; it reaches the kernel only when
        // the script loads GENBOARD, so the tests cover the file's way in as well.
        Database fixture;
        board = test::BuildGeneratedBoard(kBoard, fixture);
        std::filesystem::create_directories(m.hostFile("C:\\CADJOB"));
        std::ofstream out(m.hostFile("C:\\CADJOB\\GENBOARD.FLA"), std::ios::binary);
        ASSERT_TRUE(writeDatabaseFile(fixture, {}, out).ok());
        // Closed here so that the whole file is on disk before the session reads it.
        out.close();
        // Set before any script runs, or the screens would be lost. A name used twice keeps the
        // later screen.
        m.onScreen = [this](const std::string& name) { shots.insert_or_assign(name, m->screen()); };
        // The lists show names sorted, so sorted copies are compared with them; board.references
        // keeps the placement's order for the check against the database.
        refs = board.references;
        std::sort(refs.begin(), refs.end());
        packages = board.packages;
        std::sort(packages.begin(), packages.end());
        for (const auto& [name, pins] : board.nets) nets.push_back(name);
        std::sort(nets.begin(), nets.end());
    }
    // The names of the pages NAME1, NAME2, ... one after the other.
    std::vector<std::string> listed(const std::string& name) {
        std::vector<std::string> all;
        // Stops at the first number without a screen, so a page missing in the middle shortens the
        // result and the comparison fails. Names such as "compback" are not taken in.
        for (int p = 1; shots.count(name + std::to_string(p)); ++p) {
            auto page = pageNames(shots.at(name + std::to_string(p)));
            all.insert(all.end(), page.begin(), page.end());
        }
        return all;
    }

    test::TestMachine m;
    test::GeneratedBoard board;
    std::vector<std::string> refs, packages, nets;
    std::map<std::string, TextScreen> shots;
};

TEST_F(ListsOnAGeneratedBoard, TheListMenuShowsTheBoardNameByName) {
    // More than one page of components, so that paging is exercised and the first page is full for
    // the comparison with "compback".
    ASSERT_GT(refs.size(), 136u);
    const std::vector<std::string>& nc = board.nets.at("NC");
    ASSERT_GT(nc.size(), 40u);
    // The sheet shows 20 pins a page: 41 pins give (41 + 19) / 20 = 3 pages. The zone after the
    // last page leads back to the list of nets.
    const int sheetPages = static_cast<int>((nc.size() + 19) / 20);
    std::string sheet;
    for (int p = 1; p <= sheetPages; ++p) sheet += "screen nc" + std::to_string(p) + "\nzone 1\n";

    // One session for all the lists. Each list is left before the next menu pick, by zone -1000
    // or, for the devices, by the pick itself. Every pickOn follows a pageThrough, which has gone
    // back to the first page.
    const std::string script =
        "type C\nexpect M A I N    M E N U\nzone 7\n"
        "menu 8 16\nexpect TOLVANE name -\ntype GENBOARD\nkey ENTER\n"
        // Components, a detail row.
        "menu 27 14\nexpect LIST OF COMPONENTS    (full list):\n" +
        pageThrough("comp", static_cast<int>(refs.size())) + pickOn(indexOf(refs, "U1")) +
        "screen detail\nzone -1000\n"
        // Symbols and a pad list.
        "menu 27 16\n" +
        pageThrough("sym", static_cast<int>(packages.size())) + pickOn(indexOf(packages, "DIP14")) +
        "zone 1\nscreen pads\nzone 1\nscreen pads2\nzone 1\nscreen symback\nzone -1000\n"
        // Devices: a pick ends the list.
        "menu 27 15\n" +
        pageThrough("dev", static_cast<int>(packages.size())) +
        "zone 1\n"
        // Nets, the sheet of the unconnected pins.
        "menu 27 13\n" +
        pageThrough("net", static_cast<int>(nets.size())) + pickOn(indexOf(nets, "NC")) + sheet +
        "screen netback\nzone -1000\n"
        // A prefix.
        "menu 3 9\nmenu 27 14\nexpect Name prefix ? - \ntype U\nkey ENTER\nscreen prefix1\n"
        "zone -1000\n";
    test::RunOnBuilderBoard(m, script);

    // The database loaded is the generator's board.
    std::vector<std::string> inDatabase;
    kernelDatabase(m->kernel()).components().forEach([&](int16_t, const Component& c) {
        inDatabase.push_back(c.name);
    });
    // Compared unsorted: the components must come back in the order in which they were created.
    EXPECT_EQ(inDatabase, board.references);

    EXPECT_EQ(listed("comp"), refs);
    EXPECT_EQ(trimmed(shots.at("comp1").textAt(1, 60, 20)),
              "Total:" + std::string(" ") + std::to_string(refs.size()) + " items");
    // The footer expected below has no way forward, so "comp2" must be the last page.
    ASSERT_LE(refs.size(), 2u * kPage) << "two pages of components";
    EXPECT_EQ(trimmed(shots.at("comp2").rowText(20)),
              "         Return                                  Prev.page");
    EXPECT_EQ(pageNames(shots.at("compback")), std::vector<std::string>(refs.begin(), refs.begin() + kPage));
    // The generated database names both the symbol and the device after the package, so one name
    // stands for both.
    const std::string u1 = board.packageOf.at("U1");
    EXPECT_EQ(trimmed(shots.at("detail").rowText(22)),
              "    Component: U1     Device: " + u1 + "     Symbol: " + u1);

    EXPECT_EQ(listed("sym"), packages);
    EXPECT_EQ(trimmed(shots.at("pads").rowText(1)), "LOCAL LIBRARY SYMBOL  DIP14");
    EXPECT_EQ(shots.at("pads").textAt(22, 1, 4), " 10 ");
    EXPECT_EQ(shots.at("pads2").textAt(10, 1, 4), " 14 ");
    // Equal to the whole list only as long as the packages fit on one page.
    EXPECT_EQ(pageNames(shots.at("symback")), packages);
    EXPECT_EQ(listed("dev"), packages);

    EXPECT_EQ(listed("net"), nets);
    // NC, the last net, has no connected pin; N1 has.
    const TextScreen& lastNets = shots.at("net" + std::to_string((nets.size() + kPage - 1) / kPage));
    // Turns the index into a cell of its page: index 140 gives 139 % 136 = 3, which is row 3,
    // column 31.
    const int ncCell = (indexOf(nets, "NC") - 1) % kPage;
    EXPECT_EQ(int{lastNets.cell(3 + ncCell / 8, 1 + 10 * (ncCell % 8)).bg}, 1);
    // Column 11 is the second cell, hence nets[1]. The generated nets other than NC have at least
    // their first pin connected, even those left partly undrawn.
    EXPECT_EQ(int{shots.at("net1").cell(3, 11).bg}, 5) << nets[1] << " has a connected pin";

    EXPECT_EQ(trimmed(shots.at("nc1").rowText(1)), "Net: NC No.of nodes: " + std::to_string(nc.size()) +
                                                       "  Status= Unnamed  No routed traces on BOARD");
    std::vector<std::string> rows;
    for (int p = 1; p <= sheetPages; ++p)
        for (int r = 3; r <= 22; ++r)
            if (std::string row = trimmed(shots.at("nc" + std::to_string(p)).rowText(r)); !row.empty())
                rows.push_back(row);
    std::vector<std::string> expected;
    // Kept in the order of the board's NC net, without sorting. The number is right-aligned in
    // four places, so pin 7 of U1 reads "U1 ,   7  Unconnected"; numbers may have at most four
    // digits.
    for (const std::string& pin : nc) {
        const auto dot = pin.find('.');
        std::string number = pin.substr(dot + 1);
        expected.push_back(pin.substr(0, dot) + " ," + std::string(4 - number.size(), ' ') + number +
                           "  Unconnected");
    }
    EXPECT_EQ(rows, expected);
    // Cancel is offered while pages remain; the last page has Continue alone. This text is read
    // from column 2, so it lacks the leading blank of the full row below.
    EXPECT_EQ(shots.at("nc1").textAt(23, 2, 36), "Continue....                Cancel  ");
    EXPECT_EQ(trimmed(shots.at("nc" + std::to_string(sheetPages)).rowText(23)), " Continue....");
    // Back from the sheet, the page of the net picked.
    const auto ncPage = nets.begin() + (indexOf(nets, "NC") - 1) / kPage * kPage;
    // Integer division first, then multiplication, rounds down to the start of the page: index 332
    // gives 331 / 136 * 136 = 272.
    EXPECT_EQ(pageNames(shots.at("netback")), std::vector<std::string>(ncPage, nets.end()));

    std::vector<std::string> us;
    for (const std::string& r : refs)
        if (r[0] == 'U') us.push_back(r);
    // Cut to the 40 characters of the heading, leaving out whatever follows in the row.
    EXPECT_EQ(trimmed(shots.at("prefix1").rowText(1)).substr(0, 40),
              "LIST OF COMPONENTS   ( name prefix <U>):");
    EXPECT_EQ(listed("prefix"), us);
}

// Pages through 103 files, shows the first, deletes the second, and answers the delete question
// for the third with the other zone, which must leave that file in place.
TEST_F(ListsOnAGeneratedBoard, TheFileDirectoriesFromTheMainMenu) {
    // Numbers from 1001 to 1100 have equal length, so the sorted names are in numerical order and
    // zone n is file A(1000 + n).
    for (int n = 1; n <= 100; ++n)
        test::writeFile(m.hostFile("C:\\CADJOB\\A" + std::to_string(1000 + n) + ".GBR"), "G01*\r\nM02*\r\n");
    const std::string script =
        "type C\nexpect M A I N    M E N U\nzone 2\n"
        "expect SYSTEM FILES DIRECTORIES\nzone 8\nscreen gbr1\nzone -1401\nscreen gbr2\n"
        "zone -1402\nzone -1404\nzone 1\nzone -1500\nscreen shown\nzone 1\n"
        "zone -1403\nzone 2\nzone -1500\nscreen deleted\nzone -1403\nzone 3\nzone -1501\n"
        "zone -1400\nzone 15\ntype C:\\CADJOB\\G*.FLA\nkey ENTER\nscreen other\nzone -1400\n"
        "zone 400\nexpect M A I N    M E N U\n";
    test::RunOnBuilderBoard(m, script);
    // File pages differ from name pages: 17 rows of 5 cells, 12 characters wide for name and
    // extension, so 85 files a page and 18 on the second.
    auto names = [&](const std::string& shot) {
        std::vector<std::string> out;
        for (int row = 4; row <= 20; ++row)
            for (int column = 1; column <= 65; column += 16)
                if (std::string cell = trimmed(shots.at(shot).textAt(row, column, 12)); !cell.empty())
                    out.push_back(cell);
        return out;
    };
    // Beside the builder's photoplots, sorted after them.
    std::vector<std::string> gbr;
    for (int n = 1; n <= 100; ++n) gbr.push_back("A" + std::to_string(1000 + n) + ".GBR");
    for (const char* builder : {"BOARDC.GBR", "BOARDO.GBR", "BOARDS.GBR"}) gbr.push_back(builder);
    std::vector<std::string> both = names("gbr1");
    const auto second = names("gbr2");
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(both, gbr);
    EXPECT_EQ(trimmed(shots.at("gbr1").rowText(1)).substr(0, 18), "Gerber ASCII files");
    EXPECT_EQ(trimmed(shots.at("shown").rowText(1)), "G01*");
    EXPECT_FALSE(m->drive().fileExists("C:\\CADJOB\\A1002.GBR"));
    EXPECT_TRUE(m->drive().fileExists("C:\\CADJOB\\A1003.GBR"));
    // The second cell, where A1002 stood, stays blank; the later names do not move up, so zone 3
    // still means A1003. The total does drop, from 103 to 102.
    EXPECT_EQ(trimmed(shots.at("deleted").textAt(4, 17, 12)), "");
    EXPECT_EQ(shots.at("deleted").textAt(1, 60, 17), " Total: 102 files");
    EXPECT_EQ(names("other"), (std::vector<std::string>{"GENBOARD.FLA"}));
}

}  // namespace
}  // namespace aw
