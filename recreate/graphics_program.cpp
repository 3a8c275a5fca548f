/*
 * Builds the shell and frame of a graphics program and supplies the handlers that its table rows
 * call. A handler reads the pick from the frame and passes it on to the matching service. Handlers
 * that chain away have no return value, because control does not come back to them.
 */
#include "recreate/graphics_program.h"

#include "browser/handover_items.h"
#include "platform/basic_number.h"
#include "recreate/database_requests.h"
#include "recreate/layer_states.h"
#include "recreate/menu_files.h"

namespace aw {

// The members depend on their order of declaration: k_ refers to the kernel of sh_, and frame_ is
// built on sh_.
GraphicsProgram::GraphicsProgram(ProgramContext& context, const GraphicsProfile& profile)
    : sh_(context, profile.program), k_(sh_.kernel()), frame_(sh_, profile) {}

bool GraphicsProgram::toMainMenu() {
    sh_.TextModeScreen();
    sh_.chain(handover::kMainMenuProgram);
}

bool GraphicsProgram::leaveToCaller() {
    frame_.LeaveToCaller();
}

bool GraphicsProgram::fileList() {
    UtilityCall call;
    call.function = utility_function::kLists;
    call.arguments[0] = "FILE     ";
    CallUtilities(sh_, call);
}

bool GraphicsProgram::listRequest() {
    ListRequest(sh_, frame_.Pick.entry);
    return true;
}

bool GraphicsProgram::fileMenu() {
    // Entries 13 to 16 are database requests; any other entry is taken as a directory input.
    if (auto request = databaseFileOf(frame_.Pick.entry))
        DatabaseFileRequest(sh_, *request, frame_.Design.jobName);
    else
        DirectoryInput(sh_, frame_.Directories, frame_.Pick.entry, frame_.EntryText);
    return true;
}

bool GraphicsProgram::viewControl() {
    // The view control works on a copy, so the frame's own pick stays as it was.
    CursorPick pick = frame_.Pick;
    frame_.view().Handle(pick);
    return true;
}

std::string GraphicsProgram::entryPrompt(std::string_view suffix) const {
    std::string text = frame_.EntryText;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + std::string(suffix) + " - ";
}

std::optional<std::string> GraphicsProgram::fieldDirectoryInput(int16_t menu, int16_t fieldEntry) {
    auto path = AskDirectory(sh_, entryPrompt());
    if (!path) return std::nullopt;
    MenuFieldText(k_, menu, fieldEntry, *path);
    MenuEntryValueShow(sh_, menu, static_cast<int16_t>(fieldEntry - 1), *path, 0);
    return path;
}

double TypedValue(std::string_view text) {
    // This zero is returned when no number is read, so a typed 0 and a text without a number look
    // alike to the caller.
    double value = 0;
    parseBasicNumber(text, value);
    return value;
}

}  // namespace aw
