#include <gtest/gtest.h>

#include <sstream>

#include "support/suite_profiles.h"
#include "resident/database/database.h"
#include "resident/database/database_file.h"
#include "resident/database_backup.h"
#include "resident/database_ops.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

class ExitBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m->drive().directoryExists("C:\\CADBCK")) m->drive().makeDirectory("C:\\CADBCK");
        m->kernel().slot(10).text = "C:\\CADBCK\\";
    }
    test::TestMachine m;
    Database db;
};

TEST_F(ExitBackupTest, NothingIsWrittenWithoutUnsavedWork) {
    ExitBackup b = backupUnsavedWork(m->kernel(), db);
    EXPECT_FALSE(b.needed);
    EXPECT_FALSE(b.written);
    EXPECT_TRUE(m->drive().findFiles("C:\\CADBCK\\*.*", false).empty());
}

TEST_F(ExitBackupTest, TheJobNameNamesBothBackupsUnlessItIsNoFileName) {
    const struct {
        const char* job;
        const char* kernels;
        const char* exit;
    } cases[] = {
        {"", "C:\\CADBCK\\BACKUP.FLA", "C:\\CADBCK\\BACKUP.FLX"},
        {"JOB7", "C:\\CADBCK\\JOB7.FLA", "C:\\CADBCK\\JOB7.FLX"},
        {"MY JOB", "C:\\CADBCK\\MY.FLA", "C:\\CADBCK\\MY.FLX"},
        {"A*B", "C:\\CADBCK\\BACKUP.FLA", "C:\\CADBCK\\BACKUP.FLX"},
        {"PRN", "C:\\CADBCK\\BACKUP.FLA", "C:\\CADBCK\\BACKUP.FLX"},
    };
    for (const auto& c : cases) {
        db.job().setName(c.job);
        EXPECT_EQ(jobBackupPath(m->kernel(), db), c.kernels) << c.job;
        EXPECT_EQ(exitBackupPath(m->kernel(), db), c.exit) << c.job;
    }
}

TEST_F(ExitBackupTest, TheBackupHoldsTheDatabaseAndItsItems) {
    db.job().setName("JOB7");
    ASSERT_NE(db.symbols().create(0, "S1"), 0);
    m->kernel().items().store(2001, "LINE    ");
    m->kernel().items().append(2001, {0, 0, 1, 12, 0});
    m->kernel().items().store(9980, "NOT SAVED");
    ASSERT_TRUE(db.job().unsaved());

    ExitBackup b = backupUnsavedWork(m->kernel(), db);
    EXPECT_TRUE(b.needed);
    ASSERT_TRUE(b.written) << b.problem;
    EXPECT_EQ(b.path, "C:\\CADBCK\\JOB7.FLX");
    EXPECT_TRUE(db.job().unsaved()) << "backed up, not saved";

    std::istringstream in(test::readFile(m.hostFile(b.path)));
    Database loaded;
    std::vector<SavedItem> items;
    ASSERT_TRUE(loadDatabaseFile(in, loaded, items).ok());
    EXPECT_NE(loaded.symbols().findByName("S1"), 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].number, 2001);
    EXPECT_EQ(items[0].entries[0][3], 12);
}

TEST_F(ExitBackupTest, ABackupThatCannotBeWrittenIsReportedAndKeepsTheWorkUnsaved) {
    m->kernel().slot(10).text = "C:\\NOWHERE\\";
    db.symbols().create(0, "S1");
    ExitBackup b = backupUnsavedWork(m->kernel(), db);
    EXPECT_TRUE(b.needed);
    EXPECT_FALSE(b.written);
    EXPECT_FALSE(b.problem.empty());
    EXPECT_EQ(b.problem.find("C:\\NOWHERE\\BACKUP.FLX"), std::string::npos) << "the path is told once";
    EXPECT_TRUE(db.job().unsaved());
}

// The kernel's own database, changed by programs through the binding.
class KernelBackupTest : public ExitBackupTest {
protected:
    void SetUp() override {
        ExitBackupTest::SetUp();
        sh.InitCommon();
    }
    KernelClient& k() { return sh.kernel(); }
    int16_t status() { return sh.result().status; }
    std::string file(const char* dos) { return test::readFile(m.hostFile(dos)); }
    void put(const char* dos, const std::string& text) { test::writeFile(m.hostFile(dos), text); }
    // The main menu's help drawing, as it shows it: loaded, then made the scratch symbol.
    void showHelpDrawing() {
        k().DbSymbols.LoadFile("C:\\AW\\AWINFO1.LAY");
        ASSERT_EQ(status(), 0);
        k().DbSymbols.Renumber(sh.words().R(10), -30000);
        ASSERT_EQ(status(), 0);
    }
    Shell sh{m->context(), test::profileOf("TPROBE")};
};

TEST_F(KernelBackupTest, TheKernelsDatabaseIsBackedUpAfterAProgramChangedIt) {
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed);
    k().DbJob.SetName(1, "BOARD9");
    k().DbSymbols.Create(0, "S1");
    ExitBackup b = backupUnsavedWork(m->kernel());
    ASSERT_TRUE(b.written) << b.problem;
    EXPECT_EQ(b.path, "C:\\CADBCK\\BOARD9.FLX");
    EXPECT_EQ(file("C:\\CADBCK\\BOARD9.FLX").rfind("MARK75", 0), 0u);
    k().Db.SaveFile("C:\\CADJOB\\BOARD9.FLA");
    ASSERT_EQ(status(), 0);
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed) << "saved work needs no exit backup";
}

// The backups during a session go to the job's .FLA; the exit backup is what no save covered, even
// when a backup did.
TEST_F(KernelBackupTest, TheExitBackupHoldsWhatWasNotSavedBesideTheKernelsBackup) {
    k().DbJob.SetName(1, "BOARD9");
    k().DbSymbols.Create(0, "S1");
    k().DbJob.Backup(1);
    ASSERT_EQ(status(), 0);
    EXPECT_NE(file("C:\\CADBCK\\BOARD9.FLA").find("\"S1\""), std::string::npos);
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().changed()) << "no backup is due";

    ExitBackup b = backupUnsavedWork(m->kernel());
    ASSERT_TRUE(b.written) << b.problem;
    EXPECT_EQ(b.path, "C:\\CADBCK\\BOARD9.FLX");
    EXPECT_NE(file("C:\\CADBCK\\BOARD9.FLX").find("\"S1\""), std::string::npos);
}

// A new board (the builder's new database, the end of a failed first load) backs up an emptied
// database: nothing is written, and the backups of earlier work stay as they were.
TEST_F(KernelBackupTest, AnEmptyDatabaseIsNeverWrittenOverABackup) {
    put("C:\\CADBCK\\BACKUP.FLA", "EARLIER WORK\n");
    put("C:\\CADBCK\\BACKUP.FLX", "LAST SESSION\n");
    k().DbSymbols.Create(0, "S1");
    k().Db.Clear(1);
    k().DbJob.SetName(1, "BACKUP");
    k().DbJob.Backup(1);
    EXPECT_EQ(status(), 0) << "nothing to lose is no failure";
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().changed());
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed);
    EXPECT_EQ(file("C:\\CADBCK\\BACKUP.FLA"), "EARLIER WORK\n");
    EXPECT_EQ(file("C:\\CADBCK\\BACKUP.FLX"), "LAST SESSION\n");

    k().DbSymbols.Create(0, "S2");
    k().DbJob.Backup(1);
    EXPECT_EQ(status(), 0);
    EXPECT_NE(file("C:\\CADBCK\\BACKUP.FLA").find("\"S2\""), std::string::npos) << "work replaces a backup";
    EXPECT_EQ(file("C:\\CADBCK\\BACKUP.FLX"), "LAST SESSION\n") << "the kernel's backup never writes it";
}

TEST_F(KernelBackupTest, AFailedBackupIsToldAndLeavesTheBackupDue) {
    m->kernel().slot(10).text = "C:\\NOWHERE\\";
    k().DbSymbols.Create(0, "S1");
    k().DbJob.Backup(1);
    EXPECT_NE(status(), 0);
    EXPECT_TRUE(kernelDatabase(m->kernel()).job().changed());
}

// The help drawing lives in the scratch symbol: shown over an empty database it is no work to back
// up, and shown over saved work it leaves that work saved.
TEST_F(KernelBackupTest, TheHelpDrawingIsNeverWork) {
    put("C:\\CADBCK\\BACKUP.FLA", "EARLIER WORK\n");
    showHelpDrawing();
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed) << "left while the drawing is shown";
    k().DbJob.Backup(1);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(file("C:\\CADBCK\\BACKUP.FLA"), "EARLIER WORK\n");
    k().DbSymbols.Delete(-30000);

    k().DbSymbols.Create(0, "S1");
    k().Db.SaveFile("C:\\CADJOB\\SAVED.FLA");
    ASSERT_EQ(status(), 0);
    showHelpDrawing();
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().unsaved());
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().changed()) << "no backup falls due for it";
    k().DbSymbols.Delete(-30000);
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().unsaved());

    // Flashes collected in the scratch symbol are no work either.
    k().DbSymbols.Create(-30000, "SCRATCH");
    k().DbSymbols.AddEntry(-30000, -1, 100, 200, 60, 60, 60, 60, 60, 35, 0);
    k().DbSymbols.Delete(-30000);
    EXPECT_FALSE(kernelDatabase(m->kernel()).job().unsaved());

    // A change after the help drawing is work, whatever came between its load and its renumbering.
    k().DbSymbols.LoadFile("C:\\AW\\AWINFO1.LAY");
    const int16_t loaded = sh.words().R(10);
    k().Db.SaveFile("C:\\CADJOB\\SAVED.FLA");
    k().DbSymbols.Renumber(loaded, -30000);
    k().DbSymbols.Delete(-30000);
    k().DbSymbols.Create(0, "S2");
    EXPECT_TRUE(kernelDatabase(m->kernel()).job().unsaved());
}

// A symbol that becomes the scratch symbol after other changes, or the scratch symbol that becomes a
// library symbol, is a change.
TEST_F(KernelBackupTest, ASymbolMovedIntoOrOutOfTheScratchSymbolAfterOtherWorkIsAChange) {
    k().DbSymbols.Create(0, "S1");
    const int16_t s1 = sh.words().R(10);
    k().DbSymbols.Create(0, "S2");
    k().Db.SaveFile("C:\\CADJOB\\SAVED.FLA");
    k().DbSymbols.Renumber(s1, -30000);
    EXPECT_TRUE(kernelDatabase(m->kernel()).job().unsaved());

    k().Db.SaveFile("C:\\CADJOB\\SAVED.FLA");
    k().DbSymbols.Renumber(-30000, 77);
    EXPECT_TRUE(kernelDatabase(m->kernel()).job().unsaved());
}

}  // namespace
}  // namespace aw

namespace aw {
namespace {

// A program that leaves work behind: it creates a library symbol and stops without saving.
class LeavesWork final : public Program {
public:
    explicit LeavesWork(ProgramContext& c) : sh_(c, test::profileOf("TWORK")) {}
    void run() override {
        sh_.InitCommon();
        sh_.kernel().DbSymbols.Create(0, "UNSAVED");
    }

private:
    Shell sh_;
};

TEST(LeavingAw, UnsavedWorkIsBackedUpWhenTheSessionEnds) {
    test::TestMachine m;
    m->programs().add("TWORK", [&m] { return std::make_unique<LeavesWork>(m->context()); });
    m->kernel().slot(10).text = "C:\\CADBCK\\";
    m.run("TWORK", "");
    EXPECT_TRUE(m->exitBackup().needed);
    ASSERT_TRUE(m->exitBackup().written) << m->exitBackup().problem;
    EXPECT_EQ(m->exitBackup().path, "C:\\CADBCK\\BACKUP.FLX");
    EXPECT_NE(test::readFile(m.hostFile("C:\\CADBCK\\BACKUP.FLX")).find("UNSAVED"), std::string::npos);
}

}  // namespace
}  // namespace aw
