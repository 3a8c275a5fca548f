#include <gtest/gtest.h>

#include <sstream>

#include "support/suite_profiles.h"
#include "resident/database/database.h"
#include "resident/database/database_file.h"
#include "resident/database_backup.h"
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

TEST_F(ExitBackupTest, TheJobNameNamesTheBackupUnlessItIsNoFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "C:\\CADBCK\\BACKUP.FLA"},    {"JOB7", "C:\\CADBCK\\JOB7.FLA"},
        {"MY JOB", "C:\\CADBCK\\MY.FLA"},  {"A*B", "C:\\CADBCK\\BACKUP.FLA"},
        {"PRN", "C:\\CADBCK\\BACKUP.FLA"},
    };
    for (const auto& [job, path] : cases) {
        db.job().setName(job);
        EXPECT_EQ(exitBackupPath(m->kernel(), db), path) << job;
    }
}

TEST_F(ExitBackupTest, TheBackupHoldsTheDatabaseAndItsItems) {
    db.job().setName("JOB7");
    ASSERT_NE(db.symbols().create(0, "S1"), 0);
    m->kernel().items().store(2001, "LINE    ");
    m->kernel().items().append(2001, {0, 0, 1, 12, 0});
    m->kernel().items().store(9980, "NOT SAVED");
    ASSERT_TRUE(db.job().changed());

    ExitBackup b = backupUnsavedWork(m->kernel(), db);
    EXPECT_TRUE(b.needed);
    ASSERT_TRUE(b.written) << b.problem;
    EXPECT_EQ(b.path, "C:\\CADBCK\\JOB7.FLA");
    EXPECT_FALSE(db.job().changed()) << "a second exit writes nothing";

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
    EXPECT_TRUE(db.job().changed());
}

// The kernel's own database, changed by a program through the binding.
TEST_F(ExitBackupTest, TheKernelsDatabaseIsBackedUpAfterAProgramChangedIt) {
    Shell sh(m->context(), test::profileOf("TPROBE"));
    sh.InitCommon();
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed);
    sh.kernel().DbJob.SetName(1, "BOARD9");
    sh.kernel().DbSymbols.Create(0, "S1");
    ExitBackup b = backupUnsavedWork(m->kernel());
    ASSERT_TRUE(b.written) << b.problem;
    EXPECT_EQ(b.path, "C:\\CADBCK\\BOARD9.FLA");
    EXPECT_EQ(test::readFile(m.hostFile(b.path)).rfind("MARK75", 0), 0u);
    EXPECT_FALSE(backupUnsavedWork(m->kernel()).needed);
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
    EXPECT_EQ(m->exitBackup().path, "C:\\CADBCK\\BACKUP.FLA");
    EXPECT_NE(test::readFile(m.hostFile("C:\\CADBCK\\BACKUP.FLA")).find("UNSAVED"), std::string::npos);
}

}  // namespace
}  // namespace aw
