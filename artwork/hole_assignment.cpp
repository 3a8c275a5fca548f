/*
 * Lets the operator set drill hole diameters and categories, either for an aperture in the
 * artwork's pad table or for one pin already in the database. HoleDiameterAssignment draws the
 * list, numbers its mouse zones and loops: poll, show a hint, pass the picked zone to an edit,
 * until a button leaves. Edits go straight into the shared v_.tables and reach the artwork file
 * only through rewrite, which needs the header kept when the screen was opened. PickedPadHoleEdit
 * has PickedPadInfo read the pin, changes one value and stores the entry again. Diameters are held
 * in mils; inches and millimetres serve input and display.
 */
#include "artwork/hole_assignment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "artwork/aperture_list_screens.h"
#include "artwork/artwork_pad_loader.h"
#include "artwork/screen_buttons.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "view/view_control.h"

namespace aw {

namespace {

// The hole lists stand on the cells of the aperture list screens.
constexpr int kMaxShown = ApertureListScreens::kMaxShown;
constexpr int kQuestionRow = ApertureListScreens::kQuestionRow;
constexpr int kButtonRow = ApertureListScreens::kButtonRow;
constexpr float kMaxHole = 255;
constexpr double kMaxCategory = 7;


std::string inchText(float mils, std::size_t width) {
    return RightAligned(FixedDecimalFormatter(mils / 1000, 3), width);
}
// The largest hole, 255 mils, gives 255 x 25.4 / 1000 = 6.477 and so just fits the five columns of
// a list cell.
std::string millimetreText(float mils, std::size_t width) {
    return RightAligned(FixedDecimalFormatter(mils * 25.4f / 1000, 3), width);
}

double valueOf(std::string_view text) {
    double value = 0;
    parseBasicNumber(text, value);
    return value;
}

std::string diameterRange(bool inches) {
    return inches ? " (range 0.0-0.255\") - " : " (range 0.0-6.47mm) - ";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The hole screen

int HoleAssignmentScreen::shown() const {
    // Entries past kMaxShown get no cell and no zone, but they stay in the table that rewrite
    // hands on.
    return static_cast<int>(std::min<std::size_t>(v_.tables.pads.size(), kMaxShown));
}

void HoleAssignmentScreen::headings() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(15, 1);
    screen.locate(3, 1);
    screen.print(std::string(80, '-'));
    screen.locate(4, 1);
    for (int c = 0; c < 4; ++c) screen.print("Dcode inch mm   H.C|");
    screen.locate(5, 1);
    for (int c = 0; c < 4; ++c) screen.print("-------------------|");
}

// Entries count from 1, the table from 0, hence i - 1. Inches take offsets 4 to 7 of the cell and
// millimetres 8 to 12; the unit of input gets background 2, and that is the part
// defineDiameterZone makes pickable.
void HoleAssignmentScreen::printDiameter(int i) {
    TextScreen& screen = sh_.context().screen;
    const float mils = v_.tables.pads[static_cast<std::size_t>(i - 1)].hole_diameter;
    screen.locate(ApertureListScreens::CellRow(i), ApertureListScreens::CellColumn(i) + 4);
    screen.setColour(15, inches() ? 2 : 0);
    screen.print(inchText(mils, 4));
    screen.setColour(15, inches() ? 0 : 2);
    screen.print(millimetreText(mils, 5));
}

void HoleAssignmentScreen::printCategory(int i) {
    TextScreen& screen = sh_.context().screen;
    screen.locate(ApertureListScreens::CellRow(i), ApertureListScreens::CellColumn(i) + 13);
    screen.setColour(15, 2);
    screen.print(ApertureCountText(v_.tables.pads[static_cast<std::size_t>(i - 1)].hole_category));
}

// The closing bar is printed wherever the category text left the cursor, so printCategory has to
// be the last call before it.
void HoleAssignmentScreen::printCell(int i) {
    TextScreen& screen = sh_.context().screen;
    screen.locate(ApertureListScreens::CellRow(i), ApertureListScreens::CellColumn(i));
    screen.setColour(15, 4);
    screen.print(ApertureDcodeText(v_.tables.pads[static_cast<std::size_t>(i - 1)].dcode, false));
    printDiameter(i);
    printCategory(i);
    screen.setColour(15, 1);
    screen.print("|");
    screen.setColour(10, 1);
}

void HoleAssignmentScreen::defineDiameterZone(int i, bool field) {
    ApertureListScreens::CellZone(sh_, static_cast<int16_t>(i), i, inches() ? 4 : 8, inches() ? 4 : 5, field);
}

void HoleAssignmentScreen::defineCategoryZone(int i, bool field) {
    ApertureListScreens::CellZone(sh_, static_cast<int16_t>(i + kCategoryZones), i, 13, 6, field);
}

bool HoleAssignmentScreen::HoleDiameterAssignment() {
    ApertureListScreens screens(sh_, v_.tables, v_.units, [this] { return v_.artwork; });
    if (!screens.ArtworkHeaderScreen("ASSIGN HOLE DIAMETERS")) return false;
    header_ = screens.header();
    headings();
    ScreenButtons buttons(sh_);
    // Has to precede the cells, whose zones it would otherwise wipe.
    buttons.ZoneListClear();
    for (int i = 1; i <= shown(); ++i) {
        printCell(i);
        defineDiameterZone(i, false);
        defineCategoryZone(i, false);
    }
    buttons.Zone = ApertureListScreens::kReturnZone;
    buttons.Column = 2;
    buttons.Row = kButtonRow;
    buttons.ButtonShow("Return");
    buttons.Zone = ApertureListScreens::kUpdateZone;
    buttons.Column = 20;
    buttons.Row = kButtonRow;
    buttons.ButtonShow("Update ARTWORK file and Return");
    hint_ = 0;

    KernelClient& k = sh_.kernel();
    const ResultBlock& r = sh_.result();
    for (;;) {
        // r refers to the live result block, so each poll renews event and item. The hint runs
        // inside the wait to follow the mouse before anything is picked.
        do {
            k.Input.Poll(1);
            HoleSizeHint();
        } while (r.event == 0);
        sh_.context().speaker.sound(58, 1);
        const int16_t zone = r.item;
        // The buttons are matched by exact number before the entry ranges are tried. Return leaves
        // the file alone, though the edits remain in v_.tables.
        if (zone == ApertureListScreens::kReturnZone) {
            backToGraphics();
            return true;
        }
        if (zone == ApertureListScreens::kUpdateZone) {
            backToGraphics();
            return rewrite();
        }
        // With 40 entries shown, zone 103 is the category of entry 3 and zone 3 its diameter; zone
        // 145 would fit neither range, and the loop just polls on.
        if (zone > kCategoryZones && zone - kCategoryZones <= shown())
            editCategory(zone - kCategoryZones);
        else if (zone >= 1 && zone <= shown())
            editDiameter(zone);
    }
}

// hint_ remembers the zone last handled, so the row is redrawn only when the zone changes and not
// on every poll. Zones i and i + kCategoryZones show the same pad size.
void HoleAssignmentScreen::HoleSizeHint() {
    const int16_t zone = sh_.result().item;
    if (zone == hint_) return;
    hint_ = zone;
    TextScreen& screen = sh_.context().screen;
    const int entry = zone > kCategoryZones ? zone - kCategoryZones : zone;
    if (zone <= 0 || zone > 999 || entry > shown()) {
        screen.locate(kQuestionRow, 1);
        screen.print(std::string(79, ' '));
        return;
    }
    const float size = v_.tables.pads[static_cast<std::size_t>(entry - 1)].size;
    // The text takes columns 15 to 40 when both sizes fit in five characters. The edit prompts
    // write up to column 14 and again from column 40, so the hint stays readable as the middle of
    // the question.
    screen.locate(kQuestionRow, 15);
    screen.setColour(15, 4);
    screen.print(" Pad Size: " + inchText(size, 5) + "\"/" + millimetreText(size, 5) + "mm ");
    screen.setColour(10, 1);
}

std::string HoleAssignmentScreen::readAnswer() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(10, 1);
    std::string answer = ReadScreenLine(sh_);
    screen.locate(kQuestionRow, 1);
    screen.print(std::string(79, ' '));
    return answer;
}

void HoleAssignmentScreen::editDiameter(int i) {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(15, 1);
    screen.locate(kQuestionRow, 1);
    screen.print("Hole Diam. for");
    screen.locate(kQuestionRow, 40);
    screen.print(diameterRange(inches()));
    const std::string answer = readAnswer();
    if (answer.empty()) return;
    // inputFactor turns the typed number into mils: with 1000 for inches, .035 becomes 35. It is
    // not rounded here, unlike in PickedPadHoleEdit.
    const auto value = static_cast<float>(valueOf(answer) * v_.units.inputFactor);
    // Written as a negated range so that a NaN is refused too; 0 is allowed.
    if (!(value >= 0 && value <= kMaxHole)) return warningBeep(sh_);
    v_.tables.pads[static_cast<std::size_t>(i - 1)].hole_diameter = value;
    defineDiameterZone(i, true);
    printDiameter(i);
    screen.setColour(10, 1);
}

void HoleAssignmentScreen::editCategory(int i) {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(15, 1);
    screen.locate(kQuestionRow, 1);
    screen.print("Hole Cat. for");
    screen.locate(kQuestionRow, 40);
    screen.print(" (range 0-7) - ");
    const std::string answer = readAnswer();
    if (answer.empty()) return;
    const double value = valueOf(answer);
    // The range is tested before rounding: 6.6 is stored as 7, but 7.2 is refused although it
    // would round to 7.
    if (!(value >= 0 && value <= kMaxCategory)) return warningBeep(sh_);
    // The artwork's hole list holds whole categories; the loader would round it all the same.
    v_.tables.pads[static_cast<std::size_t>(i - 1)].hole_category =
        static_cast<int16_t>(nearestInteger(value));
    printCategory(i);
    defineCategoryZone(i, true);
    screen.setColour(10, 1);
}

void HoleAssignmentScreen::backToGraphics() {
    sh_.GraphicsModeScreen();
    sh_.kernel().Menu.Refresh();
}

bool HoleAssignmentScreen::rewrite() {
    return ApertureListScreens::ListRewrite(sh_, v_.artwork.path(), header_, ArtworkList::Holes, v_.tables);
}

// ---------------------------------------------------------------------------------------------------
// A loaded pad

int16_t PickedPadInfo(Shell& sh, const BuilderValues& v, int16_t x, int16_t y, int16_t tolerance,
                      PickedPad& pad) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    auto answer = [&](int16_t status) {
        sh.result().status = status;
        return status;
    };
    const auto hit = FlashPinAt(sh, x, y, tolerance);
    // Without a hit, pad keeps what the caller passed in, since it is reset only below.
    if (!hit) return answer(1);
    pad = PickedPad{};
    pad.component = hit->component;
    pad.pin = hit->pin;
    // A chain of look-ups: pin to component, component to symbol, symbol to its name and to this
    // pin's entry. The registered words are shared, so each value is copied out before the next
    // call.
    k.DbComponents.Info(pad.component);
    if (sh.result().status != 0) return answer(1);
    pad.symbol = w.R(1);
    k.DbSymbols.Info(pad.symbol);
    if (sh.result().status != 0) return answer(sh.result().status);
    const std::string name = k.Xfer.Get(8);
    // D12_01 shows as D12, D12301 as D123; a name of a long D-code drops only its serial.
    std::string prefix = name.size() > 6                       ? name.substr(0, name.size() - 2)
                         : name.find('_') != std::string::npos ? name.substr(0, 3)
                                                               : name.substr(0, 4);
    k.DbSymbols.GetEntry(pad.symbol, pad.pin);
    if (sh.result().status != 0) return answer(sh.result().status);
    pad.sizes = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9)};
    pad.hole = w.R(7);
    pad.category = w.R(8);
    // layerGroup counts from 1 and picks the size slot: 3 reads index 2. Values outside 1 to 5 are
    // clamped, so 0 reads the first slot and 9 the fifth.
    const float size = pad.sizes[static_cast<std::size_t>(std::clamp<int>(v.layerGroup, 1, 5) - 1)];
    const float hole = pad.hole;
    auto inches = [](float mils) { return FixedDecimalFormatter(mils / 1000, 3); };
    auto millimetres = [](float mils) { return FixedDecimalFormatter(mils * 25.4f / 1000, 3); };
    pad.text = prefix + " P" + inches(size) + "\"/" + millimetres(size) + "mm H" + inches(hole) + "\"/" +
               millimetres(hole) + "mm H.C" + basicIntegerText(pad.category);
    sh.MessageText = pad.text;
    sh.PromptText();
    return answer(0);
}

void PickedPadHoleEdit(Shell& sh, const BuilderValues& v, HoleEdit edit, int16_t x, int16_t y,
                       int16_t tolerance) {
    PickedPad pad;
    if (PickedPadInfo(sh, v, x, y, tolerance, pad) != 0) return;
    const bool inches = v.units.inputFactor == 1000.0f;
    const auto answer =
        sh.AskLine(edit == HoleEdit::Diameter ? "New Diam." + diameterRange(inches) : "New H.Cat.(range 0-7) - ");
    if (answer) {
        const double typed = valueOf(*answer);
        const double value = edit == HoleEdit::Diameter ? typed * v.units.inputFactor : typed;
        const double limit = edit == HoleEdit::Diameter ? kMaxHole : kMaxCategory;
        if (!(value >= 0 && value <= limit)) {
            warningBeep(sh);
        } else {
            // The entry holds whole numbers, so an inch answer of .0353 becomes 35.3 mils and is
            // stored as 35. The limits checked above keep the cast within int16_t.
            const auto rounded = static_cast<int16_t>(nearestInteger(value));
            if (edit == HoleEdit::Diameter)
                pad.hole = rounded;
            else
                pad.category = rounded;
            sh.context().speaker.sound(58, 1);
            const auto& s = pad.sizes;
            // The call takes the whole entry, so the five sizes and the value not edited are
            // passed back as they were read.
            sh.kernel().DbSymbols.UpdateEntry(pad.symbol, pad.pin, s[0], s[1], s[2], s[3], s[4], pad.hole,
                                              pad.category);
        }
    }
    // Reads the pin again whether the answer was stored, refused or missing: the prompt line then
    // shows what the database holds, and the status is that of this look-up.
    PickedPadInfo(sh, v, x, y, tolerance, pad);
}

}  // namespace aw
