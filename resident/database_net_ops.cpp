// DbNets: the wirelist's nets, their pins and the searches by position and by component pin.
#include "resident/database_ops.h"

namespace aw::resident {

namespace {

using namespace dbops;

// Turns kernel calls about nets into work on the net partition. Numbers arrive as words of the
// call and names through the transfer buffer; results go out as result words, with a net's name
// back in the transfer buffer. A handler that finds nothing, or is refused, sets Status 1 and
// returns before it records a result. The walks and the position search also answer R13, one past
// the position of the hit, so a program can carry on from there with its next call. The table at
// the end ties the handlers to their operation codes.
NetPartition& nets(ResidentKernel& k) {
    return kernelDatabase(k).nets();
}

// The partition answers handle 0 when it cannot create the net, so 0 is never recorded as a handle
// in R10.
void create(ResidentKernel& k, const KernelCall&) {
    const int16_t n = nets(k).create(k.transfer());
    if (n == 0) return fail(k);
    k.words().record(10, n);
}

void addPin(ResidentKernel& k, const KernelCall& c) {
    check(k, nets(k).addPin(c[1], c[2], c[3], c[4], c[5]));
}
void deletePin(ResidentKernel& k, const KernelCall& c) {
    check(k, nets(k).deletePin(c[1], c[2]));
}
void markPin(ResidentKernel& k, const KernelCall& c) {
    check(k, nets(k).markPin(c[1], c[2], c[3], c[4]));
}
void clearPinFlags(ResidentKernel& k, const KernelCall& c) {
    nets(k).clearPinFlags(c[1], c[2]);
}
void hasPinAt(ResidentKernel& k, const KernelCall& c) {
    check(k, nets(k).hasPinAt(c[1], c[2], c[3], c[4]));
}

void usage(ResidentKernel& k, const KernelCall&) {
    const Usage u = nets(k).usage();
    k.words().record(8, u.permille);
    k.words().record(1, u.records);
}

void remove(ResidentKernel& k, const KernelCall& c) {
    check(k, nets(k).remove(c[1]));
}

void findByName(ResidentKernel& k, const KernelCall&) {
    const int16_t n = nets(k).findByName(k.transfer());
    if (n == 0) return fail(k);
    // No null test is needed here, because the handle has just come from the partition itself.
    const Net& net = *nets(k).find(n);
    k.words().record(10, n);
    k.words().record(1, word(static_cast<int64_t>(net.pins.size())));
    k.words().record(6, net.flags);
}

// The next member net of a bus.
void op21(ResidentKernel& k, const KernelCall& c) {
    auto hit = nets(k).nextMember(c[1], c[2]);
    if (!hit) return fail(k);
    const Net& net = *nets(k).find(hit->handle);
    // A hit at position 4 gives R13 = 5, so continuing from R13 does not meet the same member
    // again.
    k.words().record(13, word(hit->position + 1));
    k.words().record(5, net.member);
    k.words().record(10, hit->handle);
    k.words().record(6, net.flags);
    k.setTransfer(net.name);
}

void findAtPosition(ResidentKernel& k, const KernelCall& c) {
    auto hit = nets(k).findAtPosition(c[1], c[2], c[3]);
    if (!hit) return fail(k);
    k.words().record(10, hit->net);
    k.words().record(3, word(hit->pin));
    k.words().record(13, word(hit->position + 1));
}

// The search key is c[2] and c[3]. Unlike the search by position this one gives no R13, so it
// answers a single hit and cannot be continued.
void findAtComponentPin(ResidentKernel& k, const KernelCall& c) {
    auto hit = nets(k).findAtComponentPin(c[2], c[3]);
    if (!hit) return fail(k);
    k.words().record(10, hit->net);
    k.words().record(3, word(hit->pin));
}

// Mode 1 also returns the next free numeric suffix of the marked names.
void markByPrefix(ResidentKernel& k, const KernelCall& c) {
    // The marking is done in every mode. The mode word decides just whether R1 is written; in
    // other modes R1 is left alone.
    const int16_t next = nets(k).markByPrefix(k.transfer());
    if (c[1] == 1) k.words().record(1, next);
}

void clearFlagsAll(ResidentKernel& k, const KernelCall& c) {
    nets(k).clearFlagsAll(c[1], c[2]);
}

void drawOne(ResidentKernel& k, const KernelCall& c) {
    // drawNet returns nothing, so a missing net has to be caught here to give Status 1.
    if (!nets(k).find(c[1])) return fail(k);
    drawNet(k, c[1]);
}

// Passes handles to drawNet, not the nets themselves. With no nets it draws nothing and still
// counts as done.
void drawAll(ResidentKernel& k, const KernelCall&) {
    nets(k).forEach([&](int16_t n, const Net&) { drawNet(k, n); });
}

// The part of the answer that next and info share. It replaces the transfer buffer with the net's
// name, so a caller must have read its own input from there first.
void writeHeader(ResidentKernel& k, const Net& net) {
    k.words().record(1, word(static_cast<int64_t>(net.pins.size())));
    k.words().record(6, net.flags);
    k.setTransfer(net.name);
}

// c[1] is a position in the walk, not a net handle; the handle found comes back in R10. A walk
// ends when the answer is Status 1.
void next(ResidentKernel& k, const KernelCall& c) {
    auto hit = nets(k).next(c[1]);
    if (!hit) return fail(k);
    k.words().record(10, hit->handle);
    k.words().record(13, word(hit->position + 1));
    writeHeader(k, *nets(k).find(hit->handle));
}

void info(ResidentKernel& k, const KernelCall& c) {
    const Net* net = nets(k).find(c[1]);
    if (!net) return fail(k);
    writeHeader(k, *net);
}

// Net handle and pin number select the pin. This gives its component side, while getPinByPosition
// gives the coordinates of a pin selected the same way.
void getPin(ResidentKernel& k, const KernelCall& c) {
    const NetPin* p = nets(k).pin(c[1], c[2]);
    if (!p) return fail(k);
    k.words().record(1, p->component);
    k.words().record(2, p->pin);
    k.words().record(6, p->flags);
}

void getName(ResidentKernel& k, const KernelCall& c) {
    // Handle 0 stands for no net and fails without a lookup.
    const Net* net = c[1] == 0 ? nullptr : nets(k).find(c[1]);
    if (!net) return fail(k);
    k.setTransfer(net->name);
}

// Despite the name the pin is chosen by net handle and pin number; the position is what comes
// back, in R1 and R2.
void getPinByPosition(ResidentKernel& k, const KernelCall& c) {
    const NetPin* p = nets(k).pin(c[1], c[2]);
    if (!p) return fail(k);
    k.words().record(1, p->x);
    k.words().record(2, p->y);
    k.words().record(6, p->flags);
}

}  // namespace

// The handlers are local to this file, so a new one can be reached only after it gets a row in
// this table.
void dbops::registerNetOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::DbNets_Create, create},
        {Op::DbNets_AddPin, addPin},
        {Op::DbNets_DeletePin, deletePin},
        {Op::DbNets_MarkPin, markPin},
        {Op::DbNets_ClearPinFlags, clearPinFlags},
        {Op::DbNets_HasPinAt, hasPinAt},
        {Op::DbNets_Usage, usage},
        {Op::DbNets_Delete, remove},
        {Op::DbNets_FindByName, findByName},
        {Op::DbNets_Op21, op21},
        {Op::DbNets_FindAtPinByPosition, findAtPosition},
        {Op::DbNets_FindAtPinByComponent, findAtComponentPin},
        {Op::DbNets_MarkByPrefix, markByPrefix},
        {Op::DbNets_ClearFlagsAll, clearFlagsAll},
        {Op::DbNets_Draw, drawOne},
        {Op::DbNets_DrawAll, drawAll},
        {Op::DbNets_Next, next},
        {Op::DbNets_Info, info},
        {Op::DbNets_GetPin, getPin},
        {Op::DbNets_GetName, getName},
        {Op::DbNets_GetPinByPosition, getPinByPosition},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
