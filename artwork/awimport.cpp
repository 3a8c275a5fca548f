#include "artwork/awimport.h"

#include "browser/handover_items.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = import_menu;

namespace {

// Places the error trap reports: the step of the start-up, the wait, or the pick being served
// (1000 + menu x 100 + entry).
enum Location : int {
    kAtStartUp = 10,
    kAtApertureTables = 20,
    kAtMenuFiles = 30,
    kAtWait = 100,
    kAtDispatch = 1000,
};

constexpr int16_t kAnyEntry = 0;

}  // namespace

const std::array<AwImport::Row, 23> AwImport::kDispatch{{
    {m::kMain, 1, &AwImport::toMainMenu},
    {m::kView, kAnyEntry, &AwImport::viewControl},
    {m::kMain, 2, &AwImport::fileList},
    {m::kArtworks, 13, &AwImport::pickArtwork},
    {m::kArtworks, 9, &AwImport::pickCover},
    {m::kGerber, 17, &AwImport::pickGerberFile},
    {m::kMain, 11, &AwImport::convert},
    {m::kMain, 8, &AwImport::present},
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
    {m::kPresentation, 12, &AwImport::oneArtwork},
    {m::kPresentation, 5, &AwImport::withCover},
    {m::kMain, 14, &AwImport::chooseApertureTable},
    {m::kClear, 1, &AwImport::clearPresentation},
    {m::kMain, 4, &AwImport::toBuilder},
}};

AwImport::AwImport(ProgramContext& context)
    : sh_(context, kProfile.program),
      k_(sh_.kernel()),
      view_(sh_, kProfile.view),
      presentation_(sh_, tables_, [this](bool cover) { return artworkName(cover); }) {
    view_.redraw = [this] { presentation_.ArtworkRedraw(); };
}

void AwImport::run() {
    try {
        startUp();
    } catch (const RunError& error) {
        FatalErrorHandler(sh_, error.number(), location_);
    }
    mainLoop();
}

void AwImport::startUp() {
    location_ = kAtStartUp;
    sh_.InitCommon();
    sh_.GraphicsModeScreen();
    k_.Slot.Read(16);
    systemDirectory_ = k_.Xfer.Get();

    location_ = kAtApertureTables;
    view_.ReadZoom();
    ClearUtilityBlock(sh_);
    aperture_.emplace(sh_, systemDirectory_, kGerberInputLoader);
    tableUndefined_ = aperture_->ApertureNameRead() != 0 ? 1 : 0;
    ApertureTablesFromKernel();
    units_ = UnitSetup(k_);

    k_.Gfx.Start25(0);
    k_.Param.Set(19, 0);
    k_.Param.Set(24, 1);
    k_.Slot.Read(8);
    jobDirectory_ = k_.Xfer.Get();
    // The picture of the program before is cleared, not drawn again: this program shows artworks.
    if (k_.Param.Get(12) != 0) {
        k_.View.Reset9(0, 0);
        k_.Gfx.ClearView();
    }

    location_ = kAtMenuFiles;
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
    view_.ZoomEntrySync();
}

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
    formatDigits_ = 5;
    showFormat();
    show(m::kGerber, m::kBlockEndEntry, "*", 4);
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
    for (std::size_t size = 1; size < rows.size(); ++size) apertures.by_size[size] = rows[size];
    tables_ = ArtworkTablesFromApertures(apertures);
}

void AwImport::mainLoop() {
    const ResultBlock& r = sh_.result();
    for (;;) {
        try {
            location_ = kAtWait;
            k_.Gfx.Refresh();
            k_.Gfx.SetDrawState(1, 1);
            sh_.functionKeyCode() = 0;
            do {
                k_.Cursor.Track(1);
            } while (r.event != 1);
            pick_ = CursorPick{r.menu, r.item, r.x, r.y};
            if (pick_.entry == 0) continue;
            pickClick(sh_);
            sh_.MessageLineClear();
            const MenuEntryInfo info = readMenuEntry(sh_, pick_.menu, pick_.entry);
            entryValue_ = info.value;
            k_.Text.Get(info.text);
            entryText_ = k_.Xfer.Get();
            if (dispatch() == After::Clear) sh_.MessageLineClear();
        } catch (const RunError& error) {
            FatalErrorHandler(sh_, error.number(), location_);
        }
    }
}

AwImport::After AwImport::dispatch() {
    for (const Row& row : kDispatch) {
        if (row.menu != pick_.menu || (row.entry != kAnyEntry && row.entry != pick_.entry)) continue;
        location_ = kAtDispatch + pick_.menu * 100 + pick_.entry;
        return (this->*row.action)();
    }
    return After::Clear;
}

// ---------------------------------------------------------------------------------------------------
// Leaving the program

AwImport::After AwImport::toMainMenu() {
    sh_.TextModeScreen();
    sh_.chain(handover::kMainMenuProgram);
}

AwImport::After AwImport::toBuilder() {
    // The builder shows its database afresh.
    k_.Param.Set(12, 1);
    sh_.chain("AWBUILD");
}

AwImport::After AwImport::fileList() {
    UtilityCall call;
    call.function = utility_function::kLists;
    call.arguments[0] = "FILE     ";
    CallUtilities(sh_, call);
}

// ---------------------------------------------------------------------------------------------------
// The view and the presentation

AwImport::After AwImport::viewControl() {
    view_.Handle(pick_);
    return After::Clear;
}

AwImport::After AwImport::present() {
    k_.View.Set(0, 0, view_.Zoom);
    presentation_.ArtworkRedraw();
    k_.Menu.Select(m::kMain, 0);
    k_.Menu.Refresh();
    return After::Keep;
}

AwImport::After AwImport::oneArtwork() {
    presentation_.PresentationMode = kPresentOneArtwork;
    k_.Menu.Show(m::kMain, 1);
    return After::Keep;
}

AwImport::After AwImport::withCover() {
    presentation_.PresentationMode = kPresentWithCover;
    k_.Menu.Show(m::kMain, 1);
    return After::Keep;
}

AwImport::After AwImport::clearPresentation() {
    k_.View.Set(0, 0, view_.Zoom);
    // Only cleared: the artwork is no part of what the kernel would draw again.
    k_.View.Reset9(0, 0);
    k_.Gfx.ClearView();
    k_.Menu.Show(m::kMain, m::kClear);
    return After::Keep;
}

ArtworkName AwImport::artworkName(bool cover) {
    return ArtworkName{
        MenuFieldText(k_, m::kArtworks, m::kArtworkDirField),
        MenuEntryValueRead(sh_, m::kArtworks, cover ? m::kCoverNameEntry : m::kArtworkNameEntry)};
}

// ---------------------------------------------------------------------------------------------------
// The aperture list screens, on the artwork of menu 5

AwImport::After AwImport::padApertures() {
    ApertureListScreens screens(sh_, tables_, units_, [this] { return artworkName(false); });
    return screens.PadApertureScreen() ? After::Clear : After::Keep;
}

AwImport::After AwImport::lineApertures() {
    ApertureListScreens screens(sh_, tables_, units_, [this] { return artworkName(false); });
    return screens.LineApertureScreen() ? After::Clear : After::Keep;
}

AwImport::After AwImport::artworkDimensions() {
    ApertureListScreens screens(sh_, tables_, units_, [this] { return artworkName(false); });
    return screens.ArtworkDimensionsScreen() ? After::Clear : After::Keep;
}

// ---------------------------------------------------------------------------------------------------
// Menus 4 and 6

AwImport::After AwImport::defaultsMenu() {
    defaultsValue_ = entryValue_;
    if (defaultsValue_ == 0) defaultFields();
    return After::Clear;
}

AwImport::After AwImport::zeroSuppression() {
    zeroSuppression_ = entryValue_;
    return After::Clear;
}

}  // namespace aw
