/*
 * Works on the elements of a symbol that share one connection, together with the entry that
 * connection names: it moves, turns, copies, deletes or saves them as a shape file, and it loads
 * such a file into a buffer symbol and places copies of it. After start-up an endless loop waits
 * for a pick and sends it to a row here or, failing that, to a row shared with the block program.
 * The group rows meet in ShapePick, which marks the elements with a flag, reads them into members_
 * and entryData_, and then runs the chosen operation on those copies. The marks must be set before
 * the members are read and cleared when the operation ends. Leaving tidies the symbol and chains
 * back to the symbol editor.
 */
#include "editor/awshape.h"

#include <cmath>
#include <functional>

#include "browser/file_browser.h"
#include "browser/padded_names.h"
#include "editor/awblock.h"
#include "editor/awedit.h"
#include "editor/block_frame.h"
#include "editor/cursor_readout.h"
#include "editor/exit_passes.h"
#include "editor/library_directories.h"
#include "editor/library_symbols.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_entries.h"
#include "editor/symbol_redraw.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "recreate/confirm_box.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"
#include "setup/base_name.h"
#include "shell/symbol_view.h"
#include "utilities/library_symbol_load.h"

namespace aw {

namespace m = editor_menu;
namespace s = shape_menu;
using namespace primitive_type;

namespace {
// The element flag that marks the current group. It is a flag in the symbol's own store, so marks
// outlive a call until they are cleared there.
constexpr int16_t kGroupMark = 64;
constexpr int16_t kConnectionMask = 7;
constexpr int16_t kPathEntry = 13;
constexpr int16_t kCaptionEntry = 14;
constexpr int16_t kEntryShapeMask = 62;
constexpr std::size_t kNameLength = 8;
// Bounds a step distance after conversion as well as the number of steps. 16000 fits an int16_t,
// so the casts of the typed step count cannot overflow.
constexpr double kStepLimit = 16000;
constexpr double kAngleLimit = 360;
// Arc angles are kept in quarter degrees, so a full turn is 360 * 4 = 1440.
constexpr int kQuarterDegreesPerTurn = 1440;
constexpr double kPi = 3.14159265358979323846;
constexpr char kArrowUp = 24;
constexpr std::string_view kShapeExtension = ".SHP";

// Gives no value for a coordinate that cannot be stored within the limit; the callers then refuse
// the element instead of storing a cut-off number.
std::optional<int16_t> fieldWord(double v) {
    return storedWord(v, kCoordinateLimit);
}

// The far point a moved element must keep inside the field, besides its first point.
RealPoint secondPoint(const Primitive& p) {
    const auto& g = p.g;
    switch (p.type) {
        case kLine:
            return {double(g[2]), double(g[3])};
        case kRect:
            // A rectangle holds its extent in g[2] and g[3], not a second corner, so the far
            // corner is a sum.
            return {double(g[0]) + g[2], double(g[1]) + g[3]};
        case kArc:
            // g[3] is the start angle and g[4] the sweep, so their sum is the angle of the arc's
            // end.
            return ArcPoint(p, g[3] + g[4]);
        default:
            // Other types are tested by their first point alone, given twice.
            return {double(g[0]), double(g[1])};
    }
}

bool keptInField(const Primitive& p) {
    return DragRangeCheck(p, RealPoint{double(p.g[0]), double(p.g[1])}, secondPoint(p)) &&
           PrimitiveInRange(p);
}

// Turns a point about the pivot, x towards y for a positive angle: (10, 0) about (0, 0) by 90
// degrees becomes (0, 10). The rounding matters even for quarter turns, because the cosine of 90
// degrees does not come out as an exact zero.
RealPoint turned(RealPoint p, RealPoint pivot, double c, double s) {
    const double x = p.x - pivot.x, y = p.y - pivot.y;
    return {std::round(pivot.x + x * c - y * s), std::round(pivot.y + x * s + y * c)};
}

int16_t quarterDegrees(double v) {
    // The remainder keeps the sign of v, so a negative angle needs one more turn added: -360
    // quarter degrees becomes 1080. The result lies in 0 to 1439.
    long q = std::lround(v) % kQuarterDegreesPerTurn;
    if (q < 0) q += kQuarterDegreesPerTurn;
    return static_cast<int16_t>(q);
}
}  // namespace

std::optional<std::string> ShapeFileName(std::string_view typed) {
    // The length is tested on the text as typed, before it is cut, so nine characters are refused
    // even when a blank among them would leave a short name.
    if (typed.size() > kNameLength) return std::nullopt;
    const std::string name = CutAtBlank(typed);
    if (!isDosBaseName(name)) return std::nullopt;
    return name;
}

// Counts the copies that fit before a full turn would land on the original. With 45 degrees and 10
// steps, copy 7 stands at 315 and copy 8 would reach 360, so the result is 7. A negative angle
// counts the same way, and a zero angle gives none because the copies would cover the original.
int ShapeTurnCopies(float angle, int steps) {
    if (angle == 0) return 0;
    int n = 0;
    for (int i = 1; i <= steps && std::fabs(i * double(angle)) < kAngleLimit; ++i) ++n;
    return n;
}

std::optional<Primitive> ShapeTurnedElement(const Primitive& p, RealPoint pivot, double degrees,
                                            int quarterTurns) {
    // The angle comes twice, in degrees and as a count of quarter turns, and only rectangles use
    // the count. For a rectangle the caller must therefore pass degrees equal to 90 times
    // quarterTurns, or its corner and its extent would turn by different amounts.
    const double a = degrees * kPi / 180;
    const double c = std::cos(a), s = std::sin(a);
    Primitive out = p;
    auto& g = out.g;
    const RealPoint first = turned({double(p.g[0]), double(p.g[1])}, pivot, c, s);
    const auto x = fieldWord(first.x), y = fieldWord(first.y);
    if (!x || !y) return std::nullopt;
    g[0] = *x;
    g[1] = *y;
    if (p.type == kLine) {
        const RealPoint second = turned({double(p.g[2]), double(p.g[3])}, pivot, c, s);
        const auto x2 = fieldWord(second.x), y2 = fieldWord(second.y);
        if (!x2 || !y2) return std::nullopt;
        g[2] = *x2;
        g[3] = *y2;
    } else if (p.type == kRect) {
        // The extent turns by swapping its sides with a sign: width 10 and height 4 become -4 and
        // 10 after one positive quarter turn, and 4 and -10 after one negative turn.
        for (int i = 0; i < std::abs(quarterTurns); ++i) {
            const int16_t w = g[2], h = g[3];
            g[2] = static_cast<int16_t>(quarterTurns > 0 ? -h : h);
            g[3] = static_cast<int16_t>(quarterTurns > 0 ? w : -w);
        }
    } else if (p.type == kArc) {
        // Only the start angle changes, four units to the degree, so 45 degrees adds 180. The
        // sweep in g[4] stays as it is.
        g[3] = quarterDegrees(p.g[3] + degrees * 4);
    }
    // The two stored points can fit while the far corner of a rectangle or the end of an arc does
    // not, so the finished element is tested again.
    if (!keptInField(out)) return std::nullopt;
    return out;
}

std::optional<Primitive> ShapeMovedElement(const Primitive& p, double dx, double dy) {
    Primitive out = p;
    const auto x = fieldWord(p.g[0] + dx), y = fieldWord(p.g[1] + dy);
    if (!x || !y) return std::nullopt;
    out.g[0] = *x;
    out.g[1] = *y;
    // Only a line holds a second absolute point. The other types keep extents or angles there,
    // which must not shift with the move.
    if (p.type == kLine) {
        const auto x2 = fieldWord(p.g[2] + dx), y2 = fieldWord(p.g[3] + dy);
        if (!x2 || !y2) return std::nullopt;
        out.g[2] = *x2;
        out.g[3] = *y2;
    }
    if (!keptInField(out)) return std::nullopt;
    return out;
}

// clang-format off
const std::array<AwShape::Row, 13> AwShape::kRows{{
    {s::kMain, 1, &AwShape::exitRow},
    {m::kConnection, 7, &AwShape::showConnection},
    {m::kConnection, 13, &AwShape::connectivity},
    {s::kGroup, 14, &AwShape::moveGroup},
    {s::kGroup, 13, &AwShape::rotateGroup},
    {s::kGroup, 12, &AwShape::repeatGroup},
    {s::kGroup, 11, &AwShape::rotateRepeatGroup},
    {s::kGroup, 10, &AwShape::deleteGroup},
    {s::kGroup, 8, &AwShape::saveGroup},
    {s::kMain, 15, &AwShape::loadShape},
    {s::kMain, 11, &AwShape::placeShape},
    {s::kMain, kPathEntry, &AwShape::shapeDirectory},
    {s::kMain, 7, &AwShape::entryNumbers},
}};
// clang-format on

const AwShape::Row* AwShape::RowOf(int16_t menu, int16_t entry) {
    return RowNamed<Row>(kRows, menu, entry);
}

AwShape::AwShape(ProgramContext& context)
    : GraphicsProgram(context, kProfile), ed_(sh_, frame_.view(), frame_.grid()) {}

void AwShape::run() {
    try {
        startUp();
    } catch (const RunError& error) {
        // location_ is set as each stage begins, so the handler is told where the error arose.
        FatalErrorHandler(sh_, error.number(), location_);
    }
    mainLoop();
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void AwShape::startUp() {
    location_ = frame_location::kStartUp;
    sh_.InitCommon();
    ViewControl& view = frame_.view();
    k_.Layer.Apply();
    BlockFrameStartUp(ed_);
    // Without a symbol in hand, or with one the kernel does not know, there is nothing to work on,
    // and control goes back to the symbol editor.
    if (ed_.Symbol == 0) chainTo(AwEdit::kProfile.program.name);
    k_.DbSymbols.Info(ed_.Symbol);
    if (sh_.result().status != 0) chainTo(AwEdit::kProfile.program.name);
    // Info leaves the symbol's name in the transfer buffer, so it is taken before the next Put
    // replaces it.
    ed_.SymbolName = k_.Xfer.Get(kNameLength);
    // A placing component left behind by a run that stopped on a fatal error shows nothing real.
    k_.Xfer.Put(kPlacingComponent);
    k_.DbComponents.FindByName();
    if (sh_.result().status == 0) k_.DbComponents.Delete(sh_.words().R(10));
    // The slot read brings the shape directory into the transfer buffer. shapeDirectory writes the
    // same slot, so a chosen directory is found again at the next start.
    k_.Slot.Read(string_slot::kSymbolDirSlot);
    directory_ = k_.Xfer.Get();
    MenuEntryValueShow(sh_, s::kMain, kPathEntry, directory_, 0);
    ShapeBufferCaption();
    view.ZoomEntrySync();
    frame_.grid().GridCaptions();
    // The connection menu returns to the editor's main menu there and to this program's here.
    k_.Menu.SetEntryLink(m::kConnection, 0, 0, s::kMain, 0);
    k_.Menu.Select(s::kMain, 0);
    k_.Menu.Show(s::kMain, 0);
    ed_.ConductorMode = true;
}

void AwShape::ShapeBufferCaption() {
    // The caption is the name of the shape in the buffer symbol, or "sh:" while there is none. It
    // must be renewed after each load.
    k_.DbSymbols.Info(kShapeBuffer);
    const std::string caption = sh_.result().status == 0 ? k_.Xfer.Get(kNameLength) : std::string("sh:");
    MenuEntryValueShow(sh_, s::kMain, kCaptionEntry, caption, 0);
}

// ---------------------------------------------------------------------------------------------------
// The loop

void AwShape::usageStatus() {
    // Usage leaves its figure in R(8), in thousandths, and LibraryUsageText turns that into per
    // cent with tenths.
    k_.DbSymbols.Usage(1);
    ed_.message(LibraryUsageText(sh_.words().R(8)));
}

void AwShape::mainLoop() {
    for (;;) {
        try {
            location_ = frame_location::kWait;
            // keepMessage_ holds good for one round only: an operation that has left a result on
            // the message line sets it, and the usage text comes back the next time round.
            if (!keepMessage_) usageStatus();
            keepMessage_ = false;
            k_.Gfx.Refresh();
            k_.Gfx.SetDrawState(1, 1);
            ed_.functionKey() = 0;
            for (;;) {
                // An empty report goes on waiting without redrawing anything. A key ends the inner
                // wait and starts a new round, while a pick is dispatched first.
                const BlockReport report = BlockWaitReport(ed_);
                if (report.kind == BlockReport::Kind::None) continue;
                if (report.kind == BlockReport::Kind::Key) break;
                // Remembered because a move shows the drag menu in its place; ShapePick brings
                // this menu back afterwards.
                pickMenu_ = ed_.Pick.menu;
                dispatch();
                break;
            }
        } catch (const RunError& error) {
            FatalErrorHandler(sh_, error.number(), location_);
        }
    }
}

void AwShape::dispatch() {
    const Row* row = RowOf(ed_.Pick.menu, ed_.Pick.entry);
    // This program's rows come first, and the shared table is asked only when they have no match.
    // A pick found in neither is ignored and leaves location_ unchanged.
    const BlockSharedRow* shared = row ? nullptr : BlockSharedRowOf(ed_.Pick.menu, ed_.Pick.entry);
    if (!row && !shared) return;
    location_ = frame_location::dispatch(ed_.Pick.menu, ed_.Pick.entry);
    if (row)
        (this->*row->handler)();
    else
        shared->handler(ed_);
}

void AwShape::chainTo(std::string_view program) {
    sh_.MessageText = std::string(program);
    sh_.ChainWithFallback();
}

void AwShape::leave() {
    ed_.message("WAIT");
    // Collapsed elements go first, so the connectivity pass that follows works on what remains.
    DegenerateItemCleanup(sh_, ed_.Symbol, [this](int16_t element) {
        k_.Gfx.SetDrawState(0, 0);
        DrawItem(ed_, 0, element);
    });
    ConnectivityPass(sh_, ed_.Symbol);
    // Undoes the link made in startUp. It has to happen before the chain, or the connection menu
    // would still lead to this program's menu while the editor runs.
    k_.Menu.SetEntryLink(m::kConnection, 0, 0, m::kMain, 0);
    chainTo(AwEdit::kProfile.program.name);
}

// ---------------------------------------------------------------------------------------------------
// Group operations

void AwShape::markGroup() {
    // Marks left from an earlier group would join this one, so they are cleared across the symbol
    // first.
    k_.DbSymbols.ClearElementFlags(ed_.Symbol, 0, kGroupMark);
    k_.DbSymbols.SetElementFlags(ed_.Symbol, ed_.Item.number, kGroupMark, kGroupMark);
    ItemErase(ed_);
    // Connection 0 joins nothing: the group is then the picked element alone, which has been
    // marked already.
    if (connection_ == 0) return;
    RegisteredWords& w = sh_.words();
    for (int16_t from = 0;;) {
        k_.DbSymbols.NextByKey(ed_.Symbol, from, kConnectionMask, connection_);
        if (sh_.result().status != 0) break;
        // R(14) is the element found and R(15) the place to go on from. Both are taken at once,
        // before further kernel calls can replace them.
        const int16_t n = w.R(14);
        from = w.R(15);
        k_.Gfx.SetDrawState(0, 0);
        DrawItem(ed_, 0, n);
        k_.DbSymbols.SetElementFlags(ed_.Symbol, n, kGroupMark, kGroupMark);
    }
}

void AwShape::readMembers() {
    // The list is a copy of the marked elements. The repeat operations walk it while they add to
    // the symbol, so new copies are not themselves repeated.
    members_.clear();
    RegisteredWords& w = sh_.words();
    for (int16_t from = 0;;) {
        k_.DbSymbols.NextFlagged(ed_.Symbol, from, kGroupMark);
        if (sh_.result().status != 0) break;
        TakeElementRecord(ed_);
        members_.push_back(Member{ed_.Item.number, ed_.Item.primitive});
        from = w.R(15);
        // A place to go on from that is not past the element just read means the search has come
        // round. With element 12 read and 1 returned, the walk ends instead of reading members
        // twice.
        if (from <= ed_.Item.number) break;
    }
}

void AwShape::drawGroup() {
    // Draws by the group flag, so the elements appear as they now stand in the symbol. The entry
    // carries no such flag and is drawn on its own.
    k_.DbSymbols.DrawElements(ed_.Symbol, kGroupMark, 0, 0, 4, 0, 0);
    if (entry_ != 0) DrawItem(ed_, kEntry, entry_);
}

bool AwShape::solidRectInGroup() {
    // A rectangle is a corner with an extent along the axes, so it can only be turned by quarter
    // turns; one in the group is enough to fix the angle at 90.
    for (const Member& member : members_)
        if (member.p.type == kRect) {
            warningBeep(sh_);
            return true;
        }
    return false;
}

// Returns nothing when the input ends with a nonzero status, and the callers then keep their
// defaults. Unreadable input is asked for again; a number beyond the limit, in either direction,
// also gets a beep.
std::optional<double> AwShape::askValue(const std::string& prompt, double limit) {
    for (;;) {
        sh_.MessageText = prompt;
        sh_.NumericInputCheck();
        if (sh_.result().status != 0) return std::nullopt;
        if (sh_.InputError != 0) continue;
        double v = 0;
        if (!parseBasicNumber(sh_.MessageText, v)) continue;
        if (std::fabs(v) <= limit) return v;
        warningBeep(sh_);
    }
}

void AwShape::ShapeAnglePrompt(ShapeOperation op) {
    const bool rotate = op == ShapeOperation::Rotate;
    const std::string arrow(1, kArrowUp);
    angle_ = rotate ? 90.0f : 45.0f;
    // Zero steps stands when the question below gets no answer, and then no copies are made.
    steps_ = 0;
    if (solidRectInGroup()) {
        // Keeps the angle in line with the quarter-turn count that ShapeTurnedElement uses for
        // rectangles.
        angle_ = 90;
        ed_.message(rotate ? arrow + "Solid.rect.in shape <F9>Rot.90" + " <HIT>Exit"
                           : arrow + "Solid rect.in shape<HIT>Rpt&Rot90" + "<F10>Cncl");
    } else {
        const std::string question =
            arrow + (rotate ? "Rotatation angle (def.90)" : "Rotatation angle (def.45)") + ") - ";
        const std::optional<double> a = askValue(question, kAngleLimit);
        // Rotate drops the sign because F9 and F8 give the direction. Rotate and repeat has no
        // such keys, so there the sign of the typed angle decides it.
        if (a) angle_ = float(rotate ? std::fabs(*a) : *a);
    }
    if (!rotate) {
        const std::optional<double> n = askValue("Steps - ", kStepLimit);
        if (n) steps_ = static_cast<int16_t>(nearestInteger(std::fabs(*n)));
    }
    // A set control point replaces the picked element's first point as the centre of the turn.
    if (ed_.Cp[0].set) pivot_ = {double(ed_.Cp[0].x), double(ed_.Cp[0].y)};
}

void AwShape::ShapeStepPrompts() {
    stepX_ = stepY_ = 0;
    steps_ = 0;
    // The limit is divided by the unit factor because the answer is multiplied by it afterwards.
    // With a factor of 100, up to 160 may be typed, and 160 becomes a step of 16000.
    const std::optional<double> x =
        askValue("X-step " + ed_.UnitLabel + " - ", kStepLimit / ed_.TypedValueFactor);
    if (x) stepX_ = float(*x * ed_.TypedValueFactor);
    const std::optional<double> y =
        askValue("Y-step " + ed_.UnitLabel + " - ", kStepLimit / ed_.TypedValueFactor);
    if (y) stepY_ = float(*y * ed_.TypedValueFactor);
    const std::optional<double> n = askValue("Steps - ", kStepLimit);
    if (n) steps_ = static_cast<int16_t>(nearestInteger(std::fabs(*n)));
}

// Runs a group operation from pick to redraw. Move and Rotate store their changes during the wait;
// Repeat, RotateRepeat, Delete and Save act only after the closing pick, so F10 leaves the
// symbol's geometry as it was for them.
void AwShape::ShapePick(ShapeOperation op) {
    if (PrimitivePick(ed_) != 0) return;
    if (LayerClassCheck(ed_, 0, ed_.Item.primitive) != 0) {
        keepMessage_ = true;
        return;
    }
    connection_ = ed_.Item.primitive.connection;
    // A negative connection names an entry: -5 is entry 5. A positive one, or zero, is a
    // connection without an entry.
    entry_ = connection_ < 0 ? static_cast<int16_t>(-connection_) : int16_t{0};
    const bool pivoted =
        op == ShapeOperation::Move || op == ShapeOperation::Rotate || op == ShapeOperation::RotateRepeat;
    if (pivoted) {
        PrimitiveNormalisation(ed_, DragKind::Move);
        // Read after the normalisation, so the pivot is the first point in its normalised form.
        pivot_ = {double(ed_.Item.primitive.g[0]), double(ed_.Item.primitive.g[1])};
    }
    // readMembers finds the elements by their mark, so the marking has to come first.
    markGroup();
    readMembers();
    if (entry_ != 0) {
        k_.DbSymbols.GetEntry(ed_.Symbol, entry_);
        RegisteredWords& w = sh_.words();
        if (sh_.result().status == 0) {
            entryData_.x = w.R(1);
            entryData_.y = w.R(2);
            // The fifth pad word comes from R(9), ahead of R(7) and R(8). placeCopy reads them in
            // the same order, and saveSymbol passes them on by index, so the three must agree.
            entryData_.pads = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7), w.R(8)};
            // EntryShape returns its result in R(6), which held a pad word until now, so the pads
            // must be read before this call.
            k_.DbSymbols.EntryShape(ed_.Symbol);
            entryData_.shape = w.R(6);
            k_.Gfx.SetDrawState(0, 0);
            DrawItem(ed_, kEntry, entry_);
        } else {
            // The entry named by the connection could not be read, so the operation goes on with
            // the elements alone.
            entry_ = 0;
        }
    }
    // The keys of each operation, by its code.
    static constexpr std::array<std::string_view, 7> kKeys{
        "  <HIT> to Continue ",         "",
        " <F9>Rot+ <F8>Rot- <HIT>Exit", " <HIT>Rpt <F10>Cancel",
        " <HIT>Rpt&Rot <F10>Cncl",      " <HIT>Delete <F10>Cncl",
        " <HIT>Save <F10>Cancel"};
    // Operation codes start at 1, hence the index of one less.
    const std::string text = (entry_ != 0 ? "Connected to PAD #" + basicIntegerText(entry_)
                                          : "Free connection #" + basicIntegerText(connection_)) +
                             std::string(kKeys[static_cast<std::size_t>(op) - 1]);
    ed_.message(text);
    if (op == ShapeOperation::Rotate || op == ShapeOperation::RotateRepeat) ShapeAnglePrompt(op);
    if (op == ShapeOperation::Repeat) ShapeStepPrompts();
    // ShapeMove carries pivot_ along with the group, so the starting place is kept here for a
    // cancelled move.
    const RealPoint start = pivot_;
    refusedAt_.reset();
    k_.Gfx.SetDrawState(1, 1);
    k_.Gfx.Refresh();
    if (op == ShapeOperation::Move) k_.Menu.Show(m::kDrag, 0);
    ed_.functionKey() = 0;
    bool picked = false;
    for (;;) {
        CursorWait(ed_);
        ViewPickDuringWait(ed_, op == ShapeOperation::Move ? m::kDrag : pickMenu_);
        drawGroup();
        const int16_t key = ed_.functionKey();
        if (op == ShapeOperation::Move) {
            CursorReadout(ed_);
            if (key == editor_key::kF10 && ed_.WaitMenu == m::kDrag) {
                ed_.functionKey() = 0;
                // Cancelling is one more move, back to the start. The distances are whole numbers,
                // so the elements return to exactly where they were.
                ShapeMove(static_cast<int16_t>(start.x), static_cast<int16_t>(start.y));
                k_.Menu.Show(pickMenu_, 1);
                break;
            }
            // A set control point takes precedence over the cursor position.
            const int16_t x = ed_.Cp[0].set ? ed_.Cp[0].x : ed_.Pick.x;
            const int16_t y = ed_.Cp[0].set ? ed_.Cp[0].y : ed_.Pick.y;
            ShapeMove(x, y);
        } else if (op == ShapeOperation::Rotate && (key == editor_key::kF9 || key == editor_key::kF8)) {
            ed_.functionKey() = 0;
            ShapeRotate(key == editor_key::kF9 ? 1 : -1);
            // A turn is stored at once and the wait goes on, so F9 and F8 can be pressed
            // repeatedly before the closing pick.
            continue;
        } else if (key == editor_key::kF10) {
            ed_.functionKey() = 0;
            break;
        }
        // Only event 1 closes the operation; other reports just bring the display up to date.
        if (ed_.Event != 1) continue;
        picked = true;
        break;
    }
    if (picked) {
        switch (op) {
            case ShapeOperation::Move:
                // The group already stands at its last accepted place, so only the menu has to be
                // put back.
                k_.Menu.Show(pickMenu_, 1);
                break;
            case ShapeOperation::Repeat:
                ShapeRepeat();
                // The copies are new elements, so connections are worked out afresh over the whole
                // symbol.
                ConnectivityPass(sh_, ed_.Symbol);
                break;
            case ShapeOperation::RotateRepeat:
                ShapeRotateRepeat();
                ConnectivityPass(sh_, ed_.Symbol);
                break;
            case ShapeOperation::Delete:
                ShapeDelete();
                ConnectivityPass(sh_, ed_.Symbol);
                break;
            case ShapeOperation::Save:
                ShapeSave();
                // ShapeSave clears the marks, redraws and shows its result itself; going on to the
                // common ending would redraw after its message.
                return;
            default:
                break;
        }
    }
    k_.DbSymbols.ClearElementFlags(ed_.Symbol, 0, kGroupMark);
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

bool AwShape::groupChange(const std::function<std::optional<Primitive>(const Primitive&)>& change,
                          RealPoint entryAt) {
    // The new forms are worked out for the whole group before the first is stored. One refused
    // member therefore leaves the group as it was, not torn apart.
    std::vector<Primitive> changed;
    for (const Member& member : members_) {
        const std::optional<Primitive> p = change(member.p);
        if (!p) return false;
        changed.push_back(*p);
    }
    const std::optional<int16_t> ex = fieldWord(entryAt.x), ey = fieldWord(entryAt.y);
    // The entry's place counts only when there is an entry; otherwise entryData_ may hold values
    // from an earlier group.
    if (entry_ != 0 && (!ex || !ey)) return false;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // The copy changes together with the symbol, so the next move or turn starts from the
        // present geometry.
        members_[i].p = changed[i];
        ed_.Item.number = members_[i].number;
        ed_.Item.primitive = changed[i];
        ElementGeometryStore(ed_);
    }
    if (entry_ != 0) {
        entryData_.x = *ex;
        entryData_.y = *ey;
        k_.DbSymbols.MoveEntry(ed_.Symbol, entry_, *ex, *ey);
    }
    return true;
}

bool AwShape::ShapeMove(int16_t x, int16_t y) {
    // The distance is taken from the last accepted place. With the pivot at (100, 100) and the
    // cursor at (130, 90), the group moves by (30, -10) and the pivot becomes (130, 90). A refused
    // move leaves the pivot alone, so the next accepted one covers the whole distance.
    const double dx = x - pivot_.x, dy = y - pivot_.y;
    if (dx == 0 && dy == 0) return true;
    const bool moved = groupChange([&](const Primitive& p) { return ShapeMovedElement(p, dx, dy); },
                                   {entryData_.x + dx, entryData_.y + dy});
    const RealPoint at{double(x), double(y)};
    if (!moved) {
        // One BEEP for a refused place, not one for every report while the cursor stays there.
        if (!refusedAt_ || refusedAt_->x != at.x || refusedAt_->y != at.y) warningBeep(sh_);
        refusedAt_ = at;
        return false;
    }
    refusedAt_.reset();
    pivot_ = at;
    return true;
}

bool AwShape::ShapeRotate(int sign) {
    // The angle is applied to the present geometry, so two F9 presses at 90 degrees make 180. The
    // sign also serves as the quarter-turn count for rectangles.
    const double degrees = sign * double(angle_);
    const double a = degrees * kPi / 180;
    const RealPoint entryAt =
        turned({double(entryData_.x), double(entryData_.y)}, pivot_, std::cos(a), std::sin(a));
    if (!groupChange([&](const Primitive& p) { return ShapeTurnedElement(p, pivot_, degrees, sign); },
                     entryAt)) {
        warningBeep(sh_);
        return false;
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
    return true;
}

bool AwShape::entryCopy(RealPoint at) {
    // Only the copy gets the new place. entryData_ keeps the original's, from which the callers
    // work out the next copy.
    const auto x = fieldWord(at.x), y = fieldWord(at.y);
    if (!x || !y) {
        warningBeep(sh_);
        return false;
    }
    ItemInHand item;
    item.kind = kEntry;
    item.entry = entryData_;
    item.entry.x = *x;
    item.entry.y = *y;
    return AddElement(ed_, item) == 0;
}

void AwShape::ShapeRepeat() {
    // Without a step the copies would lie exactly on the original.
    if (stepX_ == 0 && stepY_ == 0) return;
    for (const Member& member : members_) {
        for (int i = 1; i <= steps_; ++i) {
            // Each position is reckoned from the original by the copy number. A refused copy ends
            // the row for this member only, and the next member still gets its own.
            const std::optional<Primitive> copy = RepeatCopyPosition(member.p, i, stepX_, stepY_);
            if (!copy) {
                warningBeep(sh_);
                break;
            }
            ItemInHand item;
            item.primitive = *copy;
            if (AddElement(ed_, item) != 0) break;
        }
    }
    if (entry_ == 0) return;
    // The entry follows the same steps: from x 500 with an X-step of 100 and 3 steps, copies stand
    // at 600, 700 and 800.
    for (int i = 1; i <= steps_; ++i)
        if (!entryCopy({std::round(entryData_.x + i * double(stepX_)),
                        std::round(entryData_.y + i * double(stepY_))}))
            break;
}

void AwShape::ShapeRotateRepeat() {
    // The typed step count is cut to what fits in less than a full turn, whatever was asked for.
    const int copies = ShapeTurnCopies(angle_, steps_);
    for (const Member& member : members_) {
        for (int i = 1; i <= copies; ++i) {
            // Turning the original by i times the angle, not the previous copy by one more, keeps
            // rounding from adding up. The copy number is also the right quarter-turn count, since
            // a group with a rectangle has its angle set to 90.
            const std::optional<Primitive> copy = ShapeTurnedElement(member.p, pivot_, i * double(angle_), i);
            if (!copy) {
                warningBeep(sh_);
                break;
            }
            ItemInHand item;
            item.primitive = *copy;
            if (AddElement(ed_, item) != 0) break;
        }
    }
    if (entry_ == 0) return;
    for (int i = 1; i <= copies; ++i) {
        const double a = i * double(angle_) * kPi / 180;
        if (!entryCopy(
                turned({double(entryData_.x), double(entryData_.y)}, pivot_, std::cos(a), std::sin(a))))
            break;
    }
}

void AwShape::ShapeDelete() {
    RegisteredWords& w = sh_.words();
    for (int16_t from = 0;;) {
        k_.DbSymbols.NextFlagged(ed_.Symbol, from, kGroupMark);
        if (sh_.result().status != 0) break;
        k_.DbSymbols.DeleteElement(ed_.Symbol, w.R(14));
        from = w.R(15);
    }
    if (entry_ == 0) return;
    // A symbol keeps its last entry, as the editor keeps it.
    k_.DbSymbols.Info(ed_.Symbol);
    // R(1) is the number of entries after Info. With two, the group's entry goes; with one it
    // stays, although its elements are already deleted.
    if (w.R(1) <= 1) return;
    k_.DbSymbols.DeleteEntry(ed_.Symbol, entry_);
}

// ---------------------------------------------------------------------------------------------------
// Shape files and the buffer

bool AwShape::saveSymbol(int16_t target, const std::string& name) {
    // The entry goes into the new symbol first and at (0, 0), which makes it the origin of the
    // shape. placeCopy relies on this when it reads entry 1 and puts it at the cursor.
    k_.DbSymbols.AddEntry(target, -1, 0, 0, entryData_.pads[0], entryData_.pads[1], entryData_.pads[2],
                          entryData_.pads[3], entryData_.pads[4], entryData_.pads[5], entryData_.pads[6]);
    if (sh_.result().status == 0) k_.DbSymbols.SetEntryShape(target, 1, entryData_.shape, kEntryShapeMask);
    bool added = sh_.result().status == 0;
    for (const Member& member : members_) {
        if (!added) break;
        Primitive p = member.p;
        // Coordinates become distances from the entry: with the entry at (500, 300), a line
        // starting at (520, 300) is saved as starting at (20, 0).
        const auto x = storedWord(double(p.g[0]) - entryData_.x, kCoordinateLimit);
        const auto y = storedWord(double(p.g[1]) - entryData_.y, kCoordinateLimit);
        // Extents and angles do not depend on the origin and pass unchanged; only a line's second
        // point is shifted below.
        std::optional<int16_t> x2 = p.g[2], y2 = p.g[3];
        if (p.type == kLine) {
            x2 = storedWord(double(p.g[2]) - entryData_.x, kCoordinateLimit);
            y2 = storedWord(double(p.g[3]) - entryData_.y, kCoordinateLimit);
        }
        if (!x || !y || !x2 || !y2) {
            added = false;
            break;
        }
        p.g = {*x, *y, *x2, *y2, p.g[4]};
        added = ElementRecordAdd(sh_, target, p);
    }
    // The half-filled symbol can be left as it is, because ShapeSave deletes the target on success
    // and failure alike.
    if (!added) {
        warningBeep(sh_);
        sh_.MessageText = std::string(kLibraryFull);
        return false;
    }
    ConnectivityPass(sh_, target);
    const std::string path = directory_ + name + std::string(kShapeExtension);
    try {
        // Opening the file for reading is the test of whether it exists. If it opens, the user
        // must agree to overwrite it; a file-not-found error is the normal case of a new name and
        // goes on to the save.
        SequentialInput probe(sh_.context().drive, path);
        probe.close();
        if (ConfirmBox(sh_, kProfile.confirm).Ask("Overwrite " + path, s::kGroup) != kConfirmed) {
            // An empty text tells of a refusal by the user, which is not reported as an error.
            sh_.MessageText.clear();
            return false;
        }
    } catch (const RunError& e) {
        if (e.number() != kFileNotFound) {
            sh_.MessageText = "DISK ERR:" + basicIntegerText(e.number());
            return false;
        }
    }
    // The kernel writes the file whole or not at all: the old file stays until the new one is there.
    k_.Xfer.Put(path);
    k_.DbSymbols.SaveFile(target);
    if (sh_.result().status != 0) {
        sh_.MessageText = "DISK ERROR";
        return false;
    }
    sh_.MessageText = "Saved O.K.";
    return true;
}

// The outcome travels in sh_.MessageText: each branch and saveSymbol leave their text there, and
// it is shown after the clean-up and redraw.
void AwShape::ShapeSave() {
    sh_.MessageText.clear();
    int16_t target = 0;
    if (entry_ == 0) {
        // The entry gives the saved shape its origin, so a group without one cannot be saved.
        warningBeep(sh_);
        sh_.MessageText = "No Pad/Entry connected - can't SAVE";
    } else {
        std::optional<std::string> name;
        std::string typed;
        for (;;) {
            const std::optional<std::string> answer = sh_.AskLine("P/C Shape file name - ");
            // No answer ends the question with no name, and nothing is created. An unusable name
            // beeps and is asked for again.
            if (!answer) break;
            name = ShapeFileName(*answer);
            if (name) {
                typed = *answer;
                break;
            }
            warningBeep(sh_);
        }
        sh_.MessageText.clear();
        if (name) {
            // The working symbol takes the text as typed, while the file takes the checked name.
            k_.Xfer.Put(typed);
            k_.DbSymbols.Create(0);
            if (sh_.result().status != 0) {
                warningBeep(sh_);
                sh_.MessageText = std::string(kLibraryFull);
            } else {
                // Create(0) leaves the number of the new symbol in R(10). Until then target stays
                // 0, which tells the clean-up that there is nothing to delete.
                target = sh_.words().R(10);
                saveSymbol(target, *name);
            }
        }
    }
    // The symbol exists only to be written out, so it is removed whether or not the save
    // succeeded.
    if (target != 0) k_.DbSymbols.Delete(target);
    ed_.click(100);
    // Copied before the redraw, so the result does not depend on what the calls between do with
    // MessageText.
    const std::string text = sh_.MessageText;
    k_.DbSymbols.ClearElementFlags(ed_.Symbol, 0, kGroupMark);
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
    ed_.message(text);
    keepMessage_ = true;
}

void AwShape::screenBack() {
    // The browser takes over the screen, so the graphics mode comes back first, and then the
    // drawing and the menu on it.
    sh_.GraphicsModeScreen();
    RedrawView(k_);
    k_.Menu.Refresh();
}

void AwShape::endMessage(const std::string& text) {
    ed_.click(100);
    ed_.message(text);
    keepMessage_ = true;
}

std::optional<std::string> AwShape::loadFile(const std::string& path, const std::string& name) {
    int error = 0;
    // The file is examined before the kernel is asked to load it, so a wrong format is told apart
    // from a disk error.
    switch (SymbolFileCheck(sh_, path, error)) {
        case SymbolLoadOutcome::Loaded:
            break;
        case SymbolLoadOutcome::BadFormat:
            return "INCORRECT FILE FORMAT";
        default:
            return "DISK ERROR" + basicIntegerText(error);
    }
    // The file is loaded as a separate symbol first. The shape already in the buffer is given up
    // only after that load succeeds, so an unreadable file leaves it selected.
    k_.Xfer.Put(path);
    k_.DbSymbols.LoadFile();
    // After a failed load, a zero in R(8) means that there was no room, and other values that the
    // file could not be read.
    if (sh_.result().status != 0) return sh_.words().R(8) == 0 ? "LOCAL LIBRARY FULL" : "FILE READ ERROR";
    const int16_t loaded = sh_.words().R(10);
    k_.Xfer.Put(name);
    k_.DbSymbols.Rename(loaded);
    k_.DbSymbols.Delete(kShapeBuffer);
    // Put again because calls have been made since the rename, and Create takes its name from the
    // transfer buffer.
    k_.Xfer.Put(name);
    k_.DbSymbols.Create(kShapeBuffer);
    const bool copied = sh_.result().status == 0 && SymbolCopyInto(sh_, loaded, kShapeBuffer);
    // The loaded symbol has served its purpose once copied, and it is removed even when the copy
    // failed.
    k_.DbSymbols.Delete(loaded);
    if (!copied) {
        // A partly copied shape must not be placed, so the buffer is emptied and its caption falls
        // back to "sh:".
        k_.DbSymbols.Delete(kShapeBuffer);
        return std::string(kLibraryFull);
    }
    return std::nullopt;
}

void AwShape::ShapeLoad() {
    FileBrowser browser(sh_);
    browser.Title = "Select/Load P/C Shape file ";
    browser.DirectoryPrefix = directory_;
    browser.Pattern = directory_ + "*" + std::string(kShapeExtension);
    browser.Verb = "Sel. for Place: ";
    if (browser.Browse() != 0) {
        screenBack();
        sh_.MessageLineClear();
        return;
    }
    // Cut before the extension is added; padding left in the name would otherwise end up in the
    // middle of the path.
    const std::string name = CutAtBlank(browser.PickedName);
    const std::optional<std::string> failure =
        loadFile(directory_ + name + std::string(kShapeExtension), name);
    screenBack();
    // Renewed after a failure too, since a failed copy empties the buffer.
    ShapeBufferCaption();
    endMessage(failure.value_or("P/C Shape selected O.K."));
}

bool AwShape::placeCopy(int16_t x, int16_t y, int16_t q) {
    RegisteredWords& w = sh_.words();
    // Entry 1 is the one saveSymbol put at the origin, so it lands exactly on the chosen point and
    // needs no turning. A buffer without it gives its elements only.
    k_.DbSymbols.GetEntry(kShapeBuffer, 1);
    if (sh_.result().status == 0) {
        ItemInHand item;
        item.kind = kEntry;
        item.entry.x = x;
        item.entry.y = y;
        item.entry.pads = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7), w.R(8)};
        k_.DbSymbols.EntryShape(kShapeBuffer);
        // As in ShapePick, R(6) is a pad word before EntryShape and the shape after it.
        item.entry.shape = w.R(6);
        if (AddElement(ed_, item) != 0) return false;
    }
    for (int16_t from = 0;;) {
        // The scan is given the place and the quarter turns, so the records come back already
        // moved and turned and can be added as they are.
        k_.DbSymbols.ScanElements(kShapeBuffer, from, x, y, 4, q, 0, kConnectionMask);
        if (sh_.result().status != 0) return true;
        // The numbers are kept before AddElement makes its own kernel calls, because the test at
        // the end of the loop needs them.
        const int16_t number = w.R(14);
        from = w.R(15);
        TakeElementRecord(ed_);
        ItemInHand item;
        item.primitive = ed_.Item.primitive;
        if (AddElement(ed_, item) != 0) return false;
        // As in readMembers, a place to go on from that is not past this element means the scan
        // has come round and the copy is complete.
        if (from <= number) return true;
    }
}

void AwShape::ShapePlace() {
    k_.DbSymbols.Info(kShapeBuffer);
    if (sh_.result().status != 0) {
        ed_.message("No selected P/C Shape");
        keepMessage_ = true;
        return;
    }
    // The shape is dragged as a temporary component that shows the buffer symbol. Its fixed name
    // lets startUp find and delete it if a run stops before it is removed.
    k_.Xfer.Put(kPlacingComponent);
    k_.DbComponents.Create(0);
    if (sh_.result().status != 0) {
        ed_.message("Not enough memory");
        keepMessage_ = true;
        k_.Menu.Show(s::kMain, 1);
        return;
    }
    const int16_t comp = sh_.words().R(10);
    int16_t x = ed_.Cp[0].set ? ed_.Cp[0].x : ed_.Pick.x;
    int16_t y = ed_.Cp[0].set ? ed_.Cp[0].y : ed_.Pick.y;
    k_.DbComponents.SetFlags(comp, 1, 7);
    k_.DbComponents.SetSymbol(comp, kShapeBuffer);
    k_.DbComponents.Move(comp, x, y);
    k_.DbComponents.SetOrientation(comp, 4, 0, 0, 7);
    int16_t q = 0;
    k_.Gfx.Refresh();
    k_.Gfx.SetDrawState(1, 1);
    k_.Menu.Show(m::kDrag, 0);
    const std::string prompt = std::string(1, kArrowUp) + "<F9> to Rotate 90";
    k_.Xfer.Put(prompt);
    k_.Prompt.Show();
    ed_.functionKey() = 0;
    for (;;) {
        CursorWait(ed_);
        ViewPickDuringWait(ed_, m::kDrag);
        x = ed_.Cp[0].set ? ed_.Cp[0].x : ed_.Pick.x;
        y = ed_.Cp[0].set ? ed_.Cp[0].y : ed_.Pick.y;
        if (ed_.functionKey() == editor_key::kF10 && ed_.WaitMenu == m::kDrag) {
            ed_.functionKey() = 0;
            // Nothing has been added to the symbol yet, so removing the temporary component
            // cancels the whole placement.
            k_.DbComponents.Delete(comp);
            k_.Menu.Show(s::kMain, 1);
            SymbolViewRedrawNoClear(k_, ed_.Symbol);
            return;
        }
        CursorReadout(ed_);
        if (ed_.functionKey() == editor_key::kF9) {
            ed_.functionKey() = 0;
            // q counts quarter turns and comes round from 3 to 0. The same count goes to
            // placeCopy, so the stored copy matches the one on the screen.
            q = static_cast<int16_t>((q + 1) % 4);
            k_.DbComponents.SetOrientation(comp, 4, q, 0, 7);
            k_.Xfer.Put(prompt);
            k_.Prompt.Show();
        }
        k_.DbComponents.Move(comp, x, y);
        k_.DbComponents.DrawHighlight(comp);
        if (ed_.Event == 1) break;
    }
    // Only now do the entry and elements go into the edited symbol; the component that showed them
    // is then deleted whether or not this succeeded.
    const bool placed = placeCopy(x, y, q);
    k_.DbComponents.Delete(comp);
    k_.Menu.Show(s::kMain, 1);
    if (placed) ConnectivityPass(sh_, ed_.Symbol);
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
    if (placed) ed_.message("Placed O.K.");
    // The success text is kept for one round; otherwise the usage text returns.
    keepMessage_ = placed;
}

// ---------------------------------------------------------------------------------------------------
// Rows

void AwShape::exitRow() {
    leave();
}

void AwShape::showConnection() {
    // Changes no geometry: the group and its connection are shown until a pick or F10, and then
    // the marks are cleared.
    ShapePick(ShapeOperation::Show);
}

void AwShape::connectivity() {
    ConnectivityPass(sh_, ed_.Symbol);
}

void AwShape::moveGroup() {
    ShapePick(ShapeOperation::Move);
}

void AwShape::rotateGroup() {
    ShapePick(ShapeOperation::Rotate);
}

void AwShape::repeatGroup() {
    ShapePick(ShapeOperation::Repeat);
}

void AwShape::rotateRepeatGroup() {
    ShapePick(ShapeOperation::RotateRepeat);
}

void AwShape::deleteGroup() {
    ShapePick(ShapeOperation::Delete);
}

void AwShape::saveGroup() {
    ShapePick(ShapeOperation::Save);
}

void AwShape::loadShape() {
    ShapeLoad();
}

void AwShape::placeShape() {
    ShapePlace();
}

void AwShape::shapeDirectory() {
    const std::optional<std::string> path = LibraryPathAsk(sh_, s::kMain, kPathEntry);
    // Without an answer, the present directory and the stored one both stay.
    if (!path) return;
    directory_ = *path;
    MenuEntryValueShow(sh_, s::kMain, kPathEntry, directory_, 0);
    // The slot is written from the transfer buffer, so the path has to be put there first.
    // ShapeLoad and saveSymbol join file names directly to this path.
    k_.Xfer.Put(directory_);
    k_.Slot.Write(string_slot::kSymbolDirSlot);
    sh_.MessageLineClear();
}

void AwShape::entryNumbers() {
    EntryNumbersToggle(ed_);
}

}  // namespace aw
