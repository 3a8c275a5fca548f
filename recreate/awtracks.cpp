#include "recreate/awtracks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "recreate/awnets.h"
#include "recreate/awsweep.h"
#include "recreate/box_selections.h"
#include "recreate/confirm_box.h"
#include "recreate/layer_states.h"
#include "recreate/menu_files.h"
#include "recreate/net_info.h"
#include "recreate/trace_rebuild.h"

namespace aw {

namespace m = tracks_menu;

namespace {
constexpr int16_t kJoinDone = 32;  // the join's marks: every trace a candidate, and still to be joined
constexpr int16_t kToJoin = 64;
constexpr int16_t kSquareLayerBits = 2 | 8 | 32;  // component, solder and middle layer pads
constexpr std::string_view kLibraryProgram = "AWSYMLIB";

uint32_t positionKey(int16_t x, int16_t y) {
    return (uint32_t{static_cast<uint16_t>(x)} << 16) | static_cast<uint16_t>(y);
}
}  // namespace

bool TracesJoin(const JoinPoint& a, const JoinPoint& b) {
    if (a.x != b.x || a.y != b.y) return false;
    const int16_t la = a.flags & kLinkBits;
    const int16_t lb = b.flags & kLinkBits;
    // Two break points, or two plain points, meet only on one layer; a via or a pin joins the layers.
    if ((la & kBreakPoint) && (lb & kBreakPoint)) return a.layer == b.layer;
    if (la != lb) return false;
    return (la & (kViaLinked | kPadLinked)) != 0 || a.layer == b.layer;
}

const std::array<AwTracks::Row, 11> AwTracks::kRows{{
    {RecreationFrame::kMainMenu, 1, &AwTracks::toMainMenu, After::Keep},
    {RecreationFrame::kListMenu, kAnyEntry, &AwTracks::listRequest, After::Keep},
    {kFileMenu, kAnyEntry, &AwTracks::fileMenu, After::Keep},
    {m::kMain, 15, &AwTracks::automaticRun, After::Keep},
    {m::kNets, kAnyEntry, &AwTracks::netSelect},
    {m::kNetSymbols, 2, &AwTracks::editNetSymbol, After::Keep},
    {.menu = m::kWiring,
     .entry = 7,
     .handler = &AwTracks::netInformation,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {m::kWiring, 12, &AwTracks::wirelist},
    {.menu = m::kNetSymbols, .entry = 8, .handler = &AwTracks::oneSegment, .drawingAreaPicks = true},
    {.menu = m::kNetSymbols, .entry = 6, .handler = &AwTracks::boxSegments, .drawingAreaPicks = true},
    {.menu = m::kMain, .entry = 4, .chainTo = AwSweep::kOwnName, .returnAddress = true},
}};

AwTracks::AwTracks(ProgramContext& context) : GraphicsProgram(context, kProfile) {}

void AwTracks::run() {
    RecreationFrame::StartUpSteps steps;
    steps.beforeMenus = [this] { Counters = TraceRecount(sh_); };
    steps.menuFields = [this] {
        Net = CurrentNet{};
        MenuEntryCheck(k_, m::kNets, m::kDefaultNetEntry);
        MenuEntryCheck(k_, common_menus::kNetDisplay,
                       static_cast<int16_t>(10 + k_.Param.Get(param_byte::kNetDisplay)));
        countersShown();
    };
    frame_.StartUp(steps);
    // What stopped the wirelist recreation, which chained back here, after the screen is renewed.
    k_.Item.Fetch(kernel_item::kWirelistNoteItem);
    if (sh_.result().status == 0) {
        const std::string note = k_.Xfer.Get(255);
        k_.Item.Delete(kernel_item::kWirelistNoteItem);
        message(note);
    }
    runRows<AwTracks>(kRows);
}

void AwTracks::message(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.MessageLine();
}

void AwTracks::count(int& counter, int16_t entry) {
    ++counter;
    MenuEntryValueShow(sh_, m::kMain, entry, basicIntegerText(counter), 3);
}

// ---------------------------------------------------------------------------------------------------
// The automatic run

bool AwTracks::automaticRun() {
    TraceRecreation();
    return true;
}

bool AwTracks::TraceRecreation() {
    ConfirmBox box(sh_, frame_.confirmMenus());
    if (box.Ask(kProceedTraces, m::kMain) != kConfirmed) return true;
    RegisteredWords& w = sh_.words();
    message(kConnecting);
    Counters = {};
    countersShown();
    for (int16_t position = 0;;) {
        k_.DbTraces.Next(position);
        if (sh_.result().status != 0) break;
        const int16_t trace = w.R(10);
        position = w.R(13);
        drawHighlighted(trace);
        for (int16_t p = 1;; ++p) {
            k_.DbTraces.GetPointAlt(trace, p);
            if (sh_.result().status != 0) break;
            const int16_t x = w.R(1), y = w.R(2), flags = w.R(6), layer = w.R(7);
            if (flags & kBreakPoint)
                linkBreakPoint(trace, p, x, y, layer);
            else if (flags & kViaLinked)
                count(Counters.vias, 10);
            else if (flags & kPadLinked)
                count(Counters.pads, 12);
            else
                break;
        }
        k_.Gfx.SetDrawState(0, 1);
        k_.DbTraces.Draw(trace, 7);
    }
    const bool joined = TraceJoin();
    if (joined) message(kCompleted);
    k_.DbTraces.ClearFlagsAll(0, kJoinDone | kToJoin);
    return joined;
}

void AwTracks::drawHighlighted(int16_t trace) {
    k_.Gfx.SetDrawState(0, 0);
    k_.DbTraces.Draw(trace, 7);
    k_.Gfx.SetDrawState(1, 1);
    k_.DbTraces.Draw(trace, 7);
}

bool AwTracks::padUnder(int16_t x, int16_t y, int16_t layer) {
    (void)layer;
    Picking& picking = frame_.picking();
    if (picking.PickComponentPadWithin(x, y, kLinkReach) != 0) return false;
    const PickedComponent pin = picking.Component;
    if (picking.PadGeometry(pin.handle, pin.pin) != 0) return false;
    const PinGeometry& pad = picking.Pin;
    picking.Component = pin;
    // The largest of the pad's conductor sizes: component side, solder side, middle layers.
    const double half = std::max({pad.pad[0], pad.pad[2], pad.pad[4]}) / 2.0;
    const double dx = x - pad.x;
    const double dy = y - pad.y;
    if (pad.shape & kSquareLayerBits) return std::fabs(dx) <= half && std::fabs(dy) <= half;
    return dx * dx + dy * dy <= half * half;
}

void AwTracks::linkBreakPoint(int16_t trace, int16_t point, int16_t x, int16_t y, int16_t layer) {
    if (padUnder(x, y, layer)) {
        const PickedComponent& pin = frame_.picking().Component;
        k_.DbTraces.LinkPoint(trace, point, pin.handle, pin.pin);
        k_.DbTraces.SetPointFlagsMasked(trace, point, kPadLinked, kLinkBits);
        count(Counters.pads, 12);
        return;
    }
    // A via exactly there: the search's box reaches a mil beyond.
    k_.DbVias.FindAt(0, x, y, 1, 1);
    const RegisteredWords& w = sh_.words();
    if (sh_.result().status == 0 && w.R(1) == x && w.R(2) == y) {
        k_.DbTraces.LinkPoint(trace, point, w.R(10), 0);
        k_.DbTraces.SetPointFlagsMasked(trace, point, kViaLinked, kLinkBits);
        count(Counters.vias, 10);
        return;
    }
    count(Counters.breaks, 8);
}

bool AwTracks::readPoint(int16_t trace, int16_t n, JoinPoint& p) {
    k_.DbTraces.GetPoint(trace, n);
    if (sh_.result().status != 0) return false;
    const RegisteredWords& w = sh_.words();
    p = {w.R(1), w.R(2), w.R(6), w.R(7), w.R(8)};
    return true;
}

bool AwTracks::TraceJoin() {
    RegisteredWords& w = sh_.words();
    message(kJoining);
    k_.DbTraces.ClearFlagsAll(kJoinDone | kToJoin, kJoinDone | kToJoin);
    // Every trace is a candidate by its first point: found by position, not by a walk of them all.
    starts_.clear();
    for (int16_t position = 0;;) {
        k_.DbTraces.Next(position);
        if (sh_.result().status != 0) break;
        const int16_t trace = w.R(10);
        position = w.R(13);
        JoinPoint first;
        if (readPoint(trace, 1, first)) starts_[positionKey(first.x, first.y)].push_back({position, trace});
    }
    for (;;) {
        k_.DbTraces.NextFlagged(0, kToJoin, kToJoin);
        if (sh_.result().status != 0) return true;
        const int16_t a = w.R(10);
        for (;;) {
            k_.DbTraces.Info(a);
            const int16_t n = w.R(1);
            if (n < 2) {
                k_.DbTraces.Delete(a);
                break;
            }
            k_.DbTraces.SetFlags(a, 0, kToJoin);
            drawHighlighted(a);
            JoinPoint last;
            readPoint(a, n, last);
            auto& candidates = starts_[positionKey(last.x, last.y)];
            int16_t b = 0;
            JoinPoint first;
            for (auto it = candidates.begin(); it != candidates.end() && b == 0; ++it) {
                if (it->second == a || !readPoint(it->second, 1, first)) continue;
                if (TracesJoin(last, first)) {
                    b = it->second;
                    candidates.erase(it);
                }
            }
            if (b == 0) {
                k_.Gfx.SetDrawState(0, 1);
                k_.DbTraces.Draw(a, 7);
                break;
            }
            if (!append(a, n, b, first)) {
                starts_[positionKey(first.x, first.y)].push_back({0, b});
                k_.Gfx.SetDrawState(0, 1);
                k_.DbTraces.Draw(a, 7);
                message(kTraceMemoryFull);
                warningBeep(sh_);
                return false;
            }
            k_.Gfx.SetDrawState(0, 0);
            k_.DbTraces.Draw(b, 7);
            k_.DbTraces.Delete(b);
        }
    }
}

bool AwTracks::append(int16_t a, int16_t n, int16_t b, const JoinPoint& firstOfB) {
    JoinPoint last;
    readPoint(a, n, last);
    k_.DbTraces.SetPointFlags(a, n, firstOfB.flags);
    k_.DbTraces.SetPointAttr(a, n, firstOfB.layer, firstOfB.width);
    int16_t appended = 0;
    TracePointRecord p;
    for (int16_t k = 2; TracePointRead(sh_, b, k, p); ++k) {
        if (!TracePointAppend(sh_, a, p, p.flags)) {
            // A as it was: no half of B stays on it.
            for (; appended > 0; --appended) k_.DbTraces.DeletePoint(a, static_cast<int16_t>(n + appended));
            k_.DbTraces.SetPointFlags(a, n, last.flags);
            k_.DbTraces.SetPointAttr(a, n, last.layer, last.width);
            return false;
        }
        ++appended;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Nets

bool AwTracks::netSelect() {
    Net.key = frame_.EntryValue;
    Net.name = CutAtBlank(frame_.EntryText);
    k_.Menu.Show(m::kNets, 1);
    return true;
}

bool AwTracks::editNetSymbol() {
    if (NetSymbolGet(sh_, Net) != 0) return false;
    k_.Param.Set(param_byte::kConductorWidthIndex, 3);
    k_.Param.Set(param_byte::kConductorLayer, 2);
    k_.Param.Set(param_byte::kOutlineWidth, 0);
    k_.Param.Set(param_byte::kTextSizeIndex, 1);
    k_.AuxParam.Set(param_word::kEditSymbol, Net.handle());
    k_.Param.Set(param_byte::kLayoutObjectEdit, 1);
    LayerStateSave(sh_);
    sh_.chain(kLibraryProgram);
}

// ---------------------------------------------------------------------------------------------------
// Segments into the net symbol

bool AwTracks::oneSegment() {
    if (!frame_.InDrawingArea) return true;
    Picking& picking = frame_.picking();
    SegmentSelection selection(sh_, frame_.events(), picking, kTraceProgramSegments);
    bool refused = false;
    if (!selection.Single(frame_.Pick.x, frame_.Pick.y,
                          [&] { return !(refused = NetSymbolGet(sh_, Net) != 0); }))
        return !refused;
    const TraceSegment s = picking.Segment;
    bool done = true;
    if (selection.Confirm(false, m::kNetSymbols)) {
        int16_t element = 0;
        done = false;
        if (NetLineDuplicate(sh_, Net, s.x1, s.y1, s.x2, s.y2, s.layer) != 0) {
            warningBeep(sh_);
        } else if (NetLineAdd(sh_, Net.handle(), s.x1, s.y1, s.x2, s.y2, s.layer, s.width, element) != 0) {
            warningBeep(sh_);
        } else if (TraceSplit(sh_, s.trace, static_cast<int16_t>(s.point - 1)) != 0) {
            // The line goes with the segment that stays.
            k_.Gfx.SetDrawState(0, 0);
            k_.DbSymbols.DrawElement(Net.handle(), element, 15, 0, 0, 4, 0, 0);
            k_.DbSymbols.DeleteElement(Net.handle(), element);
            warningBeep(sh_);
        } else {
            done = true;
            Counters = TraceRecount(sh_);
            countersShown();
            sh_.MessageLineClear();
        }
        if (!done) {
            k_.Gfx.SetDrawState(0, 1);
            k_.DbTraces.Draw(s.trace, 7);
        }
    }
    k_.DbTraces.ClearFlagsAll(0, selection_mark::kTraceSelected);
    k_.DbTraces.ClearPointFlagsAll(0, selection_mark::kPointSingle);
    k_.Menu.Show(m::kNetSymbols, 1);
    return done;
}

bool AwTracks::boxSegments() {
    namespace mark = selection_mark;
    if (!frame_.InDrawingArea) return true;
    RegisteredWords& w = sh_.words();
    SegmentSelection selection(sh_, frame_.events(), frame_.picking(), kTraceProgramSegments);
    CursorPick pick = frame_.Pick;
    bool refused = false;
    const int count = selection.Box(pick, [&] { return !(refused = NetSymbolGet(sh_, Net) != 0); });
    if (count == 0) {
        if (!refused) sh_.MessageLineClear();
        k_.Menu.Show(m::kNetSymbols, 1);
        return !refused;
    }
    if (!selection.Confirm(true, m::kNetSymbols)) return true;
    // The lines copied from each trace, so that a trace that cannot be finished keeps no copy.
    std::unordered_map<int16_t, std::vector<int16_t>> lines;
    bool full = false;
    for (int16_t position = 0; !full;) {
        k_.DbTraces.NextFlagged(position, mark::kTraceSelected, mark::kTraceSelected);
        if (sh_.result().status != 0) break;
        const int16_t trace = w.R(10);
        position = w.R(13);
        std::vector<int16_t>& copied = lines[trace];
        for (int16_t from = 1; !full;) {
            k_.DbTraces.NextPointFlagged(trace, from, mark::kPointStart, mark::kPointStart);
            if (sh_.result().status != 0) break;
            const int16_t start = w.R(3);
            from = static_cast<int16_t>(start + 1);
            k_.DbTraces.GetPointAlt(trace, start);
            const int16_t x1 = w.R(1), y1 = w.R(2), layer = w.R(7), width = w.R(8);
            k_.DbTraces.GetPointAlt(trace, from);
            const int16_t x2 = w.R(1), y2 = w.R(2);
            if (NetLineDuplicate(sh_, Net, x1, y1, x2, y2, layer) != 0) continue;
            int16_t element = 0;
            full = NetLineAdd(sh_, Net.handle(), x1, y1, x2, y2, layer, width, element) != 0;
            if (!full) copied.push_back(element);
        }
        if (!full) k_.DbTraces.SetFlags(trace, mark::kTraceHandled, mark::kTraceHandled);
    }
    if (!full) sh_.MessageLineClear();
    k_.Gfx.SetDrawState(0, 1);
    k_.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointEnds);
    const bool rebuilt = MarkedSegmentDeletion(sh_, mark::kTraceHandled, false) == 0;
    // A trace left unfinished (by the symbol memory or the trace memory) keeps its segments: the
    // copies go again.
    unfinishedLinesRemoved(lines);
    if (rebuilt) {
        Counters = TraceRecount(sh_);
        countersShown();
        if (full) message(kSymbolMemoryFull);
    }
    if (!rebuilt || full) {
        // What stays is as it was before the command, marks included.
        k_.DbTraces.ClearFlagsAll(0, mark::kTraceSelected | mark::kTraceHandled);
        k_.DbTraces.ClearPointFlagsAll(0, mark::kPointSingle | mark::kPointStart | mark::kPointEnds);
    }
    k_.Menu.Show(m::kNetSymbols, 1);
    return rebuilt && !full;
}

void AwTracks::unfinishedLinesRemoved(const std::unordered_map<int16_t, std::vector<int16_t>>& lines) {
    std::vector<int16_t> elements;
    for (const auto& [trace, copied] : lines) {
        k_.DbTraces.Info(trace);
        const bool unfinished =
            sh_.result().status == 0 && (sh_.words().R(6) & selection_mark::kTraceSelected);
        if (unfinished) elements.insert(elements.end(), copied.begin(), copied.end());
    }
    // Later elements first: a deletion renumbers those after it.
    std::sort(elements.begin(), elements.end(), std::greater<>());
    k_.Gfx.SetDrawState(0, 0);
    for (int16_t e : elements) {
        k_.DbSymbols.DrawElement(Net.handle(), e, 15, 0, 0, 4, 0, 0);
        k_.DbSymbols.DeleteElement(Net.handle(), e);
    }
    k_.Gfx.SetDrawState(0, 1);
}

bool AwTracks::netInformation() {
    if (!frame_.InDrawingArea) return true;
    NetInfo(sh_, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return true;
}

bool AwTracks::wirelist() {
    ConfirmBox box(sh_, frame_.confirmMenus());
    if (box.Ask(kProceedWirelist, m::kWiring) != kConfirmed) return true;
    sh_.chain(AwNets::kOwnName);
}

}  // namespace aw
