#pragma once
// The board statistics screen and the three charts of how segments spread over the conductor
// layers 1 to 14: the statistics program's screens, also offered by the aperture program.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/text_zones.h"

namespace aw {

class Shell;
class TextScreen;

inline constexpr int kChartLayers = 14;

// Segment counts of one chart: the total and layers 1..14 (index 0 is layer 1).
struct LayerSegmentCounts {
    int64_t total = 0;
    std::array<int64_t, kChartLayers> perLayer{};
};

enum class SegmentChart { Traces, Conductors, Groundplanes };

// The counts each chart shows, read from the kernel's database.
LayerSegmentCounts TraceSegmentCounts(Shell& sh);
LayerSegmentCounts ConductorSegmentCounts(Shell& sh);
LayerSegmentCounts GroundplaneSegmentCounts(Shell& sh);
LayerSegmentCounts SegmentCountsOf(Shell& sh, SegmentChart chart);

// The names of layers 1..14: layer k is named by the entry of menu 100 of the loaded menu set whose
// value is k; a layer no entry names is left blank.
std::array<std::string, kChartLayers> LayerNames(Shell& sh);

// One layer's bar: its length in columns (0 for an empty layer), its label and where the label goes.
struct LayerBar {
    int length = 0;
    std::string label;
    int labelColumn = 0;
    bool labelInside = false;  // written white on red inside the bar, else white on blue after it
};
LayerBar LayerBarOf(int64_t count, int64_t total);

// The board statistics' counters.
struct BoardStatistics {
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // the board outline, internal units
    int64_t components = 0;
    int64_t symbols = 0;
    int64_t devices = 0;
    int64_t componentPads = 0;
    int64_t vias = 0;
};
BoardStatistics BoardStatisticsOf(Shell& sh);

// A number as the screens print it: the sign place (a blank when not negative), the digits and a
// blank after them.
std::string PlainNumber(int64_t n);

// Row 1 of a report screen: "FILE: " and the title white on blue, the job name and the date green;
// the cursor stays after the date.
void FileDateHeading(TextScreen& screen, std::string_view jobName, std::string_view title,
                     std::string_view date);


// The text as the only button (zone 1, made current) at the row and column; any pick ends the wait.
void ButtonPickWait(Shell& sh, std::string_view text, int row, int column);

// The screens: each waits for a pick on its continue button and leaves the screen as it is.
void BoardStatisticsScreen(Shell& sh, std::string_view jobName);
void LayerBarChart(Shell& sh, std::string_view jobName, SegmentChart chart);
// Statistics screen n: 0 the board statistics, 1 to 3 the trace, conductor and groundplane charts.
void StatisticsScreen(Shell& sh, std::string_view jobName, int n);

}  // namespace aw
