/*
 * Edits the board's drawing parameters in a parameter block held in memory. The block is filled
 * once at the start, first from the kernel's working values and then from the parameter items
 * where they exist. The menu loop hands it to one editor after another, and the items are
 * rewritten only on accept, just before the program chains to its caller. Loading and storing must
 * agree on the entry order and on which word holds which value, since each reads what the other
 * wrote.
 */
#include "setup/awjobpar.h"

#include <array>

#include "browser/handover_items.h"
#include "browser/item_entries.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "recreate/parameter_items.h"
#include "setup/parameter_editors.h"
#include "setup/setup_screens.h"

namespace aw {

namespace {

namespace pos = setup_position;
using kernel_item::kDefaultPadItem;
using kernel_item::kOutlineWidthItem;
using kernel_item::kTextSizeItem;
using kernel_item::kTraceWidthItem;

constexpr int kTraceWidthBoxes = param_word::kTraceWidths.count;
constexpr int kTextClasses = parameter_items::kTextClasses;
constexpr int kPadEntries = 4;

struct MenuItem {
    int16_t zone;
    std::string_view text;
};
constexpr std::array<MenuItem, 7> kMenuItems{{
    {AwJobpar::kTraceWidthZone, "Current Trace Width Table (Graphics Menu)"},
    {AwJobpar::kTextSizeZone, "Current Text Size Table"},
    {AwJobpar::kPadSizeZone, "Current Symbol Create Pad Diameters"},
    {AwJobpar::kOutlineWidthZone, "Current Board/Silk Screen Outline Width"},
    {AwJobpar::kTextLineWidthZone, "Current Text Lines Width Table"},
    {AwJobpar::kSelectApertureZone, "Select current Aperture Table file"},
    {AwJobpar::kAcceptZone, "Accept settings"},
}};

// Deleting first drops the entries of the old item, so that the caller's appends start again at
// entry 1. Without it the new values would come after the old ones and ParameterItemsLoad would
// read the old ones back.
void storeItem(KernelClient& k, int16_t item, std::string_view text) {
    k.Item.Delete(item);
    k.Item.Store(item, text);
}

}  // namespace

void AwJobpar::run() {
    sh_.InitCommon();
    sh_.TextModeScreen();
    KernelClient& k = sh_.kernel();
    k.Slot.Read(string_slot::kSystemDirSlot);
    systemDirectory_ = k.Xfer.Get();
    // Taken once at the start and kept until accept, which needs it to find the way back.
    returnName_ = ReturnAddressTake(sh_);
    aperture_.emplace(sh_, systemDirectory_, kBoardParametersLoader);
    aperture_->ApertureNameRead();
    ParameterItemsLoad();
    // Cleared only here. The flag gathers the changes of all editors up to accept, and a run-time
    // error in between does not reset it.
    changed_ = false;
    for (;;) {
        try {
            menuScreen();
            // A zone that is no item keeps the inner loop waiting on the same screen; a handled
            // one breaks out, and the outer loop draws the menu again. After an error the outer
            // loop does the same, with the edited values still in p_.
            for (;;) {
                const int16_t zone = SetupZoneWait(sh_);
                sh_.context().speaker.sound(50, 1);
                if (dispatch(zone)) break;
            }
        } catch (const RunError& e) {
            sh_.context().speaker.beep();
            TextScreen& screen = sh_.context().screen;
            screen.setColour(10, 1);
            screen.clear();
            screen.printLine("ERR:" + basicIntegerText(e.number()) + " " + basicIntegerText(e.location()));
            screen.printLine(kStrikeAnyKeyText);
            sh_.context().keyboard.read();
        }
    }
}

// Each group of items is read from entry 1 up to the first missing entry. If the trace width item
// holds three entries, boxes 1 to 3 take their widths from it and the boxes from 4 on keep the
// working values set in the first half. The order of the halves matters: reversed, the working
// values would replace the board's own.
void AwJobpar::ParameterItemsLoad() {
    KernelClient& k = sh_.kernel();
    // What the parameter items do not hold comes from the working values, as the synchronisation of
    // the recreation programs takes it: never a zero or a word left from another call.
    for (int i = 0; i < kTraceWidthBoxes; ++i)
        p_.P(pos::kFirstTraceWidth + i) = k.AuxParam.Get(param_word::kTraceWidths[i]);
    for (int c = 1; c <= kTextClasses; ++c) {
        k.TextStyle.GetLayout(c);
        // Packs both sizes into one word, y in the high byte and x in the low one: x 40 and y 50
        // give 50 * 256 + 40 = 12840. With y from 128 up the word is negative, so it must be taken
        // apart by bytes and not compared as a number.
        p_.P(pos::kFirstLayoutTextSize + c - 1) =
            static_cast<int16_t>((sh_.result().y << 8) | (sh_.result().x & 255));
        p_.P(pos::kFirstTextLineWidth + c - 1) = k.Param.Get(param_byte::kTextLineWidths[c - 1]);
    }
    p_.P(pos::kOutlineWidth) = k.Param.Get(param_byte::kOutlineWidthCurrent);
    p_.P(pos::kSilkWidth) = k.Param.Get(param_byte::kSilkWidthCurrent);
    for (std::size_t i = 0; i < param_byte::kPadSizes.size(); ++i)
        p_.P(pos::kPadSizeMask + static_cast<int>(i)) = k.Param.Get(param_byte::kPadSizes[i]);
    p_.P(pos::kPadHole) = k.Param.Get(param_byte::kPadHole);
    p_.P(pos::kPadShapeBits) = k.Param.Get(param_byte::kPadShapeBits);

    for (int n = 1; n <= kTraceWidthBoxes; ++n) {
        const auto e = itemEntry(sh_, kTraceWidthItem, n);
        if (!e) break;
        p_.P(pos::kFirstTraceWidth + n - 1) = e->w4;
    }
    for (int n = 1; n <= kTextClasses; ++n) {
        const auto e = itemEntry(sh_, kTextSizeItem, n);
        if (!e) break;
        // A text entry carries two values: w4 the packed size, in the same form as above, and w5
        // the line width.
        p_.P(pos::kFirstTextLineWidth + n - 1) = e->w5;
        p_.P(pos::kFirstLayoutTextSize + n - 1) = e->w4;
    }
    if (const auto e = itemEntry(sh_, kOutlineWidthItem, 1)) {
        p_.P(pos::kOutlineWidth) = e->w4;
        p_.P(pos::kSilkWidth) = e->w5;
    }
    for (int n = 1; n <= kPadEntries; ++n) {
        const auto e = itemEntry(sh_, kDefaultPadItem, n);
        if (!e) break;
        // The shape bits are taken from the first entry alone, as ParameterItemsStore puts the
        // same word into all four; only w5 differs between them.
        if (n == 1) p_.P(pos::kPadShapeBits) = e->w4;
        p_.P(pos::kPadSizeMask + n - 1) = e->w5;
    }
}

// Rebuilds the four items from p_. The last two arguments of AppendEntry are the words that come
// back as w4 and w5, and the entries go in ascending order because ParameterItemsLoad finds a
// value by its entry number. A change of order or of word here needs the same change there.
void AwJobpar::ParameterItemsStore() {
    KernelClient& k = sh_.kernel();
    storeItem(k, kTraceWidthItem, "LINE    ");
    for (int i = 0; i < kTraceWidthBoxes; ++i)
        k.Item.AppendEntry(kTraceWidthItem, -1, 0, 0, 1, p_.P(pos::kFirstTraceWidth + i), 0);
    storeItem(k, kTextSizeItem, "TEXT    ");
    for (int c = 0; c < kTextClasses; ++c)
        k.Item.AppendEntry(kTextSizeItem, -1, 0, 0, 1, p_.P(pos::kFirstLayoutTextSize + c),
                           p_.P(pos::kFirstTextLineWidth + c));
    storeItem(k, kOutlineWidthItem, "SILKBOAR");
    k.Item.AppendEntry(kOutlineWidthItem, -1, 0, 0, 1, p_.P(pos::kOutlineWidth), p_.P(pos::kSilkWidth));
    storeItem(k, kDefaultPadItem, "DEFPAD  ");
    for (int i = 0; i < kPadEntries; ++i)
        k.Item.AppendEntry(kDefaultPadItem, -1, 0, 0, 1, p_.P(pos::kPadShapeBits),
                           p_.P(pos::kPadSizeMask + i));
}

void AwJobpar::menuScreen() {
    TextScreen& screen = sh_.context().screen;
    // Clears a function key code left over from the previous screen before the menu waits again.
    sh_.functionKeyCode() = 0;
    screen.setColour(10, 1);
    screen.clear();
    putText(screen, 1, 1, 15, 3, sh_.VersionLine);
    putText(screen, 3, 20, 15, 1, "CURRENT BOARD POSTPROCESSING PARAMETERS");
    sh_.kernel().Zone.Define(0, 208);
    screen.setColour(14, 1);
    int row = 5;
    for (const MenuItem& item : kMenuItems) {
        SetupZoneItem(sh_, item.zone, item.text, 22, row);
        // The items stand on every second row: the first on row 5, the seventh on row 17, which
        // leaves the rows from 22 on free for the notes below.
        row += 2;
    }
    putText(screen, 22, 10, 15, 4, " All new settings exchange default values.          ");
    sh_.context().speaker.sound(40, 1);
    putText(screen, 23, 10, 15, 4, " They are only valid for currently processed board. ");
    putText(screen, 24, 10, 15, 0, " Selected Aperture Table file: ");
    std::string name = aperture_->currentName();
    // Eight characters fit the longest DOS base name. A shorter one, or the "undef." shown for no
    // table, is filled with blanks so that the coloured field keeps its width.
    name.resize(8, ' ');
    putText(screen, 24, screen.column(), 15, 2, name);
    putText(screen, 24, screen.column(), 15, 0, std::string(13, ' '));
    screen.setColour(10, 1);
}

// The editors change p_ and changed_ only, so nothing reaches the parameter items before accept.
// The aperture selection is not given changed_, so choosing another table does not by itself ask
// for a fresh view.
bool AwJobpar::dispatch(int16_t zone) {
    switch (zone) {
        case kTraceWidthZone:
            TraceWidthTableEditor(sh_, p_, changed_);
            return true;
        case kTextSizeZone:
            TextSizeTableEditor(sh_, p_, changed_);
            return true;
        case kPadSizeZone:
            PadSizeDefaultsEditor(sh_, p_, changed_);
            return true;
        case kOutlineWidthZone:
            OutlineWidthEditor(sh_, p_, changed_);
            return true;
        case kTextLineWidthZone:
            TextLineWidthTableEditor(sh_, p_, changed_);
            return true;
        case kSelectApertureZone:
            ApertureTableSelect(sh_, *aperture_);
            return true;
        case kAcceptZone:
            accept();
            return true;
        default:
            return false;
    }
}

// The items and the view flag must be in the kernel before the chain, since control does not come
// back here. The return name goes into MessageText first, where the chain call picks it up.
void AwJobpar::accept() {
    sh_.context().speaker.sound(58, 1);
    ParameterItemsStore();
    // The next graphics program starts from a fresh view only when a value changed.
    sh_.kernel().Param.Set(param_byte::kViewResetPending, changed_ ? 1 : 0);
    sh_.MessageText = returnName_;
    sh_.ChainWithFallback();
}

}  // namespace aw
