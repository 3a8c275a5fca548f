// The builder's session of build_database.aws up to its hand-over, then the via program on the
// board it built (sessions/vias_after_the_builder.aws), read back against what the generator drew.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "artwork/artwork_loader.h"
#include "bench/board_generator.h"
#include "recreate/awholes.h"
#include "resident/database/database_file.h"
#include "resident/database_ops.h"
#include "resident/menus/menu_set.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

// Plays one long session on a generated board once, then lets the tests read what it left: the via
// records, the artwork's flashes, the via form and the saved database file. The first SetUp
// generates the board, keeps its summary and placement text as the expectation, and runs the
// builder's session followed by the via session. The machine and these results are static and
// shared, so a test must leave the database as it found it.
const std::filesystem::path kScenarios = std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios";
// The board of build_database.aws's files.
constexpr BoardSpec kBoard{12, 10, 8, 0, 0, 0};

using Point = std::pair<int, int>;

class ViasFromArtwork : public ::testing::Test {
protected:
    // googletest calls this before each test, but the machine_ guard lets only the first call run
    // the session.
    void SetUp() override {
        if (!machine_) {
            std::ostringstream c, s, a, n, p;
            BoardStreams streams{c, s, a, n, p};
            summary_ = GenerateBoard(kBoard, streams);
            placement_ = new std::string(p.str());
            machine_ = new test::TestMachine();
            test::RunOnBuilderBoard(
                *machine_, test::BuilderSessionUpToHandOver() +
                               test::readFile(kScenarios / "sessions" / "vias_after_the_builder.aws"));
            // HasFailure speaks only of the current test, so the outcome is kept; otherwise the
            // later tests would go on reading a half-built board.
            sessionFailed_ = HasFailure();
        }
        ASSERT_FALSE(sessionFailed_) << "the session of vias_after_the_builder.aws failed";
    }
    // The pointers go back to null so that a repeated run of the suite in the same process builds
    // a new machine instead of using a deleted one.
    static void TearDownTestSuite() {
        delete machine_;
        delete placement_;
        machine_ = nullptr;
        placement_ = nullptr;
    }

    static Database& db() { return kernelDatabase((*machine_)->kernel()); }

    // The generator's VIA lines in board coordinates, through the frame the database keeps.
    static std::multiset<Point> generatedVias() {
        machine_->script("");
        Shell sh((*machine_)->context(), AwHoles::kProfile.program);
        sh.InitCommon();
        // A missing frame is reported with EXPECT and replaced by an empty one, because ASSERT
        // cannot be used in a function that returns a value.
        const std::optional<BoardFrame> frame = BoardFrameRead(sh);
        EXPECT_TRUE(frame.has_value());
        ArtworkToBoardTransform transform(sh);
        transform.SetUp(frame.value_or(BoardFrame{}), BoardPosition{});
        // A multiset keeps duplicates, so two vias drawn at one point must also be two vias in the
        // database.
        std::multiset<Point> out;
        std::istringstream lines(*placement_);
        std::string tag;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            float x = 0, y = 0;
            // Lines without a word and two numbers are skipped, as are other tags: "VIA 1.5 2" is
            // taken, "VIA 1.5" is not.
            if (!(words >> tag >> x >> y) || tag != "VIA") continue;
            BoardPosition at;
            EXPECT_TRUE(transform.Transform(x, y, at)) << line;
            out.insert({at.x, at.y});
        }
        return out;
    }
    static std::map<std::string, std::vector<PadEntry>> flashes() { return test::ArtworkFlashes(db()); }

    static BoardSummary summary_;
    static std::string* placement_;
    static test::TestMachine* machine_;
    static bool sessionFailed_;
};

BoardSummary ViasFromArtwork::summary_;
std::string* ViasFromArtwork::placement_ = nullptr;
test::TestMachine* ViasFromArtwork::machine_ = nullptr;
bool ViasFromArtwork::sessionFailed_ = false;

TEST_F(ViasFromArtwork, TheFormSetTheGeneratorsVia) {
    EXPECT_EQ(db().viaDefaults(), (ViaDefaults{0, 40, 0, 40, 0, 20, 1}));
    // Shown last in millimetres.
    const Menu* form = (*machine_)->kernel().room<MenuSet>().find(via_menu::kForm);
    ASSERT_NE(form, nullptr);
    // The sizes are thousandths of an inch in the database: 40 x 0.0254 gives 1.016 and 20 x
    // 0.0254 gives .508. The last value, 1, is no length and stays as it is. The two trailing
    // blanks belong to each text.
    for (const auto& [field, text] :
         {std::pair{15, ".000  "}, {13, "1.016  "}, {9, "1.016  "}, {4, ".508  "}, {2, "1  "}})
        EXPECT_EQ(form->entries.at(static_cast<int16_t>(field)).entryText, text) << field;
}

TEST_F(ViasFromArtwork, EveryViaStandsWhereTheGeneratorPutOne) {
    std::multiset<Point> made;
    db().vias().forEach([&](int16_t, const Via& v) {
        made.insert({v.x, v.y});
        EXPECT_EQ(v.pads, (ViaDefaults{0, 40, 0, 40, 0, 20, 1})) << v.x << "," << v.y;
        EXPECT_TRUE(v.shown) << v.x << "," << v.y;
    });
    // The fixed count keeps the comparison below from passing on two empty sets.
    ASSERT_EQ(summary_.vias, 1825);
    EXPECT_EQ(made.size(), 1825u);
    EXPECT_EQ(made, generatedVias());
}

TEST_F(ViasFromArtwork, NoViaFlashIsLeftAndEveryOtherFlashIsThere) {
    const auto all = flashes();
    EXPECT_EQ(all.count("D22_01"), 0u) << "emptied, and gone";
    EXPECT_EQ(all.count("D22_02"), 0u);
    std::set<Point> pins;
    std::size_t total = 0;
    for (const auto& [name, list] : all)
        for (const PadEntry& e : list) {
            pins.insert({e.x, e.y});
            ++total;
            // A flash is under a via when both coordinates differ by at most 1: with a via at
            // 100,200 a flash at 101,199 fails and one at 102,200 passes.
            db().vias().forEach([&](int16_t, const Via& v) {
                EXPECT_FALSE(std::abs(v.x - e.x) <= 1 && std::abs(v.y - e.y) <= 1)
                    << name << " flash at " << e.x << "," << e.y << " under a via";
            });
        }
    // Total and distinct points must both equal the pin count, so a pin flashed twice cannot make
    // up for one that is lost.
    EXPECT_EQ(total, static_cast<std::size_t>(summary_.pins));
    EXPECT_EQ(pins.size(), static_cast<std::size_t>(summary_.pins));
    EXPECT_EQ(all.size(), 5u) << "the five pin apertures' components";
}

TEST_F(ViasFromArtwork, TheDatabaseLoadedAgainIsTheOneSaved) {
    const auto& history = (*machine_)->loader().history();
    // Guards the end() - 4 below, which needs at least four entries.
    ASSERT_GE(history.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(history.end() - 4, history.end()),
              (std::vector<std::string>{"AWTOOLS", "AWHOLES", "AWTOOLS", "AWHOLES"}));
    // The database file also holds the kernel items of this number range, so they are gathered to
    // make the text comparable byte for byte.
    std::vector<SavedItem> items;
    for (const auto& [number, item] :
         (*machine_)->kernel().items().range(kFirstDatabaseItem, kLastDatabaseItem))
        items.push_back(SavedItem{number, item.name, item.entries});
    std::ostringstream now;
    ASSERT_TRUE(writeDatabaseFile(db(), items, now).ok());
    const std::string saved = test::readFile(machine_->hostFile("C:\\CADJOB\\VIAS.FLA"));
    ASSERT_GT(saved.size(), 100000u);
    // Compared inside EXPECT_TRUE so that a difference does not print two texts of more than
    // 100000 characters.
    EXPECT_TRUE(now.str() == saved) << "the database differs from the file it was loaded from";
}

}  // namespace
}  // namespace aw
