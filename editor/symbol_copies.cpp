#include "editor/symbol_copies.h"

#include <cmath>

#include "editor/copy_geometry.h"
#include "editor/primitive_creation.h"
#include "editor/primitive_pick.h"
#include "editor/range_checks.h"
#include "editor/symbol_redraw.h"

namespace aw {

namespace {

using namespace primitive_type;

// A step in the coordinate unit as mils: nothing on an empty or invalid answer, a beep beyond the field.
std::optional<double> typedStep(SymbolEditing& ed, const std::string& prompt) {
    const auto v = PromptValue(ed, prompt);
    if (!v) return std::nullopt;
    const double d = *v * ed.TypedValueFactor;
    if (!std::isfinite(d) || std::fabs(d) > kCoordinateLimit) {
        ed.sh.context().speaker.beep();
        return std::nullopt;
    }
    return d;
}

// A count from `least` to 16000: nothing on an empty or invalid answer, a beep for any other number.
std::optional<int> typedCount(SymbolEditing& ed, const std::string& prompt, int least = 1) {
    const auto typed = PromptValue(ed, prompt);
    if (!typed) return std::nullopt;
    const std::optional<int> n = CopyCount(*typed, least);
    if (!n) ed.sh.context().speaker.beep();
    return n;
}

ElementGeometry geometryOf(const ItemInHand& item) {
    return {item.primitive.type, item.primitive.g, item.primitive.rotation};
}

// The item in hand with the copy's words, its connection free; nothing when a point leaves the field
// or another word is no legal word.
std::optional<ItemInHand> copyOf(const ItemInHand& original, const TransformedItem& t) {
    ItemInHand copy = original;
    const int16_t type = original.primitive.type;
    for (std::size_t w = 0; w < 5; ++w) {
        const bool point = w < 2 || (type == kLine && w < 4);
        if (original.isEntry() && !point) break;
        const auto v = storedWord(t.g[w], point ? kCoordinateLimit : kRadiusLimit);
        if (!v) return std::nullopt;
        copy.primitive.g[w] = *v;
    }
    copy.primitive.connection = 0;
    copy.entry.x = copy.primitive.g[0];
    copy.entry.y = copy.primitive.g[1];
    return copy;
}

// Copies 1..n of the item in hand, each one more step away; one that fails stops them.
void repeatCopies(SymbolEditing& ed, double dX, double dY, int n) {
    const ItemInHand original = ed.Item;
    for (int i = 1; i <= n; ++i) {
        std::optional<ItemInHand> copy = copyOf(original, RepeatCopy(geometryOf(original), dX, dY, i));
        if (!copy) {
            OutOfRangeMessage(ed);
            break;
        }
        if (AddElement(ed, *copy) != 0) break;
    }
    ed.Item = original;
    CommandFinish(ed);
}

// The picked primitive of the mode's class, or the entry at the cursor; false when refused.
bool picked(SymbolEditing& ed, bool entry) {
    if (entry) return EntryPick(ed) == 0;
    return LayerClassCheck(ed, PrimitivePick(ed), ed.Item.primitive) == 0;
}

// The picked primitive of the mode's class when it is a LINE; anything else beeps.
bool pickedLine(SymbolEditing& ed) {
    if (!picked(ed, false)) return false;
    if (ed.Item.primitive.type == kLine) return true;
    ed.sh.context().speaker.beep();
    return false;
}

bool firstPointPicked(const ItemInHand& item) {
    const auto& g = item.primitive.g;
    return item.ends.picked.x == g[0] && item.ends.picked.y == g[1];
}

struct Rotation {
    PointF centre;
    double degrees = 0;
};

// A typed step angle: nothing when empty, invalid, 0 or beyond a full turn either way.
std::optional<double> angleInput(SymbolEditing& ed) {
    const auto a = PromptValue(ed, "Angle (deg) - ");
    if (!a || *a == 0 || std::fabs(*a) > 360) return std::nullopt;
    return a;
}

// The centre and step from the construction points set (at least CP1); nothing when cancelled.
std::optional<Rotation> rotationSetup(SymbolEditing& ed) {
    const auto cp = [&](std::size_t i) { return PointF{float(ed.Cp[i].x), float(ed.Cp[i].y)}; };
    if (ed.Cp[1].set && ed.Cp[2].set) {
        const PointF c = cp(2), from = cp(0), to = cp(1);
        return Rotation{c, VectorAngle(to.x - c.x, to.y - c.y) - VectorAngle(from.x - c.x, from.y - c.y)};
    }
    const auto a = angleInput(ed);
    if (!a) return std::nullopt;
    if (!ed.Cp[1].set) return Rotation{cp(0), *a};
    const auto c = RotationCentre(cp(0), cp(1), *a);
    if (!c) return std::nullopt;
    return Rotation{*c, *a};
}

// Copies 1..copies of the item, each turned one more step; a point beyond the field beeps and
// stops them, as a failed store does.
void rotateCopies(SymbolEditing& ed, const ItemInHand& item, const Rotation& r, int copies) {
    for (int i = 1; i <= copies; ++i) {
        std::optional<ItemInHand> copy = copyOf(item, RotateCopy(geometryOf(item), r.centre, r.degrees, i));
        if (!copy) {
            ed.sh.context().speaker.beep();
            break;
        }
        if (AddElement(ed, *copy) != 0) break;
    }
}

}  // namespace

bool LinearRepeat(SymbolEditing& ed, bool entry) {
    if (!picked(ed, entry)) return false;
    const auto dX = typedStep(ed, "dX " + ed.UnitLabel + "- ");
    if (!dX) return true;
    const auto dY = typedStep(ed, "dY " + ed.UnitLabel + "- ");
    if (!dY) return true;
    const std::optional<int> n = typedCount(ed, "n ?");
    if (!n) return true;
    if (LinearStepAccepted(*dX, *dY)) repeatCopies(ed, *dX, *dY, *n);
    return true;
}

bool RotateCopy(SymbolEditing& ed, bool entry) {
    if (!picked(ed, entry)) return false;
    if (!ed.Cp[0].set) {
        ed.message(kRotationUndefined);
        return false;
    }
    const std::optional<Rotation> r = rotationSetup(ed);
    if (!r || !RotateStepAccepted(r->degrees)) return true;
    const ItemInHand original = ed.Item;
    const bool rect = !entry && original.primitive.type == kRect;
    if (rect && isConductorLayer(original.primitive.layer) && !SolidRectStepAccepted(r->degrees)) {
        ed.message(kSolidRectQuarterTurns);
        return false;
    }
    const std::optional<int> n = typedCount(ed, "n ?");
    if (!n) return true;
    const int copies = RotateCopyCount(r->degrees, *n);
    if (rect && !isConductorLayer(original.primitive.layer)) {
        // An outline rectangle turns as its four sides; a side that fails leaves the next one to go.
        for (const ElementGeometry& side : RectSides(geometryOf(original))) {
            ItemInHand line = original;
            line.kind = kLine;
            line.primitive.type = kLine;
            line.primitive.g = side.g;
            line.primitive.flags = 0;
            line.primitive.connection = 0;
            rotateCopies(ed, line, *r, copies);
        }
    } else {
        rotateCopies(ed, original, *r, copies);
    }
    ed.Item = original;
    CommandFinish(ed);
    return true;
}

bool ParallelCopies(SymbolEditing& ed) {
    if (!pickedLine(ed)) return false;
    const auto typed = PromptValue(ed, "distance " + ed.UnitLabel + "-");
    if (!typed) return true;
    const double d = *typed * ed.TypedValueFactor;
    if (!std::isfinite(d) || d == 0 || std::fabs(d) > kCoordinateLimit) return true;
    const bool first = firstPointPicked(ed.Item);
    const ElementGeometry line = geometryOf(ed.Item);
    const PointI step = ParallelStep(line, first, d);
    const std::optional<int> n = typedCount(ed, "n ?");
    if (!n) return true;
    if (!LinearStepAccepted(step.x, step.y)) return true;
    // The copies run towards the picked end, as the step was taken.
    if (first) ed.Item.primitive.g = {line.g[2], line.g[3], line.g[0], line.g[1], line.g[4]};
    repeatCopies(ed, step.x, step.y, *n);
    return true;
}

bool PolygonFromLine(SymbolEditing& ed) {
    if (!pickedLine(ed)) return false;
    const std::optional<int> n = typedCount(ed, " N (polygon) - ", 3);
    if (!n) return true;
    const ItemInHand original = ed.Item;
    for (const TransformedItem& side : PolygonSides(geometryOf(original), firstPointPicked(original), *n)) {
        std::optional<ItemInHand> copy = copyOf(original, side);
        const bool stored = copy && AddElement(ed, *copy) == 0;
        if (!copy) OutOfRangeMessage(ed);
        if (!stored) {
            ed.Item = original;
            return false;
        }
    }
    ed.Item = original;
    CommandFinish(ed);
    return true;
}

}  // namespace aw
