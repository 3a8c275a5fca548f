/*
 * Shows how full the kernel's database partitions are and hands the other charts to
 * StatisticsScreen. run takes the job name and the caller's name first, then menuScreen loops: it
 * draws the menu, waits for a zone, opens the chosen report and draws everything again. The Return
 * zone leaves the loop by chaining to the caller. A RunError from the menu or its reports ends the
 * program with its number and location on the screen.
 */
#include "apertures/awcount.h"

#include "apertures/statistics_screens.h"
#include "artwork/aperture_list_screens.h"
#include "browser/handover_items.h"
#include "platform/clock.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"

namespace aw {

namespace {
constexpr int kFullPermille = 900;
}

std::string UsageText(int16_t permille) {
    return RightAligned(FixedDecimalFormatter(static_cast<float>(permille) / 10.0f, 1), 10) + "% ";
}

// The limit itself still counts as normal: 900 gives 2 and 901 gives 4.
int UsageBackground(int16_t permille) {
    return permille > kFullPermille ? 4 : 2;
}

void AwCount::run() {
    sh_.InitCommon();
    sh_.TextModeScreen();
    jobName_ = DesignNameLookup(sh_).jobName;
    caller_ = ReturnAddressTake(sh_);
    try {
        menuScreen();
    } catch (const RunError& e) {
        // The general error trap: what failed and where, and the end of the program.
        TextScreen& screen = sh_.context().screen;
        screen.setColour(7, 0);
        screen.clear();
        screen.locate(1, 1);
        screen.print("ERR:" + std::to_string(e.number()) + "/" + std::to_string(e.location()));
        sh_.end();
    }
}

void AwCount::menuScreen() {
    TextScreen& screen = sh_.context().screen;
    for (;;) {
        screen.setColour(10, 1);
        screen.clear();
        screen.locate(1, 1);
        screen.setColour(15, 3);
        screen.print(sh_.VersionLine);
        screen.locate(3, 1);
        screen.setColour(15, 1);
        screen.print("               CURRENT LAYOUT DATABASE STATISCTICS");
        sh_.kernel().Zone.Define(0, 208);
        static constexpr ZoneItem kItems[] = {
            {kMemoryZone, 6, 20, "Memory usage"},
            {kBoardZone, 8, 20, "Board statistics"},
            {kTraceChartZone, 10, 20, "Trace segments spread on layers"},
            {kConductorChartZone, 12, 20, "Conductor segments spread on layers"},
            {kGroundplaneChartZone, 14, 20, "Groundplane segments spread on layers"},
            {kReturnZone, 17, 20, "Return"}};
        PlaceZoneItems(sh_, kItems);
        screen.locate(22, 15);
        screen.setColour(10, 1);
        screen.print("Currently loaded Layout Database: ");
        screen.setColour(7, 0);
        // Cut and filled to 8 so that the field keeps its width: DEMO is shown with four blanks
        // behind it.
        std::string job = jobName_.substr(0, 8);
        job.resize(8, ' ');
        screen.print(" " + job + " ");
        screen.setColour(10, 1);

        int16_t zone = 0;
        // An event on something other than a menu zone still sounds, but the wait goes on and the
        // menu is not redrawn.
        for (;;) {
            sh_.kernel().Input.Poll(1);
            if (sh_.result().event == 0) continue;
            sh_.context().speaker.sound(50, 1);
            zone = sh_.result().item;
            if (zone == kMemoryZone || zone == kBoardZone || zone == kTraceChartZone ||
                zone == kConductorChartZone || zone == kGroundplaneChartZone || zone == kReturnZone)
                break;
        }
        // The code relies on chain not coming back; otherwise 100 would reach StatisticsScreen as
        // chart 98.
        if (zone == kReturnZone) sh_.chain(caller_);
        // Zones 2 to 5 become chart numbers 0 to 3, so these zone constants must stay consecutive.
        if (zone == kMemoryZone)
            memoryUsageScreen();
        else
            StatisticsScreen(sh_, jobName_, zone - kBoardZone);
    }
}

void AwCount::memoryUsageScreen() {
    TextScreen& screen = sh_.context().screen;
    KernelClient& k = sh_.kernel();
    sh_.TextModeScreen();
    FileDateHeading(screen, jobName_, "     SYSTEM MEMORY USAGE STATISTICS       DATE: ", ClockNow().date);
    screen.newLine();
    screen.newLine();
    screen.newLine();
    screen.setColour(15, 1);
    screen.print("      MEMORY PARTITION:            USAGE:");
    screen.newLine();
    screen.newLine();
    // The Usage call is passed in and run just before record word 8 is read, because the
    // partitions all answer in the same words. A value of 905 prints as 90.5 on colour 4.
    auto line = [&](const char* label, auto usage) {
        usage();
        const int16_t permille = sh_.words().record[8];
        screen.setColour(10, 1);
        screen.print(label);
        screen.setColour(15, UsageBackground(permille));
        screen.print(UsageText(permille));
        screen.setColour(10, 1);
        screen.newLine();
    };
    line("    Library Symbol Memory:      ", [&] { k.DbSymbols.Usage(1); });
    line("    Device Descriptions:        ", [&] { k.DbDevices.Usage(1); });
    line("    Components:                 ", [&] { k.DbComponents.Usage(1); });
    line("    Traces:                     ", [&] { k.DbTraces.Usage(1); });
    line("    Vias:                       ", [&] { k.DbVias.Usage(1); });
    line("    Nets:                       ", [&] { k.DbNets.Usage(1); });
    line("    Texts:                      ", [&] { k.DbTexts.Usage(1); });
    // Without this wait the menu would clear the figures at once.
    ButtonPickWait(sh_, " Continue.... ", 22, 20);
}

}  // namespace aw
