// DbComponents: placed symbols, their pins on the board and the searches among them.
#include "resident/database_ops.h"

namespace aw::resident {

namespace {

using namespace dbops;

ComponentPartition& components(ResidentKernel& k) {
    return kernelDatabase(k).components();
}

// Shows the pattern of the handlers here: arguments come from the call's words or the transfer
// text, results go back as numbered words or as transfer text, and a refusal goes through fail.
// Here the text is the input and handle 0 means that no component was made.
void create(ResidentKernel& k, const KernelCall&) {
    const int16_t c = components(k).create(k.transfer());
    if (c == 0) return fail(k);
    k.words().record(10, c);
}

void setSymbol(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setSymbol(c[1], c[2]));
}
void setDevice(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setDevice(c[1], c[2]));
}

void setOrientation(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setOrientation(c[1], c[2], c[3], c[4], c[5]));
}

void setTextAt(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setTextAt(c[1], c[2], c[3]));
}

void setText(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setText(c[1], c[2], c[3], c[4]));
}

// The new string travels in the transfer text, as it does not fit the call's words; those carry
// just the two selectors.
void setString(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setString(c[1], c[2], k.transfer()));
}

// s = 1 shown, 2 hidden.
void setShown(ResidentKernel& k, const KernelCall& c) {
    // Other values are refused first, because the comparison below would take a 0 or a 3 for
    // hidden.
    if (c[2] != 1 && c[2] != 2) return fail(k);
    check(k, components(k).setShown(c[1], c[2] == 1));
}

void usage(ResidentKernel& k, const KernelCall&) {
    const Usage u = components(k).usage();
    k.words().record(8, u.permille);
    k.words().record(1, u.records);
}

void remove(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).remove(c[1]));
}

void getData(ResidentKernel& k, const KernelCall& c) {
    // The lookup comes before the first word is recorded, so an unknown handle yields a failure
    // and no partial result.
    const Component* comp = components(k).find(c[1]);
    if (!comp) return fail(k);
    k.words().record(1, comp->place.x);
    k.words().record(2, comp->place.y);
    k.words().record(8, comp->place.p);
    k.words().record(9, comp->place.r);
    k.words().record(7, comp->place.mi);
}

void getData2(ResidentKernel& k, const KernelCall& c) {
    const Component* comp = components(k).find(c[1]);
    if (!comp) return fail(k);
    k.words().record(1, comp->textX);
    k.words().record(2, comp->textY);
    k.words().record(7, comp->textAttr);
    k.words().record(8, comp->textSize);
    k.words().record(9, comp->textRotation);
}

// Reports where the pin lies on the board together with its pad.
void getPin(ResidentKernel& k, const KernelCall& c) {
    auto pin = components(k).pin(c[1], c[2]);
    if (!pin) return fail(k);
    k.words().record(1, word(pin->at.x));
    k.words().record(2, word(pin->at.y));
    writeEntryRecord(k, pin->pad, false);
    // Reading a pin has a side effect: the shape of its pad is also noted in the symbol memory, so
    // this call is more than a plain query.
    kernelDatabase(k).symbols().noteEntryShape(pin->pad.shape);
}

void getString(ResidentKernel& k, const KernelCall& c) {
    const std::string* s = components(k).string(c[1], c[2]);
    // A null pointer is the failure; an empty string that exists is a valid answer and is passed
    // on.
    if (!s) return fail(k);
    k.setTransfer(*s);
}

void findByName(ResidentKernel& k, const KernelCall&) {
    const int16_t c = components(k).findByName(k.transfer());
    if (c == 0) return fail(k);
    k.words().record(10, c);
}

// The first word and the 1 are not used: the search covers every shown component.
void findPinAt(ResidentKernel& k, const KernelCall& c) {
    auto hit = components(k).findPinAt(c[3], c[4], c[5], c[6]);
    if (!hit) return fail(k);
    k.words().record(10, hit->component);
    k.words().record(3, word(hit->pin));
}

void findAt(ResidentKernel& k, const KernelCall& c) {
    // Must run before the search, so that findAt works with the text styles as they are now.
    followTextStyles(k);
    const int16_t comp = components(k).findAt(c[2], c[3], c[4], c[5]);
    if (comp == 0) return fail(k);
    k.words().record(10, comp);
}

void pinsInBox(ResidentKernel& k, const KernelCall& c) {
    // The last four words are a centre and the reach to either side: 100, 200, 10, 5 gives x from
    // 90 to 110 and y from 195 to 205. One call reports one pin.
    auto hit = components(k).pinInBox(c[1], c[2], LayoutBox::around(c[3], c[4], c[5], c[6]));
    if (!hit) return fail(k);
    k.words().record(3, word(hit->pin));
    k.words().record(1, word(hit->at.x));
    k.words().record(2, word(hit->at.y));
}

// Has no failure result, so a caller is not told when the prefix matches nothing.
void markByPrefix(ResidentKernel& k, const KernelCall&) {
    components(k).markByPrefix(k.transfer());
}
void setFlags(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).setFlags(c[1], c[2], c[3]));
}
// Takes no component handle, so unlike setFlags it has nothing to refuse.
void clearFlagsAll(ResidentKernel& k, const KernelCall& c) {
    components(k).clearFlagsAll(c[1], c[2]);
}

void draw(ResidentKernel& k, const KernelCall& c) {
    // drawComponent silently draws nothing for an unknown handle, so the failure has to be raised
    // here.
    if (!components(k).find(c[1])) return fail(k);
    drawComponent(k, c[1], false);
}

void drawAlt(ResidentKernel& k, const KernelCall& c) {
    if (!components(k).find(c[1])) return fail(k);
    // With true only the component's name is drawn, at its text position; the symbol's pads and
    // elements are left out.
    drawComponent(k, c[1], true);
}

// The board point taken into the component's frame.
void op48(ResidentKernel& k, const KernelCall& c) {
    const Component* comp = components(k).find(c[1]);
    if (!comp) return fail(k);
    // Undoes the placement that drawing applies to symbol coordinates. Any point is accepted, even
    // one far from the component.
    const LayoutPoint q = comp->place.invert(c[2], c[3]);
    k.words().record(1, word(q.x));
    k.words().record(2, word(q.y));
}

// Shared by next and info so that they answer with the same layout: symbol, device and flags in
// words 1, 2 and 6, the name in the transfer text.
void writeHeader(ResidentKernel& k, const Component& comp) {
    k.words().record(1, comp.symbol);
    k.words().record(2, comp.device);
    k.words().record(6, comp.flags);
    k.setTransfer(comp.name);
}

// One step of a walk over the components. The walk keeps no state here: the caller hands in a
// position and gets the one to continue from, until a failure marks the end.
void next(ResidentKernel& k, const KernelCall& c) {
    auto hit = components(k).next(c[1]);
    if (!hit) return fail(k);
    k.words().record(10, hit->handle);
    // A hit at position 4 records 5, which the caller passes in next; handing back 4 would not
    // move the walk past this component.
    k.words().record(13, word(hit->position + 1));
    // The handle has just come from the same partition with no change in between, so the lookup
    // finds it.
    writeHeader(k, *components(k).find(hit->handle));
}

// A handle of -10000 or below names a special layout object, answered from the symbol memory.
void info(ResidentKernel& k, const KernelCall& c) {
    // -10000 itself belongs to the special objects, while -9999 is looked up as a component. The
    // words match those of writeHeader: the object stands as its own symbol, and the device is 0.
    if (c[1] <= -10000) {
        const Symbol* s = kernelDatabase(k).symbols().find(c[1]);
        if (!s) return fail(k);
        k.words().record(1, c[1]);
        k.words().record(2, 0);
        k.words().record(6, s->flags);
        k.setTransfer(s->name);
        return;
    }
    const Component* comp = components(k).find(c[1]);
    if (!comp) return fail(k);
    writeHeader(k, *comp);
}

// Steps like next, with word 13 again one past the hit, but returns just the handle and the name;
// symbol, device and flags have to be asked for through info.
void nextUsingSymbol(ResidentKernel& k, const KernelCall& c) {
    auto hit = components(k).nextUsingSymbol(c[1], c[2]);
    if (!hit) return fail(k);
    k.words().record(10, hit->handle);
    k.words().record(13, word(hit->position + 1));
    k.setTransfer(components(k).find(hit->handle)->name);
}

void move(ResidentKernel& k, const KernelCall& c) {
    check(k, components(k).move(c[1], c[2], c[3]));
}

}  // namespace

// Ties each operation to its handler. The handlers are local to this file, so one without a row
// here cannot be called; a row may reuse a handler, as the highlight operation does with draw.
void dbops::registerComponentOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::DbComponents_Create, create},
        {Op::DbComponents_SetSymbol, setSymbol},
        {Op::DbComponents_SetDevice, setDevice},
        {Op::DbComponents_SetOrientation, setOrientation},
        {Op::DbComponents_SetTextAt, setTextAt},
        {Op::DbComponents_SetText, setText},
        {Op::DbComponents_SetString, setString},
        {Op::DbComponents_SetShown, setShown},
        {Op::DbComponents_Usage, usage},
        {Op::DbComponents_Delete, remove},
        {Op::DbComponents_GetData, getData},
        {Op::DbComponents_GetData2, getData2},
        {Op::DbComponents_GetPin, getPin},
        {Op::DbComponents_GetString, getString},
        {Op::DbComponents_FindByName, findByName},
        {Op::DbComponents_FindPinAt, findPinAt},
        {Op::DbComponents_FindAt, findAt},
        {Op::DbComponents_PinsInBox, pinsInBox},
        {Op::DbComponents_MarkByPrefix, markByPrefix},
        {Op::DbComponents_SetFlags, setFlags},
        {Op::DbComponents_ClearFlagsAll, clearFlagsAll},
        {Op::DbComponents_Draw, draw},
        {Op::DbComponents_DrawAlt, drawAlt},
        {Op::DbComponents_DrawHighlight, draw},  // the draw state decides the colours
        {Op::DbComponents_Op48, op48},
        {Op::DbComponents_Next, next},
        {Op::DbComponents_Info, info},
        {Op::DbComponents_NextUsingSymbol, nextUsingSymbol},
        {Op::DbComponents_Move, move},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
