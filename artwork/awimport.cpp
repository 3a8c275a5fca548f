/*
 * Runs the Gerber input program from its menus: the start-up brings in the job directory and the
 * aperture table and fills the entries, then the row table sends each pick to its handler.
 * Directories, the extension and file names live in the menu fields and entries and are read back
 * when a command needs them, while digit counts, scale and zero suppression are members that must
 * agree with what the menu shows. Converting, presenting and the list screens share tables_, which
 * is rebuilt from the kernel's aperture table or from built-in apertures. The start-up has to
 * finish before any row runs, because handlers use the loader it creates.
 */
#include "artwork/awimport.h"

#include "artwork/awbuild.h"

#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"
#include "shell/module_resources.h"

namespace aw {

namespace m = import_menu;

namespace {

// Places the error trap reports at the start-up; the wait and the picks are the frame's.
enum Location : int {
    kAtStartUp = 10,
    kAtApertureTables = 20,
    kAtMenuFiles = 30,
};

}  // namespace

// A row joins a menu and an entry to a handler. Menus 4 and 6 take any entry with a single row, so
// their handlers tell the picks apart by frame_.EntryValue and not by the entry number.
const std::array<AwImport::Row, 23> AwImport::kRows{{
    {m::kMain, 1, &AwImport::toMainMenu},
    // A pick in the drawing area zooms about the pointed place.
    {.menu = m::kView, .handler = &AwImport::viewControl, .drawingAreaPicks = true},
    {m::kMain, 2, &AwImport::fileList},
    {m::kArtworks, 13, &AwImport::pickArtwork},
    {m::kArtworks, 9, &AwImport::pickCover},
    {m::kGerber, 17, &AwImport::pickGerberFile},
    {m::kMain, 11, &AwImport::convert},
    {m::kMain, 8, &AwImport::present, After::Keep},
    {m::kGerber, 15, &AwImport::extensionInput},
    {m::kArtworks, 11, &AwImport::artworkDirectoryInput},
    {m::kDefaults, kAnyEntry, &AwImport::defaultsMenu},
    {m::kGerber, 7, &AwImport::formatInput},
    {m::kGerber, 9, &AwImport::scaleInput},
    {m::kZeros, kAnyEntry, &AwImport::zeroSuppression},
    {m::kLists, 10, &AwImport::padApertures},
    {m::kLists, 8, &AwImport::lineApertures},
    {m::kLists, 4, &AwImport::artworkDimensions},
    {m::kGerber, 13, &AwImport::gerberDirectoryInput},
    {m::kPresentation, 12, &AwImport::oneArtwork, After::Keep},
    {m::kPresentation, 5, &AwImport::withCover, After::Keep},
    {m::kMain, 14, &AwImport::chooseApertureTable},
    {m::kClear, 1, &AwImport::clearPresentation, After::Keep},
    {m::kMain, 4, &AwImport::toBuilder},
}};

// The presentation gets a function instead of a name, so each call reads the artwork or cover that
// the menu holds at that moment. tables_ is declared before presentation_ in the class and is
// therefore already constructed when it is passed on here.
AwImport::AwImport(ProgramContext& context)
    : ArtworkProgram(context, kProfile),
      presentation_(sh_, tables_, [this](bool cover) { return artworkName(cover); }) {
    // The view's own redraw is pointed at the presentation, so a redraw asked for by the view
    // draws the artwork through the same path as the present command.
    frame_.view().redraw = [this] { presentation_.ArtworkRedraw(); };
}

// Only errors of the start-up are caught here, with frame_.Location telling how far it came; the
// row loop runs outside this try block.
void AwImport::run() {
    try {
        startUp();
    } catch (const RunError& error) {
        frame_.Fatal(error);
    }
    runRows<AwImport>(kRows);
}

void AwImport::startUp() {
    frame_.Location = kAtStartUp;
    frame_.OpenGraphicsScreen();

    frame_.Location = kAtApertureTables;
    frame_.view().ReadZoom();
    ClearUtilityBlock(sh_);
    // The loader needs the system directory, so it is created here and not in the constructor.
    // initialFields and chooseApertureTable use it without testing it, so this must stay ahead of
    // both.
    aperture_.emplace(sh_, frame_.SystemDirectory, kGerberInputLoader);
    // Any result but 0 means that no table is defined. The flag has to be set before the next
    // call, which chooses between the kernel's table and the built-in apertures by it.
    tableUndefined_ = aperture_->ApertureNameRead() != 0 ? 1 : 0;
    ApertureTablesFromKernel();
    frame_.Units = UnitSetup(k_);

    frame_.StartLayoutDrawing();
    k_.Slot.Read(string_slot::kJobDirSlot);
    jobDirectory_ = k_.Xfer.Get();
    // The picture of the program before is cleared, not drawn again: this program shows artworks.
    if (k_.Param.Get(param_byte::kViewResetPending) != 0) {
        k_.View.Reset9(0, 0);
        k_.Gfx.ClearView();
    }

    frame_.Location = kAtMenuFiles;
    ModuleResourceLoader(sh_, kOwnName);
    k_.Layer.Apply();
    // The directory fields first: the artwork directory entry shows its field.
    MenuFieldText(k_, m::kGerber, m::kGerberDirField, jobDirectory_);
    MenuFieldText(k_, m::kArtworks, m::kArtworkDirField, jobDirectory_);
    initialFields();
    k_.Menu.Select(m::kMain, 0);
    k_.Menu.Show(m::kMain, 0);
}

void AwImport::show(int16_t menu, int16_t entry, std::string_view value, int caption) {
    MenuEntryValueShow(sh_, menu, entry, value, caption);
}

void AwImport::initialFields() {
    show(m::kGerber, m::kGerberDirEntry, jobDirectory_);
    defaultFields();
    show(m::kMain, m::kTableNameEntry, aperture_->currentName());
    frame_.view().ZoomEntrySync();
}

// Joins the two digit counts with a point, the form that formatInput takes apart again: 2 and 3
// stand for the format 2.3.
void AwImport::showFormat() {
    show(m::kGerber, m::kFormatEntry,
         basicIntegerText(integerDigits_) + "." + basicIntegerText(decimalDigits_));
}

// What the defaults entry of menu 4 restores: every input parameter but the directories and the
// file names.
void AwImport::defaultFields() {
    show(m::kGerber, m::kExtensionEntry, kDefaultExtension);
    scale_ = 1;
    show(m::kGerber, m::kScaleEntry, basicSingleText(scale_), 3);
    integerDigits_ = 2;
    decimalDigits_ = 3;
    // The sum of the two counts above, 2 + 3; it has to change together with them.
    formatDigits_ = 5;
    showFormat();
    show(m::kGerber, m::kBlockEndEntry, "*", 4);
    // Checking an entry only marks it on the menu. The member is set beside it so that mark and
    // value agree, here and for the zero suppression and the presentation mode below.
    MenuEntryCheck(k_, m::kDefaults, m::kDefaultsEntry);
    defaultsValue_ = 0;
    MenuEntryCheck(k_, m::kZeros, m::kLeadingZerosEntry);
    zeroSuppression_ = 0;
    // The directory the artwork field holds: the defaults change no directory.
    show(m::kArtworks, m::kArtworkDirEntry, MenuFieldText(k_, m::kArtworks, m::kArtworkDirField));
    MenuEntryCheck(k_, m::kPresentation, m::kOneArtworkEntry);
    presentation_.PresentationMode = kPresentOneArtwork;
}

void AwImport::ApertureTablesFromKernel() {
    if (tableUndefined_ != 0) {
        tables_ = DefaultArtworkApertureTables();
        return;
    }
    const ApertureRows rows = ApertureTableFromKernel(sh_);
    ApertureDcodes apertures;
    // Row 0 is left out and every other row keeps its index, so row 5 becomes by_size[5]; by_size
    // must have room for as many rows as the kernel's table.
    for (std::size_t size = 1; size < rows.size(); ++size) apertures.by_size[size] = rows[size];
    tables_ = ArtworkTablesFromApertures(apertures);
}

// ---------------------------------------------------------------------------------------------------
// Leaving the program

bool AwImport::toBuilder() {
    // The builder shows its database afresh.
    k_.Param.Set(param_byte::kViewResetPending, 1);
    // There is no return value after this call, so the handler relies on chain not coming back.
    // Whatever the builder needs from the parameters has to be set before it.
    sh_.chain(AwBuild::kOwnName);
}

// ---------------------------------------------------------------------------------------------------
// The view and the presentation

bool AwImport::present() {
    k_.View.Set(0, 0, frame_.view().Zoom);
    presentation_.ArtworkRedraw();
    k_.Menu.Select(m::kMain, 0);
    k_.Menu.Refresh();
    return true;
}

// Only the mode changes; nothing is drawn until the operator presents the artwork or the view
// redraws.
bool AwImport::oneArtwork() {
    presentation_.PresentationMode = kPresentOneArtwork;
    k_.Menu.Show(m::kMain, 1);
    return true;
}

bool AwImport::withCover() {
    presentation_.PresentationMode = kPresentWithCover;
    k_.Menu.Show(m::kMain, 1);
    return true;
}

bool AwImport::clearPresentation() {
    k_.View.Set(0, 0, frame_.view().Zoom);
    // Only cleared: the artwork is no part of what the kernel would draw again.
    k_.View.Reset9(0, 0);
    k_.Gfx.ClearView();
    k_.Menu.Show(m::kMain, m::kClear);
    return true;
}

// The directory comes from a field and the name from an entry, which may still hold the
// placeholder for no file. A caller that needs a real file has to ask chosen() first, as
// ArtworkFileCreate does.
ArtworkName AwImport::artworkName(bool cover) {
    return ArtworkName{
        MenuFieldText(k_, m::kArtworks, m::kArtworkDirField),
        MenuEntryValueRead(sh_, m::kArtworks, cover ? m::kCoverNameEntry : m::kArtworkNameEntry)};
}

// ---------------------------------------------------------------------------------------------------
// Menus 4 and 6

bool AwImport::defaultsMenu() {
    defaultsValue_ = frame_.EntryValue;
    // Value 0 restores the defaults; any other value is only remembered.
    if (defaultsValue_ == 0) defaultFields();
    return true;
}

bool AwImport::zeroSuppression() {
    // gerberFormat reads 1 as trailing zero suppression and every other value as leading.
    zeroSuppression_ = frame_.EntryValue;
    return true;
}

}  // namespace aw
