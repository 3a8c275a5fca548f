#pragma once
// The choice of trace segments (one at the cursor, or every segment whose two end points lie in a
// rubber-band box) and of artwork lines in a box, shared by the component, trace and cleanup
// programs. The choice is left as flag bits on the traces, their points and the artwork symbol's
// elements, shown in the background colour and confirmed with the pick button or cancelled with
// F10; what happens to the marked items afterwards is the command's.
#include <cstdint>
#include <functional>
#include <string_view>

#include "recreate/confirmation_wait.h"
#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/picking.h"

namespace aw {

// The marks of the selections.
namespace selection_mark {
inline constexpr int16_t kTraceSelected = 64;  // the trace holds selected segments
inline constexpr int16_t kTraceHandled = 32;   // (trace program) its selected segments are handled
inline constexpr int16_t kPointSingle = 64;    // both ends of the segment chosen at the cursor
inline constexpr int16_t kPointStart = 32;     // box: start point of a selected segment
inline constexpr int16_t kPointEnds = 16;      // box: both end points of a selected segment
inline constexpr int16_t kLineChosen = 64;     // artwork line chosen by the box
inline constexpr int16_t kLineUsed = 128;      // artwork line already taken into a symbol
}  // namespace selection_mark

// How a program carries the segment selections.
struct SegmentSelectionForm {
    // The bits cleared at the start of a box.
    int16_t boxTraceClear = 96;
    int16_t boxPointClear = 112;
    // The component program never takes a segment twice: one whose start point carries 64 (taken as a
    // conductor) is passed over.
    bool skipsTakenStarts = false;
    std::string_view singlePrompt;
    std::string_view boxPrompt = "<HIT> to ADD BLOCK <F10> to CANCEL";
    // The cleanup program shows menu 9 during the wait.
    bool waitMenu9 = false;
    // The cleanup program's cancelled box draws every trace with a selected segment again whole.
    bool boxCancelDrawsTraces = false;
    // A cancelled single segment leaves no marks (trace and cleanup programs).
    bool singleCancelClearsMarks = true;
};

inline constexpr SegmentSelectionForm kTraceProgramSegments{
    .singlePrompt = "<HIT> to ADD TRACE <F10> to CANCEL",
};
inline constexpr SegmentSelectionForm kCleanupProgramSegments{
    .singlePrompt = "<HIT> to DELETE  <F10> to CANCEL",
    .boxPrompt = "<HIT> to DELETE  <F10> to CANCEL",
    .waitMenu9 = true,
    .boxCancelDrawsTraces = true,
};
inline constexpr SegmentSelectionForm kComponentProgramSegments{
    .boxTraceClear = 64,
    .boxPointClear = 48,
    .skipsTakenStarts = true,
    .singleCancelClearsMarks = false,
};

// The marking pass of a box: every segment of every trace whose two end points lie within the box
// (centre, half sizes) gets point bit 32 on its start, 16 on both ends and trace bit 64 on its
// trace. Returns the number of segments selected. The marks are not cleared here.
int BoxSegmentMarking(Shell& shell, const PickBox& box, bool skipsTakenStarts);

// The marking pass of the artwork lines: clears element flag 64 on the artwork symbol, then marks
// every LINE whose midpoint lies in the box, |mid - centre| <= half size on each axis (lines
// flagged 128 passed over when asked). Returns the number marked.
int BoxLineMarking(Shell& shell, const PickBox& box, bool skipsUsed);

// Every trace carrying the selection's trace bit drawn in colour 7, in the current drawing state.
void SelectedTracesDraw(Shell& shell);

class SegmentSelection final {
public:
    // Runs after the marks are cleared (the trace program gets its net symbol there); false ends
    // the command.
    using AfterClear = std::function<bool()>;

    SegmentSelection(Shell& shell, CommonEvents& events, Picking& picking, const SegmentSelectionForm& form)
        : sh_(shell), events_(events), picking_(picking), form_(form) {}

    // The segment under the cursor, marked with point bit 64 and trace bit 64 and hidden; false when
    // nothing was found or `afterClear` refused. The segment is in the picking's Segment.
    bool Single(int16_t x, int16_t y, const AfterClear& afterClear = {});
    // The box from the pick (which ends as the box's centre), its segments marked and hidden. The
    // number selected; 0 also for a cancelled box or a refusal of `afterClear`.
    int Box(CursorPick& pick, const AfterClear& afterClear = {});
    // The wait for the pick button (true) or F10 (false) after Single (box false) or Box (box true).
    // A cancel draws the segments again, clears the message line and shows `menu` again.
    bool Confirm(bool box, int16_t menu);

private:
    Shell& sh_;
    CommonEvents& events_;
    Picking& picking_;
    SegmentSelectionForm form_;
};

// How a program carries the box of artwork lines.
struct LineSelectionForm {
    // The component program passes over the lines it took before (flag 128).
    bool skipsUsed = false;
    std::string_view prompt;
    // The cleanup program shows menu 9 during the wait.
    bool waitMenu9 = false;
};
inline constexpr LineSelectionForm kCleanupProgramLines{.prompt = "<HIT> to DELETE  <F10> to CANCEL"};
inline constexpr LineSelectionForm kComponentProgramLines{.skipsUsed = true,
                                                          .prompt = "<HIT> to ADD BLOCK <F10> to CANCEL"};

// The artwork lines chosen with a box.
class LineSelection final {
public:
    using Form = LineSelectionForm;

    LineSelection(Shell& shell, CommonEvents& events, Picking& picking, const Form& form)
        : sh_(shell), events_(events), picking_(picking), form_(form) {}

    // The box from the pick, its lines marked 64 and hidden: their number. A cancelled or empty box
    // shows `menu` again and gives 0.
    int Box(CursorPick& pick, int16_t menu);
    // The wait: true for the pick button. F10 draws the lines again and shows `menu`; the flags
    // stay until the next box.
    bool Confirm(int16_t menu);
    // The cleanup program's end of a confirmed box: every marked line deleted, `menu` shown again.
    void DeleteMarked(int16_t menu);
    // The marked lines in the current drawing state.
    void DrawMarked();

private:
    Shell& sh_;
    CommonEvents& events_;
    Picking& picking_;
    Form form_;
};

}  // namespace aw
