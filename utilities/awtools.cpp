/*
 * Carries out one utility request: it collects the working directories, reads the request and its
 * arguments from kernel items, calls the function the request number selects, writes the result
 * back and chains to the caller. The session object carries the state from step to step, and the
 * called function leaves its result there for the reply. The request must be read before the
 * reply, which replaces the same kernel item and needs the caller's name. The paths for a bad
 * request, a defective setup file or a missing caller show a message, wait for a key and end the
 * program.
 */
#include "utilities/awtools.h"

#include "browser/file_browser.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "utilities/database_functions.h"
#include "utilities/setup_directories.h"
#include "utilities/item_lists.h"
#include "utilities/screen_hardcopy.h"
#include "utilities/symbol_file_functions.h"
#include "utilities/text_viewer.h"

namespace aw {

using namespace utility_items;

void AwTools::run() {
    sh_.InitCommon();
    startUp();
    // A refusal ends the program instead of chaining back, even when the caller's name was read
    // and just the function number was 0.
    if (!readRequest()) refuse();
    if (!SortModuleLoad(sh_)) {
        session_.UtilityMessage("Module QSORT.BIN not found", true);
        // The failure is reported to the caller as result 1. reply() does not return, so the
        // arguments are not read and no function runs.
        session_.result = 1;
        reply();
    }
    readArguments();
    dispatch();
    reply();
}

// Read leaves the slot's string in the transfer buffer, so Get has to follow before another kernel
// call can replace it.
std::string AwTools::slotText(int slot) {
    sh_.kernel().Slot.Read(slot);
    return sh_.kernel().Xfer.Get();
}

void AwTools::startUp() {
    KernelClient& k = sh_.kernel();
    WorkingDirectories& d = session_.dirs;
    d.system = slotText(string_slot::kSystemDirSlot);
    // The re-entry value is read here and stored again by reply(), so it survives the trip through
    // this program. If the item or its entry is missing, the session keeps its initial value.
    k.Item.Fetch(kernel_item::kReentryItem);
    if (sh_.result().status == 0) {
        k.Item.GetEntry(kernel_item::kReentryItem, 1);
        if (sh_.result().status == 0) session_.reentryValue = sh_.result().x;
    }
    d.symbol = slotText(string_slot::kSymbolDirSlot);
    d.job = slotText(string_slot::kJobDirSlot);
    d.device = slotText(string_slot::kDeviceDirSlot);
    d.backup = slotText(string_slot::kBackupDirSlot);
    d.parameter = slotText(string_slot::kParamDirSlot);

    const int16_t selection = k.Param.Get(param_byte::kSelectionWord20);
    // setupFileDefective() does not return, so the code after the catch runs only when both setup
    // directories were read.
    try {
        auto setup = readSetupDirectories(sh_.context().drive, d.system);
        d.setupFirst = setup[0];
        d.setupLayoutSymbols = setup[1];
        // With byte 20 at 0 the symbol directory is slot 7: the main menu sets it from the setup's
        // second directory at each entry, and the library program's directory menu changes it since.
        if (selection == 1) d.symbol = setup[0];
    } catch (const RunError&) {
        setupFileDefective();
    }
    session_.noTracesText = selection != 0 ? " No routed connections " : " No routed traces on BOARD ";
}

bool AwTools::readRequest() {
    KernelClient& k = sh_.kernel();
    UtilityRequest& r = session_.request;
    k.Item.Fetch(kernel_item::kUtilityCallItem);
    if (sh_.result().status != 0) return false;
    // The name is taken from the transfer buffer right after Fetch; the numbers come from entry 1
    // through the result block. reply() later puts function and sub-function back in the places
    // they are read from here.
    r.callerName = k.Xfer.Get(8);
    k.Item.GetEntry(kernel_item::kUtilityCallItem, 1);
    if (sh_.result().status != 0) return false;
    r.waitFlag = sh_.result().menu;
    r.keepGraphicsFlag = sh_.result().value;
    r.function = sh_.result().x;
    r.subFunction = sh_.result().y;
    return r.function != 0;
}

void AwTools::readArguments() {
    KernelClient& k = sh_.kernel();
    for (int i = 0; i < kArgumentCount; ++i) {
        k.Item.Fetch(kernel_item::kUtilityArgItems[i]);
        std::string text = sh_.result().status == 0 ? k.Xfer.Get(8) : std::string();
        // Padding to eight keeps fixed-width comparisons valid: "SYM" becomes "SYM     ", whose
        // first four characters match the list code "SYM ". A missing argument becomes eight
        // blanks with the value 0.
        text.resize(8, ' ');
        UtilityArgument& a = session_.arguments[static_cast<std::size_t>(i)];
        a.text = text;
        if (!parseBasicNumber(text, a.value)) a.value = 0;
    }
}

void AwTools::dispatch() {
    switch (session_.request.function) {
        case 1:
            LayoutDatabaseLoad(session_);
            break;
        case 2:
            LayoutDatabaseSave(session_);
            break;
        case 5:
            SymbolFileSave(session_);
            break;
        case 8:
            LibraryFileLoader(session_);
            break;
        case 7:
            // The result is set before the viewer starts; the load, save and list functions clear
            // it themselves.
            session_.result = 0;
            TextFileViewer(session_);
            break;
        case 3:
            ListFunction(session_);
            break;
        case 4:
            ScreenHardcopy(session_);
            break;
        default:  // 6 and any other: nothing to do
            session_.result = 0;
            break;
    }
}

void AwTools::reply() {
    KernelClient& k = sh_.kernel();
    const UtilityRequest& r = session_.request;
    // The old item is deleted first so that the reply does not end up behind the entries of the
    // request.
    k.Item.Delete(kernel_item::kUtilityCallItem);
    k.Item.Store(kernel_item::kUtilityCallItem, kReplyName);
    k.Item.AppendEntry(kernel_item::kUtilityCallItem, -1, 0, 0, session_.result, r.function, r.subFunction);
    k.Item.Delete(kernel_item::kReentryItem);
    k.Item.Store(kernel_item::kReentryItem, "REENTRY");
    k.Item.AppendEntry(kernel_item::kReentryItem, -1, 0, 0, 0, session_.reentryValue, 0);
    try {
        sh_.chain(r.callerName);
    } catch (const RunError&) {
        callerNotFound();
    }
}

void AwTools::refuse() {
    stopAfterKey("Inproper Input Parameters for General Utilities Module");
}

void AwTools::callerNotFound() {
    sh_.InitCommon();
    stopAfterKey("Calling Program Not Found");
}

void AwTools::stopAfterKey(std::string_view message) {
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    screen.clear();
    sh_.context().speaker.beep();
    screen.printLine(message);
    screen.printLine();
    screen.printLine("Strike any key to continue");
    // The key itself is dropped; the read just holds the message on the screen until the operator
    // has seen it.
    sh_.context().keyboard.read();
    sh_.end();
}

// Differs from stopAfterKey() in that it makes no clear() call and sets its own colours for the
// message and the prompt.
void AwTools::setupFileDefective() {
    TextScreen& screen = sh_.context().screen;
    sh_.TextModeScreen();
    sh_.context().speaker.beep();
    screen.setColour(4, 1);
    screen.printLine("GSETUP.PRM file not available or defective");
    screen.setColour(10, 1);
    screen.printLine();
    screen.printLine("Strike any key to continue");
    sh_.context().keyboard.read();
    sh_.end();
}

}  // namespace aw
