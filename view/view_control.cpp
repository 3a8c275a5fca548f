/*
 * Controls the scale and centre of the view and keeps the zoom menu, the stored zoom parameter and
 * the pick tolerance in step with them. Handle and AltKeyZoom turn menu picks and keys into a
 * preset, and applyZoom carries it out by recording the values, setting the view and then
 * redrawing. FitAll bypasses that path: it shows a temporary overall view and leaves Zoom alone,
 * so PanByPointer can return to the selected preset at a new centre.
 */
#include "view/view_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "view/grid_switches.h"

namespace aw {

MenuEntryInfo readMenuEntry(Shell& shell, int16_t menu, int16_t entry) {
    shell.kernel().Menu.GetEntry(menu, entry);
    const ResultBlock& r = shell.result();
    // Entry 0 stands for the menu as a whole, and callers read the menu word as its selected
    // entry. For other entries it is replaced by 0.
    return MenuEntryInfo{r.status, r.value, entry == 0 ? r.menu : int16_t{0}};
}

int nearestInteger(double v) {
    // Infinities go to the matching end of the int range; NaN fails the comparison and gives the
    // maximum.
    if (!std::isfinite(v)) return v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes first so that
    // the value still fits an int.
    return static_cast<int>(std::lround(v));
}

void pickClick(Shell& shell) {
    shell.context().speaker.sound(50, 1);
}

void warningBeep(Shell& shell) {
    shell.context().speaker.beep();
}

ViewControl::ViewControl(Shell& shell, ViewSettings settings)
    : sh_(shell), k_(shell.kernel()), settings_(settings) {}

void ViewControl::ReadZoom() {
    Zoom = k_.Param.Get(settings_.zoomByte);
    // The tolerance is tied to the zoom at a factor of two here, in applyZoom and in
    // ZoomEntrySync; a change to the factor must reach all three.
    PickTolerance = static_cast<int16_t>(2 * Zoom);
}

int16_t ViewControl::presetValue(int16_t entry) {
    return readMenuEntry(sh_, settings_.viewMenu, entry).value;
}

void ViewControl::Redraw() {
    // A program that installs its own redraw replaces the common one entirely.
    if (redraw)
        redraw();
    else
        RedrawView(k_);
}

// LastZoom records what is on the screen. After FitAll it holds the fit zoom and so may differ
// from Zoom.
void ViewControl::setView(int16_t x, int16_t y, int16_t z) {
    LastCentre = BoardPosition{x, y};
    LastZoom = z;
    k_.View.Set(x, y, z);
}

bool ViewControl::applyZoom(int16_t x, int16_t y, int16_t z) {
    // An entry without a zoom value (the heading, a caption) would leave the view without a scale.
    if (z < 1) {
        k_.Gfx.Refresh();
        return false;
    }
    Zoom = z;
    // The doubling is done in int and capped, since a zoom of 20000 would give 40000, more than an
    // int16_t holds.
    PickTolerance = static_cast<int16_t>(std::min(2 * z, 32767));
    setView(x, y, z);
    k_.Param.Set(settings_.zoomByte, z);
    Redraw();
    return true;
}

void ViewControl::CentreAtSelectedZoom(int16_t x, int16_t y) {
    int16_t selected = readMenuEntry(sh_, settings_.viewMenu, 0).current;
    // Without a selected entry there is no preset to take a zoom from, so the view stays where it
    // is.
    if (selected == 0) {
        k_.Gfx.Refresh();
        return;
    }
    applyZoom(x, y, presetValue(selected));
}

void ViewControl::Handle(CursorPick& pick) {
    switch (pick.entry) {
        case 1: {
            int16_t selected = readMenuEntry(sh_, settings_.viewMenu, 0).current;
            // The menu is synchronised when nothing is selected or when the selected preset no
            // longer matches Zoom, for example after its value was changed.
            if (selected == 0 || presetValue(selected) != Zoom) ZoomEntrySync();
            k_.Menu.Show(0, 1);
            k_.Gfx.Refresh();
            return;
        }
        // The fit zoom is passed on because PanByPointer needs the scale of the overall view to
        // size its frame.
        case 4: {
            int16_t fit = FitAll();
            if (settings_.cursorOptionBeforePan) k_.View.Mode42(0);
            PanByPointer(fit, pick);
            return;
        }
        // The centre is written back into the pick, so the caller goes on with the position now
        // shown.
        case 5:
            pick.x = 0;
            pick.y = 0;
            CentreAtSelectedZoom(0, 0);
            return;
        case 6:
            if (findComponent) {
                // An empty answer leaves view and pick unchanged. Without a findComponent
                // callback, entry 6 is treated as a preset like the default entries.
                if (auto at = findComponent()) {
                    pick.x = at->x;
                    pick.y = at->y;
                    CentreAtSelectedZoom(at->x, at->y);
                }
                return;
            }
            break;
        default:
            break;
    }
    // Preset entries zoom around the pick's position; an entry whose value is below 1 ends in
    // applyZoom with a mere refresh.
    applyZoom(pick.x, pick.y, presetValue(pick.entry));
}

void ViewControl::ZoomEntrySync() {
    Zoom = k_.Param.Get(settings_.zoomByte);
    PickTolerance = static_cast<int16_t>(2 * Zoom);
    for (int16_t e = kFirstPreset; e <= kLastPreset; ++e) {
        if (presetValue(e) == Zoom) {
            k_.Menu.Select(settings_.viewMenu, e);
            return;
        }
    }
    // No preset matches the stored zoom, so parameter, view and menu are all set to the fallback
    // and the centre returns to the origin. Nothing is redrawn here.
    Zoom = kFallbackZoom;
    PickTolerance = 2 * kFallbackZoom;
    k_.Param.Set(settings_.zoomByte, kFallbackZoom);
    setView(0, 0, kFallbackZoom);
    k_.Menu.Select(settings_.viewMenu, kFallbackEntry);
}

BoardPosition ViewControl::windowSize() const {
    // The drawing area as the kernel gave it when the graphics screen was taken.
    return BoardPosition{std::max<int16_t>(sh_.StartX, 1), std::max<int16_t>(sh_.StartY, 1)};
}

bool ViewControl::boardBox(Box& box) {
    k_.DbTraces.Extents(1);
    // A failure leaves the box as the caller set it up; LayoutAndSymbol relies on this when it
    // goes on to widen it by the symbol.
    if (sh_.result().status != 0) return false;
    RegisteredWords& w = sh_.words();
    box = Box{w.R(1), w.R(2), w.R(3), w.R(4)};
    return true;
}

void ViewControl::widenBySymbol(Box& box) {
    RegisteredWords& w = sh_.words();
    // Has to run after each of the two lookups, since the second refills the words. A failed
    // lookup adds nothing.
    auto widen = [&] {
        if (sh_.result().status != 0) return;
        box.minX = std::min<int>(box.minX, w.R(1));
        box.minY = std::min<int>(box.minY, w.R(2));
        box.maxX = std::max<int>(box.maxX, w.R(3));
        box.maxY = std::max<int>(box.maxY, w.R(4));
    };
    k_.DbSymbols.EntryExtents(EditSymbol, 1, 0, 0, 4, 0, 0);
    widen();
    k_.DbSymbols.ElementExtents(EditSymbol, 0, 0, 4, 0, 0, 15);
    widen();
}

int16_t ViewControl::FitAll() {
    constexpr int kUnknownExtent = 1000;
    int w = kUnknownExtent;
    int h = kUnknownExtent;
    const bool layoutShown = k_.Param.Get(param_byte::kViewContent) == 0;
    Box box;
    switch (settings_.fit) {
        case FitExtents::Layout:
            if (layoutShown && boardBox(box)) {
                w = box.maxX - box.minX;
                h = box.maxY - box.minY;
            }
            break;
        case FitExtents::LayoutOrSymbol:
            if (layoutShown) {
                if (boardBox(box)) {
                    w = box.maxX - box.minX;
                    h = box.maxY - box.minY;
                }
            } else {
                widenBySymbol(box);
                w = box.maxX - box.minX;
                h = box.maxY - box.minY;
            }
            break;
        case FitExtents::LayoutAndSymbol:
            if (layoutShown) boardBox(box);
            widenBySymbol(box);
            w = box.maxX - box.minX;
            h = box.maxY - box.minY;
            break;
    }
    // An empty or flat extent gives no usable scale, so both sides take the default, even if just
    // one of them was zero.
    if (w <= 0 || h <= 0) w = h = kUnknownExtent;
    BoardPosition size = windowSize();
    // The tighter direction decides, with 10 added as a margin. An extent of 6000 by 3000 in a
    // window of 600 by 400 gives 10 and 8, hence a fit of 20.
    int fit = std::max(nearestInteger(static_cast<float>(w) / static_cast<float>(size.x)),
                       nearestInteger(static_cast<float>(h) / static_cast<float>(size.y))) +
              10;
    auto fitZoom = static_cast<int16_t>(std::min(fit, 32767));
    setView(0, 0, fitZoom);
    Redraw();
    return fitZoom;
}

void ViewControl::PanByPointer(int16_t fit, CursorPick& pick) {
    const BoardPosition size = windowSize();
    const ResultBlock& r = sh_.result();
    bool restart = true;
    for (;;) {
        if (restart) {
            k_.Gfx.SetDrawState(1, 1);
            k_.Gfx.Refresh();
            restart = false;
        }
        k_.Cursor.Track(1);
        pick.x = r.x;
        pick.y = r.y;
        // Event and position are copied out now because the menu read below answers in the same
        // result block.
        const bool event = r.event == 1;
        // An event with an item below 8 does not choose a centre; the draw state is set again and
        // tracking goes on.
        if (event && r.item < 8) {
            restart = true;
            continue;
        }
        const int16_t x = pick.x;
        const int16_t y = pick.y;
        int16_t selected = readMenuEntry(sh_, settings_.viewMenu, 0).current;
        if (selected == 0) {
            // Selects an entry, so the frame appears on the next turn and a click made in this
            // turn still has a zoom to use.
            ZoomEntrySync();
        } else {
            // The frame shows what the preset would cover within the overall view. With preset 10,
            // fit 20 and a width of 600, s is 0.25 and the half width 150.
            double s = static_cast<double>(presetValue(selected)) / (2.0 * std::max<int16_t>(fit, 1));
            int hw = nearestInteger(size.x * s);
            int hh = nearestInteger(size.y * s);
            // A frame larger than the window is drawn just inside its edge instead: 295 to either
            // side for a width of 600.
            if (hw > size.x * 0.5) hw = nearestInteger((size.x - 10) * 0.5);
            if (hh > size.y * 0.5) hh = nearestInteger((size.y - 10) * 0.5);
            k_.View.Window(x, y, hw, hh);
        }
        if (!event) continue;
        // A click beyond the pan limit is refused with a beep and the operator can point again.
        if (std::abs(x) > kPanLimit || std::abs(y) > kPanLimit) {
            warningBeep(sh_);
            continue;
        }
        CentreAtSelectedZoom(x, y);
        return;
    }
}

void ViewControl::AltKeyZoom(const CursorPick& pick) {
    int16_t key = k_.AuxParam.Get(param_word::kLastKeyWord);
    BoardPosition centre;
    int step = 0;
    int16_t end = 0;
    switch (key) {
        case zoom_keys::kAltU:
            step = 1, end = kLastPreset;
            break;
        case zoom_keys::kAlt1:
            centre = {pick.x, pick.y}, step = 1, end = kLastPreset;
            break;
        case zoom_keys::kAltD:
            step = -1, end = kFirstPreset;
            break;
        case zoom_keys::kAlt2:
            centre = {pick.x, pick.y}, step = -1, end = kFirstPreset;
            break;
        default:
            return;
    }
    pickClick(sh_);
    // The key is cleared once recognised, otherwise the next event would zoom again.
    k_.AuxParam.Set(param_word::kLastKeyWord, 0);
    int16_t e = kFirstPreset;
    while (e <= kLastPreset && presetValue(e) != Zoom) ++e;
    // A zoom that matches no preset has no neighbour to step to, so the key has no further effect.
    if (e > kLastPreset) return;
    // At the last preset in the chosen direction the step would leave the preset range, so it
    // beeps and keeps the view.
    if (e == end) {
        warningBeep(sh_);
        return;
    }
    e = static_cast<int16_t>(e + step);
    k_.Menu.Select(settings_.viewMenu, e);
    k_.Menu.Refresh();
    // The draw state is set again only if the view changed; a preset without a usable zoom makes
    // applyZoom return false.
    if (applyZoom(centre.x, centre.y, presetValue(e))) k_.Gfx.SetDrawState(1, 1);
}

}  // namespace aw
