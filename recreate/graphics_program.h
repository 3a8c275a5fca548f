#pragma once
// The ground of every graphics program: its shell and frame built from its profile, and the
// handlers that the programs' tables of rows share: back to the main menu or the caller, the file
// list, the list and file menus of the recreation programs, the view menu, and the inputs of a
// directory or a value asked with the picked entry's text as the prompt.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "recreate/frame_rows.h"
#include "recreate/graphics_profile.h"
#include "recreate/recreation_frame.h"
#include "shell/shell.h"

namespace aw {

class GraphicsProgram : public Program {
public:
    Shell& shell() { return sh_; }
    RecreationFrame& frame() { return frame_; }

    // Shared handlers, for the rows of the programs' tables.
    // (0, 1) of the Gerber input and the builder: the text screen, then the main menu.
    bool toMainMenu();
    // (0, 1) of the recreation programs: back to the caller (RecreationFrame::LeaveToCaller).
    bool leaveToCaller();
    // The file list of the utilities.
    bool fileList();
    // Any entry of the recreation programs' list menu.
    bool listRequest();
    // Any entry of the recreation programs' file menu: a database file request or a directory.
    bool fileMenu();
    // Any entry of the view menu.
    bool viewControl();

protected:
    GraphicsProgram(ProgramContext& context, const GraphicsProfile& profile);

    // Runs the table of rows until the program chains.
    template <class P>
    [[noreturn]] void runRows(std::span<const FrameRow<P>> rows) {
        frame_.Run(static_cast<P&>(*this), rows);
    }

    // The picked entry's text as a prompt: its trailing blanks (which only part it from the field
    // text behind it) cut, then `suffix` and " - ".
    std::string entryPrompt(std::string_view suffix = {}) const;
    // A directory asked with the entry's prompt until one passes the check; it becomes the field
    // text of the picked entry and is shown in the entry before it. Nothing when the operator gave
    // an empty line.
    std::optional<std::string> fieldDirectoryInput(int16_t menu, int16_t fieldEntry);

    Shell sh_;
    KernelClient& k_;
    RecreationFrame frame_;
};

// The value of a text as VAL reads it; 0 when no number starts it.
double TypedValue(std::string_view text);

}  // namespace aw
