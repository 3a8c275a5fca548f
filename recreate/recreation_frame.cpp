/*
 * Carries a recreation program from start-up through its waits for a menu pick to the change to
 * another program. StartUp prepares screen, parameters, directories, menus and view in that order
 * and calls the program's own steps between them. WaitForPick then returns with Pick, EntryValue,
 * EntryText and Location describing the chosen entry. Location is updated along the way, so that
 * Fatal can hand the error handler the stage at which a run error arose.
 */
#include "recreate/recreation_frame.h"

#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "platform/run_error.h"
#include "recreate/database_requests.h"
#include "recreate/menu_files.h"
#include "recreate/parameter_items.h"
#include "shell/module_resources.h"

namespace aw {

RecreationFrame::RecreationFrame(Shell& shell, const GraphicsProfile& profile)
    : OwnName(profile.program.name),
      MenuBaseName(profile.program.name),
      sh_(shell),
      k_(shell.kernel()),
      form_(profile.frame),
      confirm_(profile.confirm),
      view_(shell, profile.view),
      grid_(shell, profile.grid),
      events_(shell, view_, grid_, profile.netDisplay),
      picking_(shell, view_, events_, profile.picking),
      measure_(shell) {
    // The callbacks hold `this`, so they are valid only while the frame stays at its address.
    if (form_.commonEvents) {
        events_.measure = [this](const CursorPick& pick) { measure_(pick); };
        view_.findComponent = [this] { return FindComponentByName(sh_); };
    }
}

void RecreationFrame::StartUp(const StartUpSteps& steps) {
    // Steps are optional; an empty function is skipped, as calling it would throw.
    auto run = [](const std::function<void()>& step) {
        if (step) step();
    };
    try {
        Location = frame_location::kStartUp;
        OpenGraphicsScreen();
        if (form_.restoresLayerStates) LayerStateRestore(sh_);
        run(steps.afterLayerStates);

        Location = frame_location::kParameters;
        view_.ReadZoom();
        // Programs of this form take a copy of the pending flag here and test the copy after the
        // main menu is shown. The others read the parameter itself, just before the menu is shown.
        if (form_.keepsViewResetPending) ViewResetPending = k_.Param.Get(param_byte::kViewResetPending);
        // Nothing of an interrupted hand-over to the utilities survives into this run.
        ClearUtilityBlock(sh_);
        ParameterSyncRoutine(sh_);
        Units = UnitSetup(k_);
        // Sets the display option to 1 before MenuFieldsInit reads it, which makes entry 11 the
        // check-marked one.
        StartLayoutDrawing();

        Location = frame_location::kDirectories;
        if (form_.fileMenu) {
            Directories = ReadDirectorySlots(k_);
        } else {
            k_.Slot.Read(string_slot::kJobDirSlot);
            Directories.job = k_.Xfer.Get();
        }
        Design = DesignNameLookup(sh_);
        k_.Layer.Apply();
        run(steps.afterDirectories);
        run(steps.beforeMenus);

        Location = frame_location::kMenuFiles;
        ModuleResourceLoader(sh_, MenuBaseName);
        k_.Layer.Apply();
        // MenuFieldsInit calls steps.menuFields itself, between the display option and the grid
        // captions; without a file menu the step is called directly. Either way it runs once,
        // after the menus are loaded.
        if (form_.fileMenu) {
            MenuFieldsInit(sh_, Directories, Design.jobName, grid_, view_, steps.menuFields);
            PathCaptions(k_, Directories);
        } else {
            run(steps.menuFields);
        }
        run(steps.afterMenus);

        Location = frame_location::kViewReset;
        auto resetView = [&] {
            k_.View.Set(0, 0, view_.Zoom);
            view_.Redraw();
        };
        if (!form_.keepsViewResetPending && k_.Param.Get(param_byte::kViewResetPending) != 0) resetView();
        k_.Menu.Select(kMainMenu, 0);
        k_.Menu.Show(kMainMenu, 0);
        if (form_.keepsViewResetPending && ViewResetPending != 0) resetView();
        run(steps.afterShow);
        sh_.MessageLineClear();
    } catch (const RunError& error) {
        Fatal(error);
    }
}

void RecreationFrame::OpenGraphicsScreen() {
    sh_.InitCommon();
    sh_.GraphicsModeScreen();
    k_.Slot.Read(string_slot::kSystemDirSlot);
    SystemDirectory = k_.Xfer.Get();
}

void RecreationFrame::StartLayoutDrawing() {
    k_.Gfx.Start25(0);
    k_.Param.Set(param_byte::kViewContent, 0);
    k_.Param.Set(param_byte::kDisplayOption24, 1);
}

void RecreationFrame::WaitForPick(const std::function<void()>& eachReturn) {
    Location = frame_location::kWait;
    k_.Gfx.Refresh();
    k_.Gfx.SetDrawState(1, 1);
    sh_.functionKeyCode() = 0;
    // A reference, not a copy: the tests below see the result block as Track and the
    // pre-processing leave it.
    const ResultBlock& r = sh_.result();
    for (;;) {
        k_.Cursor.Track(1);
        Pick = CursorPick{r.menu, r.item, r.x, r.y};
        // Taken before the pre-processing, which may clear the event.
        InDrawingArea = r.event == 1 && k_.Param.Get(param_byte::kDrawingAreaPick) == 1;
        if (form_.commonEvents)
            events_.EventPreprocess(Pick);
        else if (form_.altKeyZoom)
            view_.AltKeyZoom(Pick);
        // Runs after every return of the cursor, including those that the tests below turn away.
        if (eachReturn) eachReturn();
        // A pick with no entry selected names nothing to do; the menus the pre-processing serves
        // never reach the dispatch, whether it cleared the event or not.
        if (form_.commonEvents && CommonEvents::servedMenu(Pick.menu)) continue;
        if (r.event == 1 && Pick.entry != 0) break;
    }
    pickClick(sh_);
    sh_.MessageLineClear();
    // The entry is read in full before k_.Text.Get fetches its text into Xfer.
    const MenuEntryInfo info = readMenuEntry(sh_, Pick.menu, Pick.entry);
    EntryValue = info.value;
    k_.Text.Get(info.text);
    EntryText = k_.Xfer.Get();
    // From here on an error is reported under the chosen menu and entry instead of the wait.
    Location = frame_location::dispatch(Pick.menu, Pick.entry);
}

void RecreationFrame::LeaveToCaller() {
    // The screen goes back to text mode only when the caller is the main menu program; for others
    // the graphics screen stays.
    if (ReturnName == handover::kMainMenuProgram) sh_.TextModeScreen();
    sh_.chain(ReturnName);
}

void RecreationFrame::ChainTo(std::string_view program, bool returnAddress) {
    // The return address has to be stored before the chain hands control to the other program.
    if (returnAddress) ReturnAddressSet(sh_, program);
    sh_.chain(program);
}

void RecreationFrame::Fatal(const RunError& error) {
    FatalErrorHandler(sh_, error.number(), Location);
}

}  // namespace aw
