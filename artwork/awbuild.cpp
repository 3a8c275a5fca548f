#include "artwork/awbuild.h"

#include <cmath>

#include "artwork/aperture_list_screens.h"
#include "artwork/artwork_pad_loader.h"
#include "artwork/artwork_trace_loader.h"
#include "artwork/hole_assignment.h"
#include "browser/file_browser.h"
#include "browser/handover_items.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/database_requests.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = builder_menu;

namespace {

constexpr int16_t kAnyEntry = 0;

// The prompt of an input: the picked entry's text, whose trailing blanks only part it from the
// field text shown behind it.
std::string PromptOf(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

const std::array<AwBuild::Row, 35> AwBuild::kDispatch{{
    {m::kMain, 1, &AwBuild::toMainMenu},
    {m::kView, kAnyEntry, &AwBuild::viewControl},
    {m::kFiles, 4, &AwBuild::fileList},
    {m::kArtwork, 12, &AwBuild::pickArtwork},
    {m::kFiles, m::kJobDirField, &AwBuild::jobDirectoryInput},
    {m::kArtwork, m::kArtworkDirField, &AwBuild::artworkDirectoryInput},
    {m::kFiles, 16, &AwBuild::loadByName},
    {m::kFiles, 15, &AwBuild::loadFromBrowser},
    {m::kFiles, 14, &AwBuild::saveUnderTypedName},
    {m::kLayerGroup, kAnyEntry, &AwBuild::layerGroup},
    {m::kTraceLayer, kAnyEntry, &AwBuild::traceLayer},
    {m::kLineLayer, kAnyEntry, &AwBuild::lineLayer},
    {m::kLayers, kAnyEntry, &AwBuild::layerToggle},
    {m::kDatabaseShown, kAnyEntry, &AwBuild::databaseShown},
    {m::kArtworkShown, kAnyEntry, &AwBuild::artworkShown},
    {m::kArtwork, 2, &AwBuild::drawArtwork},
    {m::kPadDisplay, 14, &AwBuild::padsTrueSize},
    {m::kPadDisplay, 12, &AwBuild::padsAsMarks},
    {m::kArtwork, 6, &AwBuild::xOffsetInput},
    {m::kArtwork, 4, &AwBuild::yOffsetInput},
    {m::kMain, 8, &AwBuild::newDatabase},
    {m::kLists, 12, &AwBuild::padApertures},
    {m::kLists, 11, &AwBuild::lineApertures},
    {m::kLists, 4, &AwBuild::artworkDimensions},
    {m::kHoles, 15, &AwBuild::holeAssignment},
    {m::kHoles, 8, &AwBuild::holeDiameterEdit},
    {m::kHoles, 7, &AwBuild::holeCategoryEdit},
    {m::kLoad, 15, &AwBuild::loadPads},
    {m::kLoad, 12, &AwBuild::loadTraces},
    {m::kLoad, 9, &AwBuild::loadLines},
    {m::kMain, 9, &AwBuild::statistics},
    {m::kNextStep, 12, &AwBuild::toComponents},
    {m::kNextStep, 9, &AwBuild::toVias},
    {m::kNextStep, 6, &AwBuild::toTraces},
    {m::kNextStep, 3, &AwBuild::toCleanup},
}};

AwBuild::AwBuild(ProgramContext& context)
    : sh_(context, kProfile.program), k_(sh_.kernel()), frame_(sh_, kProfile) {
    v_.confirm = kProfile.confirm;
    frame_.view().redraw = [this] { BuilderRedraw(); };
}

void AwBuild::run() {
    RecreationFrame::StartUpSteps steps;
    steps.afterDirectories = [this] {
        v_.jobName = frame_.Design.jobName;
        v_.databaseExists = frame_.Design.boardFlag != 0;
        v_.units = frame_.Units;
    };
    steps.beforeMenus = [this] {
        v_.padShapeBitOrder = {2, 1, 4, 5, 3};
        k_.Grid.Set(1, 100);
        k_.Grid.Set(0, 1);
    };
    steps.menuFields = [this] { initialFields(); };
    frame_.StartUp(steps);
    mainLoop();
}

void AwBuild::showJobDirectory(const std::string& path) {
    MenuEntryValueShow(sh_, m::kFiles, m::kJobDirShown, path, 0);
}

void AwBuild::showOffset(int16_t entry, int mils) {
    const float shown = v_.units.inputFactor == 1000.0f ? static_cast<float>(mils) / 1000
                                                        : static_cast<float>(mils) * 25.4f / 1000;
    MenuEntryValueShow(sh_, m::kArtwork, entry, FixedDecimalFormatter(shown, 3) + v_.units.shortLabel, 0);
}

void AwBuild::initialFields() {
    const std::string& job = frame_.Directories.job;
    showJobDirectory(job);
    MenuEntryValueShow(sh_, m::kArtwork, m::kArtworkDirShown, job, 0);
    MenuEntryValueShow(sh_, m::kFiles, m::kJobNameShown, v_.jobName, 0);
    MenuEntryCheck(k_, m::kLayerGroup, 11);
    MenuEntryCheck(k_, m::kLineLayer, 11);
    MenuEntryCheck(k_, m::kTraceLayer, 15);
    MenuEntryCheck(k_, m::kDatabaseShown, 11);
    MenuEntryCheck(k_, m::kArtworkShown, 9);
    v_.layerGroup = 1;
    v_.traceLayer = 2;
    v_.lineLayer = 0;
    databaseShown_ = 1;
    artworkShown_ = 0;
    v_.offset = BoardPosition{};
    showOffset(m::kXOffsetShown, 0);
    showOffset(m::kYOffsetShown, 0);
    padDisplay_ = 1;
    k_.Param.Set(display_bytes::kDisplayOption24, 1);
    frame_.view().ZoomEntrySync();
    // The directory fields: the job directory in both, the artwork directory starting from it.
    MenuFieldText(k_, m::kFiles, m::kJobDirField, job);
    MenuFieldText(k_, m::kArtwork, m::kArtworkDirField, job);
}

void AwBuild::mainLoop() {
    for (;;) {
        try {
            frame_.WaitForPick();
            if (dispatch() == After::Clear) sh_.MessageLineClear();
        } catch (const RunError& error) {
            frame_.Fatal(error);
        }
    }
}

AwBuild::After AwBuild::dispatch() {
    const CursorPick& pick = frame_.Pick;
    for (const Row& row : kDispatch) {
        if (row.menu != pick.menu || (row.entry != kAnyEntry && row.entry != pick.entry)) continue;
        return (this->*row.action)();
    }
    return After::Clear;
}

const ArtworkName& AwBuild::currentArtwork() {
    v_.artwork = ArtworkName{MenuFieldText(k_, m::kArtwork, m::kArtworkDirField),
                             MenuEntryValueRead(sh_, m::kArtwork, m::kArtworkNameShown)};
    return v_.artwork;
}

bool AwBuild::screenArtwork() {
    if (ArtworkNamed(sh_, currentArtwork())) return true;
    sh_.context().speaker.sound(100, 1);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Leaving the program

AwBuild::After AwBuild::toMainMenu() {
    sh_.TextModeScreen();
    sh_.chain(handover::kMainMenuProgram);
}

AwBuild::After AwBuild::statistics() {
    ReturnAddressSet(sh_, "AWCOUNT");
}

AwBuild::After AwBuild::toComponents() {
    frame_.ChainTo("AWCOMPS", false);
}

AwBuild::After AwBuild::toVias() {
    frame_.ChainTo("AWHOLES", false);
}

AwBuild::After AwBuild::toTraces() {
    frame_.ChainTo("AWTRACKS", false);
}

AwBuild::After AwBuild::toCleanup() {
    frame_.ChainTo("AWSWEEP", true);
}

// ---------------------------------------------------------------------------------------------------
// Files and directories

AwBuild::After AwBuild::fileList() {
    UtilityCall call;
    call.function = utility_function::kLists;
    call.arguments[0] = "FILE     ";
    CallUtilities(sh_, call);
}

AwBuild::After AwBuild::loadByName() {
    DatabaseFileRequest(sh_, DatabaseFile::LoadByName, v_.jobName);
    return After::Clear;
}

AwBuild::After AwBuild::loadFromBrowser() {
    DatabaseFileRequest(sh_, DatabaseFile::LoadFromBrowser, v_.jobName);
    return After::Clear;
}

AwBuild::After AwBuild::saveUnderTypedName() {
    DatabaseFileRequest(sh_, DatabaseFile::SaveUnderTypedName, v_.jobName);
    return After::Clear;
}

bool AwBuild::directoryInput(int16_t menu, int16_t fieldEntry, std::string& path) {
    for (;;) {
        sh_.MessageText = PromptOf(frame_.EntryText) + " - ";
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return false;
        path = sh_.MessageText;
        if (DirectoryCheck(sh_, path) == 0) break;
    }
    MenuFieldText(k_, menu, fieldEntry, path);
    MenuEntryValueShow(sh_, menu, static_cast<int16_t>(fieldEntry - 1), path, 0);
    return true;
}

AwBuild::After AwBuild::jobDirectoryInput() {
    std::string path;
    if (!directoryInput(m::kFiles, m::kJobDirField, path)) return After::Clear;
    frame_.Directories.job = path;
    k_.Xfer.Put(path);
    k_.Slot.Write(kJobDirSlot);
    return After::Clear;
}

AwBuild::After AwBuild::artworkDirectoryInput() {
    std::string path;
    directoryInput(m::kArtwork, m::kArtworkDirField, path);
    return After::Clear;
}

AwBuild::After AwBuild::pickArtwork() {
    const std::string directory = MenuFieldText(k_, m::kArtwork, m::kArtworkDirField);
    FileBrowser browser(sh_);
    browser.Title = "Select Artwork file for DISPLAY/LOAD:";
    browser.DirectoryPrefix = directory;
    browser.Pattern = directory + "*.ART";
    browser.Verb = "Dsp/Load ";
    const int16_t status = browser.Browse();
    sh_.GraphicsModeScreen();
    const std::string name = status == 0 ? browser.PickedName : std::string(kNoArtwork);
    MenuEntryValueShow(sh_, m::kArtwork, m::kArtworkNameShown, name, 0);
    if (k_.Param.Get(display_bytes::kViewResetPending) != 0) {
        k_.Gfx.ClearView();
        RedrawView(k_);
        k_.Menu.Refresh();
    }
    return After::Clear;
}

// ---------------------------------------------------------------------------------------------------
// The load settings: layer group, layers, offsets

AwBuild::After AwBuild::layerGroup() {
    v_.layerGroup = frame_.EntryValue;
    return After::Clear;
}

AwBuild::After AwBuild::traceLayer() {
    v_.traceLayer = frame_.EntryValue;
    return After::Clear;
}

AwBuild::After AwBuild::lineLayer() {
    v_.lineLayer = frame_.EntryValue;
    return After::Clear;
}

AwBuild::After AwBuild::xOffsetInput() {
    return offsetInput(true);
}

AwBuild::After AwBuild::yOffsetInput() {
    return offsetInput(false);
}

AwBuild::After AwBuild::offsetInput(bool x) {
    for (;;) {
        sh_.MessageText = PromptOf(frame_.EntryText) + v_.units.label + " - ";
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return After::Clear;
        double typed = 0;
        parseBasicNumber(sh_.MessageText, typed);
        const float mils = static_cast<float>(typed) * v_.units.inputFactor;
        if (!(std::fabs(mils) <= kBoardLimit)) {
            warningBeep(sh_);
            continue;
        }
        const auto rounded = static_cast<int16_t>(nearestInteger(mils));
        (x ? v_.offset.x : v_.offset.y) = rounded;
        showOffset(x ? m::kXOffsetShown : m::kYOffsetShown, rounded);
        return After::Clear;
    }
}

// ---------------------------------------------------------------------------------------------------
// What is shown

AwBuild::After AwBuild::viewControl() {
    CursorPick pick = frame_.Pick;
    frame_.view().Handle(pick);
    return After::Clear;
}

AwBuild::After AwBuild::layerToggle() {
    k_.Layer.GetVisible(frame_.EntryValue);
    // Only the sixteen layers have a display state.
    if (sh_.result().status == 0) k_.Layer.SetVisible(frame_.EntryValue, sh_.result().x ^ 1);
    return After::Clear;
}

AwBuild::After AwBuild::databaseShown() {
    databaseShown_ = frame_.EntryValue;
    return After::Clear;
}

AwBuild::After AwBuild::artworkShown() {
    artworkShown_ = frame_.EntryValue;
    return After::Clear;
}

AwBuild::After AwBuild::drawArtwork() {
    BuilderArtworkDraw();
    k_.Menu.Select(m::kArtwork, 0);
    k_.Menu.Refresh();
    return After::Keep;
}

AwBuild::After AwBuild::padsTrueSize() {
    padDisplay_ = 1;
    k_.Param.Set(display_bytes::kDisplayOption24, 1);
    BuilderRedraw();
    return After::Clear;
}

AwBuild::After AwBuild::padsAsMarks() {
    padDisplay_ = 0;
    k_.Param.Set(display_bytes::kDisplayOption24, 0);
    BuilderRedraw();
    return After::Clear;
}

void AwBuild::BuilderRedraw() {
    if (databaseShown_ == 1) {
        RedrawView(k_);
        frame_.view().PickTolerance = static_cast<int16_t>(2 * zoom());
    } else {
        // Only cleared: the kernel draws no database now.
        k_.View.Reset9(0, 0);
        k_.Gfx.ClearView();
    }
    if (artworkShown_ == 1) BuilderArtworkDraw();
}

// ---------------------------------------------------------------------------------------------------
// Lists, holes and loads

AwBuild::After AwBuild::padApertures() {
    if (!screenArtwork()) return After::Keep;
    ApertureListScreens screens(sh_, v_.tables, v_.units, [this] { return v_.artwork; });
    return screens.PadApertureScreen() ? After::Clear : After::Keep;
}

AwBuild::After AwBuild::lineApertures() {
    if (!screenArtwork()) return After::Keep;
    ApertureListScreens screens(sh_, v_.tables, v_.units, [this] { return v_.artwork; });
    return screens.LineApertureScreen() ? After::Clear : After::Keep;
}

AwBuild::After AwBuild::artworkDimensions() {
    if (!screenArtwork()) return After::Keep;
    ApertureListScreens screens(sh_, v_.tables, v_.units, [this] { return v_.artwork; });
    return screens.ArtworkDimensionsScreen() ? After::Clear : After::Keep;
}

AwBuild::After AwBuild::holeAssignment() {
    if (!screenArtwork()) return After::Keep;
    HoleAssignmentScreen screen(sh_, v_);
    return screen.HoleDiameterAssignment() ? After::Clear : After::Keep;
}

AwBuild::After AwBuild::holeDiameterEdit() {
    PickedPadHoleEdit(sh_, v_, HoleEdit::Diameter, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return After::Clear;
}

AwBuild::After AwBuild::holeCategoryEdit() {
    PickedPadHoleEdit(sh_, v_, HoleEdit::Category, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return After::Clear;
}

AwBuild::After AwBuild::newDatabase() {
    NewLayoutDatabase(sh_, v_, zoom(), true);
    return After::Keep;
}

AwBuild::After AwBuild::loadPads() {
    currentArtwork();
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    ArtworkPadLoader(sh_, v_, load).Load();
    return After::Keep;
}

AwBuild::After AwBuild::loadTraces() {
    currentArtwork();
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    ArtworkTraceLoader(sh_, v_, load).Load();
    return After::Keep;
}

AwBuild::After AwBuild::loadLines() {
    currentArtwork();
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    ArtworkLineLoader(sh_, v_, load).Load();
    return After::Keep;
}

}  // namespace aw
