/*
 * Runs the interactive symbol editor: start-up loads the settings and the symbol to edit, fits the
 * menus to the kind of symbol, then an endless loop turns picks and function keys into editing
 * operations. A pick goes through the row table to a small handler, which calls an editing routine
 * on the shared state in ed_ and answers whether the library usage message is to follow. The
 * session ends by chaining to another program, after clean-up passes over the symbol. The current
 * stage is kept in location_, so a run error is reported with the place where it arose.
 */
#include "editor/awedit.h"

#include "editor/cursor_readout.h"
#include "editor/exit_passes.h"
#include "editor/primitive_creation.h"
#include "editor/range_checks.h"
#include "editor/symbol_changes.h"
#include "editor/symbol_copies.h"
#include "editor/symbol_entries.h"
#include "editor/symbol_hardcopy.h"
#include "editor/symbol_moves.h"
#include "editor/symbol_redraw.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "shell/module_resources.h"
#include "shell/symbol_view.h"

namespace aw {

namespace m = editor_menu;

namespace {
constexpr int16_t kConductorOnlyObject = -10011;
constexpr int16_t kFirstPageObject = -32000;
constexpr int16_t kLayoutMark = 128;
constexpr int16_t kLinkKind = 16;
constexpr std::size_t kNameLength = 8;
// Thousandths of an inch in one millimetre, the counterpart of the factor 1000 used for inches.
constexpr double kMillimetreFactor = 39.3701;
// Menu entry and text class add up to this, so the same subtraction converts either way: class 3
// is entry 12, and picking entry 12 gives class 3.
constexpr int16_t kTextClassBase = 15;
// The inch entry of the units menu. Taking the unit (0 or 1) from it gives 14 for inches and 13
// for millimetres, the entries that unitInch and unitMillimetre answer to in kRows.
constexpr int16_t kUnitEntryBase = 14;

// The range has a gap: -10000 belongs to it, -10001 and -10002 do not, and -10003 down to -10009
// do.
bool isGroundplane(int16_t h) {
    return h == -10000 || (h >= -10009 && h <= -10003);
}

// F6 in a path turns tangent arcs on only in the conductor-only and groundplane objects.
bool pathArcKey(SymbolKind kind) {
    return kind == SymbolKind::ConductorOnly || kind == SymbolKind::Groundplane;
}
}  // namespace

// The flag is tested first, so a handle such as -10005 is a groundplane only while a layout object
// is being edited; with the flag at 0 it counts as a library symbol. The page test is open-ended
// downwards and takes in -32000 itself.
SymbolKind SymbolKindOf(int16_t handle, int16_t layoutObjectFlag) {
    if (layoutObjectFlag == 0) return SymbolKind::Library;
    if (handle == kConductorOnlyObject) return SymbolKind::ConductorOnly;
    if (isGroundplane(handle)) return SymbolKind::Groundplane;
    if (handle == kArtworkSymbol) return SymbolKind::Artwork;
    if (handle <= kFirstPageObject) return SymbolKind::Page;
    return SymbolKind::OtherLayoutObject;
}

// The usage comes in tenths of a percent and is divided as a float to keep the decimal: 423 is
// shown as 42.3 followed by the percent sign.
std::string LibraryUsageText(int16_t perMille, std::string_view caption) {
    return std::string(caption) + basicSingleText(static_cast<float>(perMille) / 10.0f) + "%";
}

// clang-format off
const std::array<AwEdit::Row, 87> AwEdit::kRows{{
    {m::kMain, 1, &AwEdit::exitRow},
    {m::kMain, 4, &AwEdit::blockFromMain},
    {m::kLayerDisplay, kAnyEntry, &AwEdit::layerDisplay},
    {m::kConductorLayers, kAnyEntry, &AwEdit::conductorLayer},
    {m::kOutlineLayers, kAnyEntry, &AwEdit::outlineLayer},
    {m::kAltLayer, kAnyEntry, &AwEdit::altLayer},
    {m::kWidths, kAnyEntry, &AwEdit::width},
    {m::kGrid, 6, &AwEdit::gridOff},
    {m::kGrid, 8, &AwEdit::gridOn},
    {m::kGrid, kAnyEntry, &AwEdit::gridSelect},
    {m::kReference, kAnyEntry, &AwEdit::referencePoint},
    {m::kConstruction, 7, &AwEdit::pointTyped},
    {m::kConstruction, 10, &AwEdit::pointAtCursor},
    {m::kConstruction, 12, &AwEdit::pointAtEntry},
    {m::kConstruction, 14, &AwEdit::pointAtCentre},
    {m::kConstruction, 15, &AwEdit::pointAtEnd},
    {m::kConstruction, 5, &AwEdit::pointsClear},
    {m::kView, kAnyEntry, &AwEdit::view},
    {m::kDisplay, 9, &AwEdit::gridOff},
    {m::kDisplay, 11, &AwEdit::gridOn},
    {m::kDisplay, 5, &AwEdit::displayMarks},
    {m::kDisplay, 7, &AwEdit::displayTrueSize},
    {m::kUnits, 14, &AwEdit::unitInch},
    {m::kUnits, 13, &AwEdit::unitMillimetre},
    {m::kTextClass, kAnyEntry, &AwEdit::textClass},
    {m::kMain, 13, &AwEdit::outlinesMenu},
    {m::kConductors, 10, &AwEdit::outlinesMenu},
    {m::kMain, 12, &AwEdit::conductorsMenu},
    {m::kOutlines, 10, &AwEdit::conductorsMenu},
    {m::kMain, 11, &AwEdit::entriesMenu},
    {m::kEntries, 1, &AwEdit::mainMenu},
    {m::kOutlines, 1, &AwEdit::backOrExit},
    {m::kConductors, 1, &AwEdit::backOrExit},
    {m::kOutlines, 6, &AwEdit::blockFromOutlines},
    {m::kEntries, 5, &AwEdit::blockFromEntries},
    {m::kConductors, 6, &AwEdit::blockFromConductors},
    {m::kLayoutFlags, 11, &AwEdit::layoutMarkOff},
    {m::kLayoutFlags, 9, &AwEdit::layoutMarkOn},
    {m::kConnection, 7, &AwEdit::connection},
    {m::kMain, 10, &AwEdit::shapeRow},
    {m::kConnection, 13, &AwEdit::connectivity},
    {m::kConductorCreate, kAnyEntry, &AwEdit::createConductor},
    {m::kOutlineCreate, kAnyEntry, &AwEdit::createOutline},
    {m::kOutlineInput, 14, &AwEdit::outlineTypedOff},
    {m::kOutlineInput, 13, &AwEdit::outlineTypedOn},
    {m::kConductorInput, 14, &AwEdit::conductorTypedOff},
    {m::kConductorInput, 13, &AwEdit::conductorTypedOn},
    {m::kEntries, 12, &AwEdit::entryRenumber},
    {m::kEntries, 14, &AwEdit::entryAdd},
    {m::kEntries, 11, &AwEdit::entriesTyped},
    {m::kEntries, 8, &AwEdit::entryLabels},
    {m::kEntries, 9, &AwEdit::entryNumbers},
    {m::kEntryPads, 12, &AwEdit::padSizes},
    {m::kEntryPads, 10, &AwEdit::padShapes},
    {m::kMain, 6, &AwEdit::hardcopy},
    {m::kEntries, 10, &AwEdit::entryDelete},
    {m::kOutlines, 11, &AwEdit::primitiveDelete},
    {m::kConductors, 11, &AwEdit::primitiveDelete},
    {m::kOutlines, 12, &AwEdit::outlineFlip},
    {m::kTextClassChange, kAnyEntry, &AwEdit::textSize},
    {m::kOutlineEdit, 9, &AwEdit::rotateStep},
    {m::kConductorEdit, 9, &AwEdit::rotateStep},
    {m::kConductorEdit, 5, &AwEdit::rotateStep},
    {m::kOutlines, 8, &AwEdit::primitiveMove},
    {m::kConductors, 9, &AwEdit::primitiveMove},
    {m::kOutlineEdit, 15, &AwEdit::stretch},
    {m::kConductorEdit, 15, &AwEdit::stretch},
    {m::kOutlineEdit, 11, &AwEdit::arcRadius},
    {m::kConductorEdit, 11, &AwEdit::arcRadius},
    {m::kOutlineEdit, 10, &AwEdit::arcEnd},
    {m::kConductorEdit, 10, &AwEdit::arcEnd},
    {m::kOutlineEdit, 7, &AwEdit::lineSwing},
    {m::kConductorEdit, 7, &AwEdit::lineSwing},
    {m::kInquiry, 7, &AwEdit::inquire},
    {m::kWidthChange, kAnyEntry, &AwEdit::widthChange},
    {m::kLayerChange, kAnyEntry, &AwEdit::layerChange},
    {m::kEntryCopies, 14, &AwEdit::entryRepeat},
    {m::kOutlineCopies, 15, &AwEdit::primitiveRepeat},
    {m::kConductorCopies, 15, &AwEdit::primitiveRepeat},
    {m::kEntries, 7, &AwEdit::entryMove},
    {m::kEntryCopies, 12, &AwEdit::entryRotateCopy},
    {m::kOutlineCopies, 13, &AwEdit::primitiveRotateCopy},
    {m::kConductorCopies, 13, &AwEdit::primitiveRotateCopy},
    {m::kOutlineCopies, 8, &AwEdit::parallelCopies},
    {m::kConductorCopies, 8, &AwEdit::parallelCopies},
    {m::kOutlineCopies, 7, &AwEdit::polygon},
    {m::kConductorCopies, 7, &AwEdit::polygon},
}};
// clang-format on

const AwEdit::Row* AwEdit::RowOf(int16_t menu, int16_t entry) {
    // Gives null for a pick without a row, which dispatch takes as nothing to do.
    return RowNamed<Row>(kRows, menu, entry);
}

// The editing state is built from the shell and from the frame's view and grid, so these must be
// constructed before it.
AwEdit::AwEdit(ProgramContext& context)
    : GraphicsProgram(context, kProfile), ed_(sh_, frame_.view(), frame_.grid()) {}

// Start-up has its own try block because the event loop catches errors for itself, once per
// operation. Both pass location_ to the handler.
void AwEdit::run() {
    try {
        startUp();
    } catch (const RunError& error) {
        FatalErrorHandler(sh_, error.number(), location_);
    }
    EditorEventLoop();
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void AwEdit::startUp() {
    location_ = frame_location::kStartUp;
    sh_.InitCommon();
    // Started from another program's menu set (the loader's prompt), the editor works in the
    // library's, as it would have found it after the library program.
    ModuleResourceLoader(sh_, kLibraryProgram);
    // From here on an error is reported against the parameters stage; location_ must be moved on
    // before the work it describes, not after.
    location_ = frame_location::kParameters;
    ed_.OutlineLayer = k_.Param.Get(param_byte::kOutlineLayer);
    ed_.TextSizeClass = k_.Param.Get(param_byte::kTextSizeIndex);
    ed_.AltLayerValue = k_.Param.Get(param_byte::kAltLayer102);
    ed_.LayoutObjectFlag = k_.Param.Get(param_byte::kLayoutObjectEdit);
    ViewControl& view = frame_.view();
    // The zoom byte must be chosen before ReadZoom below, which would otherwise read the zoom of
    // the other kind of view. It depends on the flag as stored, before StartMenuSelect may clear
    // it.
    view.settings().zoomByte = ed_.LayoutObjectFlag != 0 ? param_byte::kLayoutZoom : param_byte::kSymbolZoom;
    k_.Layer.Apply();
    // The menu the editor was in when it went to the block program, stored by exitToBlock;
    // StartMenuSelect uses it to reopen that menu.
    ed_.EditMode = k_.Param.Get(param_byte::kBlockEditMode);
    view.ReadZoom();
    ed_.ConductorWidthIndex = k_.Param.Get(param_byte::kConductorWidthIndex);
    ed_.ConductorLayer = k_.Param.Get(param_byte::kConductorLayer);
    ed_.OutlineWidth = k_.Param.Get(param_byte::kOutlineWidth);
    ed_.DisplayOption = k_.Param.Get(param_byte::kDisplayOption24);
    EditorUnitSetup();
    location_ = frame_location::kMenuFiles;
    EditorMenuSetup();
    sh_.GraphicsModeScreen();
    k_.Gfx.Start25(0);
    ed_.Symbol = k_.AuxParam.Get(param_word::kEditSymbol);
    view.EditSymbol = ed_.Symbol;
    // Without a symbol the editor leaves at once. LayoutObjectFlag is already loaded at this
    // point, because normalExit chooses the next program by it.
    if (ed_.Symbol == 0) normalExit();
    k_.DbSymbols.Info(ed_.Symbol);
    // A handle the kernel does not know: there is nothing to edit.
    if (sh_.result().status != 0) normalExit();
    // The name is fetched straight after the Info call that delivers it, before another kernel
    // call can use the transfer area.
    ed_.SymbolName = k_.Xfer.Get(kNameLength);
    kind_ = SymbolKindOf(ed_.Symbol, ed_.LayoutObjectFlag);
    // The menus are adapted before the first one is shown, and kind_ must be set by then.
    // StartMenuSelect comes second also because it may clear LayoutObjectFlag.
    SymbolKindMenus();
    StartMenuSelect();
    ed_.TraceWidthTableLoad();
    LibraryUsageMessage();
}

// Used at start-up and again after each unit change. It reads the unit back from the parameter
// byte, so a caller stores the new unit first. A value other than 1 counts as inches.
void AwEdit::EditorUnitSetup() {
    k_.Param.Get(param_byte::kUnitOfMeasure);
    const int16_t unit = k_.Param.Get(param_byte::kCoordinateUnit) == 1 ? 1 : 0;
    // Typed values are brought to thousandths of an inch: 0.5 inch becomes 500, and 10 mm becomes
    // 393.701.
    ed_.TypedValueFactor = unit == 0 ? 1000 : kMillimetreFactor;
    ed_.UnitLabel = unit == 0 ? "<inch>" : "<mm>";
    ed_.ReadoutDecimals = unit == 0 ? 3 : 2;
    // The offset last shown was written in the former unit and number of decimals, so it no longer
    // counts as shown.
    ed_.LastShownOffset.reset();
    k_.Menu.Select(m::kUnits, kUnitEntryBase - unit);
}

void AwEdit::EditorMenuSetup() {
    GridControl& grid = frame_.grid();
    k_.Menu.Select(m::kTextClass, kTextClassBase - ed_.TextSizeClass);
    grid.GridCaptions();
    frame_.view().ZoomEntrySync();
    grid.GridCaptions();
    LayerWidthApply(ed_);
    // Entry 14 is the "typed off" choice in both input menus. The two flags below must agree with
    // the entries selected here, as typedSwitch keeps them later.
    k_.Menu.Select(m::kOutlineInput, 14);
    k_.Menu.Select(m::kConductorInput, 14);
    outlineTyped_ = false;
    conductorTyped_ = false;
    // The grid the waits snap to, read once here and again only when the grid menu changes it.
    k_.Grid.Get(0);
    // The kernel leaves the grid value in the x of the shared result block, so it is copied before
    // the next call replaces it.
    ed_.GridValue = sh_.result().x;
}

// The entry is emptied in place by zeroing kind, target and text handle; the other entries keep
// their numbers, on which kRows depends.
void AwEdit::removeEntry(int16_t menu, int16_t entry) {
    k_.Menu.SetEntryLink(menu, entry, 0, 0, 0);
}

void AwEdit::entryText(int16_t menu, int16_t entry, std::string_view text) {
    k_.Menu.SetEntryText(menu, entry, text);
}

// The entry's present text handle is read first and handed back with the new link, so that the
// caption can be written into the same text. It cannot follow removeEntry on the same entry, since
// that sets the handle to 0.
void AwEdit::linkEntry(int16_t menu, int16_t entry, int16_t target, std::string_view caption,
                       std::string_view text) {
    const int16_t t = readMenuEntry(sh_, menu, entry).text;
    k_.Menu.SetEntryLink(menu, entry, kLinkKind, target, t);
    k_.Text.Put(t, caption);
    entryText(menu, entry, text);
}

// Takes away the entries that do not apply to the kind of symbol and sets the view content, 1 for
// a library symbol and 0 for layout objects. It works on kind_ and not on LayoutObjectFlag.
void AwEdit::SymbolKindMenus() {
    if (kind_ == SymbolKind::Library) {
        removeEntry(m::kOutlines, 10);
        removeEntry(m::kOutlines, 9);
        // This path entry goes for the same kinds for which pathArcKey answers false, here and in
        // the default case below; conductor-only and groundplane objects keep it.
        removeEntry(m::kPath, 14);
        removeEntry(m::kOutlineCreate, 11);
        removeEntry(m::kOutlineCreate, 10);
        // Entries 9 to 12 are removed from the outline edit menu, among them the rows for
        // rotation, arc end and arc radius. In the outline input menu the same numbers only have
        // their text blanked.
        for (int16_t e = 9; e <= 12; ++e) {
            removeEntry(m::kOutlineEdit, e);
            k_.Text.Put(readMenuEntry(sh_, m::kOutlineInput, e).text, "");
        }
        entryText(m::kMain, 15, "S:" + ed_.SymbolName);
        k_.Param.Set(param_byte::kViewContent, 1);
        return;
    }
    removeEntry(m::kConstruction, 13);
    removeEntry(m::kConstruction, 12);
    removeEntry(m::kPath, 9);
    switch (kind_) {
        case SymbolKind::ConductorOnly:
            // Entry 10 leads from the conductors menu to the outlines, so without it a
            // conductor-only object stays among its conductors.
            removeEntry(m::kConductors, 10);
            break;
        case SymbolKind::Groundplane:
            linkEntry(m::kOutlines, 10, m::kConductors, "CONDUCTORS", "Edit and/or Create Conductors");
            linkEntry(m::kConductors, 10, m::kOutlines, "OUTLINES", "Edit and/or Create Outlines");
            removeEntry(m::kOutlines, 9);
            break;
        default: {
            removeEntry(m::kPath, 14);
            // Info is asked again because the flag word below is a result of the latest kernel
            // call, and menu calls have been made since start-up asked.
            k_.DbSymbols.Info(ed_.Symbol);
            if ((sh_.words().R(6) & kLayoutMark) != 0) {
                // The last two arguments are value and mask: 0 with the mask clears the mark, the
                // mask given twice sets it, and other flags are left alone. The symbol is redrawn
                // since the mark was on until now.
                k_.DbSymbols.SetFlags(ed_.Symbol, 0, kLayoutMark);
                SymbolViewRedrawNoClear(k_, ed_.Symbol);
            }
            // Entry 11 is the "mark off" row, which is true for both paths through the test above.
            k_.Menu.Select(m::kLayoutFlags, 11);
            if (kind_ == SymbolKind::Page) {
                entryText(m::kOutlines, 10, "PAGENOTES:");
                entryText(m::kLayoutFlags, 14, "PAGE:");
            }
            break;
        }
    }
    k_.Param.Set(param_byte::kViewContent, 0);
}

void AwEdit::showStartMenu(int16_t menu) {
    k_.Menu.Select(menu, 0);
    k_.Menu.Show(menu, 0);
}

// Conductor-only and groundplane objects open at the conductors, artwork and pages below -32000 at
// the outlines. The rest, including a page with the handle -32000 exactly, open by the stored edit
// mode: 0 main, 1 entries, 2 outlines, 3 conductors.
void AwEdit::StartMenuSelect() {
    const bool conductorStart = kind_ == SymbolKind::ConductorOnly || kind_ == SymbolKind::Groundplane;
    const bool outlineStart =
        kind_ == SymbolKind::Artwork || (kind_ == SymbolKind::Page && ed_.Symbol < kFirstPageObject);
    if (conductorStart) {
        ed_.ConductorMode = true;
        return showStartMenu(m::kConductors);
    }
    if (outlineStart) {
        ed_.ConductorMode = false;
        return showStartMenu(m::kOutlines);
    }
    // Any other layout object is edited and left as a library symbol.
    ed_.LayoutObjectFlag = 0;
    switch (ed_.EditMode) {
        case 1:
            return showStartMenu(m::kEntries);
        case 2:
            ed_.ConductorMode = false;
            return showStartMenu(m::kOutlines);
        case 3:
            ed_.ConductorMode = true;
            return showStartMenu(m::kConductors);
        default:
            // An unknown mode is replaced by 0, so that exitToBlock does not store it again.
            ed_.EditMode = 0;
            return showStartMenu(m::kMain);
    }
}

// The usage call leaves its figure, in tenths of a percent, in word 8 of the result; it must be
// read before another kernel call.
void AwEdit::LibraryUsageMessage() {
    k_.DbSymbols.Usage(1);
    ed_.message(LibraryUsageText(sh_.words().R(8)));
}

// ---------------------------------------------------------------------------------------------------
// The loop

void AwEdit::EditorEventLoop() {
    // One turn of this outer loop is one operation. The inner loop tracks the cursor until a
    // function key or a menu pick has been handled, then breaks out so that drawing state and key
    // are reset for the next wait.
    for (;;) {
        try {
            location_ = frame_location::kWait;
            k_.Gfx.Refresh();
            k_.Gfx.SetDrawState(1, 1);
            // A key left over from the last operation would otherwise be acted on in the first
            // pass of the new wait.
            ed_.functionKey() = 0;
            ed_.AngleReadoutOn = false;
            for (;;) {
                k_.Cursor.Track(1);
                const ResultBlock& r = sh_.result();
                ed_.Event = r.event;
                // The result block is shared and the calls below may overwrite it, so event and
                // pick are copied out first.
                ed_.Pick = CursorPick{r.menu, r.item, r.x, r.y};
                frame_.view().AltKeyZoom(ed_.Pick);
                CursorReadout(ed_);
                ConstructionPointMarkers(ed_);
                // Keys are looked at before clicks, so a function key wins when both arrive in the
                // same pass.
                if (functionKeys()) break;
                // Event 1 with entry 0 is a click that hit no menu entry, and the wait simply goes
                // on.
                if (ed_.Event != 1 || ed_.Pick.entry == 0) continue;
                ed_.click();
                sh_.MessageLineClear();
                dispatch();
                break;
            }
        } catch (const RunError& error) {
            FatalErrorHandler(sh_, error.number(), location_);
        }
    }
}

// Answers true when a key was handled, which ends the current wait; an unknown key is left in
// place and false lets the pass go on to the click test.
bool AwEdit::functionKeys() {
    using namespace editor_key;
    const int16_t key = ed_.functionKey();
    switch (key) {
        case kF7:
            ed_.SelectMode = true;
            ed_.click();
            break;
        case kF6:
            ConstructionPoint(ed_, PointSource::Cursor);
            break;
        case kF5:
            ConstructionPoint(ed_, PointSource::Typed);
            break;
        case kF2:
            ConstructionPointPick(ed_, PointSource::End);
            break;
        case kF3:
            ConstructionPointPick(ed_, PointSource::Centre);
            break;
        case kF4:
            ConstructionPointPick(ed_, PointSource::Entry);
            break;
        case kF8:
            RedrawView(k_);
            break;
        case kF10:
            ConstructionPointsClear(ed_);
            // F10 returns here by itself, without the usage message that the other handled keys
            // end with.
            ed_.functionKey() = 0;
            return true;
        default:
            return false;
    }
    // The key is cleared after the action, which also drops whatever the action's own prompts left
    // in it.
    ed_.functionKey() = 0;
    LibraryUsageMessage();
    return true;
}

void AwEdit::dispatch() {
    const Row* row = RowOf(ed_.Pick.menu, ed_.Pick.entry);
    if (!row) return;
    // The location carries menu and entry, so an error inside a handler can be traced to the row
    // that was picked.
    location_ = frame_location::dispatch(ed_.Pick.menu, ed_.Pick.entry);
    // A handler answers Then::Loop when the message line should stay as it left it; Then::Usage
    // overwrites the line with the library usage.
    if ((this->*row->handler)() == Then::Usage) LibraryUsageMessage();
}

// ---------------------------------------------------------------------------------------------------
// Exits. The handle in EditSymbol stays: the next program works on the same symbol.

void AwEdit::chainTo(std::string_view program) {
    // The program name travels in MessageText, so nothing may write to that text between these two
    // statements.
    sh_.MessageText = std::string(program);
    sh_.ChainWithFallback();
}

// The clean-up calls back with an element number, and the element is drawn under draw state 0, 0
// in place of the 1, 1 that the event loop sets for its waits.
void AwEdit::removeDegenerates() {
    DegenerateItemCleanup(sh_, ed_.Symbol, [this](int16_t element) {
        k_.Gfx.SetDrawState(0, 0);
        DrawItem(ed_, 0, element);
    });
}

// Does not return. The flag held in ed_ decides: a layout object goes back to the trace program,
// anything else is normalized and goes to the library program, including the layout objects whose
// flag StartMenuSelect cleared.
void AwEdit::normalExit() {
    if (ed_.LayoutObjectFlag != 0) {
        ed_.message("WAIT");
        removeDegenerates();
        // The trace program loads its own menu files again.
        k_.Text.Put(kernel_text::kMenuSetOwnerText, "");
        k_.Param.Set(param_byte::kLayoutObjectEdit, 0);
        chainTo(kTraceProgram);
    }
    ed_.message("Normalization... ");
    // Degenerate elements go first, so that the normalization works on what remains of the symbol.
    removeDegenerates();
    Normalization(sh_, ed_.Symbol);
    k_.Param.Set(param_byte::kLayoutObjectEdit, 0);
    chainTo(kLibraryProgram);
}

// The calling row sets EditMode beforehand, because it is stored here for the way back. The layout
// object byte keeps its value, unlike in normalExit.
void AwEdit::exitToBlock() {
    ed_.message("WAIT");
    removeDegenerates();
    k_.Param.Set(param_byte::kBlockEditMode, ed_.EditMode);
    chainTo(kBlockProgram);
}

void AwEdit::exitToShape() {
    ed_.message("WAIT");
    removeDegenerates();
    // The connectivity is worked out after the degenerate elements are gone, so it does not take
    // them into account.
    ConnectivityPass(sh_, ed_.Symbol);
    // Mode 0 makes a later start of the editor open at the main menu, if the symbol is one that
    // opens by edit mode.
    k_.Param.Set(param_byte::kBlockEditMode, 0);
    chainTo(kShapeProgram);
}

// ---------------------------------------------------------------------------------------------------
// Rows

AwEdit::Then AwEdit::exitRow() {
    // There is no return value because normalExit does not come back; the rows that end in
    // exitToBlock and exitToShape rely on the same.
    normalExit();
}

AwEdit::Then AwEdit::blockFromMain() {
    ed_.EditMode = 0;
    exitToBlock();
}

AwEdit::Then AwEdit::blockFromOutlines() {
    ed_.EditMode = 2;
    exitToBlock();
}

AwEdit::Then AwEdit::blockFromEntries() {
    ed_.EditMode = 1;
    exitToBlock();
}

AwEdit::Then AwEdit::blockFromConductors() {
    ed_.EditMode = 3;
    exitToBlock();
}

AwEdit::Then AwEdit::shapeRow() {
    exitToShape();
}

AwEdit::Then AwEdit::layerDisplay() {
    EditorLayerToggle(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::conductorLayer() {
    ConductorLayerPick(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::outlineLayer() {
    OutlineLayerPick(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::altLayer() {
    AltLayerPick(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::width() {
    LineWidthPick(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::gridOff() {
    k_.Grid.Hide();
    return Then::Loop;
}

AwEdit::Then AwEdit::gridOn() {
    k_.Grid.Show();
    return Then::Loop;
}

AwEdit::Then AwEdit::gridSelect() {
    frame_.grid().Handle(ed_.Pick.entry);
    // The grid menu may have changed the grid, so the value kept for the editing routines is read
    // again, as in EditorMenuSetup.
    k_.Grid.Get(0);
    ed_.GridValue = sh_.result().x;
    return Then::Loop;
}

AwEdit::Then AwEdit::referencePoint() {
    ReferencePointSet(ed_, ed_.Pick.entry);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointTyped() {
    ConstructionPoint(ed_, PointSource::Typed);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointAtCursor() {
    ConstructionPoint(ed_, PointSource::Cursor);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointAtEntry() {
    ConstructionPoint(ed_, PointSource::Entry);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointAtCentre() {
    ConstructionPoint(ed_, PointSource::Centre);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointAtEnd() {
    ConstructionPoint(ed_, PointSource::End);
    return Then::Usage;
}

AwEdit::Then AwEdit::pointsClear() {
    ConstructionPointsClear(ed_);
    return Then::Usage;
}

AwEdit::Then AwEdit::view() {
    // The view control gets a copy, so ed_.Pick stays as it was whatever happens to the copy.
    CursorPick pick = ed_.Pick;
    frame_.view().Handle(pick);
    return Then::Usage;
}

AwEdit::Then AwEdit::displayMarks() {
    k_.Param.Set(param_byte::kDisplayOption24, 0);
    RedrawView(k_);
    return Then::Loop;
}

AwEdit::Then AwEdit::displayTrueSize() {
    k_.Param.Set(param_byte::kDisplayOption24, 1);
    RedrawView(k_);
    return Then::Loop;
}

AwEdit::Then AwEdit::unitInch() {
    // The byte is stored before the set-up, which reads it back to derive factor, label and
    // decimals.
    k_.Param.Set(param_byte::kCoordinateUnit, 0);
    EditorUnitSetup();
    k_.Menu.Show(m::kUnits, 1);
    return Then::Usage;
}

AwEdit::Then AwEdit::unitMillimetre() {
    k_.Param.Set(param_byte::kCoordinateUnit, 1);
    EditorUnitSetup();
    k_.Menu.Show(m::kUnits, 1);
    return Then::Usage;
}

AwEdit::Then AwEdit::textClass() {
    ed_.TextSizeClass = static_cast<int16_t>(kTextClassBase - ed_.Pick.entry);
    k_.Param.Set(param_byte::kTextSizeIndex, ed_.TextSizeClass);
    k_.Menu.Show(m::kTextClass, 1);
    return Then::Loop;
}

// EditMode and ConductorMode change together here and in conductorsMenu: the first is for coming
// back from the block program, the second tells the shared primitive operations which class they
// work on.
AwEdit::Then AwEdit::outlinesMenu() {
    k_.Menu.Show(m::kOutlines, 0);
    ed_.EditMode = 2;
    ed_.ConductorMode = false;
    return Then::Usage;
}

AwEdit::Then AwEdit::conductorsMenu() {
    k_.Menu.Show(m::kConductors, 0);
    ed_.EditMode = 3;
    ed_.ConductorMode = true;
    return Then::Usage;
}

// ConductorMode is left alone, so it keeps the class of the last outlines or conductors menu.
AwEdit::Then AwEdit::entriesMenu() {
    k_.Menu.Show(m::kEntries, 0);
    ed_.EditMode = 1;
    return Then::Usage;
}

AwEdit::Then AwEdit::mainMenu() {
    ed_.EditMode = 0;
    k_.Menu.Show(m::kMain, 0);
    return Then::Usage;
}

// Layout objects that still carry the flag have no main menu to return to, so going back from
// outlines or conductors ends the edit. Otherwise normalExit is passed over and the main menu
// opens.
AwEdit::Then AwEdit::backOrExit() {
    if (ed_.LayoutObjectFlag != 0) normalExit();
    return mainMenu();
}

AwEdit::Then AwEdit::layoutMarkOff() {
    k_.DbSymbols.SetFlags(ed_.Symbol, 0, kLayoutMark);
    RedrawView(k_);
    k_.Menu.Show(m::kLayoutFlags, 1);
    return Then::Usage;
}

AwEdit::Then AwEdit::layoutMarkOn() {
    k_.DbSymbols.SetFlags(ed_.Symbol, kLayoutMark, kLayoutMark);
    RedrawView(k_);
    k_.Menu.Show(m::kLayoutFlags, 1);
    return Then::Usage;
}

AwEdit::Then AwEdit::connectivity() {
    ConnectivityPass(sh_, ed_.Symbol);
    return Then::Usage;
}

// The typed-input switch and the arc key permission are passed in for each creation, so a switch
// changed between two creations takes effect at the next one.
AwEdit::Then AwEdit::createConductor() {
    const CreationEnd end =
        CreateMenu42Handler(ed_, {.typed = conductorTyped_, .pathArcKey = pathArcKey(kind_)});
    return end == CreationEnd::UsageMessage ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::createOutline() {
    const CreationEnd end =
        CreateMenu47Handler(ed_, {.typed = outlineTyped_, .pathArcKey = pathArcKey(kind_)});
    return end == CreationEnd::UsageMessage ? Then::Usage : Then::Loop;
}

// Keeps a flag and its menu in step: 13 is the entry for on, 14 for off. The flag comes by
// reference, so one routine serves outlines and conductors.
AwEdit::Then AwEdit::typedSwitch(bool& on, int16_t menu, bool value) {
    on = value;
    k_.Menu.Select(menu, value ? 13 : 14);
    k_.Menu.Show(menu, 1);
    return Then::Loop;
}

AwEdit::Then AwEdit::outlineTypedOff() {
    return typedSwitch(outlineTyped_, m::kOutlineInput, false);
}

AwEdit::Then AwEdit::outlineTypedOn() {
    return typedSwitch(outlineTyped_, m::kOutlineInput, true);
}

AwEdit::Then AwEdit::conductorTypedOff() {
    return typedSwitch(conductorTyped_, m::kConductorInput, false);
}

AwEdit::Then AwEdit::conductorTypedOn() {
    return typedSwitch(conductorTyped_, m::kConductorInput, true);
}

AwEdit::Then AwEdit::entryRenumber() {
    EntryRenumber(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::entryAdd() {
    EntryAdd(ed_);
    return Then::Usage;
}

AwEdit::Then AwEdit::entriesTyped() {
    TypedEntries(ed_);
    return Then::Usage;
}

AwEdit::Then AwEdit::entryLabels() {
    EntryLabelsToggle(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::entryNumbers() {
    EntryNumbersToggle(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::padSizes() {
    // The flag picks what is edited: false for the pad sizes, true for the shapes.
    EntryPadEditor(ed_, false);
    return Then::Usage;
}

AwEdit::Then AwEdit::padShapes() {
    EntryPadEditor(ed_, true);
    return Then::Usage;
}

AwEdit::Then AwEdit::hardcopy() {
    SymbolHardcopy(sh_, ed_.SymbolName);
    k_.Menu.Select(m::kMain, 0);
    return Then::Usage;
}

AwEdit::Then AwEdit::entryDelete() {
    EntryDelete(ed_);
    return Then::Usage;
}

AwEdit::Then AwEdit::primitiveDelete() {
    PrimitiveDelete(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::outlineFlip() {
    OutlineFlip(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::textSize() {
    TextSizeSet(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::rotateStep() {
    RotateStep(ed_);
    return Then::Loop;
}

AwEdit::Then AwEdit::inquire() {
    // The answer is the other way round from the copying routines below: true keeps the message
    // line as the inquiry left it, false brings the usage message.
    return PrimitiveInquire(ed_) ? Then::Loop : Then::Usage;
}

AwEdit::Then AwEdit::widthChange() {
    PrimitiveWidthSet(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::layerChange() {
    PrimitiveLayerSet(ed_, ed_.Pick.entry);
    return Then::Loop;
}

AwEdit::Then AwEdit::entryRepeat() {
    // One routine repeats entries and primitives, and the flag true means entries; RotateCopy
    // takes its flag in the same sense.
    return LinearRepeat(ed_, true) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::primitiveRepeat() {
    return LinearRepeat(ed_, false) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::entryRotateCopy() {
    return RotateCopy(ed_, true) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::primitiveRotateCopy() {
    return RotateCopy(ed_, false) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::parallelCopies() {
    return ParallelCopies(ed_) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::polygon() {
    return PolygonFromLine(ed_) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::entryMove() {
    EntryMove(ed_);
    return Then::Usage;
}

AwEdit::Then AwEdit::primitiveMove() {
    return PrimitiveMove(ed_) ? Then::Usage : Then::Loop;
}

// The four stretch rows differ only in the kind they pass. A true result brings the usage message,
// and false leaves the message line alone.
AwEdit::Then AwEdit::stretchOf(StretchKind kind) {
    return PrimitiveStretch(ed_, kind) ? Then::Usage : Then::Loop;
}

AwEdit::Then AwEdit::stretch() {
    return stretchOf(StretchKind::Plain);
}

AwEdit::Then AwEdit::arcRadius() {
    return stretchOf(StretchKind::Radius);
}

AwEdit::Then AwEdit::arcEnd() {
    return stretchOf(StretchKind::End);
}

AwEdit::Then AwEdit::lineSwing() {
    return stretchOf(StretchKind::Swing);
}

AwEdit::Then AwEdit::connection() {
    // A refused display keeps the message line as it is, where the usage text would otherwise
    // replace it.
    return ConnectionDisplay(ed_) == ConnectionShown::Refused ? Then::Loop : Then::Usage;
}

}  // namespace aw
