/*
 * Carries one artwork load from the chosen file to its end, while the caller reads the graphics
 * items itself. Start reads the lists, asks before appending and stores an outline when the
 * database has no board; Prepare then settles the board frame and hands it to the transform. After
 * that the caller puts its positions through the transform and finishes with Done or Abort, which
 * both close the file. The flags Start sets from the database decide whether a failed load empties
 * it. Kernel calls answer through the shared result block and words, so values are taken from
 * there before the next call.
 */
#include "artwork/artwork_loader.h"

#include <bit>
#include <cmath>

#include "kernel/parameter_map.h"
#include "platform/run_error.h"
#include "recreate/confirm_box.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"
#include "recreate/parameter_items.h"
#include "shell/shell.h"

namespace aw {

namespace {

using namespace load_messages;

constexpr std::string_view kBoardFrameName = "ARTFRAME";

// The clamp keeps the cast to a word from wrapping: an extent of 100 to 4100 gives 2000, while one
// 80000 mils wide would give 40000 and is held at 32767.
int16_t halfSize(float low, float high) {
    const int half = nearestInteger((static_cast<double>(high) - static_cast<double>(low)) / 2);
    return static_cast<int16_t>(std::clamp(half, -32768, 32767));
}

bool onBoard(int v) {
    return v >= -kBoardLimit && v <= kBoardLimit;
}

// A real kept in two words of an item entry, bit for bit.
std::pair<int16_t, int16_t> wordsOf(float v) {
    // 1.0 has the bits 0x3F800000 and is kept as the words 16256 and 0. Nothing is rounded, so
    // later loads work with exactly the same corner.
    const auto bits = std::bit_cast<uint32_t>(v);
    return {static_cast<int16_t>(bits >> 16), static_cast<int16_t>(bits & 0xFFFF)};
}

float realOf(int16_t high, int16_t low) {
    // Both words pass through uint16_t first. A negative low word widened directly would carry its
    // sign into the upper half: -1 must add 0x0000FFFF, not 0xFFFFFFFF.
    const uint32_t bits =
        (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
    return std::bit_cast<float>(bits);
}

}  // namespace

// Extents of x 1000 to 5000 give xmin 1000 and hx 2000, so artwork x 3000 lands on board x 0. The
// corner stays unrounded; only the half sizes are whole mils.
BoardFrame BoardFrameOf(const ArtworkHeader& header) {
    return BoardFrame{header.xmin, header.ymin, halfSize(header.xmin, header.xmax),
                      halfSize(header.ymin, header.ymax)};
}

std::optional<BoardFrame> BoardFrameRead(Shell& sh) {
    KernelClient& k = sh.kernel();
    // A reference, not a copy: the status and fields read below are those of the latest kernel
    // call.
    const ResultBlock& r = sh.result();
    k.Item.Fetch(kernel_item::kBoardFrameItem);
    if (r.status != 0) return std::nullopt;
    BoardFrame frame;
    k.Item.GetEntry(kernel_item::kBoardFrameItem, 1);
    if (r.status != 0) return std::nullopt;
    frame.xmin = realOf(r.menu, r.value);
    frame.hx = r.x;
    k.Item.GetEntry(kernel_item::kBoardFrameItem, 2);
    if (r.status != 0) return std::nullopt;
    frame.ymin = realOf(r.menu, r.value);
    frame.hy = r.x;
    // Words that form no finite number count as no frame. Kept, they would make every position
    // fail the range test in Transform.
    if (!std::isfinite(frame.xmin) || !std::isfinite(frame.ymin)) return std::nullopt;
    return frame;
}

void BoardFrameWrite(Shell& sh, const BoardFrame& frame) {
    KernelClient& k = sh.kernel();
    // The old item goes first, so that the two entries appended below become 1 (x) and 2 (y), the
    // order BoardFrameRead relies on.
    k.Item.Delete(kernel_item::kBoardFrameItem);
    k.Item.Store(kernel_item::kBoardFrameItem, kBoardFrameName);
    // A full item store keeps no frame: the artworks are then centred each on its own extents.
    if (sh.result().status != 0) return;
    const auto [xHigh, xLow] = wordsOf(frame.xmin);
    const auto [yHigh, yLow] = wordsOf(frame.ymin);
    k.Item.AppendEntry(kernel_item::kBoardFrameItem, -1, 0, xHigh, xLow, frame.hx, 0);
    k.Item.AppendEntry(kernel_item::kBoardFrameItem, -1, 0, yHigh, yLow, frame.hy, 0);
    if (sh.result().status != 0) k.Item.Delete(kernel_item::kBoardFrameItem);
}

void ArtworkToBoardTransform::SetUp(const BoardFrame& frame, BoardPosition offset) {
    frame_ = frame;
    offset_ = offset;
}

// With xmin 1000, hx 2000 and offset 50, artwork x 3010 becomes 60. On failure `out` is left
// untouched.
bool ArtworkToBoardTransform::Transform(float x, float y, BoardPosition& out) {
    const double bx = static_cast<double>(x) - frame_.xmin - frame_.hx + offset_.x;
    const double by = static_cast<double>(y) - frame_.ymin - frame_.hy + offset_.y;
    // A value that is no number lies on no board either.
    if (!(std::fabs(bx) <= kBoardLimit && std::fabs(by) <= kBoardLimit)) {
        warningBeep(sh_);
        return false;
    }
    // The range test above comes before the casts, so a rounded value is at most 16000 either way
    // and fits a word.
    out = BoardPosition{static_cast<int16_t>(nearestInteger(bx)), static_cast<int16_t>(nearestInteger(by))};
    return true;
}

bool ArtworkNamed(Shell& sh, const ArtworkName& artwork) {
    if (artwork.chosen()) return true;
    sh.MessageText = FileOpenMessage(artwork.path(), kFileNotFound);
    sh.MessageLine();
    return false;
}

bool DatabaseHoldsWork(Shell& sh) {
    KernelClient& k = sh.kernel();
    // A query that fails counts as an empty partition. The checks below stop at the first
    // partition that holds something.
    auto holds = [&] { return sh.result().status == 0 && sh.words().R(1) > 0; };
    k.DbSymbols.Usage(1);
    if (holds()) return true;
    k.DbComponents.Usage(1);
    if (holds()) return true;
    k.DbTraces.Usage(1);
    if (holds()) return true;
    k.DbVias.Usage(1);
    if (holds()) return true;
    k.DbNets.Usage(1);
    if (holds()) return true;
    k.DbDevices.Usage(1);
    if (holds()) return true;
    k.DbTexts.Usage(1);
    return holds();
}

// With nothing to append to there is no question and the answer is 0; otherwise the box's answer
// is passed on, and Start goes on only at 0.
int16_t AppendConfirm(Shell& sh, const ConfirmBoxMenus& menus, bool databaseExists) {
    if (!databaseExists) return 0;
    warningBeep(sh);
    ConfirmBox box(sh, menus);
    return box.Ask("Do You wish to proceed", builder_menu::kLoad,
                   std::string_view("Appending Existing Database "));
}

bool NewLayoutDatabase(Shell& sh, BuilderValues& v, int16_t zoom, bool ask) {
    KernelClient& k = sh.kernel();
    if (ask) {
        ConfirmBox box(sh, v.confirm);
        if (box.Ask("Do You wish to proceed", builder_menu::kMain,
                    std::string_view("Existing Database will be erased")) != kConfirmed)
            return false;
        sh.MessageLineClear();
    }
    v.jobName = std::string(kBackupJobName);
    MenuEntryValueShow(sh, builder_menu::kFiles, builder_menu::kJobNameShown, v.jobName, 0);
    k.Db.Clear(1);
    v.units = UnitSetup(k);
    ParameterSyncRoutine(sh);
    // The name is set after the clear and before the backup, so that the backup is taken under the
    // new job name.
    k.DbJob.SetName(1, kBackupJobName);
    k.DbJob.Backup(1);
    v.databaseExists = false;
    k.Gfx.ClearView();
    k.View.Set(0, 0, zoom);
    return true;
}

ArtworkLoadFrame::ArtworkLoadFrame(Shell& shell, BuilderValues& values, std::function<int16_t()> zoom,
                                   std::function<void()> redraw)
    : sh_(shell), v_(values), zoom_(std::move(zoom)), redraw_(std::move(redraw)), transform_(shell) {}

ArtworkLoadFrame::~ArtworkLoadFrame() = default;

void ArtworkLoadFrame::close() {
    // The reader holds a reference to the file, so it is released first.
    reader_.reset();
    file_.reset();
}

bool ArtworkLoadFrame::Start() {
    KernelClient& k = sh_.kernel();
    // Taken before anything can fail, because Abort relies on these flags to tell whether the
    // database may be emptied.
    existed_ = v_.databaseExists;
    // A database without a job may still hold a board, or other work, which a load appends to and a
    // failed load must not take with it.
    heldWork_ = !existed_ && DatabaseHoldsWork(sh_);
    k.DbTraces.Extents(1);
    hasBoard_ = existed_ || sh_.result().status == 0;
    if (!ArtworkNamed(sh_, v_.artwork)) return false;
    file_ = ArtworkFileOpen(sh_, v_.artwork);
    if (!file_) return false;
    reader_ = std::make_unique<ArtworkItemReader>(*file_);
    // On success the reader stands before the first graphics item, where the caller's loop carries
    // on.
    if (!ArtworkListsRead(*reader_, v_.header, v_.tables)) {
        Abort(kWrongFormat);
        return false;
    }
    // A refusal only closes the file. It does not go through Abort, as there is no error to show
    // and the database is unchanged.
    if (AppendConfirm(sh_, v_.confirm, appending()) != 0) {
        close();
        return false;
    }
    return hasBoard_ || outline();
}

// Stores the artwork's extents as a closed rectangle around the offset. Extents of 4000 by 3000
// with offset 100,0 give x -1900 to 2100 and y -1500 to 1500.
bool ArtworkLoadFrame::outline() {
    KernelClient& k = sh_.kernel();
    const ArtworkHeader& h = v_.header;
    const double halfX = (static_cast<double>(h.xmax) - h.xmin) * 0.5;
    const double halfY = (static_cast<double>(h.ymax) - h.ymin) * 0.5;
    // Tested as doubles before rounding, so that huge values never reach the integer conversion;
    // the negated form also turns away a NaN.
    if (!(std::fabs(halfX) <= kBoardLimit && std::fabs(halfY) <= kBoardLimit)) {
        Abort(kBoardTooLarge);
        return false;
    }
    const int hx = nearestInteger(halfX);
    const int hy = nearestInteger(halfY);
    const int x1 = -hx + v_.offset.x;
    const int y1 = -hy + v_.offset.y;
    const int x2 = hx + v_.offset.x;
    const int y2 = hy + v_.offset.y;
    // The database holds no point off the board: an outline pushed beyond it by the offset would
    // lose its corners, and the artwork's own items would stop the load there anyway.
    if (!onBoard(x1) || !onBoard(y1) || !onBoard(x2) || !onBoard(y2)) {
        warningBeep(sh_);
        Abort(kOffBoard);
        return false;
    }
    k.DbTraces.Extents(1);
    // Copied now, since the calls below may overwrite the word.
    const int16_t outline = sh_.words().R(10);
    k.DbTraces.Delete(outline);
    k.DbTraces.Create(outline);
    if (sh_.result().status != 0) {
        Abort(kTracesFull);
        return false;
    }
    // The first corner is repeated as the fifth point to close the rectangle.
    const int corners[5][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
    for (const auto& c : corners) {
        k.DbTraces.AppendPoint(outline, -1, 1, 0, 0, c[0], c[1]);
        if (sh_.result().status != 0) {
            Abort(kTracesFull);
            return false;
        }
    }
    return true;
}

void ArtworkLoadFrame::Prepare() {
    KernelClient& k = sh_.kernel();
    k.View.Set(0, 0, zoom_());
    k.View.Reset11(0, 0);
    k.Gfx.ClearView();
    k.Gfx.SetDrawState(0, 1);
    k.Grid.Op23(1);
    sh_.MessageText = std::string(appending() ? "Appending " : "Creating ") + v_.jobName + "  Wait .... ";
    sh_.MessageLine();
    // The load that makes the board outline fixes the board's frame; every later one keeps to it.
    std::optional<BoardFrame> frame = hasBoard_ ? BoardFrameRead(sh_) : std::nullopt;
    // A board without a stored frame takes this artwork's. If it cannot be stored, it still serves
    // for this load.
    if (!frame) {
        frame = BoardFrameOf(v_.header);
        BoardFrameWrite(sh_, *frame);
    }
    // The offset belongs to this load and is not part of the stored frame, so each layer can be
    // shifted on its own.
    transform_.SetUp(*frame, v_.offset);
}

// Closes the file, so the caller must not touch reader() afterwards; the pad loader returns at
// once.
void ArtworkLoadFrame::Abort(std::string_view message) {
    close();
    sh_.MessageText = std::string(message);
    sh_.MessageLine();
    // Only a database that held nothing before this load is emptied again.
    if (!appending()) NewLayoutDatabase(sh_, v_, zoom_(), false);
}

void ArtworkLoadFrame::Done() {
    KernelClient& k = sh_.kernel();
    close();
    k.View.Set(0, 0, zoom_());
    // An empty std::function throws when called, hence the test.
    if (redraw_) redraw_();
    // Shown after the redraw, which clears the message line.
    sh_.MessageText =
        appending() ? "Database " + v_.jobName + " appended OK " : "Database " + v_.jobName + "created OK ";
    sh_.MessageLine();
    // From here on the next load asks first and appends. The message above is not affected, as
    // appending() uses the flags taken in Start.
    v_.databaseExists = true;
    k.Menu.Select(builder_menu::kLoad, 0);
    k.Menu.Refresh();
}

}  // namespace aw
