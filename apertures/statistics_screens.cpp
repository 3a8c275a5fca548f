/*
 * Gathers counts from the kernel's database and paints them as text screens, one of plain board
 * figures and three of per-layer bars. StatisticsScreen picks the screen; each screen collects its
 * numbers first, then paints, then waits in ButtonPickWait for a pick. The kernel is asked through
 * calls that leave their answers in the shared result block and record words, so a value has to be
 * copied out before the next call replaces it. The record walks stop on a non-zero status or on a
 * position that fails to advance. LayerBarChart joins the counts of SegmentCountsOf with the names
 * of LayerNames and lets LayerBarOf do the arithmetic for each row.
 */
#include "apertures/statistics_screens.h"

#include <algorithm>

#include "artwork/screen_buttons.h"
#include "platform/clock.h"
#include "shell/shell.h"
#include "utilities/text_zones.h"

namespace aw {

namespace {

constexpr int kMenuEntriesScanned = 200;
constexpr int kLayerMenu = 100;
constexpr int kNameColumns = 10;
constexpr int kTrackColumns = 70;
// Screen columns count from 1, so the ten name columns are 1 to 10, the track starts at 11 and its
// 70 columns end at 80.
constexpr int kBarColumn = kNameColumns + 1;
// The primitives on these layers are no conductor: 0 is the outline, 15 the silk screen.
constexpr int kNoConductorLow = 0;
constexpr int kNoConductorHigh = 15;

int16_t R(Shell& sh, int i) {
    return sh.words().record[static_cast<std::size_t>(i)];
}

// The caller must have checked that `at + width` lies within the bytes, as nothing is checked
// here. A width of 2 is sign-extended, so FF FF gives -1, and each byte passes through unsigned
// char so that one above 127 does not smear its sign over the higher bits.
int32_t littleEndian(std::string_view bytes, std::size_t at, int width) {
    uint32_t v = 0;
    for (int b = 0; b < width; ++b)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]))
             << (8 * b);
    return width == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// Every record of a partition in its order: `next` asks for the record after a position, `body`
// sees it before anything else overwrites the record words.
template <class Next, class Body>
void walkRecords(Shell& sh, Next next, Body body) {
    int16_t position = 0;
    for (;;) {
        next(position);
        if (sh.result().status != 0) return;
        // The link to the following record is saved before `body` runs, because the bodies make
        // kernel calls of their own and word 13 would then belong to another record.
        const int16_t after = R(sh, 13);
        body();
        // A position that does not advance would go round for ever.
        if (after <= position) return;
        position = after;
    }
}

// Every primitive of the symbol that lies on a conductor layer, counted on its layer (mirrored
// layers are counted on their mirror image).
void addSymbolPrimitives(Shell& sh, int16_t symbol, bool mirrored, LayerSegmentCounts& counts) {
    KernelClient& k = sh.kernel();
    int16_t continuation = 0;
    for (;;) {
        k.DbSymbols.NextElement(symbol, continuation);
        if (sh.result().status != 0) return;
        const int layer = R(sh, 7);
        const int16_t next = R(sh, 15);
        if (layer != kNoConductorLow && layer != kNoConductorHigh && layer > 0 && layer < 16) {
            // Exclusive-or with 15 turns the layer stack over: 1 becomes 14, 3 becomes 12 and 14
            // becomes 1. The test above admits just 1 to 14, and the result stays in that range,
            // so the total and the layer counts grow together.
            const int on = mirrored ? (layer ^ 15) : layer;
            ++counts.total;
            if (on >= 1 && on <= kChartLayers) ++counts.perLayer[static_cast<std::size_t>(on - 1)];
        }
        // A continuation that does not advance would go round for ever.
        if (next <= continuation) return;
        continuation = next;
    }
}

void printIn(TextScreen& screen, int fg, int bg, std::string_view text) {
    screen.setColour(fg, bg);
    screen.print(text);
}

// The result has exactly `width` characters, cut or filled with blanks. The chart relies on this:
// a shorter or longer layer name would shift the track printed straight after it.
std::string fitted(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}

}  // namespace

// The zone list is cleared first so that zones of an earlier screen cannot be hit. The wait ends
// on the first non-zero event and does not look at which zone was picked.
void ButtonPickWait(Shell& sh, std::string_view text, int row, int column) {
    ScreenButtons buttons(sh);
    buttons.ZoneListClear();
    buttons.Zone = ScreenButtons::kContinueZone;
    buttons.Row = static_cast<int16_t>(row);
    buttons.Column = static_cast<int16_t>(column);
    buttons.ButtonShow(text);
    do {
        sh.kernel().Input.Poll(1);
    } while (sh.result().event == 0);
}

void FileDateHeading(TextScreen& screen, std::string_view jobName, std::string_view title,
                     std::string_view date) {
    screen.locate(1, 1);
    printIn(screen, 15, 1, "FILE: ");
    printIn(screen, 10, 1, jobName);
    printIn(screen, 15, 1, title);
    printIn(screen, 10, 1, date);
}

// `n` must be 0 to 3, since it indexes the table as `n - 1` without a check; 3 reaches the last
// entry, Groundplanes.
void StatisticsScreen(Shell& sh, std::string_view jobName, int n) {
    if (n == 0) return BoardStatisticsScreen(sh, jobName);
    static constexpr SegmentChart kCharts[] = {SegmentChart::Traces, SegmentChart::Conductors,
                                               SegmentChart::Groundplanes};
    LayerBarChart(sh, jobName, kCharts[n - 1]);
}

std::string PlainNumber(int64_t n) {
    return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

LayerSegmentCounts TraceSegmentCounts(Shell& sh) {
    KernelClient& k = sh.kernel();
    LayerSegmentCounts counts;
    k.DbTraces.LayerCounts(0, 0);
    if (sh.result().status != 0) return counts;
    const std::string bytes = k.Xfer.Get(255);
    // The 32-bit counts after the sixteen words are whole where a word would stop at 32,767.
    constexpr std::size_t kWords = 16 * 2;
    // The wide form needs 32 bytes of words and 17 counts of 4 bytes, 100 in all. Layer 1 is then
    // at byte 36, layer 14 at byte 88 and the total at byte 96, index 16 of the wide counts.
    constexpr std::size_t kWide = kWords + 17 * 4;
    if (bytes.size() >= kWide) {
        for (int layer = 1; layer <= kChartLayers; ++layer)
            counts.perLayer[static_cast<std::size_t>(layer - 1)] =
                littleEndian(bytes, kWords + 4 * static_cast<std::size_t>(layer), 4);
        counts.total = littleEndian(bytes, kWords + 16 * 4, 4);
        return counts;
    }
    // With fewer than 100 bytes the total comes from the record words and the layers from 16-bit
    // words, layer k at byte 2k. Below 32 bytes only the total is filled in and the layers stay 0.
    counts.total = R(sh, 1);
    if (bytes.size() < kWords) return counts;
    for (int layer = 1; layer <= kChartLayers; ++layer)
        counts.perLayer[static_cast<std::size_t>(layer - 1)] =
            littleEndian(bytes, 2 * static_cast<std::size_t>(layer), 2);
    return counts;
}

LayerSegmentCounts ConductorSegmentCounts(Shell& sh) {
    KernelClient& k = sh.kernel();
    LayerSegmentCounts counts;
    walkRecords(
        sh, [&](int16_t position) { k.DbComponents.Next(position); },
        [&] {
            // Both words are copied before GetData and Info replace the record. The symbol is
            // counted again for each component that uses it, so 5 components sharing a symbol of
            // 20 conductor primitives add 100.
            const int16_t component = R(sh, 10);
            const int16_t symbol = R(sh, 1);
            k.DbComponents.GetData(component);
            // A component whose data cannot be read is counted as not mirrored rather than left
            // out.
            const bool mirrored = sh.result().status == 0 && R(sh, 7) == 1;
            k.DbSymbols.Info(symbol);
            if (sh.result().status == 0) addSymbolPrimitives(sh, symbol, mirrored, counts);
        });
    return counts;
}

LayerSegmentCounts GroundplaneSegmentCounts(Shell& sh) {
    LayerSegmentCounts counts;
    // -10001 and -10002 are no groundplane.
    for (int16_t symbol : {-10000, -10003, -10004, -10005, -10006, -10007, -10008, -10009})
        addSymbolPrimitives(sh, symbol, false, counts);
    return counts;
}

LayerSegmentCounts SegmentCountsOf(Shell& sh, SegmentChart chart) {
    switch (chart) {
        case SegmentChart::Traces:
            return TraceSegmentCounts(sh);
        case SegmentChart::Conductors:
            return ConductorSegmentCounts(sh);
        case SegmentChart::Groundplanes:
            break;
    }
    return GroundplaneSegmentCounts(sh);
}

std::array<std::string, kChartLayers> LayerNames(Shell& sh) {
    KernelClient& k = sh.kernel();
    std::array<std::string, kChartLayers> names;
    std::array<bool, kChartLayers> named{};
    for (int entry = 1; entry <= kMenuEntriesScanned; ++entry) {
        k.Menu.GetEntry(kLayerMenu, entry);
        // The status field carries a text number here, not an error code, so a positive value
        // means success. It and the layer number are saved before Text.Get changes the result
        // block.
        const int16_t text = sh.result().status;  // the entry's text number; 0 for no entry
        const int16_t value = sh.result().value;
        if (text <= 0 || value < 1 || value > kChartLayers) continue;
        const auto i = static_cast<std::size_t>(value - 1);
        // The first entry that yields a text names the layer. `named` is set only after the text
        // has been fetched, so a failed fetch leaves the layer open to a later entry with the same
        // value.
        if (named[i]) continue;
        k.Text.Get(text);
        if (sh.result().status != 0) continue;
        names[i] = k.Xfer.Get(255);
        named[i] = true;
    }
    return names;
}

// Length 0 tells the chart to draw no bar, and returning early also avoids dividing by a zero
// total. Otherwise the bar has at least one column: 1 of 1000 would come to 0 and becomes 1, while
// 50 of 400 gives 3500 / 400 = 8.
LayerBar LayerBarOf(int64_t count, int64_t total) {
    LayerBar bar;
    if (count == 0 || total <= 0) return bar;
    const double percent = static_cast<double>(count) / static_cast<double>(total) * 100.0;
    // Whole columns of the 70, exact in integers: 70 x count / total.
    bar.length = static_cast<int>(std::max<int64_t>(1, count * kTrackColumns / total));
    bar.label = FixedDecimalFormatter(static_cast<float>(percent), 2) + "% (" + (count < 0 ? "" : " ") +
                std::to_string(count) + ")";
    const auto labelLength = static_cast<int>(bar.label.size());
    bar.labelInside = labelLength <= bar.length;
    // An inside label ends on the bar's last column: length 40 with a 12-character label starts at
    // 11 + 40 - 12 = 39 and ends at 50. An outside label leaves two columns free: a bar of length
    // 8 ends at 18 and its label starts at 21.
    bar.labelColumn = bar.labelInside ? kBarColumn + bar.length - labelLength : kBarColumn + bar.length + 2;
    return bar;
}

BoardStatistics BoardStatisticsOf(Shell& sh) {
    KernelClient& k = sh.kernel();
    BoardStatistics st;
    k.DbTraces.Extents(1);
    // When the extents cannot be read the four limits stay 0, and both board dimensions come out
    // as zero.
    if (sh.result().status == 0) {
        st.xmin = R(sh, 1);
        st.ymin = R(sh, 2);
        st.xmax = R(sh, 3);
        st.ymax = R(sh, 4);
    }
    walkRecords(
        sh, [&](int16_t position) { k.DbComponents.Next(position); },
        [&] {
            const int16_t symbol = R(sh, 1);
            ++st.components;
            k.DbSymbols.Info(symbol);
            // After Info, word 1 is the symbol's pad count. It is added once per placed component,
            // so the sum is of pads on the board, not of pads in the library.
            if (sh.result().status == 0) st.componentPads += R(sh, 1);
        });
    walkRecords(
        sh, [&](int16_t position) { k.DbSymbols.Next(position); }, [&] { ++st.symbols; });
    walkRecords(
        sh, [&](int16_t position) { k.DbDevices.Next(position); }, [&] { ++st.devices; });
    k.DbVias.Usage(1);
    if (sh.result().status == 0) st.vias = R(sh, 1);
    return st;
}

void BoardStatisticsScreen(Shell& sh, std::string_view jobName) {
    TextScreen& screen = sh.context().screen;
    const BoardStatistics st = BoardStatisticsOf(sh);
    const ClockReading clock = ClockNow();
    screen.setColour(15, 1);
    screen.clear();
    FileDateHeading(screen, jobName, "          BOARD STATISTICS       DATE: ", clock.date);
    screen.newLine();
    screen.newLine();
    screen.newLine();
    auto size = [&](std::string_view label, int units) {
        // One internal unit is a thousandth of an inch: 2500 units show as 2.5 inches and 63.5 mm.
        const float inch = static_cast<float>(units) / 1000.0f;
        printIn(screen, 15, 1, label);
        printIn(screen, 10, 1,
                FixedDecimalFormatter(inch, 3) + "\"/" + FixedDecimalFormatter(inch * 25.4f, 2) + "mm ");
        screen.newLine();
    };
    size("MAXIMAL BOARD DIMENSIONS:              VERTICAL:   ", st.ymax - st.ymin);
    size("                                       HORIZ0NTAL: ", st.xmax - st.xmin);
    screen.newLine();
    auto count = [&](std::string_view label, int64_t n) {
        printIn(screen, 15, 1, label);
        printIn(screen, 10, 1, PlainNumber(n));
        screen.newLine();
        screen.newLine();
    };
    count("NUMBER OF COMPONENTS DEFINED ON THE BOARD:         ", st.components);
    count("NUMBER OF SYMBOLS DEFINED IN LOCAL LIBRARY:        ", st.symbols);
    count("NUMBER OF DEVICE DESCRIPTIONS IN LOCAL LIBRARY:    ", st.devices);
    count("NUMBER OF PADS/HOLES FOR COMPONENT PINS:           ", st.componentPads);
    count("NUMBER OF VIA PAD/HOLES:                           ", st.vias);
    count("NUMBER OF PADS/HOLES IN THE BOARD:                 ", st.componentPads + st.vias);
    ButtonPickWait(sh, " Continue.... ", 24, 5);
}

void LayerBarChart(Shell& sh, std::string_view jobName, SegmentChart chart) {
    TextScreen& screen = sh.context().screen;
    const LayerSegmentCounts counts = SegmentCountsOf(sh, chart);
    const std::array<std::string, kChartLayers> names = LayerNames(sh);
    const ClockReading clock = ClockNow();
    sh.TextModeScreen();
    FileDateHeading(screen, jobName, "                                     DT:", clock.date);
    printIn(screen, 15, 1, " TM: ");
    printIn(screen, 10, 1, clock.time);
    screen.newLine();
    static constexpr const char* kTitles[] = {"STATISTICS OF TRACE SEGMENTS SPREAD ON LAYERS",
                                              "STATISTICS OF CONDUCTOR SEGMENTS SPREAD ON LAYERS",
                                              "STATISTICS OF GROUNDPLANE SEGMENTS SPREAD ON LAYERS"};
    static constexpr const char* kTotals[] = {
        "Total number of Trace Segments: ", "Total number of Conductor Segments: ",
        "Total number of Groundplane/Copper Segments: "};
    // The enum value indexes both title tables, so their order must follow that of SegmentChart.
    const auto which = static_cast<std::size_t>(chart);
    screen.locate(3, 15);
    printIn(screen, 15, 1, kTitles[which]);
    screen.locate(5, 2);
    printIn(screen, 15, 1, kTotals[which]);
    printIn(screen, 10, 1, PlainNumber(counts.total));
    printIn(screen, 15, 1, "= 100%");
    constexpr std::string_view kScale =
        "          0%              25%              50%              75%             100%";
    // The two scales frame the chart: layers 1 to 14 take rows 8 to 21 between them, and the 0%
    // mark stands at column 11, where the bars begin.
    for (int row : {7, 22}) {
        screen.locate(row, 1);
        printIn(screen, 15, 8, kScale);
    }
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        const int row = 7 + layer;
        screen.locate(row, 1);
        printIn(screen, 15, 8, fitted(names[static_cast<std::size_t>(layer - 1)], kNameColumns));
        // The row is painted in layers: the whole track, then the bar over its left part, then the
        // label. An empty layer keeps the bare track.
        printIn(screen, 15, 3, std::string(kTrackColumns, ' '));
        const LayerBar bar = LayerBarOf(counts.perLayer[static_cast<std::size_t>(layer - 1)], counts.total);
        if (bar.length == 0) continue;
        screen.locate(row, kBarColumn);
        printIn(screen, 15, 4, std::string(static_cast<std::size_t>(bar.length), ' '));
        screen.locate(row, bar.labelColumn);
        // The label takes the background of what lies under it inside the bar; outside, it is
        // printed on the screen's blue, which cuts it out of the track.
        printIn(screen, 15, bar.labelInside ? 4 : 1, bar.label);
    }
    ButtonPickWait(sh, "Continue ..", 24, 5);
    screen.setColour(10, 1);
}

}  // namespace aw
