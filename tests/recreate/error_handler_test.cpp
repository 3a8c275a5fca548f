/*
 * Covers the helpers a program uses to name its design and to stop on a run-time error. The name
 * lookup asks the kernel for a job name and a board outline, and a stub in front of the real
 * kernel answers those two questions so that each combination can be tried. The fatal error test
 * runs on the machine itself and reads the result from its text screen.
 */
#include "recreate/error_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/program_loader.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "support/suite_profiles.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// The machine's kernel, with the job record and the board outline answered here, so that the job
// name lookup can be tried on every kind of database.
class DatabaseStub final : public KernelVector {
public:
    // Keeps a reference, so the machine that owns the kernel must outlive the stub.
    explicit DatabaseStub(ResidentKernel& kernel) : kernel_(kernel) {}
    // Answers two requests itself and passes everything else to the real kernel. The first word is
    // the function number; it is read only after the offset has matched.
    void call(uint8_t offset, std::span<int16_t* const> words) override {
        if (offset == entry::kDbJob && *words[0] == 51) {
            // The name goes into the real kernel's transfer buffer and the status tells whether
            // there is one, 0 for yes and 1 for no. An empty name still counts as found.
            if (jobName) kernel_.setTransfer(*jobName);
            kernel_.words().status(jobName ? 0 : 1);
            return;
        }
        if (offset == entry::kDbTraces && *words[0] == 14) {
            kernel_.words().status(board ? 0 : 1);
            return;
        }
        kernel_.call(offset, words);
    }
    void transferPut(std::string_view text) override { kernel_.transferPut(text); }
    void transferGet(std::string& buffer, int16_t& length) override { kernel_.transferGet(buffer, length); }

    // No value means that there is no job record, which differs from a record holding an empty or
    // blank name.
    std::optional<std::string> jobName;
    bool board = false;

private:
    ResidentKernel& kernel_;
};

TEST(CutAtBlank, KeepsWhatComesBeforeTheFirstBlank) {
    const std::pair<const char*, const char*> cases[] = {{"ABC DEF", "ABC"}, {"ABC", "ABC"}, {"ABC ", "ABC"},
                                                         {" ABC", ""},       {"", ""},       {"A  B", "A"}};
    for (const auto& [name, cut] : cases) EXPECT_EQ(CutAtBlank(name), cut) << '"' << name << '"';
}

TEST(DesignNameLookup, TheJobNameOrBackup) {
    struct NameCase {
        std::optional<std::string> kernelName;
        bool board;
        const char* jobName;
        int16_t boardFlag;
    };
    // The job name counts only with a board and with something left before its first blank: "AB
    // CD" gives "AB", while " ABC" falls back to "BACKUP". Nine characters are cut to eight. The
    // board flag is 1 just in the cases that keep the job name.
    const NameCase cases[] = {
        {std::nullopt, true, "BACKUP", 0}, {"JOB1", true, "JOB1", 1},
        {"JOB1", false, "BACKUP", 0},      {"        ", true, "BACKUP", 0},
        {"", true, "BACKUP", 0},           {"AB CD", true, "AB", 1},
        {" ABC", true, "BACKUP", 0},       {"LONGNAME1", true, "LONGNAME", 1},
    };
    for (const auto& c : cases) {
        test::TestMachine m;
        DatabaseStub stub(m->kernel());
        stub.jobName = c.kernelName;
        stub.board = c.board;
        ProgramContext ctx = m->context();
        // The same context with the stub in the kernel's place; screen, keyboard, speaker, drive
        // and programs stay the machine's own.
        ProgramContext stubbed{stub, ctx.screen, ctx.keyboard, ctx.speaker, ctx.drive, ctx.programs};
        Shell sh(stubbed, test::profileOf("AWCOMPS"));
        sh.InitCommon();
        DesignName design = DesignNameLookup(sh);
        std::string label = c.kernelName ? '"' + *c.kernelName + '"' : "(none)";
        EXPECT_EQ(design.jobName, c.jobName) << label << (c.board ? " with board" : " without board");
        EXPECT_EQ(design.boardFlag, c.boardFlag) << label;
    }
}

TEST(DesignNameLookup, WithTheKernelsJobRecord) {
    test::TestMachine m;
    Shell sh(m->context(), test::profileOf("AWCOMPS"));
    sh.InitCommon();
    sh.kernel().DbJob.SetName(1, "REAL");
    DesignName design = DesignNameLookup(sh);
    EXPECT_EQ(design.jobName, "BACKUP") << "a job without a board outline";
    EXPECT_EQ(design.boardFlag, 0);
}

TEST(FatalErrorHandler, ShowsNumberAndLocationOnTheTextScreenAndEnds) {
    test::TestMachine m;
    Shell sh(m->context(), test::profileOf("AWHOLES"));
    sh.InitCommon();
    sh.GraphicsModeScreen();
    // Sets another colour and cursor position first, so that the checks below show the handler
    // choosing its own.
    m->screen().setColour(15, 4);
    m->screen().locate(12, 30);
    EXPECT_THROW(FatalErrorHandler(sh, RunError(kInputPastEnd, "Input past end", 4710)), ProgramEnd);
    EXPECT_FALSE(m->kernel().graphics().holdsScreen);
    // The error number 62 fills the first 14 columns and the location 4710 follows, 3 + 11 + 6 =
    // 20 characters in all.
    EXPECT_EQ(m->screen().rowText(1).substr(0, 20), " 62" + std::string(11, ' ') + " 4710 ");
    EXPECT_EQ(m->screen().cell(1, 2).fg, 10);
    EXPECT_EQ(m->screen().cell(1, 2).bg, 1);
    // The text of the error must not appear anywhere on the screen, just its number and location.
    EXPECT_EQ(m->screen().dump().find("Input past end"), std::string::npos);
}

}  // namespace
}  // namespace aw
