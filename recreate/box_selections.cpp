/*
 * Marks trace segments and artwork lines as flag bits in the database, then hides them and waits
 * for the operator to accept or cancel. A selection starts with a pick or a rubber-band box, old
 * marks are cleared, a marking pass sets new ones, and drawing by flag shows just what was marked.
 * Confirm comes after a successful Single or Box and works from those flags, so nothing may clear
 * them in between. Database calls answer through the shell's result status and numbered registers,
 * which are read before a later call can replace them.
 */
#include "recreate/box_selections.h"

#include <cstdlib>

namespace aw {

namespace mark = selection_mark;

namespace {

constexpr int16_t kWaitMenu = 9;
constexpr int16_t kLineType = 3;
constexpr int16_t kAnyLayerMask = 7;

// A point found in the box: its number and its flags as the search returned them.
struct BoxPoint {
    int16_t number = 0;
    int16_t flags = 0;
};

}  // namespace

// A nonzero status from the search ends the loop, not a count. The position comes back in register
// 13 and is copied before the draw, so the walk does not depend on what drawing leaves in the
// registers.
void SelectedTracesDraw(Shell& shell) {
    KernelClient& k = shell.kernel();
    RegisteredWords& w = shell.words();
    for (int16_t position = 0;;) {
        k.DbTraces.NextFlagged(position, mark::kTraceSelected, mark::kTraceSelected);
        if (shell.result().status != 0) return;
        position = w.R(13);
        k.DbTraces.Draw(w.R(10), 7);
    }
}

// Walks the traces, and in each one the points inside the box in rising number order. Two
// successive hits form a segment only when their numbers differ by one: hits 2, 3 and 5 give
// segment 2-3 but not 3-5, because point 4 lies outside. The end of one pair is tried as the start
// of the next, so hits 2, 3 and 4 give two segments.
int BoxSegmentMarking(Shell& shell, const PickBox& box, bool skipsTakenStarts) {
    KernelClient& k = shell.kernel();
    RegisteredWords& w = shell.words();
    int count = 0;
    int16_t position = 0;
    for (;;) {
        k.DbTraces.Next(position);
        if (shell.result().status != 0) return count;
        // Trace and position are saved here because the point searches below answer in the same
        // set of registers.
        const int16_t trace = w.R(10);
        position = w.R(13);
        auto find = [&](int from, BoxPoint& found) {
            k.DbTraces.FindPointAt(trace, static_cast<int16_t>(from), box.x, box.y, box.dx, box.dy);
            if (shell.result().status != 0) return false;
            found = BoxPoint{w.R(3), w.R(6)};
            return true;
        };
        BoxPoint candidate;
        if (!find(1, candidate)) continue;
        for (;;) {
            // A point marked before this pass began starts no segment. The flags are those the
            // search returned: the marks this pass sets on the point do not count.
            if ((candidate.flags & (mark::kPointStart | mark::kPointEnds)) != 0) {
                if (!find(candidate.number + 1, candidate)) break;
                continue;
            }
            const BoxPoint first = candidate;
            if (!find(first.number + 1, candidate)) break;
            // The later hit stays in candidate and becomes the next start, so a gap loses no
            // segment that begins after it.
            if (candidate.number - first.number != 1) continue;
            // Only the start point is tested. If point 3 carries the bit, 3-4 is passed over, yet
            // 4-5 can still be taken.
            if (skipsTakenStarts && (first.flags & mark::kPointSingle) != 0) continue;
            k.DbTraces.SetFlags(trace, mark::kTraceSelected, mark::kTraceSelected);
            k.DbTraces.SetPointFlagsMasked(trace, first.number, mark::kPointStart | mark::kPointEnds,
                                           mark::kPointStart | mark::kPointEnds);
            // The end gets just the ends bit. It gains the start bit as well if the next pair
            // begins at it, so a middle point of a run finishes with both.
            k.DbTraces.SetPointFlagsMasked(trace, candidate.number, mark::kPointEnds, mark::kPointEnds);
            ++count;
        }
    }
}

// The search supplies elements found at the box, and the midpoint test then narrows them, so a
// long line that crosses the box with its middle outside is not taken. Marks from an earlier box
// are dropped first, even if this one finds nothing.
int BoxLineMarking(Shell& shell, const PickBox& box, bool skipsUsed) {
    KernelClient& k = shell.kernel();
    RegisteredWords& w = shell.words();
    k.DbSymbols.ClearElementFlags(kArtworkSymbol, 0, mark::kLineChosen);
    int count = 0;
    int16_t continuation = 0;
    for (;;) {
        k.DbSymbols.FindElementAt(kArtworkSymbol, continuation, kAnyLayerMask, box.x, box.y, box.dx, box.dy);
        if (shell.result().status != 0) return count;
        const int16_t element = w.R(14);
        continuation = w.R(15);
        if (w.R(10) != kLineType) continue;
        // Register 6 holds the element's flags here, read before the marking call below.
        if (skipsUsed && (w.R(6) & mark::kLineUsed) != 0) continue;
        // The midpoint against the box's centre, doubled so that it stays whole.
        const long mx = static_cast<long>(w.R(1)) + w.R(3) - 2L * box.x;
        const long my = static_cast<long>(w.R(2)) + w.R(4) - 2L * box.y;
        // Both sides are doubled. Ends at x 10 and 15 with centre 12 and half size 1 give 25 - 24
        // = 1, within 2, so the midpoint 12.5 counts as inside without rounding.
        if (std::labs(mx) > 2L * box.dx || std::labs(my) > 2L * box.dy) continue;
        k.DbSymbols.SetElementFlags(kArtworkSymbol, element, mark::kLineChosen, mark::kLineChosen);
        ++count;
    }
}

// ---------------------------------------------------------------------------------------------------
// Trace segments

bool SegmentSelection::Single(int16_t x, int16_t y, const AfterClear& afterClear) {
    // A missed pick returns before the clearing, so earlier marks survive it; a refusal by
    // afterClear comes later and leaves them cleared.
    KernelClient& k = sh_.kernel();
    if (picking_.PickTraceSegment(x, y) != 0) return false;
    const TraceSegment s = picking_.Segment;
    k.DbTraces.ClearFlagsAll(0, mark::kTraceSelected);
    k.DbTraces.ClearPointFlagsAll(0, mark::kPointSingle | mark::kPointStart | mark::kPointEnds);
    if (afterClear && !afterClear()) return false;
    k.Gfx.SetDrawState(0, 0);
    k.DbTraces.SetFlags(s.trace, mark::kTraceSelected, mark::kTraceSelected);
    // The picked point number is the segment's end, so its start is one lower: point 4 stands for
    // segment 3-4, and both get the bit.
    k.DbTraces.SetPointFlagsMasked(s.trace, static_cast<int16_t>(s.point - 1), mark::kPointSingle,
                                   mark::kPointSingle);
    k.DbTraces.SetPointFlagsMasked(s.trace, s.point, mark::kPointSingle, mark::kPointSingle);
    k.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointSingle);
    return true;
}

int SegmentSelection::Box(CursorPick& pick, const AfterClear& afterClear) {
    KernelClient& k = sh_.kernel();
    if (picking_.RubberBandBox(pick) != 0) return 0;
    // The masks come from the form. With 112 the point bits 64, 32 and 16 all go; with 48 only 32
    // and 16 go, which keeps the 64 that skipsTakenStarts tests in the marking pass.
    k.DbTraces.ClearFlagsAll(0, form_.boxTraceClear);
    k.DbTraces.ClearPointFlagsAll(0, form_.boxPointClear);
    if (afterClear && !afterClear()) return 0;
    const int count = BoxSegmentMarking(sh_, picking_.Box, form_.skipsTakenStarts);
    if (count == 0) return 0;
    k.Gfx.SetDrawState(0, 0);
    k.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointEnds);
    return count;
}

bool SegmentSelection::Confirm(bool box, int16_t menu) {
    KernelClient& k = sh_.kernel();
    // Must match the bit that Single or Box set, or the redraw would address the wrong segments.
    // The box argument therefore has to name the call that came before.
    const int16_t pointBit = box ? mark::kPointEnds : mark::kPointSingle;
    const WaitForm wait{.prompt = box ? form_.boxPrompt : form_.singlePrompt,
                        .menu = form_.waitMenu9 ? kWaitMenu : menu,
                        .showsMenu = form_.waitMenu9,
                        .resetsView = box};
    // Zeroed before the wait begins, so a key code left by an earlier command is not still
    // standing there.
    sh_.functionKeyCode() = 0;
    if (ConfirmationWait(sh_, events_, wait, [&] { k.DbTraces.DrawFlagged(mark::kTraceSelected, pointBit); }))
        return true;
    k.Gfx.SetDrawState(0, 1);
    if (!box) {
        // Redraws the whole trace from the picking's Segment, so no other segment may be picked
        // between Single and this cancel.
        k.DbTraces.Draw(picking_.Segment.trace, 7);
    } else if (form_.boxCancelDrawsTraces) {
        SelectedTracesDraw(sh_);
    } else {
        k.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointEnds);
    }
    sh_.MessageLineClear();
    k.Menu.Show(menu, 1);
    // Runs after the redraw. A cancelled box keeps its marks until a later clearing.
    if (!box && form_.singleCancelClearsMarks) {
        k.DbTraces.ClearFlagsAll(0, mark::kTraceSelected);
        k.DbTraces.ClearPointFlagsAll(0, mark::kPointSingle);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Artwork lines

int LineSelection::Box(CursorPick& pick, int16_t menu) {
    // Both failures restore the menu here, so the caller needs to act only on a nonzero count.
    KernelClient& k = sh_.kernel();
    if (picking_.RubberBandBox(pick) != 0) {
        k.Menu.Show(menu, 1);
        return 0;
    }
    const int count = BoxLineMarking(sh_, picking_.Box, form_.skipsUsed);
    if (count == 0) {
        k.Menu.Show(menu, 1);
        return 0;
    }
    k.Gfx.SetDrawState(0, 0);
    DrawMarked();
    return count;
}

void LineSelection::DrawMarked() {
    sh_.kernel().DbSymbols.DrawElements(kArtworkSymbol, mark::kLineChosen, 0, 0, 4, 0, 0);
}

// Neither answer removes the line marks: after acceptance DeleteMarked or another command can
// still find them, and after a cancel the next marking pass clears them.
bool LineSelection::Confirm(int16_t menu) {
    KernelClient& k = sh_.kernel();
    const WaitForm wait{.prompt = form_.prompt,
                        .menu = form_.waitMenu9 ? kWaitMenu : menu,
                        .showsMenu = form_.waitMenu9,
                        .resetsView = true};
    sh_.functionKeyCode() = 0;
    if (ConfirmationWait(sh_, events_, wait, [&] { DrawMarked(); })) return true;
    k.Gfx.SetDrawState(0, 1);
    DrawMarked();
    k.Menu.Show(menu, 1);
    return false;
}

void LineSelection::DeleteMarked(int16_t menu) {
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    // Elements renumber down as one is deleted: the next marked one is found from the same number.
    for (int16_t continuation = 0;;) {
        k.DbSymbols.NextFlagged(kArtworkSymbol, continuation, mark::kLineChosen);
        if (sh_.result().status != 0) break;
        k.DbSymbols.DeleteElement(kArtworkSymbol, w.R(14));
        // With 5 and 6 marked, deleting 5 turns the old 6 into 5, so going on from 6 would miss
        // it.
        continuation = w.R(14);
    }
    k.Menu.Show(menu, 1);
}

}  // namespace aw
