// The builder's session, the component program's (components_after_the_builder.aws, then the rest
// of the generator's components placed the same way) and the via program's
// (vias_after_the_builder.aws) on the generated board, all on one drive, then the trace program's
// session: the automatic run, the wirelist recreation and its chain back, the net at a pad and the
// hand-over to the cleanup and back. The nets are read back against the generator's true netlist,
// pins matched by position through the board frame.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "artwork/artwork_loader.h"
#include "bench/board_generator.h"
#include "recreate/awcomps.h"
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

// The via program's session as the component program's next step reaches it: without the builder's
// hand-over it starts with.
std::string viasSessionFromTheComponents() {
    const std::string s = test::readFile(test::kScenarioDir / "sessions" / "vias_after_the_builder.aws");
    const std::string handOver = "menu 60 9\n";
    const auto cut = s.find(handOver);
    EXPECT_NE(cut, std::string::npos);
    return s.substr(cut + handOver.size());
}

// A generated component in board positions: its package and its pins by number.
struct Placed {
    std::string package;
    std::map<int, Point> pins;
};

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
        fillMoves().clear();
        fillYs().clear();
        std::ostringstream c, s, a, n, p;
        BoardStreams streams{c, s, a, n, p};
        summary_ = GenerateBoard(spec, streams);
        netlist_ = new std::string(n.str());
        placement_ = new std::string(p.str());
        machine_ = new test::TestMachine();
        if (spec.fill > 0) {
            // The builder's root keeps files already there: both sides with their fill.
            std::filesystem::create_directories(machine_->hostFile("C:\\CADJOB"));
            test::writeFile(machine_->hostFile("C:\\CADJOB\\BOARDC.GBR"), c.str());
            test::writeFile(machine_->hostFile("C:\\CADJOB\\BOARDS.GBR"), s.str());
        }
        test::WriteComponentSessionDevice(*machine_);
        test::RunOnBuilderBoard(*machine_, test::BuilderSessionUpToHandOver() +
                                               test::readFile(test::kScenarioDir / "sessions" /
                                                              "components_after_the_builder.aws"));
        ASSERT_FALSE(HasFailure()) << "the builder's or the component program's session";
        ASSERT_TRUE(machine_->scriptUsedUp()) << "the component program's session stopped early";
        const std::map<std::string, Placed> parts = placedInBoardPositions(spec);
        // On from the component program, which goes on to the via program, which goes on to the
        // trace program.
        machine_->run("AWCOMPS", otherComponents(parts) + "menu 60 12\n" + viasSessionFromTheComponents() +
                                     "menu 60 12\n" + tracesSession());
        EXPECT_TRUE(machine_->scriptUsedUp()) << "a session stopped early";
    }
    // The board y of the fill's strokes, every row with a row above it.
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

    // The generator's components through the frame the builder's database keeps; the picks of the
    // fill moves and the fill's rows on the same way.
    static std::map<std::string, Placed> placedInBoardPositions(const BoardSpec& spec) {
        machine_->script("");
        Shell sh((*machine_)->context(), AwComps::kProfile.program);
        sh.InitCommon();
        const std::optional<BoardFrame> frame = BoardFrameRead(sh);
        EXPECT_TRUE(frame.has_value());
        ArtworkToBoardTransform transform(sh);
        transform.SetUp(frame.value_or(BoardFrame{}), BoardPosition{});
        std::map<std::string, Placed> parts;
        std::istringstream lines(*placement_);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string tag, name, package, mount;
            float x = 0, y = 0;
            if (!(words >> tag >> name)) continue;
            if (tag == "COMP" && words >> package) {
                parts[name].package = package;
            } else if (tag == "PIN" && words >> x >> y) {
                const auto dot = name.find('.');
                pins()[name] = boardAt(transform, x, y);
                parts[name.substr(0, dot)].pins[std::stoi(name.substr(dot + 1))] = pins()[name];
            }
        }
        if (spec.fill > 0) {
            // On each side, the first piece of the first cell's lower stroke, then its upper stroke
            // from x 200 to 300 in a box: the component side's strokes at 900 and 953, the solder
            // side's at 926 and 980.
            std::string moves = "# A fill segment and the fill in a box into @GND, on each side.\n";
            for (auto [lower, upper] : {std::pair{900, 953}, std::pair{926, 980}}) {
                const Point piece = boardAt(transform, 110, static_cast<float>(lower));
                moves += "menu 1 8\n" + pickAt(piece) + pickAt(piece) + "menu 1 6\n" +
                         pickAt(boardAt(transform, 195, static_cast<float>(upper - 8))) +
                         pickAt(boardAt(transform, 305, static_cast<float>(upper + 8))) + "pick 0 0\n";
            }
            fillMoves() = moves;
            for (int row = 0; row + 1 < spec.rows; ++row)
                for (int y : {900, 926, 953, 980})
                    fillYs().push_back(boardAt(transform, 0, static_cast<float>(row * 1000 + y)).second);
        }
        padPick() = pickAt(pins().at("U1.1"));
        artworkOrigin_ = boardAt(transform, 0, 0);
        return parts;
    }

    // The component program's session made U1, U4, U9 and U11 of the symbols SO8 and DIP14. The other
    // packages' symbols are made the same way from their first components (pin 1's flash, one box
    // over the pads), then every other component is placed at its pin 1, by prefix and symbol.
    static std::string otherComponents(const std::map<std::string, Placed>& parts) {
        const std::set<std::string> made = {"U1", "U4", "U9", "U11"};
        std::map<std::string, std::string> firstOf;
        std::map<char, std::map<std::string, std::vector<std::string>>> toPlace;
        for (const auto& [name, part] : parts) {
            if (!firstOf.count(part.package)) firstOf[part.package] = name;
            if (!made.count(name)) toPlace[name[0]][part.package].push_back(name);
        }
        std::string out =
            "# The other packages' symbols, each from its first component.\n"
            "menu 51 11\ntype .001\nkey ENTER\nmenu 0 15\n";
        bool first = true;
        for (const auto& [package, name] : firstOf) {
            if (package == "SO8" || package == "DIP14") continue;
            const Placed& part = parts.at(name);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            for (const auto& [number, at] : part.pins) {
                const bool one = number == part.pins.begin()->first;
                x0 = one ? at.first : std::min(x0, at.first);
                y0 = one ? at.second : std::min(y0, at.second);
                x1 = one ? at.first : std::max(x1, at.first);
                y1 = one ? at.second : std::max(y1, at.second);
            }
            // The box keeps 30 mils off the rows: the surface pins' vias stand 55 away.
            out += "menu 1 15\ntype " + package + "\nkey ENTER\nmenu 10 9\n" + pickAt(part.pins.at(1)) +
                   (first ? "menu 2 11\n" : "") + "menu 1 11\n" + pickAt({x0 - 40, y0 - 30}) +
                   pickAt({x1 + 40, y1 + 30}) + pickAt(part.pins.at(1)) + "menu 1 5\nmenu 4 2\n";
            first = false;
        }
        out += "menu 1 1\n# Every other component at its pin 1.\n";
        for (const auto& [prefix, packages] : toPlace) {
            out += "menu 6 3\ntype " + std::string(1, prefix) + "\nkey ENTER\n";
            for (const auto& [package, names] : packages) {
                out += "menu 6 5\ntype " + package + "\nkey ENTER\n";
                for (const std::string& name : names) {
                    const std::string at = pickAt(parts.at(name).pins.at(1));
                    out += "menu 6 14\n" + at + "type " + name.substr(1) + "\nkey ENTER\n" + at +
                           "expect ALL pads cover ARTWORK pads\n" + at;
                }
            }
        }
        return out;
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

    // Where the artwork's origin lies on the board; this board's frame is in whole mils.
    static inline Point artworkOrigin_;
    static BoardSummary summary_;
    static std::string* netlist_;
    static std::string* placement_;
    static test::TestMachine* machine_;
};

BoardSummary TracesFromArtwork::summary_;
std::string* TracesFromArtwork::netlist_ = nullptr;
std::string* TracesFromArtwork::placement_ = nullptr;
test::TestMachine* TracesFromArtwork::machine_ = nullptr;

// From the builder's hand-over: the component program's session and its save, the rest of the
// components (the component program again), the via program's session with its save and load, then
// the trace program's.
TEST_F(TracesFromArtwork, TheSessionWentThroughTheWirelistAndTheCleanup) {
    const auto& h = (*machine_)->loader().history();
    ASSERT_GE(h.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(h.end() - 14, h.end()),
              (std::vector<std::string>{"AWCOMPS", "AWTOOLS", "AWCOMPS", "AWCOMPS", "AWHOLES", "AWTOOLS",
                                        "AWHOLES", "AWTOOLS", "AWHOLES", "AWTRACKS", "AWNETS", "AWTRACKS",
                                        "AWSWEEP", "AWTRACKS"}));
}

// The text of an entry of the main menu (the trace program's counters).
std::string MainMenuText(int16_t entry) {
    const Menu* main = (*TracesFromArtwork::machine_)->kernel().room<MenuSet>().find(0);
    return (*TracesFromArtwork::machine_)->kernel().texts()[main->entries.at(entry).text];
}

TEST_F(TracesFromArtwork, TheCountersAreTheRoutingsAndOnlyTheOutlineKeepsBreakPoints) {
    const auto text = MainMenuText;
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

// The trace program worked on what the component program made: every generated component, with
// its pins where the generator put them, and no flash left.
TEST_F(TracesFromArtwork, EveryComponentWasRecreatedAndNoFlashIsLeft) {
    std::map<std::string, PinSet> made;
    db().components().forEach([&](int16_t, const Component& c) {
        const Symbol* symbol = db().symbols().find(c.symbol);
        ASSERT_NE(symbol, nullptr) << c.name;
        PinSet& set = made[c.name];
        symbol->entries.forEach([&](int, auto, const PadEntry& e) {
            set.insert({c.place.x + e.x, c.place.y + e.y});
        });
    });
    std::map<std::string, PinSet> generated;
    for (const auto& [name, at] : pins()) generated[name.substr(0, name.find('.'))].insert(at);
    ASSERT_EQ(summary_.components, 242);
    EXPECT_EQ(made.size(), 242u);
    EXPECT_TRUE(made == generated) << "a component missing, or a pin away from the generator's";
    EXPECT_TRUE(test::ArtworkFlashes(db()).empty());
}

// The same board with two strokes of balancing fill on each side across the top of every cell
// with a row above it, from the cell's first pin to its last: inside the routed copper, so the
// board frame and every pick of the sessions stay.
class FilledTracesFromArtwork : public TracesFromArtwork {
public:
    BoardSpec spec() const override { return BoardSpec{12, 10, 8, 2, 0, 0}; }
};

TEST_F(FilledTracesFromArtwork, TheFillStaysWithinTheExtentsOfTheBoardWithoutIt) {
    EXPECT_EQ((std::array<int, 4>{summary_.xmin, summary_.ymin, summary_.xmax, summary_.ymax}),
              (std::array<int, 4>{100, 50, 13830, 7850}));
    EXPECT_GT(summary_.draws[0], 6000u) << "the component side's fill";
    EXPECT_GT(summary_.draws[1], 6000u) << "the solder side's fill";
}

TEST_F(FilledTracesFromArtwork, TheNetsAreTheGeneratorsAndTheFillBelongsToNone) {
    // The outline and the 280 strokes (two a side in each of 70 cells), the two the boxes cut in
    // two pieces each.
    EXPECT_EQ(NetsAgainstTheNetlist(), 283);
}

TEST_F(FilledTracesFromArtwork, TheCountersAreTheRoutingsAndTheFillsBreakPoints) {
    // The pads and vias as without the fill; the break points of the fill (below) and the outline's
    // five.
    EXPECT_EQ(MainMenuText(12), "PAD 1218");
    EXPECT_EQ(MainMenuText(10), "VIA 2299");
    EXPECT_EQ(MainMenuText(8), "BPs 11407");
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
    // Joined, each stroke is one trace, in pieces of 20 mils, whose points all stay break points:
    // 11,412 points on the 280 strokes, less the first point of each side's stroke whose first
    // piece went and the 4 points between each box's two ends.
    EXPECT_EQ(fillPoints, 11412 - 2 - 8);
}

TEST_F(FilledTracesFromArtwork, AFillSegmentAndAFillBoxWentIntoGround) {
    const Symbol* gnd = db().symbols().find(-10000);
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(gnd->name, "@GND");
    std::map<int, int> linesByLayer;
    gnd->elements.forEach([&](int, uint32_t, const Element& e) {
        if (e.type == 3) ++linesByLayer[e.layer];
    });
    // On each side, the stroke's first piece and the 5 pieces between the 6 points in the box.
    EXPECT_EQ(linesByLayer, (std::map<int, int>{{2, 6}, {13, 6}}));
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// The cleanup on the filled board, with leftovers of the artwork put beside it on purpose: each
// deletion a session of its own, and the counts after each.
class CleanupAfterTheTraces : public TracesFromArtwork {
protected:
    BoardSpec spec() const override { return BoardSpec{12, 10, 8, 2, 0, 0}; }
    // The traces with a point at board y whose points all lie between board x low and high, by
    // their point counts.
    static std::vector<int> tracesWithin(int y, int low, int high) {
        std::vector<int> out;
        db().traces().forEach([&](int16_t, const Trace& tr) {
            bool on = false;
            bool inside = true;
            tr.points.forEach([&](int, uint32_t, const TracePoint& p) {
                on = on || p.y == y;
                inside = inside && p.x >= low && p.x <= high;
            });
            if (on && inside) out.push_back(tr.points.size());
        });
        return out;
    }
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
    // The second cell's lower stroke on the component side, at artwork y 900 from x 1500 (U2's
    // first pin) to 2630 (C3's second), 58 points: a box over its points at x 1600 to 1700.
    const auto [ox, oy] = artworkOrigin_;
    const int fillY = 900 + oy;
    ASSERT_EQ(tracesWithin(fillY, 1500 + ox, 2630 + ox), (std::vector<int>{58}));
    const std::string fillBox = "menu 2 5\n" + pickAt({1595 + ox, 892 + oy}) + pickAt({1705 + ox, 908 + oy});
    // A zoom pick during the box's wait, or F10, deletes nothing here either.
    sweep(fillBox + "menu 50 14\n");
    sweep(fillBox + "key F10\n");
    EXPECT_EQ(tracesWithin(fillY, 1500 + ox, 2630 + ox), (std::vector<int>{58}));
    sweep(fillBox + "pick 0 0\n");
    // Its points 1600 to 1700 go but the two ends: 1500 to 1600 and 1700 to 2630 stay.
    EXPECT_EQ(tracesWithin(fillY, 1500 + ox, 2630 + ox), (std::vector<int>{6, 48})) << "fill segments by box";
    sweep("menu 6 8\npick 1900 5900\npick 2500 6100\npick 0 0\n");
    EXPECT_EQ(lines(), linesBefore - 2) << "lines by box";
    sweep("menu 1 6\nmenu 4 2\n");
    EXPECT_EQ(padComponents(), 0) << "all pad components";
    sweep("menu 6 5\npick 0 0\n");
    EXPECT_EQ(lines(), -1) << "all lines";
}

}  // namespace
}  // namespace aw
