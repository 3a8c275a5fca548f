// The builder's session and the via program's (vias_after_the_builder.aws) on the generated board,
// the components from a fixture made from the generator's placement (the component program is not
// there yet), then the trace program's session: the automatic run, the wirelist recreation and its
// chain back, the net at a pad and the hand-over to the cleanup and back. The nets are read back
// against the generator's true netlist, pins matched by position through the board frame.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "artwork/artwork_loader.h"
#include "bench/board_generator.h"
#include "recreate/awholes.h"
#include "recreate/menu_files.h"
#include "resident/database_ops.h"
#include "resident/menus/menu_set.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

constexpr BoardSpec kBoard{12, 10, 8, 0, 0, 0};
using Point = std::pair<int, int>;
using PinSet = std::set<Point>;

std::string builderSession() {
    const std::string s = test::readFile(test::kScenarioDir / "build_database.aws");
    const auto cut = s.find("# The hand-over to the component recreation");
    EXPECT_NE(cut, std::string::npos);
    return s.substr(0, cut);
}

class TracesFromArtwork : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ostringstream c, s, a, n, p;
        BoardStreams streams{c, s, a, n, p};
        summary_ = GenerateBoard(kBoard, streams);
        netlist_ = new std::string(n.str());
        placement_ = new std::string(p.str());
        machine_ = new test::TestMachine();
        test::RunOnBuilderBoard(*machine_, builderSession() + test::readFile(test::kScenarioDir / "sessions" /
                                                                             "vias_after_the_builder.aws"));
        componentsFromPlacement();
        machine_->run("AWTRACKS", tracesSession());
    }
    static void TearDownTestSuite() {
        delete machine_;
        delete netlist_;
        delete placement_;
        machine_ = nullptr;
    }

    static Database& db() { return kernelDatabase((*machine_)->kernel()); }

    // Board positions of the generator's pins by name (REF.NUMBER).
    static std::map<std::string, Point>& pins() {
        static std::map<std::string, Point> out;
        return out;
    }
    static std::string& padPick() {
        static std::string out;
        return out;
    }

    // A component for each COMP line, its symbol holding its pins, placed at the component's
    // position; each pin's pad 60 mils (through-hole) or 30 (surface), as the smallest of the board.
    static void componentsFromPlacement() {
        machine_->script("");
        Shell sh((*machine_)->context(), AwHoles::kProfile.program);
        sh.InitCommon();
        KernelClient& k = sh.kernel();
        RegisteredWords& w = sh.words();
        const std::optional<BoardFrame> frame = BoardFrameRead(sh);
        ASSERT_TRUE(frame.has_value());
        ArtworkToBoardTransform transform(sh);
        transform.SetUp(*frame, BoardPosition{});
        struct Part {
            Point at;
            std::vector<std::pair<int, std::pair<Point, bool>>> pins;
        };
        std::map<std::string, Part> parts;
        std::istringstream lines(*placement_);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string tag, name, package, mount;
            float x = 0, y = 0;
            if (!(words >> tag >> name)) continue;
            if (tag == "COMP" && words >> package >> mount >> x >> y) {
                BoardPosition at;
                ASSERT_TRUE(transform.Transform(x, y, at));
                parts[name].at = {at.x, at.y};
            } else if (tag == "PIN" && words >> x >> y >> mount) {
                BoardPosition at;
                ASSERT_TRUE(transform.Transform(x, y, at));
                const auto dot = name.find('.');
                parts[name.substr(0, dot)].pins.push_back(
                    {std::stoi(name.substr(dot + 1)), {{at.x, at.y}, mount == "SMD"}});
                pins()[name] = {at.x, at.y};
            }
        }
        for (auto& [ref, part] : parts) {
            std::sort(part.pins.begin(), part.pins.end());
            k.DbSymbols.Create(0, ref);
            const int16_t symbol = w.R(10);
            for (const auto& [number, pin] : part.pins) {
                const int16_t size = pin.second ? 30 : 60;
                const int16_t hole = pin.second ? 0 : 32;
                k.DbSymbols.AddEntry(symbol, -1, pin.first.first - part.at.first,
                                     pin.first.second - part.at.second, size, size, size, size, size, hole,
                                     1);
            }
            k.DbComponents.Create(0, ref);
            const int16_t c = w.R(10);
            k.DbComponents.SetSymbol(c, symbol);
            k.DbComponents.Move(c, part.at.first, part.at.second);
        }
        const Point u1 = pins().at("U1.1");
        padPick() = "pick " + std::to_string(u1.first) + " " + std::to_string(u1.second) + "\n";
    }

    static std::string tracesSession() {
        return "# The automatic run, confirmed.\n"
               "menu 0 15\nmenu 4 2\nexpect Trace Recreation Completed\n"
               "# The wirelist recreation, which chains back here.\n"
               "menu 6 12\nmenu 4 2\n"
               "# The net of pin 1 of U1.\n"
               "menu 6 7\n" +
               padPick() +
               "expect In - UN\n"
               "# To the cleanup and back.\n"
               "menu 0 4\nmenu 0 1\n";
    }

    static BoardSummary summary_;
    static std::string* netlist_;
    static std::string* placement_;
    static test::TestMachine* machine_;
};

BoardSummary TracesFromArtwork::summary_;
std::string* TracesFromArtwork::netlist_ = nullptr;
std::string* TracesFromArtwork::placement_ = nullptr;
test::TestMachine* TracesFromArtwork::machine_ = nullptr;

TEST_F(TracesFromArtwork, TheSessionWentThroughTheWirelistAndTheCleanup) {
    const auto& h = (*machine_)->loader().history();
    ASSERT_GE(h.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(h.end() - 5, h.end()),
              (std::vector<std::string>{"AWTRACKS", "AWNETS", "AWTRACKS", "AWSWEEP", "AWTRACKS"}));
}

TEST_F(TracesFromArtwork, TheCountersAreTheRoutingsAndOnlyTheOutlineKeepsBreakPoints) {
    auto text = [&](int16_t e) {
        const Menu* main = (*machine_)->kernel().room<MenuSet>().find(0);
        return (*machine_)->kernel().texts()[main->entries.at(e).text];
    };
    int pinsInNets = 0;
    std::istringstream lines(*netlist_);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word >> word;
        while (words >> word) ++pinsInNets;
    }
    // Recounted after the wirelist: a pad point for every pin of a net; a via point for every via,
    // and one more for each net, whose track meets a stub at its second end without a join (the
    // track starts there too); break points only on the outline's five.
    ASSERT_EQ(pinsInNets, 1218);
    ASSERT_EQ(summary_.vias, 1825);
    ASSERT_EQ(summary_.nets, 474);
    EXPECT_EQ(text(12), "PAD 1218");
    EXPECT_EQ(text(10), "VIA 2299");
    EXPECT_EQ(text(8), "BPs 5");
}

TEST_F(TracesFromArtwork, EveryNetHoldsTheGeneratorsPins) {
    std::multiset<PinSet> expected;
    std::istringstream lines(*netlist_);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, name, pin;
        if (!(words >> tag >> name) || tag != "NET") continue;
        PinSet set;
        while (words >> pin) set.insert(pins().at(pin));
        expected.insert(set);
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(summary_.nets));
    std::multiset<PinSet> made;
    int withoutPins = 0;
    db().nets().forEach([&](int16_t, const Net& net) {
        PinSet set;
        for (const NetPin& p : net.pins) set.insert({p.x, p.y});
        if (set.empty())
            ++withoutPins;
        else
            made.insert(set);
    });
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == expected) << "a net split or two merged";
    EXPECT_EQ(withoutPins, 1) << "the board outline";
}

}  // namespace
}  // namespace aw
