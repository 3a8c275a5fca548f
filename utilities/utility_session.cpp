/*
 * Gives the utilities their messages, the question before overwriting a file, and the texts for
 * run errors. Messages go to the shell's message line while graphics are kept, otherwise to the
 * text screen.
 */
#include "utilities/utility_session.h"

#include <algorithm>

#include "platform/basic_number.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/text_zones.h"

namespace aw {

void UtilitySession::UtilityMessage(std::string_view text, bool wait) {
    if (keepGraphics()) {
        sh.MessageText = std::string(text);
        if (wait)
            sh.MessageLineInput();
        else
            sh.MessageLine();
        return;
    }
    TextScreen& screen = sh.context().screen;
    screen.setColour(10, 1);
    // Without a message position the screen is cleared; otherwise only the message row is wiped.
    if (messageRow == 0 || messageColumn == 0) {
        screen.clear();
    } else {
        screen.locate(messageRow, 1);
        screen.print(std::string(79, ' '));
        screen.locate(messageRow, messageColumn);
    }
    screen.printLine(text);
    // The button goes under the message, but never below row 24.
    if (wait) ContinueButton(sh, 2, std::min(screen.row(), 24));
}

OverwriteAnswer UtilitySession::OverwriteQuestion(const std::string& path, const std::string& name) {
    try {
        // Opening the file for input tests whether it exists. Only "file not found" allows writing
        // unasked; any other error is shown and returned as Failed.
        SequentialInput probe(sh.context().drive, path);
    } catch (const RunError& e) {
        if (e.number() == kFileNotFound) return OverwriteAnswer::Write;
        sh.MessageText = "ERR:" + basicIntegerText(e.number());
        sh.MessageLineInput();
        return OverwriteAnswer::Failed;
    }
    const auto typed = sh.AskLine("Overwrite " + name + " <Y/N>-");
    // No answer keeps the file, as does anything not starting with Y or y.
    if (!typed) return OverwriteAnswer::Keep;
    const char first = typed->front();
    return first == 'Y' || first == 'y' ? OverwriteAnswer::Write : OverwriteAnswer::Keep;
}

std::string UtilitySession::errorText(const RunError& e) const {
    return "ERR:" + basicIntegerText(e.number()) + basicIntegerText(location);
}

std::string UtilitySession::errorTextWithLine(const RunError& e) const {
    return "ERR:" + basicIntegerText(e.number()) + " ERL:" + basicIntegerText(location);
}

}  // namespace aw
