// The session of build_database.aws, read back: what the builder made of the generated board's
// layers against what the generator drew, and the database loaded again against the file it saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "artwork/artwork_file.h"
#include "bench/board_generator.h"
#include "resident/database/database_file.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

const std::filesystem::path kScenarios = std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios";
// The board of the session's files, as gen_board BOARD --seed 12 --columns 10 --rows 8 writes it.
constexpr BoardSpec kBoard{12, 10, 8, 0, 0, 0};

// What one generator run gives the tests: the counts and the three texts the session's input files
// must equal.
struct Generated {
    BoardSummary summary;
    std::string componentSide, solderSide, apertures;
};

// Runs the generator into memory. It needs all five streams, but the texts of n and p are dropped,
// since no test here reads them.
Generated generate() {
    std::ostringstream c, s, a, n, p;
    BoardStreams streams{c, s, a, n, p};
    Generated g;
    g.summary = GenerateBoard(kBoard, streams);
    g.componentSide = c.str();
    g.solderSide = s.str();
    g.apertures = a.str();
    return g;
}

// Reads a whole artwork file through an in-memory record store. A read that fails is recorded with
// the file's path, and the header is still returned, so the calling test goes on to its own
// comparison.
ArtworkHeader headerOf(const std::filesystem::path& file) {
    const std::string bytes = test::readFile(file);
    MemoryRecordStore store(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ArtworkItemReader reader(store);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    EXPECT_TRUE(ArtworkListsRead(reader, header, tables)) << file;
    return header;
}

// The session runs once, in the first test's set-up: a session that fails fails that test and every
// later one (a failure in a suite's own set-up would only skip them).
class BuildDatabaseSession : public ::testing::Test {
protected:
    // A null machine_ marks the first test. It is set before the session runs, so a session that
    // fails is not run again for the next test.
    void SetUp() override {
        if (!machine_) {
            generated_ = new Generated(generate());
            machine_ = new test::TestMachine();
            test::RunOnBuilderBoard(*machine_, test::readFile(kScenarios / "build_database.aws"));
            // HasFailure() covers only the test in progress, and the next test starts with a clean
            // result, so the outcome is kept in a static flag.
            sessionFailed_ = HasFailure();
        }
        ASSERT_FALSE(sessionFailed_) << "the session of build_database.aws failed";
    }
    // The pointers go back to null so that a repeated run of the suite in one process runs the
    // session afresh.
    static void TearDownTestSuite() {
        delete machine_;
        delete generated_;
        machine_ = nullptr;
        generated_ = nullptr;
    }

    // The live database in the machine's kernel as the session left it, not one read from a saved
    // file.
    static Database& db() { return kernelDatabase((*machine_)->kernel()); }
    static std::filesystem::path file(const std::string& dos) { return machine_->hostFile(dos); }

    // Each call walks the database and builds a new map of copies, so a test that looks up several
    // components keeps the result in a local.
    static std::map<std::string, std::vector<PadEntry>> flashes() { return test::ArtworkFlashes(db()); }

    static Generated* generated_;
    static test::TestMachine* machine_;
    static bool sessionFailed_;
};

Generated* BuildDatabaseSession::generated_ = nullptr;
test::TestMachine* BuildDatabaseSession::machine_ = nullptr;
bool BuildDatabaseSession::sessionFailed_ = false;

// Ties the stored input files to the generator, byte for byte. The other tests compare the
// database with the generator's counts, which mean something only while these texts are equal: a
// change to the generator's output needs the stored files written again.
TEST_F(BuildDatabaseSession, TheSessionsLayersAreTheGeneratorsBoard) {
    const auto root = kScenarios / "build_database.root";
    EXPECT_EQ(test::readFile(root / "CADJOB" / "BOARDC.GBR"), generated_->componentSide);
    EXPECT_EQ(test::readFile(root / "CADJOB" / "BOARDS.GBR"), generated_->solderSide);
    EXPECT_EQ(test::readFile(root / "AW" / "BOARD.APT"), generated_->apertures);
    // The two sides' extents differ: a frame of each side's own would shift one against the other.
    EXPECT_NE(headerOf(file("C:\\CADJOB\\BOARDC.ART")).xmax, headerOf(file("C:\\CADJOB\\BOARDS.ART")).xmax);
}

// Counts distinct positions, so a via or pin flashed on both sides must have come out at one x and
// y. The set alone would hide two entries on one spot; the next test's total of entries, equal to
// the same pins + vias, rules that out.
TEST_F(BuildDatabaseSession, EveryPinAndViaIsOneFlashHoldingTheSizesOfBothSides) {
    const BoardSummary& g = generated_->summary;
    std::set<std::pair<int16_t, int16_t>> positions;
    int componentSide = 0;
    int solderSide = 0;
    for (const auto& [name, list] : flashes())
        for (const PadEntry& e : list) {
            positions.insert({e.x, e.y});
            // The comparison adds 1 or 0: an entry with both cl and sl above zero counts once for
            // each side, though its position counts once.
            componentSide += e.cl > 0;
            solderSide += e.sl > 0;
        }
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(g.pins + g.vias));
    EXPECT_EQ(componentSide, static_cast<int>(g.flashes[0]));
    EXPECT_EQ(solderSide, static_cast<int>(g.flashes[1])) << "every solder-side flash merged into its pin";
}

TEST_F(BuildDatabaseSession, ApertureComponentsHoldAThousandFlashesTheFirstOne999) {
    const auto all = flashes();
    std::size_t total = 0;
    for (const auto& [name, list] : all) {
        EXPECT_LE(list.size(), name.ends_with("01") ? 999u : 1000u) << name;
        total += list.size();
    }
    // Fatal, because at() on a missing name below would throw instead of giving this message.
    ASSERT_TRUE(all.count("D22_01") && all.count("D22_02")) << "the vias fill more than one component";
    EXPECT_EQ(all.at("D22_01").size(), 999u);
    // The second component takes what the first left: 1500 vias, for example, would split into 999
    // and 501. With the limit of 1000 checked above, this holds only for a board of at most 1999
    // vias.
    EXPECT_EQ(all.at("D22_02").size(), static_cast<std::size_t>(generated_->summary.vias - 999));
    EXPECT_EQ(all.size(), 7u) << "six apertures, the vias' in two components";
    EXPECT_EQ(total, static_cast<std::size_t>(generated_->summary.pins + generated_->summary.vias));
}

// The expected hole sizes and the category are those the session's script enters, so a change to
// its list screens has to be followed here. D23 and D24 keep a hole of 0.
TEST_F(BuildDatabaseSession, TheHolesAssignedOnTheListScreens) {
    const auto all = flashes();
    for (const PadEntry& e : all.at("D22_01")) {
        EXPECT_EQ(e.hole, 20);
        EXPECT_EQ(e.category, 1);
    }
    for (const char* name : {"D24_01", "D23_01"})
        for (const PadEntry& e : all.at(name)) EXPECT_EQ(e.hole, 0) << name;
    for (const PadEntry& e : all.at("D25_01")) EXPECT_EQ(e.hole, 40);
    for (const PadEntry& e : all.at("D20_01")) EXPECT_EQ(e.hole, 35);
}

TEST_F(BuildDatabaseSession, EveryDrawIsATraceSegmentOfItsSidesLayer) {
    std::map<int16_t, uint64_t> segments;
    db().traces().forEach([&](int16_t h, const Trace& t) {
        // Trace 1 is the board outline, which is checked by itself below and must not count among
        // the layers' draws.
        if (h == 1) return;
        t.points.forEach([&](int n, auto, const TracePoint& p) {
            // Points are numbered from 1, and each but the last starts a segment, counted under
            // that point's own layer. A trace of 4 points adds 3.
            if (n < t.points.size()) ++segments[p.layer];
        });
    });
    EXPECT_EQ(segments[2], generated_->summary.draws[0]);
    EXPECT_EQ(segments[13], generated_->summary.draws[1]);
    // Looking up 2 and 13 above adds them if they are absent, so a size of 2 means that no trace
    // segment lies on another layer.
    EXPECT_EQ(segments.size(), 2u);
    const Symbol* lines = db().symbols().find(-10001);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->elements.size(), 4) << "the board outline's four draws";
    const auto outline = db().traces().find(1);
    ASSERT_NE(outline, nullptr);
    // Four draws joined end to end make five points.
    EXPECT_EQ(outline->points.size(), 5);
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        // Both texts are read before either result is tested, so the two streams stay on the same
        // line.
        const bool more = static_cast<bool>(std::getline(x, l)),
                   others = static_cast<bool>(std::getline(y, r));
        if (!more && !others) return "";
        // The second condition catches a text that ends early, even where the strings left in l
        // and r happen to be equal.
        if (l != r || more != others) return "line " + std::to_string(line) + ": " + l + " | " + r;
    }
}

// Entry 4 of the default pad item has two valid forms (the utilities' load writes the board
// parameters' one); only its hole diameter is read.
std::string withoutPadHoleForm(std::string text) {
    const std::string key = "ITEM 2007 4 \"DEFPAD  \"\n";
    std::size_t at = text.find(key);
    if (at == std::string::npos) return text;
    // The first step finds the end of the ITEM line and the next three the ends of entries 1 to 3,
    // so at + 1 is the start of entry 4.
    for (int e = 0; e < 4 && at != std::string::npos; ++e) at = text.find('\n', at + 1);
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at + 1);
    std::istringstream entry(text.substr(at + 1, end - at - 1));
    std::string tag, w1, w2, w3, w4, w5;
    entry >> tag >> w1 >> w2 >> w3 >> w4 >> w5;
    // Keeps the fifth word after the tag: "E 1 2 3 4 35" becomes "E hole 35". A hole diameter that
    // differs therefore still shows in the comparison.
    return text.replace(at + 1, end - at - 1, "E hole " + w5);
}

TEST_F(BuildDatabaseSession, TheDatabaseLoadedAgainIsTheOneSaved) {
    std::vector<SavedItem> items;
    // The kernel's items in the database range are written along with the database, so they are
    // gathered here to make the text complete.
    for (const auto& [number, item] :
         (*machine_)->kernel().items().range(kFirstDatabaseItem, kLastDatabaseItem))
        items.push_back(SavedItem{number, item.name, item.entries});
    std::ostringstream now;
    ASSERT_TRUE(writeDatabaseFile(db(), items, now).ok());
    const std::string saved = test::readFile(file("C:\\CADJOB\\BOARD.FLA"));
    // Keeps a missing or nearly empty save from passing as a database.
    ASSERT_GT(saved.size(), 100000u);
    EXPECT_EQ(firstDifference(withoutPadHoleForm(now.str()), withoutPadHoleForm(saved)), "");
    EXPECT_FALSE(db().job().unsaved()) << "nothing to back up at the end of the work";
}

}  // namespace
}  // namespace aw
