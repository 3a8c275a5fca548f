/*
 * Runs the block editor: it sets up the symbol and menus, then waits for picks and keys and sends
 * each menu pick through kRows to a handler. Handlers that work on a box record their operation in
 * code_ first, because box selection takes its menu, prompts and permitted keys from it. SelectBox
 * lets the user close a box and then place it, leaving the box in box_ and the turn, mirror, scale
 * and offset in t_. Run-time errors go to the fatal error handler together with location_, which
 * is therefore set before each stage.
 */
#include "editor/awblock.h"

#include <cmath>

#include "editor/awedit.h"
#include "editor/block_frame.h"
#include "editor/cursor_readout.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_entries.h"
#include "editor/symbol_redraw.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "shell/symbol_view.h"

namespace aw {

namespace m = editor_menu;
namespace b = block_menu;
using namespace block_code;

namespace {
// Symbols numbered at or below this are treated like the artwork at start-up: flagged as shown and
// redrawn.
constexpr int16_t kFirstPageObject = -32000;
constexpr int16_t kShownMark = 128;
constexpr int16_t kFieldLimit = 16000;

// The rounded value has to fit 16 bits; the cast does not check it.
int16_t word(double v) {
    return static_cast<int16_t>(nearestInteger(v));
}
float signOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
// One axis of the relocated box kept inside the field: its centre c with the scaled half size e.
float clampAxis(float c, float e) {
    // With c = 15900 and e = 200 the far edge would be 16100, so c becomes 15800. A quarter turn
    // can make e negative; both edges are tested, so e = -200 gives 15800 as well.
    if (std::fabs(c - e) > kFieldLimit) c = signOf(c - e) * kFieldLimit + e;
    if (std::fabs(c + e) > kFieldLimit) c = signOf(c + e) * kFieldLimit - e;
    return c;
}
}  // namespace

// For these four codes BoxRelocation accepts F6 to F9 and places the box by grid or construction
// points. For other codes the box keeps its size and merely follows the cursor.
bool RelocatingOperation(int16_t code) {
    return code == kCopyEntries || code == kMoveEntries || code == kCopyElements || code == kMoveElements;
}

int16_t BoxSelectionMenu(int16_t code) {
    if (RelocatingOperation(code)) return b::kRelocateBox;
    return code == kDeleteElements ? b::kDeleteBox : b::kFixedBox;
}

// clang-format off
const std::array<AwBlock::Row, 47> AwBlock::kRows{{
    {b::kTop, 13, &AwBlock::outlinesMenu},
    {b::kTop, 12, &AwBlock::conductorsMenu},
    {b::kTop, 11, &AwBlock::entriesMenu},
    {b::kTop, 1, &AwBlock::leave},
    {b::kOutlines, 1, &AwBlock::back},
    {b::kEntries, 1, &AwBlock::back},
    {b::kConductors, 1, &AwBlock::back},
    {b::kOutlines, 14, &AwBlock::moveElements},
    {b::kOutlines, 13, &AwBlock::copyElements},
    {b::kOutlines, 6, &AwBlock::deleteElements},
    {b::kConductors, 14, &AwBlock::moveElements},
    {b::kConductors, 13, &AwBlock::copyElements},
    {b::kConductors, 5, &AwBlock::deleteElements},
    {b::kOutlines, 11, &AwBlock::repeatElements},
    {b::kConductors, 11, &AwBlock::repeatElements},
    {b::kOutlines, 12, &AwBlock::flip},
    {b::kOutlines, 10, &AwBlock::fill},
    {b::kConductors, 10, &AwBlock::fill},
    {b::kEntries, 11, &AwBlock::moveEntries},
    {b::kEntries, 10, &AwBlock::copyEntries},
    {b::kEntries, 8, &AwBlock::repeatEntries},
    {b::kEntries, 6, &AwBlock::deleteEntries},
    {b::kEntries, 13, &AwBlock::entryNumbers},
    {b::kEntries, 12, &AwBlock::labelMarks},
    {b::kPads, kAnyEntry, &AwBlock::padEdit},
    {m::kLayerChange, kAnyEntry, &AwBlock::layerChange},
    {m::kWidthChange, kAnyEntry, &AwBlock::widthChange},
    {m::kInquiry, 7, &AwBlock::inquiry},
    {m::kView, kAnyEntry, &AwBlock::view},
    {m::kGrid, 6, &AwBlock::gridOff},
    {m::kGrid, 8, &AwBlock::gridOn},
    {m::kGrid, kAnyEntry, &AwBlock::gridSelect},
    {m::kDisplay, 9, &AwBlock::gridOff},
    {m::kDisplay, 11, &AwBlock::gridOn},
    {m::kDisplay, 7, &AwBlock::displayTrueSize},
    {m::kDisplay, 5, &AwBlock::displayMarks},
    {m::kWidths, kAnyEntry, &AwBlock::width},
    {m::kLayerDisplay, kAnyEntry, &AwBlock::layerDisplay},
    {m::kConductorLayers, kAnyEntry, &AwBlock::conductorLayer},
    {m::kOutlineLayers, kAnyEntry, &AwBlock::outlineLayer},
    {m::kReference, kAnyEntry, &AwBlock::referencePoint},
    {m::kConstruction, 7, &AwBlock::pointTyped},
    {m::kConstruction, 10, &AwBlock::pointAtCursor},
    {m::kConstruction, 12, &AwBlock::pointAtEntry},
    {m::kConstruction, 14, &AwBlock::pointAtCentre},
    {m::kConstruction, 15, &AwBlock::pointAtEnd},
    {m::kConstruction, 5, &AwBlock::pointsClear},
}};
// clang-format on

const AwBlock::Row* AwBlock::RowOf(int16_t menu, int16_t entry) {
    return RowNamed<Row>(kRows, menu, entry);
}

// The initialiser of ed_ already calls into frame_, so frame_ must be declared before ed_ in the
// class: members are built in declaration order, whatever this list says.
AwBlock::AwBlock(ProgramContext& context)
    : GraphicsProgram(context, kProfile), ed_(sh_, frame_.view(), frame_.grid()) {}

void AwBlock::run() {
    try {
        startUp();
    } catch (const RunError& error) {
        FatalErrorHandler(sh_, error.number(), location_);
    }
    // Also reached after a start-up error if the handler returns.
    BlockMainLoop();
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void AwBlock::startUp() {
    location_ = frame_location::kStartUp;
    sh_.InitCommon();
    k_.Layer.Apply();
    // Read before the zoom byte is chosen below, which depends on it.
    ed_.LayoutObjectFlag = k_.Param.Get(param_byte::kLayoutObjectEdit);
    ViewControl& view = frame_.view();
    view.settings().zoomByte = ed_.LayoutObjectFlag != 0 ? param_byte::kLayoutZoom : param_byte::kSymbolZoom;
    ed_.EditMode = k_.Param.Get(param_byte::kBlockEditMode);
    BlockFrameStartUp(ed_);
    // With Symbol 0 control is handed to the library program before any list or menu is set up.
    if (ed_.Symbol == 0) chainTo(kLibraryProgram);
    BlockListsReset();
    BlockMenuByMode();
    if (ed_.Symbol == kArtworkSymbol || ed_.Symbol <= kFirstPageObject) {
        k_.DbSymbols.SetFlags(ed_.Symbol, 0, kShownMark);
        SymbolViewRedrawNoClear(k_, ed_.Symbol);
    }
    ed_.TraceWidthTableLoad();
}

void AwBlock::BlockMenuByMode() {
    int16_t menu = b::kTop;
    if (ed_.EditMode == 1) menu = b::kEntries;
    if (ed_.EditMode == 2) menu = b::kOutlines;
    if (ed_.EditMode == 3) menu = b::kConductors;
    // Only the two element menus decide the class; for the top and entries menus the flag keeps
    // its value.
    if (menu == b::kOutlines || menu == b::kConductors) conductorClass_ = menu == b::kConductors;
    k_.Menu.Select(menu, 0);
    k_.Menu.Show(menu, 0);
}

// ---------------------------------------------------------------------------------------------------
// The loop

void AwBlock::usageStatus() {
    k_.DbSymbols.Usage(1);
    ed_.message(LibraryUsageText(sh_.words().R(8), "LIB MEMORY USED IN:"));
}

void AwBlock::BlockMainLoop() {
    for (;;) {
        try {
            location_ = frame_location::kWait;
            // keepMessage_ works for one pass: it spares the text already on the message line,
            // then the usage figure returns.
            if (!keepMessage_) usageStatus();
            keepMessage_ = false;
            k_.Gfx.Refresh();
            k_.Gfx.SetDrawState(1, 1);
            ed_.functionKey() = 0;
            // Within this loop, continue waits again without touching the screen, while break
            // starts a new outer pass that refreshes the status line and the draw state.
            for (;;) {
                const BlockReport report = BlockWaitReport(ed_);
                if (report.kind == BlockReport::Kind::Key) {
                    // F9 starts a fill whose outline is ready, and nothing else.
                    if (report.key == editor_key::kF9) {
                        if (code_ != kFill) continue;
                        HatchFill();
                        break;
                    }
                    // F10 ends the operation in progress, a pending fill too.
                    if (report.key == editor_key::kF10) {
                        BlockListsReset();
                        code_ = kNone;
                    }
                    break;
                }
                // A fill not started is dropped by any pick, so that no later fill hatches across
                // its outline.
                if (ed_.Event == 1 && code_ == kFill) BlockListsReset();
                if (report.kind == BlockReport::Kind::None) continue;
                // View, grid and display handlers set no code, so the last operation's code is
                // cleared here; a kFill left standing would let F9 start a hatch.
                code_ = kNone;
                // Menu and text are remembered because box selection shows other menus: the
                // prompts quote the text, and a hit or F10 brings this menu back.
                pickMenu_ = ed_.Pick.menu;
                const MenuEntryInfo info = readMenuEntry(sh_, ed_.Pick.menu, ed_.Pick.entry);
                pickValue_ = info.value;
                k_.Text.Get(info.text);
                pickText_ = k_.Xfer.Get();
                dispatch();
                break;
            }
        } catch (const RunError& error) {
            FatalErrorHandler(sh_, error.number(), location_);
        }
    }
}

void AwBlock::dispatch() {
    const Row* row = RowOf(ed_.Pick.menu, ed_.Pick.entry);
    if (!row) return;
    // Names the row in error reports, so it must be set before the handler runs.
    location_ = frame_location::dispatch(ed_.Pick.menu, ed_.Pick.entry);
    (this->*row->handler)();
}

void AwBlock::chainTo(std::string_view program) {
    // ChainWithFallback takes no argument; the program name travels in MessageText.
    sh_.MessageText = std::string(program);
    sh_.ChainWithFallback();
}

// ---------------------------------------------------------------------------------------------------
// Box selection

bool AwBlock::cancelled() {
    if (ed_.functionKey() != editor_key::kF10) return false;
    // F10 is used up here, and the menu the operation came from replaces the box menu.
    ed_.functionKey() = 0;
    k_.Menu.Show(pickMenu_, 1);
    return true;
}

bool AwBlock::SelectBox() {
    // Cleared for each selection, so that an F3 pressed during an earlier one does not limit this
    // one. BoxRelocation runs only if dragBox closed a box.
    onlyFillLines_ = false;
    return dragBox() && BoxRelocation();
}

bool AwBlock::dragBox() {
    // The position of the menu pick, snapped to the grid, is already the first corner; no separate
    // hit is asked for.
    k_.Grid.Snap(0, 0, ed_.Pick.x, ed_.Pick.y, ed_.GridValue);
    const int16_t x1 = sh_.result().x, y1 = sh_.result().y;
    if (std::abs(x1) > kFieldLimit || std::abs(y1) > kFieldLimit) {
        warningBeep(sh_);
        return false;
    }
    k_.Gfx.Refresh();
    ed_.functionKey() = 0;
    k_.Menu.Show(BoxSelectionMenu(code_), 0);
    k_.Xfer.Put("Close " + pickText_ + " Items in the Box");
    k_.Prompt.Show();
    k_.View.Reset11(0, 0);
    k_.Gfx.Mode8(0);
    int16_t x2 = x1, y2 = y1;
    for (;;) {
        k_.Cursor.Track(3, ed_.GridValue, 0);
        const ResultBlock& r = sh_.result();
        // A position outside the field in either axis leaves the last legal corner in place: at
        // (16050, 200) neither x2 nor y2 changes.
        if (std::abs(r.x) <= kFieldLimit && std::abs(r.y) <= kFieldLimit) x2 = r.x, y2 = r.y;
        CursorPick pick{r.menu, r.item, x2, y2};
        frame_.view().AltKeyZoom(pick);
        if (ed_.functionKey() == editor_key::kF3) onlyFillLines_ = true;
        if (cancelled()) return false;
        k_.Gfx.DrawRect(x1, y1, x2 - x1, y2 - y1);
        if (r.event == 1) break;
    }
    ed_.click();
    // The half sizes keep the drag direction: x1 = 100 and x2 = 40 give hx = -30 and x0 = 70.
    // BoxRelocation needs the sign to hold the corner closed last under the cursor, and drops it
    // after the hit.
    box_.hx = word((x2 - x1) * 0.5);
    box_.hy = word((y2 - y1) * 0.5);
    box_.x0 = word((x1 + x2) * 0.5);
    box_.y0 = word((y1 + y2) * 0.5);
    ed_.Pick.x = x2;
    ed_.Pick.y = y2;
    return true;
}

std::string AwBlock::offsetReadout(double dx, double dy) const {
    const auto shown = [this](double v) {
        // Offsets are divided by TypedValueFactor, so they read in the unit the user types.
        return FixedDecimalFormatter(float(v / ed_.TypedValueFactor), ed_.ReadoutDecimals);
    };
    std::string text = "dX=" + shown(dx) + "  " + "dY=" + shown(dy);
    if (t_.q > 0) text += " Rot." + basicSingleText(float(90 * t_.q)) + "deg";
    return text;
}

bool AwBlock::BoxRelocation() {
    const bool relocating = RelocatingOperation(code_);
    // Starts from the default turn, mirror and scale, so nothing carries over from the previous
    // operation.
    t_ = BoxTransform{.x0 = box_.x0, .y0 = box_.y0};
    // These copies are turned with the box, while box_.hx and box_.hy keep the sizes as dragged
    // for placing the centre.
    hxd_ = box_.hx;
    hyd_ = box_.hy;
    k_.Gfx.Refresh();
    k_.Gfx.SetDrawState(1, 1);
    k_.Xfer.Put(relocating ? std::string("Relocate and <HIT> to Execute") : "<HIT> to Execute " + pickText_);
    k_.Prompt.Show();
    const ConstructionPointSlot& cp1 = ed_.Cp[0];
    const ConstructionPointSlot& cp2 = ed_.Cp[1];
    // Both points are needed to fix the placement; with just one set, the box still follows the
    // cursor.
    const bool byPoints = cp1.set && cp2.set;
    for (;;) {
        k_.Cursor.Track(1);
        const ResultBlock& r = sh_.result();
        CursorPick pick{r.menu, r.item, r.x, r.y};
        frame_.view().AltKeyZoom(pick);
        if (ed_.functionKey() == editor_key::kF3) onlyFillLines_ = true;
        if (cancelled()) return false;
        float cx = r.x, cy = r.y;
        int16_t cornerX = word(r.x - 2.0 * box_.hx), cornerY = word(r.y - 2.0 * box_.hy);
        int16_t sizeX = word(2.0 * box_.hx), sizeY = word(2.0 * box_.hy);
        if (relocating) {
            switch (ed_.functionKey()) {
                case editor_key::kF9:
                    // A quarter turn takes (x, y) to (-y, x): half sizes (30, 10) become (-10,
                    // 30), and four turns bring (30, 10) back.
                    t_.q = (t_.q + 1) % 4;
                    std::swap(hxd_, hyd_);
                    hxd_ = -hxd_;
                    break;
                case editor_key::kF7:
                    t_.sx = -t_.sx;
                    break;
                case editor_key::kF8:
                    t_.sy = -t_.sy;
                    break;
                case editor_key::kF6:
                    ScalePrompt();
                    break;
                default:
                    break;
            }
            // Cleared so that one key press turns, mirrors or scales once and not again on every
            // pass.
            ed_.functionKey() = 0;
            PointF handle;
            if (byPoints) {
                // t_ still holds the offset of the last pass, so a copy without it gives the first
                // point's image under turn, mirror and scale alone. The centre is then shifted to
                // bring that image onto the second point: with x0 = 100, image 130 and cp2.x =
                // 500, cx is 470, the offset 370, and 130 + 370 = 500.
                BoxTransform still = t_;
                still.dx = still.dy = 0;
                const PointI image = BlockTransform(still, PointI{cp1.x, cp1.y});
                handle = {float(image.x), float(image.y)};
                cx = float(box_.x0) + cp2.x - handle.x;
                cy = float(box_.y0) + cp2.y - handle.y;
            } else {
                k_.Grid.Snap(0, 0, r.x, r.y, ed_.GridValue);
                handle = {float(sh_.result().x), float(sh_.result().y)};
                // Uses the dragged half size, not the turned one, so turning or scaling leaves the
                // centre where it was relative to the cursor.
                cx = handle.x - box_.hx;
                cy = handle.y - box_.hy;
            }
            const float ex = t_.s * hxd_, ey = t_.s * hyd_;
            // Clamping works on the centre with the turned and scaled half sizes, so the box that
            // will result is held inside the field, not the one dragged.
            cx = clampAxis(cx, ex);
            cy = clampAxis(cy, ey);
            cornerX = word(cx - ex);
            cornerY = word(cy - ey);
            sizeX = word(2 * ex);
            sizeY = word(2 * ey);
            cx = float(word(cx));
            cy = float(word(cy));
        }
        k_.Gfx.DrawRect(cornerX, cornerY, sizeX, sizeY);
        // The rectangle looks the same mirrored or not, so a line through its centre shows the
        // mirror: horizontal for sy, vertical for sx. Mode8 goes back to 0 for the next rectangle.
        if (relocating && (t_.sx < 0 || t_.sy < 0)) {
            const float ax = std::fabs(t_.s * hxd_), ay = std::fabs(t_.s * hyd_);
            k_.Gfx.Mode8(3);
            if (t_.sy < 0) k_.Gfx.DrawLine(word(cx - ax), word(cy), word(cx + ax), word(cy));
            if (t_.sx < 0) k_.Gfx.DrawLine(word(cx), word(cy - ay), word(cx), word(cy + ay));
            k_.Gfx.Mode8(0);
        }
        t_.dx = cx - box_.x0;
        t_.dy = cy - box_.y0;
        // The centre may lie off the grid, so without construction points the offset itself is
        // snapped; a plain move then keeps grid points on the grid. One set point is enough to
        // turn this off.
        if (!cp1.set && !cp2.set) {
            k_.Grid.Snap(0, 0, word(t_.dx), word(t_.dy), ed_.GridValue);
            t_.dx = sh_.result().x;
            t_.dy = sh_.result().y;
        }
        if (code_ == kDeleteElements)
            ed_.message(onlyFillLines_ ? "DELETE only FILL lines" : "DELETE,ALL");
        else
            ed_.message(offsetReadout(t_.dx, t_.dy));
        // Tested last, so the accepted transform includes the position and keys of this pass.
        if (r.event == 1) break;
    }
    box_.hx = static_cast<int16_t>(std::abs(box_.hx));
    box_.hy = static_cast<int16_t>(std::abs(box_.hy));
    ed_.click();
    k_.Menu.Show(pickMenu_, 1);
    return true;
}

void AwBlock::ScalePrompt() {
    // Asks again only after an input error. A nonzero status or text that is no number leaves the
    // scale as it was.
    for (;;) {
        sh_.MessageText = "SCALE" + basicSingleText(t_.s) + " -";
        sh_.NumericInputCheck();
        if (sh_.result().status != 0) return;
        if (sh_.InputError != 0) continue;
        double f = 0;
        if (!parseBasicNumber(sh_.MessageText, f)) return;
        // Checked against the turned half sizes, because those are what the scale will multiply. A
        // refused factor beeps and the old one stays.
        if (ScaleAccepted(float(f), hxd_, hyd_))
            t_.s = float(f);
        else
            warningBeep(sh_);
        return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Rows

void AwBlock::outlinesMenu() {
    k_.Menu.Show(b::kOutlines, 0);
    // Both element menus lead to the same move, copy, delete, repeat and fill handlers, so the
    // flag records which menu was opened.
    conductorClass_ = false;
}

void AwBlock::conductorsMenu() {
    k_.Menu.Show(b::kConductors, 0);
    conductorClass_ = true;
}

void AwBlock::entriesMenu() {
    k_.Menu.Show(b::kEntries, 0);
}

void AwBlock::leave() {
    chainTo(AwEdit::kProfile.program.name);
}

void AwBlock::back() {
    // With a nonzero EditMode the program was opened for one kind of work, so going back leaves it
    // for the editor; otherwise the top menu returns.
    if (ed_.EditMode != 0) chainTo(AwEdit::kProfile.program.name);
    k_.Menu.Show(b::kTop, 0);
}

void AwBlock::moveElements() {
    // Set before the operation starts, since box selection reads it to choose its menu and to
    // decide whether the box may be relocated.
    code_ = kMoveElements;
    BoxElementMove();
}

void AwBlock::copyElements() {
    code_ = kCopyElements;
    BoxElementCopy();
}

void AwBlock::deleteElements() {
    code_ = kDeleteElements;
    BoxElementDelete();
}

void AwBlock::repeatElements() {
    code_ = kRepeatElements;
    BoxElementRepeat();
}

// Moving, copying, repeating and deleting entries share one routine; code_ alone tells it which
// was asked.
void AwBlock::moveEntries() {
    code_ = kMoveEntries;
    BoxEntryOperation();
}

void AwBlock::copyEntries() {
    code_ = kCopyEntries;
    BoxEntryOperation();
}

void AwBlock::repeatEntries() {
    code_ = kRepeatEntries;
    BoxEntryOperation();
}

void AwBlock::deleteEntries() {
    code_ = kDeleteEntries;
    BoxEntryOperation();
}

void AwBlock::entryNumbers() {
    EntryNumbersToggle(ed_);
}

void AwBlock::labelMarks() {
    EntryLabelsToggle(ed_);
}

void AwBlock::padEdit() {
    code_ = kPadEdit;
    EntryPadEdit();
}

// Layer and width changes run the same routine under the same code, so only the remembered pick
// distinguishes them.
void AwBlock::layerChange() {
    code_ = kLayerWidth;
    ElementLayerWidthChange();
}

void AwBlock::widthChange() {
    code_ = kLayerWidth;
    ElementLayerWidthChange();
}

void AwBlock::inquiry() {
    code_ = kLayerWidth;
    ElementInquiry();
}

void AwBlock::flip() {
    code_ = kFlipLayers;
    OutlineFlip();
}

void AwBlock::fill() {
    // Stays set after the handler returns: the main loop needs it to let F9 start the hatch, until
    // F10 or another menu pick clears it.
    code_ = kFill;
    FillOutlineSelection();
}

void AwBlock::view() {
    BlockViewRow(ed_);
}

void AwBlock::gridOff() {
    k_.Grid.Hide();
}

void AwBlock::gridOn() {
    k_.Grid.Show();
}

void AwBlock::gridSelect() {
    BlockGridSelectRow(ed_);
}

void AwBlock::displayMarks() {
    BlockDisplayOptionRow(ed_, 0);
}

void AwBlock::displayTrueSize() {
    BlockDisplayOptionRow(ed_, 1);
}

void AwBlock::width() {
    LineWidthPick(ed_, ed_.Pick.entry);
}

void AwBlock::layerDisplay() {
    EditorLayerToggle(ed_, ed_.Pick.entry);
}

void AwBlock::conductorLayer() {
    ConductorLayerPick(ed_, ed_.Pick.entry);
}

void AwBlock::outlineLayer() {
    OutlineLayerPick(ed_, ed_.Pick.entry);
}

void AwBlock::referencePoint() {
    ReferencePointSet(ed_, ed_.Pick.entry);
}

// The five point handlers differ only in the source they pass. Once both slots of ed_.Cp are set,
// BoxRelocation places the box by them.
void AwBlock::pointTyped() {
    ConstructionPoint(ed_, PointSource::Typed);
}

void AwBlock::pointAtCursor() {
    ConstructionPoint(ed_, PointSource::Cursor);
}

void AwBlock::pointAtEntry() {
    ConstructionPoint(ed_, PointSource::Entry);
}

void AwBlock::pointAtCentre() {
    ConstructionPoint(ed_, PointSource::Centre);
}

void AwBlock::pointAtEnd() {
    ConstructionPoint(ed_, PointSource::End);
}

void AwBlock::pointsClear() {
    // While neither slot is set, BoxRelocation snaps the offset to the grid again.
    ConstructionPointsClear(ed_);
}

}  // namespace aw
