#pragma once
// The view menu of the graphics programs: zoom presets, centring, fit-all with the pan that follows
// it, and zoom steps on Alt keys. The kernel holds and draws the view; this side chooses the zoom and
// the centre, keeps the menu's check mark on the entry of the current zoom and keeps the pick
// tolerance in step with the zoom.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "kernel/parameter_map.h"
#include "shell/shell.h"

namespace aw {

// The caller's copies of what the cursor tracking reported: menu, entry and board position.
struct CursorPick {
    int16_t menu = 0;
    int16_t entry = 0;
    int16_t x = 0;
    int16_t y = 0;
};

struct BoardPosition {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const BoardPosition&) const = default;
};

// What Menu.GetEntry tells of one entry: its text number, its value and (entry 0) the menu's
// current entry.
struct MenuEntryInfo {
    int16_t text = 0;
    int16_t value = 0;
    int16_t current = 0;
};
MenuEntryInfo readMenuEntry(Shell& shell, int16_t menu, int16_t entry);

// v rounded to the nearest integer, halves away from zero.
int nearestInteger(double v);

// The click that acknowledges a pick (50 Hz for one clock tick) and the warning beep.
void pickClick(Shell& shell);
void warningBeep(Shell& shell);

// Where the fit takes the extents of what is shown.
enum class FitExtents {
    Layout,           // the board outline; a symbol shown alone counts as 1000 x 1000 mils
    LayoutOrSymbol,   // the board while the layout is shown, else the symbol under edit alone
    LayoutAndSymbol,  // the board (when shown) widened by the symbol under edit
};

struct ViewSettings {
    int16_t viewMenu = 50;
    int zoomByte = param_byte::kLayoutZoom;  // the editors keep theirs in kSymbolZoom
    FitExtents fit = FitExtents::Layout;
    bool cursorOptionBeforePan = true;  // View.Mode42 (0) between the fit and the pan
};

// The extended keys that step the zoom (LastKeyWord: scan code x 256 + character code).
namespace zoom_keys {
inline constexpr int16_t kAltU = 0x1600;  // one entry on, about 0,0
inline constexpr int16_t kAltD = 0x2000;  // one entry back, about 0,0
inline constexpr int16_t kAlt1 = 0x7800;  // one entry on, about the cursor
inline constexpr int16_t kAlt2 = 0x7900;  // one entry back, about the cursor
}  // namespace zoom_keys

class ViewControl final {
public:
    static constexpr int16_t kFirstPreset = 11;
    static constexpr int16_t kLastPreset = 17;
    static constexpr int16_t kFallbackZoom = 10;
    static constexpr int16_t kFallbackEntry = 14;
    static constexpr int16_t kPanLimit = 16000;

    explicit ViewControl(Shell& shell, ViewSettings settings = {});
    ViewControl(const ViewControl&) = delete;
    ViewControl& operator=(const ViewControl&) = delete;

    ViewSettings& settings() { return settings_; }
    const ViewSettings& settings() const { return settings_; }

    // The program's current zoom and the pick tolerance of the searches (twice the zoom).
    int16_t Zoom = kFallbackZoom;
    int16_t PickTolerance = 2 * kFallbackZoom;
    // The centre and zoom the view was last set to here (the component program shows the layout
    // again with them after it showed a symbol alone).
    BoardPosition LastCentre;
    int16_t LastZoom = kFallbackZoom;
    // The symbol under edit (EditSymbol), for the editors' fit.
    int16_t EditSymbol = 0;

    // The program's own redraw (the builder and the Gerber input also draw the artwork); RedrawView
    // when empty.
    std::function<void()> redraw;
    // Entry 6 of the recreation programs: asks for a component name and gives its position.
    std::function<std::optional<BoardPosition>()> findComponent;

    // Takes the zoom from the zoom byte, as the programs do at start.
    void ReadZoom();
    // A pick of the view menu; may move the caller's position (centring, pan).
    void Handle(CursorPick& pick);
    // Check-marks the preset of the current zoom; without one the view goes back to zoom 10.
    void ZoomEntrySync();
    // Shows everything at the fit zoom about 0,0 and returns that zoom; the program's zoom stays.
    int16_t FitAll();
    // The operator moves the frame of the selected preset and picks the new centre.
    void PanByPointer(int16_t fit, CursorPick& pick);
    // Steps along the presets on Alt-U, Alt-D, Alt-1 and Alt-2.
    void AltKeyZoom(const CursorPick& pick);
    // The view at the zoom of the menu's selected entry about (x, y); only a refresh without one.
    void CentreAtSelectedZoom(int16_t x, int16_t y);

    // The value of entry e of the view menu.
    int16_t presetValue(int16_t entry);
    void Redraw();

private:
    // Takes z as the program's zoom (tolerance and zoom byte with it) and sets the view; a value
    // that is no zoom changes nothing.
    bool applyZoom(int16_t x, int16_t y, int16_t z);
    void setView(int16_t x, int16_t y, int16_t z);
    BoardPosition windowSize() const;
    struct Box {
        int minX = 32000, minY = 32000, maxX = -32000, maxY = -32000;
    };
    void widenBySymbol(Box& box);
    bool boardBox(Box& box);

    Shell& sh_;
    KernelClient& k_;
    ViewSettings settings_;
};

}  // namespace aw
