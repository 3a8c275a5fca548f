/*
 * Starts the component program and serves its simpler picks: component information, the reference
 * name and the prefix. A table ties each menu entry to a handler or to the next program, and run()
 * walks it once the frame has started up. Handlers find the current pick in frame_.Pick, and the
 * answers to a kernel call in its status, its registers and the transfer text. These have to be
 * read before another call replaces them. Typed names pass through askName, and a reference is
 * stored in its menu field only after it has been checked.
 */
#include "recreate/awcomps.h"

#include "browser/padded_names.h"
#include "kernel/parameter_map.h"
#include "recreate/awholes.h"
#include "recreate/awsweep.h"
#include "recreate/awtracks.h"
#include "recreate/confirm_box.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = comps_menu;
namespace e = comps_entry;

// A handler with drawingAreaPicks is reached both by the pick of its entry and by later picks in
// the drawing area; drawingPick tells the two apart. Menus 6 and 7 share their handlers, which
// look at the picked menu where symbol and device differ. The array size has to follow the number
// of rows: with fewer rows the rest would be blank ones.
const std::array<AwComps::Row, 24> AwComps::kRows{{
    {RecreationFrame::kMainMenu, 1, &AwComps::leaveToCaller, After::Keep},
    {RecreationFrame::kListMenu, kAnyEntry, &AwComps::listRequest, After::Keep},
    {kFileMenu, kAnyEntry, &AwComps::fileMenu, After::Keep},
    {.menu = m::kMain, .entry = 4, .handler = &AwComps::componentInformation, .drawingAreaPicks = true},
    {.menu = m::kBySymbol,
     .entry = e::kInformation,
     .handler = &AwComps::componentInformation,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kInformation,
     .handler = &AwComps::componentInformation,
     .drawingAreaPicks = true},
    {m::kMain, 15, &AwComps::symbolRecreation},
    {m::kBySymbol, e::kReferenceInput, &AwComps::referenceInput, After::Keep},
    {m::kByDevice, e::kReferenceInput, &AwComps::referenceInput, After::Keep},
    {m::kBySymbol, e::kPrefixInput, &AwComps::prefixInput},
    {m::kByDevice, e::kPrefixInput, &AwComps::prefixInput},
    {.menu = m::kBySymbol,
     .entry = e::kPlace,
     .handler = &AwComps::placeComponent,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kBySymbol,
     .entry = e::kMove,
     .handler = &AwComps::moveComponent,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kBySymbol,
     .entry = e::kDelete,
     .handler = &AwComps::deleteComponent,
     .drawingAreaPicks = true},
    {.menu = m::kBySymbol,
     .entry = e::kNameTextEdit,
     .handler = &AwComps::nameText,
     .drawingAreaPicks = true},
    {.menu = m::kBySymbol,
     .entry = e::kFlagToggle,
     .handler = &AwComps::flagToggle,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kPlace,
     .handler = &AwComps::placeComponent,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kMove,
     .handler = &AwComps::moveComponent,
     .after = After::Keep,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kDelete,
     .handler = &AwComps::deleteComponent,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kNameTextEdit,
     .handler = &AwComps::nameText,
     .drawingAreaPicks = true},
    {.menu = m::kByDevice,
     .entry = e::kFlagToggle,
     .handler = &AwComps::flagToggle,
     .drawingAreaPicks = true},
    {.menu = m::kNextStep, .entry = 3, .chainTo = AwSweep::kProfile.program.name, .returnAddress = true},
    {.menu = m::kNextStep, .entry = 12, .chainTo = AwHoles::kOwnName},
    {.menu = m::kNextStep, .entry = 9, .chainTo = AwTracks::kProfile.program.name},
}};

// Blanks and dots are refused, as the name is used without its extension: "DIP-14" passes, while
// "DIP.14", "DIP 14" and the nine characters of "CONNECTOR" do not.
bool DosFileName(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && kMarks.find(c) == std::string_view::npos) return false;
    }
    return true;
}

AwComps::AwComps(ProgramContext& context) : GraphicsProgram(context, kProfile) {}

void AwComps::run() {
    RecreationFrame::StartUpSteps steps;
    // The marks in the menus and SelectionMode are set together, so that what the operator sees
    // agrees with the state at the start.
    steps.menuFields = [this] {
        MenuEntryCheck(k_, m::kSelection, 10);
        MenuEntryCheck(k_, m::kPrefixSwitch, 8);
        MenuEntryCheck(k_, m::kStart, e::kFromFlash);
        MenuEntryValueShow(sh_, m::kBySymbol, e::kPrefix, "IC", 0);
        SelectionMode = 0;
    };
    frame_.StartUp(steps);
    runRows<AwComps>(kRows);
}

// ---------------------------------------------------------------------------------------------------
// Shared steps

void AwComps::message(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.MessageLine();
}

void AwComps::beepMessage(std::string_view text) {
    warningBeep(sh_);
    message(text);
}

// False means that the pick was the command's own menu entry: the caller has to return without
// using the pick's x and y.
bool AwComps::drawingPick() {
    if (frame_.InDrawingArea) return true;
    // The pick of a command's entry only selects it; its menu becomes the active one, so that the
    // drawing picks that follow reach the command.
    k_.Menu.Show(frame_.Pick.menu, 0);
    return false;
}

WaitStep AwComps::waitStep(int16_t menu, WaitTracking tracking) {
    const WaitStep step = ConfirmationWaitStep(sh_, frame_.events(), menu, frame_.Pick, tracking);
    // The key code is cleared on a cancel, so that the key is not still found there by whoever
    // looks next.
    if (step == WaitStep::Cancel) sh_.functionKeyCode() = 0;
    return step;
}

// An answer is cut to the length and then at its first blank: with length 4, "CONN12" gives "CONN"
// and "U 7" gives "U". An answer that begins with a blank therefore counts as empty.
std::optional<std::string> AwComps::askName(int length, bool emptyCounts) {
    std::string text = frame_.EntryText;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::optional<std::string> typed = sh_.AskLine("New " + text + " -");
    // With emptyCounts no answer is the same as an empty one, so the caller always gets a value.
    if (!typed) return emptyCounts ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string name = *typed;
    name.resize(static_cast<std::size_t>(length), ' ');
    name = CutAtBlank(name);
    if (name.empty() && !emptyCounts) return std::nullopt;
    return name;
}

bool AwComps::specialSymbol(const std::string& name) {
    // The kernel's own objects (the artwork symbol "@DES", the scratch and shape buffers) carry
    // names of that mark.
    if (!name.empty() && name.front() == '@') return true;
    // These symbols are looked up by number and compared by name, so they are recognized even when
    // their name lacks the mark.
    for (int16_t special : {kArtworkSymbol, kBlockScratchSymbol, int16_t{-10010}}) {
        k_.DbSymbols.Info(special);
        if (sh_.result().status == 0 && CutAtBlank(k_.Xfer.Get()) == name) return true;
    }
    // The symbol of an artwork pad component holds up to 1000 flashes.
    k_.Xfer.Put(name);
    // The search takes its name from the transfer text, which the loop above has overwritten;
    // hence the Put just before it.
    k_.DbSymbols.FindByName();
    // A name no loaded symbol carries is not special.
    if (sh_.result().status != 0) return false;
    const int16_t symbol = sh_.words().R(10);
    for (int16_t position = 0;;) {
        k_.DbComponents.NextUsingSymbol(position, symbol);
        if (sh_.result().status != 0) return false;
        // The position to go on from is saved before the string of the component is fetched, since
        // that may change the registers. One artwork pad component among the users of the symbol
        // is enough.
        position = sh_.words().R(13);
        if (ComponentStringGet(sh_, sh_.words().R(10), 1) == kArtworkPadMark) return true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Rows of the main loop

bool AwComps::componentInformation() {
    if (!drawingPick()) return true;
    ComponentInfo(sh_, frame_.picking(), frame_.Pick.x, frame_.Pick.y);
    return true;
}

bool AwComps::referenceInput() {
    const int16_t menu = frame_.Pick.menu;
    std::optional<std::string> name = askName(8);
    // Without an answer the field keeps its former name, as it does after a refusal below.
    if (!name) return true;
    // The name makes the .LAY or .DEV file's name; the kernel's own symbols and those of the artwork
    // pad components are no symbols to place.
    if (!DosFileName(*name) || (menu == m::kBySymbol && specialSymbol(*name))) {
        warningBeep(sh_);
        sh_.MessageLineClear();
        return true;
    }
    // The picked entry is the input one (5); the name is shown in the field beside it (4) of the
    // same menu.
    MenuEntryValueShow(sh_, menu, e::kReference, *name, 0);
    sh_.MessageLineClear();
    return true;
}

bool AwComps::prefixInput() {
    const int16_t menu = frame_.Pick.menu;
    // An empty or cancelled answer clears the prefix, unlike the reference, which stays.
    const std::string prefix = askName(4, true).value_or(std::string());
    MenuEntryValueShow(sh_, menu, e::kPrefix, prefix, 0);
    return true;
}

}  // namespace aw
