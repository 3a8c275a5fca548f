/*
 * Ends a program with its error shown as two numbers, and finds the job name that the file menu
 * works with. The kernel calls report through the shell's result status, which is read right after
 * each of them.
 */
#include "recreate/error_handler.h"

#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "shell/shell.h"

namespace aw {

namespace {
constexpr int kLocationColumn = 15;
constexpr std::size_t kJobNameLength = 8;
}  // namespace

void FatalErrorHandler(Shell& sh, const RunError& error) {
    FatalErrorHandler(sh, error.number(), error.location());
}

void FatalErrorHandler(Shell& sh, int errorNumber, int location) {
    sh.TextModeScreen();
    TextScreen& screen = sh.context().screen;
    // The row is read once, so that both numbers land on the same line.
    int row = screen.row();
    screen.locate(row, 1);
    screen.print(basicIntegerText(errorNumber));
    screen.locate(row, kLocationColumn);
    screen.printLine(basicIntegerText(location));
    sh.end();
}

DesignName DesignNameLookup(Shell& sh) {
    KernelClient& k = sh.kernel();
    DesignName design;
    k.DbJob.GetName(1);
    if (sh.result().status != 0) return design;
    // An empty name, or one that begins with a blank, would name no file: the backup name stands in.
    std::string name = CutAtBlank(k.Xfer.Get(kJobNameLength));
    if (name.empty()) return design;
    // The name is moved into the result only after this call succeeds; a failure still returns
    // BACKUP with flag 0.
    k.DbTraces.Extents(1);
    if (sh.result().status != 0) return design;
    design.jobName = std::move(name);
    design.boardFlag = 1;
    return design;
}

}  // namespace aw
