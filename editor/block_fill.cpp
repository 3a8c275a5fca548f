// AWBLOCK's hatch fill: the outline accepted element by element from a box, the start key, density
// and angle, and the fill lines stored into the symbol, each marked as a fill line.
#include <cmath>

#include "editor/awblock.h"
#include "editor/primitive_pick.h"
#include "editor/symbol_redraw.h"
#include "platform/basic_number.h"
#include "shell/symbol_view.h"

namespace aw {

using namespace block_code;

namespace {
constexpr int16_t kOutlineMask = 1;
using block_flag::kFillLineMark;
// In stored units, not in the operator's: the prompt divides it by TypedValueFactor to show it.
constexpr int kDefaultDensity = 100;
constexpr int kDefaultAngle = 45;
constexpr double kFieldLimit = 16000;
constexpr double kAngleLimit = 360;
}  // namespace

// Forgets the accepted outline and the pending operation. It also clears the message line, so a
// message that should stay must be written after this call.
void AwBlock::BlockListsReset() {
    outline_ = HatchOutline{};
    code_ = kNone;
    sh_.MessageLineClear();
}

// Offers the elements in the box one at a time and adds those taken with F7 to outline_. It does
// not empty outline_ first; BlockListsReset does that. At the end code_ is kFill, and the hatching
// itself waits for the operator's start key.
void AwBlock::FillOutlineSelection() {
    if (!SelectBox()) {
        code_ = kNone;
        return;
    }
    continuation_ = 0;
    while (BoxHitTest(kOutlineMask)) {
        const Primitive p = ed_.Item.primitive;
        // Texts bound nothing, and the lines of an earlier fill are never outline.
        if (p.type == primitive_type::kText || (p.flags & kFillLineMark) != 0) continue;
        ItemErase(ed_);
        ed_.message("ACCEPT- <F7> or SKIP- <F8> ");
        // Clears a key left from before, which would otherwise answer for an element the operator
        // has not seen yet.
        ed_.functionKey() = 0;
        int16_t key = 0;
        do {
            k_.Gfx.SetDrawState(1, 1);
            DrawItem(ed_, ed_.Item.kind, ed_.Item.number);
            // The highlight is drawn again on every turn, and only F7 or F8 ends the wait, so
            // other keys and picks have no effect here.
            k_.Cursor.Track(0);
            key = ed_.functionKey();
        } while (key != editor_key::kF7 && key != editor_key::kF8);
        ed_.functionKey() = 0;
        if (key == editor_key::kF7) {
            const ElementGeometry e{p.type, p.g, p.rotation};
            k_.Gfx.SetDrawState(0, 1);
            // ReferencePointOffset gives a position relative to the box centre, so the centre is
            // added back before the point is marked.
            if (const std::optional<PointF> at = ReferencePointOffset(box_, e))
                k_.Gfx.MarkPoint(static_cast<int16_t>(std::lround(box_.x0 + at->x)),
                                 static_cast<int16_t>(std::lround(box_.y0 + at->y)));
            if (!FillOutlineAdd(outline_, e)) {
                warningBeep(sh_);
                sh_.MessageText = "Out of range";
                sh_.MessageLineInput();
                // A refused element is not drawn back here; the redraw after the loop shows it
                // again. The search simply goes on with the next one.
                continue;
            }
        }
        ItemDrawNew(ed_, ed_.Item);
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
    ed_.message("Start FILL- <F9>. Cancel- <F10>");
    code_ = kFill;
    keepMessage_ = true;
}

// Cancelling a question does not cancel the fill: it keeps the default, 100 for the density or 45
// for the angle. Text that is no number, or a value beyond the limit, is asked again.
void AwBlock::FillParametersPrompt(int& density, int& angle) {
    density = kDefaultDensity;
    for (;;) {
        sh_.MessageText =
            "Density " + ed_.UnitLabel + " (def.=" +
            FixedDecimalFormatter(float(kDefaultDensity / ed_.TypedValueFactor), ed_.ReadoutDecimals) +
            ") - ";
        sh_.NumericInputCheck();
        if (sh_.result().status != 0) break;
        double v = 0;
        if (sh_.InputError != 0 || !parseBasicNumber(sh_.MessageText, v)) continue;
        const double d = v * ed_.TypedValueFactor;
        if (!std::isfinite(d) || std::fabs(d) > kFieldLimit) {
            warningBeep(sh_);
            continue;
        }
        density = static_cast<int>(nearestInteger(d));
        break;
    }
    angle = kDefaultAngle;
    for (;;) {
        sh_.MessageText = "Angle <deg> (def.=45) - ";
        sh_.NumericInputCheck();
        if (sh_.result().status != 0) break;
        double v = 0;
        if (sh_.InputError != 0 || !parseBasicNumber(sh_.MessageText, v)) continue;
        if (!std::isfinite(v) || std::fabs(v) > kAngleLimit) {
            warningBeep(sh_);
            continue;
        }
        // Whole degrees only: 22.6 becomes 23.
        angle = static_cast<int>(nearestInteger(v));
        break;
    }
}

void AwBlock::HatchFill() {
    int density = 0, angle = 0;
    FillParametersPrompt(density, angle);
    ItemInHand line;
    line.primitive.type = primitive_type::kLine;
    line.primitive.layer = conductorClass_ ? ed_.ConductorLayer : ed_.OutlineLayer;
    line.primitive.width = conductorClass_
                               ? ed_.TraceWidthTable[static_cast<std::size_t>(ed_.ConductorWidthIndex & 15)]
                               : ed_.OutlineWidth;
    ed_.message("F10 to break");
    k_.Gfx.SetDrawState(1, 1);
    k_.Gfx.DrawRect(outline_.minX, outline_.minY, static_cast<int16_t>(outline_.maxX - outline_.minX),
                    static_cast<int16_t>(outline_.maxY - outline_.minY));
    ed_.functionKey() = 0;
    const std::vector<HatchSegment> lines =
        HatchLines(outline_, density, angle, [this] { return ed_.functionKey() != editor_key::kF10; });
    ed_.functionKey() = 0;
    for (const HatchSegment& s : lines) {
        line.primitive.g = {s.a.x, s.a.y, s.b.x, s.b.y, 0};
        // The store makes the fill's own layer visible.
        if (AddElement(ed_, line) != 0) {
            k_.Layer.Apply();
            BlockListsReset();
            ed_.message(kLibraryFull);
            keepMessage_ = true;
            return;
        }
        // AddElement has put the new element's number into line. The mark keeps these lines out of
        // later outline selections and lets a delete find them on their own.
        k_.DbSymbols.SetElementFlags(ed_.Symbol, line.number, kFillLineMark, kFillLineMark);
    }
    k_.Layer.Apply();
    BlockListsReset();
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

}  // namespace aw
