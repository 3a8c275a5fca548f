/*
 * Runs a menu program that converts artwork flashes into vias and places, moves or deletes single
 * vias. run() starts up and then serves picks through kRows, where the add entry branches further
 * on ViaMode. The handlers share the last pick in frame_.Pick, the pad found in frame_.picking(),
 * and the kernel's reply in sh_.result() and sh_.words(); later calls reuse these, so values still
 * needed are copied out first. A conversion hides the flashes, waits for confirmation, makes a via
 * through viaForFlash and only then deletes the flash's symbol entry, so a full via table costs no
 * flash.
 */
#include "recreate/awholes.h"

#include "kernel/parameter_map.h"
#include "recreate/awsweep.h"
#include "recreate/awtracks.h"
#include "recreate/confirm_box.h"
#include "recreate/confirmation_wait.h"
#include "recreate/menu_files.h"
#include "recreate/placement_helpers.h"

namespace aw {

namespace m = via_menu;

namespace {
constexpr std::string_view kScratchName = "@SCRATCH";
constexpr int16_t kMarkerSize = 120;
}  // namespace

// Ties a menu and entry to a member handler. The last two rows have no handler and name another
// program to chain to; only the AwSweep row also sets returnAddress.
const std::array<AwHoles::Row, 11> AwHoles::kRows{{
    {RecreationFrame::kMainMenu, 1, &AwHoles::leaveToCaller, After::Keep},
    {RecreationFrame::kListMenu, kAnyEntry, &AwHoles::listRequest, After::Keep},
    {kFileMenu, kAnyEntry, &AwHoles::fileMenu, After::Keep},
    // The pick modes: each later pick in the drawing area acts where it is made.
    {.menu = m::kMain, .entry = 4, .handler = &AwHoles::componentInformation, .drawingAreaPicks = true},
    {.menu = m::kMain, .entry = 15, .handler = &AwHoles::addVias, .drawingAreaPicks = true},
    {.menu = m::kMain, .entry = 12, .handler = &AwHoles::moveVia, .drawingAreaPicks = true},
    {.menu = m::kMain, .entry = 11, .handler = &AwHoles::deleteVia, .drawingAreaPicks = true},
    {m::kMain, 9, &AwHoles::viaParameters},
    {m::kMode, kAnyEntry, &AwHoles::viaModeSelect},
    {.menu = m::kNextStep, .entry = 3, .chainTo = AwSweep::kOwnName, .returnAddress = true},
    {.menu = m::kNextStep, .entry = 12, .chainTo = AwTracks::kOwnName},
}};

AwHoles::AwHoles(ProgramContext& context) : GraphicsProgram(context, kProfile) {}

void AwHoles::run() {
    RecreationFrame::StartUpSteps steps;
    steps.menuFields = [this] {
        MenuEntryCheck(k_, m::kMode, 10);
        MenuEntryCheck(k_, m::kPrefixSwitch, 8);
        // The starting mode is set together with the entry checks, so a first pick in the drawing
        // area converts one flash.
        ViaMode = 1;
    };
    steps.afterShow = [this] { LeftoverPadComponentRemoval(sh_); };
    frame_.StartUp(steps);
    runRows<AwHoles>(kRows);
}

// ---------------------------------------------------------------------------------------------------
// Shared steps

void AwHoles::message(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.MessageLine();
}

void AwHoles::beepMessage(std::string_view text) {
    warningBeep(sh_);
    message(text);
}

bool AwHoles::confirm(std::string_view text, const std::function<void()>& draw) {
    return ConfirmationWait(sh_, frame_.events(), WaitForm{.prompt = text}, draw);
}

// Gives 0 both for a pick that only selected the mode and for a spot without a via. On success
// FindAt's reply still stands, and moveVia and deleteVia rely on it: they read R14 before their
// next kernel call.
int16_t AwHoles::viaAtPick() {
    if (!drawingPick()) return 0;
    const int16_t tolerance = frame_.view().PickTolerance;
    k_.DbVias.FindAt(0, frame_.Pick.x, frame_.Pick.y, tolerance, tolerance);
    return sh_.result().status == 0 ? sh_.words().R(10) : int16_t{0};
}

bool AwHoles::viaStandsAt(int16_t x, int16_t y) {
    k_.DbVias.FindAt(0, x, y, kViaSpotTolerance, kViaSpotTolerance);
    return sh_.result().status == 0;
}

// True means that a via stands at the point, whether new or old, so the caller may delete the
// flash in both cases. A new via is drawn in the current draw state, which callers set to (0, 1)
// beforehand.
bool AwHoles::viaForFlash(int16_t x, int16_t y) {
    // A via already at the flash's centre takes its place: no second via there.
    if (viaStandsAt(x, y)) return true;
    k_.DbVias.Create(x, y);
    if (sh_.result().status != 0) return false;
    k_.DbVias.Draw(sh_.words().R(10));
    return true;
}

// PickComponentPad returns 0 for a hit and leaves the pad in picking.Component. A miss returns
// false silently; only a pad whose first string is not the artwork mark beeps with a message.
bool AwHoles::pickFlash() {
    Picking& picking = frame_.picking();
    if (picking.PickComponentPad(frame_.Pick.x, frame_.Pick.y) != 0) return false;
    if (picking.Component.string1 != kArtworkPadMark) {
        beepMessage(kNotArtworkPad);
        return false;
    }
    return true;
}

// The draw state set by the caller decides the effect: (0, 0) takes the flash off the view and (0,
// 1) puts it back.
void AwHoles::drawFlash(int16_t symbol, int16_t pin, const PlacementWords& at) {
    k_.DbSymbols.DrawEntry(symbol, pin, at[0], at[1], at[2], at[3], at[4]);
}

void AwHoles::marker(int16_t x, int16_t y) {
    k_.Gfx.MarkPoint(x, y);
    // Half the size is taken off each coordinate to centre the square: for a point at (1000, 500)
    // the corner is (940, 440) and the sides are 120.
    k_.Gfx.DrawRect(x - kMarkerSize / 2, y - kMarkerSize / 2, kMarkerSize, kMarkerSize);
}

void AwHoles::mainMenuAgain() {
    // The main menu as the active one: the drawing picks that follow reach its pick mode again
    // rather than the wait's menu.
    k_.Menu.Show(m::kMain, 0);
}

// When this returns false it has already shown the main menu again, so a caller has nothing left
// to do but return.
bool AwHoles::drawingPick() {
    if (frame_.InDrawingArea) return true;
    // The pick of a pick mode's entry only selects it (after the mode menu, say).
    mainMenuAgain();
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Rows: the pick modes act on the picks in the drawing area.

bool AwHoles::componentInformation() {
    if (!drawingPick()) return true;
    ComponentInfo(sh_, frame_.picking(), frame_.Pick.x, frame_.Pick.y);
    return true;
}

bool AwHoles::viaModeSelect() {
    // The entry's value is stored unchecked; addVias does nothing for a value outside 1 to 4.
    ViaMode = frame_.EntryValue;
    k_.Menu.Show(m::kMode, 1);
    return true;
}

bool AwHoles::viaParameters() {
    ViaDefaultsForm();
    return true;
}

bool AwHoles::addVias() {
    if (!drawingPick()) return true;
    switch (ViaMode) {
        case 1:
            return oneFlash();
        case 2:
            return boxFlashes();
        case 3:
            return componentFlashes();
        case 4:
            return freePoint();
        default:
            return true;
    }
}

// ---------------------------------------------------------------------------------------------------
// One flash, the flashes of one artwork pad component, a free point

bool AwHoles::oneFlash() {
    if (!pickFlash()) return false;
    Picking& picking = frame_.picking();
    // A copy, because the values are needed again after further picking calls and the wait.
    const PickedComponent flash = picking.Component;
    picking.PadGeometry(flash.handle, flash.pin);
    const int16_t x = picking.Pin.x;
    const int16_t y = picking.Pin.y;
    k_.Gfx.SetDrawState(0, 0);
    drawFlash(flash.symbol, flash.pin, flash.placement);
    // Until here only the view has changed, so cancelling needs no more than drawing the flash
    // again.
    if (!confirm(kAddOne, [&] { marker(x, y); })) {
        k_.Gfx.SetDrawState(0, 1);
        drawFlash(flash.symbol, flash.pin, flash.placement);
        sh_.MessageLineClear();
        mainMenuAgain();
        return true;
    }
    k_.Gfx.SetDrawState(0, 0);
    drawFlash(flash.symbol, flash.pin, flash.placement);
    k_.Gfx.SetDrawState(0, 1);
    // The via comes before the deletion: if the table is full, the flash is still in its symbol
    // and the redraw brings it back.
    if (!viaForFlash(x, y)) {
        RedrawView(k_);
        message(kViasFull);
        mainMenuAgain();
        return false;
    }
    k_.DbSymbols.DeleteEntry(flash.symbol, flash.pin);
    LeftoverPadComponentRemoval(sh_);
    sh_.MessageLineClear();
    mainMenuAgain();
    return true;
}

bool AwHoles::componentFlashes() {
    if (!pickFlash()) return false;
    Picking& picking = frame_.picking();
    const PickedComponent pad = picking.Component;
    // The square marks the flash picked (the reference entry lies at the board's origin).
    picking.PadGeometry(pad.handle, pad.pin);
    const int16_t mx = picking.Pin.x;
    const int16_t my = picking.Pin.y;
    k_.Gfx.SetDrawState(0, 0);
    k_.DbComponents.DrawHighlight(pad.handle);
    // 2 marks the component for the time of the question, and 1 restores it on cancel or when the
    // via table fills up.
    k_.DbComponents.SetShown(pad.handle, 2);
    const bool confirmed = confirm(kAddMany, [&] {
        k_.DbComponents.DrawHighlight(pad.handle);
        k_.Gfx.DrawRect(mx - kMarkerSize / 2, my - kMarkerSize / 2, kMarkerSize, kMarkerSize);
    });
    if (!confirmed) {
        k_.Gfx.SetDrawState(0, 1);
        k_.DbComponents.SetShown(pad.handle, 1);
        k_.DbComponents.DrawHighlight(pad.handle);
        mainMenuAgain();
        return true;
    }
    k_.Gfx.SetDrawState(0, 1);
    // Deleting entry 2 moves the following entries down: entry 2 is always the next flash.
    constexpr int16_t kFirstFlash = 2;
    // The loop ends when no entry 2 is left. With entries 1 to 4, three passes each convert entry
    // 2 and leave only the reference entry 1. If vias run out midway, the flashes already
    // converted stay vias.
    while (picking.PadGeometry(pad.handle, kFirstFlash) == 0) {
        const int16_t x = picking.Pin.x;
        const int16_t y = picking.Pin.y;
        if (!viaForFlash(x, y)) {
            // What is left of the component stays visible and pickable.
            k_.DbComponents.SetShown(pad.handle, 1);
            RedrawView(k_);
            beepMessage(kViasFull);
            mainMenuAgain();
            return false;
        }
        k_.DbSymbols.DeleteEntry(pad.symbol, kFirstFlash);
    }
    sh_.MessageLineClear();
    // Only the reference entry is left by now, so the component and its symbol go as a whole.
    k_.DbComponents.Delete(pad.handle);
    k_.DbSymbols.Delete(pad.symbol);
    mainMenuAgain();
    return true;
}

bool AwHoles::freePoint() {
    k_.DbVias.Create(frame_.Pick.x, frame_.Pick.y);
    if (sh_.result().status != 0) {
        message(kViasFull);
        return false;
    }
    // R10 is the via's handle and R14 its number, both read as arguments before ViaPlacement makes
    // kernel calls of its own. The zeros are unused, since cancelling deletes a new via instead of
    // moving it back.
    ViaPlacement(sh_.words().R(10), sh_.words().R(14), true, 0, 0);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The flashes in a box

bool AwHoles::boxFlashes() {
    CursorPick pick = frame_.Pick;
    Picking& picking = frame_.picking();
    // A box that was not completed returns before either scratch object is made, so there is
    // nothing to clean up.
    if (picking.RubberBandBox(pick) != 0) {
        sh_.MessageLineClear();
        return true;
    }
    const PickBox box = picking.Box;
    bool done = true;
    // Two scratch stores run in parallel: this symbol holds copies of the pads for drawing, and
    // the item holds the symbol, pin and centre that convertBox works from. Each is deleted first
    // in case an earlier one is still there.
    k_.DbSymbols.Delete(kBlockScratchSymbol);
    k_.DbSymbols.Create(kBlockScratchSymbol, kScratchName);
    if (sh_.result().status != 0) {
        message(kMemoryFull);
        mainMenuAgain();
        return false;
    }
    k_.Item.Delete(kernel_item::kViaCandidateItem);
    k_.Item.Store(kernel_item::kViaCandidateItem);
    int count = 0;
    // The four outcomes below meet again at the common cleanup. An empty box and a cancelled
    // question count as done; running out of memory or vias does not.
    if (sh_.result().status != 0) {
        message(kMemoryFull);
        done = false;
    } else if (!collectBox(box, count)) {
        // Nothing is converted; the flashes hidden so far are shown again.
        k_.Gfx.SetDrawState(0, 1);
        k_.DbSymbols.DrawEntries(kBlockScratchSymbol, 1, 0, 0, 4, 0, 0);
        done = false;
    } else if (count == 0) {
        sh_.MessageLineClear();
    } else if (!confirm(kAddMany, [&] { k_.DbSymbols.DrawEntries(kBlockScratchSymbol, 1, 0, 0, 4, 0, 0); })) {
        k_.Gfx.SetDrawState(0, 1);
        k_.DbSymbols.DrawEntries(kBlockScratchSymbol, 1, 0, 0, 4, 0, 0);
        sh_.MessageLineClear();
    } else {
        done = convertBox();
    }
    k_.DbSymbols.Delete(kBlockScratchSymbol);
    k_.Item.Delete(kernel_item::kViaCandidateItem);
    mainMenuAgain();
    return done;
}

// Walks the components and, in each artwork pad component, the pins inside the box. A candidate is
// hidden, then recorded in both scratch stores; count rises only once all of its records are in.
bool AwHoles::collectBox(const PickBox& box, int& count) {
    RegisteredWords& w = sh_.words();
    Picking& picking = frame_.picking();
    // Tests the status of the latest kernel call, so it must directly follow the call it checks.
    auto refused = [&] {
        if (sh_.result().status == 0) return false;
        message(kMemoryFull);
        return true;
    };
    k_.Gfx.SetDrawState(0, 0);
    int16_t position = 0;
    for (;;) {
        k_.DbComponents.Next(position);
        if (sh_.result().status != 0) return true;
        const int16_t component = w.R(10);
        // The position for the next search is saved now, because the calls below overwrite the
        // words.
        position = w.R(13);
        if (ComponentStringGet(sh_, component, 1) != kArtworkPadMark) continue;
        k_.DbComponents.Info(component);
        picking.PickedComponentInfo(component);
        const PickedComponent pad = picking.Component;
        for (int16_t from = 1;;) {
            k_.DbComponents.PinsInBox(component, from, box.x, box.y, box.dx, box.dy);
            if (sh_.result().status != 0) break;
            const int16_t pin = w.R(3);
            // Resumes after the pin just found. With pins 1, 4 and 7 in the box the searches start
            // at 1, 2, 5 and 8, and the last one finds nothing and ends the loop.
            from = static_cast<int16_t>(pin + 1);
            // The reference entry is no flash.
            if (pin == 1) continue;
            picking.PadGeometry(component, pin);
            const PinGeometry flash = picking.Pin;
            // A flash with a via already on it is left alone here, unlike in the other two flash
            // modes, where viaForFlash accepts that via and the flash is deleted.
            k_.DbVias.FindAt(0, flash.x, flash.y, 1, 1);
            if (sh_.result().status == 0) continue;
            drawFlash(pad.symbol, pin, pad.placement);
            sh_.context().speaker.sound(38, 1);
            const auto& p = flash.pad;
            k_.DbSymbols.AddEntry(kBlockScratchSymbol, -1, flash.x, flash.y, p[0], p[1], p[2], p[3], p[4],
                                  p[5], p[6]);
            if (refused()) return false;
            k_.Item.AppendEntry(kernel_item::kViaCandidateItem, -1, 0, pad.symbol, pin, flash.x, flash.y);
            if (refused()) return false;
            // Info's R1 serves as the number of the entry just added, so that the shape goes to
            // that entry.
            k_.DbSymbols.Info(kBlockScratchSymbol);
            k_.DbSymbols.SetEntryShape(kBlockScratchSymbol, w.R(1), flash.shape, 63);
            if (refused()) return false;
            ++count;
        }
    }
}

bool AwHoles::convertBox() {
    // A reference to the live reply, not a copy: symbol and centre must be taken out before
    // viaForFlash makes the next kernel call.
    const ResultBlock& r = sh_.result();
    Picking& picking = frame_.picking();
    k_.Gfx.SetDrawState(0, 1);
    for (int16_t i = 1;; ++i) {
        k_.Item.GetEntry(kernel_item::kViaCandidateItem, i);
        if (r.status != 0) break;
        // The flash's pin number is stale once an earlier entry of its symbol was deleted: the flash
        // is found again at its centre.
        const int16_t symbol = r.menu;
        const int16_t x = r.x;
        const int16_t y = r.y;
        // On a full table the vias made so far stay and their flashes are gone; the remaining
        // flashes are untouched and the redraw shows them again.
        if (!viaForFlash(x, y)) {
            LeftoverPadComponentRemoval(sh_);
            RedrawView(k_);
            beepMessage(kViasFull);
            return false;
        }
        // If pins 3 and 5 of one symbol are candidates, deleting 3 turns 5 into 4, so the pin
        // comes from a fresh pick. The symbol must match too, or a pad of another component at the
        // same centre could be deleted.
        if (picking.PickComponentPadExact(x, y) == 0 && picking.Component.symbol == symbol)
            k_.DbSymbols.DeleteEntry(symbol, picking.Component.pin);
    }
    LeftoverPadComponentRemoval(sh_);
    sh_.MessageLineClear();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Moving, deleting and placing a via

bool AwHoles::moveVia() {
    const int16_t via = viaAtPick();
    if (via == 0) return true;
    const int16_t number = sh_.words().R(14);
    k_.DbVias.GetPosition(via);
    // The position just read is where the via returns if the move is cancelled.
    ViaPlacement(via, number, false, sh_.words().R(1), sh_.words().R(2));
    return true;
}

bool AwHoles::deleteVia() {
    const int16_t via = viaAtPick();
    if (via == 0) return true;
    const int16_t number = sh_.words().R(14);
    k_.Gfx.SetDrawState(0, 0);
    k_.DbVias.Draw(via);
    // SetShown takes the via's number, while Draw, Move and Delete take its handle; the two must
    // not be swapped.
    k_.DbVias.SetShown(number, 2);
    if (confirm(kDeleteOne, [&] { k_.DbVias.Draw(via); })) {
        k_.DbVias.Delete(via);
    } else {
        k_.Gfx.SetDrawState(0, 1);
        k_.DbVias.SetShown(number, 1);
        k_.DbVias.Draw(via);
    }
    mainMenuAgain();
    return true;
}

int16_t AwHoles::ViaPlacement(int16_t via, int16_t number, bool isNew, int16_t x0, int16_t y0) {
    k_.Gfx.SetDrawState(0, 0);
    k_.DbVias.Draw(via);
    k_.DbVias.SetShown(number, 2);
    k_.Menu.Show(m::kPlacement, 0);
    k_.Grid.Get(0);
    const int16_t grid = sh_.result().x;
    // One pass per attempted spot: the inner loop moves the via with the cursor until a step other
    // than None, and a refused spot starts another pass.
    for (bool placed = false; !placed;) {
        k_.Gfx.Refresh();
        k_.Gfx.SetDrawState(1, 1);
        WaitStep step = WaitStep::None;
        while (step == WaitStep::None) {
            step =
                ConfirmationWaitStep(sh_, frame_.events(), m::kPlacement, frame_.Pick, WaitTracking{3, grid});
            // Leaves before the move, so a cancelling step does not shift the via.
            if (step == WaitStep::Cancel) break;
            k_.DbVias.Move(via, frame_.Pick.x, frame_.Pick.y);
            k_.DbVias.Draw(via);
        }
        if (step == WaitStep::Cancel) {
            if (isNew) {
                k_.DbVias.Delete(via);
            } else {
                k_.DbVias.Move(via, x0, y0);
                k_.DbVias.SetShown(number, 1);
                k_.Gfx.SetDrawState(0, 1);
                k_.DbVias.Draw(via);
            }
            mainMenuAgain();
            // The outcome is also left in the result status, set last because the calls above
            // would overwrite it.
            sh_.result().status = 1;
            return 1;
        }
        const int16_t x = frame_.Pick.x;
        const int16_t y = frame_.Pick.y;
        // No via on a pin or on another via: the via keeps following the cursor.
        placed = frame_.picking().PickComponentPad(x, y) != 0 && !viaStandsAt(x, y);
        if (!placed) warningBeep(sh_);
    }
    k_.DbVias.SetShown(number, 1);
    k_.Gfx.SetDrawState(0, 1);
    k_.DbVias.Draw(via);
    mainMenuAgain();
    sh_.result().status = 0;
    return 0;
}

}  // namespace aw
