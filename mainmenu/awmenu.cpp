/*
 * Brings the kernel's state up to date, then alternates between drawing the text menu and polling
 * it. The setup file is read into setup_, pushed to the kernel and later lent to the help viewer;
 * a failed read or a pending request file leads to the setup program before any menu appears. A
 * pick arrives as a zone number, which dispatch looks up in kItems. Chained programs, the file
 * directories and quitting do not come back; help and a cancelled user routine do, and dispatch's
 * result then decides whether the screen is redrawn.
 */
#include "mainmenu/awmenu.h"

#include <array>

#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "mainmenu/help_viewer.h"
#include "mainmenu/setup_push.h"
#include "mainmenu/user_programs.h"
#include "mainmenu/user_routines.h"
#include "platform/basic_number.h"
#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "shell/module_resources.h"
#include "utilities/text_zones.h"

namespace aw {

namespace {

constexpr std::string_view kSetupRequestFile = "SETUP.CHK";

struct Heading {
    // The heading is drawn just before the item of this zone: 4 puts INITIAL OPERATIONS on row 13,
    // above item 4 on row 15.
    int16_t beforeZone;
    int row;
    int column;
    std::string_view text;
};
constexpr std::array<Heading, 4> kHeadings{{
    {1, 5, 1, "GENERAL FUNCTIONS:"},
    {4, 13, 1, "INITIAL OPERATIONS:"},
    {6, 5, 49, "ADVANCED OPERATIONS:"},
    {9, 13, 49, "FINISHING OPERATIONS:"},
}};

// Locations the error trap reports: the step that was running.
enum Location : int {
    kAtMenuScreen = 100,
    kAtPoll = 200,
    kAtDispatch = 300,  // + the zone
};

}  // namespace

// Keep the rows in zone order: menuScreen registers them in this order without passing a zone
// number, while dispatch searches by the zone field.
const AwMenu::Item AwMenu::kItems[11] = {
    {1, 7, 3, "Set Up Default Parameters", Action::Chain, "AWCONFIG"},
    {2, 9, 3, "File Directories", Action::FileDirectories, {}},
    {3, 11, 3, "Execute User Coded Software Routine", Action::UserRoutine, {}},
    {4, 15, 3, "Create & Present Artwork Files", Action::Chain, "AWIMPORT"},
    {5, 17, 3, "Create Layout Artwork Database", Action::Chain, "AWBUILD"},
    {6, 7, 50, "Recreate Components", Action::Chain, "AWCOMPS"},
    {7, 9, 50, "Recreate Vias", Action::Chain, "AWHOLES"},
    {8, 11, 50, "Recreate Traces & Wirelist", Action::Chain, "AWTRACKS"},
    {9, 15, 50, "Artwork Leftovers Cleanup", Action::Chain, "AWSWEEP"},
    {10, 20, 10, "HELP", Action::Help, {}},
    {11, 20, 60, "QUIT JOB", Action::QuitJob, {}},
};

AwMenu::AwMenu(ProgramContext& context) : sh_(context, kProfile) {}

void AwMenu::run() {
    sh_.InitCommon();
    KernelClient& k = sh_.kernel();
    jobBackupCheck();
    k.AuxParam.Set(param_word::kLastKeyWord, 0);
    k.Slot.Read(string_slot::kSystemDirSlot);
    systemDirectory_ = k.Xfer.Get();
    aperture_.emplace(sh_, systemDirectory_, kMainMenuLoader);
    sh_.context().screen.setKeyLegend(false);
    sh_.functionKeyCode() = 0;

    setupFileReader();
    SetupPush(sh_, setup_);
    setupCheck();
    aperture_->ApertureNameRead();
    // A table already marked as loaded is kept, so coming back from another program does not load
    // it again.
    if (k.Param.Get(param_byte::kApertureTableLoaded) == 0) loadApertureTable();
    ModuleResourceLoader(sh_, kOwnName);

    for (;;) {
        // Only errors from drawing, polling and dispatch are trapped; a RunError from the entry
        // steps above leaves run. The trap itself does not return to the loop.
        try {
            menuScreen();
            eventLoop();
        } catch (const RunError& e) {
            runtimeErrorTrap(e);
        }
    }
}

// Status 0 from BackupDue ends the check. Otherwise name 1 is fetched, and if that fails BACKUP is
// set in its place before Backup(1) runs.
void AwMenu::jobBackupCheck() {
    KernelClient& k = sh_.kernel();
    k.DbJob.BackupDue();
    if (sh_.result().status == 0) return;
    k.DbJob.GetName(1);
    if (sh_.result().status != 0) k.DbJob.SetName(1, "BACKUP");
    k.DbJob.Backup(1);
}

void AwMenu::setupFileReader() {
    if (SetupFileReader(sh_, systemDirectory_, setup_)) return;
    // Nothing of the file reaches the kernel: the setup program builds it anew.
    aperture_->ApertureNameRead();
    loadApertureTable();
    toSetupProgram();
}

void AwMenu::setupCheck() {
    DosDrive& drive = sh_.context().drive;
    try {
        // Opening the file is the test, and any RunError counts as no request. The reader lives
        // only inside the try block, so it is destroyed before the file is removed.
        SequentialInput probe(drive, kSetupRequestFile);
    } catch (const RunError&) {
        return;
    }
    // A request acts once.
    drive.removeFile(kSetupRequestFile);
    aperture_->ApertureNameRead();
    loadApertureTable();
    toSetupProgram();
}

void AwMenu::loadApertureTable() {
    const int16_t status = aperture_->ApertureTableLoad(aperture_->currentName());
    // A failed load stores 0, so the next entry to the menu tries again.
    sh_.kernel().Param.Set(param_byte::kApertureTableLoaded, status == 0 ? 1 : 0);
}

void AwMenu::toSetupProgram() {
    sh_.chain(kSetupProgram);
}

void AwMenu::menuScreen() {
    location_ = kAtMenuScreen;
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    screen.locate(1, 1);
    screen.setColour(15, 3);
    screen.print(sh_.VersionLine);
    screen.setColour(15, 1);
    screen.locate(3, 1);
    screen.print("                       M A I N    M E N U ");

    MenuItemZones items(sh_);
    items.ZoneListReset();
    for (const Item& item : kItems) {
        for (const Heading& h : kHeadings) {
            if (h.beforeZone != item.zone) continue;
            screen.setColour(15, 1);
            screen.locate(h.row, h.column);
            screen.print(h.text);
        }
        screen.setColour(14, 1);
        items.ItemText = std::string(item.text);
        items.Column = static_cast<int16_t>(item.column);
        items.Row = static_cast<int16_t>(item.row);
        items.MenuItemZone();
    }

    screen.setColour(15, 4);
    screen.locate(22, 3);
    screen.print(std::string(73, ' '));
    screen.locate(23, 3);
    screen.print(" To change without MOUSE to Default Parameters Setup Menu - strike <F1>. ");
    screen.locate(24, 3);
    screen.print(std::string(73, ' '));

    screen.locate(22, 3);
    screen.setColour(15, 0);
    screen.print(" Currently selected Aperture Table file: ");
    std::string name = " " + aperture_->currentName();
    // One leading space plus at most nine characters of the name; with the 41 characters before it
    // and the 22 spaces after, the line fills the 73-column box.
    name.resize(10, ' ');
    screen.setColour(15, 3);
    screen.print(name);
    screen.setColour(15, 0);
    screen.print(std::string(22, ' '));
    screen.setColour(10, 1);
}

void AwMenu::eventLoop() {
    KernelClient& k = sh_.kernel();
    for (;;) {
        location_ = kAtPoll;
        k.Input.Poll(1);
        // This word is 1 after F1 and later holds the picked zone. The two meanings cannot clash:
        // zone 1 leads to the same setup program, and that chain does not come back.
        if (sh_.functionKeyCode() == 1) chainWithFallback(kSetupProgram);
        if (sh_.result().event == 0) continue;
        sh_.context().speaker.sound(50, 1);
        // The key word holds the picked zone for the dispatch.
        sh_.functionKeyCode() = sh_.result().item;
        k.Param.Set(param_byte::kViewResetPending, 1);
        if (dispatch(sh_.functionKeyCode())) return;
    }
}

bool AwMenu::dispatch(int16_t zone) {
    for (const Item& item : kItems) {
        if (item.zone != zone) continue;
        location_ = kAtDispatch + zone;
        switch (item.action) {
            case Action::Chain:
                // No break is needed: chainWithFallback, fileDirectories and quitJob are
                // [[noreturn]], so control cannot run on into the next case.
                chainWithFallback(item.program);
            case Action::FileDirectories:
                fileDirectories();
            case Action::UserRoutine:
                userRoutine();
                // The launcher clears the screen even when the operator then cancels, so the menu
                // has to be drawn again.
                return true;
            case Action::Help:
                return HelpViewer(sh_, setup_.parameters).run();
            case Action::QuitJob:
                quitJob();
        }
    }
    return false;
}

void AwMenu::fileDirectories() {
    UtilityCall call;
    call.function = utility_function::kLists;
    call.subFunction = 0;
    call.arguments[0] = "FILE    ";
    CallUtilities(sh_, call);
}

void AwMenu::userRoutine() {
    std::optional<std::string> name = UserRoutineLauncher(sh_).run();
    if (!name) return;
    // Only a name shaped as a program name is ever looked for.
    if (isProgramName(programNameOf(*name))) {
        // A chain that throws RunError falls through to the same message as a badly shaped name.
        // The restart below stands outside this try, so an error there reaches the trap in run.
        try {
            sh_.chain(*name);
        } catch (const RunError&) {
        }
    }
    TextScreen& screen = sh_.context().screen;
    screen.locate(23, 60);
    screen.print("NOT FOUND !");
    sh_.context().speaker.beep();
    sh_.chain(kOwnName);
}

void AwMenu::quitJob() {
    sh_.context().screen.setColour(7, 0);
    sh_.context().screen.clear();
    sh_.end();
}

void AwMenu::chainWithFallback(std::string_view program) {
    sh_.MessageText = std::string(program);
    sh_.ChainWithFallback();
}

void AwMenu::runtimeErrorTrap(const RunError& error) {
    TextScreen& screen = sh_.context().screen;
    // The error may come while the help drawing holds the graphics screen: the text screen must show.
    sh_.TextModeScreen();
    screen.setColour(4, 9);
    screen.print("ERR: " + basicIntegerText(error.number()) + " ");
    // The location follows in the next print zone, as a comma in a PRINT list places it.
    int column = 1;
    while (column <= screen.column()) column += 14;
    if (column > TextScreen::kColumns - 13) {
        screen.newLine();
        column = 1;
    }
    screen.locate(screen.row(), column);
    screen.print(basicIntegerText(error.location() != 0 ? error.location() : location_) + " ");
    screen.setColour(10, 1);
    screen.newLine();
    screen.printLine();
    screen.print("Strike any key to continue");
    sh_.context().keyboard.read();
    sh_.chain(kErrorProgram);
}

}  // namespace aw
