#pragma once
// What the symbol editor and the block and shape programs hold while they work on one symbol: the
// symbol and its kind, the modes, the layer and width selections, the units of typed values and the
// read-out, the construction and reference points, and the item in hand. Nothing of it survives a
// chain; every change to the symbol goes to the kernel at once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/arc_geometry.h"
#include "editor/symbol_primitive.h"
#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/view_control.h"

namespace aw {

// The menus of the library's set that the editors work with.
namespace editor_menu {
inline constexpr int16_t kConnection = 6;
inline constexpr int16_t kUnits = 9;
inline constexpr int16_t kOutlineCopies = 14;
inline constexpr int16_t kConductorCopies = 17;
inline constexpr int16_t kEntryCopies = 19;
inline constexpr int16_t kMain = 20;
inline constexpr int16_t kView = 21;
inline constexpr int16_t kGrid = 22;
inline constexpr int16_t kEntryPads = 23;
inline constexpr int16_t kWidths = 25;
inline constexpr int16_t kDisplay = 26;
inline constexpr int16_t kInquiry = 27;
inline constexpr int16_t kWidthChange = 29;
inline constexpr int16_t kOutlines = 30;
inline constexpr int16_t kEntries = 31;
inline constexpr int16_t kTextClassChange = 32;
inline constexpr int16_t kTextClass = 33;
inline constexpr int16_t kConductorEdit = 34;
inline constexpr int16_t kPath = 35;
inline constexpr int16_t kConductors = 36;
inline constexpr int16_t kOutlineInput = 37;
inline constexpr int16_t kOutlineEdit = 38;
inline constexpr int16_t kConstruction = 40;
inline constexpr int16_t kReference = 41;
inline constexpr int16_t kConductorCreate = 42;
inline constexpr int16_t kConductorInput = 43;
inline constexpr int16_t kOutlineCreate = 47;
inline constexpr int16_t kDrag = 57;
inline constexpr int16_t kLayoutFlags = 99;
inline constexpr int16_t kLayerDisplay = 100;
inline constexpr int16_t kConductorLayers = 101;
inline constexpr int16_t kLayerChange = 102;
inline constexpr int16_t kOutlineLayers = 103;
inline constexpr int16_t kAltLayer = 105;
}  // namespace editor_menu

// The function keys as FunctionKeyCode holds them.
namespace editor_key {
inline constexpr int16_t kF1 = 1, kF2 = 2, kF3 = 3, kF4 = 4, kF5 = 5, kF6 = 6, kF7 = 7, kF8 = 8, kF9 = 9,
                         kF10 = 10;
}

struct ConstructionPointSlot {
    int16_t x = 0;
    int16_t y = 0;
    bool set = false;
};

// An entry as DbSymbols.GetEntry reports it.
struct EntryData {
    int16_t x = 0, y = 0;
    // P.CL, P.CM, P.SL, P.SM, P.ML, HOLE, H.cat
    std::array<int16_t, 7> pads{};
    int16_t shape = 0;
    int16_t labelX = 0, labelY = 0;
};

// The primitive or entry the last pick took up.
struct ItemInHand {
    int16_t kind = 0;  // an element type, or primitive_type::kEntry
    int16_t number = 0;
    Primitive primitive;
    std::array<int16_t, 5> asPicked{};  // the geometry as picked, to cancel a drag
    EntryData entry;
    PrimitiveEndPoints ends;
    int16_t continuation = 0;
    // A LINE re-oriented for a move: from its picked end (x1, y1) to the other end.
    int16_t vx = 0, vy = 0;
    bool isEntry() const { return kind == primitive_type::kEntry; }
};

class SymbolEditing final {
public:
    SymbolEditing(Shell& shell, ViewControl& viewControl, GridControl& gridControl)
        : sh(shell), k(shell.kernel()), view(viewControl), grid(gridControl) {}
    SymbolEditing(const SymbolEditing&) = delete;
    SymbolEditing& operator=(const SymbolEditing&) = delete;

    Shell& sh;
    KernelClient& k;
    ViewControl& view;
    GridControl& grid;

    // The symbol under edit.
    int16_t Symbol = 0;
    std::string SymbolName;
    int16_t LayoutObjectFlag = 0;
    int16_t EditMode = 0;
    bool ConductorMode = false;

    // The selections, mirrored in the parameter area.
    int16_t OutlineLayer = 0;
    int16_t TextSizeClass = 1;
    int16_t ConductorWidthIndex = 0;
    int16_t ConductorLayer = 1;
    int16_t OutlineWidth = 0;
    int16_t DisplayOption = 1;
    int16_t AltLayerValue = 0;
    // Widths of the conductor width indexes 0..15 (entries 1..16 of the trace width item).
    std::array<int16_t, 16> TraceWidthTable{};

    // Typed coordinates and the read-out.
    double TypedValueFactor = 1000;
    std::string UnitLabel = "<inch>";
    int ReadoutDecimals = 3;

    // Construction points CP1..CP3 and the read-out's reference.
    std::array<ConstructionPointSlot, 3> Cp{};
    int16_t ReferenceX = 0;
    int16_t ReferenceY = 0;
    bool ReadoutOn = false;
    bool AngleReadoutOn = false;
    std::optional<std::pair<double, double>> LastShownOffset;
    int16_t GridValue = 0;
    int16_t WaitMenu = 0;
    int16_t RubberKind = 0;
    int16_t RubberX = 0;
    int16_t RubberY = 0;

    // The last cursor event.
    CursorPick Pick;
    int16_t Event = 0;

    ItemInHand Item;
    bool SelectMode = false;
    // The entry numbers and label markers shown (off again after a full redraw).
    bool EntryNumbersShown = false;
    bool EntryLabelsShown = false;

    int16_t& functionKey() { return sh.functionKeyCode(); }
    void message(std::string_view text);
    // The widths of the trace width item; an item with more than sixteen entries is read no further.
    void TraceWidthTableLoad();
    void click(int hertz = 50) { sh.context().speaker.sound(hertz, 1); }
    // Layer and width of a new primitive in the current mode.
    int16_t newLayer() const { return ConductorMode ? ConductorLayer : OutlineLayer; }
    int16_t newWidth() const;
};

}  // namespace aw
