/*
 * Finds what lies at a board position and copies it into the public records. The kernel answers in
 * registered words and a transfer buffer that later calls refill, so the order of reads and calls
 * matters throughout. A pad pick runs from pickPad through findPad to PickedComponentInfo, while
 * the box, line and segment picks stand alone. When a line, segment or geometry lookup fails, its
 * record keeps the previous result, so callers must test the status first.
 */
#include "view/picking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace aw {

namespace {
int16_t clampToBoard(int16_t v) {
    return static_cast<int16_t>(std::clamp<int>(v, -ViewControl::kPanLimit, ViewControl::kPanLimit));
}
}  // namespace

std::string ComponentStringGet(Shell& shell, int16_t component, int16_t stringNumber) {
    shell.kernel().DbComponents.GetString(component, stringNumber);
    // The status is tested before the transfer buffer is read, because without a new string the
    // buffer may still hold an earlier one.
    if (shell.result().status != 0) return std::string();
    return shell.kernel().Xfer.Get();
}

Picking::Picking(Shell& shell, ViewControl& view, CommonEvents& events, PickingSettings settings)
    : sh_(shell), k_(shell.kernel()), view_(view), events_(events), settings_(settings) {}

// Stores the status as well as returning it, because helper calls made after the search may have
// left their own status in the result block.
int16_t Picking::report(int16_t status) {
    sh_.result().status = status;
    return status;
}

// The reach follows the view: at Zoom 10 the tolerance is 20.
int16_t Picking::PickComponentPad(int16_t x, int16_t y) {
    return pickPad(x, y, view_.PickTolerance);
}

int16_t Picking::PickComponentPadExact(int16_t x, int16_t y) {
    return pickPad(x, y, 1);
}

int16_t Picking::PickComponentPadWithin(int16_t x, int16_t y, int16_t tolerance) {
    return pickPad(x, y, tolerance);
}

int16_t Picking::pickPad(int16_t x, int16_t y, int16_t tolerance) {
    // Artwork pad components the search looked past: hidden from it until the pick is done.
    std::vector<int16_t> passed;
    // The status is kept in a local because the SetShown calls that bring the passed components
    // back come before the report.
    const int16_t status = findPad(x, y, tolerance, passed);
    for (int16_t c : passed) k_.DbComponents.SetShown(c, 1);
    return report(status);
}

// A turn of the loop either returns or hides one more component, so the search ends with an
// acceptable pin or with the kernel finding nothing.
int16_t Picking::findPad(int16_t x, int16_t y, int16_t tolerance, std::vector<int16_t>& passed) {
    RegisteredWords& w = sh_.words();
    for (;;) {
        k_.DbComponents.FindPinAt(PinSearchWord, 1, x, y, tolerance, tolerance);
        if (sh_.result().status != 0) return sh_.result().status;
        const int16_t component = w.R(10);
        const int16_t pin = w.R(3);
        // PickedComponentInfo reads the words and the name this call leaves behind, so nothing may
        // come between the two. Component and pin were saved first because the words are refilled
        // here.
        k_.DbComponents.Info(component);
        PickedComponentInfo(component);
        // Set after PickedComponentInfo, which resets the whole record and would wipe the pin.
        Component.pin = pin;
        if (Component.string1 == kArtworkPadMark) {
            // A leftover flash nearer than the pin sought does not hide it.
            if (settings_.artworkPads == ArtworkPadFilter::AnyPin) {
                k_.DbComponents.SetShown(component, 2);
                passed.push_back(component);
                continue;
            }
            // Reports nothing found although Component is already filled with the rejected pad.
            if (settings_.artworkPads == ArtworkPadFilter::FirstPin && pin == 1) return 1;
        }
        if (settings_.keepsEntryPosition) {
            k_.DbSymbols.GetEntry(Component.symbol, pin);
            Component.entryX = w.R(1);
            Component.entryY = w.R(2);
        }
        return 0;
    }
}

int16_t Picking::PickedComponentInfo(int16_t component) {
    RegisteredWords& w = sh_.words();
    Component = PickedComponent{};
    Component.handle = component;
    // The words and the name of the preceding Info call are taken before ComponentStringGet makes
    // its own kernel call and reuses the transfer buffer.
    Component.flags = w.R(6);
    Component.symbol = w.R(1);
    Component.device = w.R(2);
    Component.name = k_.Xfer.Get();
    Component.string1 = ComponentStringGet(sh_, component, 1);
    // Reads whatever the words hold at that moment, so it has to be called directly after GetData
    // or GetData2.
    auto placement = [&] { return PlacementWords{w.R(1), w.R(2), w.R(8), w.R(9), w.R(7)}; };
    k_.DbComponents.GetData(component);
    Component.placement = placement();
    k_.DbComponents.GetData2(component);
    Component.nameText = placement();
    k_.DbSymbols.Info(Component.symbol);
    if (sh_.result().status == 0) {
        Component.symbolHeader = w.R(1);
        Component.symbolName = k_.Xfer.Get();
    } else {
        // A missing symbol or device is no failure: the name becomes a placeholder, symbolHeader
        // stays 0 and the routine still reports 0.
        Component.symbolName = kUndefinedName;
    }
    k_.DbDevices.Info(Component.device);
    Component.deviceName = sh_.result().status == 0 ? k_.Xfer.Get() : std::string(kUndefinedName);
    return report(0);
}

int16_t Picking::readGeometry(bool placedPin, int16_t owner, int16_t number) {
    auto read = [&] {
        if (placedPin)
            k_.DbComponents.GetPin(owner, number);
        else
            k_.DbSymbols.GetEntry(owner, number);
        return sh_.result().status;
    };
    if (int16_t status = read(); status != 0) return status;
    RegisteredWords& w = sh_.words();
    // EntryShape answers in R6, so the record is read a second time for its own R6.
    k_.DbSymbols.EntryShape(1);
    Pin = PinGeometry{};
    Pin.shape = w.R(6);
    read();
    Pin.x = w.R(1);
    Pin.y = w.R(2);
    // R9 stands before R7 and R8 to keep the argument order of the pad array: index 4 is ML, index
    // 5 the hole.
    Pin.pad = {w.R(3), w.R(4), w.R(5), w.R(6), w.R(9), w.R(7), w.R(8)};
    return report(0);
}

int16_t Picking::PadGeometry(int16_t component, int16_t pin) {
    return readGeometry(true, component, pin);
}

int16_t Picking::EntryGeometry(int16_t symbol, int16_t entry) {
    return readGeometry(false, symbol, entry);
}

int16_t Picking::RubberBandBox(CursorPick& pick) {
    sh_.MessageText = settings_.boxPrompt;
    sh_.MessageLine();
    k_.Menu.Show(9, 0);
    // The first corner is pulled onto the pan limit if the pick lies beyond it, so the box starts
    // within range.
    const int16_t x0 = clampToBoard(pick.x);
    const int16_t y0 = clampToBoard(pick.y);
    int dx = 0;
    int dy = 0;
    k_.Gfx.Refresh();
    ResultBlock& r = sh_.result();
    for (;;) {
        k_.Cursor.Track(1);
        pick = CursorPick{r.menu, r.item, r.x, r.y};
        events_.EventPreprocess(pick);
        if (cursorReadout) cursorReadout(pick);
        // Outside the limit the last valid size is kept, so a click out there closes the box at
        // the size last drawn.
        if (std::abs(pick.x) <= ViewControl::kPanLimit && std::abs(pick.y) <= ViewControl::kPanLimit) {
            dx = pick.x - x0;
            dy = pick.y - y0;
        }
        // Read after EventPreprocess, which may withdraw the event; a pick of a quiet menu thus
        // does not close the box.
        const bool event = r.event == 1;
        k_.View.Reset11(0, 0);
        k_.Gfx.DrawRect(x0, y0, dx, dy);
        // Function key 3 does not cancel, since the pre-processing has redrawn the view and
        // cleared it. On a cancel Box keeps its previous value.
        if (sh_.functionKeyCode() != 0) return report(1);
        if (event) break;
    }
    // Works for a drag in either direction: from x 100 to 40, dx is -60, the centre is 70 and the
    // half width 30.
    Box.x = static_cast<int16_t>(nearestInteger(x0 + dx * 0.5));
    Box.y = static_cast<int16_t>(nearestInteger(y0 + dy * 0.5));
    Box.dx = static_cast<int16_t>(nearestInteger(std::fabs(dx * 0.5)));
    Box.dy = static_cast<int16_t>(nearestInteger(std::fabs(dy * 0.5)));
    pick.x = Box.x;
    pick.y = Box.y;
    return report(0);
}

int16_t Picking::PickArtworkLine(int16_t x, int16_t y) {
    RegisteredWords& w = sh_.words();
    const int16_t tolerance = view_.PickTolerance;
    int16_t continuation = 0;
    for (;;) {
        k_.DbSymbols.FindElementAt(kArtworkSymbol, continuation, 7, x, y, tolerance, tolerance);
        if (sh_.result().status != 0) return sh_.result().status;
        ArtworkLine line;
        line.element = w.R(14);
        // The continuation is taken before the tests below, so that skipping an element resumes
        // the search behind it instead of finding it again.
        line.continuation = continuation = w.R(15);
        line.type = w.R(10);
        if (line.type != 3) continue;
        line.layer = w.R(7);
        line.width = w.R(8);
        line.r9 = w.R(9);
        line.r11 = w.R(11);
        line.flags = w.R(6);
        line.x1 = w.R(1);
        line.y1 = w.R(2);
        line.x2 = w.R(3);
        line.y2 = w.R(4);
        // Distance of the cursor from the infinite line through the two end points.
        const double a = line.y1 - line.y2;
        const double b = line.x2 - line.x1;
        const double c = static_cast<double>(line.y2) * line.x1 - static_cast<double>(line.x2) * line.y1;
        // An element with coinciding end points has no direction and would make the distance
        // divide by zero.
        if (a == 0 && b == 0) continue;
        const double d = std::fabs(a * x + b * y + c) / std::sqrt(a * a + b * b);
        if (d > tolerance) continue;
        Line = line;
        return report(0);
    }
}

int16_t Picking::PickTraceSegment(int16_t x, int16_t y) {
    k_.DbTraces.FindSegmentAt(0, -1, x, y);
    if (sh_.result().status != 0) return sh_.result().status;
    RegisteredWords& w = sh_.words();
    TraceSegment s;
    s.trace = w.R(10);
    s.point = w.R(3);
    k_.DbTraces.GetPointAlt(s.trace, s.point);
    s.x2 = w.R(1);
    s.y2 = w.R(2);
    // The start point is read second because flags, width and layer below are taken from the words
    // it leaves.
    k_.DbTraces.GetPointAlt(s.trace, s.point - 1);
    s.x1 = w.R(1);
    s.y1 = w.R(2);
    s.flags = w.R(6);
    s.width = w.R(8);
    s.layer = w.R(7);
    Segment = s;
    return report(0);
}

}  // namespace aw
