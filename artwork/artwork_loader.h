#pragma once
// What the builder's three loaders (pads, traces, lines) share: reading the artwork's lists, the
// question before an existing database is appended to, the board outline of a new database, the
// transform of every artwork position into board coordinates, and the two ends of a load. Beside it
// the emptying of the database for a new board.
//
// All artworks of one board share one frame: the first artwork loaded into a new database fixes
// which artwork point lands on the board's 0,0 (its extents' centre), and the frame is kept in the
// database (item 2010), so that the other layers of the board, loaded later and perhaps in a later
// run, land aligned to it even where their own extents differ.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "artwork/artwork_apertures.h"
#include "artwork/artwork_disk_files.h"
#include "artwork/artwork_file.h"
#include "recreate/confirm_box.h"
#include "recreate/layer_states.h"
#include "view/view_control.h"

namespace aw {

class Shell;

// The builder's menus and entries that its loaders and screens write or show again.
namespace builder_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kView = 1;
inline constexpr int16_t kLayerGroup = 2;
inline constexpr int16_t kLists = 3;
inline constexpr int16_t kFiles = 4;
inline constexpr int16_t kArtwork = 5;
inline constexpr int16_t kLineLayer = 6;
inline constexpr int16_t kHoles = 10;
inline constexpr int16_t kPadDisplay = 11;
inline constexpr int16_t kLoad = 12;
inline constexpr int16_t kDatabaseShown = 13;
inline constexpr int16_t kArtworkShown = 14;
inline constexpr int16_t kNextStep = 60;
inline constexpr int16_t kLayers = 100;
inline constexpr int16_t kTraceLayer = 101;

inline constexpr int16_t kJobDirShown = 2;        // menu 4
inline constexpr int16_t kJobDirField = 3;        // menu 4
inline constexpr int16_t kJobNameShown = 12;      // menu 4
inline constexpr int16_t kYOffsetShown = 3;       // menu 5
inline constexpr int16_t kXOffsetShown = 5;       // menu 5
inline constexpr int16_t kArtworkNameShown = 11;  // menu 5
inline constexpr int16_t kArtworkDirShown = 13;   // menu 5
inline constexpr int16_t kArtworkDirField = 14;   // menu 5
}  // namespace builder_menu
inline constexpr int kBoardLimit = 16000;  // board coordinates lie within +-16000 mils

// The builder's values that its loaders, screens and display share.
struct BuilderValues {
    std::string jobName{"BACKUP"};
    bool databaseExists = false;  // the database has a board: a load appends to it
    int16_t layerGroup = 1;       // ArtworkLayerGroup, 1..5: the pad-size slot an artwork fills
    int16_t traceLayer = 2;       // TraceLoadLayer
    int16_t lineLayer = 0;        // ArtworkLineLayer
    BoardPosition offset;         // ArtworkOffset, whole mils
    // The square-pad bit number of layer groups 1..5.
    std::array<int16_t, 5> padShapeBitOrder{2, 1, 4, 5, 3};
    ArtworkName artwork;
    ArtworkApertureTables tables;
    ArtworkHeader header;
    UnitValues units;
    // The builder's question and message boxes.
    ConfirmBoxMenus confirm{.question = 7, .message = 8};
};

// The artwork point that lands on the board's 0,0 before the offset: the extents' lower left corner
// and the half sizes rounded to whole mils.
struct BoardFrame {
    float xmin = 0;
    float ymin = 0;
    int16_t hx = 0;
    int16_t hy = 0;
    bool operator==(const BoardFrame&) const = default;
};

BoardFrame BoardFrameOf(const ArtworkHeader& header);
// The frame the database keeps, or nothing when it keeps none.
std::optional<BoardFrame> BoardFrameRead(Shell& sh);
void BoardFrameWrite(Shell& sh, const BoardFrame& frame);

class ArtworkToBoardTransform final {
public:
    explicit ArtworkToBoardTransform(Shell& shell) : sh_(shell) {}

    // The set-up: the frame and offset that every following position goes through.
    void SetUp(const BoardFrame& frame, BoardPosition offset);
    // The board position of an artwork position; false, with the message prepared and a beep,
    // when it lies outside the board.
    bool Transform(float x, float y, BoardPosition& out);

    const BoardFrame& frame() const { return frame_; }

private:
    Shell& sh_;
    BoardFrame frame_;
    BoardPosition offset_;
};

// What the artwork name entry shows while no artwork is chosen.
inline constexpr std::string_view kNoArtworkName = "af:";
// Whether an artwork is named; "af:" names none, which is told as a file that is not found.
bool ArtworkNamed(Shell& sh, const ArtworkName& artwork);

// Whether the database holds anything at all: a record in any partition or the artwork symbol.
bool DatabaseHoldsWork(Shell& sh);

// The frame of one load, from the artwork's lists to its end.
class ArtworkLoadFrame final {
public:
    // `redraw` shows the database (and the artwork) again; `zoom` is the program's zoom.
    ArtworkLoadFrame(Shell& shell, BuilderValues& values, std::function<int16_t()> zoom,
                     std::function<void()> redraw);
    ~ArtworkLoadFrame();
    ArtworkLoadFrame(const ArtworkLoadFrame&) = delete;
    ArtworkLoadFrame& operator=(const ArtworkLoadFrame&) = delete;

    // The lists, the question before appending and, for a new database, the board outline. False
    // when the load does not go on (what was wrong is on the message line, an abort is done).
    bool Start();
    // The view for the load and the transform's set-up with the "Creating"/"Appending" message.
    void Prepare();
    ArtworkItemReader& reader() { return *reader_; }
    ArtworkToBoardTransform& transform() { return transform_; }

    // The end of a failed load: the message, and for a new database the database emptied again.
    void Abort(std::string_view message);
    // The end of a load that read the end item.
    void Done();

private:
    bool outline();
    void close();
    bool appending() const { return existed_ || heldWork_; }

    Shell& sh_;
    BuilderValues& v_;
    std::function<int16_t()> zoom_;
    std::function<void()> redraw_;
    std::unique_ptr<ArtworkFileReader> file_;
    std::unique_ptr<ArtworkItemReader> reader_;
    ArtworkToBoardTransform transform_;
    bool existed_ = false;   // the database had a board and a job when the load began
    bool heldWork_ = false;  // without them it held work all the same
    bool hasBoard_ = false;  // it had a board outline: the load makes none
};

// Asks before an existing database is appended to: 0 goes on.
int16_t AppendConfirm(Shell& sh, const ConfirmBoxMenus& menus, bool databaseExists);

// Empties the database for a new board: the question (when `ask`), then the job BACKUP, the
// parameter items of an empty database and its backup. False when the operator refused.
bool NewLayoutDatabase(Shell& sh, BuilderValues& values, int16_t zoom, bool ask);

// The builder's messages of a load.
namespace load_messages {
inline constexpr std::string_view kWrongFormat = "ARTWRK file - wrong format";
inline constexpr std::string_view kOffBoard = "ARTWRK file - coordinates of range";
inline constexpr std::string_view kBoardTooLarge = "ARTWRK file - board too large";
inline constexpr std::string_view kSymbolsFull = "Symbol Memory Full";
inline constexpr std::string_view kComponentsFull = "Component Memory Full";
inline constexpr std::string_view kTracesFull = "Trace Memory Full";
}  // namespace load_messages

}  // namespace aw
