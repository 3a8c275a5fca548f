// Saving and loading the layout database, symbol, shape and device files: generated databases come
// back record for record, and a small fixture reads as written.
#include "resident/database/database_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "resident/database/device_file.h"
#include "resident/database/symbol_file.h"
#include "tests/database/board_maker.h"

namespace aw {

using namespace aw::resident;
namespace {

using testing::BoardMaker;
using testing::expectSameDatabase;

// EXPECT is used instead of ASSERT because gtest's fatal assertions need a function that returns
// void. A failed write is therefore recorded as a test failure while the caller still goes on with
// whatever text was produced.
std::string saved(const Database& db, const std::vector<SavedItem>& items) {
    std::ostringstream out;
    EXPECT_TRUE(writeDatabaseFile(db, items, out).ok());
    return out.str();
}

// The parameter is handed to BoardMaker, so one test body runs over several generated boards.
class DatabaseRoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(DatabaseRoundTrip, EveryRecordComesBack) {
    BoardMaker maker(GetParam());
    Database db;
    maker.fill(db);
    const auto items = maker.items();
    // The text is kept because it serves twice: as the input of the load and as the reference for
    // the second save.
    const std::string text = saved(db, items);

    Database loaded;
    std::vector<SavedItem> loadedItems;
    std::istringstream in(text);
    FileResult r = loadDatabaseFile(in, loaded, loadedItems);
    // A failed load stops the test here and prints the reader's own message; comparing the records
    // after that would only add noise.
    ASSERT_TRUE(r.ok()) << r.message;
    expectSameDatabase(db, loaded);
    EXPECT_EQ(items, loadedItems);
    // Writing the loaded database gives the same file: nothing drifts from one save to the next.
    EXPECT_EQ(text, saved(loaded, loadedItems));
    // A freshly loaded database has no unsaved changes, even though loading filled it with
    // records.
    EXPECT_FALSE(loaded.job().changed());
}

// The record comparison cannot show whether lookup structures were rebuilt, so this test puts the
// same position queries to the original and the loaded database and demands the same answers.
TEST_P(DatabaseRoundTrip, LoadedIndexesAnswerAsTheOriginal) {
    BoardMaker maker(GetParam());
    Database db;
    maker.fill(db, 20, 80, 60);
    Database loaded;
    std::vector<SavedItem> items;
    std::istringstream in(saved(db, {}));
    ASSERT_TRUE(loadDatabaseFile(in, loaded, items).ok());
    for (int i = 0; i < 300; ++i) {
        // The point and tolerance are drawn once per round and used for both databases; drawing
        // again for the second would advance the maker and compare different questions.
        const int x = maker.coord(), y = maker.coord(), tol = maker.pick(0, 900);
        auto a = db.components().findPinAt(x, y, tol, tol);
        auto b = loaded.components().findPinAt(x, y, tol, tol);
        // Two misses count as agreement. This must be an ASSERT, since the branch below tests a
        // alone before dereferencing b as well.
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_EQ(std::pair(a->component, a->pin), std::pair(b->component, b->pin));
        }
        EXPECT_EQ(db.vias().findAt(x, y, tol, tol), loaded.vias().findAt(x, y, tol, tol));
        auto sa = db.traces().findSegmentAt(-1, x, y, tol);
        auto sb = loaded.traces().findSegmentAt(-1, x, y, tol);
        ASSERT_EQ(sa.has_value(), sb.has_value());
        if (sa) {
            EXPECT_EQ(std::pair(sa->trace, sa->point), std::pair(sb->trace, sb->point));
        }
    }
}

// Both parameterized tests run for each of the five values, which gives ten tests.
INSTANTIATE_TEST_SUITE_P(Seeds, DatabaseRoundTrip, ::testing::Values(1u, 2u, 3u, 17u, 4242u));

TEST(DatabaseFile, LoadReplacesTheWholeDatabase) {
    BoardMaker maker(9);
    Database target;
    maker.fill(target);
    // This text has no counterpart in the source database, so it would show up in the comparison
    // if loading merged records instead of replacing them.
    target.texts().add(0, LayoutText{1, 2, 3, 4, 0, 0, "OLD"});
    Database source;
    source.symbols().create(0, "ONLY");
    // The list starts with an entry so that finding it empty afterwards proves the load clears it
    // rather than appending to it.
    std::vector<SavedItem> items{{2001, "X", {}}};
    std::istringstream in(saved(source, {}));
    ASSERT_TRUE(loadDatabaseFile(in, target, items).ok());
    expectSameDatabase(source, target);
    EXPECT_TRUE(items.empty());
    // The name index is replaced too: the name leads to handle 1, the one the symbol had in the
    // source.
    EXPECT_EQ(target.symbols().findByName("ONLY"), 1);
}

TEST(DatabaseFile, WriterRefusesItemsThatAreNotTheDatabases) {
    Database db;
    std::ostringstream out;
    // The items of the database are numbered 2001 to 2010. The values 2000 and 2011 sit just
    // outside either end, and 100 lies far away.
    for (int16_t n : {int16_t(2000), int16_t(2011), int16_t(100)}) {
        FileResult r = writeDatabaseFile(db, {{n, "X", {}}}, out);
        EXPECT_EQ(r.failure, FileResult::Failure::WriteError) << n;
    }
    // Both numbers are in range here; the write is refused because the same item appears twice.
    EXPECT_FALSE(writeDatabaseFile(db, {{2001, "A", {}}, {2001, "B", {}}}, out).ok());
}

// A small database as the kernel writes it: the format a person reads and diffs.
constexpr const char* kFixture =
    "MARK75\n"
    "FORMAT FLA 1\n"
    "JOB \"BOARD1\" \"BOARD1\"\n"
    "ITEMS 1\n"
    "ITEM 2004 1 \"SILKBOAR\"\n"
    "E 0 0 1 12 8\n"
    "SYMBOLS 2 3\n"
    "SYMBOL 1 16 2 1 \"DIP2\"\n"
    "ENTRY 0 0 60 70 60 70 50 32 1 4 0 0\n"
    "ENTRY 100 0 60 70 60 70 50 32 1 0 100 0\n"
    "ELEMENT 22 -50 80 8 0 0 8 15 2 0 1 \"Say \\\"hi\\\"\"\n"
    "SYMBOL -10001 0 0 1 \"@DES\"\n"
    "ELEMENT 3 0 0 1000 0 0 1 15 0 0 0 \"\"\n"
    "DEVICES 1 2\n"
    "DEVICE 1 0 2 1 \"R\"\n"
    "DSYMBOL \"DIP2\"\n"
    "COMPONENTS 1 2\n"
    "COMPONENT 1 1 1 500 500 4 1 1 0 -100 0 2 0 9 1 1 \"R1\"\n"
    "STRING 1 \"10K\\x01\"\n"
    "VIAS 1 2\n"
    "VIA 1 300 -200 1 30 40 50 40 30 20 0\n"
    "TRACES 2 3\n"
    "TRACE 1 0 0 2\n"
    "POINT -1000 -1000 1 0 10 0 0 0\n"
    "POINT 1000 1000 1 0 10 0 0 0\n"
    "TRACE 2 1 0 2\n"
    "POINT 500 500 1 1 12 1 1 1\n"
    "POINT 300 -200 1 1 12 2 1 0\n"
    "NETS 1 2\n"
    "NET 1 8 0 0 1 \"GND\"\n"
    "PIN 1 1 500 500 1\n"
    "PINNETS 1\n"
    "PINNET -1 1 2 2 \"R1\"\n"
    "PE 1 0 0\n"
    "PE 0 0 0\n"
    "TEXTS 1 2\n"
    "TEXT 1 0 -500 15 3 0 0 \"TOP\"\n"
    "END\n";

TEST(DatabaseFile, FixtureReadsAndWritesBackUnchanged) {
    Database db;
    std::vector<SavedItem> items;
    std::istringstream in(kFixture);
    FileResult r = loadDatabaseFile(in, db, items);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(db.job().name(), "BOARD1");
    ASSERT_EQ(items.size(), 1u);
    // Rows are indexed from zero: in "E 0 0 1 12 8" index 3 is 12 and index 4 is 8.
    EXPECT_EQ(items[0].entries[0][3], 12);
    // Elements count from one, unlike the rows of an item. The escaped quotes in the file come
    // back as plain quotes.
    EXPECT_EQ(db.symbols().find(1)->elements.at(1).text, "Say \"hi\"");
    // The file holds the four characters \x01 as an escape, which the reader turns into a single
    // control byte.
    EXPECT_EQ(*db.components().string(1, 1), "10K\x01");
    // The component sits at (500, 500) turned a quarter and mirrored: entry (100, 0) -> (0, 100) -> (0, 100).
    auto pin2 = db.components().pin(1, 2);
    ASSERT_TRUE(pin2);
    // The turned offset (0, 100) is added to the component's place: (500 + 0, 500 + 100) = (500,
    // 600).
    EXPECT_EQ(pin2->at, (LayoutPoint{500, 600}));
    // The last three numbers of the POINT line, 2 1 0, form the link. It refers to via 1, which
    // lies at the same (300, -200).
    EXPECT_EQ(db.traces().find(2)->points.at(2).link, (PointLink{kViaLink, 1, 0}));
    // The header "SYMBOLS 2 3" gives two records and the counter 3. The counter has to survive the
    // load as it is, and the special handle -10001 does not disturb it.
    EXPECT_EQ(db.symbols().handleCounter(), 3);
    // The comparison is exact to the byte, so any change to field order, spacing or escaping in
    // the writer needs the fixture changed with it.
    EXPECT_EQ(saved(db, items), kFixture);
}

TEST(DatabaseFile, CarriageReturnsAreAccepted) {
    std::string text = kFixture;
    std::string crlf;
    for (char ch : text) {
        // Each line end becomes a carriage return and a newline.
        if (ch == '\n') crlf.push_back('\r');
        crlf.push_back(ch);
    }
    Database db;
    std::vector<SavedItem> items;
    std::istringstream in(crlf);
    FileResult r = loadDatabaseFile(in, db, items);
    ASSERT_TRUE(r.ok()) << r.message;
    // No carriage return stays in a name, a text or a number.
    EXPECT_EQ(db.job().fileName(), "BOARD1");
    EXPECT_EQ(db.texts().find(1)->text, "TOP");
    // The 8 is the last number on its line, directly before the carriage return, where a careless
    // number reader would stumble.
    EXPECT_EQ(items[0].entries[0][4], 8);
    // The writer puts out plain newlines whatever the line ends of the input were.
    EXPECT_EQ(saved(db, items), kFixture) << "the same database as the fixture without them";
}

// ---- symbol, shape and device files ----

TEST(SymbolFile, SymbolAndShapeComeBackAsNewRecords) {
    BoardMaker maker(5);
    Database db;
    int16_t h = db.symbols().create(0, "PADS");
    // Position -1 appends, so the entries are numbered 1 to 30 in the order they were made.
    for (int i = 0; i < 30; ++i) db.symbols().addEntry(h, -1, maker.entry());
    for (int i = 0; i < 30; ++i) db.symbols().addElement(h, maker.element());
    db.symbols().setFlags(h, 48, -1);
    // Both rounds load into the library that already holds the original, so three symbols named
    // PADS exist by the end of the second round.
    for (SymbolFileKind kind : {SymbolFileKind::Symbol, SymbolFileKind::Shape}) {
        std::ostringstream out;
        ASSERT_TRUE(writeSymbolFile(*db.symbols().find(h), kind, out).ok());
        std::istringstream in(out.str());
        int16_t loaded = 0;
        FileResult r = loadSymbolFile(in, db.symbols(), loaded);
        ASSERT_TRUE(r.ok()) << r.message;
        ASSERT_NE(loaded, h);  // a new record, though the name exists
        // Both symbols are looked up after the load, so no reference is held while the library
        // grows.
        const Symbol& a = *db.symbols().find(h);
        const Symbol& b = *db.symbols().find(loaded);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.flags, b.flags);
        // Equal sizes are required first because the loop runs to a's size and reads b at the same
        // numbers.
        ASSERT_EQ(a.entries.size(), b.entries.size());
        for (int n = 1; n <= a.entries.size(); ++n) EXPECT_EQ(a.entries.at(n), b.entries.at(n));
        ASSERT_EQ(a.elements.size(), b.elements.size());
        for (int n = 1; n <= a.elements.size(); ++n) EXPECT_EQ(a.elements.at(n), b.elements.at(n));
        EXPECT_EQ(db.symbols().findByName("PADS"), h);  // the oldest of the name
    }
}

// The file itself is good: a library with the default capacity wrote it. The loader must report
// the lack of room as TooLarge, not as a parse failure, and must leave no partly loaded symbol
// behind.
TEST(SymbolFile, FullLibraryIsToldApartFromABadFile) {
    Database big;
    int16_t h = big.symbols().create(0, "BIG");
    for (int i = 0; i < 20; ++i) big.symbols().addEntry(h, -1, PadEntry{});
    std::ostringstream out;
    ASSERT_TRUE(writeSymbolFile(*big.symbols().find(h), SymbolFileKind::Symbol, out).ok());

    DatabaseSettings small;
    // Twenty entries cannot fit in a capacity of 10.
    small.capacities.symbols = 10;
    Database db(small);
    std::istringstream in(out.str());
    int16_t loaded = 0;
    FileResult r = loadSymbolFile(in, db.symbols(), loaded);
    EXPECT_EQ(r.failure, FileResult::Failure::TooLarge);
    EXPECT_EQ(db.symbols().count(), 0u);
}

TEST(DeviceFile, DescriptionComesBack) {
    DeviceDescription d{"74LS00", 3, 14, {"DIP14", "SO14"}};
    std::ostringstream out;
    ASSERT_TRUE(writeDeviceFile(d, out).ok());
    // The text is compared literally to pin down the format. In "DEVICE 3 14 2" the last number is
    // the count of DSYMBOL lines that follow.
    EXPECT_EQ(
        out.str(),
        "MARK75\nFORMAT DEVICE 1\nDEVICE 3 14 2 \"74LS00\"\nDSYMBOL \"DIP14\"\nDSYMBOL \"SO14\"\nEND\n");
    Database db;
    std::istringstream in(out.str());
    int16_t h = 0;
    ASSERT_TRUE(loadDeviceFile(in, db.devices(), h).ok());
    EXPECT_EQ(*db.devices().find(h), d);
    // Asking with -1 answers the first name, while 1 answers the second of the two.
    EXPECT_EQ(*db.devices().symbolName(h, -1), "DIP14");
    EXPECT_EQ(*db.devices().symbolName(h, 1), "SO14");
}

}  // namespace
}  // namespace aw
