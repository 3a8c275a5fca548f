/*
 * Checks the help file's first line, loads the drawing into the kernel as a temporary symbol and
 * shows it until a pick. The symbol is deleted and the setup's layer states are pushed again
 * before a successful return. Text mode is not restored here: the true result makes the menu
 * redraw, which switches the screen back.
 */
#include "mainmenu/help_viewer.h"

#include "kernel/parameter_map.h"
#include "mainmenu/setup_push.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"

namespace aw {

namespace {
constexpr const char* kHelpFile = "AWINFO1.LAY";
}

bool HelpViewer::run() {
    KernelClient& k = sh_.kernel();
    std::string firstLine;
    try {
        SequentialInput in(sh_.context().drive, kHelpFile);
        firstLine = in.lineInput();
    } catch (const RunError&) {
        return failed("HELP FILE MISSING");
    }
    // Both file checks come before any layer or symbol is touched, so these failures have nothing
    // to restore.
    if (firstLine != "MARK75") return failed(" HELP FILE WRONG FORMAT ");

    for (int layer = 0; layer < 16; ++layer) k.Layer.SetVisible(layer, 1);
    // Clears a symbol left under the help number, so that the Renumber below finds -30000 free.
    k.DbSymbols.Delete(kHelpSymbol);
    k.DbSymbols.LoadFile(kHelpFile);
    if (sh_.result().status != 0) {
        // The layers were all switched on for the drawing: give the setup's states back, or every
        // program started from the menu afterwards would show them all.
        PushLayerStates(k, setup_);
        return failed(sh_.words().R(8) == 0 ? " NO PLACE FOR HELP DIAGRAM " : " HELP FILE READ ERROR ");
    }
    k.DbSymbols.Renumber(sh_.words().R(10), kHelpSymbol);

    k.Param.Set(param_byte::kSelectionWord20, 0);
    k.Param.Set(param_byte::kDisplayOption24, 1);
    k.Param.Set(param_byte::kViewContent, 1);
    k.AuxParam.Set(param_word::kEditSymbol, kHelpSymbol);
    sh_.GraphicsModeScreen();
    k.View.Reset11(0, 0);
    k.View.Reset9(0, 0);
    k.View.Set(0, 0, 10);
    k.Gfx.ClearView();
    k.Menu.Show(0, 0);
    k.Gfx.SetDrawState(0, 1);
    k.DbSymbols.DrawElements(kHelpSymbol, 7, 0, 0, 4, 0, 0);
    k.Gfx.Message(9, "Push <HIT> button to continue");
    k.Gfx.Refresh();
    do {
        k.Cursor.Track(1);
    } while (sh_.result().event != 1);

    k.DbSymbols.Delete(kHelpSymbol);
    PushLayerStates(k, setup_);
    return true;
}

// Uses row 21 alone and blanks it after the key, leaving the menu's zones in place for further
// polling.
bool HelpViewer::failed(const std::string& message) {
    TextScreen& screen = sh_.context().screen;
    sh_.context().speaker.beep();
    screen.locate(21, 1);
    screen.setColour(15, 4);
    screen.print(message + " - strike any key");
    sh_.context().keyboard.read();
    screen.locate(21, 1);
    screen.setColour(10, 1);
    screen.print(std::string(79, ' '));
    return false;
}

}  // namespace aw
