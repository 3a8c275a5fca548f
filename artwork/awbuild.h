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
#include "artwork/artwork_program.h"

namespace aw {

class AwBuild final : public ArtworkProgram {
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

    using Row = FrameRow<AwBuild>;
    static const std::array<Row, 35> kRows;

    // The builder's redraw: the database when it is shown, then the artwork when it is shown.
    void BuilderRedraw();
    // The artwork of menu 5 drawn over the picture in board coordinates.
    void BuilderArtworkDraw();

private:
    void initialFields();
    int16_t zoom() { return frame_.view().Zoom; }
    // The artwork file that menu 5 names.
    const ArtworkName& currentArtwork();
    ArtworkApertureTables& listTables() override { return v_.tables; }
    // The artwork of menu 5 for a list screen: nothing, with the message and the screens' tone,
    // when none is named.
    std::optional<ArtworkName> listArtwork() override;
    void showOffset(int16_t entry, int mils);
    void showJobDirectory(const std::string& path);

    // Row handlers.
    bool pickArtwork();
    bool jobDirectoryInput();
    bool artworkDirectoryInput();
    bool loadByName();
    bool loadFromBrowser();
    bool saveUnderTypedName();
    bool layerGroup();
    bool traceLayer();
    bool lineLayer();
    bool layerToggle();
    bool databaseShown();
    bool artworkShown();
    bool drawArtwork();
    bool padsTrueSize();
    bool padsAsMarks();
    bool xOffsetInput();
    bool yOffsetInput();
    bool offsetInput(bool x);
    bool newDatabase();
    bool holeAssignment();
    bool holeDiameterEdit();
    bool holeCategoryEdit();
    bool loadPads();
    bool loadTraces();
    bool loadLines();

    BuilderValues v_;
    int16_t databaseShown_ = 1;
    int16_t artworkShown_ = 0;
    int16_t padDisplay_ = 1;
};

}  // namespace aw
