#pragma once
// What the operator points at: the component pin under the cursor with the data of its component,
// the geometry of a pin or symbol entry, a rubber-band box between two picks, the nearest line of
// the artwork symbol and the trace segment under the cursor. Every routine reports in
// ResultBlock.Status (0 found, not 0 nothing found or cancelled) and keeps its result here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/view_control.h"

namespace aw {

inline constexpr int16_t kArtworkSymbol = -10001;  // "@DES": its LINE elements are the artwork lines
inline constexpr std::string_view kArtworkPadMark = "@GRB";  // string 1 of an artwork pad component
inline constexpr std::string_view kUndefinedName = "undefin.";

// String k of a component, or an empty string when it has none.
std::string ComponentStringGet(Shell& shell, int16_t component, int16_t stringNumber);

// Which pins of artwork pad components the pin pick passes over.
enum class ArtworkPadFilter {
    None,      // every pin counts
    FirstPin,  // pin 1 of an artwork pad component is nothing found
    AnyPin,    // no pin of an artwork pad component counts: the search looks past them
};

struct PickingSettings {
    ArtworkPadFilter artworkPads = ArtworkPadFilter::None;
    bool keepsEntryPosition = false;  // the component program also keeps the pin in symbol coordinates
    std::string_view boxPrompt = "<F10> to CANCEL";
};

// The five placement words (X, Y, p, r, mi) as the kernel reads them (R1, R2, R8, R9, R7).
using PlacementWords = std::array<int16_t, 5>;

struct PickedComponent {
    int16_t handle = 0;
    int16_t pin = 0;
    int16_t flags = 0;
    int16_t symbol = 0;
    int16_t device = 0;
    std::string name;
    std::string string1;
    PlacementWords placement{};
    PlacementWords nameText{};
    std::string symbolName;
    int16_t symbolHeader = 0;
    std::string deviceName;
    // The pin in symbol coordinates (component program only).
    int16_t entryX = 0;
    int16_t entryY = 0;
};

struct PinGeometry {
    int16_t x = 0;
    int16_t y = 0;
    // In the argument order of DbSymbols.AddEntry: CL, CM, SL, SM, ML, hole, hole category.
    std::array<int16_t, 7> pad{};
    int16_t shape = 0;  // PadShapeWord
};

struct PickBox {
    int16_t x = 0;
    int16_t y = 0;
    int16_t dx = 0;  // half sizes, never negative
    int16_t dy = 0;
};

struct ArtworkLine {
    int16_t element = 0;
    int16_t continuation = 0;
    int16_t type = 0;
    int16_t layer = 0;
    int16_t width = 0;
    int16_t r9 = 0;
    int16_t r11 = 0;
    int16_t flags = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TraceSegment {
    int16_t trace = 0;
    int16_t point = 0;  // the segment runs from point - 1 to point
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t flags = 0;  // of the start point
    int16_t width = 0;
    int16_t layer = 0;
};

class Picking final {
public:
    Picking(Shell& shell, ViewControl& view, CommonEvents& events, PickingSettings settings = {});

    PickingSettings& settings() { return settings_; }

    PickedComponent Component;
    PinGeometry Pin;
    PickBox Box;
    ArtworkLine Line;
    TraceSegment Segment;
    // The first word of the pin search; the kernel does not look at it.
    int16_t PinSearchWord = 0;
    // The component program's cursor read-out, run on every movement of the box.
    std::function<void(const CursorPick&)> cursorReadout;

    int16_t PickComponentPad(int16_t x, int16_t y);
    int16_t PickComponentPadExact(int16_t x, int16_t y);
    int16_t PickComponentPadWithin(int16_t x, int16_t y, int16_t tolerance);
    // Fills the component record from the DbComponents.Info just called.
    int16_t PickedComponentInfo(int16_t component);
    int16_t PadGeometry(int16_t component, int16_t pin);
    int16_t EntryGeometry(int16_t symbol, int16_t entry);
    // From the pick's position to a second pick; the pick's position ends as the box's centre.
    int16_t RubberBandBox(CursorPick& pick);
    int16_t PickArtworkLine(int16_t x, int16_t y);
    int16_t PickTraceSegment(int16_t x, int16_t y);

private:
    int16_t pickPad(int16_t x, int16_t y, int16_t tolerance);
    int16_t findPad(int16_t x, int16_t y, int16_t tolerance, std::vector<int16_t>& passed);
    int16_t readGeometry(bool placedPin, int16_t owner, int16_t number);
    int16_t report(int16_t status);

    Shell& sh_;
    KernelClient& k_;
    ViewControl& view_;
    CommonEvents& events_;
    PickingSettings settings_;
};

}  // namespace aw
