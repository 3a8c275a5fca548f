// Malformed files fail cleanly: a message that names the line, the right kind of failure, and the
// database as it was before the load.
#include <gtest/gtest.h>

#include <sstream>

#include "resident/database/database_file.h"
#include "resident/database/device_file.h"
#include "resident/database/symbol_file.h"
#include "tests/database/board_maker.h"

namespace aw {

using namespace aw::resident;
namespace {

using testing::BoardMaker;
using Failure = FileResult::Failure;

// Turns the database and the items into text, so that two states can be compared as strings. A
// failed write is reported but does not end the test: the text written up to then is still
// returned. Called without items, it describes the database alone.
std::string saved(const Database& db, const std::vector<SavedItem>& items = {}) {
    std::ostringstream out;
    EXPECT_TRUE(writeDatabaseFile(db, items, out).ok());
    return out.str();
}

// A database with a little of everything, as the file to be damaged.
std::string fixtureText() {
    // The tests below quote handles, counts and coordinates of this text literally, such as VIA 1
    // at -5820 9526. A change to 77 or to the arguments of fill() therefore means new patterns and
    // values for them.
    BoardMaker maker(77);
    Database db;
    maker.fill(db, 3, 4, 3);
    return saved(db, maker.items());
}

// A database of one or two records of every kind, small enough to cut at every byte.
std::string smallText() {
    // TruncatedAnywhereFails loads every prefix of this text, so its work grows with the square of
    // the length. A new kind of record belongs here too, but with few records.
    Database db;
    // Handle 0 asks create() to pick a handle, which is why the result is kept. Handles passed by
    // value, such as -10001 and trace 1 below, are used as given, and the calls after them rely on
    // that.
    const int16_t s = db.symbols().create(0, "SO2");
    db.symbols().addEntry(s, -1, PadEntry{0, 0, 20, 24, 0, 0, 0, 0, 0, 2, 0, 0});
    db.symbols().addEntry(s, -1, PadEntry{50, 0, 20, 24, 0, 0, 0, 0, 0, 0, 50, 0});
    db.symbols().addElement(s, Element{kRect, {-10, -10, 70, 20, 0}, 1, 15, 5, 0, 0, ""});
    // The quotes within the string must survive being written inside a quoted field, so the cuts
    // also fall in the middle of such a string.
    db.symbols().addElement(s, Element{kText, {0, 30, 0, 0, 0}, 8, 15, 2, 1, 1, "C\"1\""});
    db.symbols().create(-10001, "@DES");
    db.symbols().addElement(-10001, Element{kArc,
                                            {
                                                0,
                                                0,
                                                100,
                                                0,
                                                720,
                                            },
                                            1,
                                            15,
                                            0,
                                            0,
                                            0,
                                            ""});
    db.devices().add(0, DeviceDescription{"CAP", 0, 2, {"SO2"}});
    const int16_t c = db.components().create("C1");
    db.components().setSymbol(c, s);
    db.components().move(c, 1000, 1000);
    db.components().setString(c, 1, "100N");
    db.vias().create(-500, 300, ViaDefaults{30, 40, 50, 40, 30, 20, 0});
    db.traces().create(1);
    db.traces().addPoint(1, -1, TracePoint{-2000, -2000, 1, 0, 10, {}});
    db.traces().addPoint(1, -1, TracePoint{2000, 2000, 1, 0, 10, {}});
    const int16_t t = db.traces().create(0);
    db.traces().addPoint(t, -1, TracePoint{0, 0, 1, 1, 12, {}});
    db.traces().addPoint(t, -1, TracePoint{0, 0, 1, 1, 12, {}});
    // A last argument of 0 makes this a link to a via, here handle 1, instead of to a component
    // pin. Linking also moves the point onto its target, so the two points, created at the same
    // place, come apart.
    db.traces().linkPoint(t, 2, 1, 0);
    const int16_t n = db.nets().create("GND");
    // The position is that of pin 1 of C1: entry (0, 0) of the symbol plus the component's place
    // (1000, 1000). The net pin thus refers to a component and is not just a bare point.
    db.nets().addPin(n, -1, 1, 1000, 1000);
    db.pinNets().create(-c, "C1");
    db.pinNets().append(-c, -1, {1, 0, 0});
    db.texts().add(0, LayoutText{0, -100, 15, 2, 0, 0, "TOP"});
    db.job().setName("SMALL");
    return saved(db, {{2004, "SILKBOAR", {{0, 0, 1, 12, 8}}}});
}

// The target of every failing load, and its text to compare after.
struct Target {
    // The items are still empty when the text is taken, so it holds the database alone, the same
    // form expectUnchanged() compares with. The KEEP item is set afterwards and is checked on its
    // own.
    Target() {
        BoardMaker maker(123);
        maker.fill(db, 2, 3, 2);
        before = saved(db, items);
        items = {{2001, "KEEP", {{0, 0, 1, 10, 0}}}};
    }
    // Loads into the same database and items each time. A load that succeeds replaces them, so a
    // test that wants to call expectUnchanged() must do so before such a load.
    FileResult load(const std::string& text) {
        std::istringstream in(text);
        return loadDatabaseFile(in, db, items);
    }
    // Compares what the writer puts out, so a difference that does not reach the file goes
    // unnoticed here. The size is asserted first because items[0] must not be read from an empty
    // list.
    void expectUnchanged() {
        EXPECT_EQ(saved(db), before);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].name, "KEEP");
    }
    Database db;
    std::vector<SavedItem> items;
    std::string before;
};

TEST(MalformedDatabase, TruncatedAnywhereFails) {
    const std::string text = smallText();
    Target t;
    t.before = saved(t.db);
    // Every cut before the final newline loses at least part of the END line.
    for (std::size_t cut = 0; cut + 1 < text.size(); ++cut) {
        // A cut of 0 loads an empty file, which must be Malformed as well. The longest cut leaves
        // out the last newline and the D of END.
        FileResult r = t.load(text.substr(0, cut));
        ASSERT_FALSE(r.ok()) << "cut at " << cut;
        ASSERT_EQ(r.failure, Failure::Malformed) << "cut at " << cut;
        ASSERT_NE(r.message.find("line "), std::string::npos);
    }
    // One check after the loop covers all the cuts, since they share one target and a failing load
    // would not undo what an earlier one changed. It has to come before the load below, which
    // succeeds and replaces the content.
    t.expectUnchanged();
    EXPECT_TRUE(t.load(text.substr(0, text.size() - 1)).ok());  // only the last newline missing
}

TEST(MalformedDatabase, TruncatedAtEveryLineNamesTheLineAfter) {
    const std::string text = fixtureText();
    Target t;
    t.before = saved(t.db);
    int lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ++lines;
        FileResult r = t.load(text.substr(0, at + 1));
        // The last newline ends the whole file, which must load. The loop stops here because a
        // load that succeeds has no failing line to compare.
        if (at + 1 == text.size()) {
            EXPECT_TRUE(r.ok());
            break;
        }
        EXPECT_EQ(r.line, lines + 1) << r.message;
    }
}

struct Damage {
    const char* name;
    std::string from;  // the first occurrence is replaced
    std::string to;
    Failure failure;
    // A wrong count shows only where the records stop matching it. When TRACE 1 announces 3 points
    // but 4 follow, the three lines below it are read as points and the fourth, 4 lines below the
    // header, fails. Use -1 where that distance is not worth fixing in the table.
    int reportedBelow = 0;  // lines below the damage where it shows; -1: further on
};

// Lets the test framework print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Damage& d) {
    return os << d.name;
}

class DamagedDatabase : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, FailsAndLeavesTheDatabase) {
    const Damage& d = GetParam();
    std::string text = fixtureText();
    const auto at = text.find(d.from);
    // A pattern the fixture no longer contains stops the case here; otherwise replace() would
    // throw for a position past the end of the text.
    ASSERT_NE(at, std::string::npos) << d.from;
    text.replace(at, d.from.size(), d.to);
    Target t;
    t.before = saved(t.db);
    FileResult r = t.load(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure, d.failure) << r.message;
    // The message names the line of the damage (a pattern that starts with a newline damages the next).
    const auto lineStart = static_cast<std::ptrdiff_t>(at + (d.from[0] == '\n' ? 1 : 0));
    // Counts the newlines before the damaged line in the text as damaged. For WrongVersion the
    // pattern starts at offset 7, one newline lies before it, and the line is 2. Where a pattern
    // starts with a newline, lineStart is moved past it so that this newline counts too.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + lineStart, '\n'));
    if (d.reportedBelow >= 0) {
        EXPECT_EQ(r.line, line + d.reportedBelow) << r.message;
    } else {
        EXPECT_GT(r.line, line) << r.message;
    }
    EXPECT_NE(r.message.find("line " + std::to_string(r.line) + ":"), std::string::npos) << r.message;
    t.expectUnchanged();
}

// The leading newline ties a pattern to a keyword at the start of a line, and the blank after a
// number keeps VIA 1 from matching VIA 10. Out of range values sit just past a limit where
// possible: -16001 for a coordinate, 16 for a layer, 65536 for a count. A count of 40000 is well
// formed but more than the database holds, hence TooLarge and not Malformed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDatabase,
    ::testing::Values(
        Damage{"WrongMarker", "MARK75\n", "MARK76\n", Failure::Malformed},
        Damage{"WrongVersion", "FORMAT FLA 1", "FORMAT FLA 2", Failure::Malformed},
        Damage{"SymbolFile", "FORMAT FLA 1", "FORMAT SYMBOL 1", Failure::Malformed},
        Damage{"LetterInNumber", "\nVIA 1 ", "\nVIA 1x ", Failure::Malformed},
        Damage{"LeadingZero", "\nVIA 1 ", "\nVIA 01 ", Failure::Malformed},
        Damage{"PlusSign", "\nVIA 1 ", "\nVIA +1 ", Failure::Malformed},
        Damage{"WordOverflow", "\nVIA 1 ", "\nVIA 99999 ", Failure::Malformed},
        Damage{"CoordinateOutOfRange", "\nPOINT -15000 ", "\nPOINT -16001 ", Failure::Malformed},
        Damage{"LayerOutOfRange", "\nPOINT -15000 -15000 1 0 ", "\nPOINT -15000 -15000 1 16 ",
               Failure::Malformed},
        Damage{"UnknownLink", "\nPOINT -15000 -15000 1 0 10 0", "\nPOINT -15000 -15000 1 0 10 3",
               Failure::Malformed},
        Damage{"MissingField", "\nVIA 1 ", "\nVIA ", Failure::Malformed},
        Damage{"ExtraField", "\nTRACES ", "\nTRACES 0 ", Failure::Malformed},
        Damage{"TwoBlanks", "\nVIAS ", "\nVIAS  ", Failure::Malformed},
        Damage{"EmptyLine", "\nVIAS ", "\n\nVIAS ", Failure::Malformed},
        Damage{"UnknownKeyword", "\nVIAS ", "\nHOLES ", Failure::Malformed},
        Damage{"CountBeyondRecords", "\nTEXTS 8 ", "\nTEXTS 9 ", Failure::Malformed, -1},
        Damage{"CountShortOfRecords", "\nTEXTS 8 ", "\nTEXTS 7 ", Failure::Malformed, -1},
        Damage{"PointsShortOfCount", "\nTRACE 1 0 0 4\n", "\nTRACE 1 0 0 3\n", Failure::Malformed, 4},
        Damage{"HandleTwice", "\nVIA 2 ", "\nVIA 1 ", Failure::Malformed},
        Damage{"TraceHandleNegative", "\nTRACE 1 ", "\nTRACE -1 ", Failure::Malformed},
        Damage{"UnterminatedText", "\"@DES\"", "\"@DES", Failure::Malformed},
        Damage{"BadEscape", "\"@DES\"", "\"@D\\qS\"", Failure::Malformed},
        Damage{"NameTooLong", "\"@DES\"", "\"@DESIGNER\"", Failure::Malformed},
        Damage{"TextAfterEnd", "\nEND\n", "\nEND\nMORE\n", Failure::Malformed, 1},
        Damage{"ItemOutsideTheDatabase", "\nITEM 2001 ", "\nITEM 2011 ", Failure::Malformed},
        Damage{"TooManyItems", "\nITEMS 3\n", "\nITEMS 11\n", Failure::Malformed},
        Damage{"MoreComponentsThanMemory", "\nCOMPONENTS 3 ", "\nCOMPONENTS 40000 ", Failure::TooLarge},
        Damage{"CountOutOfRange", "\nSYMBOLS 5 ", "\nSYMBOLS 65536 ", Failure::Malformed},
        Damage{"CounterZero", "\nSYMBOLS 5 4\n", "\nSYMBOLS 5 0\n", Failure::Malformed}));

// The coordinates of components (and of their name texts), vias and layout texts and the layer of a
// text: the limit loads, one beyond it fails on its line.
TEST(MalformedDatabase, CoordinatesAndLayersLoadUpToTheirLimitsOnly) {
    // Each head repeats the fields before the tested one, so the search can only hit that field of
    // that record. The text layer has two rows because it is limited at both ends, 0 and 15.
    const struct {
        const char* name;
        const char* head;   // the line up to the field
        const char* field;  // its value in the fixture
        const char* limit;
        const char* beyond;
    } cases[] = {
        {"component x", "\nCOMPONENT 1 3 2 ", "2863", "16000", "16001"},
        {"component y", "\nCOMPONENT 1 3 2 2863 ", "-5556", "-16000", "-16001"},
        {"component text x", "\nCOMPONENT 1 3 2 2863 -5556 4 3 1 ", "-78", "-16000", "-16001"},
        {"component text y", "\nCOMPONENT 1 3 2 2863 -5556 4 3 1 -78 ", "-113", "16000", "16001"},
        {"via x", "\nVIA 1 ", "-5820", "-16000", "-16001"},
        {"via y", "\nVIA 1 -5820 ", "9526", "16000", "16001"},
        {"text x", "\nTEXT 1 ", "-5844", "16000", "16001"},
        {"text y", "\nTEXT 1 -5844 ", "-11956", "-16000", "-16001"},
        {"text layer", "\nTEXT 1 -5844 -11956 ", "1", "15", "16"},
        {"text layer below 0", "\nTEXT 1 -5844 -11956 ", "1", "0", "-1"},
    };
    const std::string text = fixtureText();
    for (const auto& c : cases) {
        // The blank closes the field, so that a value of 1 does not match the start of a longer
        // number.
        const std::string from = std::string(c.head) + c.field + " ";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << c.name;
        const int line =
            2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        auto with = [&](const char* value) {
            std::string damaged = text;
            damaged.replace(at, from.size(), std::string(c.head) + value + " ");
            return damaged;
        };
        // Each load gets its own target, because the one at the limit succeeds and replaces the
        // content, while the other must still show its old state.
        Target inside;
        EXPECT_TRUE(inside.load(with(c.limit)).ok()) << c.name << " " << c.limit;
        Target outside;
        outside.before = saved(outside.db);
        FileResult r = outside.load(with(c.beyond));
        EXPECT_EQ(r.failure, Failure::Malformed) << c.name << " " << c.beyond;
        EXPECT_EQ(r.line, line) << c.name << ": " << r.message;
        outside.expectUnchanged();
    }
}

TEST(MalformedDatabase, OverCapacityIsTooLarge) {
    const std::string text = fixtureText();
    // The plus turns each lambda into a plain function pointer. Without it the lambdas have
    // different types and cannot share one braced list.
    for (auto set :
         {+[](DatabaseCapacities& c) { c.symbols = 20; }, +[](DatabaseCapacities& c) { c.traces = 10; },
          +[](DatabaseCapacities& c) { c.components = 2; }, +[](DatabaseCapacities& c) { c.nets = 3; }}) {
        // The capacities have to be set before the database is constructed from them. The fixture
        // has three components, for instance, so room for 2 is one too few.
        DatabaseSettings s;
        set(s.capacities);
        Database db(s);
        db.symbols().create(0, "MINE");
        std::vector<SavedItem> items;
        std::istringstream in(text);
        FileResult r = loadDatabaseFile(in, db, items);
        EXPECT_EQ(r.failure, Failure::TooLarge) << r.message;
        EXPECT_EQ(db.symbols().findByName("MINE"), 1);
        EXPECT_EQ(db.symbols().count(), 1u);
    }
}

TEST(MalformedDatabase, OverlongLineFailsWithoutReadingItAll) {
    // The third line carries 1048576 letters in one string. The load must report that line as
    // Malformed, not as TooLarge, which is kept for data that exceeds the capacities.
    std::string text = "MARK75\nFORMAT FLA 1\nJOB \"" + std::string(1 << 20, 'A') + "\" \"\"\n";
    Target t;
    t.before = saved(t.db);
    FileResult r = t.load(text);
    EXPECT_EQ(r.failure, Failure::Malformed);
    EXPECT_EQ(r.line, 3);
    t.expectUnchanged();
}

// ---- symbol and device files ----

std::string symbolText() {
    BoardMaker maker(31);
    Database db;
    int16_t h = db.symbols().create(0, "SYM");
    for (int i = 0; i < 3; ++i) db.symbols().addEntry(h, -1, maker.entry());
    for (int i = 0; i < 4; ++i) db.symbols().addElement(h, maker.element());
    std::ostringstream out;
    writeSymbolFile(*db.symbols().find(h), SymbolFileKind::Shape, out);
    return out.str();
}

TEST(MalformedSymbolFile, TruncatedOrDamagedAddsNothing) {
    const std::string text = symbolText();
    Database db;
    db.symbols().create(0, "MINE");
    std::vector<std::string> cases;
    for (std::size_t cut = 0; cut + 1 < text.size(); ++cut) cases.push_back(text.substr(0, cut));
    // Offset 7 is the length of the marker line with its newline, so this only adds a blank after
    // the marker.
    cases.push_back("MARK75 \n" + text.substr(7));
    cases.push_back(text + "X\n");
    std::string bad = text;
    // Inserts a number and keeps the old ones, so the line starts with a coordinate beyond 16000
    // and also has one field too many.
    bad.replace(bad.find("ENTRY "), 6, "ENTRY 16001 ");
    cases.push_back(bad);
    // The database is shared by the cases, so a symbol left behind by one of them raises the count
    // from 1 at once. The size printed on failure tells which cut it was.
    for (const auto& c : cases) {
        std::istringstream in(c);
        int16_t h = 0;
        FileResult r = loadSymbolFile(in, db.symbols(), h);
        ASSERT_EQ(r.failure, Failure::Malformed) << c.size();
        ASSERT_EQ(db.symbols().count(), 1u);
    }
}

TEST(MalformedDeviceFile, DamageAddsNothing) {
    // The last number before the name on the DEVICE line is the count of DSYMBOL lines. The cases
    // end the file at EN, change the version (23 is the length of the first two lines), give a
    // negative number, announce 2 symbols where one follows, and use a name of nine characters.
    const std::string good = "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14 1 \"7400\"\nDSYMBOL \"DIP14\"\nEND\n";
    const std::vector<std::string> cases = {
        good.substr(0, good.size() - 2), "MARK75\nFORMAT DEVICE 2\n" + good.substr(23),
        "MARK75\nFORMAT DEVICE 1\nDEVICE 0 -1 1 \"7400\"\nDSYMBOL \"DIP14\"\nEND\n",
        "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14 2 \"7400\"\nDSYMBOL \"DIP14\"\nEND\n",
        "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14 1 \"7400\"\nDSYMBOL \"DIP14LONG\"\nEND\n"};
    Database db;
    for (const auto& c : cases) {
        std::istringstream in(c);
        int16_t h = 0;
        FileResult r = loadDeviceFile(in, db.devices(), h);
        EXPECT_EQ(r.failure, Failure::Malformed) << c;
        EXPECT_EQ(db.devices().count(), 0u);
    }
    // Loaded last, once the count of 0 has been checked for each case. It shows that the undamaged
    // text is valid, so the failures above come from the damage.
    std::istringstream in(good);
    int16_t h = 0;
    EXPECT_TRUE(loadDeviceFile(in, db.devices(), h).ok());
}

}  // namespace
}  // namespace aw
