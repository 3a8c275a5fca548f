// The builder's session and the via program's (vias_after_the_builder.aws) on the generated board,
// the components from a fixture made from the generator's placement (the component program is not
// there yet), then the trace program's session: the automatic run, the wirelist recreation and its
// chain back, the net at a pad and the hand-over to the cleanup and back. The nets are read back
// against the generator's true netlist, pins matched by position through the board frame.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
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
public:
    // The sessions run once for the suite, at its first test: a session that fails fails the tests.
    virtual BoardSpec spec() const { return kBoard; }
    void SetUp() override {
        if (!machine_) setUpWith(spec());
        ASSERT_FALSE(setUpFailed_) << "the sessions of the suite's set-up failed";
    }
    // The board of build_database.aws.
    static void setUpWith(const BoardSpec& spec) {
        try {
            runSessions(spec);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        setUpFailed_ = HasFailure();
    }
    static inline bool setUpFailed_ = false;
    static void runSessions(const BoardSpec& spec) {
        pins().clear();
        fill_ = spec.fill;
        fillMoves().clear();
        fillYs().clear();
        std::ostringstream c, s, a, n, p;
        BoardStreams streams{c, s, a, n, p};
        summary_ = GenerateBoard(spec, streams);
        netlist_ = new std::string(n.str());
        placement_ = new std::string(p.str());
        machine_ = new test::TestMachine();
        if (spec.fill > 0) {
            // The builder's root keeps files already there: the solder side with its fill.
            std::filesystem::create_directories(machine_->hostFile("C:\\CADJOB"));
            test::writeFile(machine_->hostFile("C:\\CADJOB\\BOARDS.GBR"), s.str());
        }
        test::RunOnBuilderBoard(*machine_, builderSession() + test::readFile(test::kScenarioDir / "sessions" /
                                                                             "vias_after_the_builder.aws"));
        componentsFromPlacement();
        machine_->run("AWTRACKS", tracesSession());
    }
    static inline int fill_ = 0;
    // The board y of the fill's strokes in the first row of cells.
    static std::vector<int>& fillYs() {
        static std::vector<int> out;
        return out;
    }
    static std::string& fillMoves() {
        static std::string out;
        return out;
    }
    static Point boardAt(ArtworkToBoardTransform& transform, float x, float y) {
        BoardPosition at;
        EXPECT_TRUE(transform.Transform(x, y, at));
        return {at.x, at.y};
    }
    static std::string pickAt(Point p) {
        return "pick " + std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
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
        if (fill_ > 0) {
            // A piece of the first cell's lower stroke, then its upper stroke from x 400 to 700.
            const Point piece = boardAt(transform, 60, 900);
            const Point low = boardAt(transform, 395, 970);
            const Point high = boardAt(transform, 705, 990);
            fillMoves() = "# A fill segment and the fill in a box into @GND.\nmenu 1 8\n" + pickAt(piece) +
                          pickAt(piece) + "menu 1 6\n" + pickAt(low) + pickAt(high) + "pick 0 0\n";
            for (int row = 0; row < 8; ++row)
                for (int y : {900, 980}) fillYs().push_back(boardAt(transform, 0, row * 1000 + y).second);
        }
        const Point u1 = pins().at("U1.1");
        padPick() = "pick " + std::to_string(u1.first) + " " + std::to_string(u1.second) + "\n";
    }

    static std::string tracesSession() {
        return "# The automatic run, confirmed.\n"
               "menu 0 15\nmenu 4 2\nexpect Trace Recreation Completed\n" +
               fillMoves() +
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

// Every net with pins holds exactly a net's pins of the generator; the nets without pins.
int NetsAgainstTheNetlist() {
    using T = TracesFromArtwork;
    std::multiset<PinSet> expected;
    std::istringstream lines(*T::netlist_);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, name, pin;
        if (!(words >> tag >> name) || tag != "NET") continue;
        PinSet set;
        while (words >> pin) set.insert(T::pins().at(pin));
        expected.insert(set);
    }
    EXPECT_EQ(expected.size(), static_cast<std::size_t>(T::summary_.nets));
    std::multiset<PinSet> made;
    int withoutPins = 0;
    T::db().nets().forEach([&](int16_t, const Net& net) {
        PinSet set;
        for (const NetPin& p : net.pins) set.insert({p.x, p.y});
        if (set.empty())
            ++withoutPins;
        else
            made.insert(set);
    });
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == expected) << "a net split or two merged";
    return withoutPins;
}

TEST_F(TracesFromArtwork, EveryNetHoldsTheGeneratorsPins) {
    EXPECT_EQ(NetsAgainstTheNetlist(), 1) << "the board outline";
}

// The same board with two strokes of balancing fill across the top of every cell of the solder
// side (on the component side too it would widen the board's frame under the sessions' picks).
class FilledTracesFromArtwork : public TracesFromArtwork {
public:
    BoardSpec spec() const override { return BoardSpec{12, 10, 8, 2, 0, 0}; }
};

TEST_F(FilledTracesFromArtwork, TheNetsAreTheGeneratorsAndTheFillBelongsToNone) {
    // The outline and the 160 strokes (two a cell), the one the box cut in two pieces.
    EXPECT_EQ(NetsAgainstTheNetlist(), 162);
}

TEST_F(FilledTracesFromArtwork, BreakPointsAreLeftOnlyOnTheFillAndTheOutline) {
    int fillPoints = 0;
    db().traces().forEach([&](int16_t t, const Trace& tr) {
        if (t == 1) return;
        tr.points.forEach([&](int, uint32_t, const TracePoint& p) {
            if ((p.flags & 1) == 0) return;
            const bool onFill = std::find(fillYs().begin(), fillYs().end(), p.y) != fillYs().end();
            EXPECT_TRUE(onFill) << "a break point at " << p.x << "," << p.y;
            fillPoints += onFill;
        });
    });
    // Joined, each stroke is one trace of 66 points (65 pieces of 20 mils) whose points all stay
    // break points: 160 x 66, less the first point of the stroke whose first piece went and the
    // 13 points between the box's two ends.
    EXPECT_EQ(fillPoints, 160 * 66 - 1 - 13);
}

TEST_F(FilledTracesFromArtwork, AFillSegmentAndAFillBoxWentIntoGround) {
    const Symbol* gnd = db().symbols().find(-10000);
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(gnd->name, "@GND");
    int lines = 0;
    gnd->elements.forEach([&](int, uint32_t, const Element& e) { lines += e.type == 3; });
    // The stroke's first piece, and the 14 pieces between the 15 points in the box.
    EXPECT_EQ(lines, 15);
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// The cleanup on the same board, with leftovers of the artwork put beside it on purpose: each
// deletion a session of its own, and the counts after each.
class CleanupAfterTheTraces : public TracesFromArtwork {
protected:
    static void leftovers() {
        machine_->script("");
        Shell sh((*machine_)->context(), AwHoles::kProfile.program);
        sh.InitCommon();
        KernelClient& k = sh.kernel();
        RegisteredWords& w = sh.words();
        auto padComponent = [&](const std::string& name, const std::vector<Point>& flashes) {
            k.DbSymbols.Create(0, name);
            const int16_t symbol = w.R(10);
            k.DbSymbols.AddEntry(symbol, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (auto [x, y] : flashes) k.DbSymbols.AddEntry(symbol, -1, x, y, 60, 60, 60, 60, 60, 32, 1);
            k.DbComponents.Create(0, name);
            k.DbComponents.SetSymbol(w.R(10), symbol);
            ArtworkPadMarkSet(k, w.R(10));
        };
        padComponent("D30_01", {{0, 5000}, {200, 5000}, {400, 5000}, {600, 5000}, {800, 5000}, {1000, 5000}});
        padComponent("D31_01", {{0, 5400}, {200, 5400}});
        auto trace = [&](const std::vector<Point>& points) {
            k.DbTraces.Create(0);
            const int16_t t = w.R(10);
            for (auto [x, y] : points) k.DbTraces.AppendPoint(t, -1, 1, 2, 10, x, y);
        };
        trace({{-3000, 5000}, {-2000, 5000}, {-1000, 5000}});
        trace({{-3000, 5500}, {-1000, 5500}});
        trace({{-3000, 6000}, {-2900, 6000}, {-2800, 6000}, {-2700, 6000}, {-2600, 6000}, {-2500, 6000}});
        k.DbSymbols.Info(kArtworkSymbol);
        if (sh.result().status != 0) k.DbSymbols.Create(kArtworkSymbol, "@DES");
        for (auto [x1, y1, x2, y2] : std::vector<std::array<int16_t, 4>>{{2000, 5000, 3000, 5000},
                                                                         {2000, 5500, 3000, 5500},
                                                                         {2000, 6000, 2400, 6000},
                                                                         {4000, 6000, 4400, 6000}})
            k.DbSymbols.AddElement(kArtworkSymbol, 3, x1, y1, x2, y2, 2, 8);
    }
    static void sweep(const std::string& script) { machine_->run("AWSWEEP", script); }
    static int flashesOf(const std::string& name) {
        const auto all = test::ArtworkFlashes(db());
        auto it = all.find(name);
        return it == all.end() ? -1 : static_cast<int>(it->second.size());
    }
    static int padComponents() { return static_cast<int>(test::ArtworkFlashes(db()).size()); }
    // The traces with a point at y (the leftovers' rows), by their point counts.
    static std::vector<int> tracesAt(int y) {
        std::vector<int> out;
        db().traces().forEach([&](int16_t, const Trace& tr) {
            bool on = false;
            tr.points.forEach([&](int, uint32_t, const TracePoint& p) { on = on || p.y == y; });
            if (on) out.push_back(tr.points.size());
        });
        return out;
    }
    static int lines() {
        const Symbol* s = db().symbols().find(kArtworkSymbol);
        return s ? s->elements.size() : -1;
    }
};

TEST_F(CleanupAfterTheTraces, EachDeletionByPickByBoxAndAllAtOnce) {
    leftovers();
    const int linesBefore = lines();
    ASSERT_GE(linesBefore, 4);
    sweep("menu 1 12\npick 200 5000\npick 200 5000\n");
    EXPECT_EQ(flashesOf("D30_01"), 5) << "a flash by pick";
    // A zoom pick during the wait, or F10, deletes nothing.
    sweep("menu 1 12\npick 400 5000\nmenu 50 14\n");
    sweep("menu 1 12\npick 400 5000\nkey F10\n");
    EXPECT_EQ(flashesOf("D30_01"), 5);
    sweep("menu 1 8\npick 200 5400\npick 200 5400\n");
    EXPECT_EQ(flashesOf("D31_01"), -1) << "a pad component by pick";
    sweep("menu 2 11\npick -2000 5000\npick -2000 5000\n");
    EXPECT_EQ(tracesAt(5000), (std::vector<int>{2})) << "a vertex";
    sweep("menu 2 9\npick -2000 5500\npick -2000 5500\n");
    EXPECT_TRUE(tracesAt(5500).empty()) << "a segment";
    sweep("menu 2 7\npick -2000 5000\npick -2000 5000\n");
    EXPECT_TRUE(tracesAt(5000).empty()) << "a trace";
    sweep("menu 6 10\npick 2500 5000\npick 2500 5000\n");
    EXPECT_EQ(lines(), linesBefore - 1) << "a line";
    sweep("menu 1 10\npick 350 4950\npick 650 5050\npick 0 0\n");
    EXPECT_EQ(flashesOf("D30_01"), 3) << "flashes by box";
    sweep("menu 2 5\npick -2850 5950\npick -2650 6050\npick 0 0\n");
    // Points 3 and 4 in the box: segment 3-4 goes, points 1-3 and 4-6 stay.
    EXPECT_EQ(tracesAt(6000), (std::vector<int>{3, 3})) << "segments by box";
    sweep("menu 6 8\npick 1900 5900\npick 2500 6100\npick 0 0\n");
    EXPECT_EQ(lines(), linesBefore - 2) << "lines by box";
    sweep("menu 1 6\nmenu 4 2\n");
    EXPECT_EQ(padComponents(), 0) << "all pad components";
    sweep("menu 6 5\npick 0 0\n");
    EXPECT_EQ(lines(), -1) << "all lines";
}

}  // namespace
}  // namespace aw
