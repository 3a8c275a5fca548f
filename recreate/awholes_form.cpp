// The form of the default via parameters (menu 49): the seven values every new via is made with,
// shown in inches or millimetres, each edited by picking the entry after its field.
#include <array>
#include <cmath>

#include "kernel/parameter_map.h"
#include "recreate/awholes.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = via_menu;

namespace {

constexpr int16_t kLeave = 1;
constexpr int16_t kInch = 17;
constexpr int16_t kMillimetre = 18;
constexpr int16_t kMaxLength = 255;
constexpr int16_t kMaxCategory = 7;
constexpr int kCategory = 6;  // the index of the category among the form's values

// The field entry of each value, in the order of DbVias.SetDefaults; its edit entry follows it.
constexpr std::array<int16_t, 7> kFields{15, 13, 11, 9, 7, 4, 2};

// The value the edit entry stands for; -1 for an entry that edits nothing.
int valueOfEditEntry(int16_t entry) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i] + 1 == entry) return static_cast<int>(i);
    return -1;
}

float displayFactor(bool millimetres) {
    return millimetres ? 0.0254f : 0.001f;
}

}  // namespace

void AwHoles::ViaDefaultsForm() {
    const ResultBlock& r = sh_.result();
    formInMillimetres_ = k_.Param.Get(param_byte::kUnitOfMeasure) == 0;
    k_.Menu.Select(m::kForm, formInMillimetres_ ? kMillimetre : kInch);
    k_.Menu.Show(m::kForm, 0);
    formShowAll();
    sh_.MessageLineClear();
    for (;;) {
        // The form's own wait: the view and grid menus are not served while it runs.
        k_.Gfx.Refresh();
        k_.Gfx.SetDrawState(1, 1);
        sh_.functionKeyCode() = 0;
        do {
            k_.Cursor.Track(1);
        } while (r.event != 1 || r.item == 0);
        const int16_t menu = r.menu;
        const int16_t entry = r.item;
        pickClick(sh_);
        sh_.MessageLineClear();
        if (menu != m::kForm) continue;
        if (entry == kLeave) break;
        if (entry == kInch || entry == kMillimetre) {
            formInMillimetres_ = entry == kMillimetre;
            formShowAll();
            sh_.MessageLineClear();
            continue;
        }
        k_.Text.Get(readMenuEntry(sh_, menu, entry).text);
        formEdit(entry, k_.Xfer.Get());
    }
    mainMenuAgain();
    sh_.MessageLineClear();
}

void AwHoles::formShowAll() {
    RegisteredWords& w = sh_.words();
    k_.DbVias.GetDefaults();
    defaults_.lengths = {w.R(1), w.R(2), w.R(5), w.R(3), w.R(4), w.R(8)};
    defaults_.category = w.R(7);
    for (std::size_t i = 0; i < kFields.size(); ++i) formShowField(static_cast<int16_t>(i));
}

void AwHoles::formShowField(int16_t value) {
    const std::string text =
        value == kCategory
            ? std::to_string(defaults_.category) + "  "
            : FixedDecimalFormatter(
                  static_cast<float>(defaults_.lengths[value]) * displayFactor(formInMillimetres_), 3) +
                  "  ";
    MenuFieldText(k_, m::kForm, kFields[value], text);
}

void AwHoles::formEdit(int16_t entry, const std::string& text) {
    const int value = valueOfEditEntry(entry);
    // Only the edit entries edit; a pick of a field or a caption waits for the next pick.
    if (value < 0) return;
    const bool category = value == kCategory;
    const std::string range = formInMillimetres_ ? "from .0 to  6.4 mm" : "from .000 to .255\"";
    sh_.MessageText = category ? "Hole Category range from 0 to 7" : "Diameter range " + range;
    sh_.PromptText();
    std::string prompt = text;
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    sh_.MessageText = prompt + " - ";
    sh_.NumericInputCheck();
    if (sh_.result().status != 0) {
        sh_.MessageLineClear();
        return;
    }
    const double typed = TypedValue(sh_.MessageText);
    auto outOfRange = [&] { beepMessage(kOutOfRange); };
    // A text that is no number changes nothing.
    if (sh_.InputError != 0) return outOfRange();
    if (category) {
        const int c = nearestInteger(typed);
        if (c < 0 || c > kMaxCategory) return outOfRange();
        defaults_.category = static_cast<int16_t>(c);
    } else {
        const float mils = static_cast<float>(typed) / displayFactor(formInMillimetres_);
        if (!(mils >= 0 && mils <= kMaxLength)) return outOfRange();
        defaults_.lengths[value] = static_cast<int16_t>(nearestInteger(mils));
    }
    formShowField(static_cast<int16_t>(value));
    const auto& l = defaults_.lengths;
    k_.DbVias.SetDefaults(l[0], l[1], l[2], l[3], l[4], l[5], defaults_.category);
}

}  // namespace aw
