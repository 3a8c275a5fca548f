// Grid, TextStyle, DispList and Printer operations.
#include "resident/graphics/graphics_operations.h"
#include "resident/graphics/graphics_room.h"
#include "resident/graphics/hardcopy.h"

namespace aw::resident {

namespace {

GraphicsRoom& room(ResidentKernel& k) {
    return k.room<GraphicsRoom>();
}

// Key 0 asks for the current selection, its number and its value; another key asks for the value
// of that entry. For an invalid key only the status is set, and Item and X keep what they held.
void gridGet(ResidentKernel& k, const KernelCall& c) {
    const GridTable& t = room(k).grid();
    int key = c[2];
    if (key == 0) {
        k.words().set(Result::Item, static_cast<int16_t>(t.selected()));
        k.words().set(Result::X, t.selectedValue());
    } else if (GridTable::validEntry(key)) {
        k.words().set(Result::Item, static_cast<int16_t>(key));
        k.words().set(Result::X, t.value(key));
    } else {
        k.words().status(1);
    }
}

// The key decides what word 3 means: with key 0 it is the entry to select, with a valid entry
// number it is the new value of that entry.
void gridSet(ResidentKernel& k, const KernelCall& c) {
    GridTable& t = room(k).grid();
    int key = c[2];
    if (key == 0)
        t.select(c[3]);
    else if (GridTable::validEntry(key))
        t.setValue(key, c[3]);
    else
        k.words().status(1);
}

void gridShow(ResidentKernel& k, const KernelCall&) {
    room(k).grid().showRaster(true);
}

void gridHide(ResidentKernel& k, const KernelCall&) {
    room(k).grid().showRaster(false);
}

// Each axis is snapped on its own, against its own origin but with the shared pitch. The point
// goes back twice, in the X and Y results and in the caller's own words 4 and 5.
void gridSnap(ResidentKernel& k, const KernelCall& c) {
    int16_t ox = c[2], oy = c[3], x = c[4], y = c[5], pitch = c[6];
    int16_t sx = GridTable::snap(x, ox, pitch), sy = GridTable::snap(y, oy, pitch);
    k.words().set(Result::X, sx);
    k.words().set(Result::Y, sy);
    c.writeBack(4, sx);
    c.writeBack(5, sy);
}

void gridOp23(ResidentKernel&, const KernelCall&) {}

void textStyleGetLayout(ResidentKernel& k, const KernelCall& c) {
    // style() would answer an invalid class with the codes of class 1, so the class is tested
    // first and the caller gets status 1 with zeros instead.
    if (!TextStyleTable::validClass(c[1])) {
        k.words().status(1);
        k.words().set(Result::X, 0);
        k.words().set(Result::Y, 0);
        return;
    }
    const TextStyle& s = room(k).layoutStyles().style(c[1]);
    k.words().set(Result::X, static_cast<int16_t>(s.width));
    k.words().set(Result::Y, static_cast<int16_t>(s.height));
}

// The table changes both codes or neither: a height of 101 is refused together with a valid width,
// and the style stays as it was.
void textStyleSetLayout(ResidentKernel& k, const KernelCall& c) {
    if (!room(k).layoutStyles().set(c[1], c[2], c[3])) k.words().status(1);
}

void textStyleSetSchematic(ResidentKernel& k, const KernelCall& c) {
    if (!room(k).schematicStyles().set(c[1], c[2], c[3])) k.words().status(1);
}

void dispListCreate(ResidentKernel& k, const KernelCall& c) {
    if (!room(k).displayLists().create(c[2])) k.words().status(1);
}

void dispListDelete(ResidentKernel& k, const KernelCall& c) {
    room(k).displayLists().remove(c[2]);
}

// Words 4 to 8 become the entry's values 0 to 4, in that order.
void dispListAppendEntry(ResidentKernel& k, const KernelCall& c) {
    if (!room(k).displayLists().insert(c[2], c[3], DisplayEntry{c[4], c[5], c[6], c[7], c[8]}))
        k.words().status(1);
}

void dispListGetEntry(ResidentKernel& k, const KernelCall& c) {
    const DisplayEntry* e = room(k).displayLists().entry(c[2], c[3]);
    if (!e) return k.words().status(1);
    // Value 0 is not handed back. An entry appended with words 4 to 8 as 7, 1, 2, 30, 40 reads as
    // Menu 1, Value 2, X 30, Y 40.
    k.words().set(Result::Menu, (*e)[1]);
    k.words().set(Result::Value, (*e)[2]);
    k.words().set(Result::X, (*e)[3]);
    k.words().set(Result::Y, (*e)[4]);
}

void dispListFind(ResidentKernel& k, const KernelCall& c) {
    int n = room(k).displayLists().find(c[2], c[3], c[4], c[5]);
    // Zero means no match, so Item is left alone and only the status tells the caller.
    if (n == 0) return k.words().status(1);
    k.words().set(Result::Item, static_cast<int16_t>(n));
}

void dispListDeleteEntry(ResidentKernel& k, const KernelCall& c) {
    if (!room(k).displayLists().erase(c[2], c[3])) k.words().status(1);
}

void printerSendLine(ResidentKernel& k, const KernelCall& c) {
    if (!printScreenHardcopy(k, k.transfer(), c[1])) k.words().status(1);
}

}  // namespace

void registerTableOperations(OperationHandlers& h) {
    // The handlers are local to this file, so this table is what makes them reachable: a new
    // operation needs both its handler and a row here.
    static constexpr OperationBinding kBindings[] = {
        {Op::Grid_Get, gridGet},
        {Op::Grid_Set, gridSet},
        {Op::Grid_Show, gridShow},
        {Op::Grid_Hide, gridHide},
        {Op::Grid_Snap, gridSnap},
        {Op::Grid_Op23, gridOp23},
        {Op::TextStyle_GetLayout, textStyleGetLayout},
        {Op::TextStyle_SetLayout, textStyleSetLayout},
        {Op::TextStyle_SetSchematic, textStyleSetSchematic},
        {Op::DispList_Create, dispListCreate},
        {Op::DispList_Delete, dispListDelete},
        {Op::DispList_AppendEntry, dispListAppendEntry},
        {Op::DispList_GetEntry, dispListGetEntry},
        {Op::DispList_Find, dispListFind},
        {Op::DispList_DeleteEntry, dispListDeleteEntry},
        {Op::Printer_SendLine, printerSendLine},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
