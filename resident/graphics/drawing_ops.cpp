// Gfx drawing and presentation, View and Layer operations.
#include "resident/graphics/graphics_operations.h"
#include "resident/graphics/graphics_room.h"
#include "resident/menus/menu_set.h"

namespace aw::resident {

namespace {

GraphicsRoom& room(ResidentKernel& k) {
    return k.room<GraphicsRoom>();
}

void gfxClearView(ResidentKernel& k, const KernelCall&) {
    room(k).clearView();
}

void gfxDrawLine(ResidentKernel& k, const KernelCall& c) {
    // The 0 is the line width, so this is the hairline case of gfxDrawArtworkLine, which takes its
    // width from the fifth parameter.
    room(k).line(c[1], c[2], c[3], c[4], 0, Ink::drawing());
}

void gfxDrawRect(ResidentKernel& k, const KernelCall& c) {
    room(k).rectangle(c[1], c[2], c[3], c[4], Ink::drawing());
}

void gfxDrawMark(ResidentKernel& k, const KernelCall& c) {
    room(k).referenceMark(c[1], c[2], Ink::drawing());
}

void gfxMarkPoint(ResidentKernel& k, const KernelCall& c) {
    room(k).pointMark(c[1], c[2], Ink::drawing());
}

void gfxMode8(ResidentKernel& k, const KernelCall& c) {
    room(k).setRasterMode(c[1]);
}

void gfxSetDrawState(ResidentKernel& k, const KernelCall& c) {
    room(k).setDrawState(c[1], c[2]);
}

void gfxRefresh(ResidentKernel& k, const KernelCall&) {
    room(k).present();
}

void gfxDrawPad(ResidentKernel& k, const KernelCall& c) {
    // Only 1 asks for a square pad; any other value, 0 and negative ones included, draws a round
    // one.
    room(k).pad(c[1], c[2], c[3], c[4] == 1 ? PadShape::Square : PadShape::Round, Ink::drawing());
}

void gfxMode20(ResidentKernel& k, const KernelCall& c) {
    room(k).hardcopyOption = c[1];
}

void gfxDrawText(ResidentKernel& k, const KernelCall& c) {
    GraphicsRoom& g = room(k);
    // The parameters carry only the position. The text is taken from the kernel's transfer, so the
    // program must have put it there before this call, and turns and look are whatever the room
    // holds at that moment.
    g.screenText(c[1], c[2], k.transfer(), g.textTurns(), g.textLook(), Ink::drawing());
}

void gfxTextAttr(ResidentKernel& k, const KernelCall& c) {
    room(k).setTextAttribute(c[1], c[2]);
}

void gfxStart25(ResidentKernel& k, const KernelCall&) {
    room(k).startSession();
}

void gfxDrawArc(ResidentKernel& k, const KernelCall& c) {
    room(k).arc(c[1], c[2], c[3], c[4], c[5], 0, Ink::drawing());
}

void gfxDrawCircle(ResidentKernel& k, const KernelCall& c) {
    room(k).circle(c[1], c[2], c[3], 0, Ink::drawing());
}

void gfxDrawArtworkLine(ResidentKernel& k, const KernelCall& c) {
    // A width of 0 or less still leaves a thin line: an aperture of no size draws as a hairline.
    room(k).line(c[1], c[2], c[3], c[4], c[5], Ink::drawing());
}

void gfxPutFieldText(ResidentKernel& k, const KernelCall& c) {
    MenuSet& menus = k.room<MenuSet>();
    Menu* m = menus.find(menus.active());
    // The text goes to the menu that is active now; without one the call has no effect.
    if (!m) return;
    auto it = m->entries.find(c[1]);
    // Number 0 means the heading, whatever the entry map holds. Another number must already be in
    // the map: the lookup uses find, so an unknown number is ignored and does not create an empty
    // entry.
    if (c[1] == 0)
        m->headingEntryText = k.transfer();
    else if (it != m->entries.end())
        it->second.entryText = k.transfer();
}

void viewReset9(ResidentKernel& k, const KernelCall&) {
    room(k).suppressNextRedraw();
}

void viewSet(ResidentKernel& k, const KernelCall& c) {
    // This only writes the shared graphics state and draws nothing itself. While the raster is
    // shown, the renderer has centre and zoom in its board key, so a change here makes it compose
    // the board again.
    GraphicsState& g = k.graphics();
    g.centreX = c[1];
    g.centreY = c[2];
    // Any zoom code of 1 or more is a view; a code below 1 would show nothing, so it is taken as 1.
    g.zoom = c[3] < 1 ? int16_t{1} : c[3];
}

void viewReset11(ResidentKernel& k, const KernelCall&) {
    room(k).picture().clearOverlay();
}

void viewWindow(ResidentKernel& k, const KernelCall& c) {
    room(k).panFrame(c[1], c[2], c[3], c[4]);
}

void viewMode42(ResidentKernel& k, const KernelCall& c) {
    room(k).cursorOption = c[1];
}

void layerGetVisible(ResidentKernel& k, const KernelCall& c) {
    const LayerTable& t = room(k).layers();
    // The number is checked before the table is read. A number that is not valid reports status 1
    // and zeroes X and Y, so the program does not read results left by an earlier call.
    if (!LayerTable::valid(c[1])) {
        k.words().status(1);
        k.words().set(Result::X, 0);
        k.words().set(Result::Y, 0);
        return;
    }
    k.words().set(Result::X, t.shown(c[1]) ? 1 : 0);
    k.words().set(Result::Y, static_cast<int16_t>(t.colour(c[1])));
}

void layerSetVisible(ResidentKernel& k, const KernelCall& c) {
    // Only bit 0 of the second word counts: 1 and 3 show the layer, 0 and 2 hide it. The mask of
    // shown layers is part of the renderer's board key, so the next graphics frame follows the
    // change without a redraw from here.
    room(k).layers().setShown(c[1], (c[2] & 1) != 0);
}

// The marks and swatches of the layer menus are drawn from the layer table itself, so they are in
// line with it whenever the menu screen is shown.
void layerApply(ResidentKernel& k, const KernelCall&) {
    room(k);
}

void layerSetColour(ResidentKernel& k, const KernelCall& c) {
    // Layer colours are in the renderer's board key too. The planes hold coverage and no colour,
    // so a new colour needs no figure drawn again.
    room(k).layers().setColour(c[1], c[2]);
}

}  // namespace

void registerDrawingOperations(OperationHandlers& h) {
    // A handler is reached through its row here, so a new one needs both the function and a row.
    // Every handler has the same signature, even where it ignores the call's parameters.
    static constexpr OperationBinding kBindings[] = {
        {Op::Gfx_ClearView, gfxClearView},
        {Op::Gfx_DrawLine, gfxDrawLine},
        {Op::Gfx_DrawRect, gfxDrawRect},
        {Op::Gfx_DrawMark, gfxDrawMark},
        {Op::Gfx_MarkPoint, gfxMarkPoint},
        {Op::Gfx_Mode8, gfxMode8},
        {Op::Gfx_SetDrawState, gfxSetDrawState},
        {Op::Gfx_Refresh, gfxRefresh},
        {Op::Gfx_DrawPad, gfxDrawPad},
        {Op::Gfx_Mode20, gfxMode20},
        {Op::Gfx_DrawText, gfxDrawText},
        {Op::Gfx_TextAttr, gfxTextAttr},
        {Op::Gfx_Start25, gfxStart25},
        {Op::Gfx_DrawArc, gfxDrawArc},
        {Op::Gfx_DrawCircle, gfxDrawCircle},
        {Op::Gfx_DrawArtworkLine, gfxDrawArtworkLine},
        {Op::Gfx_PutFieldText, gfxPutFieldText},
        {Op::View_Reset9, viewReset9},
        {Op::View_Set, viewSet},
        {Op::View_Reset11, viewReset11},
        {Op::View_Window, viewWindow},
        {Op::View_Mode42, viewMode42},
        {Op::Layer_GetVisible, layerGetVisible},
        {Op::Layer_SetVisible, layerSetVisible},
        {Op::Layer_Apply, layerApply},
        {Op::Layer_SetColour, layerSetColour},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
