/*
 * Shows an artwork file's extents and its pad and line aperture lists on the text screen, and lets
 * the operator change the apertures. ArtworkHeaderScreen comes first on each screen: it reads the
 * file into header_ and tables_, on which everything after it depends. A pick in listScreen leads
 * to editPad or editLine, which change tables_ in memory and repaint the cell. The file is touched
 * only when Update is picked, through rewrite and ListRewrite. tables_ belongs to the creator of
 * the object, so edits left with Return stay in it without reaching the file.
 */
#include "artwork/aperture_list_screens.h"

#include <memory>

#include "artwork/screen_buttons.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/layer_states.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr std::string_view kWrongFormat = "ARTWRK file - wrong format";
// The limits are in mils, the unit the tables hold, and both are allowed: .001 to .255 inch.
constexpr float kMinSize = 1;
constexpr float kMaxSize = 255;

// Inches with 3 decimals and the inch mark, then millimetres with 2 decimals: .062" 1.57mm
std::string InchAndMillimetres(float mils) {
    return FixedDecimalFormatter(mils / 1000, 3) + "\" " + FixedDecimalFormatter(mils * 25.4f / 1000, 2) +
           "mm";
}

}  // namespace

// The text right-aligned in `width` characters; a text that does not fit shows as stars rather
// than as a wrong number.
std::string RightAligned(std::string text, std::size_t width) {
    // A single leading blank is given up before the text counts as too long: in width 5, " 12345"
    // becomes "12345", "123456" becomes "*****" and "42" gets three blanks in front. The text
    // cannot be empty where front() is called, since it is longer than `width`.
    if (text.size() > width && text.front() == ' ') text.erase(0, 1);
    if (text.size() > width) return std::string(width, '*');
    return std::string(width - text.size(), ' ') + text;
}

// A line typed on the text screen, echoed at the cursor; Enter ends it, backspace takes back the
// last character, extended keys are passed over.
std::string ReadScreenLine(Shell& sh) {
    TextScreen& screen = sh.context().screen;
    Keyboard& keyboard = sh.context().keyboard;
    // The start position is kept so that the cursor can be worked out from the length of the line;
    // the line stays on this one row.
    const int row = screen.row();
    const int first = screen.column();
    std::string line;
    for (;;) {
        const Key key = keyboard.read();
        if (key.isExtended()) continue;
        if (key.code == 13) return line;
        if (key.code == 8) {
            if (line.empty()) continue;
            line.pop_back();
            // Printing the blank moves the cursor on, so it is set back a second time for the next
            // character.
            screen.locate(row, first + static_cast<int>(line.size()));
            screen.print(" ");
            screen.locate(row, first + static_cast<int>(line.size()));
            continue;
        }
        // Control characters are dropped, and so is anything that would reach the last column:
        // starting at column 40 of 80, 40 characters fit, in columns 40 to 79.
        if (key.code < 32 || first + static_cast<int>(line.size()) >= TextScreen::kColumns) continue;
        line += static_cast<char>(key.code);
        screen.print(std::string(1, static_cast<char>(key.code)));
    }
}


std::string ApertureDcodeText(int16_t dcode, bool marked) {
    // Four blanks are added and the result is cut to four characters, so the cell has a fixed
    // width: 12 gives "D12 ", or "D12*" when marked. A three-digit code fills the field, and its
    // star is cut off.
    std::string text = "D" + std::to_string(dcode) + (marked ? "*" : "") + "    ";
    return text.substr(0, 4);
}

std::string ApertureInchText(float mils) {
    // Four characters hold a size below one inch, such as .062; 1000 mils needs "1.000" and shows
    // as stars.
    return RightAligned(FixedDecimalFormatter(mils / 1000, 3), 4);
}

std::string ApertureMillimetreText(float mils) {
    return RightAligned(FixedDecimalFormatter(mils * 25.4f / 1000, 2), 5);
}

std::string ApertureCountText(int32_t count) {
    return RightAligned(basicIntegerText(count), 6);
}

// A factor of exactly 1000 turns typed inches into mils and selects inches; with another factor
// the screens work in millimetres. The artwork name is held as a function, so it is asked for
// afresh at each use.
ApertureListScreens::ApertureListScreens(Shell& shell, ArtworkApertureTables& tables, const UnitValues& units,
                                         std::function<ArtworkName()> artwork)
    : sh_(shell),
      tables_(tables),
      inches_(units.inputFactor == 1000.0f),
      input_factor_(units.inputFactor),
      artwork_(std::move(artwork)) {}

bool ApertureListScreens::ArtworkHeaderScreen(std::string_view title) {
    const ArtworkName name = artwork_();
    {
        // The block ends the life of the reader and closes its hold on the file before the screen
        // is drawn, well ahead of a rewrite that opens the same path for update.
        std::unique_ptr<ArtworkFileReader> file = ArtworkFileOpen(sh_, name);
        if (!file) {
            sh_.context().speaker.sound(100, 1);
            return false;
        }
        ArtworkItemReader reader(*file);
        // Both failures return before the switch to text mode. A caller that gets false therefore
        // has no screen to restore and must not go on to the lists.
        if (!ArtworkListsRead(reader, header_, tables_)) {
            sh_.MessageText = std::string(kWrongFormat);
            sh_.MessageLine();
            return false;
        }
    }
    sh_.TextModeScreen();
    TextScreen& screen = sh_.context().screen;
    screen.locate(1, 1);
    screen.setColour(15, 4);
    screen.print(title);
    screen.setColour(15, 1);
    screen.print("             ARTWORK file: ");
    screen.setColour(10, 1);
    screen.print(name.fileName());
    screen.locate(2, 1);
    screen.setColour(15, 1);
    screen.print("ARTWORK  X-size:   ");
    screen.setColour(10, 1);
    screen.print(InchAndMillimetres(header_.xmax - header_.xmin));
    screen.setColour(15, 1);
    screen.print("  Y-size:   ");
    screen.setColour(10, 1);
    screen.print(InchAndMillimetres(header_.ymax - header_.ymin));
    return true;
}

bool ApertureListScreens::ArtworkDimensionsScreen() {
    if (!ArtworkHeaderScreen(" ARTWORK DIMENSIONS ")) return false;
    TextScreen& screen = sh_.context().screen;
    screen.newLine();
    screen.newLine();
    const struct {
        std::string_view label;
        float mils;
    } lines[] = {{"ARTWORK  X-offset:  ", header_.xmin},
                 {"         Y-offset:  ", header_.ymin},
                 {{}, 0},
                 {"ARTWORK  X-maxcoord: ", header_.xmax},
                 {"         Y-maxcoord: ", header_.ymax}};
    // The entry with an empty label prints nothing but still ends its line, which separates the
    // offsets from the maximum coordinates.
    for (const auto& line : lines) {
        if (!line.label.empty()) {
            screen.setColour(15, 1);
            screen.print(line.label);
            screen.setColour(10, 1);
            screen.print(InchAndMillimetres(line.mils));
        }
        screen.newLine();
    }
    ScreenButtons buttons(sh_);
    buttons.ContinueColumn = 2;
    buttons.ContinueRow = 20;
    buttons.ContinueButton();
    backToGraphics();
    return true;
}

bool ApertureListScreens::PadApertureScreen() {
    return listScreen(Kind::Pads);
}

bool ApertureListScreens::LineApertureScreen() {
    return listScreen(Kind::Lines);
}

// Entries past kMaxShown cannot be seen or picked, but they stay in tables_, which is handed over
// whole for the rewrite.
int ApertureListScreens::shownEntries(Kind kind) const {
    const std::size_t entries = kind == Kind::Pads ? tables_.pads.size() : tables_.lines.size();
    return static_cast<int>(std::min<std::size_t>(entries, kMaxShown));
}

// Entries are numbered from 1, like their zones, so `i` must lie between 1 and the size of the
// list.
float ApertureListScreens::size(Kind kind, int i) const {
    const auto index = static_cast<std::size_t>(i - 1);
    return kind == Kind::Pads ? tables_.pads[index].size : tables_.lines[index].width;
}

std::string ApertureListScreens::rangeText() const {
    return inches_ ? "(.001 to .255\") - " : "(.025 to 6.47mm) - ";
}

void ApertureListScreens::listHeadings() {
    TextScreen& screen = sh_.context().screen;
    screen.setColour(15, 1);
    screen.locate(3, 1);
    screen.print(std::string(80, '-'));
    screen.locate(4, 1);
    for (int c = 0; c < kCellColumns; ++c) screen.print("Dcode inch mm   nbr|");
    screen.locate(5, 1);
    for (int c = 0; c < kCellColumns; ++c) screen.print("-------------------|");
}

void ApertureListScreens::CellZone(Shell& sh, int16_t zone, int i, int offset, int length, bool field) {
    const int column = CellColumn(i) + offset;
    const int row = CellRow(i);
    KernelClient& k = sh.kernel();
    if (field)
        k.Zone.DefineField(zone, length, column, row, column, row);
    else
        k.Zone.Define(zone, length, column, row, column, row);
}

// Only the size in the operator's unit can be picked. A cell has 20 columns: the D-code at offset
// 0, inches at 4, millimetres at 8, the count at 13 and the bar at 19; the offset and length here
// must match what printSizes prints.
void ApertureListScreens::defineZone(int i, bool field) {
    CellZone(sh_, static_cast<int16_t>(i), i, inches_ ? 4 : 8, inches_ ? 4 : 5, field);
}

void ApertureListScreens::printSizes(Kind kind, int i) {
    TextScreen& screen = sh_.context().screen;
    const float mils = size(kind, i);
    screen.locate(CellRow(i), CellColumn(i) + 4);
    // Background 2 marks the size that can be picked and edited. The millimetres follow at the
    // cursor without a locate, so they land at offset 8 only while the inch text keeps its four
    // characters.
    screen.setColour(15, inches_ ? 2 : 0);
    screen.print(ApertureInchText(mils));
    screen.setColour(15, inches_ ? 0 : 2);
    screen.print(ApertureMillimetreText(mils));
    screen.setColour(10, 1);
}

void ApertureListScreens::printCell(Kind kind, int i, bool marked) {
    TextScreen& screen = sh_.context().screen;
    const auto index = static_cast<std::size_t>(i - 1);
    int16_t dcode = 0;
    int32_t count = 0;
    bool square = false;
    if (kind == Kind::Pads) {
        dcode = tables_.pads[index].dcode;
        count = tables_.pads[index].count;
        square = tables_.pads[index].shape == PadShape::Square;
    } else {
        dcode = tables_.lines[index].dcode;
        count = tables_.lines[index].count;
    }
    screen.locate(CellRow(i), CellColumn(i));
    // Background 5 stands for a square pad and 4 for a round one, as in the legend of listScreen;
    // lines use 4 too.
    screen.setColour(15, square ? 5 : 4);
    screen.print(ApertureDcodeText(dcode, marked));
    printSizes(kind, i);
    screen.locate(CellRow(i), CellColumn(i) + 13);
    screen.setColour(15, 3);
    screen.print(ApertureCountText(count));
    screen.setColour(15, 1);
    screen.print("|");
    screen.setColour(10, 1);
}

bool ApertureListScreens::listScreen(Kind kind) {
    const bool pads = kind == Kind::Pads;
    if (!ArtworkHeaderScreen(pads ? " PAD (FLASH) APERTURES " : " LINE APERTURES ")) return false;
    listHeadings();
    ScreenButtons buttons(sh_);
    buttons.ZoneListClear();
    const int shown = shownEntries(kind);
    // Zone i is given to entry i, so a picked zone number is the entry number. kReturnZone and
    // kUpdateZone must not fall among the shown entries, because they are tested first.
    for (int i = 1; i <= shown; ++i) {
        printCell(kind, i, false);
        defineZone(i, false);
    }
    buttons.Zone = kReturnZone;
    buttons.Column = 2;
    buttons.Row = kButtonRow;
    buttons.ButtonShow("Return");
    buttons.Zone = kUpdateZone;
    buttons.Column = 20;
    buttons.Row = kButtonRow;
    buttons.ButtonShow("Update ARTWORK file and Return");
    TextScreen& screen = sh_.context().screen;
    if (pads) {
        for (const auto& [row, background, text] :
             {std::tuple{23, 4, " - round pad aperture"}, std::tuple{24, 5, " - square pad aperture"}}) {
            screen.locate(row, 55);
            screen.setColour(15, background);
            screen.print("Dnn");
            screen.setColour(10, 1);
            screen.print(text);
        }
    }

    KernelClient& k = sh_.kernel();
    const ResultBlock& r = sh_.result();
    for (;;) {
        do {
            k.Input.Poll(1);
        } while (r.event == 0);
        sh_.context().speaker.sound(58, 1);
        const int16_t zone = r.item;
        if (zone == kReturnZone) {
            backToGraphics();
            return true;
        }
        if (zone == kUpdateZone) {
            // Graphics mode comes back before the rewrite, whose progress and errors go to the
            // message line. Only the list shown on this screen is rewritten, and the result is
            // that of the rewrite.
            backToGraphics();
            return rewrite(pads ? ArtworkList::Pads : ArtworkList::Lines);
        }
        // A pick beside every entry names none.
        if (zone < 1 || zone > shown) continue;
        if (pads)
            editPad(zone);
        else
            editLine(zone);
    }
}

std::string ApertureListScreens::ask(std::string_view question) {
    TextScreen& screen = sh_.context().screen;
    screen.locate(kQuestionRow, 5);
    screen.setColour(15, 1);
    screen.print(question);
    screen.setColour(10, 1);
    std::string answer = ReadScreenLine(sh_);
    screen.locate(kQuestionRow, 1);
    // The 79 blanks reach every column an answer can use on an 80-column screen, as ReadScreenLine
    // stops short of the last one.
    screen.print(std::string(79, ' '));
    return answer;
}

bool ApertureListScreens::typedSize(const std::string& answer, float& mils) {
    // The number starts at 0, below the smallest size, so a text that sets no number is refused by
    // the range check. With inches, .062 becomes 62 and is taken, while .3 becomes 300 and is
    // refused.
    double number = 0;
    parseBasicNumber(answer, number);
    const float value = static_cast<float>(number) * input_factor_;
    // The test is written as a negated "in range" so that a NaN, which fails every comparison, is
    // refused as well. `mils` is not changed on refusal.
    if (!(value >= kMinSize && value <= kMaxSize)) {
        sh_.context().speaker.beep();
        return false;
    }
    mils = value;
    return true;
}

void ApertureListScreens::editPad(int i) {
    PadAperture& pad = tables_.pads[static_cast<std::size_t>(i - 1)];
    const std::string marked = ApertureDcodeText(pad.dcode, true);
    const std::string size = ask("Flash Aperture " + marked + " size " + rangeText());
    // Enter alone keeps the size and goes on to the shape. A refused size ends the whole edit,
    // with the shape not asked and the cell left unmarked.
    if (!size.empty()) {
        if (!typedSize(size, pad.size)) return;
        printSizes(Kind::Pads, i);
    }
    for (;;) {
        const std::string shape = ask("Flash Aperture " + marked + " shape <R>ound <S>quare - ");
        if (shape.empty()) break;
        // Only the first character counts and it must be a capital; another answer repeats the
        // question, and Enter keeps the present shape.
        if (shape.front() == 'R') {
            pad.shape = PadShape::Round;
            break;
        }
        if (shape.front() == 'S') {
            pad.shape = PadShape::Square;
            break;
        }
    }
    // Reached after any edit that was not refused, even when both answers were empty: the size
    // zone is defined again as a field, and the cell is repainted with its star and the colour of
    // its shape.
    defineZone(i, true);
    printCell(Kind::Pads, i, true);
}

void ApertureListScreens::editLine(int i) {
    LineAperture& line = tables_.lines[static_cast<std::size_t>(i - 1)];
    const std::string marked = ApertureDcodeText(line.dcode, true);
    const std::string size = ask("Line Aperture " + marked + " size " + rangeText());
    // There is no shape to ask for, so an empty answer and a refused one both end the edit.
    // Afterwards only the two sizes are repainted; the D-code stays without a star.
    if (size.empty() || !typedSize(size, line.width)) return;
    printSizes(Kind::Lines, i);
}

void ApertureListScreens::backToGraphics() {
    sh_.GraphicsModeScreen();
    sh_.kernel().Menu.Refresh();
}

bool ApertureListScreens::rewrite(ArtworkList list) {
    // The path is asked for again here while header_ dates from the read, so artwork_ must still
    // name the file that ArtworkHeaderScreen read.
    return ListRewrite(sh_, artwork_().path(), header_, list, tables_);
}

bool ApertureListScreens::ListRewrite(Shell& sh, const std::string& path, const ArtworkHeader& header,
                                      ArtworkList list, const ArtworkApertureTables& tables) {
    // The pointer is declared outside the try so that the file outlives it. Only a RunError from
    // opening becomes a message here; one raised later, while writing, goes on to the caller.
    std::unique_ptr<ArtworkFileUpdate> file;
    try {
        file = std::make_unique<ArtworkFileUpdate>(sh.context().drive, path);
    } catch (const RunError& error) {
        sh.MessageText = FileOpenMessage(path, error.number());
        sh.MessageLine();
        return false;
    }
    // The callback shows each record number it is given on the message line, so the operator can
    // follow a long file.
    const bool written = ArtworkListRewrite(*file, header, list, tables, [&sh](int record) {
        sh.MessageText = "Block:" + basicIntegerText(record);
        sh.MessageLine();
    });
    if (!written) {
        // The file no longer has the lists it was read with: it stays as it is.
        sh.MessageText = std::string(kWrongFormat);
        sh.MessageLine();
        return false;
    }
    // Reached only when the rewrite reported success; the failure path above returns without
    // committing.
    file->commit();
    return true;
}

}  // namespace aw
