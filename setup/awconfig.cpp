/*
 * Runs the setup menu as an endless loop: each pass draws the menu, waits for a zone, runs that
 * zone's screen on the values in setup_ and writes the setup file if something changed. Two flags
 * carry the unsaved state between passes: changed_ belongs to the current pass, unwritten_
 * survives a failed write or a run-time error and feeds the next pass. The start has a fixed
 * order, because the system directory must be known before the aperture loader is built and the
 * setup file is read.
 */
#include "setup/awconfig.h"

#include <array>

#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/text_screen.h"
#include "setup/parameter_editors.h"
#include "setup/setup_screens.h"
#include "shell/module_resources.h"

namespace aw {

namespace {

struct MenuItem {
    int16_t zone;
    int column;
    int row;
    std::string_view text;
};
constexpr std::array<MenuItem, 13> kMenuItems{{
    {AwConfig::kWorkingOptionsZone, 5, 6, "Initial Working Options"},
    {AwConfig::kTextSizeZone, 5, 8, "Text Size Table"},
    {AwConfig::kTraceWidthZone, 5, 10, "Graphics Menu Trace Width Table"},
    {AwConfig::kPadSizeZone, 5, 12, "Symbol Creation Pad Sizes"},
    {AwConfig::kTextLineWidthZone, 5, 14, "Text Lines Width Table"},
    {AwConfig::kSelectApertureZone, 5, 18, "Select Aperture Table file"},
    {AwConfig::kUpdateApertureZone, 5, 20, "Update Aperture Table file"},
    {AwConfig::kDisplayOptionsZone, 45, 6, "Graphics Display Options"},
    {AwConfig::kUnitZone, 45, 8, "System Unit of Measure"},
    {AwConfig::kMenuCursorZone, 45, 10, "Menu Cursor Display Options"},
    {AwConfig::kBackupZone, 45, 12, "Automatic Backup Setup"},
    {AwConfig::kDirectoriesZone, 45, 18, "Disk/Subdirectories for KRVL files"},
    {AwConfig::kReturnZone, 60, 24, "Return to MAIN MENU"},
}};

// Row comes before column here, while MenuItem holds column before row. A heading is drawn just
// ahead of the item whose zone it names, so beforeZone must match an entry of kMenuItems or the
// heading does not appear.
struct Heading {
    int16_t beforeZone;
    int row;
    int column;
    std::string_view text;
};
constexpr std::array<Heading, 4> kHeadings{{
    {AwConfig::kWorkingOptionsZone, 4, 1, " DESIGN OPTIONS:"},
    {AwConfig::kSelectApertureZone, 16, 1, " GERBER ASCII File preprocessing:"},
    {AwConfig::kDisplayOptionsZone, 4, 40, "GENERAL OPTIONS:"},
    {AwConfig::kDirectoriesZone, 16, 40, "INPUT/OUTPUT:"},
}};

constexpr int kF1PressesForDevices = 3;

}  // namespace

void AwConfig::run() {
    sh_.InitCommon();
    KernelClient& k = sh_.kernel();
    // The slot read leaves the directory in the transfer text, and Get must fetch it before
    // another kernel call uses that text.
    k.Slot.Read(string_slot::kSystemDirSlot);
    systemDirectory_ = k.Xfer.Get();
    aperture_.emplace(sh_, systemDirectory_, kSetupProgramLoader);
    ModuleResourceLoader(sh_, kOwnName);
    devices_ = DeviceListRead(sh_.context().drive);
    const SetupLoad load = SetupFileLoad(sh_, systemDirectory_, setup_);
    // A defective file is kept and told of; a missing one the main menu has told of already.
    if (load.outcome == SetupLoadOutcome::Defective) SetupDefectiveNotice(sh_, load);
    if (load.outcome != SetupLoadOutcome::Loaded) {
        // Without a loaded file the values in memory count as changed, and the device is chosen
        // before the menu is shown for the first time.
        changed_ = true;
        DeviceSelection();
    }
    aperture_->ApertureNameRead();
    // SetupMainMenu returns after each handled choice, so every pass redraws the menu. A run-time
    // error from a screen ends only that pass. The program is left from inside the calls, not by
    // this loop ending.
    for (;;) {
        try {
            SetupMainMenu();
        } catch (const RunError& e) {
            SetupErrorTrap(e);
        }
    }
}

void AwConfig::SetupMainMenu() {
    sh_.SetupPressCounter = 0;
    // Starting from unwritten_ rather than false makes a failed write repeat: the next accepted
    // screen writes the file even if the operator changed nothing on it.
    changed_ = unwritten_;
    mainMenuScreen();
    for (;;) {
        sh_.kernel().Input.Poll(1);
        // The F1 count is tested before the event, since a key press need not bring a zone event.
        // Any zone event sets the count back to 0, so F1, F1, a menu choice and F1 leaves it at 1
        // and does not open the device selection.
        if (sh_.SetupPressCounter == kF1PressesForDevices) {
            DeviceSelection();
            return;
        }
        if (sh_.result().event == 0) continue;
        const int16_t zone = sh_.result().item;
        sh_.context().speaker.sound(50, 1);
        sh_.SetupPressCounter = 0;
        // False means the zone is no menu item: polling goes on and the screen stays as drawn.
        // True goes back to run, which draws the menu again.
        if (dispatch(zone)) return;
    }
}

void AwConfig::mainMenuScreen() {
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    screen.setColour(10, 1);
    screen.clear();
    putText(screen, 1, 1, 15, 3, sh_.VersionLine);
    putText(screen, 2, 20, 15, 1, "DEFAULT PARAMETERS SETUP");
    sh_.kernel().Zone.Define(0, 208);
    for (const MenuItem& item : kMenuItems) {
        for (const Heading& h : kHeadings)
            if (h.beforeZone == item.zone) putText(screen, h.row, h.column, 15, 1, h.text);
        // Set again for each item, because a heading printed just before it uses colour 15.
        screen.setColour(14, 1);
        SetupZoneItem(sh_, item.zone, item.text, item.column, item.row);
    }
    putText(screen, 2, 56, 15, 4, " To select Mouse Device: ");
    putText(screen, 3, 56, 15, 4, " Strike <F1> three times ");
    putText(screen, 24, 5, 15, 0, " Selected Aperture Table file: ");
    std::string name = aperture_->currentName();
    // Nine characters hold the longest text, "undefined"; a table name of at most eight is padded,
    // so the coloured field keeps its width.
    name.resize(9, ' ');
    putText(screen, 24, screen.column(), 15, 5, name);
    putText(screen, 24, screen.column(), 15, 0, " ");
    screen.setColour(10, 1);
}

// Cases that break go on to SetupAccept, which writes the setup file if needed. Cases that return
// true themselves bypass it: the aperture selection works on aperture_ and not on setup_, and the
// other two leave the menu. A new screen that edits setup_ must therefore end with break.
bool AwConfig::dispatch(int16_t zone) {
    ParameterBlock& p = setup_.parameters;
    switch (zone) {
        case kWorkingOptionsZone:
            workingOptions();
            break;
        case kTextSizeZone:
            TextSizeTableEditor(sh_, p, changed_);
            break;
        case kTraceWidthZone:
            TraceWidthTableEditor(sh_, p, changed_);
            break;
        case kPadSizeZone:
            PadSizeDefaultsEditor(sh_, p, changed_);
            break;
        case kTextLineWidthZone:
            TextLineWidthTableEditor(sh_, p, changed_);
            break;
        case kSelectApertureZone:
            selectApertureTable();
            return true;
        case kUpdateApertureZone:
            // Every screen has written what it changed when it was accepted: nothing is left unsaved.
            ReturnAddressSet(sh_, kApertureEditor);
            return true;
        case kDisplayOptionsZone:
            displayOptions();
            break;
        case kUnitZone:
            unitOfMeasure();
            break;
        case kMenuCursorZone:
            menuCursor();
            break;
        case kBackupZone:
            automaticBackup();
            break;
        case kDirectoriesZone:
            DirectorySetup();
            break;
        case kReturnZone:
            leaveToMainMenu();
            return true;
        default:
            return false;
    }
    SetupAccept();
    return true;
}

// Leaves changed_ as it is; the next SetupMainMenu sets it from unwritten_, which a successful
// write has just made false.
void AwConfig::SetupAccept() {
    if (!changed_) return;
    // A write that fails leaves the old file; the changes stay marked for the next accept.
    unwritten_ = !SetupFileWriter(sh_, systemDirectory_, setup_);
}

void AwConfig::SetupErrorTrap(const RunError& error) {
    sh_.context().speaker.beep();
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    screen.setColour(10, 1);
    screen.clear();
    screen.printLine("ERR:" + basicIntegerText(error.number()) + " " + basicIntegerText(error.location()));
    screen.printLine(kStrikeAnyKeyText);
    sh_.context().keyboard.read();
    // What was changed and not yet written stays in memory and goes with the next accept.
    unwritten_ = unwritten_ || changed_;
}

void AwConfig::selectApertureTable() {
    ApertureTableSelect(sh_, *aperture_);
}

void AwConfig::leaveToMainMenu() {
    sh_.context().speaker.sound(58, 1);
    // A chain that fails raises RunError. It is dropped here on purpose, so that control falls
    // through to the message and the program ends instead of returning to the setup menu through
    // the error trap in run.
    try {
        sh_.chain(kMainMenuProgram);
    } catch (const RunError&) {
    }
    sh_.context().speaker.beep();
    sh_.context().speaker.beep();
    TextScreen& screen = sh_.context().screen;
    screen.clear();
    screen.print("MAIN MENU not available ");
    sh_.end();
}

}  // namespace aw
