#pragma once
// The frame of the graphics programs: the fixed start-up of the programs that work on the layout
// artwork database, the loop that waits for a pick on the graphics screen and runs the program's
// table of rows (recreate/frame_rows.h), and the ways out, which are always a chain. Each program
// brings its rows and a few start-up steps of its own; the database builder carries a reduced form
// of the start-up, the Gerber input a start-up of its own.
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "recreate/frame_rows.h"
#include "recreate/graphics_profile.h"
#include "recreate/layer_states.h"
#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {

// Places the error trap reports, in the frame's own numbering: the step of the start-up, the wait,
// or the pick being served (1000 + menu x 100 + entry).
namespace frame_location {
inline constexpr int kStartUp = 10;
inline constexpr int kParameters = 20;
inline constexpr int kDirectories = 30;
inline constexpr int kMenuFiles = 40;
inline constexpr int kViewReset = 50;
inline constexpr int kWait = 100;
inline constexpr int kDispatch = 1000;
inline int dispatch(int16_t menu, int16_t entry) {
    return kDispatch + menu * 100 + entry;
}
}  // namespace frame_location

class RecreationFrame final {
public:
    static constexpr int16_t kMainMenu = 0;
    static constexpr int16_t kListMenu = 27;
    static constexpr int16_t kNextStepMenu = 60;

    RecreationFrame(Shell& shell, const GraphicsProfile& profile);
    RecreationFrame(const RecreationFrame&) = delete;
    RecreationFrame& operator=(const RecreationFrame&) = delete;

    // The program's own steps of the start-up, each at its place in the sequence.
    struct StartUpSteps {
        std::function<void()> afterLayerStates;  // after the layer states are restored
        std::function<void()> afterDirectories;  // after the job name and Layer.Apply
        std::function<void()> beforeMenus;       // before the menu files are loaded
        std::function<void()> afterMenus;        // after the menu files and the initial fields
        // The initial menu fields. The recreation programs fill the shared fields of the file menu
        // first and then call this for their own; a program without the file menu (the builder)
        // fills all of its fields here.
        std::function<void()> menuFields;
        std::function<void()> afterShow;  // after the whole menu screen is shown
    };
    void StartUp(const StartUpSteps& steps = {});
    // Steps of the start-up that the Gerber input's start-up of its own takes too: the shell's common
    // start on the graphics screen with SystemDirectory read, and the drawing state every graphics
    // program starts from (the layout shown, pads true to size).
    void OpenGraphicsScreen();
    void StartLayoutDrawing();

    // Steps 1 to 6 of the loop: refresh, the cursor tracking until a pick of an entry, the click,
    // and the picked entry's value and text in EntryValue and EntryText; InDrawingArea tells
    // whether the pick was made in the drawing area. `eachReturn` runs after every return of the
    // cursor tracking (the component program draws the symbol under recreation there).
    void WaitForPick(const std::function<void()>& eachReturn = {});
    // Serves one pick with the row it reaches: a handler, or the chain of a next-step row.
    template <class P>
    void Serve(P& program, std::span<const FrameRow<P>> rows);
    // The whole loop. Every failure without a trap of its own ends the program in
    // FatalErrorHandler.
    template <class P>
    [[noreturn]] void Run(P& program, std::span<const FrameRow<P>> rows) {
        for (;;) {
            try {
                WaitForPick();
                Serve(program, rows);
            } catch (const RunError& error) {
                Fatal(error);
            }
        }
    }

    // The pick (0, 1): back to the caller (AWMENU unless ReturnName says otherwise).
    [[noreturn]] void LeaveToCaller();
    // A chain that leaves the own name in the return address first, when asked to.
    [[noreturn]] void ChainTo(std::string_view program, bool returnAddress);
    // The general error trap with the frame's location.
    [[noreturn]] void Fatal(const RunError& error);

    Shell& shell() { return sh_; }
    const FrameForm& form() const { return form_; }
    const ConfirmBoxMenus& confirmMenus() const { return confirm_; }
    ViewControl& view() { return view_; }
    GridControl& grid() { return grid_; }
    CommonEvents& events() { return events_; }
    Picking& picking() { return picking_; }
    MeasureFromReference& measure() { return measure_; }

    // Program-wide values of the frame.
    std::string SystemDirectory;
    std::string OwnName;       // hand-overs: the return address, the utilities' caller
    std::string MenuBaseName;  // the menu, text and comment files
    LibraryDirectories Directories;
    UnitValues Units;
    DesignName Design;
    int16_t ViewResetPending = 0;  // as found at start (the builder's form)
    std::string ReturnName{"AWMENU"};
    CursorPick Pick;
    bool InDrawingArea = false;
    int16_t EntryValue = 0;
    std::string EntryText;
    int Location = 0;

private:
    Shell& sh_;
    KernelClient& k_;
    FrameForm form_;
    ConfirmBoxMenus confirm_;
    ViewControl view_;
    GridControl grid_;
    CommonEvents events_;
    Picking picking_;
    MeasureFromReference measure_;
};

template <class P>
void RecreationFrame::Serve(P& program, std::span<const FrameRow<P>> rows) {
    const FrameRow<P>* row = RowFor(rows, Pick, InDrawingArea);
    if (!row) return;
    if (!row->chainTo.empty()) ChainTo(row->chainTo, row->returnAddress);
    const bool done = (program.*row->handler)();
    if (done && row->after == After::Clear) sh_.MessageLineClear();
}

}  // namespace aw
