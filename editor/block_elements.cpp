// AWBLOCK's operations on the elements of a box: move, copy and step-and-repeat (each copy marked
// so that it is never copied again) and delete after the question.
#include <cmath>

#include "editor/awblock.h"
#include "editor/library_popups.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"
#include "platform/basic_number.h"
#include "shell/symbol_view.h"
#include "view/view_control.h"

namespace aw {

namespace b = block_menu;
using namespace block_code;

namespace {
using block_flag::kSelectionMark;
// The flag that HatchFill sets on its lines doubles as a search mask, so a delete can be limited
// to the lines of a fill.
constexpr int16_t kFillLineMask = block_flag::kFillLineMark;
constexpr int16_t kAllElementsMask = 3;
constexpr int16_t kCopyMask = 7;
constexpr double kFieldLimit = 16000;
}  // namespace

// Places copy number i by adding i whole steps to the source, not one step to the previous copy,
// so rounding does not build up along the row. With x = 100, dX = 25 and i = 3 the copy gets x =
// 175. The result is empty when a coordinate or the finished element is out of range.
std::optional<Primitive> RepeatCopyPosition(const Primitive& p, int i, float dX, float dY) {
    Primitive copy = p;
    const auto shifted = [&](std::size_t x, std::size_t y) {
        const std::optional<int16_t> nx = storedWord(p.g[x] + i * double(dX), kCoordinateLimit);
        const std::optional<int16_t> ny = storedWord(p.g[y] + i * double(dY), kCoordinateLimit);
        if (!nx || !ny) return false;
        copy.g[x] = *nx;
        copy.g[y] = *ny;
        return true;
    };
    if (!shifted(0, 1)) return std::nullopt;
    // Only a line has a second point in g[2] and g[3]. For other types those values are not a
    // position, and shifting them would change the element itself.
    if (p.type == primitive_type::kLine && !shifted(2, 3)) return std::nullopt;
    if (!PrimitiveInRange(copy)) return std::nullopt;
    return copy;
}

// Steps to the next element that the box selects and leaves it in ed_.Item. The caller sets
// continuation_ to 0 before the first call, and each find stores the place to resume from, so a
// loop over this method must not touch it. The kernel's find only proposes candidates: BoxSelects
// makes the final choice from the box, the layer class and the geometry.
bool AwBlock::BoxHitTest(int16_t mask) {
    RegisteredWords& w = sh_.words();
    for (;;) {
        k_.DbSymbols.FindElementAt(ed_.Symbol, continuation_, mask, box_.x0, box_.y0, box_.hx, box_.hy);
        if (sh_.result().status != 0) return false;
        TakeElementRecord(ed_);
        continuation_ = w.R(15);
        const Primitive& p = ed_.Item.primitive;
        if (BoxSelects(box_, conductorClass_, p.layer, ElementGeometry{p.type, p.g, p.rotation})) return true;
    }
}

// Applies the box transform to p and changes p only when the whole result fits. A value too large
// for a word, an element out of range or one that collapses gives a beep and false, and p keeps
// its old geometry, so the caller can go on using it.
bool AwBlock::transformed(Primitive& p) {
    const TransformedItem t = ItemTransform(t_, ElementGeometry{p.type, p.g, p.rotation});
    std::array<int16_t, 5> g{};
    bool inRange = true;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const std::optional<int16_t> v = storedWord(t.g[i], kRadiusLimit);
        if (!v) inRange = false;
        // The 0 only fills the slot. inRange is already false then, so this value never reaches p.
        g[i] = v.value_or(0);
    }
    Primitive moved = p;
    moved.g = g;
    moved.rotation = t.rotation;
    if (!inRange || !PrimitiveInRange(moved) || ItemCollapses(p.type, g)) {
        warningBeep(sh_);
        return false;
    }
    p = moved;
    return true;
}

void AwBlock::clearMarks() {
    k_.DbSymbols.ClearElementFlags(ed_.Symbol, 0, kSelectionMark);
}

// Marks the whole selection before anything is copied. If copying ran inside the box search, a
// copy that lands in the box could be found and copied again.
void AwBlock::markBox() {
    continuation_ = 0;
    while (BoxHitTest(kCopyMask))
        k_.DbSymbols.SetElementFlags(ed_.Symbol, ed_.Item.number, kSelectionMark, kSelectionMark);
}

// Gives the next marked element and moves from on to the place where the following search starts.
// Start with from = 0; an empty result means that no marked element is left.
std::optional<int16_t> AwBlock::nextMarked(int16_t& from) {
    k_.DbSymbols.NextFlagged(ed_.Symbol, from, kSelectionMark);
    if (sh_.result().status != 0) return std::nullopt;
    from = sh_.words().R(15);
    return sh_.words().R(14);
}

// CopyElement takes no element number: it duplicates the record read last, so NextElement on the
// source must come directly before. On success ed_.Item.number is the number of the copy, and the
// stores that follow change the copy and leave the source alone.
bool AwBlock::copyLastRead() {
    k_.DbSymbols.CopyElement(ed_.Symbol);
    if (sh_.result().status != 0) {
        warningBeep(sh_);
        ed_.message("Library full");
        return false;
    }
    ed_.Item.number = sh_.words().R(14);
    return true;
}

void AwBlock::BoxElementMove() {
    if (!SelectBox()) return;
    continuation_ = 0;
    while (BoxHitTest(kAllElementsMask)) {
        ItemErase(ed_);
        Primitive p = ed_.Item.primitive;
        // An element that cannot be transformed stays where it was. It is drawn again below in
        // either case, because it has already been erased.
        if (transformed(p)) {
            ed_.Item.primitive = p;
            ElementGeometryStore(ed_);
            // A text needs the attribute store too, as the transform sets its rotation as well as
            // its points.
            if (p.type == primitive_type::kText) ElementAttrStore(ed_);
        }
        ItemDrawNew(ed_, ed_.Item);
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

void AwBlock::BoxElementCopy() {
    if (!SelectBox()) return;
    clearMarks();
    markBox();
    int16_t from = 0;
    for (;;) {
        const std::optional<int16_t> source = nextMarked(from);
        if (!source) break;
        k_.DbSymbols.NextElement(ed_.Symbol, *source);
        TakeElementRecord(ed_);
        Primitive p = ed_.Item.primitive;
        if (!copyLastRead()) return;
        if (!transformed(p)) {
            // The copy already exists in the library when the transform is refused, so it is
            // deleted again. Otherwise a duplicate would remain exactly on top of its source.
            k_.DbSymbols.DeleteElement(ed_.Symbol, ed_.Item.number);
            continue;
        }
        ed_.Item.primitive = p;
        ElementGeometryStore(ed_);
        if (p.type == primitive_type::kText) ElementAttrStore(ed_);
        // Takes the selection mark off the copy, so that nextMarked does not hand it out as a
        // further source.
        k_.DbSymbols.SetElementFlags(ed_.Symbol, ed_.Item.number, 0, kSelectionMark);
        ItemDrawNew(ed_, ed_.Item);
    }
    clearMarks();
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

// Works in two passes: the first erases and marks what the box selects, the second deletes by mark
// after the question. If the operator refuses, nothing has left the library, and the redraw at the
// end brings the erased elements back.
void AwBlock::BoxElementDelete() {
    if (!SelectBox()) return;
    const int16_t mask = onlyFillLines_ ? kFillLineMask : kAllElementsMask;
    clearMarks();
    continuation_ = 0;
    int found = 0;
    while (BoxHitTest(mask)) {
        ++found;
        ItemErase(ed_);
        k_.DbSymbols.SetElementFlags(ed_.Symbol, ed_.Item.number, kSelectionMark, kSelectionMark);
    }
    if (found == 0) return;
    if (ConfirmPopup(sh_, "Delete ?", conductorClass_ ? b::kConductors : b::kOutlines) == 0) {
        RegisteredWords& w = sh_.words();
        int16_t from = 0;
        for (;;) {
            k_.DbSymbols.NextFlagged(ed_.Symbol, from, kSelectionMark);
            if (sh_.result().status != 0) break;
            k_.DbSymbols.DeleteElement(ed_.Symbol, w.R(14));
            from = w.R(14);
        }
    }
    clearMarks();
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

// MessageText carries the prompt in and the typed answer out. Cancelled input, an input error and
// text that is no number all give an empty result.
std::optional<double> AwBlock::askNumber(const std::string& prompt) {
    sh_.MessageText = prompt;
    sh_.NumericInputCheck();
    if (sh_.result().status != 0 || sh_.InputError != 0) return std::nullopt;
    double v = 0;
    if (!parseBasicNumber(sh_.MessageText, v)) return std::nullopt;
    return v;
}

bool AwBlock::RepeatParametersPrompt() {
    const ConstructionPointSlot& cp1 = ed_.Cp[0];
    const ConstructionPointSlot& cp2 = ed_.Cp[1];
    // Two set construction points give the step without a question: from (100, 100) to (150, 100)
    // it is 50 by 0. Typed steps are in the operator's unit and are scaled by TypedValueFactor.
    if (cp1.set && cp2.set) {
        stepX_ = float(cp2.x - cp1.x);
        stepY_ = float(cp2.y - cp1.y);
    } else {
        const std::optional<double> x = askNumber("dX " + ed_.UnitLabel + "- ");
        if (!x) return false;
        const std::optional<double> y = askNumber("dY " + ed_.UnitLabel + "- ");
        if (!y) return false;
        stepX_ = float(*x * ed_.TypedValueFactor);
        stepY_ = float(*y * ed_.TypedValueFactor);
    }
    const std::optional<double> n = askNumber("n ?");
    // The limit is tested before the cast, since a larger number would not fit the 16-bit count.
    if (!n || std::fabs(*n) > 32767) return false;
    count_ = static_cast<int16_t>(nearestInteger(*n));
    // A step of zero in both directions would put each copy on its source. Zero in one direction
    // is fine and gives a plain row or column.
    if (stepX_ == 0 && stepY_ == 0) return false;
    if (std::fabs(stepX_) > kFieldLimit || std::fabs(stepY_) > kFieldLimit) return false;
    return count_ != 0;
}

void AwBlock::BoxElementRepeat() {
    if (!SelectBox()) return;
    clearMarks();
    if (!RepeatParametersPrompt()) return;
    // Marking waits until the step and count are accepted, so a cancelled prompt leaves no marks
    // behind.
    markBox();
    int16_t from = 0;
    for (;;) {
        const std::optional<int16_t> source = nextMarked(from);
        if (!source) break;
        for (int i = 1; i <= count_; ++i) {
            // The source is read again for each copy, because copyLastRead duplicates the last
            // record read and ed_.Item holds the previous copy by now.
            k_.DbSymbols.NextElement(ed_.Symbol, *source);
            TakeElementRecord(ed_);
            const std::optional<Primitive> copy = RepeatCopyPosition(ed_.Item.primitive, i, stepX_, stepY_);
            if (!copy) {
                warningBeep(sh_);
                // Ends the row of this source only. Later copies would lie still further out in
                // the same direction, so they are not tried, and the next marked source follows.
                break;
            }
            if (!copyLastRead()) return;
            ed_.Item.primitive = *copy;
            ElementGeometryStore(ed_);
            k_.DbSymbols.SetElementFlags(ed_.Symbol, ed_.Item.number, 0, kSelectionMark);
            ItemDrawNew(ed_, ed_.Item);
        }
    }
    clearMarks();
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

}  // namespace aw
