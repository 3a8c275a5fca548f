// The directories of the drive that the operator may change: layout symbols, device library, job
// files and backups. A directory is taken only where the suite can reach it again from the setup
// file: a folder of drive C: whose name the file can carry.
#include <array>

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "setup/awconfig.h"
#include "setup/directory_check.h"
#include "setup/setup_screens.h"

namespace aw {

namespace {

// Ties a zone number and a screen row to the string they edit. The member pointer lets one loop
// draw, find and store all four directories, so a further directory needs only a table row with a
// zone number of its own.
struct DirectoryRow {
    int16_t zone;
    int row;
    std::string_view label;
    std::string DirectoryStrings::*value;
};
constexpr std::array<DirectoryRow, 4> kDirectoryRows{{
    {1, 17, "  Layout Symbols      -  ", &DirectoryStrings::layoutLibrary},
    {2, 18, "  Device Library      -  ", &DirectoryStrings::deviceLibrary},
    {3, 19, "  Job Files Disk      -  ", &DirectoryStrings::jobFiles},
    {4, 20, "  Backup Disk         -  ", &DirectoryStrings::backup},
}};
constexpr int16_t kDirectoryAcceptZone = 5;
constexpr std::size_t kShownLength = 32;
constexpr int kMessageRow = 23;

// The first drawing passes redraw as false and uses Define; after an entry the same zone number
// and rectangle go through DefineField.
void directoryRow(Shell& sh, const DirectoryStrings& directories, const DirectoryRow& row, bool redraw) {
    TextScreen& screen = sh.context().screen;
    putText(screen, row.row, 1, 14, 1, row.label);
    if (redraw)
        sh.kernel().Zone.DefineField(row.zone, kShownLength, 30, row.row, 25, row.row);
    else
        sh.kernel().Zone.Define(row.zone, kShownLength, 30, row.row, 25, row.row);
    // Padded or cut to exactly 32 characters, so that a short value wipes out the whole of a
    // longer one shown before it.
    std::string shown = directories.*row.value;
    shown.resize(kShownLength, ' ');
    putText(screen, row.row, 30, 15, 1, shown);
    screen.setColour(10, 1);
}

}  // namespace

// Edits the setup strings in place: a directory that is taken stays taken, and the accept zone
// only leaves the screen.
void AwConfig::DirectorySetup() {
    TextScreen& screen = sh_.context().screen;
    DirectoryStrings& directories = setup_.directories;
    sh_.context().speaker.sound(58, 1);
    screen.setColour(10, 1);
    screen.clear();
    // Values that an earlier write could not put in the file still count as changes here, even if
    // nothing is typed on this screen.
    changed_ = unwritten_;
    constexpr std::array<std::string_view, 8> kHead{
        "SET DISK SUBDIRECTORIES (or disk drive numbers) FOR:",
        "",
        "LAYOUT SYMBOLS     - Library of Layout Graphic Symbols&P/C Shapes (.LAY/.SHP )",
        "DEVICE LIBRARY     - Library of Device Descriptions (.DEV)",
        "JOB FILES DISK     - Database files (.FLA)",
        "                     Postprocessing ASCII files (.GBR/.ART)",
        "BACKUP DISK        - Database Backup Files(.FLA)",
        "-------------------------------------------------------------------------------"};
    for (std::size_t i = 0; i < kHead.size(); ++i)
        putText(screen, 1 + static_cast<int>(i), 1, 15, 1, kHead[i]);
    sh_.kernel().Zone.Define(0, 208);
    for (const DirectoryRow& row : kDirectoryRows) directoryRow(sh_, directories, row, false);
    screen.setColour(14, 1);
    SetupZoneItem(sh_, kDirectoryAcceptZone, "Accept settings", 62, 24);
    screen.setColour(10, 1);
    for (;;) {
        const int16_t zone = SetupZoneWait(sh_);
        sh_.context().speaker.sound(50, 1);
        if (zone == kDirectoryAcceptZone) return;
        const DirectoryRow* row = nullptr;
        for (const DirectoryRow& r : kDirectoryRows)
            if (r.zone == zone) row = &r;
        if (!row) continue;
        putText(screen, kMessageRow, 1, 10, 1, std::string(80, ' '));
        putText(screen, row->row, 25, 10, 1, "New: ");
        putText(screen, row->row, 30, 15, 3, std::string(kShownLength, ' '));
        screen.locate(row->row, 30);
        std::string typed = SetupLineInput(sh_, row->row, 30, "");
        screen.setColour(10, 1);
        if (typed.size() < 2 || typed.size() > kShownLength) {
            sh_.context().speaker.beep();
        } else {
            if (typed.back() != '\\') typed += '\\';
            const DirectoryCheck check = DirectoryProbeOrMake(sh_.context().drive, typed);
            if (check == DirectoryCheck::Refused) {
                sh_.context().speaker.beep();
                putText(screen, kMessageRow, 30, 15, 4, "Unable to find ");
                putText(screen, kMessageRow, screen.column(), 15, 0, typed);
                putText(screen, kMessageRow, screen.column(), 15, 4, " Disk/Subdirectory");
            } else {
                if (check == DirectoryCheck::Made) {
                    putText(screen, kMessageRow, 30, 15, 2, "Made ");
                    putText(screen, kMessageRow, screen.column(), 15, 0, typed);
                    putText(screen, kMessageRow, screen.column(), 15, 2, " Disk/Subdirectory");
                }
                // Reached only for Exists and Made, so a refused entry never replaces the
                // directory in force.
                directories.*row->value = typed;
                changed_ = true;
            }
            screen.setColour(10, 1);
        }
        // Removes the "New: " prompt and the typed text, then draws the row from the stored
        // string: the new directory if it was taken, otherwise the old one.
        putText(screen, row->row, 1, 10, 1, std::string(80, ' '));
        directoryRow(sh_, directories, *row, true);
    }
}

}  // namespace aw
