// The symbol recreation of the component program: naming, starting, finishing and cancelling a new
// library symbol, and filling it with entries, conductor lines and outline lines from the artwork.
#include <cmath>

#include "browser/padded_names.h"
#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "recreate/awcomps.h"
#include "recreate/box_selections.h"
#include "recreate/confirm_box.h"
#include "recreate/layer_states.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = comps_menu;
namespace e = comps_entry;
namespace mark = selection_mark;
using Next = AwComps::Next;

namespace {
// Side of the square drawn around a picked flash, 0.12 inch. Half of it is subtracted from the
// centre to get the corner.
constexpr int16_t kMarkerSize = 120;
constexpr int16_t kEntryKind = 6;
// Element type of the three texts a new symbol starts with; conductor and outline lines are added
// as type 3.
constexpr int16_t kTextType = 22;
constexpr int16_t kProtectedText = 8;
constexpr int16_t kCandidateFlags = 7;
constexpr int16_t kAllElements = 15;
// Units per inch: the texts stand at 0.2 and 0.4 inch.
constexpr float kUnitsPerInch = 1000;
}  // namespace

// Each row gives a menu, an entry, the handler while no symbol is being recreated and the handler
// while one is. The first match wins, so a kAnyEntry row must come after specific rows of the same
// menu. The array size has to match the rows: too large a number would add empty rows with null
// handlers.
const std::array<AwComps::RecreationRow, 11> AwComps::kRecreationRows{{
    {m::kRecreation, e::kLeave, &AwComps::leaveRecreation, &AwComps::refusedWhileOn},
    {m::kRecreation, e::kName, &AwComps::nameSymbol, &AwComps::refusedWhileOn},
    {m::kRecreation, e::kCancel, &AwComps::refusedWhileOff, &AwComps::cancelSymbol},
    {m::kRecreation, e::kFinish, &AwComps::refusedWhileOff, &AwComps::finishSymbol},
    {m::kStart, e::kFromFlash, &AwComps::startFromFlash, &AwComps::refusedWhileOn},
    {m::kStart, e::kFromGrid, &AwComps::startFromGrid, &AwComps::refusedWhileOn},
    {m::kSelection, kAnyEntry, &AwComps::selectionMode, &AwComps::selectionMode},
    {m::kRecreation, e::kEntry, &AwComps::refusedBeforeStart, &AwComps::entrySelection},
    {m::kRecreation, e::kConductor, &AwComps::refusedBeforeStart, &AwComps::conductorSelection},
    {m::kRecreation, e::kPrimitive, &AwComps::refusedBeforeStart, &AwComps::primitiveSelection},
    {m::kRecreation, e::kLibrary, &AwComps::symbolToLibrary, &AwComps::refusedWhileOn},
}};

// ---------------------------------------------------------------------------------------------------
// The loop

bool AwComps::symbolRecreation() {
    k_.Menu.Select(m::kRecreation, 0);
    k_.Menu.Show(m::kRecreation, 0);
    bool keepMessage = false;
    for (;;) {
        // The line is cleared before each wait unless the last handler asked to keep it; otherwise
        // a refusal would vanish before it could be read.
        if (!keepMessage) sh_.MessageLineClear();
        // The unfinished symbol is passed in as extra drawing for the wait, and only while one
        // exists, because Symbol is 0 otherwise.
        frame_.WaitForPick([this] {
            if (Recreating) drawUnderRecreation();
        });
        // A pick that matches no row keeps this value: nothing happens and the old message is
        // cleared.
        Next next = Next::Wait;
        for (const RecreationRow& row : kRecreationRows) {
            if (row.menu != frame_.Pick.menu || (row.entry != kAnyEntry && row.entry != frame_.Pick.entry))
                continue;
            // The state is looked at for every pick, so a successful start or a finish switches
            // the handlers from the next pick on.
            next = (this->*(Recreating ? row.on : row.off))();
            break;
        }
        if (next == Next::Leave) return true;
        keepMessage = next == Next::WaitKeepingMessage;
    }
}

// The symbol is stored relative to Origin, so drawing it at Origin puts each part back over the
// artwork it was taken from.
void AwComps::drawUnderRecreation() {
    k_.DbSymbols.DrawEntries(Symbol, 1, Origin.x, Origin.y, 4, 0, 0);
    k_.DbSymbols.DrawElements(Symbol, kAllElements, Origin.x, Origin.y, 4, 0, 0);
}

// Returning WaitKeepingMessage is what keeps the text visible, as the loop would otherwise clear
// it on its next round. With resetMenu the selection also goes back to the recreation menu.
Next AwComps::refuse(std::string_view text, bool resetMenu) {
    beepMessage(text);
    if (resetMenu) k_.Menu.Select(m::kRecreation, 0);
    return Next::WaitKeepingMessage;
}

Next AwComps::refusedWhileOn() {
    return refuse(kFinishOrCancel);
}
Next AwComps::refusedWhileOff() {
    return refuse(kNoRecreation, true);
}
Next AwComps::refusedBeforeStart() {
    return refuse(kEntryOneFirst);
}
Next AwComps::leaveRecreation() {
    k_.Menu.Select(m::kMain, 0);
    k_.Menu.Show(m::kMain, 0);
    return Next::Leave;
}

// Zero means single picks and any other value a box; the three selection commands test it. The
// mode may be set before a symbol is started, so both columns of the table lead here.
Next AwComps::selectionMode() {
    SelectionMode = frame_.EntryValue;
    k_.Menu.Show(m::kSelection, 1);
    return Next::Wait;
}

// ---------------------------------------------------------------------------------------------------
// The symbol alone and the layout

void AwComps::symbolAlone(int16_t symbol) {
    // Shows one symbol at position 0, 0 with the view reset, and records in the parameters what
    // the view now contains. Each use has to be followed by layoutAgain, which undoes both.
    k_.View.Reset11(0, 0);
    k_.View.Reset9(0, 0);
    k_.View.Set(0, 0, 10);
    k_.Gfx.ClearView();
    k_.Gfx.SetDrawState(0, 1);
    k_.DbSymbols.DrawEntries(symbol, 1, 0, 0, 4, 0, 0);
    k_.DbSymbols.DrawElements(symbol, kAllElements, 0, 0, 4, 0, 0);
    k_.Param.Set(param_byte::kViewContent, 1);
    k_.Param.Set(param_byte::kShownSymbol54, symbol);
}

void AwComps::layoutAgain() {
    const ViewControl& view = frame_.view();
    k_.View.Reset11(0, 0);
    k_.View.Reset9(0, 0);
    // The centre and zoom come from the view control, so the user gets back the part of the layout
    // last looked at.
    k_.View.Set(view.LastCentre.x, view.LastCentre.y, view.LastZoom);
    k_.Gfx.ClearView();
    k_.Gfx.SetDrawState(0, 1);
    // The view has to be marked as showing the layout again before RedrawView runs.
    k_.Param.Set(param_byte::kViewContent, 0);
    RedrawView(k_);
}

bool AwComps::symbolAsk(std::string_view question) {
    const std::string name = MenuEntryValueRead(sh_, m::kRecreation, e::kSymbolName);
    symbolAlone(Symbol);
    const int16_t answer = ConfirmBox(sh_, frame_.confirmMenus())
                               .Ask(question, m::kRecreation, "Currently Recreated Symbol: " + name);
    // The layout comes back whatever the answer was; callers need only look at the result.
    layoutAgain();
    return answer == kConfirmed;
}

// ---------------------------------------------------------------------------------------------------
// NAME, the start, CANCEL and FINISH

Next AwComps::nameSymbol() {
    // Nothing is created here. The accepted name is merely shown in the menu entry, and start
    // reads it back from there.
    std::optional<std::string> name = askName(8);
    if (!name) return Next::Wait;
    // The name makes the symbol file's name; the kernel's own symbols and those of the artwork pad
    // components are never overwritten.
    if (!DosFileName(*name) || specialSymbol(*name)) {
        warningBeep(sh_);
        return Next::Wait;
    }
    k_.Xfer.Put(*name);
    k_.DbSymbols.FindByName();
    if (sh_.result().status == 0) {
        // The existing symbol is displayed while the question stands. Agreeing doesn't delete it
        // yet: that happens in start, so leaving without a start keeps it.
        symbolAlone(sh_.words().R(10));
        const int16_t answer =
            ConfirmBox(sh_, frame_.confirmMenus())
                .Ask("Overwrite Existing Symbol", m::kRecreation, "Symbol: " + *name + " ALREADY EXISTS!");
        layoutAgain();
        if (answer != kConfirmed) return Next::Wait;
    }
    MenuEntryValueShow(sh_, m::kRecreation, e::kSymbolName, *name, 0);
    return Next::Wait;
}

Next AwComps::startFromFlash() {
    if (!drawingPick()) return Next::Wait;
    // The menu entry holds kUndefined until a name has been accepted, and start depends on a real
    // name being there.
    if (MenuEntryValueRead(sh_, m::kRecreation, e::kSymbolName) == kUndefined)
        return refuse(kNameFirst, true);
    Picking& picking = frame_.picking();
    if (picking.PickComponentPad(frame_.Pick.x, frame_.Pick.y) != 0) return Next::Wait;
    if (picking.Component.string1 != kArtworkPadMark) return refuse(kNotArtworkPad);
    // A copy, because the flash is still needed for drawing after start has run and picking's
    // members are shared by later picks.
    const PickedComponent flash = picking.Component;
    picking.PadGeometry(flash.handle, flash.pin);
    const PinGeometry pad = picking.Pin;
    const Next next = start(pad);
    // This handler runs only while Recreating is false, so finding it true here means start
    // succeeded. After a failure the menus stay as they are.
    if (Recreating) {
        k_.Gfx.SetDrawState(0, 0);
        const PlacementWords& at = flash.placement;
        k_.DbSymbols.DrawEntry(flash.symbol, flash.pin, at[0], at[1], at[2], at[3], at[4]);
        k_.Menu.Show(m::kStart, 1);
        k_.Menu.Select(m::kRecreation, 0);
    }
    return next;
}

Next AwComps::startFromGrid() {
    if (!drawingPick()) return Next::Wait;
    if (MenuEntryValueRead(sh_, m::kRecreation, e::kSymbolName) == kUndefined)
        return refuse(kNameFirst, true);
    k_.Grid.Get(0);
    // Saved because Snap returns the snapped position in the same result words, overwriting the
    // grid.
    const int16_t grid = sh_.result().x;
    k_.Grid.Snap(0, 0, frame_.Pick.x, frame_.Pick.y, grid);
    // No flash is there to copy from, so the first entry gets just the snapped position and shape
    // 1; the other pad values keep their defaults.
    PinGeometry pad;
    pad.x = sh_.result().x;
    pad.y = sh_.result().y;
    pad.shape = 1;
    const Next next = start(pad);
    if (Recreating) {
        k_.Menu.Show(m::kStart, 1);
        k_.Menu.Select(m::kRecreation, 0);
    }
    return next;
}

// Creates the symbol with its first entry and three texts, and sets Recreating only when all of
// that has worked. Both start commands end up here and differ only in the pad they pass.
Next AwComps::start(const PinGeometry& pad) {
    RegisteredWords& w = sh_.words();
    const std::string name = MenuEntryValueRead(sh_, m::kRecreation, e::kSymbolName);
    k_.Xfer.Put(name);
    k_.DbSymbols.FindByName();
    if (sh_.result().status == 0) {
        // Re-created under its old handle, so that its components keep it.
        const int16_t old = w.R(10);
        k_.DbSymbols.Delete(old);
        k_.DbSymbols.Create(old, name);
    } else {
        k_.DbSymbols.Create(0, name);
    }
    // One test serves both branches, since Create is the last kernel call in each. R(10) then
    // holds the handle.
    if (sh_.result().status != 0) return refuse(kLibraryFull);
    Symbol = w.R(10);
    // The first pad becomes the zero point of the symbol, and everything added later has this
    // position subtracted: with Origin at 2000, 1500, a pad at 2100, 1500 is stored as 100, 0.
    // Symbol and Origin have to be set before anything is added.
    Origin = BoardPosition{pad.x, pad.y};
    PinGeometry first = pad;
    first.x = 0;
    first.y = 0;
    bool added = RecreatedElementAdd(first) == 0;
    struct SpecialText {
        std::string_view text;
        int16_t at;
    };
    // Needs a variable of its own because the table below holds only a view of the text.
    const std::string userRef = std::string(1, '\x0b') + "user ref.";
    // The offsets come out as 200 and 400 units and are used for both x and y. Rounding keeps a
    // float product slightly below the whole number from losing a unit.
    const SpecialText texts[] = {{"COMPNAME", static_cast<int16_t>(std::lround(kUnitsPerInch * 0.2f))},
                                 {"COMPDESC", static_cast<int16_t>(std::lround(kUnitsPerInch * 0.4f))},
                                 {userRef, 0}};
    // The key does two jobs: minus one it is the index into the table, and it is stored as the
    // element's connection number, so COMPNAME gets 1, COMPDESC 2 and the user reference 3.
    // Reordering the table would change the stored numbers.
    for (int16_t key = 1; added && key <= 3; ++key) {
        const SpecialText& t = texts[key - 1];
        k_.DbSymbols.AddElement(Symbol, kTextType, t.at, t.at, 0, 1, 0, t.text);
        added = sh_.result().status == 0;
        if (!added) break;
        // The element number is fetched right after AddElement, before the two calls below can
        // replace the register contents.
        const int16_t element = w.R(14);
        k_.DbSymbols.SetElementFlags(Symbol, element, kProtectedText, 9);
        k_.DbSymbols.SetElementConnection(Symbol, element, key);
    }
    if (!added) {
        // No half-made symbol stays in the library.
        k_.DbSymbols.Delete(Symbol);
        Symbol = 0;
        return refuse(kLibraryFull);
    }
    // These flags record which lines and segments were already taken or chosen. They are cleared
    // so that marks from an earlier recreation don't make the new symbol refuse artwork it hasn't
    // used.
    k_.DbSymbols.ClearElementFlags(kArtworkSymbol, 0, mark::kLineUsed | mark::kLineChosen);
    k_.DbTraces.ClearFlagsAll(0, mark::kTraceSelected);
    k_.DbTraces.ClearPointFlagsAll(0, mark::kPointSingle | mark::kPointStart | mark::kPointEnds);
    // Set last, so every failure above leaves the program in the state without a recreation.
    Recreating = true;
    return Next::Wait;
}

Next AwComps::cancelSymbol() {
    if (!symbolAsk("CANCEL Symbol Recreation ?")) {
        k_.Menu.Select(m::kRecreation, 0);
        return Next::Wait;
    }
    // Only the deletion is special to a cancel; the rest of the cleanup is shared with
    // finishSymbol, which also resets the handle of the deleted symbol.
    k_.DbSymbols.Delete(Symbol);
    return finishSymbol();
}

Next AwComps::finishSymbol() {
    // CANCEL comes here with its symbol deleted and the question answered.
    if (Symbol != 0 && frame_.Pick.entry == e::kFinish && !symbolAsk("FINISH Symbol Recreation ?")) {
        k_.Menu.Select(m::kRecreation, 0);
        return Next::Wait;
    }
    // Flag, handle and name entry are reset together. With the entry back at kUndefined, the next
    // start insists on a new name. A finished symbol needs no saving here, as its parts were added
    // to the library one by one.
    Recreating = false;
    Symbol = 0;
    MenuEntryValueShow(sh_, m::kRecreation, e::kSymbolName, kUndefined, 0);
    k_.Menu.Select(m::kRecreation, 0);
    return Next::Wait;
}

Next AwComps::symbolToLibrary() {
    const std::string name = MenuEntryValueRead(sh_, m::kRecreation, e::kSymbolName);
    int16_t symbol = 0;
    k_.Xfer.Put(name);
    k_.DbSymbols.FindByName();
    // The status belongs to the search just above. An undefined name is ruled out here, and then
    // the first symbol of the library is taken, or 0 if there is none.
    if (name != kUndefined && sh_.result().status == 0) {
        symbol = sh_.words().R(10);
        message("SYMBOL <" + name + ">");
    } else {
        k_.DbSymbols.Next(0);
        if (sh_.result().status == 0) symbol = sh_.words().R(10);
    }
    // The parameters hand the symbol over to the library program, so they and the layer state have
    // to be written before chain, which doesn't come back here.
    k_.AuxParam.Set(param_word::kEditSymbol, symbol);
    k_.Param.Set(param_byte::kLibraryCallFlag51, 0);
    k_.Param.Set(param_byte::kLibraryCallFlag, 1);
    LayerStateSave(sh_);
    sh_.chain(AwSymlib::kProfile.name);
}

// ---------------------------------------------------------------------------------------------------
// Adding to the symbol

int16_t AwComps::RecreatedElementAdd(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t layer,
                                     int16_t width) {
    // The coordinates must already be relative to Origin. Returns 0 when the line was added and 1
    // when the library is full, after showing the message.
    sh_.context().speaker.sound(38, 1);
    k_.DbSymbols.AddElement(Symbol, 3, x1, y1, x2, y2, layer, width);
    if (sh_.result().status == 0) return 0;
    beepMessage(kLibraryFull);
    // Set again after the message, so that the status agrees with the return value whatever the
    // message calls did to it.
    sh_.result().status = 1;
    return 1;
}

// Adds a pad as an entry of the symbol, with the same coordinates and return values as for a line.
// The shape isn't part of AddEntry and is set in a second step.
int16_t AwComps::RecreatedElementAdd(const PinGeometry& pad) {
    sh_.context().speaker.sound(38, 1);
    const auto& p = pad.pad;
    k_.DbSymbols.AddEntry(Symbol, -1, pad.x, pad.y, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    if (sh_.result().status == 0) {
        // R(1) from Info is taken as the number of the entry just added, so no other entry may be
        // added in between.
        k_.DbSymbols.Info(Symbol);
        k_.DbSymbols.SetEntryShape(Symbol, sh_.words().R(1), pad.shape, 63);
        // Success is reported for the added entry, whatever status the shape call left behind.
        sh_.result().status = 0;
        return 0;
    }
    beepMessage(kLibraryFull);
    sh_.result().status = 1;
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// ENTRY, CONDUCTOR, PRIMITIVE

void AwComps::endSelection() {
    // Common end of the selection commands once something has been picked: the menu returns and
    // the symbol is drawn again, including what was just added.
    k_.Menu.Show(m::kRecreation, 1);
    k_.Gfx.SetDrawState(0, 0);
    drawUnderRecreation();
}

Next AwComps::entrySelection() {
    if (!drawingPick()) return Next::Wait;
    if (SelectionMode != 0) return entryBox();
    Picking& picking = frame_.picking();
    if (picking.PickComponentPad(frame_.Pick.x, frame_.Pick.y) != 0) return Next::Wait;
    if (picking.Component.string1 != kArtworkPadMark) return refuse(kNotArtworkPad);
    const PickedComponent flash = picking.Component;
    picking.PadGeometry(flash.handle, flash.pin);
    PinGeometry pad = picking.Pin;
    // The board position is kept for the marker, while pad itself is moved to symbol coordinates
    // for the search and the add.
    const int16_t x = pad.x, y = pad.y;
    pad.x = static_cast<int16_t>(x - Origin.x);
    pad.y = static_cast<int16_t>(y - Origin.y);
    // Searches the symbol for an entry at this place, with a tolerance of 1 each way, so one flash
    // can't be added twice. R(3) gives the number of the entry found, which goes into the message.
    k_.DbSymbols.FindEntryAt(Symbol, 1, pad.x, pad.y, 1, 1);
    if (sh_.result().status == 0) {
        std::string number = std::to_string(sh_.words().R(3));
        return refuse(std::string(kAlreadyEntry) + " " + number);
    }
    const PlacementWords& at = flash.placement;
    auto drawFlash = [&] {
        k_.DbSymbols.DrawEntry(flash.symbol, flash.pin, at[0], at[1], at[2], at[3], at[4]);
    };
    k_.Gfx.SetDrawState(0, 0);
    drawFlash();
    const WaitForm wait{.prompt = kAdd, .menu = m::kWait};
    const bool confirmed = ConfirmationWait(
        sh_, frame_.events(), wait,
        [&] {
            k_.Gfx.MarkPoint(x, y);
            // The square is centred on the pad: for a pad at 2000, 1500 it starts at 1940, 1440.
            k_.Gfx.DrawRect(x - kMarkerSize / 2, y - kMarkerSize / 2, kMarkerSize, kMarkerSize);
        },
        [&] {
            k_.Gfx.SetDrawState(0, 1);
            drawUnderRecreation();
        });
    if (!confirmed) {
        k_.Gfx.SetDrawState(0, 1);
        drawFlash();
        sh_.MessageLineClear();
    } else {
        // Cleared before the add and not after it, so that a message about a full library stays on
        // the line.
        sh_.MessageLineClear();
        RecreatedElementAdd(pad);
    }
    endSelection();
    return Next::WaitKeepingMessage;
}

Next AwComps::entryBox() {
    // A copy goes to the rubber band, which leaves frame_.Pick itself as it was.
    CursorPick pick = frame_.Pick;
    Picking& picking = frame_.picking();
    if (picking.RubberBandBox(pick) != 0) {
        sh_.MessageLineClear();
        endSelection();
        return Next::WaitKeepingMessage;
    }
    const PickBox box = picking.Box;
    BoxFlashCollection flashes(sh_, picking);
    const int count = flashes.Collect(box, [&](int16_t, int16_t pin) {
        const PinGeometry& flash = picking.Pin;
        // A flash the symbol holds already, or one at the place of a flash just taken (two apertures
        // flashed on one spot), is taken once.
        k_.DbSymbols.FindEntryAt(Symbol, 1, flash.x - Origin.x, flash.y - Origin.y, 1, 1);
        if (sh_.result().status == 0) return false;
        k_.DbSymbols.FindEntryAt(kBlockScratchSymbol, 1, flash.x, flash.y, 1, 1);
        if (sh_.result().status == 0) return false;
        const PickedComponent& pad = picking.Component;
        const PlacementWords& at = pad.placement;
        k_.Gfx.SetDrawState(0, 0);
        k_.DbSymbols.DrawEntry(pad.symbol, pin, at[0], at[1], at[2], at[3], at[4]);
        return true;
    });
    if (flashes.full()) {
        // What was taken into the scratch symbol is shown again; nothing is added.
        flashes.Restore();
        flashes.Discard();
        beepMessage(kLibraryFull);
        endSelection();
        return Next::WaitKeepingMessage;
    }
    bool failed = false;
    if (count > 0) {
        const WaitForm wait{
            .prompt = kAddBlock, .menu = m::kRecreation, .showsMenu = false, .resetsView = true};
        if (ConfirmationWait(sh_, frame_.events(), wait, [&] { flashes.Draw(); })) {
            // Reads the collected flashes back by number, from 1 until EntryGeometry reports no
            // more, and stops at the first one that can't be added. Entries added before that stay
            // in the symbol.
            for (int16_t i = 1; !failed && picking.EntryGeometry(kBlockScratchSymbol, i) == 0; ++i) {
                PinGeometry pad = picking.Pin;
                // The scratch symbol holds board positions, so each pad is shifted by Origin on a
                // copy before it is added.
                pad.x = static_cast<int16_t>(pad.x - Origin.x);
                pad.y = static_cast<int16_t>(pad.y - Origin.y);
                failed = RecreatedElementAdd(pad) != 0;
            }
        }
    }
    // After a failure the line already holds the library message, which must stay.
    if (!failed) sh_.MessageLineClear();
    flashes.Restore();
    flashes.Discard();
    endSelection();
    return Next::WaitKeepingMessage;
}

Next AwComps::conductorSelection() {
    if (!drawingPick()) return Next::Wait;
    if (SelectionMode != 0) return conductorBox();
    Picking& picking = frame_.picking();
    if (picking.PickTraceSegment(frame_.Pick.x, frame_.Pick.y) != 0) return Next::Wait;
    const TraceSegment s = picking.Segment;
    // The flag set after an earlier add marks the segment as taken, so it can't enter the symbol
    // twice.
    if ((s.flags & mark::kPointSingle) != 0) return refuse(kAlreadyConductor);
    // The pick names the end point of the segment: for point 4 the segment runs from 3 to 4. The
    // mark for a taken segment goes on the start point.
    const auto start = static_cast<int16_t>(s.point - 1);
    constexpr int16_t kSingle = mark::kPointEnds;
    // The flag is first cleared on all traces and points, so that DrawFlagged shows just the
    // segment marked next.
    k_.DbTraces.ClearFlagsAll(0, kSingle);
    k_.DbTraces.ClearPointFlagsAll(0, kSingle);
    k_.DbTraces.SetFlags(s.trace, kSingle, kSingle);
    k_.DbTraces.SetPointFlagsMasked(s.trace, start, kSingle, kSingle);
    k_.DbTraces.SetPointFlagsMasked(s.trace, s.point, kSingle, kSingle);
    k_.Gfx.SetDrawState(0, 0);
    k_.DbTraces.DrawFlagged(kSingle, kSingle);
    const WaitForm wait{.prompt = kAdd, .menu = m::kWait};
    const bool confirmed = ConfirmationWait(
        sh_, frame_.events(), wait, [&] { k_.DbTraces.DrawFlagged(kSingle, kSingle); },
        [&] {
            k_.Gfx.SetDrawState(0, 1);
            drawUnderRecreation();
        });
    if (!confirmed) {
        sh_.MessageLineClear();
    } else if (RecreatedElementAdd(static_cast<int16_t>(s.x1 - Origin.x),
                                   static_cast<int16_t>(s.y1 - Origin.y),
                                   static_cast<int16_t>(s.x2 - Origin.x),
                                   static_cast<int16_t>(s.y2 - Origin.y), s.layer, s.width) == 0) {
        // Marked only after a successful add. If the library is full, the segment can still be
        // picked later and the message stays.
        k_.DbTraces.SetPointFlagsMasked(s.trace, start, mark::kPointSingle, mark::kPointSingle);
        sh_.MessageLineClear();
    }
    k_.Gfx.SetDrawState(0, 1);
    // The whole trace is drawn again after either answer, because the highlight was drawn in state
    // (0, 0).
    k_.DbTraces.Draw(s.trace, 7);
    endSelection();
    return Next::WaitKeepingMessage;
}

Next AwComps::conductorBox() {
    RegisteredWords& w = sh_.words();
    CursorPick pick = frame_.Pick;
    SegmentSelection selection(sh_, frame_.events(), frame_.picking(), kComponentProgramSegments);
    bool failed = false;
    if (selection.Box(pick) > 0) {
        const WaitForm wait{
            .prompt = kAddBlock, .menu = m::kRecreation, .showsMenu = false, .resetsView = true};
        if (ConfirmationWait(sh_, frame_.events(), wait,
                             [&] { k_.DbTraces.DrawFlagged(mark::kTraceSelected, mark::kPointEnds); })) {
            for (int16_t position = 0; !failed;) {
                // Steps through the selected traces: R(10) is the trace and R(13) the position to
                // go on from. Both are saved before the calls inside the loop use the registers
                // again.
                k_.DbTraces.NextFlagged(position, mark::kTraceSelected, mark::kTraceSelected);
                if (sh_.result().status != 0) break;
                const int16_t trace = w.R(10);
                position = w.R(13);
                k_.Gfx.SetDrawState(0, 1);
                k_.DbTraces.Draw(trace, 7);
                // A point that ends one selected segment may start the next: the search goes on
                // from the point after the start, not after the end.
                for (int16_t p = 1; !failed;) {
                    k_.DbTraces.NextPointFlagged(trace, p, mark::kPointStart, mark::kPointStart);
                    if (sh_.result().status != 0) break;
                    p = w.R(3);
                    k_.DbTraces.GetPointAlt(trace, p);
                    // The values of the start point have to be saved, since reading the end point
                    // overwrites the same registers. Layer and width are taken from the start
                    // point.
                    const int16_t x1 = w.R(1), y1 = w.R(2), layer = w.R(7), width = w.R(8);
                    k_.DbTraces.GetPointAlt(trace, static_cast<int16_t>(p + 1));
                    // A start point with nothing after it makes no segment and is passed over.
                    if (sh_.result().status == 0) {
                        failed = RecreatedElementAdd(
                                     static_cast<int16_t>(x1 - Origin.x), static_cast<int16_t>(y1 - Origin.y),
                                     static_cast<int16_t>(w.R(1) - Origin.x),
                                     static_cast<int16_t>(w.R(2) - Origin.y), layer, width) != 0;
                        if (!failed)
                            k_.DbTraces.SetPointFlagsMasked(trace, p, mark::kPointSingle, mark::kPointSingle);
                    }
                    // With starts at points 1 and 2 of a three-point trace, the first round adds 1
                    // to 2, the second adds 2 to 3, and the search from 3 finds nothing.
                    ++p;
                }
            }
        }
    }
    if (!failed) sh_.MessageLineClear();
    k_.Gfx.SetDrawState(0, 1);
    SelectedTracesDraw(sh_);
    endSelection();
    return Next::WaitKeepingMessage;
}

Next AwComps::primitiveSelection() {
    if (!drawingPick()) return Next::Wait;
    if (SelectionMode != 0) return primitiveBox();
    Picking& picking = frame_.picking();
    if (picking.PickArtworkLine(frame_.Pick.x, frame_.Pick.y) != 0) return Next::Wait;
    const ArtworkLine line = picking.Line;
    // The flag is set once a line has been added, so a second pick of it is refused until the next
    // start clears it.
    if ((line.flags & mark::kLineUsed) != 0) return refuse(kAlreadyPrimitive);
    // The artwork symbol is drawn at 0, 0, so its line coordinates are board coordinates. That is
    // why Origin is subtracted from them below.
    auto drawLine = [&] { k_.DbSymbols.DrawElement(kArtworkSymbol, line.element, 7, 0, 0, 4, 0, 0); };
    k_.Gfx.SetDrawState(0, 0);
    drawLine();
    const WaitForm wait{.prompt = kAdd, .menu = m::kWait};
    const bool confirmed = ConfirmationWait(sh_, frame_.events(), wait, drawLine, [&] {
        k_.Gfx.SetDrawState(0, 1);
        drawUnderRecreation();
    });
    if (!confirmed) {
        k_.Gfx.SetDrawState(0, 1);
        drawLine();
        sh_.MessageLineClear();
    } else if (RecreatedElementAdd(static_cast<int16_t>(line.x1 - Origin.x),
                                   static_cast<int16_t>(line.y1 - Origin.y),
                                   static_cast<int16_t>(line.x2 - Origin.x),
                                   static_cast<int16_t>(line.y2 - Origin.y), line.layer, line.width) == 0) {
        // The line counts as used only after the add has worked; a failed one can be picked again.
        k_.DbSymbols.SetElementFlags(kArtworkSymbol, line.element, mark::kLineUsed, mark::kLineUsed);
        sh_.MessageLineClear();
    }
    endSelection();
    return Next::WaitKeepingMessage;
}

Next AwComps::primitiveBox() {
    RegisteredWords& w = sh_.words();
    CursorPick pick = frame_.Pick;
    LineSelection selection(sh_, frame_.events(), frame_.picking(), kComponentProgramLines);
    bool failed = false;
    if (selection.Box(pick, m::kRecreation) > 0) {
        const WaitForm wait{
            .prompt = kAddBlock, .menu = m::kRecreation, .showsMenu = false, .resetsView = true};
        if (ConfirmationWait(sh_, frame_.events(), wait, [&] { selection.DrawMarked(); })) {
            for (int16_t position = 0; !failed;) {
                // Visits the lines the box has chosen: R(14) is the element and R(15) the position
                // for the next search. Both are saved because adding a line is itself a kernel
                // call that returns values in registers.
                k_.DbSymbols.NextFlagged(kArtworkSymbol, position, mark::kLineChosen);
                if (sh_.result().status != 0) break;
                const int16_t element = w.R(14);
                position = w.R(15);
                // The first failure ends the loop through failed. Lines added by then stay in the
                // symbol and are marked as used.
                failed = RecreatedElementAdd(static_cast<int16_t>(w.R(1) - Origin.x),
                                             static_cast<int16_t>(w.R(2) - Origin.y),
                                             static_cast<int16_t>(w.R(3) - Origin.x),
                                             static_cast<int16_t>(w.R(4) - Origin.y), w.R(7), w.R(8)) != 0;
                if (!failed)
                    k_.DbSymbols.SetElementFlags(kArtworkSymbol, element, mark::kLineUsed, mark::kLineUsed);
            }
        }
    }
    if (!failed) sh_.MessageLineClear();
    k_.Gfx.SetDrawState(0, 1);
    // The marked lines are drawn in state (0, 1) whether or not they were added, before the symbol
    // is drawn over them.
    selection.DrawMarked();
    endSelection();
    return Next::WaitKeepingMessage;
}

}  // namespace aw
