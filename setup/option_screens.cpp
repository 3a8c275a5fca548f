// The option screens of the setup program that set single defaults: the initial working options
// of the layout graphics, the unit of measure, the menu cursor and the automatic backup.
#include <array>
#include <cmath>

#include "artwork/aperture_list_screens.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/text_screen.h"
#include "setup/awconfig.h"
#include "setup/setup_screens.h"

namespace aw {

namespace {

namespace pos = setup_position;

// The code is what the setup parameters store; the two texts are the same scale as worded for the
// status line and for the clickable list.
struct Zoom {
    int16_t code;
    std::string_view status;
    std::string_view item;
};
constexpr std::array<Zoom, 7> kZooms{{{1, " 10:1 ", " 10:1 "},
                                      {2, " 5:1 ", "  5:1 "},
                                      {5, " 2:1 ", "  2:1 "},
                                      {10, " 1:1 ", "  1:1 "},
                                      {20, " 1:2 ", "  1:2 "},
                                      {50, " 1:5 ", "  1:5 "},
                                      {100, " 1:10 ", "  1:10"}}};

// Zones 1 to 7 are zooms, 8 to 11 grids, 12 and 13 visibility, 14 to 17 grid sizes and 18 to 33
// trace width boxes. The click handler gets an index by subtracting the first number of a range,
// so the ranges must not overlap.
constexpr int16_t kFirstZoomZone = 1;
constexpr int16_t kFirstGridZone = 8;
constexpr int16_t kVisibleZone = 12;
constexpr int16_t kInvisibleZone = 13;
constexpr int16_t kFirstGridValueZone = 14;
constexpr int16_t kFirstBoxZone = 18;
constexpr int16_t kWorkingOptionsAccept = 100;
constexpr int kBoxes = 16;
// Small enough for the 16-bit parameter that holds the interval.
constexpr int kBackupMaximum = 32000;

// The screens of this file begin as the main menu does.
void optionScreenTop(Shell& sh) {
    TextScreen& screen = sh.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    putText(screen, 1, 1, 15, 3, sh.VersionLine);
    screen.setColour(15, 1);
}

// Grids are kept in mils and shown in inches, 50 mils being 0.050 inch. The text is held to six
// characters, the width given to the zone when a size is changed.
std::string gridValueText(double mils) {
    return lastCharacters(" " + FixedDecimalFormatter(static_cast<float>(mils / 1000.0), 3) + kInchMark, 6);
}

void click(Shell& sh) {
    sh.context().speaker.sound(50, 1);
}

// A value read from the setup file that names no zoom, grid or box is shown as it is; it never
// indexes a table.
std::string zoomStatusText(int16_t code) {
    for (const Zoom& z : kZooms)
        if (z.code == code) return std::string(z.status);
    return basicIntegerText(code) + " ";
}

}  // namespace

// Each click changes the setup parameters directly and redraws the status line. The accept zone
// only returns, so there is no way to leave with the earlier values.
void AwConfig::workingOptions() {
    workingOptionsScreen();
    ParameterBlock& p = setup_.parameters;
    TextScreen& screen = sh_.context().screen;
    for (;;) {
        const int16_t zone = SetupZoneWait(sh_);
        click(sh_);
        if (zone == kWorkingOptionsAccept) return;
        if (zone >= kFirstZoomZone && zone < kFirstZoomZone + 7) {
            // Zone 4 is table index 3 and stores code 10, the 1:1 scale. The stored value is the
            // code, not the index.
            p.P(pos::kZoomCode) = kZooms[static_cast<std::size_t>(zone - kFirstZoomZone)].code;
        } else if (zone >= kFirstGridZone && zone < kFirstGridZone + 4) {
            // Grids are stored counted from 1: zone 8 stores 1 and zone 11 stores 4.
            p.P(pos::kSelectedGrid) = static_cast<int16_t>(zone - kFirstGridZone + 1);
        } else if (zone == kVisibleZone || zone == kInvisibleZone) {
            p.P(pos::kGridVisible) = zone == kVisibleZone ? 1 : 0;
        } else if (zone >= kFirstGridValueZone && zone < kFirstGridValueZone + 4) {
            // Zone 15 is grid 2, drawn on row 8 and stored one place after the first grid.
            const int grid = zone - kFirstGridValueZone + 1;
            const std::string line =
                SetupLineInput(sh_, 6, 1, "New value for Grid: " + std::to_string(grid) + " (inch) -");
            // A grid of 0 < v <= 1 inch; one that rounds to 0 mils is no grid, as 0 is none.
            const std::optional<double> mils = typedMils(line, kMilsPerInch);
            const std::optional<int16_t> value =
                mils && *mils > 0 ? milsInRange(mils, 0.5, kMilsPerInch) : std::nullopt;
            // An empty or unusable line leaves the grid as it was, without a beep.
            if (!line.empty() && value) {
                p.P(pos::kGrid1 + grid - 1) = *value;
                screen.setColour(14, 1);
                sh_.kernel().Zone.DefineField(zone, 6, 30, grid + 6, 30, grid + 6);
                putText(screen, grid + 6, 30, 14, 1, gridValueText(*value));
                changed_ = true;
            }
            // Wipes the prompt from row 6. The status line is redrawn because the grid just
            // changed may be the selected one, and the loop goes on from here so that a refused
            // entry does not count as a change.
            putText(screen, 6, 1, 10, 1, std::string(80, ' '));
            WorkingOptionsStatus();
            continue;
        } else if (zone >= kFirstBoxZone && zone < kFirstBoxZone + kBoxes) {
            // Boxes are stored counted from 0, unlike the grids: zone 18 stores 0, which is shown
            // as box B.
            p.P(pos::kTraceWidthBox) = static_cast<int16_t>(zone - kFirstBoxZone);
        } else {
            // A zone outside the ranges changes nothing and leaves the change flag alone.
            continue;
        }
        changed_ = true;
        WorkingOptionsStatus();
    }
}

// Draws the whole screen once, from the parameters. Later clicks redraw only the status line and,
// for a new grid size, its own field.
void AwConfig::workingOptionsScreen() {
    TextScreen& screen = sh_.context().screen;
    const ParameterBlock& p = setup_.parameters;
    optionScreenTop(sh_);
    putText(screen, 2, 20, 15, 1, "INITIAL WORKING OPTIONS (Layout Design) ");
    putText(screen, 4, 1, 15, 4, " Default ZOOM      ");
    putText(screen, 4, 20, 15, 4, "Default   Default Grid:       ");
    putText(screen, 4, 50, 15, 4, "Default TRACE WIDTH Menu box:");
    putText(screen, 5, 1, 15, 4,
            "   Scale:          Grid:     Sizes(inch):       Box:   Width(mm)  Width(inch) ");
    // The current unit decides the background colours of the millimetre and inch columns below.
    const LengthUnit unit = CurrentLengthUnit(sh_);
    sh_.kernel().Zone.Define(0, 208);
    screen.setColour(14, 1);
    for (std::size_t i = 0; i < kZooms.size(); ++i)
        SetupZoneItem(sh_, static_cast<int16_t>(kFirstZoomZone + i), kZooms[i].item, 5,
                      7 + static_cast<int>(i));
    for (int g = 0; g < 4; ++g)
        SetupZoneItem(sh_, static_cast<int16_t>(kFirstGridZone + g), "Gr" + std::to_string(g + 1) + ":", 20,
                      7 + g);
    SetupZoneItem(sh_, kVisibleZone, "VISIBLE", 20, 13);
    SetupZoneItem(sh_, kInvisibleZone, "INVISIBLE", 20, 15);
    for (int g = 0; g < 4; ++g)
        SetupZoneItem(sh_, static_cast<int16_t>(kFirstGridValueZone + g), gridValueText(p.P(pos::kGrid1 + g)),
                      30, 7 + g);
    for (int box = 0; box < kBoxes; ++box) {
        // The boxes run upwards: box 0 is letter B on row 22 and box 15 is letter Q on row 7.
        const int row = 22 - box;
        screen.setColour(14, 1);
        SetupZoneItem(sh_, static_cast<int16_t>(kFirstBoxZone + box),
                      std::string(" ") + static_cast<char>(66 + box) + "  ", 50, row);
        // Only the low byte of the parameter is the width. A width of 0 is shown as ten blanks in
        // both columns instead of as a number.
        const int w = p.P(pos::kFirstTraceWidth + box) & 255;
        const std::string mm = w == 0 ? std::string(10, ' ') : millimetreValue(w, 3, 7) + "mm ";
        const std::string inch = w == 0 ? std::string(10, ' ') : inchValue(w, 3, 7) + kInchMark + "  ";
        putText(screen, row, screen.column(), 15, unit.millimetreBackground(), mm);
        putText(screen, row, screen.column(), 10, 1, "    ");
        putText(screen, row, screen.column(), 15, unit.inchBackground(), inch);
    }
    screen.setColour(14, 1);
    SetupZoneItem(sh_, kWorkingOptionsAccept, "Accept settings", 20, 20);
    WorkingOptionsStatus();
}

// Rebuilds row 24 from the parameters. Each piece starts at the column where the one before it
// ended, so the order of the calls is the order on the screen, and the row is blanked first
// because the pieces vary in length.
void AwConfig::WorkingOptionsStatus() {
    TextScreen& screen = sh_.context().screen;
    const ParameterBlock& p = setup_.parameters;
    putText(screen, 24, 1, 10, 1, std::string(79, ' '));
    putText(screen, 24, 1, 15, 4, "DEFAULT SETTINGS:");
    putText(screen, 24, screen.column(), 10, 1, " ZOOM scale:");
    putText(screen, 24, screen.column(), 7, 0, zoomStatusText(p.P(pos::kZoomCode)));
    putText(screen, 24, screen.column(), 10, 1, " Grid:");
    const int16_t selected = p.P(pos::kSelectedGrid);
    // The selected number is checked before it is used as an offset. With 2 selected the size of
    // the second grid is shown; a number outside 1 to 4 appears as Gr and the number, so no
    // unrelated parameter is read.
    const std::string grid =
        selected >= 1 && selected <= 4
            ? FixedDecimalFormatter(static_cast<float>(p.P(pos::kGrid1 + selected - 1) / 1000.0), 3) +
                  kInchMark + " "
            : "Gr" + basicIntegerText(selected) + " ";
    putText(screen, 24, screen.column(), 7, 0, grid);
    // Only the value 1 counts as visible; whatever else the setup file held is shown as invisible.
    putText(screen, 24, screen.column(), 4, 7, p.P(pos::kGridVisible) == 1 ? " VISIBLE " : " INVISIBLE ");
    putText(screen, 24, screen.column(), 10, 1, " T.Width Menu Box:");
    const int16_t box = p.P(pos::kTraceWidthBox);
    // Box 3 is shown as E, 66 being the code of B; a number outside 0 to 15 is shown in digits.
    putText(screen, 24, screen.column(), 7, 0,
            box >= 0 && box < kBoxes ? std::string(1, static_cast<char>(66 + box)) : basicIntegerText(box));
    screen.setColour(10, 1);
}

namespace {

// A screen of two choices and an accept zone, three rows apart from row 8 at column 22.
void choiceZones(Shell& sh, std::string_view first, std::string_view second) {
    // The callers test for the zone numbers given here: 1 and 2 are the choices in the order of
    // the arguments, and 3 accepts.
    sh.kernel().Zone.Define(0, 208);
    sh.context().screen.setColour(14, 1);
    SetupZoneItem(sh, 1, first, 22, 8);
    SetupZoneItem(sh, 2, second, 22, 11);
    SetupZoneItem(sh, 3, " Accept settings ", 22, 14);
}

void choiceStatus(Shell& sh, std::string_view setting) {
    TextScreen& screen = sh.context().screen;
    putText(screen, 22, 1, 10, 1, std::string(79, ' '));
    putText(screen, 22, 22, 15, 4, "DEFAULT SETTING:");
    putText(screen, 22, screen.column(), 7, 0, setting);
    screen.setColour(10, 1);
}

}  // namespace

// Stores 1 for inches and 0 for millimetres as soon as a choice is clicked.
void AwConfig::unitOfMeasure() {
    TextScreen& screen = sh_.context().screen;
    ParameterBlock& p = setup_.parameters;
    optionScreenTop(sh_);
    putText(screen, 4, 10, 15, 1, "BASIC SYSTEM UNIT OF MEASURE:");
    putText(screen, 5, 10, 15, 1, "(Used for BOARD/FORMAT definition and distance measurement)");
    choiceZones(sh_, " <INCHES>     as Basic Unit of Measure ", " <MILLIMETERS> as Basic Unit of Measure ");
    auto status = [&] {
        choiceStatus(sh_, p.P(pos::kUnitOfMeasure) != 0 ? " <INCHES> " : " <MILLIMETERS> ");
        // The kernel's unit follows the screen at once.
        sh_.kernel().Param.Set(param_byte::kUnitOfMeasure, p.P(pos::kUnitOfMeasure));
    };
    // This first call also hands the stored unit to the kernel, before anything is clicked.
    status();
    for (;;) {
        const int16_t zone = SetupZoneWait(sh_);
        click(sh_);
        if (zone == 3) return;
        if (zone != 1 && zone != 2) continue;
        p.P(pos::kUnitOfMeasure) = zone == 1 ? 1 : 0;
        changed_ = true;
        status();
        click(sh_);
    }
}

// The choice is kept in a local copy and reaches the parameters only on accept, while the kernel
// gets every choice at once so that the operator sees its effect. Accept is the only way out, so
// the two agree when the screen is left.
void AwConfig::menuCursor() {
    TextScreen& screen = sh_.context().screen;
    ParameterBlock& p = setup_.parameters;
    optionScreenTop(sh_);
    putText(screen, 4, 10, 15, 1, "SELECT MENU CURSOR OPTION:");
    choiceZones(sh_, " BLINKING        ", " NONBLINKING     ");
    int16_t c = p.P(pos::kMenuCursorAttribute);
    auto status = [&] { choiceStatus(sh_, (c & 128) != 0 ? " BLINKING " : " NONBLINKING "); };
    status();
    for (;;) {
        const int16_t zone = SetupZoneWait(sh_);
        click(sh_);
        if (zone == 3) {
            p.P(pos::kMenuCursorAttribute) = c;
            return;
        }
        if (zone != 1 && zone != 2) continue;
        // Bit 128 alone stands for blinking and the lower seven bits are carried over. An
        // attribute of 30 becomes 158 when blinking is chosen and 30 again when it is not.
        c = static_cast<int16_t>(zone == 1 ? ((c & 127) | 128) : (c & 127));
        sh_.kernel().Param.Set(param_byte::kMenuCursorAttribute, c);
        changed_ = true;
        status();
    }
}

// One parameter holds both settings: 0 means that the backup is disabled, and another value is the
// interval. A typed interval must therefore never be stored as 0.
void AwConfig::automaticBackup() {
    TextScreen& screen = sh_.context().screen;
    ParameterBlock& p = setup_.parameters;
    optionScreenTop(sh_);
    putText(screen, 3, 20, 15, 1, "AUTOMATIC BACKUP SETUP");
    sh_.kernel().Zone.Define(0, 208);
    screen.setColour(14, 1);
    SetupZoneItem(sh_, 1, "Disable Automatic Backup function", 10, 5);
    SetupZoneItem(sh_, 2, "Enable Automatic Backup function and define interval value", 10, 7);
    SetupZoneItem(sh_, 3, "Accept settings", 10, 9);
    constexpr std::array<std::string_view, 10> kHint{
        "                                               ", " Automatic Backup Interval value=30 means 30 s ",
        " for an AT with 286 processor and 4 MHz clock. ", " Range  for Interval value is from 1 to 32000. ",
        " Interval value must be adjusted  depending on ", " type of currently installed processor and its ",
        " clock frequency. Interval value  defines time ", " lapse  in which system performs Backup  after ",
        " the execution of an function is terminated.   ", "                                               "};
    for (std::size_t i = 0; i < kHint.size(); ++i)
        putText(screen, 13 + static_cast<int>(i), 15, 15, 4, kHint[i]);
    // Reads the parameter afresh at each call, so it has to run after the value is stored.
    auto status = [&] {
        putText(screen, 24, 1, 10, 1, std::string(79, ' '));
        putText(screen, 24, 10, 15, 4, "DEFAULT SETTING:");
        const int16_t interval = p.P(pos::kBackupInterval);
        if (interval == 0) {
            putText(screen, 24, screen.column(), 7, 0, " Automatic Backup disabled ");
        } else {
            putText(screen, 24, screen.column(), 10, 1, " Automatic Backup enabled - Interval value = ");
            putText(screen, 24, screen.column(), 7, 0, basicIntegerText(interval) + " ");
        }
        screen.setColour(10, 1);
    };
    status();
    for (;;) {
        const int16_t zone = SetupZoneWait(sh_);
        click(sh_);
        if (zone == 3) return;
        if (zone == 1) {
            p.P(pos::kBackupInterval) = 0;
        } else {
            // Asks again until the line is empty or holds a number in range. An empty line keeps
            // the interval in force.
            for (;;) {
                putText(screen, 11, 1, 10, 1, std::string(80, ' '));
                putText(screen, 11, 15, 10, 1, "Backup Interval value (1 to 32000) - ");
                screen.setColour(7, 0);
                const std::string line = ReadScreenLine(sh_);
                // The prompt row is wiped before the answer is judged, so a refused number is gone
                // when the prompt returns.
                putText(screen, 11, 1, 10, 1, std::string(80, ' '));
                if (line.empty()) break;
                double value = 0;
                parseBasicNumber(line, value);
                // The range is tested before rounding: 0.7 is refused although it would round to
                // 1, and 32000.4 is refused too. What passes therefore rounds to 1 to 32000, which
                // fits 16 bits and cannot be mistaken for disabled.
                if (value > kBackupMaximum || value < 1) {
                    sh_.context().speaker.beep();
                    continue;
                }
                // Fractions are rounded to the nearest whole number, so 30.5 is stored as 31.
                p.P(pos::kBackupInterval) = static_cast<int16_t>(std::lround(value));
                break;
            }
        }
        changed_ = true;
        status();
    }
}

}  // namespace aw
