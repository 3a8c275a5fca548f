/*
 * Runs full-screen editors that show drawing parameters as tables and write typed values straight
 * into the caller's ParameterBlock. An editor paints its heading, then draws its rows, which also
 * define the pick zones, and then stays in editorLoop until the accept zone is picked. A picked
 * row goes through the same steps: read a line, convert it to mils, check the range, store it,
 * blank the row and draw it again with its zones. Zone numbers carry the row index, so the drawing
 * and the pick handler of an editor must number their rows alike.
 */
#include "setup/parameter_editors.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/basic_number.h"
#include "platform/text_screen.h"
#include "setup/aperture_table_file.h"
#include "setup/setup_file.h"
#include "setup/setup_screens.h"
#include "shell/shell.h"

namespace aw {

namespace {

namespace pos = setup_position;

const std::string kDashes(79, '-');
// Each line is 49 characters, padded with blanks, as are the first lines printed above it. From
// column 32 the box therefore ends evenly at column 80; a line of another length would leave a
// ragged edge.
const std::array<std::string_view, 3> kApertureHint{" are used only in graphics and penplotting.      ",
                                                    " Proper apertures must be assigned to ensure     ",
                                                    " correct photoplotted results (APERTURE TABLES)  "};

// The word is widened to int before the mask, so a word with its top bit set still gives 0..255:
// -1 gives 255.
int lowByte(int16_t word) {
    return word & 255;
}

// Replaces one half of a packed word and keeps the other: 0x1234 with low 0x56 becomes 0x1256.
// Bits of `low` above the eighth are dropped, so callers check the range first.
int16_t withLowByte(int16_t word, int16_t low) {
    return static_cast<int16_t>((word & 0xFF00) | (low & 255));
}

// The range texts of the width editors: a width of 1..255 mils.
std::string widthRangeText(const LengthUnit& unit) {
    return unit.inch ? std::string(" .001 to .255") + kInchMark + " " : " .025 to 6.4 mm ";
}

// The top of a width or size editor: the titles in 15 on 1, the hint box in 15 on 4 at `hintColumn`,
// "Type in ..." and the range on rows 3 and 4, then the table heading between two lines of dashes.
void editorHead(Shell& sh, std::string_view title1, std::string_view title2, int hintColumn,
                std::string_view hint1, std::span<const std::string_view> hints, std::string_view typeIn,
                const std::string& range, std::string_view heading) {
    // The head fills rows 1 to 7, so the first free table row is 8. The row formulas of the
    // editors rely on this.
    TextScreen& screen = sh.context().screen;
    sh.context().speaker.sound(58, 1);
    screen.setColour(10, 1);
    screen.clear();
    putText(screen, 1, 1, 15, 1, title1);
    if (!title2.empty()) putText(screen, 2, 1, 15, 1, title2);
    putText(screen, 1, hintColumn, 15, 4, hint1);
    // The first hint line is already on row 1, so entry 0 goes to row 2; three entries end on row
    // 4, just above the dashes.
    for (std::size_t i = 0; i < hints.size(); ++i)
        putText(screen, static_cast<int>(i) + 2, hintColumn, 15, 4, hints[i]);
    putText(screen, 3, 1, 10, 1, typeIn);
    putText(screen, 4, 1, 10, 1, "in range:");
    // "in range:" takes columns 1 to 9, so the range follows it directly at column 10.
    if (!range.empty()) putText(screen, 4, 10, 15, 4, range);
    putText(screen, 5, 1, 15, 1, kDashes);
    putText(screen, 6, 1, 15, 1, heading);
    putText(screen, 7, 1, 15, 1, kDashes);
    screen.setColour(10, 1);
}

// A zone over a field of a row: defined the first time, defined again as a field on a redraw.
void fieldZone(Shell& sh, bool redraw, int16_t zone, int length, int column, int row, int promptColumn) {
    // The opening draw of a table passes false and the redraw after a pick passes true. The row is
    // given twice because the prompt stands on the same row as the field.
    if (redraw)
        sh.kernel().Zone.DefineField(zone, length, column, row, promptColumn, row);
    else
        sh.kernel().Zone.Define(zone, length, column, row, promptColumn, row);
}

// Used before a row is drawn again, because the row functions jump to fixed columns or may print
// less than was there. Without it, parts of "New:" and the typed text would stay in the gaps.
void blankRow(TextScreen& screen, int row, int width) {
    putText(screen, row, 1, 10, 1, std::string(static_cast<std::size_t>(width), ' '));
}

// The wait of an editor: zones are handed to `pick` with the line the operator typed behind "New:"
// at the zone's second position (`asks` tells which zones ask), until the accept zone.
void editorLoop(Shell& sh, int16_t acceptZone, const std::function<bool(int16_t)>& asks,
                const std::function<void(int16_t zone, const std::string& line)>& pick) {
    // `pick` also receives zones that belong to no row, and it gets an empty line both for a zone
    // that does not ask and for a line left empty. Handlers must therefore test the zone
    // themselves and treat an empty line as no new value.
    for (;;) {
        const int16_t zone = SetupZoneWait(sh);
        if (zone == acceptZone) return;
        if (!asks(zone)) {
            pick(zone, {});
            continue;
        }
        // The prompt position comes from the zone just picked, so it is copied before the line
        // input starts.
        const int column = sh.result().x;
        const int row = sh.result().y;
        TextScreen& screen = sh.context().screen;
        screen.setColour(10, 1);
        pick(zone, SetupLineInput(sh, row, column, "New:"));
    }
}

// A typed width of 1..255 mils into the low byte of `word`; a beep for anything else but an empty line.
void typedWidth(Shell& sh, const std::string& line, double factor, int16_t& word, bool& changed) {
    // An empty line keeps the old value and leaves `changed` as it was; the caller still redraws
    // the row, which removes the prompt.
    if (line.empty()) return;
    // A missing number and a number out of range both end here without a value. The limit of 255
    // is what fits the low byte, and since 0 is refused, a width once set cannot be typed back to
    // 0.
    const std::optional<int16_t> mils = milsInRange(typedMils(line, factor), 1, 255);
    if (!mils) return sh.context().speaker.beep();
    word = withLowByte(word, *mils);
    // Any accepted entry sets the flag, even one equal to the stored width. It is never cleared
    // here, so one flag can collect the edits of several editors.
    changed = true;
}

// ---- trace widths ----

struct TraceColumns {
    // Column where the pick field starts, and column of the "New:" prompt to the right of it.
    int zone, prompt;
};

// Boxes run upwards on the screen: box 0 is letter B on row 23 and zone 1, box 15 is letter Q on
// row 8 and zone 16. The pick handler reverses the same numbering.
void traceWidthRow(Shell& sh, const ParameterBlock& p, int box, const LengthUnit& unit, bool redraw) {
    TextScreen& screen = sh.context().screen;
    const int row = 23 - box;
    const int w = lowByte(p.P(pos::kFirstTraceWidth + box));
    std::string dcode(5, ' ');
    std::string mm(10, ' ');
    std::string inch(10, ' ');
    // A width of 0 marks a box without a width, which shows coloured blanks instead of a D-code
    // and numbers. The blanks are as long as the filled texts (7 + 3 = 10 for the millimetres), so
    // the columns after them stay in place.
    if (w != 0) {
        dcode = DcodeLine(sh, w);
        mm = millimetreValue(w, 3, 7) + "mm ";
        inch = inchValue(w, 3, 7) + kInchMark + "  ";
    }
    // The field must lie over the text in the unit being typed. The texts before it take 11 + 7 +
    // 1 columns with a five-character D-code, so millimetres start at 20; their 10 columns and 17
    // blanks put inches at 47. Changing a text length here means changing these numbers too.
    const TraceColumns columns = unit.inch ? TraceColumns{47, 58} : TraceColumns{20, 31};
    fieldZone(sh, redraw, static_cast<int16_t>(box + 1), 10, columns.zone, row, columns.prompt);
    putText(screen, row, 1, 15, 1, std::string("    ") + static_cast<char>(66 + box) + "      ");
    putText(screen, row, screen.column(), 15, 4, " " + dcode + " ");
    putText(screen, row, screen.column(), 15, 1, " ");
    putText(screen, row, screen.column(), 15, unit.millimetreBackground(), mm);
    putText(screen, row, screen.column(), 10, 1, std::string(17, ' '));
    putText(screen, row, screen.column(), 15, unit.inchBackground(), inch);
    screen.setColour(10, 1);
}

// ---- line widths of text classes and outline widths: label, D-code, millimetres, inches ----

struct WidthColumns {
    // As TraceColumns, with the field length added because here the millimetre and inch texts
    // differ in length.
    int zone, prompt, length;
};

WidthColumns widthColumns(const LengthUnit& unit) {
    // Counted from column 33: 7 for the D-code and 1 blank put millimetres at 41, 9 long; 11
    // blanks later the inches start at 61, 7 long. The prompt stands one blank behind the field.
    return unit.inch ? WidthColumns{61, 69, 7} : WidthColumns{41, 51, 9};
}

// From column 33 on: the line D-code of the width, its millimetre and inch texts.
void widthColumnsRow(Shell& sh, int row, int width, const LengthUnit& unit, bool redraw, int16_t zone) {
    // The caller has already printed columns 1 to 32 and passes the width without its high byte. A
    // width of 0 is printed as a number here, not blanked as in the trace table.
    TextScreen& screen = sh.context().screen;
    const WidthColumns columns = widthColumns(unit);
    putText(screen, row, 33, 15, 4, " " + DcodeLine(sh, width) + " ");
    fieldZone(sh, redraw, zone, columns.length, columns.zone, row, columns.prompt);
    putText(screen, row, screen.column(), 10, 1, " ");
    putText(screen, row, screen.column(), 15, unit.millimetreBackground(),
            millimetreValue(width, 3, 6) + "mm ");
    putText(screen, row, screen.column(), 10, 1, std::string(11, ' '));
    putText(screen, row, screen.column(), 15, unit.inchBackground(),
            inchValue(width, 3, 5) + kInchMark + " ");
    screen.setColour(10, 1);
}

// ---- text sizes ----

std::string sizeMillimetres(int mils) {
    return millimetreValue(mils, 2, 5) + "mm";
}
std::string sizeInches(int mils) {
    return inchValue(mils, 3, 4) + kInchMark;
}

// The word holds a height code in the high byte and a width code in the low byte. A height step is
// 6 mils and a width step 4 mils, so 0x0A0A is 60 mils high and 40 mils wide. Zones 1 to 7 are the
// heights and 11 to 17 the widths.
void textSizeRow(Shell& sh, const ParameterBlock& p, int textClass, const LengthUnit& unit, bool redraw) {
    TextScreen& screen = sh.context().screen;
    const int row = 7 + textClass;
    const int16_t s = p.P(pos::kFirstLayoutTextSize + textClass - 1);
    const int h = (s >> 8) & 255;
    const int w = s & 255;
    // The millimetre text takes 7 columns and the slash 1, so the inch text and its field begin 8
    // columns further right.
    const int offset = unit.inch ? 8 : 0;
    const int length = unit.inch ? 5 : 7;
    fieldZone(sh, redraw, static_cast<int16_t>(textClass), length, offset + 5, row, 19);
    fieldZone(sh, redraw, static_cast<int16_t>(10 + textClass), length, offset + 30, row, 44);
    // Equal codes mean a width of two thirds of the height, the proportion the table recommends.
    // Unequal codes turn both the height and the width to background 4, the red that the hint on
    // the screen speaks of.
    const bool proportional = h == w;
    const int mmBackground = proportional ? unit.millimetreBackground() : 4;
    const int inchBackground = proportional ? unit.inchBackground() : 4;
    putText(screen, row, 1, 15, 1, " " + std::to_string(textClass));
    auto size = [&](int column, int mils) {
        putText(screen, row, column, 15, mmBackground, sizeMillimetres(mils));
        putText(screen, row, screen.column(), 15, 1, "/");
        putText(screen, row, screen.column(), 15, inchBackground, sizeInches(mils));
    };
    size(5, 6 * h);
    size(30, 4 * w);
    // The width that would be proportional is the height code taken in width steps: code 10 gives
    // 40 mils. It is only shown and has no zone.
    putText(screen, row, 60, 15, 5, sizeMillimetres(4 * h) + "/" + sizeInches(4 * h));
    screen.setColour(10, 1);
}

// ---- default pad ----

constexpr std::array<std::string_view, 4> kPadLabels{
    "COMP./SOLD. Mask:  ", "COMP./SOLD. Layer: ", "MIDDLE Layers:     ", "HOLE Diameter:     "};
// The hole is the one row without a D-code and without a shape, so padRow leaves both fields blank
// and defines no shape zone for it.
constexpr int kHoleRow = 3;

// The field columns follow from the texts: 19 for the label, 7 for the D-code and 1 blank put
// millimetres at 28, inches at 50 and the shape at 71. Pad sizes use the whole word, not its low
// byte.
void padRow(Shell& sh, const ParameterBlock& p, int i, const LengthUnit& unit, bool redraw) {
    TextScreen& screen = sh.context().screen;
    const int row = 8 + i;
    const int16_t s = p.P(pos::kPadSizeMask + i);
    // Bit i belongs to row i, and a set bit means square: a value of 5 makes rows 0 and 2 square
    // and row 1 round.
    const bool square = (p.P(pos::kPadShapeBits) >> i & 1) != 0;
    const int zoneColumn = unit.inch ? 50 : 28;
    const int promptColumn = unit.inch ? 61 : 39;
    std::string dcode(5, ' ');
    // The D-code depends on the shape as well as the size, so a shape pick must redraw the whole
    // row and not just the shape text.
    if (i != kHoleRow) dcode = DcodeLookup(sh, s, square ? DcodeKind::Square : DcodeKind::Round);
    fieldZone(sh, redraw, static_cast<int16_t>(i + 1), unit.inch ? 9 : 10, zoneColumn, row, promptColumn);
    if (i != kHoleRow)
        fieldZone(sh, redraw, static_cast<int16_t>(kFirstPadShapeZone + i), 8, 71, row, promptColumn);
    putText(screen, row, 1, 15, 1, kPadLabels[static_cast<std::size_t>(i)]);
    putText(screen, row, screen.column(), 15, 4, " " + dcode + " ");
    putText(screen, row, screen.column(), 10, 1, " ");
    putText(screen, row, screen.column(), 15, unit.millimetreBackground(), millimetreValue(s, 3, 7) + "mm ");
    putText(screen, row, screen.column(), 10, 1, std::string(12, ' '));
    putText(screen, row, screen.column(), 15, unit.inchBackground(), inchValue(s, 3, 7) + kInchMark + " ");
    putText(screen, row, screen.column(), 15, 1, std::string(12, ' '));
    if (i == kHoleRow)
        putText(screen, row, screen.column(), 15, 1, std::string(8, ' '));
    else
        putText(screen, row, screen.column(), 15, 2, square ? "<square>" : "<round> ");
    screen.setColour(10, 1);
}

}  // namespace

void TraceWidthTableEditor(Shell& sh, ParameterBlock& p, bool& changed) {
    const LengthUnit unit = CurrentLengthUnit(sh);
    editorHead(sh, "GRAPHICS MENU TRACE WIDTH TABLE", "FOR INSTANT SELECTION", 32,
               " Trace Width values assigned below to Menu Boxes ", kApertureHint, "Type in trace widths",
               widthRangeText(unit), " MENU BOX   D-CODE  WIDTH <mm>                 WIDTH <inch>");
    sh.kernel().Zone.Define(0, 208);
    for (int box = 0; box < 16; ++box) traceWidthRow(sh, p, box, unit, false);
    SetupZoneItem(sh, kTraceWidthAcceptZone, "Accept settings:", 64, 24);
    sh.context().screen.setColour(10, 1);
    // Zones 1 to 16 ask for a line. The handler tests the range again because other zones reach it
    // too, and an index made from them would address words outside this table.
    editorLoop(
        sh, kTraceWidthAcceptZone, [](int16_t zone) { return zone >= 1 && zone <= 16; },
        [&](int16_t zone, const std::string& line) {
            if (zone < 1 || zone > 16) return;
            const int box = zone - 1;
            typedWidth(sh, line, unit.factor(), p.P(pos::kFirstTraceWidth + box), changed);
            blankRow(sh.context().screen, 23 - box, 80);
            traceWidthRow(sh, p, box, unit, true);
        });
}

// This screen draws its own head because it needs two ranges, one for heights and one for widths.
// It still ends on row 7, which textSizeRow counts from.
void TextSizeTableEditor(Shell& sh, ParameterBlock& p, bool& changed) {
    const LengthUnit unit = CurrentLengthUnit(sh);
    TextScreen& screen = sh.context().screen;
    sh.context().speaker.sound(58, 1);
    screen.setColour(10, 1);
    screen.clear();
    putText(screen, 1, 1, 15, 1, "TEXT SIZE TABLE (LAYOUT)");
    constexpr std::array<std::string_view, 4> kHint{
        " Text size values listed in RED indicate       ", " WIDTHS which are not proportional to HEIGHTS. ",
        " Last column displays text width value which is", " recommended as proportional for text height.  "};
    for (std::size_t i = 0; i < kHint.size(); ++i)
        putText(screen, static_cast<int>(i) + 1, 34, 15, 4, kHint[i]);
    const std::string mark(1, kInchMark);
    putText(screen, 2, 1, 10, 1, "Type in text sizes in range:");
    // These limits are the codes 1 to 100 times the step: 6 to 600 mils for the height, and 4 to
    // 400 mils for the width below.
    putText(screen, 3, 5, 15, 4,
            unit.inch ? " .006 to .600" + mark + " (height) " : " .15 to 15.24 mm (height) ");
    putText(screen, 4, 5, 15, 4,
            unit.inch ? " .004 to .400" + mark + " (width)  " : " .10 to 10.15 mm (width)  ");
    putText(screen, 5, 1, 15, 1, kDashes);
    putText(screen, 6, 1, 15, 1,
            "CODE HEIGHT mm/inch           WIDTH mm/inch          PROPORTIONAL WIDTH mm/inch");
    putText(screen, 7, 1, 15, 1, kDashes);
    sh.kernel().Zone.Define(0, 208);
    for (int k = 1; k <= 7; ++k) textSizeRow(sh, p, k, unit, false);
    SetupZoneItem(sh, kTextSizeAcceptZone, "Accept settings:", 30, 24);
    screen.setColour(10, 1);
    auto isSizeZone = [](int16_t zone) {
        return (zone >= 1 && zone <= 7) || (zone >= kFirstTextWidthZone && zone < kFirstTextWidthZone + 7);
    };
    editorLoop(sh, kTextSizeAcceptZone, isSizeZone, [&](int16_t zone, const std::string& line) {
        if (!isSizeZone(zone)) return;
        // The zone number tells both the half of the word and the class: zone 13 is the width of
        // class 3, zone 3 its height.
        const bool width = zone >= kFirstTextWidthZone;
        const int k = width ? zone - 10 : zone;
        // A reference into the block, so the assignment below stores the new code at once.
        int16_t& s = p.P(pos::kFirstLayoutTextSize + k - 1);
        if (!line.empty()) {
            std::optional<double> mils = typedMils(line, unit.factor());
            // Mils become a code before the range check, so the limits 1 to 100 apply to codes. A
            // typed .060 inch gives code 10 as a height but 15 as a width. Only whole codes are
            // stored, so the redrawn size can differ slightly from the typed one.
            if (mils) *mils /= width ? 4.0 : 6.0;
            const std::optional<int16_t> code = milsInRange(mils, 1, 100);
            if (!code) {
                sh.context().speaker.beep();
            } else {
                // Each branch keeps the other half of the word. The largest height code gives 100
                // x 256 = 25600, so the shifted value stays positive in 16 bits.
                s = width ? withLowByte(s, *code) : static_cast<int16_t>((s & 255) | (*code << 8));
                changed = true;
            }
        }
        blankRow(screen, 7 + k, 79);
        textSizeRow(sh, p, k, unit, true);
    });
}

namespace {

// The line-width editors' common screen: `label` prints columns 1..32 of a row.
struct WidthEditorRow {
    // `word` refers to the parameter itself, so an edit through a row lands in the ParameterBlock,
    // which must outlive the rows.
    int row;
    int16_t& word;
    std::function<void(int row)> label;
};

// Serves the text line and outline editors, which differ only in their rows. Row i has zone i + 1,
// both when drawn and when picked.
void widthTableLoop(Shell& sh, const LengthUnit& unit, std::span<WidthEditorRow> rows, bool& changed) {
    auto draw = [&](std::size_t i, bool redraw) {
        // The label comes first and must fill columns 1 to 32 itself, because the width columns
        // start at the fixed column 33.
        rows[i].label(rows[i].row);
        widthColumnsRow(sh, rows[i].row, lowByte(rows[i].word), unit, redraw, static_cast<int16_t>(i + 1));
    };
    sh.kernel().Zone.Define(0, 208);
    for (std::size_t i = 0; i < rows.size(); ++i) draw(i, false);
    // The outline editor leaves through this zone as well, since it runs the same loop.
    SetupZoneItem(sh, kTextLineWidthAcceptZone, "Accept settings", 18, 20);
    sh.context().screen.setColour(10, 1);
    auto isRowZone = [&](int16_t zone) { return zone >= 1 && zone <= static_cast<int16_t>(rows.size()); };
    editorLoop(sh, kTextLineWidthAcceptZone, isRowZone, [&](int16_t zone, const std::string& line) {
        if (!isRowZone(zone)) return;
        const std::size_t i = static_cast<std::size_t>(zone - 1);
        typedWidth(sh, line, unit.factor(), rows[i].word, changed);
        blankRow(sh.context().screen, rows[i].row, 80);
        draw(i, true);
    });
}

}  // namespace

void TextLineWidthTableEditor(Shell& sh, ParameterBlock& p, bool& changed) {
    const LengthUnit unit = CurrentLengthUnit(sh);
    editorHead(sh, "TEXT LINES WIDTH TABLE", {}, 32, " Text Lines Width values assigned to Text  Sizes ",
               kApertureHint, "Type in text line widths", widthRangeText(unit),
               "CODE   TEXT HEIGHT & WIDTH      D-CODE         TEXT LINES WIDTH");
    TextScreen& screen = sh.context().screen;
    std::vector<WidthEditorRow> rows;
    // `k` is captured by value because each label is called after its loop pass has ended. The
    // other captures are references to objects that live until widthTableLoop returns.
    for (int k = 1; k <= 7; ++k)
        rows.push_back({7 + k, p.P(pos::kFirstTextLineWidth + k - 1), [&, k](int row) {
                            // The sizes are read from the block whenever the row is drawn; this
                            // editor shows them for orientation and changes only the line width.
                            const int16_t s = p.P(pos::kFirstLayoutTextSize + k - 1);
                            // Each size takes 5 + 3 + 4 + 1 + 1 = 14 columns, so height and width
                            // together use 28 of the 32 columns before the D-code.
                            auto size = [](int mils) {
                                return millimetreValue(mils, 2, 5) + "mm/" + inchValue(mils, 3, 4) +
                                       kInchMark + " ";
                            };
                            putText(screen, row, 1, 14, 1, " " + basicIntegerText(k) + " ");
                            putText(screen, row, screen.column(), 15, 1,
                                    size(6 * ((s >> 8) & 255)) + size(4 * (s & 255)));
                        }});
    widthTableLoop(sh, unit, rows, changed);
}

void OutlineWidthEditor(Shell& sh, ParameterBlock& p, bool& changed) {
    const LengthUnit unit = CurrentLengthUnit(sh);
    editorHead(sh, "BOARD/SILK SCREEN OUTLINE WIDTH", {}, 32,
               " Board/Silk Screen Outline Widths assigned below ", kApertureHint, "Type in outline widths",
               widthRangeText(unit), "       ITEM                     D-CODE         OUTLINE WIDTH   ");
    TextScreen& screen = sh.context().screen;
    auto label = [&](std::string text) {
        // `text` is copied into the returned function, which is called long after label() has
        // ended. The resize to 32 pads a short label up to the width columns and would cut a
        // longer one.
        return [&screen, text](int row) {
            std::string padded = text;
            padded.resize(32, ' ');
            putText(screen, row, 1, 15, 1, padded);
        };
    };
    // The row numbers are free here, so the two items stand on rows 8 and 11, while their zones
    // are still 1 and 2 by their order in the list.
    std::vector<WidthEditorRow> rows{{8, p.P(pos::kOutlineWidth), label("     Board Outline Width")},
                                     {11, p.P(pos::kSilkWidth), label("     Silk Screen Line Width")}};
    widthTableLoop(sh, unit, rows, changed);
}

void PadSizeDefaultsEditor(Shell& sh, ParameterBlock& p, bool& changed) {
    const LengthUnit unit = CurrentLengthUnit(sh);
    constexpr std::array<std::string_view, 3> kHint{" default whenever new pad is created in symbol. ",
                                                    " Proper apertures must be assigned to ensure    ",
                                                    " correct photoplotted results (APERTURE TABLES) "};
    editorHead(sh, "DEFAULT SYMBOL CREATION", "PAD DIAMETERS/SIZES", 30,
               " Diameters or sizes assigned below are used as  ", kHint, "Type in diameters/sizes",
               unit.inch ? std::string(" .000 to .255") + kInchMark + " " : " .0 to 6.4 mm ",
               "    LAYERS         Dcode   Size <mm>             Size <inch>            Shape");
    sh.kernel().Zone.Define(0, 208);
    for (int i = 0; i < 4; ++i) padRow(sh, p, i, unit, false);
    SetupZoneItem(sh, kPadSizeAcceptZone, "Accept settings:", 25, 20);
    sh.context().screen.setColour(10, 1);
    // Only the four sizes ask for a line. The shape zones 101 to 103 are not in this test, so a
    // pick on them reaches the handler at once with an empty line.
    auto isSizeZone = [](int16_t zone) { return zone >= 1 && zone <= 4; };
    editorLoop(sh, kPadSizeAcceptZone, isSizeZone, [&](int16_t zone, const std::string& line) {
        int i = -1;
        if (zone >= kFirstPadShapeZone && zone < kFirstPadShapeZone + 3) {
            i = zone - kFirstPadShapeZone;
            // The exclusive or flips just the bit of the picked row: with 5 stored, zone 102 gives
            // i = 1 and 5 ^ 2 = 7, and a second pick gives 5 again.
            p.P(pos::kPadShapeBits) = static_cast<int16_t>(p.P(pos::kPadShapeBits) ^ (1 << i));
            changed = true;
        } else if (isSizeZone(zone)) {
            i = zone - 1;
            if (!line.empty()) {
                // A line that holds no number is refused as the other editors refuse it, not taken as 0.
                const std::optional<int16_t> mils = milsInRange(typedMils(line, unit.factor()), 0, 255);
                if (!mils) {
                    sh.context().speaker.beep();
                } else {
                    // The whole word is replaced, unlike the width tables, which keep the high
                    // byte. A size of 0 is accepted here.
                    p.P(pos::kPadSizeMask + i) = *mils;
                    changed = true;
                }
            }
        }
        // Zones that are neither a size nor a shape leave i at -1; going on would blank row 7, the
        // lower line of dashes.
        if (i < 0) return;
        blankRow(sh.context().screen, 8 + i, 79);
        padRow(sh, p, i, unit, true);
    });
}

}  // namespace aw
