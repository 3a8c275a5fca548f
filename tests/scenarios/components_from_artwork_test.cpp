// The builder's session of build_database.aws up to its hand-over, then the component program on the
// board it built (sessions/components_after_the_builder.aws), read back against what the generator
// drew.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "artwork/artwork_loader.h"
#include "bench/board_generator.h"
#include "recreate/awcomps.h"
#include "resident/database/database_file.h"
#include "resident/database/device_file.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

// The board of build_database.aws's files.
constexpr BoardSpec kBoard{12, 10, 8, 0, 0, 0};

using Point = std::pair<int, int>;

// What the generator placed: each component's package, position and pins, in artwork mils.
struct Placed {
    std::string package;
    // Read in artwork mils, then rewritten in place as board positions by SetUpTestSuite, so the
    // tests compare them directly with the database.
    Point at;
    std::map<int, Point> pins;
};

// Takes the COMP and PIN lines of the generator's placement text and passes over all others. "PIN
// U1.3 100 200" becomes pin 3 of U1 at (100, 200). Either kind of line creates the component's
// entry, so their order does not matter.
std::map<std::string, Placed> generatedPlacement(const std::string& text) {
    std::map<std::string, Placed> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, name, package, mount;
        int x = 0, y = 0;
        if (!(words >> tag)) continue;
        if (tag == "COMP" && words >> name >> package >> mount >> x >> y) {
            out[name].package = package;
            out[name].at = {x, y};
        } else if (tag == "PIN" && words >> name >> x >> y) {
            const auto dot = name.find('.');
            out[name.substr(0, dot)].pins[std::stoi(name.substr(dot + 1))] = {x, y};
        }
    }
    return out;
}

// The database the builder saved (BOARD) and the one the component program saved after the session
// (COMPS), with the generator's placement in board positions.
class ComponentsFromArtwork : public ::testing::Test {
protected:
    // Runs the session once for the suite, then prepares both sides of the comparison: the
    // generator's placement in board positions and the two saved databases. The session has to
    // come first, because the frame and both files are its results.
    static void SetUpTestSuite() {
        std::ostringstream c, s, a, n, p;
        BoardStreams streams{c, s, a, n, p};
        GenerateBoard(kBoard, streams);
        machine_ = new test::TestMachine();
        // Has to be on the drive before the session starts, since the session places components by
        // it.
        test::WriteComponentSessionDevice(*machine_);
        // The two scripts are joined and run as one session, so the component program meets the
        // board in the state the builder left it.
        test::RunOnBuilderBoard(*machine_, test::BuilderSessionUpToHandOver() +
                                               test::readFile(test::kScenarioDir / "sessions" /
                                                              "components_after_the_builder.aws"));
        // A session can also end early without a recorded failure; script lines left over show
        // that.
        sessionFailed_ = ::testing::Test::HasFailure() || !machine_->scriptUsedUp();
        const auto& history = (*machine_)->loader().history();
        // The save went through the utilities and came back.
        sessionFailed_ = sessionFailed_ || history.size() < 2 || history[history.size() - 2] != "AWTOOLS" ||
                         history.back() != "AWCOMPS";
        // The generator's placement through the frame the database keeps.
        machine_->script("");
        // A shell under the component program's name, set up only to read the frame from the
        // machine's context for the transform.
        Shell sh((*machine_)->context(), AwComps::kProfile.program);
        sh.InitCommon();
        ArtworkToBoardTransform transform(sh);
        transform.SetUp(BoardFrameRead(sh).value_or(BoardFrame{}), BoardPosition{});
        placement_ = new std::map<std::string, Placed>(generatedPlacement(p.str()));
        // Replaces the point by its board position. A point the transform refuses is recorded as a
        // failure.
        auto board = [&](Point& pt) {
            BoardPosition b;
            EXPECT_TRUE(transform.Transform(static_cast<float>(pt.first), static_cast<float>(pt.second), b));
            pt = {b.x, b.y};
        };
        for (auto& [name, placed] : *placement_) {
            board(placed.at);
            for (auto& [k, pin] : placed.pins) board(pin);
        }
        // BOARD is the state before any component was placed and COMPS the state after. Each is
        // loaded into a database of its own, apart from the machine's live one.
        before_ = load("C:\\CADJOB\\BOARD.FLA");
        after_ = load("C:\\CADJOB\\COMPS.FLA");
    }
    static void TearDownTestSuite() {
        delete machine_;
        delete placement_;
        delete before_;
        delete after_;
    }
    // Stops every test at a failed session, before it compares anything with results that session
    // did not finish.
    void SetUp() override {
        ASSERT_FALSE(sessionFailed_) << "the session of components_after_the_builder.aws failed";
        ASSERT_NE(before_, nullptr);
        ASSERT_NE(after_, nullptr);
    }
    // The caller owns the database returned. A failed load is recorded but still gives a non-null
    // pointer; the items read along with it are dropped.
    static Database* load(const std::string& file) {
        auto* db = new Database();
        std::istringstream in(test::readFile(machine_->hostFile(file)));
        std::vector<SavedItem> items;
        EXPECT_TRUE(loadDatabaseFile(in, *db, items).ok()) << file;
        return db;
    }
    // Every flash of the artwork pad components, by position.
    static std::multiset<Point> flashes(Database& db) {
        // A multiset, so that two flashes on one spot count as two.
        std::multiset<Point> out;
        for (const auto& [name, list] : test::ArtworkFlashes(db))
            for (const PadEntry& e : list) out.insert({e.x, e.y});
        return out;
    }

    static test::TestMachine* machine_;
    static std::map<std::string, Placed>* placement_;
    static Database* before_;
    static Database* after_;
    static bool sessionFailed_;
};

test::TestMachine* ComponentsFromArtwork::machine_ = nullptr;
std::map<std::string, Placed>* ComponentsFromArtwork::placement_ = nullptr;
Database* ComponentsFromArtwork::before_ = nullptr;
Database* ComponentsFromArtwork::after_ = nullptr;
bool ComponentsFromArtwork::sessionFailed_ = false;

TEST_F(ComponentsFromArtwork, ExactlyThePlacedComponentsStandWhereTheGeneratorPutThem) {
    // The pointers refer into after_, which no test changes.
    std::map<std::string, const Component*> layout;
    after_->components().forEach([&](int16_t, const Component& c) {
        auto mark = c.strings.find(1);
        // The opposite of the choice ArtworkFlashes makes: a component whose string 1 is not
        // "@GRB" is a placed one.
        if (mark == c.strings.end() || mark->second != "@GRB") layout[c.name] = &c;
    });
    std::set<std::string> names;
    for (const auto& [name, c] : layout) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"U1", "U11", "U4", "U9"})) << "U24 was cancelled";
    const std::map<std::string, std::pair<std::string, std::size_t>> packages = {
        {"U1", {"SO8", 8}}, {"U4", {"SO8", 8}}, {"U9", {"DIP14", 14}}, {"U11", {"DIP14", 14}}};
    for (const auto& [name, package] : packages) {
        // Fatal, because at() below would throw on a missing name.
        ASSERT_EQ(layout.count(name), 1u) << name;
        const Component& c = *layout.at(name);
        const Placed& generated = placement_->at(name);
        EXPECT_EQ(generated.package, package.first) << name;
        const Symbol* symbol = after_->symbols().find(c.symbol);
        ASSERT_NE(symbol, nullptr) << name;
        EXPECT_EQ(symbol->name, package.first) << name;
        EXPECT_EQ(symbol->entries.size(), package.second) << name;
        EXPECT_EQ(Point(c.place.x, c.place.y), generated.at) << name;
        // Rotation and mi must both be 0 for the sum of place and entry below to give the pin's
        // position.
        EXPECT_EQ(c.place.r, 0) << name;
        EXPECT_EQ(c.place.mi, 0) << name;
        std::set<Point> pins;
        std::set<Point> generatedPins;
        symbol->entries.forEach([&](int, auto, const PadEntry& e) {
            // A component at (1000, 2000) with an entry at (100, -50) has that pin at (1100,
            // 1950).
            pins.insert({c.place.x + e.x, c.place.y + e.y});
        });
        for (const auto& [k, pin] : generated.pins) generatedPins.insert(pin);
        // Compares positions only, not which pin number stands on which.
        EXPECT_EQ(pins, generatedPins) << name;
        // The set would merge pins on one spot, so its full size shows that they are all distinct.
        EXPECT_EQ(generatedPins.size(), package.second) << name;
    }
    int lists = 0;
    after_->pinNets().forEach([&](int16_t, const PinNetList&) { ++lists; });
    EXPECT_EQ(lists, 0) << "the cancelled U24's pin-net list went with it";
}

// Takes the flashes under the four components' pins out of the earlier state; what remains must
// equal the later state exactly, so a flash lost, added or moved elsewhere fails as well.
TEST_F(ComponentsFromArtwork, NoFlashIsLeftUnderTheirPinsAndEveryOtherFlashIsThere) {
    std::multiset<Point> expected = flashes(*before_);
    std::size_t covered = 0;
    for (const char* name : {"U1", "U4", "U9", "U11"})
        for (const auto& [k, pin] : placement_->at(name).pins) {
            EXPECT_EQ(expected.count(pin), 1u) << name << "." << k << " one flash under it before";
            // Erasing by value removes every flash at the position and returns how many there
            // were, here 1 for each pin.
            covered += expected.erase(pin);
        }
    // Two packages of 8 pins and two of 14: 16 + 28.
    EXPECT_EQ(covered, 44u);
    EXPECT_EQ(flashes(*after_), expected);
}

// Last, on the session's machine: the recreated DIP14 named in the component program and handed to the
// library, opened in the editor from the browser and handed back. Its entries are U11's pins relative
// to pin 1; the library gave it its special texts.
TEST_F(ComponentsFromArtwork, TheRecreatedSymbolGoesThroughTheLibraryToTheEditorAndBack) {
    // Starts the component program again on the machine the session left, so this changes the live
    // database; before_ and after_ are not touched.
    machine_->run("AWCOMPS",
                  "menu 0 15\nmenu 1 15\ntype DIP14\nkey ENTER\nmenu 4 2\nmenu 1 2\n"
                  "expect DIP14\nmenu 11 8\nexpect Edit existing <DIP14> ?\nmenu 15 2\n"
                  "menu 20 1\nexpect *DIP14\n");
    const std::vector<std::string>& h = (*machine_)->loader().history();
    // Fatal, because h.end() - 3 needs three entries.
    ASSERT_GE(h.size(), 3u);
    // The second AWSYMLIB is the return from the editor.
    EXPECT_EQ(std::vector<std::string>(h.end() - 3, h.end()),
              (std::vector<std::string>{"AWSYMLIB", "AWEDIT", "AWSYMLIB"}));
    Database& db = resident::kernelDatabase((*machine_)->kernel());
    const Symbol* dip = db.symbols().find(db.symbols().findByName("DIP14"));
    ASSERT_NE(dip, nullptr);
    const Placed& u11 = placement_->at("U11");
    // Fixes the count before the loop looks up a pin for each entry number.
    ASSERT_EQ(dip->entries.size(), 14);
    dip->entries.forEach([&](int n, auto, const PadEntry& e) {
        // Here entry n must be pin n, so the numbering is checked too, which the comparison of
        // sets above leaves open.
        const Point pin = u11.pins.at(n);
        // With pin 1 at (500, 500) and pin 2 at (500, 400), entry 2 is (0, -100) and entry 1 is
        // (0, 0).
        EXPECT_EQ(Point(e.x, e.y),
                  Point(pin.first - u11.pins.at(1).first, pin.second - u11.pins.at(1).second))
            << "entry " << n;
    });
    // Gathered as a set, since only the presence of the two texts matters, not their order or
    // number.
    std::set<std::string> texts;
    dip->elements.forEach([&](int, auto, const auto& el) { texts.insert(el.text); });
    EXPECT_TRUE(texts.count("COMPNAME")) << "the library's special texts";
    EXPECT_TRUE(texts.count("COMPDESC"));
}

}  // namespace
}  // namespace aw
