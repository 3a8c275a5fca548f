#pragma once
// AWBUILD, the artwork database builder: turns artwork files into the layout artwork database that
// the recreation programs work on. The operator picks an artwork file, the layer group, trace layer
// and line layer it stands for and an offset, and loads its flashes as artwork pad components, its
// draws as traces or as lines of the artwork symbol, one artwork after the other into the same
// database; shows artwork and database together, edits the artwork's aperture and hole lists,
// changes the hole of a loaded pad, loads and saves the database through the utilities, and goes on
// to the next processing program.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "artwork/artwork_loader.h"
#include "platform/program_loader.h"
#include "recreate/recreation_frame.h"
#include "shell/shell.h"

namespace aw {

class AwBuild final : public Program {
public:
    static constexpr std::string_view kOwnName = "AWBUILD";
    static constexpr GraphicsProfile kProfile{
        .program = {.name = kOwnName, .shell = kDatabaseGraphicsShellTraits},
        .view = {.viewMenu = 1, .cursorOptionBeforePan = false},
        .confirm = {.question = 7, .message = 8},
        // No layer states taken over, only the job directory, no pre-processing of the events: the
        // Alt keys step the zoom; the menus are shown before the redraw.
        .frame = {.restoresLayerStates = false,
                  .keepsViewResetPending = true,
                  .fileMenu = false,
                  .commonEvents = false},
    };
    // What the artwork name entry shows when no artwork is chosen.
    static constexpr std::string_view kNoArtwork = kNoArtworkName;

    explicit AwBuild(ProgramContext& context);
    void run() override;

    // How the main loop goes on after an action: with the message line cleared, or with the last
    // message left standing.
    enum class After { Clear, Keep };
    using Handler = After (AwBuild::*)();
    // One row of the dispatch: the pick (entry 0: any entry of the menu) and what it does. The first
    // matching row is taken.
    struct Row {
        int16_t menu;
        int16_t entry;
        Handler action;
    };
    static const std::array<Row, 35> kDispatch;

    // The builder's redraw: the database when it is shown, then the artwork when it is shown.
    void BuilderRedraw();
    // The artwork of menu 5 drawn over the picture in board coordinates.
    void BuilderArtworkDraw();

private:
    void initialFields();
    [[noreturn]] void mainLoop();
    After dispatch();
    int16_t zoom() { return frame_.view().Zoom; }
    // The artwork file that menu 5 names.
    const ArtworkName& currentArtwork();
    // The same for a list screen: false, with the message and the screens' tone, when none is named.
    bool screenArtwork();
    void showOffset(int16_t entry, int mils);
    void showJobDirectory(const std::string& path);
    // A directory typed on the message line for a field entry; false when the operator gave none.
    bool directoryInput(int16_t menu, int16_t fieldEntry, std::string& path);

    // Dispatch targets.
    After toMainMenu();
    After viewControl();
    After fileList();
    After pickArtwork();
    After jobDirectoryInput();
    After artworkDirectoryInput();
    After loadByName();
    After loadFromBrowser();
    After saveUnderTypedName();
    After layerGroup();
    After traceLayer();
    After lineLayer();
    After layerToggle();
    After databaseShown();
    After artworkShown();
    After drawArtwork();
    After padsTrueSize();
    After padsAsMarks();
    After xOffsetInput();
    After yOffsetInput();
    After offsetInput(bool x);
    After newDatabase();
    After padApertures();
    After lineApertures();
    After artworkDimensions();
    After holeAssignment();
    After holeDiameterEdit();
    After holeCategoryEdit();
    After loadPads();
    After loadTraces();
    After loadLines();
    After statistics();
    After toComponents();
    After toVias();
    After toTraces();
    After toCleanup();

    Shell sh_;
    KernelClient& k_;
    RecreationFrame frame_;
    BuilderValues v_;
    int16_t databaseShown_ = 1;
    int16_t artworkShown_ = 0;
    int16_t padDisplay_ = 1;
};

}  // namespace aw
