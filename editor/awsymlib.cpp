/*
 * Runs the main level of the symbol library program: start-up, the main menu, the wait for a pick,
 * and the requests that leave for other programs. run() calls startUp once and then loops on a
 * Next value, which says what must be redrawn before the next wait or that the browser takes over.
 * mainWait looks each pick up in kRows, and the handler it calls returns the following Next. A
 * handler that chains to another program has no Next to return, so state meant to outlive the
 * chain has to be in kernel parameters or items first. The pad defaults, directories and layer
 * states that startUp reads are shared by the later handlers.
 */
#include "editor/awsymlib.h"

#include "browser/handover_items.h"
#include "browser/padded_names.h"
#include "editor/library_directories.h"
#include "editor/library_popups.h"
#include "editor/library_symbols.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/menu_files.h"
#include "recreate/parameter_items.h"
#include "shell/module_resources.h"
#include "view/view_control.h"

namespace aw {

namespace m = library_menu;

namespace {

// Places the error trap reports: the start-up, the wait, or the pick being served.
constexpr int kStartUpLocation = 10;
constexpr int kWaitLocation = 100;
// Packs a pick into one number above the two fixed places: menu 9, entry 14 gives 1000 + 900 + 14
// = 1914. Entries below 100 keep the numbers of neighbouring menus apart.
int dispatchLocation(int16_t menu, int16_t entry) {
    return 1000 + menu * 100 + entry;
}

// Must stay equal to the number AWSHAPE uses for its buffer, because fieldInitialisation deletes
// the symbol under this number.
constexpr int16_t kShapeBuffer = -10010;
constexpr int16_t kPrefixOnEntry = 9;
constexpr int16_t kPrefixOffEntry = 8;

void pickTone(Shell& sh) {
    sh.context().speaker.sound(38, 1);
}

// The last n characters of a text.
std::string lastCharacters(const std::string& text, std::size_t n) {
    // A text shorter than n comes back as it is, so callers put blanks in front first to get a
    // right-aligned field of fixed width.
    return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

// Entry 0 in a row stands for any entry of that menu. RowFor takes the first row that fits, so the
// kFiles row with 0 has to stay behind the other kFiles rows; placed earlier it would take their
// picks.
const std::array<AwSymlib::Row, 22> AwSymlib::kRows{{
    {m::kMain, 1, &AwSymlib::leaveToReturnProgram},
    {m::kMain, 10, &AwSymlib::padSizesAll},
    {m::kMain, 9, &AwSymlib::padShapesAll},
    {m::kMain, 12, &AwSymlib::jobParameters},
    {m::kBrowserOpen, 11, &AwSymlib::browseFromFirst},
    {m::kBrowserOpen, 9, &AwSymlib::browseByName},
    {m::kLists, 0, &AwSymlib::listRequest},
    {m::kUsage, 14, &AwSymlib::usageOne},
    {m::kUsage, 13, &AwSymlib::usageAll},
    {m::kUsage, 8, &AwSymlib::purge},
    {m::kFiles, 15, &AwSymlib::loadOneByName},
    {m::kFiles, 14, &AwSymlib::loadFilesRequest},
    {m::kFiles, 13, &AwSymlib::saveChosenRequest},
    {m::kFiles, 12, &AwSymlib::saveAllRequest},
    {m::kFiles, 11, &AwSymlib::preview},
    {m::kFiles, 0, &AwSymlib::directory},
    {m::kListings, 16, &AwSymlib::symbolListing},
    {m::kListings, 15, &AwSymlib::componentListing},
    {m::kCommands, 7, &AwSymlib::rename},
    {m::kCommands, 5, &AwSymlib::deleteByName},
    {m::kCommands, 3, &AwSymlib::copy},
    {m::kCommands, 17, &AwSymlib::editOrCreate},
}};

const AwSymlib::Row* AwSymlib::RowFor(int16_t menu, int16_t entry) {
    for (const Row& row : kRows)
        if (row.menu == menu && (row.entry == 0 || row.entry == entry)) return &row;
    return nullptr;
}

AwSymlib::AwSymlib(ProgramContext& context) : sh_(context, kProfile), k_(sh_.kernel()) {}

// Spreads three flags over a symmetrical word: flag 1 sets bits 1 and 5, flag 2 sets bits 2 and 4,
// flag 4 sets bit 3 alone. An input of 5 gives 34 + 8 = 42; higher input bits are ignored.
int16_t DefaultPadShapeWord(int16_t squareBits) {
    int16_t word = 0;
    if (squareBits & 1) word |= 2 | 32;
    if (squareBits & 2) word |= 4 | 16;
    if (squareBits & 4) word |= 8;
    return word;
}

// Accepts 1 to 8 characters from letters of either case, digits and the listed signs; blanks and
// dots are refused. With prefix set, ? and * pass too, but an empty prefix is still refused, so a
// caller that allows one must test for it beforehand.
bool LibraryNameValid(std::string_view name, bool prefix) {
    if (name.empty() || name.size() > 8) return false;
    for (unsigned char c : name) {
        if (c >= 'a' && c <= 'z') continue;
        if (c >= 'A' && c <= 'Z') continue;
        if (c >= '0' && c <= '9') continue;
        if (std::string_view("$%'-_@~`!(){}^#&").find(static_cast<char>(c)) != std::string_view::npos)
            continue;
        if (prefix && (c == '?' || c == '*')) continue;
        return false;
    }
    return true;
}

void AwSymlib::run() {
    Next next = Next::MainMenu;
    try {
        location_ = kStartUpLocation;
        next = startUp();
    } catch (const RunError& error) {
        fatal(error);
    }
    for (;;) {
        try {
            switch (next) {
                case Next::MainMenu:
                    mainMenuEntry();
                    break;
                case Next::MainWait:
                    mainWaitReturn();
                    break;
                case Next::Browser:
                    // The browser's answer goes through the switch again without a wait, so a
                    // return to the main menu is drawn before the next pick is read.
                    next = browser();
                    continue;
                case Next::Wait:
                    break;
            }
            next = mainWait();
        } catch (const RunError& error) {
            fatal(error);
        }
    }
}

void AwSymlib::fatal(const RunError& error) {
    FatalErrorHandler(sh_, error.number(), location_);
}

AwSymlib::Next AwSymlib::startUp() {
    sh_.InitCommon();
    design_ = DesignNameLookup(sh_);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        k_.Layer.GetVisible(static_cast<int16_t>(layer));
        layerStates_[static_cast<std::size_t>(layer)] = sh_.result().x;
    }
    browseFlag_ = k_.Param.Get(param_byte::kLibraryCallFlag);
    exitMode_ = k_.Param.Get(param_byte::kLibraryCallFlag51);
    // The reply of the utilities after a request: read and gone.
    UtilityReplyRead(sh_);
    ParameterSyncRoutine(sh_);
    padMask_ = k_.Param.Get(param_byte::kPadSizes[0]);
    padOuter_ = k_.Param.Get(param_byte::kPadSizes[1]);
    padMiddle_ = k_.Param.Get(param_byte::kPadSizes[2]);
    padHole_ = k_.Param.Get(param_byte::kPadHole);
    padShape_ = DefaultPadShapeWord(k_.Param.Get(param_byte::kPadShapeBits));
    // The sizes run mask, outer, middle, outer, mask, then the hole; padPanel builds its default
    // set in this same order.
    panelSet_ = {padMask_, padOuter_, padMiddle_, padOuter_, padMask_, padHole_, 0, padShape_};

    ModuleResourceLoader(sh_, kProfile.name);
    dirs_ = ReadDirectorySlots(k_);
    LibraryPathCaptions(sh_, dirs_);
    fieldInitialisation();

    if (k_.Param.Get(param_byte::kLayoutObjectEdit) != 0) {
        // The trace program's special object goes straight on to the editor.
        k_.Param.Set(param_byte::kViewContent, 0);
        sh_.MessageText = std::string(kEditorProgram);
        sh_.ChainWithFallback();
    }
    // These values replace the ones read at the top of startUp; mainMenuEntry later puts them
    // back.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        k_.Layer.GetVisible(static_cast<int16_t>(layer));
        layerStates_[static_cast<std::size_t>(layer)] = sh_.result().x;
    }
    k_.Param.Set(param_byte::kViewContent, 1);
    sh_.GraphicsModeScreen();
    // Opening the browser at once needs the call flag, an edit symbol that exists and its name in
    // the table. If one of these is missing, the program starts at the main menu instead.
    if (browseFlag_ == 0) return Next::MainMenu;
    current_ = k_.AuxParam.Get(param_word::kEditSymbol);
    if (current_ == 0) return Next::MainMenu;
    k_.DbSymbols.Info(current_);
    if (sh_.result().status != 0) return Next::MainMenu;
    // The name is taken while the transfer area still holds the answer of Info, before the table
    // is built with further kernel calls.
    const std::string name = k_.Xfer.Get().substr(0, 8);
    table_ = SymbolTableBuild(sh_);
    if (table_.empty()) return Next::MainMenu;
    const std::optional<int> index = SymbolTableFind(sh_, table_, name);
    if (!index) return Next::MainMenu;
    return browserOpen(*index);
}

void AwSymlib::fieldInitialisation() {
    k_.Menu.Select(9, 14);
    const bool inch = k_.Param.Get(param_byte::kUnitOfMeasure) != 0;
    const std::string mark = inch ? "\"" : "mm";
    // Takes mils and gives inches or millimetres by the unit setting: 10 mils become 10 / 1000 =
    // 0.01 inch or 10 * 0.0254 = 0.254 mm.
    auto length = [&](int mils) {
        return FixedDecimalFormatter(
            inch ? static_cast<float>(mils) / 1000.0f : static_cast<float>(mils) * 0.0254f, 3);
    };
    for (int i = 0; i < param_word::kTraceWidths.count; ++i) {
        const int16_t width = k_.Param.Get(param_word::kTraceWidths[i]);
        k_.ApertureTable.Get(width, 0);
        const bool lineCode = sh_.result().status == 0 && sh_.result().x != 0;
        // Nine blanks in front and the cut to nine characters align the values on the right. The
        // star or blank comes after the cut, so it takes a tenth column and never shifts the
        // number.
        const std::string text =
            lastCharacters(std::string(9, ' ') + length(width) + mark, 9) + (lineCode ? "*" : " ");
        MenuEntryValueShow(sh_, m::kTraceWidths, static_cast<int16_t>(i + 2), text, 0);
    }
    for (int i = 1; i <= parameter_items::kTextClasses; ++i) {
        k_.TextStyle.GetLayout(static_cast<int16_t>(i));
        const int height = 6 * sh_.result().y;
        // Text classes fill the menu in descending entries: class 1 goes to entry 14, class 2 to
        // entry 13.
        MenuEntryValueShow(sh_, m::kTextSizes, static_cast<int16_t>(15 - i),
                           lastCharacters(std::string(10, ' ') + length(height) + mark, 9), 0);
    }
    // Only a switch with no current entry is set to off; a choice already made is kept.
    if (readMenuEntry(sh_, m::kPrefixSwitch, 0).current == 0)
        k_.Menu.Select(m::kPrefixSwitch, kPrefixOffEntry);
    MenuEntryValueShow(sh_, m::kFiles, 5, dirs_.job, 0);
    MenuEntryValueShow(sh_, m::kFiles, 7, dirs_.device, 0);
    MenuEntryValueShow(sh_, m::kFiles, 9, dirs_.symbol, 0);
    MenuEntryValueShow(sh_, m::kShapeMode, 14, "sh:", 0);
    // The kernel keeps the shape buffer across chains, so a shape loaded earlier would otherwise
    // still be there.
    k_.DbSymbols.Delete(kShapeBuffer);
}

// Drops the browse state before drawing: the call flag and edit symbol are cleared in the kernel,
// so a later start does not reopen the browser from them, and the layers get back the visibility
// saved at start-up.
void AwSymlib::mainMenuEntry() {
    browseFlag_ = 0;
    k_.Param.Set(param_byte::kLibraryCallFlag, 0);
    k_.AuxParam.Set(param_word::kEditSymbol, 0);
    for (int layer = 0; layer < kLayerCount; ++layer)
        k_.Layer.SetVisible(static_cast<int16_t>(layer), layerStates_[static_cast<std::size_t>(layer)]);
    sh_.GraphicsModeScreen();
    k_.Gfx.ClearView();
    const int16_t marked = readMenuEntry(sh_, m::kMain, 0).current;
    k_.Menu.SetEntryState(m::kMain, marked, 0);
    k_.Menu.SetEntryLink(m::kMain, 0, 0, 0, 0);
    k_.Menu.Show(m::kMain, 0);
    k_.DbSymbols.Usage(1);
    // The usage word counts tenths of a percent and the division drops the remainder: 457 shows as
    // 45.
    message("LIB MEMORY USED IN" + basicIntegerText(sh_.words().R(8) / 10) + "%");
    // What sent the program here stays readable: it is not written over by the usage.
    if (!pendingMessage_.empty()) message(pendingMessage_);
    pendingMessage_.clear();
}

// Beeps at once but only stores the text, since mainMenuEntry writes the usage on the message line
// first. It then shows the stored text and clears it, so it appears once.
AwSymlib::Next AwSymlib::mainMenuWith(std::string_view text) {
    warningBeep(sh_);
    pendingMessage_ = std::string(text);
    return Next::MainMenu;
}

void AwSymlib::mainWaitReturn() {
    k_.Gfx.ClearView();
    sh_.MessageLineClear();
    k_.AuxParam.Set(param_word::kEditSymbol, 0);
}

AwSymlib::Next AwSymlib::mainWait() {
    k_.Gfx.Refresh();
    location_ = kWaitLocation;
    const ResultBlock& r = sh_.result();
    // r refers to the live result block, so the condition sees the answer of each Track call. Menu
    // and entry are copied out below because the handler's own kernel calls reuse that block.
    do k_.Cursor.Track(1);
    while (r.event != 1);
    sh_.MessageLineClear();
    pickTone(sh_);
    const int16_t menu = r.menu;
    const int16_t entry = r.item;
    if (entry == 0) return Next::Wait;
    const Row* row = RowFor(menu, entry);
    if (!row) return Next::Wait;
    location_ = dispatchLocation(menu, entry);
    // Handlers that serve several entries, such as listRequest and directory, learn from this
    // which one was picked.
    lastPick_ = {menu, entry};
    return (this->*row->handler)();
}

void AwSymlib::message(std::string_view text) {
    LibraryMessage(sh_, text);
}

void AwSymlib::beepMessage(std::string_view text) {
    warningBeep(sh_);
    message(text);
}

// Returns 0 with the name filled in, or 1 with the name left untouched when the kernel does not
// know the symbol.
int16_t AwSymlib::symbolName(int16_t symbol, std::string& name) {
    k_.DbSymbols.Info(symbol);
    if (sh_.result().status != 0) return 1;
    name = k_.Xfer.Get().substr(0, 8);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The ways out and the requests to the utilities

AwSymlib::Next AwSymlib::leaveToReturnProgram() {
    k_.Param.Set(param_byte::kViewResetPending, 1);
    sh_.MessageText = std::string(kReturnProgram);
    sh_.ChainWithFallback();
}

// The panel's result is kept in panelSet_, so sizes changed on one face are still there when the
// shapes face opens next. The shape word is taken from padShape_ for both faces, not from that
// result.
void AwSymlib::padPanel(int16_t symbol, bool shapes) {
    // Every entry into the sizes face starts from the default pad; the shapes face keeps the sizes.
    PadSizeSet set = panelSet_;
    if (!shapes) set = {padMask_, padOuter_, padMiddle_, padOuter_, padMask_, padHole_, 0, 0};
    set.shape = padShape_;
    LibraryPadTarget target(sh_, symbol);
    panelSet_ = PadSizePanel(sh_, kLibraryPadPanel, target).Run(set, shapes);
}

AwSymlib::Next AwSymlib::padSizesAll() {
    padPanel(0, false);
    return Next::Wait;
}

AwSymlib::Next AwSymlib::padShapesAll() {
    padPanel(0, true);
    return Next::Wait;
}

AwSymlib::Next AwSymlib::jobParameters() {
    k_.Item.Delete(kernel_item::kReturnModuleItem);
    k_.Item.Store(kernel_item::kReturnModuleItem, kProfile.name);
    sh_.chain(kJobParametersProgram);
}

// Builds the request without sending it. The prefix matters only for the lists other than entry
// 12, and a menu or kFiles entry with no request gives nothing. Each kLists entry gives a request,
// so listRequest may dereference the result unchecked.
std::optional<AwSymlib::Request> AwSymlib::RequestFor(int16_t menu, int16_t entry, std::string_view prefix) {
    Request r;
    if (menu == m::kFiles) {
        r.arguments[1] = std::string(kExtension);
        switch (entry) {
            case 12:
                r.arguments[0] = "ALL";
                r.keepGraphicsFlag = 1;
                r.function = utility_function::kSaveSymbolFiles;
                return r;
            case 14:
                r.function = utility_function::kLoadSymbolFile;
                return r;
            case 13:
                r.function = utility_function::kSaveSymbolFiles;
                return r;
            default:
                return std::nullopt;
        }
    }
    if (menu != m::kLists) return std::nullopt;
    r.function = utility_function::kLists;
    switch (entry) {
        case 12:
            r.arguments[0] = "FILE";
            return r;
        case 16:
            // List kinds are four characters long, hence the blank that fills up SYM and NET.
            r.arguments[0] = "SYM ";
            break;
        case 15:
            r.arguments[0] = "DEVI";
            break;
        case 14:
            r.arguments[0] = "COMP";
            break;
        case 13:
            r.arguments[0] = "NET ";
            break;
        default:
            // A kind that names no list: the utilities answer it as such.
            break;
    }
    r.arguments[2] = std::string(prefix);
    return r;
}

std::string AwSymlib::listPrefix() {
    if (readMenuEntry(sh_, m::kPrefixSwitch, 0).current != kPrefixOnEntry) return {};
    const std::optional<std::string> typed = sh_.AskLine("Name prefix ? - ");
    // No answer counts as an empty prefix, just like the switch being off, so the list request
    // still goes out.
    return typed ? *typed : std::string();
}

// Callers end with this call and return no Next, so anything to be kept must be stored beforehand.
// The reply is read by startUp when the program starts again.
void AwSymlib::sendRequest(const Request& request) {
    UtilityCall call;
    call.waitFlag = request.waitFlag;
    call.keepGraphicsFlag = request.keepGraphicsFlag;
    call.function = request.function;
    call.subFunction = request.subFunction;
    call.arguments = request.arguments;
    call.fitArguments = true;
    k_.Param.Set(param_byte::kLibraryParam26, 0);
    k_.Param.Set(param_byte::kSymbolZoom, kSymbolViewZoom);
    k_.Param.Set(param_byte::kLibraryParam28, 0);
    CallUtilities(sh_, call);
}

AwSymlib::Next AwSymlib::listRequest() {
    const std::string prefix = lastPick_.entry == 12 ? std::string() : listPrefix();
    sendRequest(*RequestFor(m::kLists, lastPick_.entry, prefix));
}

AwSymlib::Next AwSymlib::loadFilesRequest() {
    sendRequest(*RequestFor(m::kFiles, 14, {}));
}
AwSymlib::Next AwSymlib::saveChosenRequest() {
    sendRequest(*RequestFor(m::kFiles, 13, {}));
}

AwSymlib::Next AwSymlib::saveAllRequest() {
    // Only an answer of 0 goes on to save; any other returns to the wait with nothing sent.
    if (ConfirmPopup(sh_, "Save all symbols in local library ?", m::kFiles) != 0) return Next::Wait;
    sendRequest(*RequestFor(m::kFiles, 12, {}));
}

AwSymlib::Next AwSymlib::directory() {
    LibraryDirectorySetup(sh_, dirs_, lastPick_.entry);
    return Next::Wait;
}

}  // namespace aw
