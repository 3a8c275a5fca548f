/*
 * Runs the layout database builder: a table of menu rows leads each pick to a handler or to
 * another program. The handlers share the settings in v_; some just store a value there, which the
 * redraws and loads read later. The artwork's name is kept in menu fields, so currentArtwork has
 * to copy it into v_ before a list, hole screen or load uses it. run fills the settings through
 * the start-up steps before it hands over to the rows.
 */
#include "artwork/awbuild.h"

#include <cmath>

#include "apertures/awcount.h"
#include "artwork/artwork_pad_loader.h"
#include "artwork/artwork_trace_loader.h"
#include "artwork/hole_assignment.h"
#include "browser/file_browser.h"
#include "browser/handover_items.h"
#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "platform/run_error.h"
#include "recreate/awcomps_profile.h"
#include "recreate/awholes.h"
#include "recreate/awsweep.h"
#include "recreate/awtracks.h"
#include "recreate/database_requests.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = builder_menu;

// The row count is part of the type and has to agree with the class declaration: a row too many
// does not compile, and one too few leaves a default row at the end.
const std::array<AwBuild::Row, 35> AwBuild::kRows{{
    {m::kMain, 1, &AwBuild::toMainMenu},
    // A pick in the drawing area zooms about the pointed place.
    {.menu = m::kView, .handler = &AwBuild::viewControl, .drawingAreaPicks = true},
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
    {m::kArtwork, 2, &AwBuild::drawArtwork, After::Keep},
    {m::kPadDisplay, 14, &AwBuild::padsTrueSize},
    {m::kPadDisplay, 12, &AwBuild::padsAsMarks},
    {m::kArtwork, 6, &AwBuild::xOffsetInput},
    {m::kArtwork, 4, &AwBuild::yOffsetInput},
    {m::kMain, 8, &AwBuild::newDatabase, After::Keep},
    {m::kLists, 12, &AwBuild::padApertures},
    {m::kLists, 11, &AwBuild::lineApertures},
    {m::kLists, 4, &AwBuild::artworkDimensions},
    {m::kHoles, 15, &AwBuild::holeAssignment},
    // The pick modes of the pad holes: each later pick in the drawing area edits the pad there.
    {.menu = m::kHoles, .entry = 8, .handler = &AwBuild::holeDiameterEdit, .drawingAreaPicks = true},
    {.menu = m::kHoles, .entry = 7, .handler = &AwBuild::holeCategoryEdit, .drawingAreaPicks = true},
    {m::kLoad, 15, &AwBuild::loadPads, After::Keep},
    {m::kLoad, 12, &AwBuild::loadTraces, After::Keep},
    {m::kLoad, 9, &AwBuild::loadLines, After::Keep},
    // The statistics come back here; so does the cleanup.
    {.menu = m::kMain, .entry = 9, .chainTo = AwCount::kProfile.name, .returnAddress = true},
    {.menu = m::kNextStep, .entry = 12, .chainTo = kAwCompsProfile.program.name},
    {.menu = m::kNextStep, .entry = 9, .chainTo = AwHoles::kProfile.program.name},
    {.menu = m::kNextStep, .entry = 6, .chainTo = AwTracks::kOwnName},
    {.menu = m::kNextStep, .entry = 3, .chainTo = AwSweep::kOwnName, .returnAddress = true},
}};

AwBuild::AwBuild(ProgramContext& context) : ArtworkProgram(context, kProfile) {
    v_.confirm = kProfile.confirm;
    // From here on a redraw asked for by the view control goes through BuilderRedraw and so
    // honours what is set to be shown. The function holds this object's address, so the object
    // must stay in place.
    frame_.view().redraw = [this] { BuilderRedraw(); };
}

void AwBuild::run() {
    RecreationFrame::StartUpSteps steps;
    // These copies must be made before the menu fields are filled: initialFields shows v_.jobName
    // and formats the offsets in v_.units.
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
    runRows<AwBuild>(kRows);
}

void AwBuild::showJobDirectory(const std::string& path) {
    MenuEntryValueShow(sh_, m::kFiles, m::kJobDirShown, path, 0);
}

// Offsets are kept in mils whatever the units. An input factor of 1000 means inches: 1500 mils are
// shown as 1.5, otherwise as 38.1 millimetres.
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
    // The checked entries and the values assigned below state the same defaults twice. Neither is
    // derived from the other, so a changed default has to be changed in both places.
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
    // The kernel's copy of padDisplay_; the two are set together here and in the pad display
    // handlers.
    k_.Param.Set(param_byte::kDisplayOption24, 1);
    frame_.view().ZoomEntrySync();
    // The directory fields: the job directory in both, the artwork directory starting from it.
    MenuFieldText(k_, m::kFiles, m::kJobDirField, job);
    MenuFieldText(k_, m::kArtwork, m::kArtworkDirField, job);
}

// Reads the directory and name afresh from the menu and overwrites v_.artwork. The result is a
// reference to that member, so a later call changes what an earlier caller still holds.
const ArtworkName& AwBuild::currentArtwork() {
    v_.artwork = ArtworkName{MenuFieldText(k_, m::kArtwork, m::kArtworkDirField),
                             MenuEntryValueRead(sh_, m::kArtwork, m::kArtworkNameShown)};
    return v_.artwork;
}

// The caller gets a copy of the name just tested. Without a usable name it gets nothing, after a
// sound.
std::optional<ArtworkName> AwBuild::listArtwork() {
    if (ArtworkNamed(sh_, currentArtwork())) return v_.artwork;
    sh_.context().speaker.sound(100, 1);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Files and directories

bool AwBuild::loadByName() {
    DatabaseFileRequest(sh_, DatabaseFile::LoadByName, v_.jobName);
    return true;
}

bool AwBuild::loadFromBrowser() {
    DatabaseFileRequest(sh_, DatabaseFile::LoadFromBrowser, v_.jobName);
    return true;
}

bool AwBuild::saveUnderTypedName() {
    DatabaseFileRequest(sh_, DatabaseFile::SaveUnderTypedName, v_.jobName);
    return true;
}

bool AwBuild::jobDirectoryInput() {
    const auto path = fieldDirectoryInput(m::kFiles, m::kJobDirField);
    // Without a path the old job directory stays in force.
    if (!path) return true;
    frame_.Directories.job = *path;
    // The text goes to the transfer area first, because the slot write carries just the slot
    // number.
    k_.Xfer.Put(*path);
    k_.Slot.Write(string_slot::kJobDirSlot);
    return true;
}

bool AwBuild::artworkDirectoryInput() {
    // The returned path is not needed: the artwork directory has no variable of its own and is
    // read back from the menu field by pickArtwork and currentArtwork.
    fieldDirectoryInput(m::kArtwork, m::kArtworkDirField);
    return true;
}

bool AwBuild::pickArtwork() {
    const std::string directory = MenuFieldText(k_, m::kArtwork, m::kArtworkDirField);
    FileBrowser browser(sh_);
    browser.Title = "Select Artwork file for DISPLAY/LOAD:";
    browser.DirectoryPrefix = directory;
    // Joined without a separator, so the field's text must end in one unless it is empty, which
    // gives a plain "*.ART".
    browser.Pattern = directory + "*.ART";
    browser.Verb = "Dsp/Load ";
    const int16_t status = browser.Browse();
    sh_.GraphicsModeScreen();
    // Any status but 0 puts kNoArtwork into the field, so leaving the browser without a pick also
    // drops the name shown before.
    const std::string name = status == 0 ? browser.PickedName : std::string(kNoArtwork);
    MenuEntryValueShow(sh_, m::kArtwork, m::kArtworkNameShown, name, 0);
    if (k_.Param.Get(param_byte::kViewResetPending) != 0) {
        k_.Gfx.ClearView();
        RedrawView(k_);
        k_.Menu.Refresh();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The load settings: layer group, layers, offsets

bool AwBuild::layerGroup() {
    v_.layerGroup = frame_.EntryValue;
    return true;
}

bool AwBuild::traceLayer() {
    v_.traceLayer = frame_.EntryValue;
    return true;
}

bool AwBuild::lineLayer() {
    v_.lineLayer = frame_.EntryValue;
    return true;
}

bool AwBuild::xOffsetInput() {
    return offsetInput(true);
}

bool AwBuild::yOffsetInput() {
    return offsetInput(false);
}

// Asks until a value fits or the input is given up, in which case the old offset stays. In inches
// 1.5 typed becomes 1500 mils.
bool AwBuild::offsetInput(bool x) {
    for (;;) {
        const auto typed = sh_.AskLine(entryPrompt(v_.units.label));
        if (!typed) return true;
        const float mils = static_cast<float>(TypedValue(*typed)) * v_.units.inputFactor;
        // Written as a negated "within", so that NaN, which fails every comparison, is refused
        // too. The test has to come before the narrowing cast below.
        if (!(std::fabs(mils) <= kBoardLimit)) {
            warningBeep(sh_);
            continue;
        }
        const auto rounded = static_cast<int16_t>(nearestInteger(mils));
        (x ? v_.offset.x : v_.offset.y) = rounded;
        showOffset(x ? m::kXOffsetShown : m::kYOffsetShown, rounded);
        return true;
    }
}

// ---------------------------------------------------------------------------------------------------
// What is shown

bool AwBuild::layerToggle() {
    // The result's x is the state just read; the exclusive or with 1 turns 1 into 0 and 0 into 1.
    // A nonzero status leaves the layer alone.
    k_.Layer.GetVisible(frame_.EntryValue);
    // Only the sixteen layers have a display state.
    if (sh_.result().status == 0) k_.Layer.SetVisible(frame_.EntryValue, sh_.result().x ^ 1);
    return true;
}

bool AwBuild::databaseShown() {
    // Just stored: BuilderRedraw looks at it when the screen is next drawn.
    databaseShown_ = frame_.EntryValue;
    return true;
}

bool AwBuild::artworkShown() {
    artworkShown_ = frame_.EntryValue;
    return true;
}

bool AwBuild::drawArtwork() {
    // Called directly, so the artwork is drawn over the present picture even while artworkShown_
    // is 0.
    BuilderArtworkDraw();
    k_.Menu.Select(m::kArtwork, 0);
    k_.Menu.Refresh();
    return true;
}

bool AwBuild::padsTrueSize() {
    // Both copies of the setting change before the redraw, which would otherwise show the pads the
    // old way.
    padDisplay_ = 1;
    k_.Param.Set(param_byte::kDisplayOption24, 1);
    BuilderRedraw();
    return true;
}

bool AwBuild::padsAsMarks() {
    padDisplay_ = 0;
    k_.Param.Set(param_byte::kDisplayOption24, 0);
    BuilderRedraw();
    return true;
}

// The database, or a cleared view in its place, comes first and the artwork last, since clearing
// afterwards would wipe the artwork out.
void AwBuild::BuilderRedraw() {
    if (databaseShown_ == 1) {
        RedrawView(k_);
        // Keeps the reach of a pick in step with the zoom: a zoom of 10 gives 20 database units.
        // The hole edits use this value, and it stays as it was while the database is not shown.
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

bool AwBuild::holeAssignment() {
    // Called for more than its test: it also refreshes v_.artwork, and v_ is what the screen works
    // on.
    if (!listArtwork()) return false;
    HoleAssignmentScreen screen(sh_, v_);
    return screen.HoleDiameterAssignment();
}

bool AwBuild::holeDiameterEdit() {
    PickedPadHoleEdit(sh_, v_, HoleEdit::Diameter, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return true;
}

bool AwBuild::holeCategoryEdit() {
    PickedPadHoleEdit(sh_, v_, HoleEdit::Category, frame_.Pick.x, frame_.Pick.y, frame_.view().PickTolerance);
    return true;
}

bool AwBuild::newDatabase() {
    NewLayoutDatabase(sh_, v_, zoom(), true);
    return true;
}

bool AwBuild::loadPads() {
    // Called for its side effect: the load frame gets v_, whose artwork name would otherwise be
    // that of an earlier action.
    currentArtwork();
    // A new frame for each load, so no reader or transform is carried over from the one before.
    // Its two functions borrow this object and the frame ends with the handler.
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    ArtworkPadLoader(sh_, v_, load).Load();
    return true;
}

bool AwBuild::loadTraces() {
    currentArtwork();
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    // Load returns nothing, so the handler answers true after an aborted load as well.
    ArtworkTraceLoader(sh_, v_, load).Load();
    return true;
}

bool AwBuild::loadLines() {
    currentArtwork();
    ArtworkLoadFrame load(
        sh_, v_, [this] { return zoom(); }, [this] { BuilderRedraw(); });
    // Takes the same settings as the trace load but writes to v_.lineLayer, so one artwork can be
    // loaded both ways without changing either layer choice.
    ArtworkLineLoader(sh_, v_, load).Load();
    return true;
}

}  // namespace aw
