#include "recreate/awsweep.h"

#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "recreate/box_selections.h"
#include "recreate/confirm_box.h"
#include "recreate/confirmation_wait.h"
#include "recreate/menu_files.h"
#include "recreate/net_info.h"
#include "recreate/placement_helpers.h"
#include "recreate/trace_rebuild.h"

namespace aw {

namespace m = sweep_menu;
namespace mark = selection_mark;

namespace {
constexpr int16_t kBreakPointFlag = 1;
constexpr SegmentSelectionForm kSegments = kCleanupProgramSegments;
constexpr LineSelectionForm kLines{.prompt = AwSweep::kDelete, .waitMenu9 = true};
}  // namespace

const std::array<AwSweep::Row, 18> AwSweep::kRows{{
    {RecreationFrame::kMainMenu, 1, &AwSweep::leaveToCaller, After::Keep},
    {RecreationFrame::kListMenu, kAnyEntry, &AwSweep::listRequest, After::Keep},
    {kFileMenu, kAnyEntry, &AwSweep::fileMenu, After::Keep},
    {.menu = m::kMain,
     .entry = 5,
     .handler = &AwSweep::netInformation,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kTraces,
     .entry = 3,
     .handler = &AwSweep::netInformation,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kMain, .entry = 4, .handler = &AwSweep::componentInformation, .drawingAreaPicks = true},
    {.menu = m::kPads, .entry = 4, .handler = &AwSweep::componentInformation, .drawingAreaPicks = true},
    {.menu = m::kPads, .entry = 12, .handler = &AwSweep::oneFlash, .drawingAreaPicks = true},
    {.menu = m::kPads, .entry = 10, .handler = &AwSweep::boxFlashes, .drawingAreaPicks = true},
    {.menu = m::kPads, .entry = 8, .handler = &AwSweep::onePadComponent, .drawingAreaPicks = true},
    {m::kPads, 6, &AwSweep::allPadComponents},
    {.menu = m::kTraces, .entry = 11, .handler = &AwSweep::oneVertex, .drawingAreaPicks = true},
    {.menu = m::kTraces, .entry = 9, .handler = &AwSweep::oneSegment, .drawingAreaPicks = true},
    {.menu = m::kTraces, .entry = 7, .handler = &AwSweep::oneTrace, .drawingAreaPicks = true},
    {.menu = m::kTraces, .entry = 5, .handler = &AwSweep::boxSegments, .drawingAreaPicks = true},
    {.menu = m::kLines, .entry = 10, .handler = &AwSweep::oneLine, .drawingAreaPicks = true},
    {.menu = m::kLines, .entry = 8, .handler = &AwSweep::boxLines, .drawingAreaPicks = true},
    {m::kLines, 5, &AwSweep::allLines},
}};

AwSweep::AwSweep(ProgramContext& context) : GraphicsProgram(context, kProfile) {}

void AwSweep::run() {
    RecreationFrame::StartUpSteps steps;
    steps.beforeMenus = [this] { frame_.ReturnName = ReturnAddressTake(sh_); };
    steps.menuFields = [this] {
        MenuEntryCheck(k_, common_menus::kNetDisplay,
                       static_cast<int16_t>(10 + k_.Param.Get(param_byte::kNetDisplay)));
    };
    frame_.StartUp(steps);
    runRows<AwSweep>(kRows);
}

void AwSweep::message(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.MessageLine();
}

int16_t AwSweep::menuOfPick() const {
    return frame_.Pick.menu;
}

bool AwSweep::done() {
    k_.Menu.Show(menuOfPick(), 1);
    return true;
}

bool AwSweep::drawingPick() {
    return frame_.InDrawingArea;
}

bool AwSweep::confirmDeletion(const std::function<void()>& draw) {
    k_.Gfx.SetDrawState(0, 0);
    draw();
    if (ConfirmationWait(sh_, frame_.events(), WaitForm{.prompt = kDelete}, draw)) return true;
    sh_.MessageLineClear();
    k_.Gfx.SetDrawState(0, 1);
    draw();
    return false;
}

bool AwSweep::pickArtworkPad() {
    Picking& picking = frame_.picking();
    if (picking.PickComponentPad(frame_.Pick.x, frame_.Pick.y) != 0) return false;
    if (picking.Component.string1 == kArtworkPadMark) return true;
    warningBeep(sh_);
    message(kNotArtwork);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Information

bool AwSweep::netInformation() {
    if (!drawingPick()) return true;
    NetInfo(sh_, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return true;
}

bool AwSweep::componentInformation() {
    if (!drawingPick()) return true;
    ComponentInfo(sh_, frame_.picking(), frame_.Pick.x, frame_.Pick.y);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Artwork pads

bool AwSweep::oneFlash() {
    if (!drawingPick()) return true;
    if (!pickArtworkPad()) return done() && sh_.MessageText.empty();
    const PickedComponent pad = frame_.picking().Component;
    if (pad.pin == 1) {
        warningBeep(sh_);
        message(kReferenceEntry);
        done();
        return false;
    }
    const PlacementWords& at = pad.placement;
    if (confirmDeletion(
            [&] { k_.DbSymbols.DrawEntry(pad.symbol, pad.pin, at[0], at[1], at[2], at[3], at[4]); })) {
        pickClick(sh_);
        k_.DbSymbols.DeleteEntry(pad.symbol, pad.pin);
    }
    return done();
}

bool AwSweep::onePadComponent() {
    if (!drawingPick()) return true;
    if (!pickArtworkPad()) return done() && sh_.MessageText.empty();
    const PickedComponent pad = frame_.picking().Component;
    if (confirmDeletion([&] { k_.DbComponents.DrawHighlight(pad.handle); })) {
        pickClick(sh_);
        k_.DbSymbols.Delete(pad.symbol);
        k_.DbComponents.Delete(pad.handle);
    }
    return done();
}

bool AwSweep::boxFlashes() {
    if (!drawingPick()) return true;
    Picking& picking = frame_.picking();
    CursorPick pick = frame_.Pick;
    if (picking.RubberBandBox(pick) != 0) {
        sh_.MessageLineClear();
        return done();
    }
    BoxFlashCollection flashes(sh_, picking);
    k_.Gfx.SetDrawState(0, 0);
    const int count = flashes.Collect(picking.Box, {});
    if (flashes.full()) {
        flashes.Discard();
        RedrawView(k_);
        message(kLackingSpace);
        done();
        return false;
    }
    if (count == 0) {
        flashes.Discard();
        sh_.MessageLineClear();
        return done();
    }
    flashes.Draw();
    const bool confirmed = ConfirmationWait(
        sh_, frame_.events(), WaitForm{.prompt = kDelete, .resetsView = true}, [&] { flashes.Draw(); });
    if (!confirmed) {
        flashes.Restore();
        flashes.Discard();
        sh_.MessageLineClear();
        return done();
    }
    RegisteredWords& w = sh_.words();
    for (int16_t i = 1;; ++i) {
        k_.DbSymbols.GetEntry(kBlockScratchSymbol, i);
        if (sh_.result().status != 0) break;
        const int16_t x = w.R(1), y = w.R(2);
        if (picking.PickComponentPadExact(x, y) != 0) continue;
        const PickedComponent& pad = picking.Component;
        if (pad.string1 == kArtworkPadMark && pad.pin != 1) k_.DbSymbols.DeleteEntry(pad.symbol, pad.pin);
    }
    flashes.Discard();
    sh_.MessageLineClear();
    return done();
}

bool AwSweep::allPadComponents() {
    ConfirmBox box(sh_, frame_.confirmMenus());
    if (box.Ask(kDeleteAllPads, m::kPads) != kConfirmed) return done();
    RegisteredWords& w = sh_.words();
    k_.Gfx.SetDrawState(0, 0);
    for (int16_t position = 0;;) {
        k_.DbComponents.Next(position);
        if (sh_.result().status != 0) break;
        const int16_t component = w.R(10);
        const int16_t symbol = w.R(1);
        position = w.R(13);
        if (ComponentStringGet(sh_, component, 1) != kArtworkPadMark) continue;
        k_.DbComponents.DrawHighlight(component);
        pickClick(sh_);
        k_.DbSymbols.Delete(symbol);
        k_.DbComponents.Delete(component);
    }
    k_.Gfx.SetDrawState(0, 1);
    return done();
}

// ---------------------------------------------------------------------------------------------------
// Traces

bool AwSweep::oneVertex() {
    if (!drawingPick()) return true;
    RegisteredWords& w = sh_.words();
    k_.DbTraces.FindVertexAt(0, -1, frame_.Pick.x, frame_.Pick.y);
    if (sh_.result().status != 0 || (w.R(6) & kBreakPointFlag) == 0) return done();
    const int16_t trace = w.R(10);
    const int16_t vertex = w.R(3);
    k_.DbTraces.ClearFlagsAll(0, mark::kTraceSelected | mark::kTraceHandled);
    k_.DbTraces.ClearPointFlagsAll(0, mark::kPointSingle | mark::kPointStart | mark::kPointEnds);
    k_.DbTraces.SetFlags(trace, mark::kTraceSelected, mark::kTraceSelected);
    k_.DbTraces.Info(trace);
    const int16_t points = w.R(1);
    const int16_t after = vertex < points ? static_cast<int16_t>(vertex + 1) : int16_t{0};
    for (int16_t p : {static_cast<int16_t>(vertex - 1), vertex, after})
        k_.DbTraces.SetPointFlagsMasked(trace, p, mark::kPointEnds, mark::kPointEnds);
    if (confirmDeletion([&] { k_.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointEnds); })) {
        k_.DbTraces.DeletePoint(trace, vertex);
        k_.DbTraces.Info(trace);
        k_.Gfx.SetDrawState(0, 1);
        if (w.R(1) < 2)
            k_.DbTraces.Delete(trace);
        else
            k_.DbTraces.Draw(trace, 7);
    }
    // The marks only showed the vertex.
    k_.DbTraces.ClearFlagsAll(0, mark::kTraceSelected);
    k_.DbTraces.ClearPointFlagsAll(0, mark::kPointEnds);
    return done();
}

bool AwSweep::oneSegment() {
    if (!drawingPick()) return true;
    SegmentSelection selection(sh_, frame_.events(), frame_.picking(), kSegments);
    if (!selection.Single(frame_.Pick.x, frame_.Pick.y)) return done();
    const TraceSegment s = frame_.picking().Segment;
    if (!selection.Confirm(false, m::kTraces)) return true;
    k_.Gfx.SetDrawState(0, 1);
    if (TraceSplit(sh_, s.trace, static_cast<int16_t>(s.point - 1)) != 0) {
        k_.DbTraces.Draw(s.trace, 7);
        done();
        return false;
    }
    return done();
}

bool AwSweep::oneTrace() {
    if (!drawingPick()) return true;
    Picking& picking = frame_.picking();
    if (picking.PickTraceSegment(frame_.Pick.x, frame_.Pick.y) != 0) return done();
    const int16_t trace = picking.Segment.trace;
    if (confirmDeletion([&] { k_.DbTraces.Draw(trace, 7); })) k_.DbTraces.Delete(trace);
    return done();
}

bool AwSweep::boxSegments() {
    if (!drawingPick()) return true;
    SegmentSelection selection(sh_, frame_.events(), frame_.picking(), kSegments);
    CursorPick pick = frame_.Pick;
    if (selection.Box(pick) == 0) {
        sh_.MessageLineClear();
        return done();
    }
    if (!selection.Confirm(true, m::kTraces)) return true;
    sh_.MessageLineClear();
    if (MarkedSegmentDeletion(sh_, mark::kTraceSelected, true) == 0) return done();
    k_.Gfx.SetDrawState(0, 1);
    SelectedTracesDraw(sh_);
    done();
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Artwork lines

bool AwSweep::oneLine() {
    if (!drawingPick()) return true;
    Picking& picking = frame_.picking();
    if (picking.PickArtworkLine(frame_.Pick.x, frame_.Pick.y) != 0) return done();
    const int16_t element = picking.Line.element;
    if (confirmDeletion([&] { k_.DbSymbols.DrawElement(kArtworkSymbol, element, 7, 0, 0, 4, 0, 0); }))
        k_.DbSymbols.DeleteElement(kArtworkSymbol, element);
    return done();
}

bool AwSweep::boxLines() {
    if (!drawingPick()) return true;
    LineSelection selection(sh_, frame_.events(), frame_.picking(), kLines);
    CursorPick pick = frame_.Pick;
    if (selection.Box(pick, m::kLines) == 0) {
        sh_.MessageLineClear();
        return true;
    }
    if (selection.Confirm(m::kLines)) selection.DeleteMarked(m::kLines);
    sh_.MessageLineClear();
    return true;
}

bool AwSweep::allLines() {
    if (confirmDeletion([&] { k_.DbSymbols.DrawElements(kArtworkSymbol, 7, 0, 0, 4, 0, 0); }))
        k_.DbSymbols.Delete(kArtworkSymbol);
    return done();
}

}  // namespace aw
