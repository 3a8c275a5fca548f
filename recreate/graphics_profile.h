#pragma once
// The profile of a graphics program: its shell traits and what the shared graphics rooms need to
// know of it (the view menu and zoom byte, the grid's form, the pick filters, the confirmation
// menus and how it carries the frame). Each graphics program writes its own with designated
// initializers and hands it down; the defaults are those of the recreation programs.
#include "recreate/confirm_box.h"
#include "shell/program_profile.h"
#include "view/grid_switches.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {

// How a program carries the frame.
struct FrameForm {
    // The recreation programs take the layers' display states over from the program before.
    bool restoresLayerStates = true;
    // The builder keeps ViewResetPending as found and redraws after its menus are shown.
    bool keepsViewResetPending = false;
    // The recreation programs' file menu 8 with the three directories of the string slots; the
    // builder keeps only the job directory, in fields of its own menus.
    bool fileMenu = true;
    // The recreation programs pre-process every cursor event; the others at most step the zoom on
    // the Alt keys.
    bool commonEvents = true;
    // Without the pre-processing: the Alt keys step the zoom (the builder; the Gerber input has no
    // Alt-key zoom).
    bool altKeyZoom = true;
};

struct GraphicsProfile {
    ProgramProfile program;
    ViewSettings view;
    GridSettings grid;
    // The program serves the net display switch (the trace and cleanup programs).
    bool netDisplay = false;
    PickingSettings picking;
    ConfirmBoxMenus confirm;
    FrameForm frame;
};

// The recreation programs' shell traits.
inline constexpr ShellTraits kRecreationShellTraits = kDatabaseGraphicsShellTraits;

}  // namespace aw
