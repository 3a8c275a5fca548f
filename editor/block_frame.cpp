/*
 * Start-up fills the shared SymbolEditing state from the parameter area and the kernel: units,
 * grid step, zoom, layer and width selections, symbol. After that, BlockWaitReport turns one
 * cursor event into a served key, a menu pick or nothing. A pick stays in ed.Pick, and the row
 * found by BlockSharedRowOf for its menu and entry reads it from there, so the row has to run
 * before the next wait replaces it.
 */
#include "editor/block_frame.h"

#include "editor/cursor_readout.h"
#include "editor/range_checks.h"
#include "kernel/parameter_map.h"

namespace aw {

namespace {
// Mils in one millimetre, 39.37008: a typed 2.54 mm becomes about 100 mils.
constexpr double kMillimetreFactor = 1000 * 0.03937008;
}  // namespace

// One factor serves both directions: typed lengths are multiplied by it and the read-out divides
// by it, so a typed 2 inch is stored as 2000 mils and shown as 2 again. Any unit byte other than 0
// selects millimetres.
void BlockUnitSetup(SymbolEditing& ed) {
    const bool inch = ed.k.Param.Get(param_byte::kCoordinateUnit) == 0;
    ed.TypedValueFactor = inch ? 1000 : kMillimetreFactor;
    ed.UnitLabel = inch ? "<inch>" : "<mm>";
    ed.ReadoutDecimals = inch ? 4 : 2;
}

void BlockSelectionsRead(SymbolEditing& ed) {
    ed.ConductorWidthIndex = ed.k.Param.Get(param_byte::kConductorWidthIndex);
    ed.ConductorLayer = ed.k.Param.Get(param_byte::kConductorLayer);
    ed.OutlineWidth = ed.k.Param.Get(param_byte::kOutlineWidth);
    ed.OutlineLayer = ed.k.Param.Get(param_byte::kOutlineLayer);
    LayerWidthApply(ed);
}

void BlockFrameStartUp(SymbolEditing& ed) {
    KernelClient& k = ed.k;
    ed.DisplayOption = k.Param.Get(param_byte::kDisplayOption24);
    BlockUnitSetup(ed);
    ed.sh.GraphicsModeScreen();
    k.Gfx.Start25(0);
    k.Grid.Get(0);
    // The grid step comes back in the result block that other kernel calls share, so it is copied
    // out at once.
    ed.GridValue = ed.sh.result().x;
    ed.view.ReadZoom();
    BlockSelectionsRead(ed);
    ed.Symbol = k.AuxParam.Get(param_word::kEditSymbol);
    ed.view.EditSymbol = ed.Symbol;
}

BlockReport BlockWaitReport(SymbolEditing& ed) {
    using namespace editor_key;
    ed.k.Cursor.Track(1);
    const ResultBlock& r = ed.sh.result();
    ed.Event = r.event;
    ed.Pick = CursorPick{r.menu, r.item, r.x, r.y};
    ed.view.AltKeyZoom(ed.Pick);
    // The read-out runs before the key is looked at: it serves F1 itself and zeroes the key, so
    // the switch below then sees no key and takes the default path.
    CursorReadout(ed);
    // The keys before the markers, which would take F10 for themselves: F10 ends the operation in
    // progress as well as clearing CP1 to CP3.
    const int16_t key = ed.functionKey();
    switch (key) {
        case kF8:
            RedrawView(ed.k);
            ed.EntryNumbersShown = ed.EntryLabelsShown = false;
            break;
        case kF9:
            // The program's own key (the block program's fill), taken here either way.
            break;
        case kF10:
            ConstructionPointsClear(ed);
            break;
        case kF2:
            ConstructionPointPick(ed, PointSource::End);
            break;
        case kF3:
            ConstructionPointPick(ed, PointSource::Centre);
            break;
        case kF4:
            ConstructionPointPick(ed, PointSource::Entry);
            break;
        case kF5:
            ConstructionPoint(ed, PointSource::Typed);
            break;
        case kF6:
            ConstructionPoint(ed, PointSource::Cursor);
            break;
        case kF7:
            // The key is zeroed before falling through, so F7 is not reported as a key. An event
            // that also picked a menu entry is still returned as a pick.
            ed.SelectMode = true;
            ed.functionKey() = 0;
            ed.click();
            ed.sh.MessageLineClear();
            [[fallthrough]];
        default:
            ConstructionPointMarkers(ed);
            // Only event 1 on a nonzero entry is a pick; anything else returns Kind::None and the
            // caller waits again.
            if (ed.Event != 1 || ed.Pick.entry == 0) return {};
            ed.click();
            ed.sh.MessageLineClear();
            return {.kind = BlockReport::Kind::Pick};
    }
    // Reached by the served keys only. Zeroing the key keeps the next wait from serving it twice,
    // while the local copy still tells the caller which one it was.
    ed.functionKey() = 0;
    return {.kind = BlockReport::Kind::Key, .key = key};
}

void BlockViewRow(SymbolEditing& ed) {
    CursorPick pick = ed.Pick;
    ed.view.Handle(pick);
}

void BlockGridSelectRow(SymbolEditing& ed) {
    // The step is read back from the kernel after the entry is handled, not worked out from the
    // entry, so the GridValue that CursorWait snaps with matches the grid in force.
    ed.grid.Handle(ed.Pick.entry);
    ed.k.Grid.Get(0);
    ed.GridValue = ed.sh.result().x;
}

void BlockDisplayOptionRow(SymbolEditing& ed, int16_t value) {
    // The parameter is written before the redraw, so that the redraw works with the new value.
    ed.k.Param.Set(param_byte::kDisplayOption24, value);
    RedrawView(ed.k);
}

namespace m = editor_menu;

namespace {
void gridOff(SymbolEditing& ed) {
    ed.k.Grid.Hide();
}
void gridOn(SymbolEditing& ed) {
    ed.k.Grid.Show();
}
}  // namespace

// clang-format off
const std::array<BlockSharedRow, 16> kBlockSharedRows{{
    {m::kView, kAnyEntry, BlockViewRow},
    {m::kGrid, 6, gridOff},
    {m::kGrid, 8, gridOn},
    {m::kGrid, kAnyEntry, BlockGridSelectRow},
    {m::kDisplay, 9, gridOff},
    {m::kDisplay, 11, gridOn},
    {m::kDisplay, 7, [](SymbolEditing& ed) { BlockDisplayOptionRow(ed, 1); }},
    {m::kDisplay, 5, [](SymbolEditing& ed) { BlockDisplayOptionRow(ed, 0); }},
    {m::kLayerDisplay, kAnyEntry, [](SymbolEditing& ed) { EditorLayerToggle(ed, ed.Pick.entry); }},
    {m::kReference, kAnyEntry, [](SymbolEditing& ed) { ReferencePointSet(ed, ed.Pick.entry); }},
    {m::kConstruction, 7, [](SymbolEditing& ed) { ConstructionPoint(ed, PointSource::Typed); }},
    {m::kConstruction, 10, [](SymbolEditing& ed) { ConstructionPoint(ed, PointSource::Cursor); }},
    {m::kConstruction, 12, [](SymbolEditing& ed) { ConstructionPoint(ed, PointSource::Entry); }},
    {m::kConstruction, 14, [](SymbolEditing& ed) { ConstructionPoint(ed, PointSource::Centre); }},
    {m::kConstruction, 15, [](SymbolEditing& ed) { ConstructionPoint(ed, PointSource::End); }},
    {m::kConstruction, 5, ConstructionPointsClear},
}};
// clang-format on

const BlockSharedRow* BlockSharedRowOf(int16_t menu, int16_t entry) {
    // Row order matters: entries 6 and 8 of the grid menu stand before its kAnyEntry row, which
    // would otherwise claim them.
    return RowNamed<BlockSharedRow>(kBlockSharedRows, menu, entry);
}

}  // namespace aw
