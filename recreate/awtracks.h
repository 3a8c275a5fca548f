#pragma once
// AWTRACKS, the trace program: its automatic run links every break point the builder left to the
// component pin or via under it and joins traces that meet end to start; it moves trace segments
// into net symbols, shows the net at the cursor and hands the traces to the wirelist recreation,
// which comes back here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recreate/graphics_program.h"
#include "recreate/net_symbols.h"

namespace aw {

namespace tracks_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kNetSymbols = 1;
inline constexpr int16_t kNets = 2;
inline constexpr int16_t kWiring = 6;
inline constexpr int16_t kDefaultNetEntry = 14;
}  // namespace tracks_menu

// One trace point as the join reads it.
struct JoinPoint {
    int16_t x = 0, y = 0, flags = 0, layer = 0, width = 0;
};
// Whether a trace ending at `a` and one starting at `b` join: at exactly one position, and on one
// layer unless both are linked alike to a via or a pin, which joins the layers. Selection marks
// never count.
bool TracesJoin(const JoinPoint& a, const JoinPoint& b);

class AwTracks final : public GraphicsProgram {
public:
    static constexpr std::string_view kOwnName = "AWTRACKS";
    static constexpr GraphicsProfile kProfile{
        .program = {.name = kOwnName, .shell = kRecreationShellTraits},
        .netDisplay = true,
        .picking = {.artworkPads = ArtworkPadFilter::AnyPin},
    };

    static constexpr std::string_view kProceedTraces = "Proceed with Trace Recreation?";
    static constexpr std::string_view kProceedWirelist = "Proceed with Wirelist Recreation?";
    static constexpr std::string_view kConnecting = "Connecting B.POINTS to PADs & VIAs";
    static constexpr std::string_view kJoining = "Recreating Intertrace Connectivity";
    static constexpr std::string_view kCompleted = "Trace Recreation Completed";
    static constexpr std::string_view kTraceMemoryFull = "No more space in trace memory";
    static constexpr std::string_view kAddTrace = "<HIT> to ADD TRACE <F10> to CANCEL";
    static constexpr std::string_view kAddBlock = "<HIT> to ADD BLOCK <F10> to CANCEL";
    // A break point is looked for on pads up to this far (half the largest aperture), whatever the
    // zoom; it links only when it lies on the pad.
    static constexpr int16_t kLinkReach = 128;

    explicit AwTracks(ProgramContext& context);
    void run() override;

    using Row = FrameRow<AwTracks>;
    static const std::array<Row, 11> kRows;

    CurrentNet Net;
    LinkCounters Counters;

    // The automatic run: links, then joins. False when the trace memory ran out in a join.
    bool TraceRecreation();
    bool TraceJoin();

private:
    void message(std::string_view text);
    void linkBreakPoint(int16_t trace, int16_t point, int16_t x, int16_t y, int16_t layer);
    // The pin whose pad the point lies on (the picking's Component), when there is one.
    bool padUnder(int16_t x, int16_t y, int16_t layer);
    bool readPoint(int16_t trace, int16_t n, JoinPoint& p);
    // B's points 2.. appended to A after A's last point n took B's first; A as it was when the
    // memory runs out.
    bool append(int16_t a, int16_t n, int16_t b, const JoinPoint& firstOfB);
    void drawHighlighted(int16_t trace);
    void countersShown() { LinkCountersShow(sh_, Counters); }
    // One counter up by one, shown.
    void count(int& counter, int16_t entry);

    // Row handlers.
    bool automaticRun();
    bool netSelect();
    bool editNetSymbol();
    bool netInformation();
    bool wirelist();
    bool oneSegment();
    bool boxSegments();
    // The lines copied from traces that still carry the handled mark go again (their segments
    // stay in them).
    void unfinishedLinesRemoved(const std::unordered_map<int16_t, std::vector<int16_t>>& lines);

    // The traces by the position of their first point, in list order, for the join.
    std::unordered_map<uint32_t, std::vector<std::pair<int16_t, int16_t>>> starts_;
};

}  // namespace aw
