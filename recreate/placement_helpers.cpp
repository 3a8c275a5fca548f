/*
 * Drags a component until it is placed or cancelled, collects artwork flashes into a scratch
 * symbol, and removes artwork pad components without flashes. InteractivePlacement recomputes the
 * component's origin on each pass from the cursor and PlacementOffset, so the picked pin stays
 * under the cursor. BoxFlashCollection fills the scratch symbol in Collect; Draw, Restore and
 * Discard then work on that one symbol, so a new Collect replaces the earlier collection. The
 * database walks copy the handle and next position out of the shared registers before making
 * further calls.
 */
#include "recreate/placement_helpers.h"

#include "recreate/confirmation_wait.h"

namespace aw {

namespace {

constexpr int16_t kPlacementMenu = 40;
constexpr std::string_view kScratchName = "@SCRATCH";

enum PlacementKey : int16_t { kHighlighted = 4, kNormal = 7, kMirror = 8, kTurn = 9, kCancel = 10 };

void removeWithPinNets(KernelClient& k, int16_t component) {
    k.DbComponents.Delete(component);
    // The pin nets of a component are stored under its negated handle.
    k.DbPinNets.Delete(-component);
}

}  // namespace

BoardPosition PlacementOffset(int16_t pinX, int16_t pinY, int16_t r, int16_t m) {
    int dx = pinX;
    int dy = pinY;
    // Masking with 3 keeps the quarter turns in 0 to 3. A pin at (30, 10) goes to (-10, 30) after
    // one turn, (-30, -10) after two and (10, -30) after three.
    switch (r & 3) {
        case 1:
            dx = -pinY;
            dy = pinX;
            break;
        case 2:
            dx = -pinX;
            dy = -pinY;
            break;
        case 3:
            dx = pinY;
            dy = -pinX;
            break;
        default:
            break;
    }
    // The mirror acts on the turned offset, so the order counts: (30, 10) with one turn and a
    // mirror gives (10, 30).
    if (m == 1) dx = -dx;
    return BoardPosition{static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
}

int16_t InteractivePlacement(Shell& shell, CommonEvents& events, const PlacementStart& start,
                             int16_t pickMenu) {
    KernelClient& k = shell.kernel();
    ResultBlock& r = shell.result();
    int16_t& key = shell.functionKeyCode();
    const int16_t c = start.component;
    k.Gfx.SetDrawState(0, 0);
    k.DbComponents.DrawHighlight(c);
    k.DbComponents.SetShown(c, 2);
    k.Menu.Show(kPlacementMenu, 0);
    int16_t rotation = start.rotation;
    int16_t mirror = start.mirror;
    bool highlighted = true;
    k.Gfx.Refresh();
    k.Gfx.SetDrawState(1, 1);
    key = 0;
    for (;;) {
        // A view, grid, display or layer pick during the drag places nothing.
        CursorPick pick;
        const WaitStep step = ConfirmationWaitStep(shell, events, kPlacementMenu, pick, {3, start.grid});
        if (step == WaitStep::Cancel) break;
        // Turns wrap from 3 to 0, and the mirror key switches between 0 and 1.
        if (key == kTurn) rotation = static_cast<int16_t>((rotation + 1) & 3);
        if (key == kMirror) mirror = static_cast<int16_t>(mirror ^ 1);
        if (key == kHighlighted) highlighted = true;
        if (key == kNormal) highlighted = false;
        const BoardPosition offset = PlacementOffset(start.pinX, start.pinY, rotation, mirror);
        // Subtracting the offset puts the pin, not the origin, at the cursor. With a pick at (500,
        // 400) and an offset of (-10, 30) the origin goes to (510, 370).
        k.DbComponents.Move(c, pick.x - offset.x, pick.y - offset.y);
        k.DbComponents.SetOrientation(c, start.p, rotation, mirror, 7);
        if (highlighted)
            k.DbComponents.DrawHighlight(c);
        else
            k.DbComponents.Draw(c);
        // Cleared so that a key press acts on one pass only.
        key = 0;
        // Only a real pick ends the drag; other steps have moved and redrawn the component and
        // wait again.
        if (step != WaitStep::Event) continue;
        k.DbComponents.SetShown(c, 1);
        k.Gfx.SetDrawState(0, 1);
        k.DbComponents.DrawHighlight(c);
        k.Menu.Show(pickMenu, 1);
        r.status = 0;
        return 0;
    }
    if (start.created) {
        removeWithPinNets(k, c);
    } else {
        // The start values are used, not the local rotation and mirror, which may have changed
        // during the drag.
        k.DbComponents.Move(c, start.x, start.y);
        k.DbComponents.SetOrientation(c, start.p, start.rotation, start.mirror, 7);
        k.DbComponents.SetShown(c, 1);
        k.Gfx.SetDrawState(0, 1);
        k.DbComponents.DrawHighlight(c);
    }
    k.Menu.Show(pickMenu, 1);
    r.status = 1;
    return 1;
}

int BoxFlashCollection::Collect(const PickBox& box, const Take& take) {
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    full_ = false;
    // A scratch symbol left from an earlier collection is dropped first, so its flashes cannot mix
    // with the new ones.
    k.DbSymbols.Delete(kBlockScratchSymbol);
    k.DbSymbols.Create(kBlockScratchSymbol, kScratchName);
    if (sh_.result().status != 0) {
        full_ = true;
        return 0;
    }
    int count = 0;
    int16_t position = 0;
    for (;;) {
        k.DbComponents.Next(position);
        if (sh_.result().status != 0) return count;
        const int16_t component = w.R(10);
        position = w.R(13);
        // Artwork pad components are known by their string 1, the mark that ArtworkPadMarkSet
        // writes.
        if (ComponentStringGet(sh_, component, 1) != kArtworkPadMark) continue;
        int16_t from = 1;
        for (;;) {
            k.DbComponents.PinsInBox(component, from, box.x, box.y, box.dx, box.dy);
            if (sh_.result().status != 0) break;
            const int16_t pin = w.R(3);
            // The reference entry is no flash.
            if (pin == 1) {
                from = 2;
                continue;
            }
            // The next search starts behind this pin. It is set before `take` can refuse the
            // flash, as the loop would otherwise find the same pin again.
            from = static_cast<int16_t>(pin + 1);
            // The picking is loaded with this component and pin before `take` is asked, since the
            // callback reads them there; add() then uses the same geometry.
            k.DbComponents.Info(component);
            picking_.PickedComponentInfo(component);
            picking_.Component.pin = pin;
            picking_.PadGeometry(component, pin);
            if (take && !take(component, pin)) continue;
            // add() has already shown the message and set full_, so the count of the flashes
            // stored so far is returned.
            if (!add(picking_.Pin)) return count;
            ++count;
        }
    }
}

bool BoxFlashCollection::add(const PinGeometry& pad) {
    KernelClient& k = sh_.kernel();
    sh_.context().speaker.sound(38, 1);
    const auto& p = pad.pad;
    k.DbSymbols.AddEntry(kBlockScratchSymbol, -1, pad.x, pad.y, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    if (sh_.result().status != 0) {
        sh_.MessageText = "Local symbol library full";
        sh_.MessageLine();
        warningBeep(sh_);
        full_ = true;
        return false;
    }
    // Info leaves the number of entries in R1, which is also the number of the entry just appended
    // at the end.
    k.DbSymbols.Info(kBlockScratchSymbol);
    k.DbSymbols.SetEntryShape(kBlockScratchSymbol, sh_.words().R(1), pad.shape, 63);
    return true;
}

void BoxFlashCollection::Draw() {
    sh_.kernel().DbSymbols.DrawEntries(kBlockScratchSymbol, 1, 0, 0, 4, 0, 0);
}

void BoxFlashCollection::Restore() {
    sh_.kernel().Gfx.SetDrawState(0, 1);
    Draw();
}

void BoxFlashCollection::Discard() {
    sh_.kernel().DbSymbols.Delete(kBlockScratchSymbol);
}

void LeftoverPadComponentRemoval(Shell& shell) {
    KernelClient& k = shell.kernel();
    RegisteredWords& w = shell.words();
    // Positions stay valid when the component just read is deleted, so the walk goes on from the
    // next one rather than from the first.
    int16_t position = 0;
    for (;;) {
        k.DbComponents.Next(position);
        if (shell.result().status != 0) return;
        const int16_t component = w.R(10);
        // Saved now because DbSymbols.Info below puts the entry count into the same R1.
        const int16_t symbol = w.R(1);
        position = w.R(13);
        if (ComponentStringGet(shell, component, 1) != kArtworkPadMark) continue;
        k.DbSymbols.Info(symbol);
        // A pad component whose symbol is gone holds no flash either.
        const int16_t entries = shell.result().status == 0 ? w.R(1) : int16_t{0};
        // Entry 1 is the reference entry, so a flash is present from two entries on.
        if (entries >= 2) continue;
        pickClick(shell);
        k.DbSymbols.Delete(symbol);
        k.DbComponents.Delete(component);
    }
}

}  // namespace aw
