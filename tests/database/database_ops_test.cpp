// The database operations as the programs call them: words in, record words and the transfer buffer
// out, files through the drive.
#include "resident/database_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kernel/kernel_vector.h"
#include "resident/database/database_file.h"
#include "resident/database/symbol_file.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// The registered words of a program, and calls in the programs' call form: the function code
// first, the arguments, and the ArgumentCount appended here.
class Program {
public:
    // Registers the addresses of this object's own arrays with the kernel, which writes its
    // answers there on later calls. A Program therefore has to stay where it was built: a copy
    // would have arrays the kernel knows nothing of.
    explicit Program(ResidentKernel& k) : k_(k) {
        std::array<int16_t*, 7> r{};
        for (std::size_t i = 0; i < 7; ++i) r[i] = &result_[i];
        k_.call(entry::kRegResultBlock, r);
        std::array<int16_t*, 16> rec{};
        // The first record word shares its storage with the status in result_[1]. That is why R(0)
        // reads result_ and record_[0] is never registered.
        rec[0] = &result_[1];
        for (std::size_t i = 1; i < 16; ++i) rec[i] = &record_[i];
        k_.call(entry::kRegRecordBlock, rec);
    }
    // Makes one call and returns its status; the tests treat 0 as success and anything else as
    // failure. The words {0, 0} go out as 0, 0, 2, the last being the count of the words before
    // it.
    int16_t call(uint8_t entryOffset, std::vector<int> words) {
        std::vector<int16_t> values(words.begin(), words.end());
        values.push_back(static_cast<int16_t>(words.size()));
        std::vector<int16_t*> ptrs;
        // Pointers are collected after the count has been appended, since an earlier push_back
        // could move the vector's storage and leave them dangling. They point to local copies, so
        // anything the kernel writes to an argument is lost; answers come through the registered
        // words.
        for (auto& v : values) ptrs.push_back(&v);
        k_.call(entryOffset, ptrs);
        return status();
    }
    int16_t status() const { return result_[1]; }
    int16_t R(int i) const { return i == 0 ? result_[1] : record_[static_cast<std::size_t>(i)]; }
    void put(std::string_view s) { k_.transferPut(s); }
    const std::string& tb() const { return k_.transfer(); }
    // Presets the record words so that a later 0 or 1 can be told from a word the call never
    // wrote. The status is untouched because it lives in result_.
    void fill(int16_t v) { record_.fill(v); }

private:
    ResidentKernel& k_;
    std::array<int16_t, 7> result_{};
    std::array<int16_t, 16> record_{};
};

constexpr uint8_t kSym = entry::kDbSymbols, kComp = entry::kDbComponents, kTr = entry::kDbTraces,
                  kVia = entry::kDbVias, kNet = entry::kDbNets, kJob = entry::kDbJob,
                  kDev = entry::kDbDevices;

class DatabaseOps : public ::testing::Test {
protected:
    DatabaseOps() : p(m->kernel()) { m->drive().makeDirectory("C:\\JOBS"); }
    // This is the same database that the kernel calls work on, so a test can check the state
    // behind the record words.
    Database& db() { return kernelDatabase(m->kernel()); }
    // The machine must be declared before the program: members are built in declaration order, and
    // the constructor of p already calls into the kernel of m.
    test::TestMachine m;
    Program p;
};

TEST_F(DatabaseOps, PadsAndPinsInTheirRecordWords) {
    p.put("DIP2");
    ASSERT_EQ(p.call(kSym, {0, 0}), 0);
    // R10 answers the handle of the new record. It is copied at once because later calls reuse the
    // same words.
    const int16_t s = p.R(10);
    ASSERT_EQ(p.call(kSym, {1, s, -1, 0, 0, 60, 70, 50, 55, 40, 32, 3}), 0);
    // The sizes of this pad all differ from each other and from those of the first pad, so a
    // swapped word or the wrong entry cannot pass unnoticed. The order in is X, Y, CL, CM, SL, SM,
    // ML, hole, category; reading the entry back puts ML last, in R9.
    ASSERT_EQ(p.call(kSym, {1, s, -1, 100, 0, 61, 71, 51, 56, 41, 33, 4}), 0);
    ASSERT_EQ(p.call(kSym, {5, s, 2, 4 | 16, 63}), 0);  // square on CL and SL
    p.put("U1");
    ASSERT_EQ(p.call(kComp, {0, 0}), 0);
    const int16_t c = p.R(10);
    p.call(kComp, {1, c, s});
    // The component is placed at (1000, 2000), then turned and mirrored by the next call; the pin
    // position expected below combines all of these.
    p.call(kComp, {60, c, 1000, 2000});
    p.call(kComp, {3, c, 4, 1, 1, 7});  // a quarter turn, mirrored

    // Entry record: R1 X, R2 Y, R3 CL, R4 CM, R5 SL, R6 SM, R7 hole, R8 category, R9 ML.
    ASSERT_EQ(p.call(kSym, {3, s, 2}), 0);
    EXPECT_EQ(std::vector<int16_t>({p.R(1), p.R(2), p.R(3), p.R(4), p.R(5), p.R(6), p.R(7), p.R(8), p.R(9)}),
              std::vector<int16_t>({100, 0, 61, 71, 51, 56, 33, 4, 41}));
    ASSERT_EQ(p.call(kSym, {6, 1}), 0);
    EXPECT_EQ(p.R(6), 4 | 16);

    // The pin on the board: (100, 0) turned to (0, 100), mirrored (0, 100), at (1000, 2100); from the
    // other side the solder sizes read as component sizes.
    ASSERT_EQ(p.call(kComp, {14, c, 2}), 0);
    EXPECT_EQ(std::vector<int16_t>({p.R(1), p.R(2), p.R(3), p.R(4), p.R(5), p.R(6), p.R(9)}),
              std::vector<int16_t>({1000, 2100, 51, 56, 61, 71, 41}));
    // The search point is 2 off in X and 1 off in Y, inside the tolerance of 4. R10 answers the
    // component and R3 the pin.
    ASSERT_EQ(p.call(kComp, {21, 9989, 1, 1002, 2099, 4, 4}), 0);
    EXPECT_EQ(p.R(10), c);
    EXPECT_EQ(p.R(3), 2);
    EXPECT_NE(p.call(kComp, {21, 9989, 1, 1002, 2099, 1, 1}), 0);  // 2 mils away: not found exactly
    ASSERT_EQ(p.call(kComp, {7, c, 2}), 0);                        // hidden
    // Even the exact position misses now: the pin search passes over a hidden component.
    EXPECT_NE(p.call(kComp, {21, 9989, 1, 1000, 2100, 4, 4}), 0);
    // The symbol has two entries, so number 3 must give a failing status.
    EXPECT_NE(p.call(kSym, {3, s, 3}), 0);  // past the last entry
}

// Walks the add, read, copy, delete and pick calls for symbol elements. The number of words has to
// suit the element type, a TEXT takes its string from the transfer buffer, and the copy works on
// whichever element was read last, so the order of the calls matters.
TEST_F(DatabaseOps, ElementsTheirFormsAndTheLastElementRead) {
    p.put("S");
    p.call(kSym, {0, 0});
    const int16_t s = p.R(10);
    ASSERT_EQ(p.call(kSym, {2, s, 3, 0, 0, 100, 0, 1, 12}), 0);
    // R14 answers the number of the new element within its symbol, counted from one.
    EXPECT_EQ(p.R(14), 1);
    ASSERT_EQ(p.call(kSym, {2, s, 28, 0, 0, 50, 0, 720, 2, 8}), 0);
    ASSERT_EQ(p.call(kSym, {2, s, 29, 5, 5, 9, 3, 6}), 0);
    p.put("R12");
    ASSERT_EQ(p.call(kSym, {2, s, 22, 10, 20, 15, 2, 1}), 0);
    EXPECT_EQ(p.R(14), 4);
    // The extra word makes this call as long as that of the ARC above, and a LINE must be refused
    // in that length.
    EXPECT_NE(p.call(kSym, {2, s, 3, 0, 0, 100, 0, 1, 12, 0}), 0);  // a LINE in the ARC form

    // A marker in the buffer shows whether reading an element without text overwrites it.
    p.put("untouched");
    ASSERT_EQ(p.call(kSym, {21, s, 2}), 0);  // the ARC: no text, the buffer stays
    EXPECT_EQ(p.tb(), "untouched");
    // R14 is the element just read and R15 the number after it, here 2 and 3. R10 gives the type,
    // 28.
    EXPECT_EQ(
        std::vector<int16_t>({p.R(1), p.R(3), p.R(5), p.R(6), p.R(7), p.R(8), p.R(10), p.R(14), p.R(15)}),
        std::vector<int16_t>({0, 50, 720, 1, 2, 8, 28, 2, 3}));
    ASSERT_EQ(p.call(kSym, {21, s, 4}), 0);
    EXPECT_EQ(p.tb(), "R12");
    EXPECT_EQ(p.R(3), 3);  // a TEXT's length

    p.put("T");
    p.call(kSym, {0, 0});
    const int16_t t = p.R(10);
    // The call names just the target. Its source is the TEXT that was read last from s, and
    // creating the symbol t in between has not disturbed that.
    ASSERT_EQ(p.call(kSym, {26, t}), 0);  // copy of the TEXT, with every attribute
    ASSERT_EQ(p.call(kSym, {21, t, 1}), 0);
    EXPECT_EQ(p.tb(), "R12");
    ASSERT_EQ(p.call(kSym, {25, s, 4}), 0);
    // After deleting element 4 both words answer 4: unlike after a read, R15 does not move on,
    // since whatever followed would now take the deleted number.
    EXPECT_EQ(std::pair(p.R(14), p.R(15)), std::pair(int16_t(4), int16_t(4)));
    ASSERT_EQ(p.call(kSym, {21, t, 1}), 0);  // t's own TEXT is now the last read
    ASSERT_EQ(p.call(kSym, {25, t, 1}), 0);
    EXPECT_NE(p.call(kSym, {26, s}), 0);  // its memory went with it

    // Picking the line of the artwork symbol through the kernel's element index.
    ASSERT_EQ(p.call(kSym, {24, s, 0, 7, 50, 3, 5, 5}), 0);
    EXPECT_EQ(p.R(14), 1);
    // Passing R15 of the first hit as the starting element resumes the search behind it, so the
    // same point yields the next match instead of the line again.
    ASSERT_EQ(p.call(kSym, {24, s, p.R(15), 7, 50, 3, 5, 5}), 0);
    EXPECT_EQ(p.R(14), 2);  // the arc's box reaches there too
}

// Saves through the drive, clears, and loads again, checking at each step that the kernel's items
// 2001 to 2010 travel with the database while item 3000 stays untouched.
TEST_F(DatabaseOps, DatabaseFileRoundTripThroughTheDrive) {
    p.put("PADS");
    p.call(kSym, {0, 0});
    p.call(kSym, {1, p.R(10), -1, 5, 5, 10, 10, 10, 10, 10, 0, 0});
    p.put("R1");
    p.call(kComp, {0, 0});
    p.call(kVia, {0, 300, 400});
    p.put("JOB7");
    p.call(kJob, {0, 1});
    m->kernel().items().store(2001, "LINE    ");
    // The 12 at index 3 is the value looked for after the reload.
    m->kernel().items().append(2001, {0, 0, 1, 12, 0});
    m->kernel().items().store(3000, "OTHER");  // not the database's

    // File calls take their path from the transfer buffer, so it is put there directly before each
    // one.
    p.put("C:\\JOBS\\JOB7.FLA");
    ASSERT_EQ(p.call(kSym, {8}), 0);
    // A successful save clears the changed flag.
    EXPECT_FALSE(db().job().changed());
    // The two header lines are 7 and 13 characters long with their newlines, together 20.
    EXPECT_EQ(test::readFile(m.hostFile("C:\\JOBS\\JOB7.FLA")).substr(0, 20), "MARK75\nFORMAT FLA 1\n");

    // Clearing removes the symbols and the database's own items, and leaves other kernel items
    // alone.
    p.call(kSym, {19});
    EXPECT_EQ(db().symbols().count(), 0u);
    EXPECT_FALSE(m->kernel().items().find(2001));
    EXPECT_TRUE(m->kernel().items().find(3000));
    // This item is stored after the save, so the file knows nothing of it and the load has to
    // remove it.
    m->kernel().items().store(2005, "STALE");

    p.put("C:\\JOBS\\JOB7.FLA");
    ASSERT_EQ(p.call(kSym, {58}), 0);
    EXPECT_EQ(db().symbols().findByName("PADS"), 1);
    EXPECT_EQ(db().vias().count(), 1u);
    ASSERT_TRUE(m->kernel().items().find(2001));
    EXPECT_EQ(m->kernel().items().find(2001)->entries[0][3], 12);
    EXPECT_FALSE(m->kernel().items().find(2005));  // the file's items replace 2001..2010
    EXPECT_TRUE(m->kernel().items().find(3000));
    ASSERT_EQ(p.call(kJob, {51, 1}), 0);
    EXPECT_EQ(p.tb(), "JOB7");
}

// A load that fails must change nothing: the symbol and the item stored first are still there
// after a damaged file and after a missing one.
TEST_F(DatabaseOps, FailedLoadsLeaveEverythingAndTellWhy) {
    p.put("KEEP");
    p.call(kSym, {0, 0});
    m->kernel().items().store(2002, "TEXT    ");
    test::writeFile(m.hostFile("C:\\JOBS\\BAD.FLA"),
                    "MARK75\nFORMAT FLA 1\nJOB \"X\" \"\"\nITEMS 0\nSYMBOLS 1 2\n");

    // R8 starts at 7, so the 0 expected below must have been written by the call.
    p.fill(7);
    p.put("C:\\JOBS\\BAD.FLA");
    EXPECT_NE(p.call(kSym, {58}), 0);
    EXPECT_EQ(p.R(8), 0);  // a read error
    EXPECT_NE(m->kernel().room<DatabaseRoom>().lastProblem().find("BAD.FLA: line 6"), std::string::npos)
        << m->kernel().room<DatabaseRoom>().lastProblem();
    EXPECT_EQ(p.tb(), m->kernel().room<DatabaseRoom>().lastProblem()) << "the caller is told why";
    p.put("C:\\JOBS\\MISSING.FLA");
    EXPECT_NE(p.call(kSym, {58}), 0);
    EXPECT_EQ(p.R(8), 0);
    EXPECT_EQ(db().symbols().findByName("KEEP"), 1);
    // The item belongs to the range a load replaces, so its survival shows that the kernel's items
    // are not cleared before the file has been read successfully.
    EXPECT_TRUE(m->kernel().items().find(2002));

    // Symbol files: R8 = 0 when the library is full, 1 when the file cannot be read.
    test::writeFile(m.hostFile("C:\\JOBS\\BAD.LAY"), "MARK75\nFORMAT SYMBOL 1\nSYMBOL 0 1 0 \"X\"\nEND\n");
    p.put("C:\\JOBS\\BAD.LAY");
    EXPECT_NE(p.call(kSym, {59}), 0);
    EXPECT_EQ(p.R(8), 1);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(p.tb().rfind("C:\\JOBS\\BAD.LAY: line", 0), 0u) << p.tb();
}

// The files are good but hold a symbol with five entries, more than the configured capacity of 3.
// The two loads report this in opposite senses: R8 is nonzero for the database file and 0 for the
// symbol file.
TEST(DatabaseOpsCapacity, TooLargeForTheConfiguredMemory) {
    test::TestMachine m({"CAPACITY SYMBOLS 3"});
    Program p(m->kernel());
    m->drive().makeDirectory("C:\\JOBS");
    // This database is separate from the machine's and has the default settings, so it can hold
    // the five entries and write both files.
    Database big;
    const int16_t s = big.symbols().create(0, "BIG");
    for (int i = 0; i < 5; ++i) big.symbols().addEntry(s, -1, PadEntry{});
    std::ostringstream fla, lay;
    writeDatabaseFile(big, {}, fla);
    writeSymbolFile(*big.symbols().find(s), SymbolFileKind::Symbol, lay);
    test::writeFile(m.hostFile("C:\\JOBS\\BIG.FLA"), fla.str());
    test::writeFile(m.hostFile("C:\\JOBS\\BIG.LAY"), lay.str());
    p.put("C:\\JOBS\\BIG.FLA");
    EXPECT_NE(p.call(kSym, {58}), 0);
    EXPECT_NE(p.R(8), 0);  // too large
    p.put("C:\\JOBS\\BIG.LAY");
    EXPECT_NE(p.call(kSym, {59}), 0);
    EXPECT_EQ(p.R(8), 0);  // library full
    p.put("A");
    // The failed loads have used up no room: a new symbol can still be created.
    EXPECT_EQ(p.call(kSym, {0, 0}), 0);
    p.call(kSym, {10, 1});
    // One of three places is in use, which R8 gives in thousandths: 1000 / 3 = 333, the fraction
    // dropped.
    EXPECT_EQ(std::pair(p.R(8), p.R(1)), std::pair(int16_t(333), int16_t(1)));
}

// The three loads share their failure path; each answers R8 in its own sense and names the file.
TEST_F(DatabaseOps, AMissingFileIsAReadErrorInEachLoadsOwnSense) {
    struct Row {
        uint8_t entry;
        int code;
        const char* path;
        // The value R8 must take for a read error: 0 for the database file, 1 for symbol and
        // device files.
        int16_t readError;
    };
    const Row rows[] = {
        {kSym, 58, "C:\\JOBS\\NONE.FLA", 0},
        {kSym, 59, "C:\\JOBS\\NONE.LAY", 1},
        {kDev, 59, "C:\\JOBS\\NONE.DEV", 1},
    };
    for (const Row& r : rows) {
        // Neither 0 nor 1, so a word left over from the row before cannot satisfy the check.
        p.fill(7);
        p.put(r.path);
        EXPECT_NE(p.call(r.entry, {r.code}), 0) << r.path;
        EXPECT_EQ(p.R(8), r.readError) << r.path;
        EXPECT_EQ(p.tb().rfind(std::string(r.path) + ": ", 0), 0u) << p.tb();
    }
}

// Covers both failures of a device load: R8 is 1 when the file does not parse and 0 when there is
// no room for another device.
TEST(DatabaseOpsCapacity, DeviceFilesThatDoNotParseOrDoNotFit) {
    test::TestMachine m({"CAPACITY DEVICES 1"});
    Program p(m->kernel());
    m->drive().makeDirectory("C:\\JOBS");
    test::writeFile(m.hostFile("C:\\JOBS\\BAD.DEV"), "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14\nEND\n");
    test::writeFile(m.hostFile("C:\\JOBS\\7400.DEV"),
                    "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14 1 \"7400\"\nDSYMBOL \"DIP14\"\nEND\n");
    p.put("C:\\JOBS\\BAD.DEV");
    EXPECT_NE(p.call(kDev, {59}), 0);
    EXPECT_EQ(p.R(8), 1);  // a read error
    EXPECT_EQ(p.tb().rfind("C:\\JOBS\\BAD.DEV: line 3", 0), 0u) << p.tb();
    p.put("C:\\JOBS\\7400.DEV");
    // This load has to succeed, because it takes the single place that the configuration allows;
    // the second load of the same file then meets a full memory.
    ASSERT_EQ(p.call(kDev, {59}), 0);
    p.put("C:\\JOBS\\7400.DEV");
    EXPECT_NE(p.call(kDev, {59}), 0);
    EXPECT_EQ(p.R(8), 0);  // device memory full
    // The refused load neither added a device nor removed the one already there.
    EXPECT_EQ(kernelDatabase(m->kernel()).devices().count(), 1u);
}

// A component refers to its symbol by handle, so a reloaded symbol must end up under the old
// handle or the component would lose it.
TEST_F(DatabaseOps, SymbolFileReloadKeepsTheHandleOfTheOldSymbol) {
    p.put("SO8");
    p.call(kSym, {0, 0});
    const int16_t old = p.R(10);
    p.call(kSym, {1, old, -1, 0, 0, 1, 1, 1, 1, 1, 0, 0});
    p.put("U1");
    p.call(kComp, {0, 0});
    const int16_t c = p.R(10);
    p.call(kComp, {1, c, old});
    p.put("C:\\JOBS\\SO8.LAY");
    // Writes the symbol to the path in the buffer while its sizes are still 1.
    ASSERT_EQ(p.call(kSym, {9, old}), 0);
    p.call(kSym, {4, old, 1, 9, 9, 9, 9, 9, 0, 0});  // the library copy changes; the file keeps 1s

    // As the library loader does it: load, delete the old, renumber the new onto the old handle.
    p.put("C:\\JOBS\\SO8.LAY");
    ASSERT_EQ(p.call(kSym, {59}), 0);
    const int16_t fresh = p.R(10);
    // Loading adds a second symbol of the same name next to the old one, so both handles exist for
    // a moment.
    EXPECT_NE(fresh, old);
    // The old symbol is deleted first so that its handle is free when the next call gives it to
    // the new one.
    ASSERT_EQ(p.call(kSym, {11, old}), 0);
    ASSERT_EQ(p.call(kSym, {31, fresh, old}), 0);
    ASSERT_EQ(p.call(kComp, {14, c, 1}), 0);
    // The pin is read through the component, which was never told of the exchange. A size of 1
    // comes from the file; 9 would mean the changed copy was still in use.
    EXPECT_EQ(p.R(3), 1);
    p.put("SO8");
    ASSERT_EQ(p.call(kSym, {20}), 0);
    EXPECT_EQ(p.R(10), old);
    EXPECT_EQ(p.R(1), 1);
}

TEST_F(DatabaseOps, TracesViasAndTheirWords) {
    // The first trace is the outline. Its single segment counts under layer 0 in the statistics
    // below.
    ASSERT_EQ(p.call(kTr, {0, 1}), 0);
    p.call(kTr, {1, 1, -1, 1, 0, 10, -1000, -500});
    p.call(kTr, {1, 1, -1, 1, 0, 10, 1000, 800});
    ASSERT_EQ(p.call(kTr, {14, 1}), 0);
    // R1 to R4 are the lowest X and Y and then the highest X and Y of the two points.
    EXPECT_EQ(std::vector<int16_t>({p.R(1), p.R(2), p.R(3), p.R(4), p.R(10)}),
              std::vector<int16_t>({-1000, -500, 1000, 800, 1}));
    ASSERT_EQ(p.call(kTr, {0, 0}), 0);
    const int16_t t = p.R(10);
    EXPECT_EQ(t, 2);
    p.call(kTr, {1, t, -1, 1, 3, 20, 0, 0});
    p.call(kTr, {1, t, -1, 1, 3, 20, 400, 0});
    // The layer changes to 5 at the last point, but the segment leading to it started on layer 3,
    // so both segments count for layer 3.
    p.call(kTr, {1, t, -1, 1, 5, 20, 400, 400});
    ASSERT_EQ(p.call(kTr, {15, 0, 0, -1}), 0);
    EXPECT_EQ(p.R(1), 3);
    // Sixteen two-byte counts make 32 bytes; sixteen four-byte counts and a total make 17 * 4 = 68
    // more, 100 in all.
    ASSERT_EQ(p.tb().size(), 32u + 17u * 4u);
    // Each word has its low byte first, so the byte at 3 * 2 is enough to read a small count.
    EXPECT_EQ(p.tb()[3 * 2], 2);  // layer 3: two segments (each takes its start point's layer)
    EXPECT_EQ(p.tb()[0], 1);      // layer 0: the outline
    // The same counts as 32-bit integers after the words, then the total.
    EXPECT_EQ(p.tb().substr(32 + 3 * 4, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(p.tb().substr(32, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(p.tb().substr(32 + 16 * 4, 4), std::string("\x03\x00\x00\x00", 4));
    p.call(kTr, {16, 20});
    EXPECT_EQ(p.R(1), 2);

    m->kernel().graphics().zoom = 5;  // the kernel tolerance is 10 mils
    ASSERT_EQ(p.call(kTr, {24, 0, -1, 200, 9}), 0);
    // A segment is named by its end point: the hit lies between points 1 and 2, and the answer is
    // point 2 at (400, 0). The search point is 9 away, within the 10 set by the zoom; the next
    // call is 12 away and misses.
    EXPECT_EQ(std::vector<int16_t>({p.R(10), p.R(3), p.R(1), p.R(2)}), std::vector<int16_t>({t, 2, 400, 0}));
    EXPECT_NE(p.call(kTr, {24, 0, -1, 200, 12}), 0);
    EXPECT_NE(p.call(kTr, {24, 0, 5, 200, 9}), 0);  // not on layer 5

    // These settings come back in another word order: the third argument, 35, is read from R5, and
    // the last two, 20 and 2, from R8 and R7.
    ASSERT_EQ(p.call(kVia, {4, 30, 40, 35, 45, 50, 20, 2}), 0);
    ASSERT_EQ(p.call(kVia, {0, 400, 400}), 0);
    const int16_t v = p.R(10);
    EXPECT_EQ(p.R(11), v);
    EXPECT_EQ(p.R(14), v);
    ASSERT_EQ(p.call(kVia, {3}), 0);
    EXPECT_EQ(std::vector<int16_t>({p.R(1), p.R(2), p.R(5), p.R(3), p.R(4), p.R(8), p.R(7)}),
              std::vector<int16_t>({30, 40, 35, 45, 50, 20, 2}));
    ASSERT_EQ(p.call(kTr, {3, t, 3}), 0);
    EXPECT_EQ(std::pair(p.R(4), p.R(5)), std::pair(int16_t(0), int16_t(0)));  // no link
    // Links point 3 of the trace to the via at the same place; the reads before and after show the
    // link words going from 0, 0 to v, 0.
    ASSERT_EQ(p.call(kTr, {8, t, 3, v, 0}), 0);
    ASSERT_EQ(p.call(kTr, {3, t, 3}), 0);
    EXPECT_EQ(std::pair(p.R(1), p.R(2)), std::pair(int16_t(400), int16_t(400)));
    // The link in the words LinkPoint takes: via v.
    EXPECT_EQ(std::pair(p.R(4), p.R(5)), std::pair(v, int16_t(0)));
    // The search point is off by 5 and 2, inside the tolerance of 10, so the via at (400, 400) is
    // found.
    ASSERT_EQ(p.call(kVia, {21, 0, 405, 398, 10, 10}), 0);
    EXPECT_EQ(std::pair(p.R(10), p.R(14)), std::pair(v, v));
    p.call(kVia, {2, v, 2});
    EXPECT_NE(p.call(kVia, {21, 0, 405, 398, 10, 10}), 0);
    // The first segment runs along Y = 0 from X 0 to 100, the second starts at (50, 3) and leads
    // away from it. The gap is exactly 3, so a distance of 3 is a hit and 2 is a miss: the limit
    // itself counts as touching.
    EXPECT_EQ(p.call(kTr, {25, 0, 0, 100, 0, 50, 3, 50, 100, 3}), 0);
    EXPECT_NE(p.call(kTr, {25, 0, 0, 100, 0, 50, 3, 50, 100, 2}), 0);
}

TEST_F(DatabaseOps, NetsDevicesSpecialObjectsAndTheJob) {
    p.put("S");
    p.call(kSym, {0, 0});
    const int16_t s = p.R(10);
    p.call(kSym, {1, s, -1, 0, 0, 10, 10, 10, 10, 10, 0, 0});
    p.put("C1");
    p.call(kComp, {0, 0});
    const int16_t c = p.R(10);
    p.call(kComp, {1, c, s});
    p.call(kComp, {60, c, 500, 500});
    p.put("N1");
    ASSERT_EQ(p.call(kNet, {0, 0}), 0);
    const int16_t n = p.R(10);
    // The net pin is given by position, one unit off the real pin at (500, 500). Reading it back
    // names the component and its pin 1.
    ASSERT_EQ(p.call(kNet, {1, n, -1, 1, 500, 501}), 0);
    ASSERT_EQ(p.call(kNet, {52, n, 1}), 0);
    EXPECT_EQ(std::vector<int16_t>({p.R(1), p.R(2), p.R(6)}), std::vector<int16_t>({c, 1, 1}));
    // The reverse lookup: from component and pin to the net in R10 and the place within that net
    // in R3.
    ASSERT_EQ(p.call(kNet, {23, 0, c, 1}), 0);
    EXPECT_EQ(std::pair(p.R(10), p.R(3)), std::pair(n, int16_t(1)));
    p.put("N");
    p.call(kNet, {29, 1});
    // N1 is already taken, so the prefix N answers 2.
    EXPECT_EQ(p.R(1), 2);
    p.put("kept");
    EXPECT_NE(p.call(kNet, {53, 0}), 0);
    // A failed read must not overwrite the buffer, which still holds what the caller put there.
    EXPECT_EQ(p.tb(), "kept");

    // A special layout object answers DbComponents.Info from the symbol memory.
    p.put("NET7");
    ASSERT_EQ(p.call(kSym, {0, -10007}), 0);
    ASSERT_EQ(p.call(kComp, {51, -10007}), 0);
    EXPECT_EQ(std::pair(p.R(1), p.R(2)), std::pair(int16_t(-10007), int16_t(0)));
    EXPECT_EQ(p.tb(), "NET7");
    EXPECT_NE(p.call(kComp, {51, -10008}), 0);

    test::writeFile(m.hostFile("C:\\JOBS\\7400.DEV"),
                    "MARK75\nFORMAT DEVICE 1\nDEVICE 0 14 1 \"7400\"\nDSYMBOL \"DIP14\"\nEND\n");
    p.put("C:\\JOBS\\7400.DEV");
    ASSERT_EQ(p.call(kDev, {59}), 0);
    const int16_t d = p.R(10);
    p.put("74LS00");
    // The rename changes just the device's name; the symbol name DIP14 from the file stays with
    // it.
    ASSERT_EQ(p.call(kDev, {33, d}), 0);
    ASSERT_EQ(p.call(kDev, {52, d, -1}), 0);
    EXPECT_EQ(p.tb(), "DIP14");
    ASSERT_EQ(p.call(kDev, {50, 0}), 0);
    EXPECT_EQ(p.tb(), "74LS00");
    EXPECT_EQ(p.R(1), 14);

    int64_t now = 0;
    // The clock reads the local variable by reference, so assigning to now moves the time seen by
    // the job without waiting.
    db().setClock([&] { return now; });
    EXPECT_EQ(p.call(kJob, {52}), 0);  // no interval set: never due
    // The interval is in minutes and the clock in milliseconds: 2 minutes are 120000, so 60000 is
    // too early and 120000 is already due.
    m->kernel().params().setWord(216, 2);
    now = 60000;
    EXPECT_EQ(p.call(kJob, {52}), 0);  // changed, but two minutes have not passed
    now = 120000;
    EXPECT_NE(p.call(kJob, {52}), 0);
    m->drive().makeDirectory("C:\\BCK");
    // The backup directory comes from this slot, with its closing backslash; the job name and .FLA
    // are joined to it, giving C:\BCK\JOB1.FLA.
    m->kernel().slot(10).text = "C:\\BCK\\";
    p.put("JOB1");
    p.call(kJob, {0, 1});
    ASSERT_EQ(p.call(kJob, {35, 1}), 0);
    EXPECT_TRUE(m->drive().fileExists("C:\\BCK\\JOB1.FLA"));
    // The clock has not moved since the backup fell due, so the status returns to 0 because the
    // backup itself restarted the interval.
    EXPECT_EQ(p.call(kJob, {52}), 0);  // just backed up
    p.put("");
    p.call(kJob, {0, 1});
    p.put("kept");
    EXPECT_NE(p.call(kJob, {51, 1}), 0);  // no name: the buffer stays
    EXPECT_EQ(p.tb(), "kept");
}

// Puts one record of each drawn kind in place and checks that the drawing calls report success.
// What appears on the screen is not examined.
TEST_F(DatabaseOps, DrawingsRunThroughTheGraphicsRoom) {
    p.put("S");
    p.call(kSym, {0, 0});
    const int16_t s = p.R(10);
    p.call(kSym, {1, s, -1, 0, 0, 60, 60, 60, 60, 60, 30, 0});
    p.call(kSym, {2, s, 3, 0, 0, 100, 0, 1, 12});
    p.put("AB");
    p.call(kSym, {2, s, 22, 0, 50, 15, 2, 1});
    p.put("C1");
    p.call(kComp, {0, 0});
    // R10 is read while the argument list is built, before the call, so it still holds the handle
    // of the component just created.
    p.call(kComp, {1, p.R(10), s});
    p.call(kVia, {0, 300, 300});
    p.call(kTr, {0, 0});
    p.call(kTr, {1, p.R(10), -1, 1, 1, 10, 0, 0});
    m->kernel().params().setByte(24, 1);
    EXPECT_EQ(p.call(kComp, {40, 1}), 0);
    EXPECT_EQ(p.call(kComp, {42, 1}), 0);
    EXPECT_EQ(p.call(kSym, {42, s, 15, 0, 0, 4, 1, 1}), 0);
    EXPECT_EQ(p.call(kVia, {40, 1}), 0);
    EXPECT_EQ(p.call(kTr, {41, 1, 1}), 0);
    // The view content of Gfx.ClearView: the layout, then the symbol alone.
    EXPECT_EQ(p.call(entry::kGraphics, {0}), 0);
    m->kernel().params().setByte(19, 1);
    // Word 198 names the symbol to show and byte 19 switches the view to it; both must be set
    // before the second clear, which otherwise would draw the layout again.
    m->kernel().params().setWord(198, s);
    EXPECT_EQ(p.call(entry::kGraphics, {0}), 0);
}

}  // namespace
}  // namespace aw
