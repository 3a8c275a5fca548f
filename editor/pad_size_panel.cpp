/*
 * Lets the operator compose one pad description and hands it to a target. Run keeps the set in
 * hand in set_ and loops over picks: a size or category is typed through edit, a shape entry flips
 * bits, and showAll shows the result. Sizes stay in mils; factor_ converts them for display and
 * converts typed values back. A form without an apply entry passes each change to store, while the
 * other form waits for apply. LibraryPadTarget writes the set into the entries of one symbol or of
 * many.
 */
#include "editor/pad_size_panel.h"

#include <cmath>

#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "recreate/menu_files.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {
namespace {

constexpr int kHole = 5;
constexpr int kCategory = 6;

// Empty text, text that the numeric rule refuses and a value that isn't finite all give nothing,
// so the callers test only real numbers against their range.
std::optional<double> typedNumber(std::string_view typed) {
    if (typed.empty() || !NumericTextValid(typed)) return std::nullopt;
    double v = 0;
    parseBasicNumber(typed, v);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int16_t> PadSizeTyped(std::string_view typed, float unitFactor) {
    const auto v = typedNumber(typed);
    if (!v) return std::nullopt;
    // 1.27 with the mm factor 0.0254 is 50 mils, as is .05 with the inch factor 0.001. The range
    // applies before rounding: 255.4 mils is refused although it would round to 255.
    const double mils = *v / unitFactor;
    if (!std::isfinite(mils) || mils < 0 || mils > 255) return std::nullopt;
    return static_cast<int16_t>(std::lround(mils));
}

std::optional<int16_t> HoleCategoryTyped(std::string_view typed) {
    const auto v = typedNumber(typed);
    if (!v) return std::nullopt;
    // Rounds before the range test, unlike PadSizeTyped: 7.4 becomes 7 and passes, 7.5 becomes 8
    // and is refused. Testing the double keeps a huge number from reaching the cast.
    const double category = std::round(*v);
    if (category < 0 || category > 7) return std::nullopt;
    return static_cast<int16_t>(category);
}

PadSizePanel::PadSizePanel(Shell& shell, const PadPanelForm& form, PadPanelTarget& target)
    : sh_(shell), form_(form), target_(target) {}

// The index order must match PadPanelForm::valueEntries, since showAll and edit use one index for
// both the entry and the value. The reference points into set_, so assigning to it changes the set
// in hand.
int16_t& PadSizePanel::item(int i) {
    switch (i) {
        case 0:
            return set_.cm;
        case 1:
            return set_.cl;
        case 2:
            return set_.ml;
        case 3:
            return set_.sl;
        case 4:
            return set_.sm;
        case kHole:
            return set_.hole;
        default:
            return set_.category;
    }
}

void PadSizePanel::show(int16_t entry, const std::string& text) {
    if (form_.fieldTexts)
        sh_.kernel().Gfx.PutFieldText(entry, 2, text);
    else
        MenuEntryValueShow(sh_, menu(), entry, text, 0);
}

void PadSizePanel::showAll() {
    for (int g = 0; g < 5; ++g) {
        // Group g has its shape in bit g + 1: a shape of 6 has bits 1 and 2 set, so the first two
        // groups are square and the other three round.
        const bool square = (set_.shape >> (g + 1)) & 1;
        const auto entry = form_.valueEntries[static_cast<std::size_t>(g)];
        if (shapes_) {
            show(entry, std::string(square ? form_.square : form_.round));
        } else {
            show(entry, std::string(form_.sizePrefix) + FixedDecimalFormatter(item(g) * factor_, 3) +
                            (square ? "sqr" : "rnd"));
        }
    }
    // Hole and category have no shape and appear on the sizes face alone.
    if (shapes_) return;
    show(form_.valueEntries[kHole],
         std::string(form_.sizePrefix) + FixedDecimalFormatter(set_.hole * factor_, 3));
    show(form_.valueEntries[kCategory], basicIntegerText(set_.category));
}

// Changes how sizes are shown and read, not the stored mils: 50 mils are 0.05 inch or 1.27 mm.
void PadSizePanel::sizeUnit(bool inch) {
    inch_ = inch;
    factor_ = inch ? 0.001f : 0.0254f;
}

PadSizeSet PadSizePanel::Run(PadSizeSet set, bool shapes) {
    KernelClient& k = sh_.kernel();
    ResultBlock& r = sh_.result();
    set_ = set;
    shapes_ = shapes;
    if (!shapes_) {
        sizeUnit(k.Param.Get(param_byte::kUnitOfMeasure) == 1);
        k.Menu.Select(form_.sizeMenu, inch_ ? 17 : 18);
    }
    k.Menu.Show(menu(), 0);
    showAll();
    sh_.MessageLineClear();
    for (;;) {
        // The message line is cleared by the next pick, so that a result stays until then.
        k.Gfx.Refresh();
        do {
            target_.tracking();
            k.Cursor.Track(1);
        } while (r.event != 1);
        // r refers to the shell's shared result block, so the pick is copied before later calls
        // can change it.
        const int16_t pickedMenu = r.menu, entry = r.item;
        pickClick(sh_);
        sh_.MessageLineClear();
        // Handled before the menu test because such a pick belongs to the target, which may
        // replace the set; hence the showAll.
        if (k.Param.Get(param_byte::kDrawingAreaPick) == 1) {
            target_.drawingAreaPick(set_);
            showAll();
            continue;
        }
        // Only the panel's own entries act: a pick of any other menu changes nothing.
        if (pickedMenu != menu() || entry == 0) continue;
        const MenuEntryInfo info = readMenuEntry(sh_, pickedMenu, entry);
        k.Text.Get(info.text);
        const std::string caption = k.Xfer.Get();
        if (entry == 1) {
            k.Menu.Show(0, form_.leaveMode);
            return set_;
        }
        if (form_.applyEntry != 0 && entry == form_.applyEntry) {
            // When apply ends the panel, Run returns without a Menu.Show of its own, so the target
            // has to bring up the next menu, as LibraryPadTarget does.
            if (target_.apply(set_, shapes_)) return set_;
            continue;
        }
        if (shapes_) {
            // The toggles: entries with a value that are not the five groups' value entries.
            bool toggle = info.value != 0;
            for (int g = 0; g < 5; ++g)
                toggle = toggle && form_.valueEntries[static_cast<std::size_t>(g)] != entry;
            if (!toggle) continue;
            // The entry's value is the mask to flip: with 4, a shape of 6 becomes 2, and a second
            // pick makes it 6 again.
            set_.shape = static_cast<int16_t>(set_.shape ^ info.value);
            if (form_.applyEntry == 0) target_.store(set_, true);
            showAll();
            continue;
        }
        if (entry == 17 || entry == 18) {
            sizeUnit(entry == 17);
            showAll();
            continue;
        }
        // A value is edited by picking the entry numbered one higher: in the library form, 16
        // edits the value shown in 15.
        for (int i = 0; i < 7; ++i)
            if (entry == form_.valueEntries[static_cast<std::size_t>(i)] + 1) edit(i, caption);
    }
}

// Asks until a value is accepted or the input is given up; giving up leaves set_ as it was and
// stores nothing. The number is read in the unit now shown, through factor_.
void PadSizePanel::edit(int i, const std::string& caption) {
    const std::string range = inch_ ? "from .000 to .255\"" : "from .0 to 6.4 mm";
    sh_.MessageText = i == kCategory ? "Hole Category range from 0 to 7" : "Diameter range " + range;
    sh_.PromptText();
    for (;;) {
        const auto typed = sh_.AskLine(caption + " - ");
        if (!typed) return;
        const auto value = i == kCategory ? HoleCategoryTyped(*typed) : PadSizeTyped(*typed, factor_);
        if (!value) {
            warningBeep(sh_);
            sh_.MessageText = "Out of range !!!";
            sh_.MessageLine();
            continue;
        }
        item(i) = *value;
        break;
    }
    if (form_.applyEntry == 0) target_.store(set_, false);
    showAll();
}

// One marked component is enough for true; a symbol that no component uses gives false.
bool LibraryPadTarget::artworkPadSymbol(int16_t symbol) {
    for (int16_t p = 0;;) {
        sh_.kernel().DbComponents.NextUsingSymbol(p, symbol);
        if (sh_.result().status != 0) return false;
        p = sh_.words().R(13);
        if (ComponentStringGet(sh_, sh_.words().R(10), 1) == kArtworkPadMark) return true;
    }
}

// Returns the number of entries, found by reading from 1 until GetEntry fails. UpdateEntry takes
// cl, cm, sl, sm, ml, not the panel's order cm, cl, ml, sl, sm. As all are int16_t, a swap would
// compile and put sizes on the wrong layers.
int LibraryPadTarget::write(int16_t symbol, const PadSizeSet& s, bool shapes) {
    KernelClient& k = sh_.kernel();
    int pads = 0;
    for (int16_t entry = 1;; ++entry) {
        k.DbSymbols.GetEntry(symbol, entry);
        if (sh_.result().status != 0) return pads;
        ++pads;
        if (shapes)
            k.DbSymbols.SetEntryShape(symbol, entry, s.shape, 62);
        else
            k.DbSymbols.UpdateEntry(symbol, entry, s.cl, s.cm, s.sl, s.sm, s.ml, s.hole, s.category);
    }
}

// For one symbol the total counts pads and the panel ends; for the run over the library it counts
// symbols and the panel stays open.
bool LibraryPadTarget::apply(const PadSizeSet& set, bool shapes) {
    KernelClient& k = sh_.kernel();
    sh_.MessageText = "WAIT !";
    sh_.MessageLine();
    if (symbol_ != 0) {
        const int pads = write(symbol_, set, shapes);
        sh_.MessageText = "Total:" + basicIntegerText(pads) + " pads processed";
        sh_.MessageLine();
        sh_.context().speaker.sound(37, 1);
        k.Menu.Show(shapes ? kLibraryPadPanel.shapeMenu : kLibraryPadPanel.sizeMenu, 1);
        return true;
    }
    int symbols = 0;
    for (int16_t p = 0;;) {
        k.DbSymbols.Next(p);
        if (sh_.result().status != 0) break;
        // Saved before artworkPadSymbol, whose own search overwrites the same words.
        p = sh_.words().R(13);
        const int16_t symbol = sh_.words().R(10);
        if (artworkPadSymbol(symbol)) continue;
        ++symbols;
        write(symbol, set, shapes);
    }
    sh_.MessageText = "Total:" + basicIntegerText(symbols) + " symbols processed";
    sh_.MessageLine();
    sh_.context().speaker.sound(37, 1);
    k.Gfx.Refresh();
    return false;
}

}  // namespace aw
