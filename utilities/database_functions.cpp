#include "utilities/database_functions.h"

#include <optional>

#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/database_load_sync.h"
#include "utilities/utility_session.h"

namespace aw {

namespace {

// Program steps, as file errors report them.
constexpr int kLoadFirstLineStep = 1130;
constexpr int kSaveProbeStep = 1230;

std::string extensionOf(const UtilitySession& s) {
    return s.A(2).text.substr(0, 4);
}

// The load message of a file that did not load names the file.
std::string naming(std::string_view text, const std::string& path) {
    return std::string(text) + " - " + path;
}

// What the kernel tells of a failed load in the transfer buffer ("C:\\X.FLA: line 7: ..."), after the
// path; nothing when the buffer still holds the path alone.
std::string problemAfter(std::string told, const std::string& path) {
    if (told.rfind(path, 0) == 0) told.erase(0, path.size());
    const std::size_t start = told.find_first_not_of(": ");
    return start == std::string::npos ? std::string() : ": " + told.substr(start);
}

}  // namespace

void LayoutDatabaseLoad(UtilitySession& s) {
    s.result = 0;
    KernelClient& k = s.sh.kernel();
    const std::string extension = extensionOf(s);
    std::string name = CutAtBlank(s.A(1).text);
    if (name.empty()) {
        FileBrowser browser(s.sh);
        browser.Title = "Select Data Base file for LOAD";
        browser.DirectoryPrefix = s.dirs.job;
        browser.Pattern = s.dirs.job + "*" + extension;
        browser.Verb = "Load ";
        if (browser.Browse() != 0) return;
        name = CutAtBlank(browser.PickedName);
    }
    const std::string path = s.dirs.job + name + extension;
    if (s.request.keepGraphicsFlag == 1) s.sh.GraphicsModeScreen();

    std::string firstLine;
    try {
        s.location = kLoadFirstLineStep;
        SequentialInput in(s.sh.context().drive, path);
        firstLine = in.lineInput();
    } catch (const RunError& e) {
        if (e.number() == kFileNotFound)
            s.UtilityMessage("FILE :" + path + " NOT FOUND", true);
        else
            s.UtilityMessage(naming(s.errorText(e), path), true);
        s.result = 1;
        return;
    }
    if (firstLine != kFileMarker) {
        // A failure always waits: the caller redraws its screen on return and would wipe the message.
        s.UtilityMessage(naming("INCORRECT FILE FORMAT", path), true);
        s.result = 1;
    } else {
        k.Db.LoadFile(path);
        if (s.sh.result().status != 0) {
            // The kernel replaces the database only with a file read whole, so the one in memory
            // stays as it was and is not cleared here.
            const bool tooLarge = s.sh.words().R(8) != 0;
            std::string text = tooLarge ? "FILE TOO LARGE FOR INSTALLED MEMORY" : "DISK ERROR";
            s.UtilityMessage(naming(text, path) + problemAfter(k.Xfer.Get(255), path), true);
            s.result = 1;
        } else {
            DatabaseLoadSync(s.sh);
            s.UtilityMessage("LOAD COMPLETED", s.waitFlag());
        }
    }
    k.Param.Set(param_byte::kViewResetPending, 1);
}

void LayoutDatabaseSave(UtilitySession& s) {
    s.result = 0;
    KernelClient& k = s.sh.kernel();
    const std::string name = CutAtBlank(s.A(1).text);
    const std::string path = s.dirs.job + name + extensionOf(s);
    switch (s.OverwriteQuestion(path, name)) {
        case OverwriteAnswer::Write:
            break;
        case OverwriteAnswer::Keep:
            return;
        case OverwriteAnswer::Failed:
            s.result = 1;
            return;
    }
    try {
        // The file is opened for output and dropped unwritten: a path that cannot be written fails
        // here, and an existing file stays as it is until the kernel has written the new one whole.
        s.location = kSaveProbeStep;
        SequentialOutput probe(s.sh.context().drive, path);
    } catch (const RunError& e) {
        s.UtilityMessage(s.errorTextWithLine(e), true);
        s.result = 1;
        return;
    }
    s.UtilityMessage("Saving " + path, false);
    k.DbJob.SetFileName(1, name);
    k.Db.SaveFile(path);
    if (s.sh.result().status != 0) {
        s.UtilityMessage("DISK ERROR", true);
        s.result = 1;
    }
}

}  // namespace aw
