// AWBLOCK's operations on the entries (pads) of a box: delete, copy, move, step-and-repeat, and the
// pad edit that gives every entry of the box a new size, hole, hole category or pad shape.
#include <cctype>
#include <cmath>

#include "editor/awblock.h"
#include "editor/pad_size_panel.h"
#include "editor/primitive_pick.h"
#include "editor/symbol_entries.h"
#include "editor/symbol_redraw.h"
#include "kernel/parameter_map.h"
#include "shell/symbol_view.h"

namespace aw {

namespace b = block_menu;
using namespace block_code;

namespace {
constexpr int16_t kCategoryEntry = 10;
// 62 is bits 1 to 5, one for each pad shape group. Bit 0 is left out because group 0 stands for
// the size entries of the menu.
constexpr int16_t kShapeMask = 62;
constexpr std::size_t kPadTextLength = 10;

// The field of EntryData::pads that a size entry of the pad menu (16 down to 10) sets.
std::size_t padField(int16_t entry) {
    switch (entry) {
        case 16:
            return 1;  // P.CM
        case 15:
            return 0;  // P.CL
        case 14:
            return 4;  // P.ML
        case 13:
            return 2;  // P.SL
        case 12:
            return 3;  // P.SM
        case 11:
            return 5;  // HOLE
        default:
            return 6;  // H.cat
    }
}

// The typed answer as a word, or nothing when the transformed position leaves the field.
std::optional<PointI> entryPosition(const BoxTransform& t, int16_t x, int16_t y) {
    // The entry goes through the same transform as the elements, as a bare point: only the first
    // pair of values counts, and the rotation of the result is not used.
    const TransformedItem moved =
        ItemTransform(t, ElementGeometry{primitive_type::kEntry, {x, y, 0, 0, 0}, 0});
    const std::optional<int16_t> nx = storedWord(moved.g[0], kCoordinateLimit);
    const std::optional<int16_t> ny = storedWord(moved.g[1], kCoordinateLimit);
    if (!nx || !ny) return std::nullopt;
    return PointI{*nx, *ny};
}
}  // namespace

// Returns false both when the symbol cannot be read and when it has no entries, so callers can
// rely on a count of at least 1.
bool AwBlock::entryCount(int16_t& count) {
    k_.DbSymbols.Info(ed_.Symbol);
    if (sh_.result().status != 0) return false;
    count = sh_.words().R(1);
    return count > 0;
}

// Walks the entries downwards. n is lowered before it is used, so the caller starts at count + 1
// and must leave n alone between calls. Entries that cannot be read are passed over. The entry
// found replaces ed_.Item completely, so nothing of the item held before remains in it.
bool AwBlock::EntryInBoxNext(int16_t& n) {
    while (--n >= 1) {
        bool ok = true;
        const EntryData e = EntryRead(ed_, ed_.Symbol, n, ok);
        if (!ok) continue;
        // The entry's position decides, not the extent of its pad, and the border counts as
        // inside. With x0 = 100 and hx = 50, an entry at x = 150 is taken and one at 151 is not.
        if (std::abs(e.x - box_.x0) > box_.hx || std::abs(e.y - box_.y0) > box_.hy) continue;
        ed_.Item = ItemInHand{};
        ed_.Item.kind = primitive_type::kEntry;
        ed_.Item.number = n;
        ed_.Item.entry = e;
        return true;
    }
    return false;
}

void AwBlock::BoxEntryOperation() {
    int16_t count = 0;
    if (!entryCount(count)) {
        keepMessage_ = true;
        return;
    }
    if (!SelectBox()) return;
    if (code_ == kRepeatEntries && !RepeatParametersPrompt()) return;
    // From above the last entry down: a deletion renumbers only entries already visited, and the
    // copies appended at the end are never visited.
    for (int16_t n = static_cast<int16_t>(count + 1); EntryInBoxNext(n);) {
        // A copy of the found item, so that new positions can be written for the added entries
        // without changing ed_.Item.
        ItemInHand source = ed_.Item;
        switch (code_) {
            case kDeleteEntries: {
                int16_t left = 0;
                // The last entry of a symbol is never deleted.
                if (!entryCount(left) || left < 2) break;
                ItemErase(ed_);
                k_.DbSymbols.DeleteEntry(ed_.Symbol, n);
                break;
            }
            case kCopyEntries: {
                const std::optional<PointI> at = entryPosition(t_, source.entry.x, source.entry.y);
                if (!at) {
                    warningBeep(sh_);
                    break;
                }
                source.entry.x = at->x;
                source.entry.y = at->y;
                AddElement(ed_, source);
                break;
            }
            case kMoveEntries: {
                // The entry is erased at its old position before the new one is written. If the
                // new position is refused, ed_.Item still holds the old one and the entry is drawn
                // back there.
                ItemErase(ed_);
                const std::optional<PointI> at = entryPosition(t_, source.entry.x, source.entry.y);
                if (!at) {
                    warningBeep(sh_);
                } else {
                    ed_.Item.entry.x = at->x;
                    ed_.Item.entry.y = at->y;
                    EntryMoveStore(ed_);
                }
                ItemDrawNew(ed_, ed_.Item);
                break;
            }
            default: {
                // The entry is dressed as a primitive so that RepeatCopyPosition can place it by
                // the same steps and limits as the elements. As it is not a line, only its first
                // pair is shifted.
                const Primitive p{.type = primitive_type::kEntry,
                                  .g = {source.entry.x, source.entry.y, 0, 0, 0}};
                for (int i = 1; i <= count_; ++i) {
                    const std::optional<Primitive> copy = RepeatCopyPosition(p, i, stepX_, stepY_);
                    if (!copy) {
                        warningBeep(sh_);
                        // Leaves the loop over the copies, not the walk through the box: the next
                        // entry still gets its own row.
                        break;
                    }
                    ItemInHand made = source;
                    made.entry.x = copy->g[0];
                    made.entry.y = copy->g[1];
                    AddElement(ed_, made);
                }
                break;
            }
        }
    }
    if (code_ == kDeleteEntries) k_.Menu.Select(b::kEntries, 0);
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

// Asks until the answer is in range. An empty or cancelled answer returns false and leaves value
// as it was, which the caller takes as no change.
bool AwBlock::padSizeQuestion(int16_t& value) {
    const std::string text = pickText_.substr(0, kPadTextLength);
    const bool category = ed_.Pick.entry == kCategoryEntry;
    const bool inch = k_.Param.Get(param_byte::kUnitOfMeasure) == 1;
    std::string question = "New " + text;
    if (category) {
        sh_.MessageText = "Hole Category range from 0 to 7";
    } else {
        sh_.MessageText =
            std::string("Diameter/size range ") + (inch ? "from .000 to .255\"" : "from .0 to 6.4 mm");
        question += std::string(" diam./size<") + (inch ? "inch" : "mm") + ">";
    }
    sh_.PromptText();
    for (;;) {
        const std::optional<std::string> typed = sh_.AskLine(question + " - ");
        if (!typed || typed->empty()) return false;
        // A size is taken by its absolute value; the hole category takes the one rule of every
        // category question (0..7 once rounded, never wrapped).
        std::string answer = *typed;
        const std::size_t first = answer.find_first_not_of(' ');
        // Only a minus before the first digit is dropped, so "-.060" is read as ".060". The
        // category answer keeps its sign, and HoleCategoryTyped decides on it.
        if (!category && first != std::string::npos && answer[first] == '-') answer.erase(first, 1);
        // Both factors are the same length, one thousandth of an inch: 0.001 inch is 0.0254 mm. So
        // .060 inch and 1.524 mm both stand for 60 units.
        const std::optional<int16_t> v =
            category ? HoleCategoryTyped(answer) : PadSizeTyped(answer, inch ? 0.001f : 0.0254f);
        if (v) {
            value = *v;
            return true;
        }
        warningBeep(sh_);
        sh_.MessageText = "Out of range !!!";
        sh_.MessageLine();
    }
}

bool AwBlock::padShapeQuestion(bool& square) {
    sh_.MessageText = "Type: <S>quare. <R>ound. <Enter> no change";
    sh_.PromptText();
    for (;;) {
        const std::optional<std::string> typed = sh_.AskLine("New shape for:  - ");
        if (!typed || typed->empty()) return false;
        // A single letter is taken in either case. Longer answers are compared as typed, match
        // neither letter and are asked again after the beep.
        const std::string answer =
            typed->size() == 1 ? std::string(1, static_cast<char>(std::toupper((*typed)[0]))) : *typed;
        if (answer == "S" || answer == "R") {
            square = answer == "S";
            return true;
        }
        warningBeep(sh_);
    }
}

// Puts one question to the operator and applies the answer to every entry in the box. pickValue_
// selects the kind of edit: 0 is a size, hole or category, another value is the shape group to
// change. Giving up the question leaves all entries untouched.
void AwBlock::EntryPadEdit() {
    int16_t count = 0;
    if (!entryCount(count)) {
        keepMessage_ = true;
        return;
    }
    if (!SelectBox()) return;
    const int16_t group = pickValue_;
    int16_t value = 0;
    bool square = false;
    if (group == 0 ? !padSizeQuestion(value) : !padShapeQuestion(square)) return;
    const int16_t bit = static_cast<int16_t>(1 << group);
    for (int16_t n = static_cast<int16_t>(count + 1); EntryInBoxNext(n);) {
        ItemErase(ed_);
        // A reference into ed_.Item, so the stores and the redraw below see the new value. The
        // erase comes first because it needs the old pad still in the item.
        EntryData& e = ed_.Item.entry;
        if (group == 0) {
            e.pads[padField(ed_.Pick.entry)] = value;
            EntryDataStore(ed_);
        } else {
            // Only the bit of the chosen group changes. For group 3 the bit is 8: square turns
            // shape 2 into 10, and round turns 10 back into 2, since 8 ^ 255 is 247.
            e.shape = static_cast<int16_t>(square ? e.shape | bit : e.shape & (bit ^ 255));
            k_.DbSymbols.SetEntryShape(ed_.Symbol, n, e.shape, kShapeMask);
        }
        ItemDrawNew(ed_, ed_.Item);
    }
    SymbolViewRedrawNoClear(k_, ed_.Symbol);
}

}  // namespace aw
