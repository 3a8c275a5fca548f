// The component commands of the component program: the symbol and device lookups, placing a new
// component, moving, deleting, its name text and its flag, and the exchange wait after a placement.
#include "browser/padded_names.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "recreate/artwork_exchange.h"
#include "recreate/awcomps.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = comps_menu;
namespace e = comps_entry;

namespace {
// The name text has seven sizes; nameText steps through them one at a time and stops at either
// end.
constexpr int16_t kSmallestText = 1;
constexpr int16_t kLargestText = 7;
enum NameTextKey : int16_t { kLarger = 7, kSmaller = 8, kTurn = 9, kCancelKey = 10 };

// Resizing pads a short name with blanks and cuts a long one before CutAtBlank sees it, so a name
// can't outgrow its field: with length 8, "RESISTOR10" is reduced to "RESISTOR".
std::string fitted(std::string name, std::size_t length) {
    name.resize(length, ' ');
    return CutAtBlank(name);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Lookups

std::optional<int16_t> AwComps::fromLibraryFile(const std::string& file, const std::string& name,
                                                bool symbol) {
    // Gives the handle of the loaded record, or nothing with the reason left in MessageText for
    // the caller to show.
    RegisteredWords& w = sh_.words();
    // The file is looked at under a trap of its own: a missing one is no run-time error here.
    try {
        // The reader lives only inside this try block, so it is gone before the kernel loads the
        // same file below.
        SequentialInput in(sh_.context().drive, file);
        if (symbol) {
            std::string first;
            try {
                // A read error leaves first empty, so an empty or unreadable symbol file fails the
                // header test and is reported as a wrong format, not as a missing file. Device
                // files have no such test.
                first = in.lineInput();
            } catch (const RunError&) {
            }
            if (first != "MARK75") {
                sh_.MessageText = name + " - incorrect file format";
                return std::nullopt;
            }
        }
    } catch (const RunError&) {
        sh_.MessageText = file + " not found";
        return std::nullopt;
    }
    // The load calls take no file argument: the name travels through the transfer area and has to
    // be put there just before the call. The same holds for the rename below.
    k_.Xfer.Put(file);
    if (symbol)
        k_.DbSymbols.LoadFile();
    else
        k_.DbDevices.LoadFile();
    if (sh_.result().status != 0) {
        // After a failed load, zero in R(8) is reported as a full library and any other value as a
        // read error. It is read before another kernel call can change the words.
        const bool full = w.R(8) == 0;
        if (symbol)
            sh_.MessageText = full ? "SYMBOL Local Library full" : "SYMBOL File read error";
        else
            sh_.MessageText = full ? "Device library full" : "File read error";
        return std::nullopt;
    }
    // Copied out of the registers now, because the rename that follows is another kernel call and
    // needs the handle as its argument.
    const int16_t loaded = w.R(10);
    // The record takes the name it was asked by.
    k_.Xfer.Put(name);
    if (symbol)
        k_.DbSymbols.Rename(loaded);
    else
        k_.DbDevices.Op33(loaded);
    return loaded;
}

// Memory is searched first and the disk only if the name is not there, so a symbol loaded once is
// found by its name the next time. Only the symbol and the name text position are filled in here;
// DeviceLookup adds the rest.
std::optional<AwComps::Lookup> AwComps::SymbolLookup(const std::string& name) {
    RegisteredWords& w = sh_.words();
    Lookup found;
    k_.Xfer.Put(name);
    k_.DbSymbols.FindByName();
    if (sh_.result().status == 0) {
        found.symbol = w.R(10);
    } else {
        const std::string file = frame_.Directories.symbol + name + ".LAY";
        const std::optional<int16_t> loaded = fromLibraryFile(file, name, true);
        if (!loaded) return std::nullopt;
        found.symbol = *loaded;
    }
    // The place of the name text comes from an element of the symbol: R(14) identifies the one
    // found, and NextElement delivers its position in R(1) and R(2). A symbol without such an
    // element is still a good result and keeps the default position.
    k_.DbSymbols.NextByKey(found.symbol, 0, 15, 1);
    if (sh_.result().status == 0) {
        k_.DbSymbols.NextElement(found.symbol, w.R(14));
        found.nameText = BoardPosition{w.R(1), w.R(2)};
    }
    return found;
}

// Resolves the device first and then the symbol it names, so the result carries both. If either
// can't be found or loaded, the whole lookup fails with the message of the step that failed.
std::optional<AwComps::Lookup> AwComps::DeviceLookup(const std::string& name) {
    RegisteredWords& w = sh_.words();
    // The placeholder for an unset reference is turned away here, before it could be searched for
    // as a device or a file name.
    if (name == kNoDeviceReference) {
        sh_.MessageText = "Device reference undefined";
        return std::nullopt;
    }
    int16_t device = 0;
    k_.Xfer.Put(name);
    k_.DbDevices.FindByName();
    if (sh_.result().status == 0) {
        device = w.R(10);
    } else {
        const std::optional<int16_t> loaded =
            fromLibraryFile(frame_.Directories.device + name + ".DEV", name, false);
        if (!loaded) return std::nullopt;
        device = *loaded;
    }
    k_.DbDevices.Info(device);
    // The pin count must be saved now: SymbolLookup reuses R(1) for the x position of the name
    // text.
    const int16_t pins = w.R(1);
    // This call leaves the symbol's name in the transfer area, where the next line collects it.
    k_.DbDevices.Op52(device, -1);
    const std::string symbolName = CutAtBlank(k_.Xfer.Get());
    std::optional<Lookup> found = SymbolLookup(symbolName);
    if (!found) return std::nullopt;
    found->device = device;
    found->pins = pins;
    return found;
}

// An empty result has two meanings, told apart by MessageText: empty when the question was
// cancelled, filled when the name is taken. placeComponent relies on this.
std::optional<std::string> AwComps::ComponentNameAsk() {
    const std::string prefix = MenuEntryValueRead(sh_, m::kBySymbol, e::kPrefix);
    std::optional<std::string> typed =
        sh_.AskLine(prefix.empty() ? std::string("Component Name - ") : "Number for " + prefix);
    if (!typed) {
        sh_.MessageLineClear();
        sh_.MessageText.clear();
        return std::nullopt;
    }
    // Prefix and typed part share the eight characters: "IC" and "12" give "IC12", but "CONNECT"
    // and "12" give "CONNECT1". The search for a duplicate uses the shortened name, which is also
    // the one stored.
    const std::string name = fitted(prefix + *typed, 8);
    k_.Xfer.Put(name);
    k_.DbComponents.FindByName();
    if (sh_.result().status == 0) {
        sh_.MessageText = name + " already exists";
        return std::nullopt;
    }
    return name;
}

std::optional<int16_t> AwComps::ComponentRecordCreate(const std::string& name, const Lookup& found) {
    k_.Xfer.Put(name);
    k_.DbComponents.Create(0);
    if (sh_.result().status != 0) {
        sh_.MessageText = "COMPONENT Memory full";
        return std::nullopt;
    }
    // Every call below needs the new handle, so it is taken from R(10) before any of them runs.
    const int16_t c = sh_.words().R(10);
    k_.DbComponents.SetSymbol(c, found.symbol);
    k_.DbComponents.SetDevice(c, found.device);
    k_.DbComponents.Move(c, frame_.Pick.x, frame_.Pick.y);
    k_.DbComponents.SetTextAt(c, found.nameText.x, found.nameText.y);
    k_.DbComponents.SetOrientation(c, 4, 0, 0, 7);
    // The arguments are attribute, size and rotation, as in nameText, so a new name starts at the
    // smallest size, unturned.
    k_.DbComponents.SetText(c, 0, 1, 0);
    if (found.device != 0) {
        // The pin list is kept under the negated component handle: component 12 has list -12. Code
        // that deletes a component has to delete this list too. A component with device 0 gets no
        // list.
        const auto key = static_cast<int16_t>(-c);
        // A list still stored under this key is removed first, so that the pins appended below are
        // the whole list.
        k_.DbPinNets.Delete(key);
        k_.Xfer.Put(name);
        k_.DbPinNets.Create(key);
        for (int16_t pin = 0; pin < found.pins; ++pin) k_.DbPinNets.Append(key, -1, 0, 0, 0);
        k_.DbPinNets.SetNet(key, found.device, found.pins);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------
// Placing and moving

std::optional<PickedComponent> AwComps::pickedLayoutComponent() {
    // The text is cleared first because the callers return MessageText.empty() when nothing comes
    // back: a plain miss must not look like a refusal because of an older message.
    sh_.MessageText.clear();
    Picking& picking = frame_.picking();
    if (picking.PickComponentPad(frame_.Pick.x, frame_.Pick.y) != 0) return std::nullopt;
    // Components carrying the artwork pad mark are refused, which keeps move, delete and the flag
    // command away from them.
    if (picking.Component.string1 == kArtworkPadMark) {
        beepMessage(kArtworkPad);
        return std::nullopt;
    }
    return picking.Component;
}

int16_t AwComps::padCover(int16_t component) {
    const int16_t bits = PadCoverTest(sh_, component);
    return bits;
}

bool AwComps::exchangeWait(int16_t component) {
    const int16_t bits = padCover(component);
    k_.Menu.Show(m::kWait, 0);
    // The low three bits select the message: a cover value of 10 shows entry 2.
    sh_.MessageText = std::string(kPadCoverMessages.at(static_cast<std::size_t>(bits & 7)));
    sh_.PromptText();
    k_.Gfx.SetDrawState(0, 0);
    k_.DbComponents.DrawHighlight(component);
    // Grid.Get leaves the grid in result().x, and the wait form below picks it up from there, so
    // no other kernel call may come between them.
    k_.Grid.Get(0);
    const WaitForm wait{
        .prompt = kExchange, .menu = m::kWait, .showsMenu = false, .tracking = {3, sh_.result().x}};
    return ConfirmationWait(sh_, frame_.events(), wait, [&] { k_.DbComponents.DrawHighlight(component); });
}

// Both callers run this only after exchangeWait has returned true. The component is redrawn after
// the exchange, and leftover pad components are removed last.
void AwComps::exchange(int16_t component) {
    ExchangeAndPlace(sh_, component);
    k_.Gfx.SetDrawState(0, 1);
    k_.DbComponents.DrawHighlight(component);
    LeftoverPadComponentRemoval(sh_);
    sh_.MessageLineClear();
}

// False comes only from failed(), after a beep and with the message on display. Cancelling, a pick
// outside the drawing and success all return true.
bool AwComps::placeComponent() {
    if (!drawingPick()) return true;
    // Saved because the prompts and waits below may change frame_.Pick, and this menu has to be
    // shown again at the end.
    const int16_t pickMenu = frame_.Pick.menu;
    auto failed = [&] {
        warningBeep(sh_);
        sh_.MessageLine();
        return false;
    };
    const std::optional<std::string> name = ComponentNameAsk();
    if (!name) return sh_.MessageText.empty() ? true : failed();
    std::optional<Lookup> found;
    // Both branches leave found empty on failure with the reason in MessageText, so one test below
    // covers them. The unset symbol reference is checked here, while DeviceLookup checks its own.
    if (pickMenu == m::kBySymbol) {
        const std::string reference = MenuEntryValueRead(sh_, m::kBySymbol, e::kReference);
        if (reference == kNoSymbolReference)
            sh_.MessageText = "Symbol reference undefined";
        else
            found = SymbolLookup(reference);
    } else {
        found = DeviceLookup(MenuEntryValueRead(sh_, m::kByDevice, e::kReference));
    }
    if (!found) return failed();
    // The record is created only once name, symbol and device are settled, so a failure up to here
    // leaves no component behind.
    const std::optional<int16_t> component = ComponentRecordCreate(*name, *found);
    if (!component) return failed();
    k_.Grid.Get(0);
    PlacementStart start{.component = *component,
                         .x = frame_.Pick.x,
                         .y = frame_.Pick.y,
                         .created = true,
                         .grid = sh_.result().x};
    // A nonzero result ends the command at once: neither the exchange question nor the menu call
    // below is reached.
    if (InteractivePlacement(sh_, frame_.events(), start, pickMenu) != 0) return true;
    if (!exchangeWait(*component)) {
        // Refusing the exchange undoes ComponentRecordCreate: the component goes, and so does the
        // pin list under its negated handle.
        k_.DbComponents.Delete(*component);
        k_.DbPinNets.Delete(static_cast<int16_t>(-*component));
        sh_.MessageLineClear();
        RedrawView(k_);
        k_.Menu.Show(pickMenu, 1);
        return true;
    }
    exchange(*component);
    k_.Menu.Show(pickMenu, 1);
    return true;
}

bool AwComps::moveComponent() {
    if (!drawingPick()) return true;
    const int16_t pickMenu = frame_.Pick.menu;
    const std::optional<PickedComponent> found = pickedLayoutComponent();
    if (!found) return sh_.MessageText.empty();
    const PickedComponent& picked = *found;
    const PlacementWords& p = picked.placement;
    k_.Grid.Get(0);
    // The placement before the drag serves twice: as the starting point of each round and as the
    // state to go back to. It is built from a local copy of the pick, so later picking can't
    // change it.
    const PlacementStart before{.component = picked.handle,
                                .x = p[0],
                                .y = p[1],
                                .p = p[2],
                                .rotation = p[3],
                                .mirror = p[4],
                                .pinX = picked.entryX,
                                .pinY = picked.entryY,
                                .grid = sh_.result().x};
    // Each further round starts from the original placement. The loop ends when the drag returns
    // nonzero, when nothing is covered, or when the exchange is confirmed.
    for (;;) {
        if (InteractivePlacement(sh_, frame_.events(), before, pickMenu) != 0) return true;
        const int16_t bits = padCover(picked.handle);
        const std::string_view text = kPadCoverMessages.at(static_cast<std::size_t>(bits & 7));
        if ((bits & pad_cover::kNothing) != 0) {
            message(text);
            return false;
        }
        // This compares the whole value, not one bit: a layout pin covered together with something
        // else goes on to the exchange question instead.
        if (bits == pad_cover::kLayoutPin) {
            beepMessage(text);
            k_.Gfx.SetDrawState(0, 0);
            k_.DbComponents.DrawHighlight(picked.handle);
            // Position and orientation must both go back before the next round, because that round
            // is told the component stands at before.
            k_.DbComponents.Move(picked.handle, before.x, before.y);
            k_.DbComponents.SetOrientation(picked.handle, before.p, before.rotation, before.mirror, 7);
            continue;
        }
        if (exchangeWait(picked.handle)) {
            exchange(picked.handle);
            k_.Menu.Show(pickMenu, 1);
            return true;
        }
        // F10: the drag again, from the placement the component had before it.
        k_.Gfx.SetDrawState(0, 0);
        k_.DbComponents.DrawHighlight(picked.handle);
        k_.DbComponents.Move(picked.handle, before.x, before.y);
        k_.DbComponents.SetOrientation(picked.handle, before.p, before.rotation, before.mirror, 7);
        sh_.MessageLineClear();
    }
}

// ---------------------------------------------------------------------------------------------------
// Deleting, the name text and the flag

bool AwComps::deleteComponent() {
    if (!drawingPick()) return true;
    const int16_t pickMenu = frame_.Pick.menu;
    const std::optional<PickedComponent> found = pickedLayoutComponent();
    if (!found) return sh_.MessageText.empty();
    const PickedComponent& picked = *found;
    k_.Gfx.SetDrawState(0, 0);
    k_.DbComponents.DrawHighlight(picked.handle);
    // Kept in a named string so that the text outlives the wait that displays it.
    const std::string prompt = "<HIT> to delete " + CutAtBlank(picked.name) + " <F10> to cancel";
    const WaitForm wait{.prompt = prompt, .menu = m::kWait, .tracking = {.mode = 0}};
    const bool confirmed =
        ConfirmationWait(sh_, frame_.events(), wait, [&] { k_.DbComponents.DrawHighlight(picked.handle); });
    if (confirmed) {
        k_.DbComponents.Delete(picked.handle);
        k_.DbPinNets.Delete(static_cast<int16_t>(-picked.handle));
    } else {
        // After a cancel the component is drawn again in state (0, 1), since the highlight above
        // was drawn in state (0, 0).
        k_.Gfx.SetDrawState(0, 1);
        k_.DbComponents.DrawHighlight(picked.handle);
    }
    k_.Menu.Show(pickMenu, 1);
    return true;
}

bool AwComps::nameText() {
    if (!drawingPick()) return true;
    const int16_t pickMenu = frame_.Pick.menu;
    RegisteredWords& w = sh_.words();
    Picking& picking = frame_.picking();
    const int16_t tolerance = frame_.view().PickTolerance;
    // The component is searched for directly at the pick, with the same tolerance in both
    // directions, and not through one of its pads. A miss ends the command silently.
    k_.DbComponents.FindAt(0, frame_.Pick.x, frame_.Pick.y, tolerance, tolerance);
    if (sh_.result().status != 0) return true;
    const int16_t c = w.R(10);
    k_.DbComponents.Info(c);
    picking.PickedComponentInfo(c);
    const PickedComponent picked = picking.Component;
    if (picked.string1 == kArtworkPadMark) {
        beepMessage(kArtworkPad);
        return false;
    }
    // The words hold x, y, size, rotation and attribute, in that order. The copy stays unchanged
    // through the loop so that a cancel can restore all of them.
    const PlacementWords old = picked.nameText;
    const int16_t attribute = old[4];
    int16_t size = old[2];
    int16_t rotation = old[3];
    k_.Gfx.SetDrawState(0, 0);
    k_.DbComponents.Draw(c);
    k_.DbComponents.DrawAlt(c);
    // The shown state is 2 while the text is being edited and goes back to 1 after the loop; both
    // ways out of the loop pass that call.
    k_.DbComponents.SetShown(c, 2);
    k_.Menu.Show(m::kNameText, 0);
    k_.Gfx.Refresh();
    k_.Gfx.SetDrawState(1, 1);
    k_.Grid.Get(0);
    const WaitTracking tracking{3, sh_.result().x};
    for (;;) {
        const WaitStep step = waitStep(m::kNameText, tracking);
        if (step == WaitStep::Cancel) {
            k_.DbComponents.SetTextAt(c, old[0], old[1]);
            k_.DbComponents.SetText(c, attribute, old[2], old[3]);
            break;
        }
        const int16_t key = sh_.functionKeyCode();
        // Rotation wraps around, from 3 back to 0, while the size below stops at its limits.
        if (key == kTurn) rotation = static_cast<int16_t>((rotation + 1) & 3);
        if (key == kLarger && size < kLargestText) ++size;
        if (key == kSmaller && size > kSmallestText) --size;
        // The cursor position goes through this call first, and what it returns in R(1) and R(2)
        // is what gets stored as the text position.
        k_.DbComponents.Op48(c, frame_.Pick.x, frame_.Pick.y);
        k_.DbComponents.SetTextAt(c, w.R(1), w.R(2));
        k_.DbComponents.SetText(c, attribute, size, rotation);
        k_.DbComponents.DrawAlt(c);
        k_.DbComponents.Draw(c);
        // Tested after the text has been stored, so the position of the confirming step counts
        // too. Any other step goes round again.
        if (step == WaitStep::Event) break;
    }
    k_.Gfx.SetDrawState(0, 1);
    k_.DbComponents.DrawHighlight(c);
    k_.DbComponents.SetShown(c, 1);
    k_.Menu.Show(pickMenu, 1);
    return true;
}

bool AwComps::flagToggle() {
    if (!drawingPick()) return true;
    const std::optional<PickedComponent> found = pickedLayoutComponent();
    if (!found) return sh_.MessageText.empty();
    const PickedComponent& picked = *found;
    k_.Gfx.SetDrawState(0, 0);
    k_.DbComponents.DrawHighlight(picked.handle);
    // Flips one bit: flags of 5 give the value 0 and flags of 1 give 4. The last argument limits
    // the change to that bit.
    k_.DbComponents.SetFlags(picked.handle, static_cast<int16_t>((picked.flags & 4) ^ 4), 4);
    k_.Gfx.SetDrawState(0, 1);
    k_.DbComponents.DrawHighlight(picked.handle);
    return true;
}

}  // namespace aw
