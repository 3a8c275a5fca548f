#include "editor/symbol_copies.h"

#include <cmath>

#include "editor/copy_geometry.h"
#include "editor/primitive_creation.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"

namespace aw {

namespace {
// A step in the coordinate unit as mils: nothing on an empty or invalid answer, a beep beyond the field.
std::optional<double> typedStep(SymbolEditing& ed, const char* axis) {
    const auto v = PromptValue(ed, std::string(axis) + " " + ed.UnitLabel + "- ");
    if (!v) return std::nullopt;
    const double d = *v * ed.TypedValueFactor;
    if (!std::isfinite(d) || std::fabs(d) > kCoordinateLimit) {
        ed.sh.context().speaker.beep();
        return std::nullopt;
    }
    return d;
}
}  // namespace

void LinearRepeat(SymbolEditing& ed, bool entry) {
    const int16_t picked = entry ? EntryPick(ed) : LayerClassCheck(ed, PrimitivePick(ed), ed.Item.primitive);
    if (picked != 0) return;
    const auto dX = typedStep(ed, "dX");
    if (!dX) return;
    const auto dY = typedStep(ed, "dY");
    if (!dY) return;
    const auto typed = PromptValue(ed, "n ?");
    if (!typed) return;
    const std::optional<int> n = CopyCount(*typed);
    if (!n) {
        ed.sh.context().speaker.beep();
        return;
    }
    if (!LinearStepAccepted(*dX, *dY)) return;
    const ItemInHand original = ed.Item;
    const ElementGeometry e{original.primitive.type, original.primitive.g, original.primitive.rotation};
    for (int i = 1; i <= *n; ++i) {
        const TransformedItem t = RepeatCopy(e, *dX, *dY, i);
        ItemInHand copy = original;
        if (entry) {
            const auto x = storedWord(t.g[0], kCoordinateLimit), y = storedWord(t.g[1], kCoordinateLimit);
            if (!x || !y) {
                OutOfRangeMessage(ed);
                break;
            }
            copy.entry.x = *x;
            copy.entry.y = *y;
        } else {
            bool fits = true;
            for (std::size_t w = 0; w < 5; ++w) {
                const auto v = storedWord(t.g[w], kRadiusLimit);
                fits = fits && v;
                if (v) copy.primitive.g[w] = *v;
            }
            if (!fits) {
                OutOfRangeMessage(ed);
                break;
            }
            copy.primitive.connection = 0;
        }
        if (AddElement(ed, copy) != 0) break;
    }
    ed.Item = original;
    CommandFinish(ed);
}

}  // namespace aw
