/*
 * Turns picks of the file and list menus into UtilityCall records and hands them to the utilities
 * program. CallUtilities does not come back, so whatever must be stored or asked has to be done
 * before it. Control returns to the caller from a database request only when the operator gives no
 * usable name at a prompt.
 */
#include "recreate/database_requests.h"

#include "apertures/awcount.h"
#include "browser/handover_items.h"
#include "recreate/error_handler.h"
#include "recreate/parameter_items.h"
#include "shell/shell.h"
#include "view/view_control.h"

namespace aw {

namespace {

constexpr std::string_view kDatabaseExtension = ".FLA";
constexpr int16_t kStatisticsEntry = 10;
constexpr int16_t kFileListEntry = 12;
// The prefix switch of the list requests: the current entry of menu 3 is 9 while it is on.
constexpr int16_t kPrefixSwitchMenu = 3;
constexpr int16_t kPrefixSwitchOn = 9;

// Both ways of saving end here. The width item has to be written first, because nothing after the
// call runs.
[[noreturn]] void saveRequest(Shell& sh, const std::string& name) {
    // The saved database carries the trace widths now in force.
    TraceWidthItemCreate(sh);
    UtilityCall call;
    call.keepGraphicsFlag = 1;
    call.function = utility_function::kSaveDatabase;
    call.arguments[0] = name;
    call.arguments[1] = std::string(kDatabaseExtension);
    CallUtilities(sh, call);
}

void saveUnderTypedName(Shell& sh) {
    const auto typed = sh.AskLine("FILE NAME -");
    if (!typed) return;
    const std::string name = SaveName(*typed);
    // A name that starts with a blank names no file: the request is not sent.
    if (name.empty()) return sh.MessageLineClear();
    saveRequest(sh, name);
}

}  // namespace

// The range test lets the cast yield named values only, since the enumerators run without a gap:
// 13 gives SaveUnderJobName, 17 gives nothing. A new enumerator must keep the range unbroken.
std::optional<DatabaseFile> databaseFileOf(int16_t entry) {
    if (entry < static_cast<int16_t>(DatabaseFile::SaveUnderJobName) ||
        entry > static_cast<int16_t>(DatabaseFile::LoadByName))
        return std::nullopt;
    return static_cast<DatabaseFile>(entry);
}

std::string SaveName(std::string_view typed) {
    // The added blanks make sure that a short name has a blank to be cut at: "AB" is filled to
    // eight characters and cut back to "AB", while "CONTROLLER" is limited to "CONTROLL".
    std::string text = std::string(typed) + "      ";
    return CutAtBlank(std::string_view(text).substr(0, 8));
}

void DatabaseFileRequest(Shell& sh, DatabaseFile request, std::string_view jobName) {
    switch (request) {
        case DatabaseFile::LoadByName: {
            const auto typed = sh.AskLine("TOLVANE name - ");
            if (!typed) return sh.MessageLineClear();
            UtilityCall call;
            call.keepGraphicsFlag = 1;
            call.function = utility_function::kLoadDatabase;
            call.subFunction = 1;
            call.arguments[0] = fitUtilityArgument(*typed);
            call.arguments[1] = std::string(kDatabaseExtension);
            CallUtilities(sh, call);
        }
        case DatabaseFile::LoadFromBrowser: {
            UtilityCall call;
            call.function = utility_function::kLoadDatabase;
            call.subFunction = 1;
            // Eight blanks stand where a typed name would go; nothing is asked here.
            call.arguments[0] = std::string(8, ' ');
            call.arguments[1] = std::string(kDatabaseExtension);
            CallUtilities(sh, call);
        }
        case DatabaseFile::SaveUnderTypedName:
            return saveUnderTypedName(sh);
        case DatabaseFile::SaveUnderJobName:
            // BACKUP is what DesignNameLookup gives when it finds no usable name or no board, so
            // the operator is asked instead of saving under it.
            if (jobName == kBackupJobName) return saveUnderTypedName(sh);
            saveRequest(sh, SaveName(jobName));
    }
}

void ListRequest(Shell& sh, int16_t entry) {
    std::string prefix;
    std::string kind;
    if (entry == kStatisticsEntry) ReturnAddressSet(sh, AwCount::kProfile.name);
    if (entry == kFileListEntry) {
        kind = "FILE";
    } else {
        // The prefix is asked only while the switch is on, and never for the file list. A
        // cancelled prompt leaves the prefix empty and the list is still requested.
        if (readMenuEntry(sh, kPrefixSwitchMenu, 0).current == kPrefixSwitchOn) {
            if (auto typed = sh.AskLine("Name prefix ? - ")) prefix = fitUtilityArgument(*typed);
        }
        // Each kind is four characters long, so the three-letter ones carry a trailing blank.
        switch (entry) {
            case 16:
                kind = "SYM ";
                break;
            case 15:
                kind = "DEVI";
                break;
            case 14:
                kind = "COMP";
                break;
            case 13:
                kind = "NET ";
                break;
            default:
                // A kind the utilities do not list: they answer it as such.
                break;
        }
    }
    UtilityCall call;
    call.function = utility_function::kLists;
    call.arguments[0] = kind;
    call.arguments[2] = prefix;
    CallUtilities(sh, call);
}

}  // namespace aw
