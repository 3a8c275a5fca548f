// The graphics display options of the setup program: background, input/help line text and raster
// colours, and the display state and colour of the sixteen layers in two layer sets, chosen with the
// program's graphics menus. Each choice reaches the kernel at once; the setup file follows when the
// screen is left.
#include <string>

#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "setup/awconfig.h"

namespace aw {

namespace {

namespace pos = setup_position;

constexpr int16_t kOptionsMenu = 0;
constexpr int16_t kLayerDisplayMenu = 100;
constexpr int16_t kFirstSetColourMenu = 101;
constexpr int16_t kPaletteMenu = 102;
constexpr int16_t kSecondSetColourMenu = 103;
constexpr int16_t kLeaveEntry = 1;
constexpr int16_t kTextColourEntry = 3;
constexpr int16_t kBackgroundEntry = 4;
constexpr int16_t kRasterEntry = 7;
constexpr int16_t kLayerDisplayEntry = 10;
constexpr int16_t kFirstSetEntry = 11;
constexpr int16_t kSecondSetEntry = 15;
constexpr int16_t kPaletteEnd = 1;
constexpr int kLayers = 16;
// The second set's menu offers layers 0..11.
constexpr int kSecondSetLayers = 12;
constexpr int16_t kSwatchState = 3;
constexpr int16_t kGridRaster = 50;

struct Pick {
    int16_t menu;
    int16_t entry;
    int16_t value;
    std::string text;
};

// Waits for a pick of a menu entry; a pick with no entry waits again.
Pick pickWait(Shell& sh) {
    KernelClient& k = sh.kernel();
    for (;;) {
        k.Gfx.Refresh();
        k.Cursor.Track();
        const ResultBlock& r = sh.result();
        if (r.event != 1 || r.item == 0) continue;
        Pick pick{r.menu, r.item, 0, {}};
        k.Menu.GetEntry(pick.menu, pick.entry);
        pick.value = r.value;
        const int16_t textNumber = r.status;
        k.Text.Get(textNumber);
        pick.text = k.Xfer.Get(10);
        return pick;
    }
}

void message(Shell& sh, std::string_view text) {
    sh.kernel().Gfx.Message(9, text);
}

// A layer set: display states and colours from `shownAt` and `colourAt`, its colour menu and the
// layers that menu offers.
struct LayerSet {
    int shownAt;
    int colourAt;
    int16_t menu;
    int firstEntry;
    int layersOffered;
};
constexpr LayerSet kFirstSet{pos::kFirstLayerShown, pos::kFirstLayerColour, kFirstSetColourMenu, 2, kLayers};
constexpr LayerSet kSecondSet{pos::kFirstSecondSetShown, pos::kFirstSecondSetColour, kSecondSetColourMenu, 6,
                              kSecondSetLayers};

void setShow(Shell& sh, const ParameterBlock& p, const LayerSet& set) {
    KernelClient& k = sh.kernel();
    for (int e = set.firstEntry; e <= 17; ++e) k.Menu.SetEntryState(set.menu, e, kSwatchState);
    for (int layer = 0; layer < kLayers; ++layer) {
        k.Layer.SetVisible(layer, p.P(set.shownAt + layer));
        k.Layer.SetColour(layer, p.P(set.colourAt + layer));
    }
}

void setTexts(Shell& sh, const LayerSet& set) {
    KernelClient& k = sh.kernel();
    for (int layer = 0; layer < kLayers; ++layer) {
        k.Layer.GetVisible(layer);
        const int16_t colour = sh.result().y;
        k.Xfer.Put(layer < set.layersOffered ? "CURRENT COLOR = " + basicIntegerText(colour) : "  ");
        k.Menu.SetEntryText(set.menu, 17 - layer);
    }
}

void PaletteShow(Shell& sh, int16_t current) {
    KernelClient& k = sh.kernel();
    // Each layer in its own number's colour while the palette is up.
    for (int layer = 0; layer < kLayers; ++layer) k.Layer.SetColour(layer, layer);
    for (int e = 2; e <= 17; ++e) k.Menu.SetEntryState(kPaletteMenu, e, 0);
    k.Menu.Select(kPaletteMenu, 17 - current);
    k.Menu.Show(kPaletteMenu, 0);
}

// A pick in the palette; picks of any other menu wait again, so that only a colour sets a colour.
Pick palettePick(Shell& sh) {
    for (;;) {
        Pick pick = pickWait(sh);
        if (pick.menu == kPaletteMenu) return pick;
    }
}

}  // namespace

void AwConfig::displayOptions() {
    KernelClient& k = sh_.kernel();
    ParameterBlock& p = setup_.parameters;
    sh_.GraphicsModeScreen();
    k.Gfx.ClearView();
    k.Menu.Select(kOptionsMenu, 0);
    k.Layer.Apply();
    k.Menu.Show(kOptionsMenu, 0);
    k.Param.Set(param_byte::kViewResetPending, 1);
    k.Param.Set(param_byte::kSelectionWord20, 0);
    k.View.Set(0, 0, 1);
    k.Grid.Show(kGridRaster);

    // A colour of the screen: the background and the text colour may not be the same.
    auto screenColour = [&](int position, std::string_view what, int byte, int conflictPosition) {
        PaletteShow(sh_, p.P(position));
        const std::string text = "Assign COLOR for " + std::string(what);
        message(sh_, text);
        for (;;) {
            const Pick pick = palettePick(sh_);
            if (pick.entry == kPaletteEnd) break;
            if (conflictPosition != 0 && pick.value == p.P(conflictPosition)) {
                sh_.context().speaker.beep();
                continue;
            }
            changed_ = true;
            p.P(position) = pick.value;
            k.Param.Set(byte, pick.value);
            if (byte == param_byte::kRasterColour) k.Grid.Show(kGridRaster);
            message(sh_, text);
            k.Menu.Select(kPaletteMenu, pick.entry);
        }
        // The root menu again; the layers keep the palette's colours until a set is shown.
        k.Menu.Show(kOptionsMenu, 0);
    };
    auto layerColour = [&](const LayerSet& set, const Pick& layerPick) {
        const int layer = layerPick.value;
        if (layer < 0 || layer >= set.layersOffered) return;
        PaletteShow(sh_, p.P(set.colourAt + layer));
        message(sh_, "Assign COLOR for " + layerPick.text);
        for (;;) {
            const Pick pick = palettePick(sh_);
            if (pick.entry == kPaletteEnd) break;
            p.P(set.colourAt + layer) = pick.value;
            changed_ = true;
        }
        for (int l = 0; l < kLayers; ++l) k.Layer.SetColour(l, p.P(set.colourAt + l));
        k.Menu.Show(set.menu, 1);
        setTexts(sh_, set);
    };

    for (;;) {
        message(sh_, "SELECT OPTION");
        const Pick pick = pickWait(sh_);
        if (pick.menu == kOptionsMenu) {
            switch (pick.entry) {
                case kLeaveEntry:
                    sh_.TextModeScreen();
                    return;
                case kLayerDisplayEntry:
                case kFirstSetEntry:
                    setShow(sh_, p, kFirstSet);
                    setTexts(sh_, kFirstSet);
                    k.Menu.Show(pick.entry == kLayerDisplayEntry ? kLayerDisplayMenu : kFirstSetColourMenu,
                                0);
                    break;
                case kSecondSetEntry:
                    setShow(sh_, p, kSecondSet);
                    setTexts(sh_, kSecondSet);
                    k.Menu.Show(kSecondSetColourMenu, 0);
                    break;
                case kBackgroundEntry:
                    screenColour(pos::kBackgroundColour, "BACKGROUND", param_byte::kBackgroundColour,
                                 pos::kHelpTextColour);
                    break;
                case kTextColourEntry:
                    screenColour(pos::kHelpTextColour, "Input/Help Line TEXT", param_byte::kHelpTextColour,
                                 pos::kBackgroundColour);
                    break;
                case kRasterEntry:
                    screenColour(pos::kRasterColour, "Visible RASTER ", param_byte::kRasterColour, 0);
                    break;
                default:
                    break;
            }
        } else if (pick.menu == kLayerDisplayMenu) {
            const int layer = pick.value;
            if (layer < 0 || layer >= kLayers) continue;
            k.Layer.GetVisible(layer);
            const int16_t state = static_cast<int16_t>(sh_.result().x ^ 1);
            k.Layer.SetVisible(layer, state);
            p.P(pos::kFirstLayerShown + layer) = state;
            changed_ = true;
        } else if (pick.menu == kFirstSetColourMenu) {
            layerColour(kFirstSet, pick);
        } else if (pick.menu == kSecondSetColourMenu) {
            layerColour(kSecondSet, pick);
        }
    }
}

}  // namespace aw
